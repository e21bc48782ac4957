#pragma once
// The many-page report the preview benchmarks show: one group a page (with an outline),
// 40 details of two data-aware texts, over the tests' in-memory pipeline.

#include "report/components/data/dbtext.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/support/test_groups.h"
#include "tests/support/test_pipeline.h"

#include <vector>

// 40 details of 6 mm and a group header of 8 mm fill an A4 page with 10 mm margins.
constexpr int kGroupedRecordsPerPage = 40;

inline TppReport* MakeGroupedReport(TComponent* form, int pages) {
    auto* report = NewObject<TppReport>(form);
    auto* pipeline = NewObject<TppTestPipeline>(form);
    pipeline->AddField(QStringLiteral("No"), dtInteger);
    pipeline->AddField(QStringLiteral("Group"), dtInteger);
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 0; i < pages * kGroupedRecordsPerPage; ++i)
        rows.push_back({Variant(i + 1), Variant(i / kGroupedRecordsPerPage)});
    pipeline->SetRecords(std::move(rows));
    report->SetDataPipeline(pipeline);

    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(6000);
    for (int f = 0; f < 2; ++f) {
        auto* text = NewObject<TppDBText>(form);
        text->SetBand(detail);
        text->SetBounds(f * 60000, 500, 55000, 5000);
        text->SetDataPipeline(pipeline);
        text->SetDataField(f == 0 ? QStringLiteral("No") : QStringLiteral("Group"));
    }
    TppGroup* group = MakeGroupWithBands(form, report, QStringLiteral("Group"), pipeline,
                                         QStringLiteral("Group"));
    group->SetNewPage(true);
    group->HeaderBand()->SetmmHeight(8000);
    group->FooterBand()->SetmmHeight(0);
    auto* heading = NewObject<TppDBText>(form);
    heading->SetBand(group->HeaderBand());
    heading->SetBounds(0, 0, 80000, 6000);
    heading->SetDataPipeline(pipeline);
    heading->SetDataField(QStringLiteral("Group"));
    report->OutlineSettings()->SetEnabled(true);
    report->OutlineSettings()->SetVisible(true);
    report->SetModalPreview(false);
    report->SetDeviceType(QStringLiteral("Screen"));
    return report;
}
