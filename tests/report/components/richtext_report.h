#pragma once
// Rich text components in a report laid out by the test engine, measured on a fake printer
// of 600 pixels per inch: the rich text draw commands of each page as the engine made them.

#include "richtext_support.h"

#include "band_fixtures.h"
#include "report/components/richtext/dbrichtext.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richtext.h"

#include <QByteArray>
#include <functional>
#include <vector>

// "{\rtf1 ...}" of lines "Line 1" to "Line n", one paragraph each, Arial of the size in
// half points.
QByteArray NumberedLines(int n, int halfPoints = 20);

// One rich text draw command of a generated page.
struct PageRange {
    int page = 0;
    int start = 0;
    int end = 0;
    TRect bounds; // left, top, right, bottom in thousandths of a millimetre
    QByteArray rtf;
};

class RichTextReportTest : public BandTest {
protected:
    static constexpr int kPrinterPpi = 600;

    // Stretching (or not) at top in the band, 120 mm wide, with the RTF text.
    template <class T = TppRichText>
    T* AddRichText(TppBand* band, const char* name, int top, const QByteArray& rtf,
                   bool stretch = true) {
        auto* r = NewObject<T>(form.get());
        r->SetName(QString::fromLatin1(name));
        r->SetBand(band);
        r->SetBounds(0, top, 120000, 10000);
        if (!rtf.isEmpty()) r->SetRichText(QString::fromLatin1(rtf));
        r->SetStretch(stretch);
        return r;
    }
    // Generates the report (at most maxPages pages); the rich text commands of every page,
    // in page order. onPage sees each finished page too.
    std::vector<PageRange> Generate(int maxPages = 20,
                                    const std::function<void(TppPage*)>& onPage = nullptr);

    TSharedPrinterScope printer{kPrinterPpi};
};
