#pragma once
// Real reports end to end: the real report of the engine tests with bands, groups and
// components of the real classes over the in-memory pipeline; its A4 page with margins of
// 10 mm leaves the bands 10000 to 287000. Draw commands read "Text left,top,width,height" in
// thousandths of a millimetre.

#include "report_fixture.h"

#include "tests/support/no_printers.h"

class TppDBMemo;
class TppGroup;
class TppLabel;
class TppLine;
class TppMemo;

class FullReportTest : public RealReportTest {
protected:
    // The report's band of that type (made when missing), with the height given.
    TppBand* Band(int bandType, int height, TppPrintHeightType printHeight = phStatic);
    TppLabel* AddLabel(TppBand* band, const char* name, const char* caption, int left, int top);
    // A memo of a fixed place and size; it stretches when asked.
    TppMemo* AddMemo(TppBand* band, const char* name, const QString& text, int left, int top,
                     int width, int height, bool stretch);
    // A memo showing the field of the report's pipeline, one line high.
    TppDBMemo* AddDataMemo(TppBand* band, const char* name, const char* field, int left, int top,
                           int width = 40000);
    TppLine* AddLine(TppBand* band, const char* name, int left, int top, int width);
    // A group breaking on the field of the report's pipeline, with both its bands.
    TppGroup* AddGroup(const char* name, const char* field, int headerHeight, int footerHeight);
    // n records: "No" 1 to n, "Group" no / groupSize (from 0) and "Text" "Record <no>".
    TppTestPipeline* Records(int n, int groupSize = 1000000);

    // A label in the band showing "Page <no> of <count>", set as the band prints.
    TppLabel* AddPageNumber(TppBand* band, int left, int top);

private:
    TNoPrinters noPrinters_;
};
