/*
 * Runs GET requests over libcurl's multi interface from one polling loop. Get puts a Transfer in
 * the list, already finished with an error if it cannot start, and Poll moves the transfers on,
 * follows redirects by hand, turns ended ones into replies and calls back. The static address
 * helpers work on text alone and decide what may be asked for, how a base origin replaces an
 * address's own, and which redirects pass. Cancelling and finishing only set marks on a Transfer;
 * Sweep frees the marked ones, and callbacks run after it. Nothing moves between polls, so
 * BeginFrame, or a direct call of Poll, has to keep coming.
 */
#include "platform/web/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace cs {

// One request, from Get until Sweep. Curl holds raw pointers into it (private data, write target,
// error buffer), so it lives behind a unique_ptr, where growth of the list does not move it, and
// must outlive its easy handle.
struct WebRequests::Transfer {
  RequestId id = 0;
  // Null when the request was refused before it began; otherwise owned here and freed by Sweep or
  // the destructor.
  CURL* easy = nullptr;
  std::shared_ptr<bool> owner;  // the owner's alive token
  Callback callback;
  WebRequestOptions options;
  std::string url;      // the first address (after the base)
  std::string current;  // the address of the hop in flight
  int hops = 0;         // redirects followed so far
  std::chrono::steady_clock::time_point started;
  std::string body;
  // Set by WriteBody, so that Poll can tell a body over the cap from other write errors.
  bool overCap = false;
  // Set once the transfer has ended (or was refused before it began); the
  // next sweep removes it, then its callback runs with `reply`.
  bool done = false;
  // Outranks `done`: a cancelled transfer is swept without its callback, even if it has ended.
  bool cancelled = false;
  WebReply reply;
  // Curl writes its message here. It can stay empty on a failure, and Poll then takes curl's
  // general text for the result code.
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Length of "scheme://" for http and https addresses, else 0.
std::size_t SchemeLength(const std::string& url) {
  if (StartsWithNoCase(url, "http://")) return 7;
  if (StartsWithNoCase(url, "https://")) return 8;
  return 0;
}

// Where the host (and port) part ends: the first '/', '?' or '#' after it.
std::size_t AuthorityEnd(const std::string& url, std::size_t from) {
  const std::size_t end = url.find_first_of("/?#", from);
  return end == std::string::npos ? url.size() : end;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<WebRequests::Transfer*>(user);
  const std::size_t n = size * count;
  // A body of exactly maxBytes passes; the piece that would go past it is dropped whole.
  if (t->body.size() + n > t->options.maxBytes) {
    t->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

void EnsureCurlInitialised() {
  // Main thread only, like everything of the engine; curl wants this once.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) Log::Error("web: libcurl could not be initialised");
}

}  // namespace

WebRequests::WebRequests() {
  EnsureCurlInitialised();
  multi_ = curl_multi_init();
}

// Requests still open end here without their callbacks. Easy handles leave the multi handle and
// are freed first, the multi handle last.
WebRequests::~WebRequests() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& t : transfers_)
    if (t->easy) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
    }
  transfers_.clear();
  if (multi) curl_multi_cleanup(multi);
}

// The configuration is read only when the subsystem is created; later calls return it as it
// stands.
WebRequests& WebRequests::Of(Engine& engine) {
  if (auto* w = engine.GetSubsystem<WebRequests>()) return *w;
  auto& web = engine.AddSubsystem(std::make_unique<WebRequests>());
  web.SetUserAgent(engine.application().identity().userAgent());
  if (!web.SetBase(engine.config().webBase))
    Log::Error("web: '{}' is not an origin; addresses are kept as they are",
               engine.config().webBase);
  web.SetOffline(engine.config().offline);
  return web;
}

bool WebRequests::IsWebAddress(const std::string& url) {
  const std::size_t scheme = SchemeLength(url);
  if (scheme == 0) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return AuthorityEnd(url, scheme) > scheme;
}

// The scheme, host and port in lower case, so that origins can be compared as plain text. A port
// written out counts: "host:443" and "host" differ. Empty when `url` is not a web address.
std::string WebRequests::OriginOf(const std::string& url) {
  if (!IsWebAddress(url)) return "";
  std::string origin = url.substr(0, AuthorityEnd(url, SchemeLength(url)));
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return origin;
}

