#pragma once
// The figures the benchmark programs print: elapsed milliseconds, median and worst.

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

inline double Ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Worst(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}
