// Compares two folders of the game's screenshots picture by picture (the
// same file names): the share of pixels whose colour differs by more than a
// tolerance in any channel. Used by scripts/screenshots.sh to hold the
// pictures drawn on OpenGL ES to those drawn on desktop GL.
//
//   curbside_shots_compare DIR_A DIR_B [--tolerance T] [--most PERCENT]
//
// T is 0..255 (default 16, about what rounding in a blend or a filtered
// texel amounts to); PERCENT (default 3) is the largest share of differing
// pixels a pair may have. Prints one line a pair; exits 1 when a pair is
// over, a picture of A has no twin in B or the two differ in size, 2 on a bad
// command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/DiskFileSource.h"
#include "platform/image/ImageDecoder.h"

namespace {

// Pictures of up to 4K a side, however they are packed.
cs::ImageLimits Limits() {
  cs::ImageLimits limits;
  limits.maxBytes = 64u << 20;
  limits.maxPixels = 4096u * 4096u;
  return limits;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: curbside_shots_compare DIR_A DIR_B [--tolerance T] [--most PERCENT]\n";
    return 2;
  }
  const std::filesystem::path a = argv[1], b = argv[2];
  int tolerance = 16;
  double most = 3.0;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    char* end = nullptr;
    if (flag == "--tolerance") {
      tolerance = static_cast<int>(std::strtol(argv[i + 1], &end, 10));
      if (*end == '\0' && tolerance >= 0 && tolerance <= 255) continue;
    } else if (flag == "--most") {
      most = std::strtod(argv[i + 1], &end);
      if (*end == '\0' && most >= 0.0 && most <= 100.0) continue;
    }
    std::cerr << "curbside_shots_compare: bad flag '" << flag << " " << argv[i + 1]
              << "'; use --tolerance 0..255 or --most 0..100\n";
    return 2;
  }
  std::error_code ec;
  std::vector<std::filesystem::path> names;
  for (std::filesystem::directory_iterator it(a, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png") names.push_back(it->path().filename());
  if (ec || names.empty()) {
    std::cerr << "curbside_shots_compare: no pictures in " << a.string()
              << "; take them first (scripts/screenshots.sh)\n";
    return 1;
  }
  std::sort(names.begin(), names.end());
  const cs::DiskFileSource disk;
  int failures = 0;
  double worst = 0.0;
  for (const auto& name : names) {
    std::string error;
    const auto left = cs::ImageDecoder::Load(disk, (a / name).string(), error, Limits());
    const auto right =
        left ? cs::ImageDecoder::Load(disk, (b / name).string(), error, Limits()) : std::nullopt;
    if (!left || !right) {
      std::cout << "FAILED " << name.string() << ": " << error << "\n";
      ++failures;
      continue;
    }
    if (left->textureSize != right->textureSize) {
      std::cout << "FAILED " << name.string() << ": " << left->textureSize.x << "x"
                << left->textureSize.y << " against " << right->textureSize.x << "x"
                << right->textureSize.y << "\n";
      ++failures;
      continue;
    }
    const std::vector<std::uint8_t>& p = *left->pixels;
    const std::vector<std::uint8_t>& q = *right->pixels;
    std::size_t differing = 0;
    const std::size_t count = p.size() / 4;
    for (std::size_t i = 0; i < count; ++i)
      for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(int{p[4 * i + c]} - int{q[4 * i + c]}) > tolerance) {
          ++differing;
          break;
        }
    const double percent =
        count ? 100.0 * static_cast<double>(differing) / static_cast<double>(count) : 0.0;
    worst = std::max(worst, percent);
    const bool over = percent > most;
    if (over) ++failures;
    char line[160];
    std::snprintf(line, sizeof line, "%s %s: %.3f%% of pixels differ by more than %d",
                  over ? "FAILED" : "alike", name.string().c_str(), percent, tolerance);
    std::cout << line << "\n";
  }
  char summary[160];
  std::snprintf(summary, sizeof summary, "%zu pictures, worst %.3f%% (at most %.1f%%), %d failed",
                names.size(), worst, most, failures);
  std::cout << summary << "\n";
  return failures == 0 ? 0 : 1;
}
