/*
 * Counts frames into fixed-width buckets in Add and finds a percentile in PercentileMs by summing
 * the counts upwards from the shortest times.
 */
#include "platform/desktop/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/FramePacer.h"

namespace cs {

FrameTimes::FrameTimes()
    : buckets_(static_cast<std::size_t>(FramePacer::kMaxFrame / kBucket) + 1, 0) {}

void FrameTimes::Add(double seconds) {
  // Negative times count as 0.
  const double b = std::floor(std::max(seconds, 0.0) / kBucket);
  const auto i = std::min(static_cast<std::size_t>(b), buckets_.size() - 1);
  ++buckets_[i];
  ++count_;
}

double FrameTimes::PercentileMs(double p) const {
  if (count_ == 0) return 0.0;
  // The frame at rank floor(p * count), as a sorted list would give it.
  const auto rank =
      std::min(count_ - 1, static_cast<std::int64_t>(p * static_cast<double>(count_)));
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    // Answers with the bucket's middle: a 16.667 ms frame lands in bucket 1666 and reads back as
    // 16.665 ms.
    if (seen > rank) return (static_cast<double>(i) + 0.5) * kBucket * 1000.0;
  }
  return static_cast<double>(buckets_.size()) * kBucket * 1000.0;
}

}  // namespace cs
