#include "platform/time/FrameTimeHistogram.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr std::size_t kFineBins =
    static_cast<std::size_t>(FrameTimeHistogram::kFineEnd / FrameTimeHistogram::kFineStep);
constexpr std::size_t kCoarseBins = static_cast<std::size_t>(
    (FrameTimeHistogram::kLongest - FrameTimeHistogram::kFineEnd) / FrameTimeHistogram::kCoarseStep);
// The last bin holds frames of kLongest and more.
constexpr std::size_t kBins = kFineBins + kCoarseBins + 1;
}  // namespace

FrameTimeHistogram::FrameTimeHistogram() : m_bins(kBins, 0) {}

std::size_t FrameTimeHistogram::binOf(double ms) {
    if (!(ms > 0.0)) return 0;  // negative and NaN too
    if (ms < kFineEnd) return std::min(kFineBins - 1, static_cast<std::size_t>(ms * (1.0 / kFineStep)));
    if (ms < kLongest) {
        return kFineBins + std::min(kCoarseBins - 1, static_cast<std::size_t>((ms - kFineEnd) / kCoarseStep));
    }
    return kBins - 1;
}

double FrameTimeHistogram::centreOf(std::size_t bin) {
    if (bin < kFineBins) return (static_cast<double>(bin) + 0.5) * kFineStep;
    if (bin < kFineBins + kCoarseBins) return kFineEnd + (static_cast<double>(bin - kFineBins) + 0.5) * kCoarseStep;
    return kLongest;
}

void FrameTimeHistogram::add(double ms) {
    std::uint32_t& bin = m_bins[binOf(ms)];
    // A bin full after four billion frames of one length (two years at 60 a
    // second) takes no more, and the count stays the sum of the bins.
    if (bin == std::numeric_limits<std::uint32_t>::max()) return;
    ++bin;
    ++m_count;
}

void FrameTimeHistogram::clear() {
    std::fill(m_bins.begin(), m_bins.end(), 0u);
    m_count = 0;
}

double FrameTimeHistogram::median() const {
    if (m_count == 0) return 0.0;
    const std::uint64_t rank = m_count / 2;  // 0-based: the upper middle of an even count
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < m_bins.size(); ++i) {
        seen += m_bins[i];
        if (seen > rank) return centreOf(i);
    }
    return kLongest;
}

}  // namespace engine
