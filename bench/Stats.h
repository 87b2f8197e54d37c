// What every benchmark reports of its samples: the median, beside the fastest and the
// slowest.
#pragma once

#include <algorithm>
#include <vector>

namespace benchstats {

struct Summary
{
    double median = 0;
    double fastest = 0;
    double slowest = 0;
};

// The median is the middle sample, or the mean of the two middle ones for an even count; no
// samples give zeros.
inline Summary summarize(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return {median, samples.front(), samples.back()};
}

inline double median(std::vector<double> samples)
{
    return summarize(std::move(samples)).median;
}

} // namespace benchstats
