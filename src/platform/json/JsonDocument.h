#pragma once
// A JSON document read from text (nlohmann-json underneath), with typed
// look-ups by a path of member names separated by '/'. A text over the size
// cap is refused before parsing. Look-ups never throw: a missing member or
// one of another type reads as nothing.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cs {

class JsonDocument {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 1u << 20;

  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  // The parsed document, or nothing with the reason in `error`.
  static std::optional<JsonDocument> Parse(std::string_view text, std::string& error,
                                           std::size_t maxBytes = kDefaultMaxBytes);

  bool IsObject() const;
  bool Has(std::string_view path) const;
  // The string at `path` ("countryCode", "a/b"), if it is a string.
  std::optional<std::string> String(std::string_view path) const;
  // The number at `path`, if it is a number.
  std::optional<double> Number(std::string_view path) const;
  std::optional<bool> Bool(std::string_view path) const;

 private:
  struct Value;
  JsonDocument();
  std::unique_ptr<Value> root_;
};

}  // namespace cs
