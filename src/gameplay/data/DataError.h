#pragma once
// The one error every data file reader throws: a file that cannot be read, a
// line that does not parse, or content that fails its checks. what() reads
// "<path>:<line>: <reason>" (or "<path>: <reason>" when no line applies, such
// as a file that cannot be opened), the shape editors and CI logs link to.
#include <stdexcept>
#include <string>

namespace curbside {

class DataError : public std::runtime_error {
 public:
  // `line` counts from 1; 0 means the file as a whole.
  DataError(std::string path, int line, std::string reason);

  const std::string& path() const { return path_; }
  int line() const { return line_; }
  // The message without its "<path>:<line>: " prefix.
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  int line_;
  std::string reason_;
};

}  // namespace curbside
