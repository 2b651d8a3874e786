// libFuzzer target for the readers of downloaded documents: arbitrary bytes
// go through the XML reader (parse, select, every element's text and
// attributes) and the JSON reader (parse, typed look-ups). A refusal with a
// reason is fine; a crash or a sanitizer report is a bug.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/JsonDocument.h"
#include "platform/xml/XmlDocument.h"

namespace {
void Walk(const cs::XmlElement& e, int depth) {
  if (depth > 64) return;
  (void)e.Text();
  (void)e.Attribute("href");
  for (const cs::XmlElement& c : e.Children()) Walk(c, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto doc = cs::XmlDocument::Parse(text, error, 64 * 1024)) {
    for (const char* path : {"AdsData/AdID_Android", "AdsData/AdSettings", "MoreGames/Android"})
      for (const cs::XmlElement& e : doc->Select(path)) Walk(e, 0);
    Walk(doc->Root(), 0);
  }
  if (auto json = cs::JsonDocument::Parse(text, error, 16 * 1024)) {
    (void)json->String("countryCode");
    (void)json->Number("a/b");
  }
  return 0;
}
