#pragma once
// One line of a record file: a keyword followed by key=value fields, with the
// file's path and the line number kept for error messages. The typed getters
// parse a field on demand and throw DataError ("<path>:<line>: <keyword>
// needs pos=x,y,z (three numbers), got 'pos=1,2'") when it is missing or has
// the wrong form. A Record is a plain value; it owns copies of its text.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace curbside {

class Record {
 public:
  struct Field {
    std::string key;
    std::string value;    // without the quotes, escapes resolved
    bool quoted = false;  // written as "..." in the file
  };

  // Largest magnitude a number field may hold; beyond it floats lose metres.
  static constexpr double kNumberLimit = 1.0e9;

  Record(std::shared_ptr<const std::string> path, int line, std::string keyword,
         std::vector<Field> fields);

  const std::string& keyword() const { return keyword_; }
  int line() const { return line_; }
  const std::string& path() const { return *path_; }
  const std::vector<Field>& fields() const { return fields_; }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  // Finite numbers within +-kNumberLimit.
  double Number(std::string_view key) const;
  double Number(std::string_view key, double fallback) const;
  // Inclusive bounds; `unit` ("seconds", "km/h", ...) only dresses the message.
  double NumberIn(std::string_view key, double lo, double hi, std::string_view unit = {}) const;
  double NumberIn(std::string_view key, double lo, double hi, double fallback,
                  std::string_view unit = {}) const;
  // Strictly above 0, at most `hi`.
  double Positive(std::string_view key, double hi, std::string_view unit = {}) const;
  int Int(std::string_view key) const;
  int Int(std::string_view key, int fallback) const;
  int IntIn(std::string_view key, int lo, int hi) const;
  int IntIn(std::string_view key, int lo, int hi, int fallback) const;
  // Three comma-separated numbers: x,y,z.
  glm::vec3 Vec3(std::string_view key) const;
  glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const;
  // Three numbers, each above 0 and at most `hi`.
  glm::vec3 Size(std::string_view key, double hi) const;
  glm::vec3 Size(std::string_view key, double hi, glm::vec3 fallback) const;
  // A word or a quoted string.
  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string_view fallback) const;
  // true or false.
  bool Bool(std::string_view key) const;
  bool Bool(std::string_view key, bool fallback) const;
  // Whole numbers and inclusive ranges, "1-3,5", each within lo..hi; sorted,
  // without repeats. Empty when the key is absent.
  std::vector<int> IntList(std::string_view key, int lo, int hi) const;

  // Rejects any field whose key is not listed, suggesting the nearest listed
  // key when the name looks like a typo.
  void AllowOnly(std::initializer_list<std::string_view> keys) const;
  // Throws for a keyword the reader does not know, listing the known ones.
  [[noreturn]] void FailUnknownKeyword(std::initializer_list<std::string_view> known) const;
  // Throws DataError for this record's path and line.
  [[noreturn]] void Fail(const std::string& reason) const;

  // The listed word closest to `word` by edit distance, or "" when none is
  // close enough to be a plausible typo.
  static std::string_view Closest(std::string_view word,
                                  std::initializer_list<std::string_view> options);

 private:
  const Field* Find(std::string_view key) const;
  const Field& Require(std::string_view key, std::string_view form) const;
  [[noreturn]] void FailForm(const Field& field, std::string_view form,
                             std::string_view detail = {}) const;
  double ParseNumber(const Field& field, std::string_view text, std::string_view form) const;

  std::shared_ptr<const std::string> path_;
  int line_;
  std::string keyword_;
  std::vector<Field> fields_;
};

}  // namespace curbside
