/*
 * Turns the text of a data file into Records, stopping at the first fault with a DataError. Load
 * reads the bytes under the size cap and hands them to Parse, which cuts them into numbered lines
 * and gives each to ParseLine. ParseLine checks the bytes of the whole line, then scans it left to
 * right with one cursor and appends at most one Record. Values stay text here; whether one is a
 * number or a vector is decided later by the Record getters.
 */
#include "gameplay/data/RecordFile.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "gameplay/data/DataError.h"
#include "platform/engine/FileSource.h"

namespace curbside {

namespace {

bool IsWordStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsWordChar(char c) {
  return IsWordStart(c) || (c >= '0' && c <= '9') || c == '_';
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a
// well-formed sequence (overlong forms, surrogates and code points past
// U+10FFFF included).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    // After E0 a second byte below A0 would encode a code point that fits in two bytes; after ED
    // one above 9F would give a surrogate (ED A0 80 is U+D800).
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    // The same idea for four bytes: F0 needs 90 or more to pass U+FFFF, and F4 8F BF BF is
    // U+10FFFF, the last code point.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, since indexing a string_view is not bounds-checked.
  if (i + n > text.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

RecordFile RecordFile::Parse(std::string_view text, std::string path) {
  RecordFile file(std::make_shared<const std::string>(std::move(path)));
  if (text.size() > kMaxBytes)
    throw DataError(file.path(), 0,
                    fmt::format("file is {} bytes; data files are limited to {} bytes (1 MiB)",
                                text.size(), kMaxBytes));
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  while (!text.empty() || number == 0) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may have no newline. npos + 1 wraps to 0, which would remove nothing and loop
    // forever, hence the separate case.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Drops a single '\r'; one left elsewhere in the line is refused below as a control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    file.ParseLine(line, number);
  }
  return file;
}

RecordFile RecordFile::Load(const cs::FileSource& files, const std::string& path) {
  const cs::FileRead read = files.ReadAll(path, kMaxBytes);
  switch (read.status) {
    case cs::FileRead::Status::Read:
      // The Records own copies of their text, so the result may outlive `read`.
      return Parse(read.bytes, path);
    case cs::FileRead::Status::TooLarge:
      throw DataError(path, 0,
                      fmt::format("file is {} bytes; data files are limited to {} bytes (1 MiB)",
                                  read.size, kMaxBytes));
    case cs::FileRead::Status::Missing:
    case cs::FileRead::Status::NotAFile:
      throw DataError(path, 0, "cannot open the file: " + read.reason);
    case cs::FileRead::Status::Unopened:
      throw DataError(path, 0, "cannot open the file for reading: " + read.reason);
    case cs::FileRead::Status::Failed:
      break;
  }
  throw DataError(path, 0, "reading the file failed");
}

void RecordFile::ParseLine(std::string_view line, int number) {
  auto fail = [&](const std::string& reason) { throw DataError(path(), number, reason); };
  if (line.size() > kMaxLineBytes)
    fail(fmt::format("line is {} bytes long; lines are limited to {} bytes", line.size(),
                     kMaxLineBytes));
  // Runs over comments too, so a bad byte after '#' still refuses the file. Columns in the
  // messages count bytes from 1, not characters.
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F)
      fail(fmt::format("control character 0x{:02X} in column {}; data files are plain text", c,
                       i + 1));
    std::size_t n = Utf8Length(line, i);
    if (n == 0) fail(fmt::format("invalid UTF-8 in column {}; save the file as UTF-8", i + 1));
    i += n;
  }

  std::size_t pos = 0;
  auto skipSpace = [&] {
    while (pos < line.size() && IsSpace(line[pos])) ++pos;
  };
  // '#' starts a comment only where this is asked, between fields; the quoted-string loop never
  // asks, so a '#' inside quotes is kept.
  auto atEnd = [&] { return pos >= line.size() || line[pos] == '#'; };
  // Returns an empty word and leaves `pos` alone when the first character is not a letter; both
  // callers treat that as a fault.
  auto readWord = [&] {
    std::size_t from = pos;
    if (pos < line.size() && IsWordStart(line[pos]))
      while (pos < line.size() && IsWordChar(line[pos])) ++pos;
    return line.substr(from, pos - from);
  };
  auto token = [&](std::size_t from) {
    std::size_t to = from;
    while (to < line.size() && !IsSpace(line[to])) ++to;
    std::string_view t = line.substr(from, to - from);
    return std::string(t.substr(0, 40)) + (t.size() > 40 ? "..." : "");
  };

  skipSpace();
  if (atEnd()) return;
  std::size_t keywordStart = pos;
  std::string_view keyword = readWord();
  // The keyword must end at a space, a comment or the line's end: "level=3" reads "level", meets
  // '=' and is refused.
  if (keyword.empty() || !(pos >= line.size() || IsSpace(line[pos]) || line[pos] == '#'))
    fail(fmt::format("a record starts with a keyword (letters, digits, _), got '{}'",
                     token(keywordStart)));

  std::vector<Record::Field> fields;
  while (true) {
    skipSpace();
    if (atEnd()) break;
    std::size_t fieldStart = pos;
    std::string_view key = readWord();
    if (key.empty() || pos >= line.size() || line[pos] != '=')
      fail(fmt::format("{} expects key=value fields, got '{}'", keyword, token(fieldStart)));
    ++pos;  // '='
    Record::Field field{std::string(key), {}, false};
    if (pos < line.size() && line[pos] == '"') {
      field.quoted = true;
      ++pos;
      bool closed = false;
      while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // Takes two characters and stores one, so an escaped quote does not close the string. A
          // backslash at the line's end fails as an unknown escape.
          if (pos < line.size() && (line[pos] == '"' || line[pos] == '\\')) {
            field.value += line[pos++];
            continue;
          }
          fail(fmt::format("{}= has an unknown escape; inside quotes write \\\" or \\\\", key));
        }
        field.value += c;
      }
      if (!closed) fail(fmt::format("{}= has no closing quote; end the string with \"", key));
      if (pos < line.size() && !IsSpace(line[pos]) && line[pos] != '#')
        fail(fmt::format("{}= has text right after its closing quote; put a space between fields",
                         key));
    } else {
      std::size_t from = pos;
      // An unquoted value ends at '#' even without a space: speed=30#fast gives "30".
      while (pos < line.size() && !IsSpace(line[pos]) && line[pos] != '#') {
        if (line[pos] == '"' || line[pos] == '=')
          fail(fmt::format("{}= has '{}' inside its value; quote the value: {}=\"...\"", key,
                           line[pos], key));
        ++pos;
      }
      field.value = std::string(line.substr(from, pos - from));
      // Only unquoted values must be non-empty; name="" gets through, and the reader has to check
      // it if it matters.
      if (field.value.empty())
        fail(fmt::format("{}= has no value; write {}=<value> without spaces around '='", key, key));
    }
    for (const Record::Field& other : fields)
      if (other.key == field.key)
        fail(fmt::format("{} gives {}= twice; keep one", keyword, field.key));
    fields.push_back(std::move(field));
  }
  // Blank and comment lines add no Record, so each one carries its own line number; the index in
  // the list would not do. The path is shared, not copied.
  records_.emplace_back(path_, number, std::string(keyword), std::move(fields));
}

}  // namespace curbside
