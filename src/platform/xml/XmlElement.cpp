#include "platform/xml/XmlElement.h"

#include <pugixml.hpp>

#include <string_view>
#include <utility>

namespace cs {

namespace {

// Length of the well-formed UTF-8 sequence at `s[i]`, or 0 when it is not
// one (a stray continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF, a sequence cut short).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

// `text` with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, so that what a document says can be stored as text and shown.
std::string ValidUtf8(std::string text) {
  std::size_t i = 0;
  while (i < text.size() && Utf8Length(text, i) == 1) ++i;
  if (i == text.size()) return text;  // plain ASCII: the common case
  std::string out;
  out.reserve(text.size() + 8);
  for (i = 0; i < text.size();) {
    const std::size_t n = Utf8Length(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

// Recurses into child elements where they stand, so `x`, a child holding `y`, then `z` give "xyz".
// Other node types add nothing.
void AppendText(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      AppendText(c, out);
  }
}
}  // namespace

std::string XmlElement::name() const {
  return node_ ? pugi::xml_node(node_).name() : "";
}

std::string XmlElement::Text() const {
  std::string out;
  if (node_) AppendText(pugi::xml_node(node_), out);
  return ValidUtf8(std::move(out));
}

XmlElement XmlElement::Child(std::string_view name) const {
  if (!node_) return {};
  for (pugi::xml_node c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && name == c.name()) return XmlElement(c.internal_object());
  return {};
}

// Comparing as string_view lets `name` be an unterminated slice of a longer path, which is what
// XmlDocument::Select passes.
std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (pugi::xml_node c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && (name.empty() || name == c.name()))
      out.emplace_back(c.internal_object());
  return out;
}

std::string XmlElement::Attribute(std::string_view name, std::string_view fallback) const {
  if (!node_) return std::string(fallback);
  // An attribute that is present but empty returns "", not the fallback.
  for (pugi::xml_attribute a = pugi::xml_node(node_).first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return a.value();
  return std::string(fallback);
}

bool XmlElement::HasAttribute(std::string_view name) const {
  if (!node_) return false;
  for (pugi::xml_attribute a = pugi::xml_node(node_).first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return true;
  return false;
}

}  // namespace cs
