// Report generation through the engine: an A4 report whose page header holds 41 labels, a
// detail band of 10 data-aware texts bound to 10 fields of one record and a page footer with
// the page number variable, all of the real classes, over 1,000, 10,000 and 100,000 records
// of the in-memory pipeline (two records a page), in one pass and in two, with the page-state
// cache in memory and in temporary files; then again with every page kept in the publisher's
// cache, as the preview keeps them. Each run is a process of its own, so its peak memory is
// its own. Prints pages/s and peak memory, and for the kept pages the speed against the same
// run that keeps nothing (aim: within 20 %) and the memory a page kept takes at each size
// (aim: the same, memory linear in the pages kept). Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_generate
// "bench_generate <records> <1|2> <memory|file> [keep]" runs one configuration.

#include "platform/graphics/graphics.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/text/label.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/foundation/printersetup.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include "bench/bench_memory.h"
#include <QCoreApplication>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace {

constexpr int kLabels = 41;
constexpr int kFields = 10;

// Takes every page; keeps nothing but counts.
class TbnDevice : public TppDevice {
    RL_CLASS(TbnDevice, TppDevice)
public:
    explicit TbnDevice(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        TppDevice::ReceivePage(page);
        if (page->Calculation()) return;
        ++pages;
        if (page->Final()) ++finalPages;
        commands += page->GetDrawCommandCount();
    }
    long pages = 0;
    long finalPages = 0;
    long commands = 0;
};

RL_DEFINE_CLASS(TbnDevice) {}

template <class T>
T* Place(TComponent* owner, TppBand* band, int left, int top, int width, int height) {
    auto* c = NewObject<T>(owner);
    c->SetBand(band);
    c->SetBounds(left, top, width, height);
    c->Font()->SetName(QStringLiteral("Arial"));
    c->Font()->SetSize(9);
    return c;
}

TppBand* MakeBand(TppReport* report, int bandType, int height) {
    TppBand* band = report->CreateBand(bandType, 0);
    band->SetmmHeight(height);
    return band;
}

int Run(int records, int passes, bool files, bool keep) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    auto* report = NewObject<TppReport>(form.get());
    report->SetUnits(utMillimeters);
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    setup->SetMarginLeft(6.35f);
    setup->SetMarginRight(6.35f);
    setup->SetMarginTop(6.35f);
    setup->SetMarginBottom(6.35f);
    report->SetPassSetting(passes == 2 ? psTwoPass : psOnePass);
    if (files) report->CacheManager()->SetMemoryLimit(0);
    report->SetCachePages(keep);

    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    for (int f = 0; f < kFields; ++f)
        pipeline->AddField(QStringLiteral("F%1").arg(f), f < 6   ? dtInteger
                                                         : f < 8 ? dtDouble
                                                                 : dtString);
    std::vector<TppTestPipeline::Row> rows;
    rows.reserve(static_cast<size_t>(records));
    for (int i = 0; i < records; ++i) {
        TppTestPipeline::Row row;
        for (int f = 0; f < kFields; ++f) {
            if (f < 6)
                row.push_back(Variant(i * (f + 1)));
            else if (f < 8)
                row.push_back(Variant(i * 0.25 + f));
            else
                row.push_back(Variant(QStringLiteral("Customer %1").arg(i % 997)));
        }
        rows.push_back(std::move(row));
    }
    pipeline->SetRecords(std::move(rows));
    report->SetDataPipeline(pipeline);

    // 284.3 mm printable: a 259 mm header, 6 mm details and a 10 mm footer leave room for
    // two records a page.
    TppBand* header = MakeBand(report, ppbtHeader, 259000);
    for (int i = 0; i < kLabels; ++i) {
        // Sized to its caption.
        auto* label =
            Place<TppLabel>(form.get(), header, (i % 2) * 100000, (i / 2) * 12000, 90000, 5000);
        label->SetCaption(QStringLiteral("Label number %1 of the page header").arg(i + 1));
    }
    TppBand* detail = MakeBand(report, ppbtDetail, 6000);
    for (int f = 0; f < kFields; ++f) {
        auto* text = Place<TppDBText>(form.get(), detail, f * 19700, 500, 19000, 5000);
        text->SetDataPipeline(pipeline);
        text->SetDataField(QStringLiteral("F%1").arg(f));
    }
    TppBand* footer = MakeBand(report, ppbtFooter, 10000);
    Place<TppSystemVariable>(form.get(), footer, 0, 2000, 60000, 5000)->SetVarType(vtPageNoDesc);

    auto* device = NewObject<TbnDevice>(form.get());
    device->SetPublisher(report->Publisher());
    TppPageRequest request;
    device->SetPageRequest(&request);

    const double before = ProcMB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    device->RequestPage();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int pages = report->AbsolutePageCount();
    const int generated = passes == 2 ? 2 * pages : pages;
    const int kept = report->Publisher()->GetCachedPageCount();
    const double peak = ProcMB("VmHWM:");
    std::printf("%7d records %6d pages %d pass%s %-6s %-4s %7.2f s %7.0f pages/s (%6.0f "
                "generated/s) %6ld commands/page  data %4.0f MB  peak %5.0f MB  cache %s\n",
                records, pages, passes, passes == 2 ? "es" : "  ", files ? "file" : "memory",
                keep ? "keep" : "", seconds, pages / seconds, generated / seconds,
                device->finalPages ? device->commands / device->pages : 0L, before, peak,
                report->CacheManager()->CacheKind() == ckFile ? "in files" : "in memory");
    // For the parent, which compares the runs.
    std::printf("#figures %.6f %.1f %.1f\n", pages / seconds, before, peak);
    std::fflush(stdout);
    return device->finalPages == pages && kept == (keep ? pages : 0) ? 0 : 1;
}

