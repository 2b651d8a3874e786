#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <fmt/format.h>

#include <string_view>

namespace cs {

namespace {

// The first entity reference in `text` other than XML's five and character
// references, or "" when there is none. CDATA sections, comments and
// processing instructions are skipped: an ampersand there is plain text.
std::string_view UnknownEntity(std::string_view text) {
  static constexpr std::string_view kPredefined[] = {"lt", "gt", "amp", "apos", "quot"};
  const auto skipTo = [&](std::size_t& i, std::string_view end) {
    const std::size_t at = text.find(end, i);
    i = at == std::string_view::npos ? text.size() : at + end.size();
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 9) == "<![CDATA[") {
      skipTo(i, "]]>");
    } else if (text.substr(i, 4) == "<!--") {
      skipTo(i, "-->");
    } else if (text.substr(i, 2) == "<?") {
      skipTo(i, "?>");
    } else if (text[i] == '&') {
      const std::size_t semi = text.find(';', i + 1);
      // A bare ampersand is pugixml's to refuse or keep; it names nothing.
      if (semi == std::string_view::npos) return {};
      const std::string_view name = text.substr(i + 1, semi - i - 1);
      bool known = !name.empty() && name[0] == '#';
      for (std::string_view p : kPredefined) known = known || name == p;
      if (!known && !name.empty() && name.find_first_of(" \t\r\n<&") == std::string_view::npos)
        return text.substr(i, semi - i + 1);
      i = semi + 1;
    } else {
      ++i;
    }
  }
  return {};
}

}  // namespace

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
// Defined here because the header only declares the pugixml type, and unique_ptr needs it complete
// to delete it. A move passes on the pointer and leaves the tree in place, so handles stay valid
// as long as the new owner lives.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string& error,
                                              std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    error =
        fmt::format("the document has {} bytes, more than the {} allowed", text.size(), maxBytes);
    return std::nullopt;
  }
  // pugixml would keep an unknown reference ("&l9;") as literal text, which
  // then passes for a value: such a document is malformed.
  if (const std::string_view entity = UnknownEntity(text); !entity.empty()) {
    error = fmt::format("not well-formed XML: the entity {} is none of XML's five", entity);
    return std::nullopt;
  }
  XmlDocument doc;
  // Elements, text, CDATA, predefined entities and character references,
  // end-of-line normalisation. A DOCTYPE is skipped, never expanded: pugixml
  // knows no external or custom entities.
  const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                           pugi::parse_wconv_attribute | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result =
      doc.doc_->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) {
    error = fmt::format("not well-formed XML at byte {}: {}", result.offset, result.description());
    return std::nullopt;
  }
  // pugixml takes fragments; a document is exactly one root element with
  // nothing but markup around it.
  int roots = 0;
  for (pugi::xml_node n = doc.doc_->first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) ++roots;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) roots = 2;
  }
  if (roots != 1) {
    error = roots == 0 ? "the document has no root element"
                       : "the document has more than one root element or text outside it";
    return std::nullopt;
  }
  return doc;
}

XmlElement XmlDocument::Root() const {
  return XmlElement(doc_->document_element().internal_object());
}

std::vector<XmlElement> XmlDocument::Select(std::string_view path) const {
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // Empty parts are dropped, so "/a//b/" selects the same as "a/b".
    if (!part.empty()) names.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  std::vector<XmlElement> current;
  if (names.empty()) return current;
  const XmlElement root = Root();
  if (!root || root.name() != names[0]) return current;
  current.push_back(root);
  // Each pass replaces the matches of one level with their children of the next name; once a level
  // has no match, the result stays empty.
  for (std::size_t i = 1; i < names.size(); ++i) {
    std::vector<XmlElement> next;
    for (const XmlElement& e : current)
      for (const XmlElement& c : e.Children(names[i])) next.push_back(c);
    current = std::move(next);
  }
  return current;
}

}  // namespace cs
