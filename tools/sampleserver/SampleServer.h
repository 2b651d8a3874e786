#pragma once
// A small web server for running and testing the game against real HTTP on
// loopback: it serves the files of one folder (the sample ad settings, a
// geolocation reply, the more-games catalogue and its pictures) on
// 127.0.0.1, and fails on purpose in the ways a real server or network
// does. Used by the curbside-sample-server program and by the tests; it runs
// cpp-httplib's own threads, never inside the game.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace curbside::sample {

enum class Fault {
  None,
  Refuse,     // the port takes no connection (bound, never listening)
  NotFound,   // 404 for every document
  Error,      // 500 for every document
  Truncate,   // 200 with a length the body never reaches, then the line drops
  Stall,      // 200 headers, then nothing until the client gives up
  Oversize,   // 200 with a body of several MiB
  Malformed,  // 200 with the document cut short: no longer valid XML or JSON
  Redirect,   // 302 to "/redirected" + the path on the redirect origin (SetRedirectOrigin)
};

// "none", "refuse", "404", "500", "truncate", "stall", "oversize", "malformed",
// "redirect".
std::optional<Fault> ParseFault(std::string_view name);
std::string_view FaultName(Fault fault);

class SampleServer {
 public:
  // Bytes of the Oversize body: past every cap of the game.
  static constexpr std::size_t kOversizeBytes = 3u << 20;

  explicit SampleServer(std::filesystem::path folder);
  ~SampleServer();
  SampleServer(const SampleServer&) = delete;
  SampleServer& operator=(const SampleServer&) = delete;

  // Binds `host`:`port` (0 picks a free one; `host` a loopback address such
  // as 127.0.0.2) and serves on a thread of its own. A Refuse fault given
  // here holds the port without listening. Returns false, with the reason in
  // `error`, when the port cannot be bound.
  bool Start(int port, Fault fault, std::string& error, const std::string& host = "127.0.0.1");
  void Stop();
  int port() const { return port_; }
  std::string origin() const { return "http://" + host_ + ":" + std::to_string(port_); }

  // Changes the fault of the running server (not to or from Refuse). With a
  // path prefix, only documents under it fail; the rest are served.
  void SetFault(Fault fault, std::string pathPrefix = "");
  // Where the Redirect fault sends a request: "/redirected" + its path on
  // `origin` ("http://host:port"); this server's own origin by default. A
  // path under "/redirected/" is served as the rest of it, never failed.
  void SetRedirectOrigin(std::string origin);
  // Requests answered so far (a test reads it to know a request arrived).
  int requestCount() const { return requests_.load(); }
  // Requests for a "/redirected/" path answered so far.
  int redirectedCount() const { return redirected_.load(); }

 private:
  void Serve(const std::string& path, void* response);
  std::filesystem::path folder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  int refuseSocket_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> redirected_{0};
  std::string host_ = "127.0.0.1";
  std::string redirectOrigin_;  // under faultMutex_; empty: this server's own
  mutable std::mutex faultMutex_;
  Fault fault_ = Fault::None;
  std::string faultPrefix_;
};

}  // namespace curbside::sample
