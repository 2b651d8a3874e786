/*
 * Parses text into a JSON tree hidden behind a private struct, which keeps the JSON library out of
 * the header. Each look-up walks the path with Find, then checks the type before converting, so a
 * mismatch yields nothing instead of an exception.
 */
#include "platform/json/JsonDocument.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace cs {

struct JsonDocument::Value {
  nlohmann::json json;
};

JsonDocument::JsonDocument() : root_(std::make_unique<Value>()) {}
// Defined here because destroying the unique_ptr needs the complete Value.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error,
                                                std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    error =
        fmt::format("the document has {} bytes, more than the {} allowed", text.size(), maxBytes);
    return std::nullopt;
  }
  JsonDocument doc;
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  doc.root_->json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.root_->json.is_discarded()) {
    error = "not well-formed JSON";
    return std::nullopt;
  }
  return doc;
}

namespace {
// Steps through objects only; an array on the way ends the search. An empty path gives the root,
// and "a/b" looks up "a", then "b" inside it.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view path) {
  const nlohmann::json* at = &root;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string key(path.substr(0, slash));
    if (!at->is_object()) return nullptr;
    auto it = at->find(key);
    if (it == at->end()) return nullptr;
    at = &*it;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at;
}
}  // namespace

bool JsonDocument::IsObject() const {
  return root_->json.is_object();
}

// A member whose value is null still counts as present.
bool JsonDocument::Has(std::string_view path) const {
  return Find(root_->json, path) != nullptr;
}

std::optional<std::string> JsonDocument::String(std::string_view path) const {
  const nlohmann::json* v = Find(root_->json, path);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// Integers are accepted too and converted to double.
std::optional<double> JsonDocument::Number(std::string_view path) const {
  const nlohmann::json* v = Find(root_->json, path);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<bool> JsonDocument::Bool(std::string_view path) const {
  const nlohmann::json* v = Find(root_->json, path);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

}  // namespace cs
