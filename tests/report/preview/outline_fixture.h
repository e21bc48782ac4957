#pragma once
// Records in groups under a title, for the outline viewer and the outline settings tests:
// each group's header shows its number, each detail its record number.

#include "devices_fixtures.h"

#include "band_fixtures.h"
#include "report/components/data/dbtext.h"
#include "report/foundation/settings.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"

class GroupedReportTest : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        // The tests attach their own viewers and devices.
        device->SetPublisher(nullptr);
    }
    // records in groups of groupSize, without page entries.
    TppGroup* MakeGroups(int records, int groupSize) {
        std::vector<TppTestPipeline::Row> rows;
        for (int i = 1; i <= records; ++i)
            rows.push_back({Variant(i), Variant((i - 1) / groupSize)});
        report->SetDataPipeline(
            Make("Records", {{"No", dtInteger}, {"Group", dtInteger}}, std::move(rows)));
        AddLabel(Band(ppbtHeader, 10000), "Title", QStringLiteral("Receipts"), 0, 0);
        Field(Band(ppbtDetail, 11000), "No");
        TppGroup* group = MakeGroupWithBands(form.get(), report, QStringLiteral("Group"),
                                             report->DataPipeline(), QStringLiteral("Group"));
        group->HeaderBand()->SetmmHeight(8000);
        group->FooterBand()->SetmmHeight(0);
        Field(group->HeaderBand(), "Group");
        report->OutlineSettings()->SetCreatePageNodes(false);
        return group;
    }
    void Field(TppBand* band, const char* field) {
        auto* text = NewObject<TppDBText>(form.get());
        text->SetName(QStringLiteral("Text%1").arg(QLatin1String(field)));
        text->SetBand(band);
        text->SetDataPipeline(report->DataPipeline());
        text->SetDataField(QLatin1String(field));
        text->SetBounds(0, 0, 30000, 5000);
    }
};
