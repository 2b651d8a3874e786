#pragma once
// Limits of one web request. Units: seconds and bytes.
#include <cstddef>

namespace cs {

struct WebRequestOptions {
  double connectTimeout = 5.0;
  // The whole transfer, redirects included.
  double totalTimeout = 15.0;
  // A body past this many bytes fails the request and its memory is freed.
  std::size_t maxBytes = 1u << 20;
  // Redirects followed, each only to http or https.
  int maxRedirects = 3;
};

}  // namespace cs
