#pragma once
// What a finished web request hands its callback. `ok()` when the transfer
// completed; the status is then the server's (a 404 is a completed transfer:
// callers decide which statuses they take). On a failure `error` says why
// (refused, timed out, over the byte cap, a redirect to another scheme...)
// and `body` is empty.
#include <string>

namespace cs {

struct WebReply {
  std::string url;    // the address the reply came from: after --web-base and every redirect
  long status = 0;    // HTTP status, 0 when no reply arrived
  std::string body;   // text or bytes, as received
  std::string error;  // empty on a completed transfer
  bool ok() const { return error.empty(); }
  // A completed transfer with status 200: the only reply the game reads.
  bool ok200() const { return ok() && status == 200; }
};

}  // namespace cs
