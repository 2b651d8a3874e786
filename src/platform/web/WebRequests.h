#pragma once
// The engine's web requests: HTTP(S) GETs on libcurl's multi interface,
// polled once per frame at the start of the frame on the main thread. No
// thread of ours and no lock; callbacks run inside that poll, so game code
// sees replies exactly as it sees ad notices: between its own calls.
//
// Every request has an owner (any engine Object: a component, usually the
// one asking). If the owner is destroyed before the reply, the request is
// cancelled and its callback never runs. A callback runs at most once.
//
// Redirects are followed one hop at a time: each target must be an http or
// https address that passes the request's own rule
// (WebRequestOptions::acceptRedirect: by default the first address's
// origin) and, behind a base origin, stays on it. A refused hop fails the
// request; the reply and the log name the address the reply came from.
//
// --web-base points every address at another origin (scheme, host, port),
// keeping its path and query: `SetBase("http://127.0.0.1:8080")` turns
// "https://config.example/ads/AdsData.xml" into
// "http://127.0.0.1:8080/ads/AdsData.xml".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSubsystem.h"
#include "platform/web/WebReply.h"
#include "platform/web/WebRequestOptions.h"

namespace cs {

class Engine;
class Object;

class WebRequests : public EngineSubsystem {
 public:
  using Callback = std::function<void(const WebReply&)>;
  using RequestId = std::uint64_t;

  WebRequests();
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // The engine's service, made on first use; its requests say they come
  // from the program the engine was told of (AppIdentity::userAgent).
  static WebRequests& Of(Engine& engine);

  // What every request later started sends as its User-Agent ("" sends
  // none of ours).
  void SetUserAgent(std::string userAgent) { userAgent_ = std::move(userAgent); }
  const std::string& userAgent() const { return userAgent_; }

  // Offline, every request fails in the next poll with an error that says
  // so, and nothing (no name lookup, no connection) is asked of the network.
  void SetOffline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }

  // Starts a GET of `url`. Calls back in the next poll with the error when
  // the address is not http or https, or when offline.
  RequestId Get(const std::string& url, const Object& owner, Callback callback,
                WebRequestOptions options = {});
  // Cancels a request: its callback never runs. Unknown ids are ignored.
  void Cancel(RequestId id);
  // Moves transfers on and calls back the finished ones. The engine calls
  // it at the start of every frame; tests may call it directly.
  void Poll();
  // Seconds a poll may wait for the network while requests are in flight
  // (0, the default, never waits). Headless runs step frames much faster
  // than real time; a few milliseconds a frame let a loopback reply land in
  // the frame after its request, as it would at 60 frames a second.
  void SetPollWait(double seconds) { pollWait_ = seconds > 0.0 ? seconds : 0.0; }
  // Requests started and not yet called back or cancelled.
  std::size_t InFlight() const;

  // The origin every address is moved to; "" keeps addresses as they are.
  // Returns false (and changes nothing) unless `origin` is an http or https
  // origin without a path, e.g. "http://127.0.0.1:8080".
  bool SetBase(const std::string& origin);
  const std::string& base() const { return base_; }
  // `url` moved to the base origin, keeping its path and query.
  std::string Resolve(const std::string& url) const;
  // True for an http or https origin without a path ("http://h:8080/" too),
  // whose port, if given, is from 1 to 65535.
  static bool IsOrigin(const std::string& origin);
  // True for an http or https address with a host.
  static bool IsWebAddress(const std::string& url);
  // "scheme://host[:port]" of an address, "" when it has none.
  static std::string OriginOf(const std::string& url);

  void BeginFrame(Engine& engine) override;

  // One request's state; defined in the .cpp file.
  struct Transfer;

 private:
  void Finish(Transfer& t, WebReply reply);
  // Whether a request may go on to `target`: a web address, on the base
  // origin when there is one, and passing the request's own rule.
  bool AcceptsRedirect(const Transfer& t, const std::string& target) const;
  // Sends the transfer on to `target`. False with `error` set when the hop
  // is refused; false with no error when redirects are not followed at all.
  bool FollowRedirect(Transfer& t, const std::string& target, std::string& error);
  void Sweep();

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
  RequestId nextId_ = 1;
  std::string base_;
  std::string userAgent_;
  double pollWait_ = 0.0;
  bool offline_ = false;
};

}  // namespace cs
