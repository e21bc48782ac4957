/*
 * Checks the text produced for each kind of system variable, during printing and outside it. A
 * fixture replaces the clock with a fixed time, and one parameterized test passes page 3 of 10 and
 * a print time to the formatter for every row of a table, comparing the result with the row's
 * expected string.
 */
#include "platform/core/format.h"
#include "report/foundation/sysvars.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class SystemVariables : public ::testing::Test {
protected:
    void SetUp() override {
        SetClockFunction([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)); });
    }
    // Runs even after a failed test, so the fixed time does not leak into later ones.
    void TearDown() override { SetClockFunction(nullptr); }
};

struct VarCase {
    const char* name;
    TppVarType type;
    bool printing;
    const char* expected;
};

// GoogleTest finds this by argument type and prints the case name instead of raw bytes.
void PrintTo(const VarCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemVariableTexts : public SystemVariables,
                            public ::testing::WithParamInterface<VarCase> {};

TEST_P(SystemVariableTexts, Format) {
    const VarCase& c = GetParam();
    // Filled in beforehand because vtDocumentName must leave the caller's text alone, while the
    // other types replace it.
    QString result = QStringLiteral("Invoice");
    // The print time differs from the fixed clock, so the text reveals which was used: 2020 while
    // printing, 2024 outside it.
    ppGetSystemVariableText(c.type, 3, 10, result, c.printing,
                            EncodeDateTime(2020, 1, 2, 8, 0, 0, 0));
    EXPECT_EQ(result, QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Utils, SystemVariableTexts,
    ::testing::Values(VarCase{"PageSet", vtPageSet, true, "3 of 10"},
                      VarCase{"PageSetDesc", vtPageSetDesc, true, "Page 3 of 10"},
                      VarCase{"PageSetOutsidePrinting", vtPageSet, false, "1 of 1"},
                      VarCase{"PageNoDesc", vtPageNoDesc, true, "Page 3"},
                      VarCase{"PageCount", vtPageCount, true, "10"},
                      VarCase{"PageNoOutsidePrinting", vtPageNo, false, "1"},
                      VarCase{"DocumentNameIsTheCallers", vtDocumentName, true, "Invoice"},
                      VarCase{"Date", vtDate, false, "3/5/2024"},
                      VarCase{"Time", vtTime, false, "2:30:00 PM"},
                      VarCase{"PrintDateTime", vtPrintDateTime, true, "1/2/2020 8:00:00 AM"},
                      VarCase{"PrintDateTimeOutsidePrinting", vtPrintDateTime, false,
                              "3/5/2024 2:30:00 PM"}),
    [](const ::testing::TestParamInfo<VarCase>& info) { return info.param.name; });

} // namespace
