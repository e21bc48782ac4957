/*
 * Passes drawing and measuring of rich text on to TRichTextEngine. Drawing goes through unchanged;
 * the three measuring calls first take the rich text lock and then make a canvas at the shared
 * printer's resolution for the engine to take font descents from. That canvas lives for one call,
 * so a change of the printer's resolution counts from the next measurement.
 */
#include "report/components/richtext/rtfengine.h"

#include "platform/graphics/canvas.h"
#include "platform/richtext/richtextlock.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"

#include <QImage>
#include <memory>

namespace {

// Measures font descents at the shared printer's resolution. The printer's own canvas
// stays out of it: background reports measure rich text too, and that canvas belongs to
// the main thread's text measuring.
class TDescentCanvas {
public:
    TDescentCanvas() {
        TppPrinter* printer = ppGetSharedPrinter();
        if (!printer) return;
        int ppiX = 0;
        int ppiY = 0;
        printer->GetPixelsPerInch(ppiX, ppiY);
        // A resolution of zero or less leaves canvas_ empty, just as a missing printer does, and
        // Canvas then answers null.
        if (ppiX <= 0 || ppiY <= 0) return;
        // One pixel is enough: the image only gives the canvas something to stand on, while the
        // resolution is passed separately.
        image_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        canvas_.reset(NewObject<TCanvas>(image_.get(), ppiX, ppiY));
    }
    ~TDescentCanvas() {
        if (canvas_) canvas_->ReleaseHandle();
    }
    TDescentCanvas(const TDescentCanvas&) = delete;
    TDescentCanvas& operator=(const TDescentCanvas&) = delete;

    // None without a shared printer: no descent.
    TCanvas* Canvas() const { return canvas_.get(); }

private:
    // Declared before canvas_, which is built on it: members are destroyed in reverse order, so
    // the image outlives the canvas.
    std::unique_ptr<QImage> image_;
    TOwned<TCanvas> canvas_;
};

} // namespace

int TppRTFEngine::DrawRichText(TCustomRichEdit* edit, TCanvas* canvas, const TCharRange& range,
                               const TRect& rect, TCanvas* target) {
    return TRichTextEngine::DrawRichText(edit, canvas, range, rect, target);
}

int TppRTFEngine::FormatRange(TCustomRichEdit* edit, TCanvas* canvas, bool render,
                              const TCharRange& range, const TRect& rect, TCanvas* target) {
    return TRichTextEngine::FormatRange(edit, canvas, render, range, rect, target);
}

TRichTextMeasure TppRTFEngine::MeasureRange(TCustomRichEdit* edit, TCanvas* canvas,
                                            const TRect& rect, const TCharRange& range) {
    // Taken before the descent canvas is made, and so released after it is destroyed; the printer
    // is asked for its resolution under the lock too.
    TCriticalSectionLock lock(RichTextLock());
    const TDescentCanvas descent;
    return TRichTextEngine::MeasureRange(edit, canvas, rect, range, descent.Canvas());
}

int TppRTFEngine::CalcUsedHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                                 const TCharRange& range) {
    TCriticalSectionLock lock(RichTextLock());
    const TDescentCanvas descent;
    return TRichTextEngine::CalcUsedHeight(edit, canvas, rect, range, descent.Canvas());
}

int TppRTFEngine::CalcMaxLineHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                                    const TCharRange& range) {
    TCriticalSectionLock lock(RichTextLock());
    const TDescentCanvas descent;
    return TRichTextEngine::CalcMaxLineHeight(edit, canvas, rect, range, descent.Canvas());
}

TColor TppRTFEngine::SetBackgroundColor(TCustomRichEdit* edit, TColor color, bool& flag) {
    return TRichTextEngine::SetBackgroundColor(edit, color, flag);
}
