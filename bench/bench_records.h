#pragma once
// The printing benchmarks' data: six fields, four numbers and two texts, and as many
// records as asked for, so that every benchmark prints pages of the same make-up.

#include "tests/support/test_pipeline.h"

#include <utility>
#include <vector>

inline void AddBenchFieldsAndRecords(TppTestPipeline* pipeline, int records) {
    constexpr int kFields = 6;
    for (int f = 0; f < kFields; ++f)
        pipeline->AddField(QStringLiteral("F%1").arg(f), f < 4 ? dtInteger : dtString);
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 0; i < records; ++i) {
        TppTestPipeline::Row row;
        for (int f = 0; f < kFields; ++f)
            row.push_back(f < 4 ? Variant(i * (f + 7))
                                : Variant(QStringLiteral("Customer %1").arg(i % 997)));
        rows.push_back(std::move(row));
    }
    pipeline->SetRecords(std::move(rows));
}