bool WebRequests::IsOrigin(const std::string& origin) {
  std::string o = origin;
  // One closing slash is allowed; any other path, query or fragment fails the test below.
  if (!o.empty() && o.back() == '/') o.pop_back();
  if (!IsWebAddress(o) || AuthorityEnd(o, SchemeLength(o)) != o.size()) return false;
  // A port, when given, is a number from 1 to 65535 (after an IPv6 host's ']').
  const std::size_t hostStart = SchemeLength(o);
  const std::size_t bracket = o.rfind(']');
  const std::size_t colon = o.rfind(':');
  // No port is given when the last colon is the scheme's own, or lies inside the brackets, as in
  // "[::1]".
  if (colon == std::string::npos || colon < hostStart ||
      (bracket != std::string::npos && colon < bracket))
    return true;
  const std::string port = o.substr(colon + 1);
  // At most five digits, so std::stoi below cannot overflow.
  if (port.empty() || port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  const int number = std::stoi(port);
  return number >= 1 && number <= 65535;
}

// An empty origin removes the base; one that is refused leaves the earlier base in place.
bool WebRequests::SetBase(const std::string& origin) {
  if (origin.empty()) {
    base_.clear();
    return true;
  }
  if (!IsOrigin(origin)) return false;
  base_ = origin;
  // Resolve appends a rest that begins with '/', so the base is kept without one.
  if (base_.back() == '/') base_.pop_back();
  return true;
}

std::string WebRequests::Resolve(const std::string& url) const {
  if (base_.empty() || !IsWebAddress(url)) return url;
  std::string rest = url.substr(AuthorityEnd(url, SchemeLength(url)));
  // An address with no path gets one: a rest of "?q=1" becomes "/?q=1" after the base.
  if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
  return base_ + rest;
}

// Never calls back from inside: a request that fails here is queued as done, and its callback gets
// the error in the next Poll. The caller so has the id before any reply.
WebRequests::RequestId WebRequests::Get(const std::string& address, const Object& owner,
                                        Callback callback, WebRequestOptions options) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->owner = owner.AliveToken();
  t->callback = std::move(callback);
  t->options = options;
  t->url = Resolve(address);
  t->current = t->url;
  t->started = std::chrono::steady_clock::now();
  t->reply.url = t->url;
  const RequestId id = t->id;
  auto* multi = static_cast<CURLM*>(multi_);
  if (offline_) {
    t->done = true;
    t->reply.error = "offline: the game asks nothing of the network";
  } else if (!IsWebAddress(t->url)) {
    t->done = true;
    t->reply.error = "not an http or https address";
  } else if (!multi || !(t->easy = curl_easy_init())) {
    t->done = true;
    t->reply.error = "the web service is not available";
  } else {
    CURL* e = t->easy;
    // Curl takes a timeout of 0 as a request for its default or for no limit, so the least passed
    // on is 1 ms; 5.0 s becomes 5000.
    const auto ms = [](double s) {
      return static_cast<long>(std::lround(std::max(s, 0.001) * 1e3));
    };
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Keeps curl from using signals for its timeouts, which does not go with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms(options.connectTimeout));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms(options.totalTimeout));
    // Ends the transfer early when the server announces a larger size; WriteBody counts the bytes
    // where none is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // Redirects are followed here, one hop at a time, so that each target
    // is judged before anything is asked of it (Poll, FollowRedirect).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Never another scheme, neither asked for nor redirected to.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    if (!userAgent_.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent_.c_str());
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      curl_easy_cleanup(e);
      // Nulled so that Sweep does not free the handle a second time.
      t->easy = nullptr;
      t->done = true;
      t->reply.error = "the request could not be started";
    }
  }
  transfers_.push_back(std::move(t));
  return id;
}

// Only marks, so a callback may call it; the next Poll frees the handle. An unknown id changes
// nothing.
void WebRequests::Cancel(RequestId id) {
  for (auto& t : transfers_)
    if (t->id == id) t->cancelled = true;
}

// Counts ended requests too while their callbacks are still due.
std::size_t WebRequests::InFlight() const {
  return static_cast<std::size_t>(std::count_if(transfers_.begin(), transfers_.end(),
                                                [](const auto& t) { return !t->cancelled; }));
}

void WebRequests::Finish(Transfer& t, WebReply reply) {
  t.done = true;
  t.reply = std::move(reply);
}

void WebRequests::BeginFrame(Engine& /*engine*/) {
  Poll();
}

