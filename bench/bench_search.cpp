// Text search over 1,000 pages of about 100 texts each, all generated and in the publisher's
// cache, shown in a viewer at whole-page zoom in a 1920 by 1080 window, offscreen. Prints
// the time of "Show all" for a word over the whole report (the search and the highlights of
// the page it lands on), and of each Next (the cursor to the next occurrence, the page it is
// on shown when it is another, its highlight drawn): median, 95th percentile and worst.
// Also prints the occurrences found for each set of options next to a count made here
// from the records' texts (the test on the same report holds that count against
// pdftotext). Build in Release:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRL_TESTS=OFF
//     -DRL_BENCHMARKS=ON
//   cmake --build build-release --target bench_search && build-release/bench/bench_search
// "bench_search [pages]" uses another number of pages.

#include "bench/bench_app.h"
#include "bench_figures.h"

#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/foundation.h"
#include "report/foundation/settings.h"
#include "report/model/devices/publisher.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/previewstartup.h"
#include "report/preview/search/textsearchengine.h"
#include "report/preview/viewer.h"
#include "report/ui/ppform.h"
#include "tests/support/search/search_report.h"

#include <QApplication>
#include <cstdio>
#include <ctime>

namespace {

int kPages = 1000;

// The occurrences in the records' texts (the page headers hold only numbers).
int ExpectedCount(const QString& word, bool wholeWord, bool caseSensitive) {
    int count = 0;
    for (int r = 0; r < kPages * kSearchRecordsPerPage; ++r)
        for (const QString& text : SearchRecordTexts(r))
            count += SearchOracleCount(text, word, wholeWord, caseSensitive);
    return count;
}

// This thread's processor time in milliseconds: steadier than the clock on a busy machine.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

int Run() {
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    TppReport* report = MakeSearchReport(owner.get(), kPages);
    report->SetCachePages(true);
    TForm* window = NewObject<TppForm>(nullptr);
    window->SetClientWidth(1920);
    window->SetClientHeight(1080);
    auto* viewer = NewObject<TppViewer>(window);
    viewer->SetParentForm(window);
    viewer->SetAlign(alClient);
    window->Show();
    viewer->SetReport(report);

    QElapsedTimer timer;
    timer.start();
    viewer->RegenerateReport();
    viewer->LastPage();
    const int pages = viewer->AbsolutePageNo();
    const int cached = report->Publisher()->GetCachedPageCount();
    viewer->FirstPage();
    const double generating = Ms(timer);
    std::printf("pages generated and cached: %d of %d (%.0f ms, %.2f ms a page; aim: the same a "
                "page at any size, as pages kept cost linear time), texts on page 1: %d\n",
                cached, pages, generating, pages ? generating / pages : 0.0,
                viewer->CurrentPage()->GetDrawCommandCount());

    TppTextSearchSettings settings;
    TOwned<TppTextSearchRichTextEngine> engine(NewObject<TppTextSearchRichTextEngine>(nullptr));
    engine->SetViewer(viewer);
    engine->SetTextSearchSettings(&settings);
    const QString word = QStringLiteral("total");

    // Show all over the whole report: the search, then the highlights of the page shown.
    settings.SetShowAll(true);
    std::vector<double> showAll;
    std::vector<double> showAllCpu;
    int found = 0;
    for (int run = 0; run < 5; ++run) {
        engine->Reset();
        viewer->FirstPage();
        timer.restart();
        const double cpu = CpuMs();
        engine->Search(word);
        engine->FirstOccurrence();
        engine->HighlightCurrentDrawCommand(viewer->CurrentPage());
        showAll.push_back(Ms(timer));
        showAllCpu.push_back(CpuMs() - cpu);
        found = engine->GetOccurrenceCount();
        engine->ClearHighlights();
    }
    std::printf("Show all \"%s\" over %d cached pages, 5 runs: first %.1f ms, median %.1f ms, "
                "worst %.1f ms (aim: under 500 ms); processor time: first %.1f ms, median "
                "%.1f ms; %d occurrences on %d pages, all searched: %s\n",
                qPrintable(word), cached, showAll.front(), Median(showAll), Worst(showAll),
                showAllCpu.front(), Median(showAllCpu), found, engine->PageList()->GetPageCount(),
                engine->AllPagesSearched() ? "yes" : "no");

    // Next, one occurrence at a time, each highlighted on the page that shows it.
    settings.SetShowAll(false);
    engine->Reset();
    viewer->FirstPage();
    engine->Search(word);
    engine->FirstOccurrence();
    engine->HighlightCurrentDrawCommand(viewer->CurrentPage());
    const int steps = std::min(engine->GetOccurrenceCount() - 1, 2000);
    std::vector<double> next;
    std::vector<double> turns;
    for (int i = 0; i < steps; ++i) {
        timer.restart();
        engine->ClearHighlights();
        engine->NextOccurrence();
        const bool turn = engine->GetCurrentPageNo() != viewer->AbsolutePageNo();
        if (turn) viewer->GotoPage(engine->GetCurrentPageNo());
        engine->HighlightCurrentDrawCommand(viewer->CurrentPage());
        next.push_back(Ms(timer));
        if (turn) turns.push_back(next.back());
    }
    std::printf("Next, %d steps: median %.2f ms, p95 %.2f ms, worst %.2f ms (aim: under 10 ms)\n",
                steps, Median(next), Percentile(next, 0.95), Worst(next));
    if (!turns.empty())
        std::printf("  of them to another page (shown at whole-page zoom), %zu steps: median "
                    "%.2f ms, worst %.2f ms\n",
                    turns.size(), Median(turns), Worst(turns));

    // The counts for each set of options, with the count made from the records' texts.
    const struct {
        const char* word;
        bool wholeWord, caseSensitive;
    } options[] = {{"total", false, false},
                   {"total", true, false},
                   {"total", true, true},
                   {"TOTAL", false, true},
                   {"due", true, false}};
    bool agree = true;
    for (const auto& o : options) {
        settings.SetWholeWord(o.wholeWord);
        settings.SetCaseSensitive(o.caseSensitive);
        engine->Reset();
        viewer->FirstPage();
        timer.restart();
        engine->Search(QLatin1String(o.word));
        const double ms = Ms(timer);
        const int expected = ExpectedCount(QLatin1String(o.word), o.wholeWord, o.caseSensitive);
        agree = agree && expected == engine->GetOccurrenceCount();
        std::printf("\"%s\" whole word %s, case %s: %d found, %d in the texts (%.0f ms)\n", o.word,
                    o.wholeWord ? "on" : "off", o.caseSensitive ? "on" : "off",
                    engine->GetOccurrenceCount(), expected, ms);
    }
    std::printf("counts agree: %s\n", agree ? "yes" : "no");
    engine.reset();
    window->Free();
    return agree ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) kPages = std::max(2, QString::fromLocal8Bit(argv[1]).toInt());
    return RunBenchApp(argc, argv,
                       {{ppFoundationStartup, ppFoundationShutdown},
                        {ppModelStartup, ppModelShutdown},
                        {ppComponentsStartup, ppComponentsShutdown},
                        {ppEngineStartup, ppEngineShutdown},
                        {ppPreviewStartup, ppPreviewShutdown}},
                       [] {
                           const int result = Run();
                           FreeApplication();
                           return result;
                       });
}
