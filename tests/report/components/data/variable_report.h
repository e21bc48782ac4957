#pragma once
// Variables and system variables on the real report: the clock fixed at 2026-03-14
// 09:26:53, components placed by name, counting variables, and n receipts whose Amount is
// 1 to n.

#include "data_report.h"

#include "platform/core/datetime.h"
#include "report/components/data/systemvariable.h"
#include "report/components/data/variable.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <QDateTime>

class VariableReportTest : public DataReportTest {
protected:
    void SetUp() override {
        SetClockFunction([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });
        DataReportTest::SetUp();
    }
    void TearDown() override {
        form.reset();
        SetClockFunction({});
    }

    // n receipts of clients "C0", "C1", ... groupSize apiece, Amount 1 to n.
    void Records(int n, int groupSize = 1000000) {
        std::vector<TppTestPipeline::Row> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({Variant(QStringLiteral("C%1").arg((i - 1) / groupSize)),
                            Variant(static_cast<double>(i)), Variant::FromDate(46000 + i),
                            Variant(QString())});
        Receipts(std::move(rows));
    }
    TppBand* Detail(int height) {
        TppBand* band = report->DetailBand();
        band->SetmmHeight(height);
        return band;
    }
    // A component of class T on the band, 40 mm wide and 5 mm high.
    template <class T> T* Add(TppBand* band, const char* name, int left = 0, int top = 0) {
        auto* c = NewObject<T>(form.get());
        c->SetName(QString::fromLatin1(name));
        c->SetBand(band);
        c->SetAutoSize(false);
        c->SetBounds(left, top, 40000, 5000);
        return c;
    }
    // An integer variable whose OnCalc adds 1.
    TppVariable* Counter(TppBand* band, const char* name, TppVarEventType calc,
                         TppVarEventType reset, int left = 0) {
        auto* v = Add<TppVariable>(band, name, left);
        v->SetDataType(dtInteger);
        v->SetCalcType(calc);
        v->SetResetType(reset);
        v->OnCalc = TppVarCalcEvent::FromFunction(
            [](TObject*, Variant& value) { value = Variant(value.AsInteger() + 1); });
        return v;
    }
    double Amount() const { return pipeline->GetFieldValue(QStringLiteral("Amount")).AsDouble(); }
};
