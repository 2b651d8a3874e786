// The windowed run's frame-time figures: percentiles read from the
// histogram as a sorted list of the frames would give them, to the bucket.
#include <gtest/gtest.h>

#include "platform/desktop/FrameTimes.h"

namespace {

TEST(FrameTimesTest, PercentilesMatchTheSortedFrames) {
  cs::FrameTimes times;
  EXPECT_EQ(times.PercentileMs(0.5), 0.0) << "no frames, no figure";
  // 1, 2, ... 100 ms, given out of order.
  for (int i = 100; i >= 1; --i) times.Add(static_cast<double>(i) / 1000.0);
  EXPECT_EQ(times.count(), 100);
  EXPECT_NEAR(times.PercentileMs(0.50), 51.0, 0.01);  // rank 50 of 0..99
  EXPECT_NEAR(times.PercentileMs(0.99), 100.0, 0.01);
  EXPECT_NEAR(times.PercentileMs(0.0), 1.0, 0.01);
}

TEST(FrameTimesTest, AStallCountsInTheLastBucketAndNothingIsNegative) {
  cs::FrameTimes times;
  times.Add(5.0);   // a five-second stall
  times.Add(-1.0);  // a clock that went back
  EXPECT_EQ(times.count(), 2);
  EXPECT_NEAR(times.PercentileMs(0.0), 0.005, 0.01);
  EXPECT_NEAR(times.PercentileMs(0.99), 100.0, 0.02);
}

}  // namespace
