// The rich text editor on a long document: an RTF file of 200 A4 pages (counted by laying the
// text out on the page's printable area at 96 pixels per inch) is opened through File > Open
// in the editor shown offscreen, until the view has painted; then 200 keys are typed at its
// end, each until the view has painted again. Prints the opening time and the median and
// worst time per key. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_rtfeditor
// Exits with 1 when opening takes 500 ms or more or the median key 16 ms or more.

#include "bench/bench_app.h"
#include "bench/bench_figures.h"
#include "designer/tools/rtfeditor/rtfeditor.h"
#include "designer/tools/toolsstartup.h"
#include "platform/graphics/graphic.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richtextengine.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/richeditcontrol.h"
#include "report/components/componentsstartup.h"
#include "report/foundation/foundation.h"
#include "report/model/modelstartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 200;
constexpr int kKeys = 200;

// Paragraphs of ordinary prose with a bold and an italic run each.
QByteArray MakeRtf(int paragraphs) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\fs24 ";
    for (int i = 0; i < paragraphs; ++i) {
        rtf += "Paragraph " + QByteArray::number(i + 1) +
               " of the trust account terms: the {\\b receipt} records the amount held in trust "
               "for the client, the date it was received and the {\\i matter} it belongs to. "
               "Funds are kept apart from the firm's own money until they are paid out.\\par ";
    }
    return rtf + "}";
}

// A4 less 10 mm margins at 96 pixels per inch.
int CountPages(TCustomRichEdit* edit) {
    TBitmap page;
    page.SetSize(718, 1047);
    const int length = edit->GetTextLen();
    int pages = 0;
    for (int from = 0; from < length; ++pages) {
        const int next = TRichTextEngine::FormatRange(
            edit, page.Canvas(), false, TCharRange{from, length}, TRect{0, 0, 718, 1047}, nullptr);
        from = next > from ? next : length;
    }
    return pages;
}

int Measure() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("terms.rtf"));
    // Grow the document until it fills the pages.
    int paragraphs = 1000;
    int pages = 0;
    for (;;) {
        auto* probe = NewObject<TRichEdit>(nullptr);
        probe->LoadRtf(MakeRtf(paragraphs));
        pages = CountPages(probe);
        probe->Free();
        if (pages >= kPages) break;
        paragraphs = paragraphs * kPages / std::max(pages, 1) + 10;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const QByteArray rtf = MakeRtf(paragraphs);
    file.write(rtf);
    file.close();

    TOpenDialog::SetHandler([&](TOpenDialog& dialog) {
        dialog.Accept({path}, 1);
        return true;
    });
    auto* editor = NewObject<TppRTFEditor>(nullptr);
    editor->Show();
    auto* view = static_cast<QTextEdit*>(editor->RichEdit()->Widget());
    (void)QTest::qWaitForWindowExposed(editor->Widget());
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    editor->FileOpen();
    view->viewport()->repaint();
    QApplication::processEvents();
    const double open = Ms(clock);

    view->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    std::vector<double> keys;
    for (int i = 0; i < kKeys; ++i) {
        clock.restart();
        QTest::keyClick(view, static_cast<char>('a' + i % 26));
        view->viewport()->repaint();
        keys.push_back(Ms(clock));
    }
    const bool typed = editor->RichEdit()->Edit()->GetTextLen() > 0 &&
                       view->toPlainText().endsWith(QStringLiteral("rstuvwxyzabcdefghijklmnopqr"));
    std::printf("document: %d pages, %d paragraphs, %.1f MB of RTF\n", pages, paragraphs,
                rtf.size() / 1e6);
    std::printf("open:     %8.1f ms\n", open);
    std::printf("typing:   median %6.2f ms, worst %6.2f ms per key over %d keys at the end%s\n",
                Median(keys), Worst(keys), kKeys, typed ? "" : " (keys did not arrive)");
    editor->Hide();
    editor->Free();
    TOpenDialog::SetHandler({});
    return open < 500 && Median(keys) < 16 && typed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunBenchApp(argc, argv,
                       {{&ppFoundationStartup, &ppFoundationShutdown},
                        {&ppModelStartup, &ppModelShutdown},
                        {&ppComponentsStartup, &ppComponentsShutdown},
                        {&ppDesignerToolsStartup, &ppDesignerToolsShutdown}},
                       &Measure);
}
