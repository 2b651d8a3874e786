// libFuzzer target for the carousel's built-in resource reader: arbitrary
// bytes are parsed as the "MoreGamePager" catalogue, both accounts' games
// are read and every title becomes a picture path. A picture path never
// leaves the resource folder; anything else is fine unless it crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlDocument.h"
#include "promo/PagerLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto doc = cs::XmlDocument::Parse(text, error, 256 * 1024);
  if (!doc) return 0;
  for (const char* path :
       {"MoreGames/Android/Orbisca/AllGames/Game", "MoreGames/Android/Dunmo/AllGames/Game"}) {
    std::vector<std::string> titles, links;
    const int n = curbside::PagerLoader::ReadGames(doc->Select(path), titles, links);
    if (n != static_cast<int>(titles.size()) || titles.size() != links.size()) std::abort();
    for (const std::string& t : titles) {
      const std::string p = curbside::PagerLoader::PicturePath("/res", t);
      // Inside the folder: the prefix, then one file name (no separator).
      if (!p.empty() &&
          (p.rfind("/res/LocalData/", 0) != 0 || p.find_first_of("/\\", 15) != std::string::npos))
        std::abort();
    }
  }
  return 0;
}
