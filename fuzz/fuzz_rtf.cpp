// The RTF reader on any bytes: what it reads writes as RTF that reads back to the same
// RTF (a fixed point after one trip), and lays out and draws without fault.
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richtextlayout.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void InitGui() {
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        auto* a = new QGuiApplication(argc, argv);
        InstallFontSubstitutes();
        return a;
    }();
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InitGui();
    const QByteArray rtf(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    ReadRtf(doc, rtf);
    const QByteArray once = WriteRtf(doc);
    QTextDocument again;
    again.setDefaultFont(doc.defaultFont());
    ReadRtf(again, once);
    if (WriteRtf(again) != once) {
        std::fprintf(stderr, "RTF round trip is not stable:\n%s\n", once.constData());
        std::abort();
    }
    // Lay the text out on a page, and draw the top of it into a small picture.
    QImage image(64, 64, QImage::Format_RGB32);
    TOwned<TCanvas> canvas(NewObject<TCanvas>(&image, 96, 96));
    TFormatRange range;
    range.Canvas = canvas.get();
    range.Rc = TRect{0, 0, 4 * 1440, 6 * 1440};
    range.Chrg = TCharRange{0, -1};
    const int end = FormatRichTextRange(doc, range, false);
    if (end < 0 || end > doc.characterCount()) {
        std::fprintf(stderr, "formatting answered %d of %d characters\n", end,
                     doc.characterCount());
        std::abort();
    }
    range.Rc = TRect{0, 0, 900, 900};
    FormatRichTextRange(doc, range, true);
    return 0;
}
