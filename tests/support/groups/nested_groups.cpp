/*
 * Fills an in-memory pipeline, puts one text in the detail band and then adds the groups in a
 * loop. Everything is created under the caller's owner.
 */
#include "tests/support/groups/nested_groups.h"

#include "report/components/data/dbtext.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/support/test_groups.h"
#include "tests/support/test_pipeline.h"

#include <vector>

TppReport* MakeNestedGroupsReport(TComponent* owner, int groups, int records) {
    auto* report = NewObject<TppReport>(owner);
    auto* pipeline = NewObject<TppTestPipeline>(owner);
    pipeline->AddField(QStringLiteral("No"), dtInteger);
    pipeline->AddField(QStringLiteral("Group"), dtInteger);
    std::vector<TppTestPipeline::Row> rows;
    // Integer division makes runs of ten: 25 records give group values 0, 1 and 2, the last with
    // five records, while No runs from 1 to 25.
    for (int i = 0; i < records; ++i)
        rows.push_back({Variant(i + 1), Variant(i / 10)});
    pipeline->SetRecords(std::move(rows));
    report->SetDataPipeline(pipeline);

    // 25 details of 10 mm a page.
    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(10000);
    auto* text = NewObject<TppDBText>(owner);
    text->SetBand(detail);
    text->SetBounds(0, 1000, 60000, 5000);
    text->SetDataPipeline(pipeline);
    text->SetDataField(QStringLiteral("No"));
    for (int i = 0; i < groups; ++i) {
        TppGroup* group = MakeGroupWithBands(owner, report, QStringLiteral("Group%1").arg(i),
                                             pipeline, QStringLiteral("Group"));
        // Bands of no height leave the page to the details, so adding groups does not change how
        // many fit.
        group->HeaderBand()->SetmmHeight(0);
        group->FooterBand()->SetmmHeight(0);
        group->SetKeepTogether(true);
        group->SetReprintOnSubsequentPage(true);
    }
    return report;
}
