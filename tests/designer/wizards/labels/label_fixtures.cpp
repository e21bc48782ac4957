/*
 * Finds a label definition by its product name and fills the report with numbered records for the
 * sheet tests. Both helpers work on the fixture's shared report, and RecordTexts leaves it bound
 * to a new pipeline with one text in the detail band.
 */
#include "label_fixtures.h"

#include "platform/graphics/graphics.h"
#include "report/components/data/dbtext.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

TppLabelDefinition LabelSheetTest::Definition(TppLabelSetClass set, const QString& product) {
    TppLabelDefinition d;
    for (int i = 0; i < set->GetCount(); ++i) {
        TppLabelDefinition candidate;
        if (TppLabelSet::ParseEntry(set, i, candidate) && candidate.Product == product)
            return candidate;
    }
    // ADD_FAILURE records the failure without leaving the function, so the caller goes on with a
    // default definition.
    ADD_FAILURE() << "no product " << product.toStdString();
    return d;
}

void LabelSheetTest::RecordTexts(int n) {
    std::vector<TppTestPipeline::Row> rows;
    // Padding to two digits gives R01 to R99.
    for (int i = 1; i <= n; ++i)
        rows.push_back({Variant(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')))});
    report->SetDataPipeline(Make("Records", {{"Name", dtString}}, rows));
    auto* text = NewObject<TppDBText>(form.get());
    text->SetName(QStringLiteral("Name"));
    text->SetBand(report->DetailBand());
    text->SetDataPipeline(report->DataPipeline());
    text->SetDataField(QStringLiteral("Name"));
    text->SetAutoSize(false);
    text->Font()->SetName(QStringLiteral("Arial"));
    text->Font()->SetSize(10);
    text->SetTransparent(true);
    text->SetBounds(kInset, kInset, 20000, 5000);
}
