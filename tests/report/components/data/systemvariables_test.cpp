// System variables in a generated report of three pages with the clock fixed: every kind,
// page numbers and counts as each page shows them, in one and in two passes.

#include "variable_report.h"

#include "platform/core/datetime.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/basicbands.h"

#include <QDateTime>

namespace {

// Puts system variables in the header of a report whose 70 records fill three pages and checks the
// text they give. The fixture builds the bands with the clock fixed at 09:26:53, Kind adds a
// variable of one kind and format, and a test prints, then compares the variable's texts page by
// page. The last test reads the texts without printing.
struct KindCase {
    TppVarType kind;
    const char* displayFormat;
    const char* perPage;
};

class SystemVariables : public VariableReportTest {
protected:
    void SetUp() override {
        VariableReportTest::SetUp();
        // Header and footer take 30 mm of a page and the 8 mm records fall 30, 30 and 10 to a
        // page. Another count or band height can change the number of pages, and with it the
        // expected texts.
        Records(70);
        header = AddBand<TppHeaderBand>(20000);
        Detail(8000);
        AddBand<TppFooterBand>(10000);
    }
    TppSystemVariable* Kind(const char* name, TppVarType kind, const char* format, int top) {
        auto* v = Add<TppSystemVariable>(header, name, 0, top);
        v->SetVarType(kind);
        v->SetDisplayFormat(QString::fromLatin1(format));
        return v;
    }
    TppBand* header = nullptr;
};

TEST_F(SystemVariables, EveryKindShowsItsValueOnEveryPage) {
    report->PrinterSetup()->SetDocumentName(QStringLiteral("Receipts (March)"));
    const KindCase cases[] = {
        {vtDate, "yyyy-mm-dd", "2026-03-14 / 2026-03-14 / 2026-03-14"},
        // The clock moved on after the job began: the print date-time stays.
        {vtDateTime, "yyyy-mm-dd hh:nn", "2026-03-14 10:00 / 2026-03-14 10:00 / 2026-03-14 10:00"},
        {vtPrintDateTime, "yyyy-mm-dd hh:nn:ss",
         "2026-03-14 09:26:53 / 2026-03-14 09:26:53 / 2026-03-14 09:26:53"},
        {vtTime, "hh:nn", "10:00 / 10:00 / 10:00"},
        // Not formatted, whatever the format says.
        {vtDocumentName, "0.00", "Receipts (March) / Receipts (March) / Receipts (March)"},
        {vtPageNo, "", "1 / 2 / 3"},
        {vtPageNo, "000", "001 / 002 / 003"},
        {vtPageCount, "", "3 / 3 / 3"},
        {vtPageSet, "", "1 of 3 / 2 of 3 / 3 of 3"},
        {vtPageSetDesc, "", "Page 1 of 3 / Page 2 of 3 / Page 3 of 3"},
        {vtPageNoDesc, "", "Page 1 / Page 2 / Page 3"},
    };
    int top = 0;
    for (const KindCase& c : cases) {
        // The row at top 3000 becomes Case3, so the check below finds it by its index. Being 5 mm
        // high and 1 mm apart the variables overlap, but they are looked up by name, and the last
        // ends at 15 mm, inside the header.
        Kind(qPrintable(QStringLiteral("Case%1").arg(top / 1000)), c.kind, c.displayFormat, top);
        top += 1000;
    }
    // Runs before the header's variables take their values, so page one already shows 10:00, while
    // vtPrintDateTime must keep the 09:26:53 at which the job began.
    header->BeforePrint = TNotifyEvent::FromFunction([](TObject*) {
        SetClockFunction([] { return QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)); });
    });
    // The page-set kinds made the report two-pass.
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    Print(psTwoPass);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AllTexts(QStringLiteral("Case%1").arg(i)), QLatin1String(cases[i].perPage));
    }
}

TEST_F(SystemVariables, OnePassCountsThePagesKnownSoFar) {
    Kind("Count", vtPageCount, "", 0);
    Kind("PageNo", vtPageNoDesc, "", 6000);
    Print();
    EXPECT_EQ(report->PassSetting(), psOnePass);
    EXPECT_EQ(AllTexts("Count"), "1 / 2 / 3");
    EXPECT_EQ(AllTexts("PageNo"), "Page 1 / Page 2 / Page 3");
}

TEST_F(SystemVariables, OutsidePrintingPagesCountAsOneOfOne) {
    TppSystemVariable* pageSet = Kind("PageSet", vtPageSetDesc, "", 0);
    TppSystemVariable* count = Kind("Count", vtPageCount, "", 6000);
    TppSystemVariable* printed = Kind("Printed", vtPrintDateTime, "yyyy-mm-dd hh:nn", 12000);
    EXPECT_EQ(pageSet->GetText(), "Page 1 of 1");
    EXPECT_EQ(count->GetText(), "1");
    EXPECT_EQ(printed->GetText(), "2026-03-14 09:26");
}

} // namespace
