/*
 * Lays out the text commands of a page on a grid of fixed cells and writes the result as lines of
 * UTF-8 text. ReceivePage lets the base class take the page first and writes only requested pages
 * of a running job. PageText collects the texts, sorts them from top to bottom and fills one line
 * buffer at a time, with the cell size from CalcCharacterGrid. Positions and cells are in
 * thousandths of a millimetre; pixels occur only where fonts are measured.
 */
#include "report/engine/devices/reporttextfiledevice.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/engine/devices/textfiledevice.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/units.h"
#include "report/foundation/utils.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"

#include <algorithm>
#include <cmath>
#include <vector>

RL_DEFINE_CLASS(TppReportTextFileDevice) {}

namespace {

// One text on the grid: a text command, or one line of a memo.
struct TEntry {
    QString Text;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;
    TFont* Font = nullptr;
};

// Axis 0 is used for widths and axis 1 for heights.
int ScreenPixelsToMM(int pixels, int axis) {
    return static_cast<int>(
        std::nearbyint(ppScreenPixelsToUnits(pixels, utMMThousandths, axis, nullptr)));
}

int CourierDigitWidth(int pointSize, int* height = nullptr) {
    TFont font;
    font.SetName(QStringLiteral("Courier New"));
    font.SetSize(pointSize);
    if (height) *height = ppGetTextHeight(&font, QStringLiteral("0"));
    return ppGetTextWidth(&font, QStringLiteral("0"));
}

} // namespace

TppReportTextFileDevice::TppReportTextFileDevice(TComponent* owner) : TppFileDevice(owner) {}

TppReportTextFileDevice::TGrid
TppReportTextFileDevice::CalcCharacterGrid(TFont* font, int mmPageWidth, int mmPageHeight) {
    // Without a font the wanted width is 0, which any digit meets, so the grid takes 8 points.
    const int wanted = font ? ppGetTextWidth(font, QStringLiteral("0")) : 0;
    TGrid grid;
    // Takes the smallest of the three sizes whose digit is at least as wide as the wanted one;
    // anything wider than the 10 point digit ends at 12. With digits of 7 and 8 pixels at 8 and 10
    // points, a wanted width of 8 gives 10 points and 9 gives 12.
    if (CourierDigitWidth(8) >= wanted)
        grid.PointSize = 8;
    else if (CourierDigitWidth(10) < wanted)
        grid.PointSize = 12;
    else
        grid.PointSize = 10;
    int height = 0;
    const int width = CourierDigitWidth(grid.PointSize, &height);
    // At least 1, because the cell sizes are divisors here and in PageText. The divisions drop a
    // partial cell: a page 215900 wide with cells of 2117 has 101 columns.
    grid.CellWidth = std::max(1, ScreenPixelsToMM(width, 0));
    grid.CellHeight = std::max(1, ScreenPixelsToMM(height, 1));
    grid.Columns = mmPageWidth / grid.CellWidth;
    grid.Lines = mmPageHeight / grid.CellHeight;
    return grid;
}

void TppReportTextFileDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    if (!page || !JobRunning() || JobCancelled() || !PageWasRequested()) return;
    UpdateStatus(page);
    if (MessagePage()) return;
    Writing([&] { Write(PageText(page)); });
}

QByteArray TppReportTextFileDevice::PageText(TppPage* page) {
    std::vector<TEntry> entries;
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i));
        if (!text) continue;
        TEntry entry{text->Text(),      text->Left(),     text->Top(), text->Width(),
                     text->Alignment(), text->AutoSize(), text->Font()};
        TStrings* lines = text->WrappedText();
        if (!lines || lines->Count() == 0) {
            entries.push_back(entry);
            continue;
        }
        // One entry per memo line, each a digit of the memo's font high.
        const int lineHeight =
            ScreenPixelsToMM(ppGetTextHeight(text->Font(), QStringLiteral("0")), 1);
        for (int l = 0; l < lines->Count(); ++l) {
            entry.Text = lines->Get(l);
            entries.push_back(entry);
            entry.Top += lineHeight;
        }
    }
    if (entries.empty()) return {};
    // Numbers, not text keys: a negative top or left sorts first.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        // Equal positions keep their drawing order, so the text drawn later is also placed later
        // and overwrites the earlier one.
        return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
    });
    const TppPageDef* pageDef = page->GetPageDef();
    const TGrid grid =
        CalcCharacterGrid(entries.front().Font, pageDef->mmWidth(), pageDef->mmHeight());

    QByteArray bytes;
    const QString blank(grid.Columns, QLatin1Char(' '));
    QString buffer = blank;
    int lineNo = 1;
    auto writeLine = [&] {
        // Trailing blanks are cut. The last line of the last page gets no line break, so the file
        // does not end with an empty line.
        int end = static_cast<int>(buffer.size());
        while (end > 0 && buffer.at(end - 1) == QLatin1Char(' '))
            --end;
        bytes += QStringView(buffer).left(end).toUtf8();
        if (!(page->LastPage() && lineNo == grid.Lines)) bytes += "\r\n";
        ++lineNo;
        buffer = blank;
    };
    size_t next = 0;
    while (next < entries.size() && lineNo <= grid.Lines) {
        const TEntry& entry = entries[next];
        // Text above the page or left of it goes to the first line or column.
        const int line = std::max(1, entry.Top / grid.CellHeight + 1);
        if (line != lineNo) {
            writeLine();
            continue;
        }
        const int column = std::max(1, entry.Left / grid.CellWidth + 1);
        // An auto-sized text widens its field to its full length; any other text is cut to the
        // field by ppFitText.
        int fieldWidth = entry.Width / grid.CellWidth + 1;
        const int length = static_cast<int>(entry.Text.toUcs4().size());
        if (entry.AutoSize && length >= fieldWidth) fieldWidth = length;
        const QString field = ppFitText(entry.Text, fieldWidth, entry.Alignment);
        // A start beyond the right edge is moved to the end of the buffer, so the text is appended
        // and the line grows longer than the grid.
        const int at = std::min(column - 1, static_cast<int>(buffer.size()));
        buffer.replace(at, field.size(), field);
        ++next;
    }
    // Fills up the page, so each page with text takes exactly grid.Lines lines and the next one
    // starts at its own top.
    while (lineNo <= grid.Lines)
        writeLine();
    return bytes;
}
