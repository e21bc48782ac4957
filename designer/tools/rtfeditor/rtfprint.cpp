/*
 * Lays out a rich edit's text through the rich text engine, one page per pass, each pass starting
 * at the character where the last one stopped. A guard aborts the print job if anything throws
 * between BeginDoc and the end of the loop.
 */
#include "designer/tools/rtfeditor/rtfprint.h"

#include "platform/richtext/richedit.h"
#include "platform/richtext/richtextengine.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"

#include <QScopeGuard>

#include <algorithm>

int ppPrintRichEdit(TCustomRichEdit* edit, TppPrinter* printer, const QString& title) {
    if (!edit || !printer) return 0;
    int paperWidth = 0;
    int paperHeight = 0;
    printer->GetDevModePaperSize(paperWidth, paperHeight);
    if (printer->GetPrinterSetup()->Orientation() == poLandscape)
        std::swap(paperWidth, paperHeight);
    printer->SetDocumentName(title);
    printer->BeginDoc();
    auto abort = qScopeGuard([printer] { printer->Abort(); });
    int ppiX = 0;
    int ppiY = 0;
    // The paper size is in tenths of a millimetre, 254 to the inch: 2100 at 600 pixels per inch
    // gives 4960 pixels, from which the page offsets are then taken.
    printer->GetPixelsPerInch(ppiX, ppiY);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    printer->GetPageOffsets(left, top, right, bottom);
    // The canvas starts at the printable area's corner.
    const TRect area{0, 0, paperWidth * ppiX / 254 - left - right,
                     paperHeight * ppiY / 254 - top - bottom};
    const int length = edit->GetTextLen();
    int from = 0;
    int pages = 0;
    // The test comes last, so an empty text still prints one page.
    do {
        printer->NewPage();
        TCanvas* canvas = printer->GetCanvas();
        const int next = TRichTextEngine::FormatRange(edit, canvas, true, TCharRange{from, length},
                                                      area, nullptr);
        printer->EndPage();
        ++pages;
        // A line taller than the page would print on every page: it is cut instead.
        from = next > from ? next : length;
    } while (from < length);
    abort.dismiss();
    printer->EndDoc();
    return pages;
}
