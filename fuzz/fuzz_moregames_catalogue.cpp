// libFuzzer target for the downloaded more-games catalogue: arbitrary bytes
// go through the catalogue reader and every link and rating check. A refusal
// with a reason is fine; a crash or a sanitizer report is a bug, and so is
// an accepted catalogue that breaks its own promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "promo/MoreGamesCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using curbside::MoreGamesCatalogue;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::string origin = "http://127.0.0.1:8080";
  auto c = MoreGamesCatalogue::Read(text, origin, error, 64 * 1024, 8);
  if (!c) return 0;
  const std::size_t n = c->name.size();
  if (n == 0 || n > 8 || c->icon.size() != n || c->screenshot.size() != n || c->link.size() != n ||
      c->rating.size() != n)
    std::abort();
  for (std::size_t i = 0; i < n; ++i) {
    if (!MoreGamesCatalogue::IsFetchable(c->icon[i], origin) ||
        !MoreGamesCatalogue::IsFetchable(c->screenshot[i], origin))
      std::abort();
    const auto r = MoreGamesCatalogue::ParseRating(c->rating[i]);
    if (!r || *r < 0.0f || *r > 5.0f) std::abort();
    (void)MoreGamesCatalogue::IsStoreLink(c->link[i]);
    (void)MoreGamesCatalogue::PackageIdOf(c->link[i]);
  }
  return 0;
}
