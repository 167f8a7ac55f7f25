// Frame times counted for their median without keeping each frame's: a fixed
// set of bins, so a session of any length holds the same few kilobytes and
// its median comes out as a list of every frame would give it, to the
// precision the log prints (0.01 ms).
//
// Bins are 0.01 ms wide below 100 ms and 1 ms wide from there to 10 s; a
// longer frame counts as 10 s, a negative or NaN one as 0. The median is the
// middle frame of the sorted times (the upper one of an even count), read as
// the centre of its bin.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class FrameTimeHistogram {
public:
    static constexpr double kFineStep = 0.01;     // (ms) bin width below kFineEnd
    static constexpr double kFineEnd = 100.0;     // (ms)
    static constexpr double kCoarseStep = 1.0;    // (ms) bin width from kFineEnd to kLongest
    static constexpr double kLongest = 10000.0;   // (ms) longer frames count as this long

    FrameTimeHistogram();

    void add(double ms);
    void clear();
    std::uint64_t count() const { return m_count; }
    // (ms) the middle frame's time; 0 with no frame.
    double median() const;
    // Bytes held, the same from construction on whatever is added.
    std::size_t bytes() const { return m_bins.capacity() * sizeof(std::uint32_t); }

private:
    static std::size_t binOf(double ms);
    static double centreOf(std::size_t bin);

    std::vector<std::uint32_t> m_bins;
    std::uint64_t m_count = 0;
};

}  // namespace engine