struct Figures {
    double pagesPerSecond = 0;
    double dataMB = 0;
    double peakMB = 0;
};

// Runs one configuration in a process of its own, echoing its line; false when it failed.
bool RunChild(int records, int passes, const char* cache, bool keep, Figures& figures) {
    QStringList args{QString::number(records), QString::number(passes), QString::fromLatin1(cache)};
    if (keep) args << QStringLiteral("keep");
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), args);
    run.waitForFinished(-1);
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        if (line.startsWith("#figures ")) {
            const QList<QByteArray> f = line.mid(9).split(' ');
            if (f.size() == 3) figures = {f[0].toDouble(), f[1].toDouble(), f[2].toDouble()};
        } else if (!line.isEmpty()) {
            std::printf("%s\n", line.constData());
        }
    }
    std::fflush(stdout);
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 || argc == 5) {
        QGuiApplication app(argc, argv);
        ppFoundationStartup();
        ppModelStartup();
        ppComponentsStartup();
        ppEngineStartup();
        const int result =
            Run(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt(),
                QString::fromLatin1(argv[3]) == QStringLiteral("file"),
                argc == 5 && QString::fromLatin1(argv[4]) == QStringLiteral("keep"));
        ppEngineShutdown();
        ppComponentsShutdown();
        ppModelShutdown();
        ppFoundationShutdown();
        return result;
    }
    QCoreApplication app(argc, argv);
    int failures = 0;
    std::map<std::tuple<int, int, bool>, Figures> plain;
    for (int records : {1000, 10000, 100000})
        for (int passes : {1, 2})
            for (const char* cache : {"memory", "file"}) {
                Figures figures;
                if (!RunChild(records, passes, cache, false, figures)) ++failures;
                plain[{records, passes, cache[0] == 'f'}] = figures;
            }
    // Every page kept, as the preview keeps them; the page-state cache in memory.
    std::printf("\nEvery page kept in the publisher's cache (aims: pages/s within 20 %% of the "
                "same run keeping nothing; memory linear in the pages kept):\n");
    std::map<std::pair<int, int>, Figures> kept;
    for (int records : {1000, 10000, 100000})
        for (int passes : {1, 2}) {
            Figures figures;
            if (!RunChild(records, passes, "memory", true, figures)) ++failures;
            kept[{records, passes}] = figures;
        }
    for (const auto& [key, k] : kept) {
        const auto& [records, passes] = key;
        const Figures& p = plain[{records, passes, false}];
        const double pages = records / 2.0;
        const double ratio = p.pagesPerSecond > 0 ? k.pagesPerSecond / p.pagesPerSecond : 0;
        std::printf("%7d records %d pass%s kept: %7.0f pages/s, %3.0f %% of %7.0f without keeping "
                    "(%s); peak %5.0f MB, %5.1f kB a page kept above the same run's peak\n",
                    records, passes, passes == 2 ? "es" : "  ", k.pagesPerSecond, ratio * 100,
                    p.pagesPerSecond, ratio >= 0.8 ? "aim met" : "aim missed", k.peakMB,
                    (k.peakMB - p.peakMB) * 1024 / pages);
    }
    return failures == 0 ? 0 : 1;
}
