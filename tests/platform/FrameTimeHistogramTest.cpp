// The frame-time histogram behind the window's log: its median agrees with a
// sorted list of every frame to the printed precision, and a session of any
// length holds the same memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/time/FrameTimeHistogram.h"

namespace {

using engine::FrameTimeHistogram;

constexpr double kFine = 0.0051;   // (ms) half a fine bin
constexpr double kCoarse = 0.501;  // (ms) half a coarse bin

// The median as the log computed it from a list of every frame: the middle
// element of the sorted times (the upper one of an even count).
double listMedian(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

TEST(FrameTimeHistogram, MedianAgreesWithTheListOfEveryFrame) {
    struct Case {
        const char* name;
        std::vector<double> ms;
        double tolerance;  // half a bin where the middle frame lies (and a rounding's worth)
    };
    const Case cases[] = {
        {"one frame", {16.67}, kFine},
        {"odd count", {16.1, 33.4, 16.9, 15.2, 17.0}, kFine},
        {"even count takes the upper middle", {10.0, 20.0, 30.0, 40.0}, kFine},
        {"a hitch does not move it", {16.6, 16.7, 16.8, 2500.0, 16.65}, kFine},
        {"slow frames in the coarse bins", {150.2, 180.7, 210.0}, kCoarse},
        {"very fast frames", {0.004, 0.012, 0.031}, kFine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimeHistogram h;
        for (double ms : c.ms) h.add(ms);
        EXPECT_EQ(h.count(), c.ms.size());
        EXPECT_NEAR(h.median(), listMedian(c.ms), c.tolerance);
    }
}

TEST(FrameTimeHistogram, OutOfRangeFramesCountAtTheEnds) {
    FrameTimeHistogram h;
    EXPECT_EQ(h.median(), 0.0) << "no frame";
    h.add(-3.0);
    h.add(std::numeric_limits<double>::quiet_NaN());
    h.add(-1.0);
    EXPECT_EQ(h.count(), 3u);
    EXPECT_LT(h.median(), 0.01) << "negative and NaN frames count as 0";
    FrameTimeHistogram slow;
    for (double ms : {20000.0, 1e9, std::numeric_limits<double>::infinity()}) slow.add(ms);
    EXPECT_EQ(slow.median(), FrameTimeHistogram::kLongest);
    slow.clear();
    EXPECT_EQ(slow.count(), 0u);
    EXPECT_EQ(slow.median(), 0.0);
}

TEST(FrameTimeHistogram, AnHourOfFramesHoldsNoMoreMemoryThanNone) {
    FrameTimeHistogram h;
    const std::size_t before = h.bytes();
    EXPECT_LT(before, 128u * 1024u);
    std::mt19937 random(7);
    std::lognormal_distribution<double> frameMs(std::log(16.7), 0.3);
    std::vector<double> every;
    every.reserve(216000);
    for (int i = 0; i < 216000; ++i) {  // an hour at 60 frames a second
        const double ms = frameMs(random);
        every.push_back(ms);
        h.add(ms);
    }
    EXPECT_EQ(h.bytes(), before);
    EXPECT_EQ(h.count(), every.size());
    EXPECT_NEAR(h.median(), listMedian(every), kFine);
}

}  // namespace
