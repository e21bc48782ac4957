#pragma once
// The full report through the real engine: a TppReport on an A4 page with 10 mm margins
// (lengths in thousandths of a millimetre), the real band kinds, sub-reports with child
// reports of their own, fields of in-memory pipelines, and a device that keeps every drawn
// page's draw commands as text.

#include "engine_fixtures.h"
#include "pipeline_fixtures.h"

#include "report/components/subreport/subreport.h"
#include "report/model/report/report.h"

class RealReportTest : public DataTest, public PageDeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A band of class B on the report.
    template <class B>
    B* AddBand(TppCustomReport* owner, const char* name, int height,
               TppPrintHeightType printHeight = phStatic) {
        auto* band = NewObject<B>(form.get());
        band->SetName(QString::fromLatin1(name));
        band->SetReport(owner);
        band->SetmmHeight(height);
        band->SetPrintHeight(printHeight);
        return band;
    }
    // A box printing its name and the field of pipeline ("#": the page number and count of
    // its band's report).
    TtgFieldBox* AddField(TppBand* band, const char* name, const char* field,
                          TppDataPipeline* pipeline, int top, int height = 6000);
    // A sub-report with its child report, on band at top.
    TppSubReport* AddSubReport(TppBand* band, const char* name, TppPrintBehaviorType behavior,
                               int top, int height);
    // Records with the field "No" (1 to n) and "Key" (the key of the master record each
    // belongs to, from keys when given).
    TppTestPipeline* Numbers(const char* name, int n, std::vector<int> keys = {});
    // The texts of the drawn page's commands (whose text starts with prefix), without bounds.
    QStringList Texts(int page, const QString& prefix = {}) const;

    TppReport* report = nullptr;
};
