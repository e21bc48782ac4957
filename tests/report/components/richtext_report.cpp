/*
 * Builds RTF of numbered lines and runs the report engine to collect the rich text commands of its
 * finished pages. Generate hangs a callback on the engine that copies those commands while Run
 * works, then passes the page to the caller's own callback. It refers to Generate's locals, so it
 * is taken off again on the way out, even when Run throws.
 */
#include "richtext_report.h"

#include "platform/core/streams.h"
#include "report/model/pages/page.h"

#include <QScopeGuard>

QByteArray NumberedLines(int n, int halfPoints) {
    QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs)" + QByteArray::number(halfPoints);
    // The first line's leading space ends the \fs control word; \par only comes between lines, so
    // 3 lines hold two of them and no empty paragraph follows.
    for (int i = 1; i <= n; ++i)
        rtf += (i > 1 ? "\\par Line " : " Line ") + QByteArray::number(i);
    return rtf + "}";
}

std::vector<PageRange> RichTextReportTest::Generate(int maxPages,
                                                    const std::function<void(TppPage*)>& onPage) {
    std::vector<PageRange> ranges;
    int pageNo = 0;
    Engine()->pageDone = [&](TppPage* page) {
        ++pageNo;
        for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
            auto* c = dynamic_cast<TppDrawRichText*>(page->GetDrawCommand(i));
            if (!c) continue;
            ranges.push_back(PageRange{
                pageNo, c->StartCharPos(), c->EndCharPos(),
                TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()},
                c->RichTextStream()->Bytes()});
        }
        if (onPage) onPage(page);
    };
    const auto forget = qScopeGuard([this] { Engine()->pageDone = nullptr; });
    Engine()->Run(maxPages);
    return ranges;
}
