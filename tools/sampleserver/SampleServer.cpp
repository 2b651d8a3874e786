/*
 * Answers GET requests from one folder over cpp-httplib, or spoils the answer as the current fault
 * says. Start binds the port and runs the listening loop on its own thread; the handler passes
 * each request to Serve, which picks the fault, then finds the file through FileFor and labels it
 * with ContentType. Serve runs on httplib's threads while a test may call SetFault or
 * SetRedirectOrigin, so these share the fault, its prefix and the redirect origin under
 * faultMutex_. Refuse is the exception: it creates no httplib server, just a bound socket, so
 * Serve never runs.
 */
#include "SampleServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace curbside::sample {

namespace {

struct FaultEntry {
  std::string_view name;
  Fault fault;
};
// ParseFault and FaultName both search this table, so a new Fault needs a row here: without one it
// cannot be parsed, and its name comes out as "none".
constexpr FaultEntry kFaults[] = {
    {"none", Fault::None},         {"refuse", Fault::Refuse},       {"404", Fault::NotFound},
    {"500", Fault::Error},         {"truncate", Fault::Truncate},   {"stall", Fault::Stall},
    {"oversize", Fault::Oversize}, {"malformed", Fault::Malformed}, {"redirect", Fault::Redirect},
};

std::string ContentType(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".xml") return "application/xml";
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

// The file under `folder` that a request path names, or nothing for a path
// that is empty, climbs out with "..", or names no regular file.
std::optional<std::filesystem::path> FileFor(const std::filesystem::path& folder,
                                             const std::string& path) {
  if (path.empty() || path[0] != '/' || path.find("..") != std::string::npos ||
      path.find('\\') != std::string::npos)
    return std::nullopt;
  std::error_code ec;
  const auto root = std::filesystem::canonical(folder, ec);
  if (ec) return std::nullopt;
  // The leading slash must go, since joining an absolute path would replace root. Links are
  // resolved here, so the check below sees where the file really lies: with root /srv/web, a link
  // to /srv/other/a.xml becomes ../other/a.xml and is turned down.
  const auto file = std::filesystem::weakly_canonical(root / path.substr(1), ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto rel = file.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return file;
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view name) {
  for (const auto& f : kFaults)
    if (f.name == name) return f.fault;
  return std::nullopt;
}

std::string_view FaultName(Fault fault) {
  for (const auto& f : kFaults)
    if (f.fault == fault) return f.name;
  return "none";
}

SampleServer::SampleServer(std::filesystem::path folder) : folder_(std::move(folder)) {}

SampleServer::~SampleServer() {
  Stop();
}

bool SampleServer::Start(int port, Fault fault, std::string& error, const std::string& host) {
  fault_ = fault;
  host_ = host;
  in_addr loopback{};
  // Takes numeric addresses only: a name such as "localhost" fails here.
  if (inet_pton(AF_INET, host.c_str(), &loopback) != 1) {
    error = "'" + host + "' is not an IPv4 address";
    return false;
  }
  if (fault == Fault::Refuse) {
    // A bound socket that never listens: connections to it are refused.
    refuseSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr = loopback;
    if (refuseSocket_ < 0 ||
        ::bind(refuseSocket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      error = "port " + std::to_string(port) + " cannot be bound on " + host;
      Stop();
      return false;
    }
    // With port 0 the system chose the port, so it is read back for port() and origin().
    socklen_t len = sizeof addr;
    ::getsockname(refuseSocket_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    return true;
  }
  server_ = std::make_unique<httplib::Server>();
  // One request per connection, so no idle connection is kept open between requests.
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    // Counted before the answer is made, so a test can see that a stalled request has arrived. The
    // counter is atomic because handlers can run at the same time.
    ++requests_;
    Serve(req.path, &res);
  });
  if (port == 0) {
    port_ = server_->bind_to_any_port(host);
  } else {
    port_ = server_->bind_to_port(host, port) ? port : -1;
  }
  if (port_ <= 0) {
    error = "port " + std::to_string(port) + " cannot be bound on " + host;
    server_.reset();
    port_ = 0;
    return false;
  }
  // The socket listens from here on; connections wait until the loop runs.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the loop runs would be lost (and the join would wait for
  // ever): return only once it runs.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// The order matters: stopping_ releases any Stall provider, stop() ends the listening loop, and
// only then can the join return; server_ must outlive the thread that uses it. Each step checks
// for something to undo, so the destructor may call this again after an explicit Stop, or after a
// Start that failed.
void SampleServer::Stop() {
  stopping_ = true;
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  if (refuseSocket_ >= 0) ::close(refuseSocket_);
  refuseSocket_ = -1;
}

void SampleServer::SetFault(Fault fault, std::string pathPrefix) {
  std::lock_guard<std::mutex> lock(faultMutex_);
  // Refuse depends on how Start set up the socket, so a switch to or from it is ignored.
  if (fault == Fault::Refuse || fault_ == Fault::Refuse) return;
  fault_ = fault;
  faultPrefix_ = std::move(pathPrefix);
}

void SampleServer::SetRedirectOrigin(std::string origin) {
  std::lock_guard<std::mutex> lock(faultMutex_);
  redirectOrigin_ = std::move(origin);
}

// `response` must point to an httplib::Response; it is passed as void* because the header declares
// only httplib::Server.
void SampleServer::Serve(const std::string& requested, void* response) {
  auto& res = *static_cast<httplib::Response*>(response);
  static constexpr std::string_view kRedirected = "/redirected";
  std::string path = requested;
  Fault fault = Fault::None;
  std::string redirectOrigin;
  // "/redirected/a.xml" is served as "/a.xml" with the fault left at None; otherwise a Redirect
  // fault would send the client round in circles.
  if (path.rfind(std::string(kRedirected) + "/", 0) == 0) {
    ++redirected_;
    path.erase(0, kRedirected.size());
  } else {
    std::lock_guard<std::mutex> lock(faultMutex_);
    // An empty prefix matches every path.
    if (path.rfind(faultPrefix_, 0) == 0) fault = fault_;
    redirectOrigin = redirectOrigin_.empty() ? origin() : redirectOrigin_;
  }
  switch (fault) {
    case Fault::Redirect:
      res.set_redirect(redirectOrigin + std::string(kRedirected) + path);
      return;
    case Fault::NotFound:
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    case Fault::Error:
      res.status = 500;
      res.set_content("internal server error\n", "text/plain");
      return;
    case Fault::Stall:
      // Headers go out with the first chunk only: nothing arrives until the
      // client's timeout (or the server's stop) ends the wait.
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Checked every 20 ms, so Stop is not held up for the full minute.
        while (!stopping_ && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
      });
      return;
    case Fault::Oversize:
      res.set_chunked_content_provider(
          "application/octet-stream",
          [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
            static const std::string chunk(64 * 1024, ' ');
            // `sent` lives in the lambda, so each response counts its own bytes: 3 MiB in 64 KiB
            // chunks is 48 writes, and the next call ends the body.
            if (sent >= kOversizeBytes) {
              sink.done();
              return true;
            }
            sent += chunk.size();
            return sink.write(chunk.data(), chunk.size());
          });
      return;
    // None, Malformed and Truncate all need the real file, so a missing one gives a plain 404
    // under these too.
    default:
      break;
  }
  const auto file = FileFor(folder_, path);
  if (!file) {
    res.status = 404;
    res.set_content("not found\n", "text/plain");
    return;
  }
  std::ifstream in(*file, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  std::string body = buf.str();
  const std::string type = ContentType(*file);
  if (fault == Fault::Malformed) {
    // Cut at the middle: an XML or JSON document is no longer complete.
    body.resize(body.size() / 2);
    res.set_content(body, type);
  } else if (fault == Fault::Truncate) {
    // Promise the whole length, send half, then drop the line.
    auto shared = std::make_shared<std::string>(std::move(body));
    res.set_content_provider(shared->size(), type,
                             [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // For a 1000-byte file the first call, at offset 0, writes 500
                               // bytes; the next comes at offset 500 and returns false, which
                               // makes httplib give up the connection.
                               if (offset > 0) return false;
                               sink.write(shared->data(), shared->size() / 2);
                               return true;
                             });
  } else {
    res.set_content(body, type);
  }
}

}  // namespace curbside::sample
