#pragma once
// Limits of one web request. Units: seconds and bytes.
#include <cstddef>
#include <functional>
#include <string>

namespace cs {

struct WebRequestOptions {
  double connectTimeout = 5.0;
  // The whole transfer, redirects included.
  double totalTimeout = 15.0;
  // A body past this many bytes fails the request and its memory is freed.
  std::size_t maxBytes = 1u << 20;
  // Redirects followed, each only to http or https.
  int maxRedirects = 3;
  // The rule every redirect target must pass, as the first address passed
  // the caller's: true lets the request go on to `url` (absolute). Empty:
  // only the first address's own origin. Behind a base origin (--web-base)
  // every hop must also stay on the base, whatever this says.
  std::function<bool(const std::string& url)> acceptRedirect;
};

}  // namespace cs
