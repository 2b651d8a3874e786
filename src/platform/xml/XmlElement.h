#pragma once
// One element of a parsed XmlDocument: a light handle that is valid as long
// as its document lives. An empty handle (`!element`) stands for "not found".
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace cs {

class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  explicit operator bool() const { return node_ != nullptr; }

  std::string name() const;
  // The whole text content: the text of the element and of all its
  // descendants, joined in document order, untrimmed. Bytes that are not
  // well-formed UTF-8 come out as U+FFFD each.
  std::string Text() const;
  // The first child element of that name, or an empty handle.
  XmlElement Child(std::string_view name) const;
  // Every child element of that name (every child element for ""), in
  // document order.
  std::vector<XmlElement> Children(std::string_view name = "") const;
  // The attribute's value, or `fallback` when the element has none.
  std::string Attribute(std::string_view name, std::string_view fallback = "") const;
  bool HasAttribute(std::string_view name) const;

 private:
  pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace cs