void WebRequests::Poll() {
  if (transfers_.empty()) return;
  // A destroyed owner cancels its requests before anything is read for them.
  for (auto& t : transfers_)
    if (!*t->owner) t->cancelled = true;

  auto* multi = static_cast<CURLM*>(multi_);
  if (multi) {
    int running = 0;
    curl_multi_perform(multi, &running);
    // With a wait set, blocks until the number of running transfers changes or the time is up;
    // otherwise one pass without waiting.
    if (pollWait_ > 0.0 && running > 0) {
      const auto until = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(pollWait_));
      int lastRunning = running;
      while (running > 0 && running == lastRunning) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(left), nullptr);
        curl_multi_perform(multi, &running);
      }
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      WebReply reply;
      reply.url = t->current;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &reply.status);
      // Copied now: the message is no longer valid once FollowRedirect takes the handle out of the
      // multi handle.
      const CURLcode result = msg->data.result;
      if (result == CURLE_OK && reply.status >= 300 && reply.status < 400) {
        const char* target = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_REDIRECT_URL, &target);
        // A 3xx without a target, such as a 304, is an ordinary reply.
        if (target && *target) {
          // Three outcomes: true, the next hop is under way; false with an error, the request
          // fails; false without one, the 3xx itself becomes the reply.
          if (FollowRedirect(*t, target, reply.error)) continue;
          if (!reply.error.empty()) {
            reply.status = 0;
            // Swapping with an empty string gives the memory back, which clear() need not do.
            std::string().swap(t->body);
            Finish(*t, std::move(reply));
            continue;
          }
        }
      }
      if (result == CURLE_OK) {
        reply.body = std::move(t->body);
      } else if (t->overCap || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "the reply is larger than " + std::to_string(t->options.maxBytes) + " bytes";
      } else {
        reply.error = t->errorText[0] ? t->errorText : curl_easy_strerror(result);
      }
      std::string().swap(t->body);  // a failed body's memory goes now
      Finish(*t, std::move(reply));
    }
  }

  // Mark, then sweep: callbacks run after the list is settled, so one that
  // starts or cancels requests never changes the list under this loop.
  std::vector<std::pair<Callback, WebReply>> due;
  // Copies of the tokens, since Sweep destroys the transfers that held them.
  std::vector<std::shared_ptr<bool>> owners;
  for (auto& t : transfers_)
    if (t->done && !t->cancelled) {
      due.emplace_back(std::move(t->callback), std::move(t->reply));
      owners.push_back(t->owner);
    }
  Sweep();
  for (std::size_t i = 0; i < due.size(); ++i) {
    const WebReply& r = due[i].second;
    if (r.ok())
      Log::Info("web: GET {} -> {} ({} bytes)", r.url, r.status, r.body.size());
    else
      Log::Warning("web: GET {} failed: {}", r.url, r.error);
    // An earlier callback of this poll may have destroyed this owner.
    if (*owners[i] && due[i].first) due[i].first(r);
  }
}

// The base is checked before the caller's rule, so the rule cannot lead off it. Without a rule the
// target is compared with the first address, not with the previous hop.
bool WebRequests::AcceptsRedirect(const Transfer& t, const std::string& target) const {
  if (!IsWebAddress(target)) return false;
  if (!base_.empty() && OriginOf(target) != OriginOf(base_)) return false;
  if (t.options.acceptRedirect) return t.options.acceptRedirect(target);
  return OriginOf(target) == OriginOf(t.url);
}

bool WebRequests::FollowRedirect(Transfer& t, const std::string& target, std::string& error) {
  if (t.options.maxRedirects <= 0) return false;  // the redirect itself is the reply
  auto* multi = static_cast<CURLM*>(multi_);
  // With maxRedirects 3, hops 0, 1 and 2 go on and the fourth redirect fails.
  if (t.hops >= t.options.maxRedirects) {
    error = fmt::format("more than {} redirects; the last went from {} to {}",
                        t.options.maxRedirects, t.current, target);
    return false;
  }
  if (!AcceptsRedirect(t, target)) {
    error = fmt::format("redirected from {} to {}, an address this request may not go to",
                        t.current, target);
    return false;
  }
  const double spent =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t.started).count();
  // All hops share one total: of 15 s with 4 spent, the next hop gets 11.
  const double left = t.options.totalTimeout - spent;
  if (left <= 0.0) {
    error = fmt::format("timed out after a redirect to {}", target);
    return false;
  }
  // A finished handle starts again only when removed and added anew; its other options stay set.
  curl_multi_remove_handle(multi, t.easy);
  ++t.hops;
  t.current = target;
  // Drops the redirect's own body, so the cap counts afresh for the next hop.
  t.body.clear();
  t.errorText[0] = '\0';
  curl_easy_setopt(t.easy, CURLOPT_URL, t.current.c_str());
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::lround(std::max(left, 0.001) * 1e3)));
  // The handle stays with the transfer on failure; Poll finishes it with this error and Sweep
  // frees it.
  if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
    error = "the request could not be started again after a redirect";
    return false;
  }
  Log::Info("web: GET {} is redirected to {}", t.url, t.current);
  return true;
}

void WebRequests::Sweep() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::erase_if(transfers_, [multi](const std::unique_ptr<Transfer>& t) {
    if (!t->done && !t->cancelled) return false;
    // Freed before the Transfer goes, because the handle still points into it.
    if (t->easy) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
    }
    return true;
  });
}

}  // namespace cs
