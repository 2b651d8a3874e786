#pragma once
// Linked GL programs kept on disk from one run to the next: a later run hands
// the driver the program it built before (glProgramBinary) instead of its
// source, so the driver's GLSL compiler never starts. On Mesa's software
// renderer that compiler's first use keeps about 8 MB for the rest of the
// process, and each compile is a hitch the first time a look is drawn; on a
// phone the same call saves seconds of start-up.
//
// One file a program, named after a hash of its two sources and of the
// driver's vendor, renderer and version strings (a driver update names
// other files). A file holds a header (tag, format version, a second hash of
// the same key, the driver's binary format, the length and a checksum of the
// binary) and the binary. Anything that does not check out — a damaged or
// shortened file, one from another key, a binary the driver refuses — is
// compiled from source again and the file written anew, with a log line:
// nothing is lost but the time of that compile. Only a regular file is read,
// opened without waiting and without following a link (a FIFO, a device or
// a link at a program's name is rejected, never waited on or read through).
// Files are written to a new temporary file of an unguessable name (made
// with O_EXCL | O_NOFOLLOW, so nothing planted there is written through)
// and renamed, so a run that stops half-way leaves no torn file. A folder
// that cannot be written is logged once and the programs are compiled at
// every start, as without a cache. A program loaded has its file touched, so
// when a game or driver update leaves old files behind, the folder is cut
// back to the most recently used ones (see Prune).
//
// Needs the GL context current whenever it is called; main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace cs {

class ProgramCache {
 public:
  // Keeps programs in `folder` (made when the first one is written). Asks the
  // driver whether it can hand out program binaries at all: without, the
  // cache does nothing.
  explicit ProgramCache(std::filesystem::path folder);

  // Where the program of folder name `folderName` (AppIdentity::folderName)
  // keeps them: $XDG_CACHE_HOME/<folderName>/programs, else
  // ~/.cache/<folderName>/programs (an XDG cache: safe to delete at any
  // time). Empty (no cache) for an empty folder name.
  static std::filesystem::path DefaultFolder(std::string_view folderName);
  static std::filesystem::path DefaultFolderFor(std::string_view folderName,
                                                std::string_view xdgCacheHome,
                                                std::string_view home);

  // Whether programs are kept (the driver can, and the folder was not found
  // unwritable).
  bool enabled() const { return enabled_; }
  const std::filesystem::path& folder() const { return folder_; }

  // The program kept for these sources, linked and ready; 0 when there is
  // none, or when the file did not check out (logged).
  unsigned Load(std::string_view vertexSource, std::string_view fragmentSource);
  // Call before linking a program that will be stored: some drivers hand
  // out a binary only when asked for one before the link.
  void PrepareToStore(unsigned program) const;
  // Writes the linked `program` for these sources.
  void Store(std::string_view vertexSource, std::string_view fragmentSource, unsigned program);

  // Keeps at most `most` program files in `folder`: when there are more, the
  // least recently used go until half of `most` are left. Returns how many
  // went. A program file is a regular file with this cache's name pattern
  // (16 hex digits, ".bin") and header; nothing else in the folder is
  // counted or removed. Needs no GL.
  static int Prune(const std::filesystem::path& folder, int most);
  static constexpr int kMostFiles = 400;  // a version's programs are ~100

  struct Counts {
    int loaded = 0;    // programs handed out from files
    int rejected = 0;  // files that did not check out
    int stored = 0;    // programs written
  };
  const Counts& counts() const { return counts_; }

 private:
  struct Key {
    std::uint64_t name;   // the file's name
    std::uint64_t check;  // a second hash of the same text, kept in the file
  };
  Key KeyOf(std::string_view vertexSource, std::string_view fragmentSource) const;
  std::filesystem::path PathOf(const Key& key) const;

  std::filesystem::path folder_;
  std::string driver_;  // vendor, renderer and version: part of every key
  bool enabled_ = false;
  Counts counts_;
};

}  // namespace cs
