#pragma once
// An XML document read from text, with path selection of elements. The
// reader expands no DTD and no entity other than the five predefined ones
// and character references; a text over the size cap is refused before any
// parsing. Elements handed out live as long as the document.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlElement.h"

namespace pugi {
class xml_document;
}

namespace cs {

class XmlDocument {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 1u << 20;

  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  ~XmlDocument();

  // The parsed document, or nothing with the reason in `error` (over the
  // cap, not well-formed, no root element).
  static std::optional<XmlDocument> Parse(std::string_view text, std::string& error,
                                          std::size_t maxBytes = kDefaultMaxBytes);

  XmlElement Root() const;
  // Elements at a path of names separated by '/': the first names the root
  // element, each further one its children of that name, e.g.
  // "AdsData/AdID_Android" is every AdID_Android child of the root AdsData,
  // in document order. A path whose first name is not the root's selects
  // nothing.
  std::vector<XmlElement> Select(std::string_view path) const;

 private:
  XmlDocument();
  std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace cs
