/*
 * Reads names, text, children and attributes through a raw pugixml node pointer, which each call
 * wraps again in an xml_node. The handle owns nothing, and on an empty handle the methods give an
 * empty result or the fallback. Names match exactly, including case.
 */
#include "platform/xml/XmlElement.h"

#include <pugixml.hpp>

namespace cs {

namespace {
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
  return out;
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
