#pragma once
// The text format of the level layouts and the car roster. UTF-8, one record
// per line: a keyword, then key=value fields separated by spaces or tabs.
//
//   # a comment runs to the end of the line
//   level number=3 name="Cone Alley" time=75 reward=1000
//   checkpoint pos=0,1.5,120 yaw=0 size=12,3,2
//
// Values are numbers (12, -0.5, 1e3), vectors (x,y,z with no spaces), words
// (true, F1) or quoted strings ("Cone Alley", with \" and \\ escapes).
// Keywords and keys are letters, digits and '_', starting with a letter.
// Blank lines are ignored; \r\n line ends and a leading byte-order mark are
// accepted. Refused with a DataError naming the path and line: files over
// kMaxBytes, lines over kMaxLineBytes, invalid UTF-8, control characters,
// a field without '=', an empty or unterminated value, a key given twice.
// What the keywords and keys mean is up to the reader (LevelDataLoader,
// RosterDataLoader), which also rejects the ones it does not know.
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/data/Record.h"

namespace cs {
class FileSource;
}

namespace curbside {

class RecordFile {
 public:
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  static constexpr std::size_t kMaxLineBytes = 4096;

  // `path` is used in messages only.
  static RecordFile Parse(std::string_view text, std::string path);
  // Reads the file from `files` (refusing it unread when it is over
  // kMaxBytes) and parses it.
  static RecordFile Load(const cs::FileSource& files, const std::string& path);

  const std::string& path() const { return *path_; }
  const std::vector<Record>& records() const { return records_; }

 private:
  explicit RecordFile(std::shared_ptr<const std::string> path) : path_(std::move(path)) {}
  void ParseLine(std::string_view line, int number);

  std::shared_ptr<const std::string> path_;
  std::vector<Record> records_;
};

}  // namespace curbside
