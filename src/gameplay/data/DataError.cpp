/*
 * Builds the exception text before the parts are stored: the base class is initialised first, so
 * Compose reads the strings before they are moved into members.
 */
#include "gameplay/data/DataError.h"

#include <utility>

namespace curbside {

namespace {

std::string Compose(const std::string& path, int line, const std::string& reason) {
  if (line > 0) return path + ":" + std::to_string(line) + ": " + reason;
  return path + ": " + reason;
}

}  // namespace

DataError::DataError(std::string path, int line, std::string reason)
    : std::runtime_error(Compose(path, line, reason)),
      path_(std::move(path)),
      line_(line),
      reason_(std::move(reason)) {}

}  // namespace curbside
