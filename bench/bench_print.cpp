// Printing and showing pages: a dense A4 report of 1,000 pages (a header of labels, lines,
// shapes and one picture, 40 records of 6 data-aware texts a page, a page number) generated
// once, then its pages printed by the printer device to a print queue and drawn by the screen
// device at 100 %. Prints the time the job takes until it is handed to the print server, what
// of it the drawing takes, the pages/s, the memory above the report's own, and the time to
// draw a page on the screen. Needs a print server with a queue: run it under
//   scripts/cups-test-server.sh build-bench/bench/bench_print
// (the queue: argument 1, else RL_CUPS_TEST_PRINTER). Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_print
// "bench_print [queue [pages]]" prints another number of pages.

#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/image/image.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/engine/devices/printerdevice.h"
#include "report/engine/devices/screendevice.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/devices/publisher.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include "bench/bench_memory.h"
#include "bench/bench_records.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kPages = 1000;
constexpr int kRecordsPerPage = 40;
constexpr int kFields = 6;

// Keeps a copy of every final page.
class TbnPageStore : public TppDevice {
    RL_CLASS(TbnPageStore, TppDevice)
public:
    explicit TbnPageStore(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        TppDevice::ReceivePage(page);
        if (page->Calculation() || !page->Final()) return;
        auto* copy = NewObject<TppPage>(nullptr);
        copy->Assign(page);
        pages.push_back(copy);
    }
    void BeforeDestruction() override {
        for (TppPage* page : pages)
            page->Free();
        pages.clear();
        TppDevice::BeforeDestruction();
    }
    std::vector<TppPage*> pages;
};

RL_DEFINE_CLASS(TbnPageStore) {}

template <class T> T* Place(TComponent* owner, TppBand* band, int left, int top, int w, int h) {
    auto* c = NewObject<T>(owner);
    c->SetBand(band);
    c->SetBounds(left, top, w, h);
    return c;
}

template <class T> T* Text(TComponent* owner, TppBand* band, int left, int top, int w, int h) {
    T* c = Place<T>(owner, band, left, top, w, h);
    c->Font()->SetName(QStringLiteral("Arial"));
    c->Font()->SetSize(9);
    return c;
}

TppReport* MakeReport(TComponent* form, const QString& queue) {
    auto* report = NewObject<TppReport>(form);
    report->SetUnits(utMillimeters);
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetPrinterName(queue);
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    for (auto set : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginRight,
                     &TppPrinterSetup::SetMarginTop, &TppPrinterSetup::SetMarginBottom})
        (setup->*set)(6.35f);
    setup->SetDocumentName(QStringLiteral("bench_print"));

    auto* pipeline = NewObject<TppTestPipeline>(form);
    AddBenchFieldsAndRecords(pipeline, kPages * kRecordsPerPage);
    report->SetDataPipeline(pipeline);

    // 284.3 mm: a 40 mm header, 40 details of 6 mm and a 4 mm footer.
    TppBand* header = report->CreateBand(ppbtHeader, 0);
    header->SetmmHeight(40000);
    for (int i = 0; i < 8; ++i)
        Text<TppLabel>(form, header, (i % 2) * 100000, (i / 2) * 6000, 90000, 5000)
            ->SetCaption(QStringLiteral("Trust account receipt heading %1").arg(i + 1));
    Place<TppLine>(form, header, 0, 25000, 197000, 1000)->SetWeight(1);
    auto* box = Place<TppShape>(form, header, 150000, 26000, 40000, 12000);
    box->Brush()->SetColor(clSilver);
    Place<TppShape>(form, header, 100000, 26000, 30000, 12000)->SetShape(stEllipse);
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetSize(96, 48);
    bitmap->Canvas()->Brush()->SetColor(clNavy);
    bitmap->Canvas()->FillRect(TRect{0, 0, 48, 48});
    auto* image = Place<TppImage>(form, header, 0, 26000, 25400, 12700);
    image->Picture()->Assign(bitmap.get());
    image->SetStretch(true);

    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(6000);
    for (int f = 0; f < kFields; ++f) {
        auto* text = Text<TppDBText>(form, detail, f * 32000, 500, 31000, 5000);
        text->SetDataPipeline(pipeline);
        text->SetDataField(QStringLiteral("F%1").arg(f));
    }
    Place<TppLine>(form, detail, 0, 5800, 197000, 200)->SetWeight(0.25f);
    TppBand* footer = report->CreateBand(ppbtFooter, 0);
    footer->SetmmHeight(4000);
    Text<TppSystemVariable>(form, footer, 0, 0, 60000, 4000)->SetVarType(vtPageNoDesc);
    return report;
}

