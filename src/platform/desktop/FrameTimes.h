#pragma once
// The real times of the frames a windowed run shows, kept as a histogram of
// 10 µs buckets up to FramePacer::kMaxFrame, so a run of any length holds the
// same few kilobytes. Percentiles are read to the bucket (10 µs).
#include <cstdint>
#include <vector>

namespace cs {

class FrameTimes {
 public:
  FrameTimes();
  // One frame of `seconds`; longer than the last bucket counts in it.
  void Add(double seconds);
  std::int64_t count() const { return count_; }
  // The frame time (milliseconds) below which a share `p` (0..1) of the
  // frames fall; 0 without frames.
  double PercentileMs(double p) const;

 private:
  static constexpr double kBucket = 1.0e-5;  // seconds
  std::vector<std::int64_t> buckets_;
  std::int64_t count_ = 0;
};

}  // namespace cs