int Run(const QString& queue) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    TppReport* report = MakeReport(form.get(), queue);
    auto* store = NewObject<TbnPageStore>(form.get());
    store->SetPublisher(report->Publisher());
    QElapsedTimer timer;
    timer.start();
    store->RequestPage();
    const double generated = timer.nsecsElapsed() / 1e9;
    const int pages = static_cast<int>(store->pages.size());
    long commands = 0;
    for (TppPage* page : store->pages)
        commands += page->GetDrawCommandCount();
    std::printf("report: %d pages, %ld commands a page, generated and kept in %.2f s (%.2f ms a "
                "page; aim: the same a page at any size); memory %.0f MB\n",
                pages, pages ? commands / pages : 0L, generated, generated * 1000 / pages,
                ProcMB("VmRSS:"));
    if (pages != kPages) return 1;

    // Printed: the printer device gets the pages as the publisher hands them over.
    auto* printer = NewObject<TppPrinterDevice>(form.get());
    printer->GetPrinter()->SetPrinterSetup(report->PrinterSetup());
    if (printer->GetPrinter()->GetPrinterName() != queue) {
        std::printf("the print queue \"%s\" is missing\n", qPrintable(queue));
        return 1;
    }
    double drawing = 0;
    QElapsedTimer pageTimer;
    printer->PageStartedHandler =
        TppPageEvent::FromFunction([&](TObject*, TppPage*) { pageTimer.start(); });
    printer->PageEndedHandler = TppPageEvent::FromFunction(
        [&](TObject*, TppPage*) { drawing += pageTimer.nsecsElapsed(); });
    const double before = ProcMB("VmRSS:");
    double highest = before;
    timer.restart();
    printer->StartJob();
    for (TppPage* page : store->pages) {
        printer->ReceivePage(page);
        if (page->AbsolutePageNo() % 100 == 0) highest = std::max(highest, ProcMB("VmRSS:"));
    }
    QElapsedTimer endTimer;
    endTimer.start();
    printer->EndJob();
    const double ending = endTimer.nsecsElapsed() / 1e9;
    const double printing = timer.nsecsElapsed() / 1e9;
    highest = std::max(highest, ProcMB("VmRSS:"));
    // The aim is for 1,000 pages: 5 ms a page.
    const bool met = printing * 1000 / pages < 5;
    std::printf("printed to %s: %.2f s until handed over (%.2f ms a page, %.0f pages/s; aim: "
                "1,000 pages in under 5 s: %s): the device drawing the pages %.2f s, the print "
                "engine ending the document and handing it over %.2f s; memory +%.0f MB at "
                "most\n",
                qPrintable(queue), printing, printing * 1000 / pages, pages / printing,
                met ? "met" : "missed", drawing / 1e9, ending, highest - before);

    // Shown: the screen device draws each page at 100 %.
    auto* screen = NewObject<TppScreenDevice>(form.get());
    screen->SetPageSetting(psAll);
    std::vector<double> times;
    for (TppPage* page : store->pages) {
        timer.restart();
        screen->ReceivePage(page);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    timer.restart();
    constexpr int kRedraws = 200;
    for (int i = 0; i < kRedraws; ++i)
        screen->RedrawPage();
    const double redraw = timer.nsecsElapsed() / 1e6 / kRedraws;
    std::printf("shown at 100 %%: a page received and drawn in %.2f ms (median), %.2f ms (worst); "
                "drawn again in %.2f ms\n",
                times[times.size() / 2], times.back(), redraw);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString queue = argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1])
                                                 : qEnvironmentVariable("RL_CUPS_TEST_PRINTER");
    // Fewer pages for a quick look (argument 2).
    if (argc > 2) kPages = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    if (queue.isEmpty()) {
        std::printf("no print queue: run under scripts/cups-test-server.sh or name one\n");
        return 1;
    }
    ppFoundationStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppEngineStartup();
    ppGetPrinterList()->Refresh();
    const int result = Run(queue);
    ppEngineShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
    ppFoundationShutdown();
    return result;
}
