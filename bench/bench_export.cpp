// Export of a grouped report of many pages: generating it to a device that keeps nothing,
// against generating it to a page archive and to a delimited text file. The report's
// outline has a node per group and page entries, so every page carries a copy of a growing
// outline. Each run is a process of its own, so its peak memory is its own. Prints pages/s,
// the time each export adds, the memory before generation (the records) and peak memory,
// for 1,000 and 10,000 pages. A shared machine's times wander from run to run: every
// configuration runs RL_BENCH_ROUNDS times (5 unless set), the rounds interleaved, and the
// summary gives each one's best and median wall and processor time and the share each
// export adds to generation alone by both, and the median of the rounds' own shares. Build in
// Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_export
// "bench_export <pages> <none|archive|text>" runs one configuration; with RL_BENCH_NO_OUTLINE
// set, the report has no outline. Pages/s are by processor time.

#include "platform/graphics/graphics.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/text/label.h"
#include "report/engine/devices/archivedevice.h"
#include "report/engine/devices/textfiledevice.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/groupbands.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/groups/group.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include "bench/bench_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <vector>

namespace {

// Six records of 40 mm a page, groups of 15 records: a group spans two or three pages.
constexpr int kRecordsPerPage = 6;
constexpr int kGroupSize = 15;

class TbxDevice : public TppDevice {
    RL_CLASS(TbxDevice, TppDevice)
public:
    explicit TbxDevice(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        TppDevice::ReceivePage(page);
        if (!page->Calculation() && page->Final()) ++pages;
    }
    long pages = 0;
};

RL_DEFINE_CLASS(TbxDevice) {}

template <class T> T* Place(TComponent* owner, TppBand* band, int left, int top, int width) {
    auto* c = NewObject<T>(owner);
    c->SetBand(band);
    c->SetBounds(left, top, width, 5000);
    c->Font()->SetName(QStringLiteral("Arial"));
    c->Font()->SetSize(9);
    return c;
}

int Run(int pages, const QString& mode) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    auto* report = NewObject<TppReport>(form.get());
    report->SetUnits(utMillimeters);
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginRight,
                        &TppPrinterSetup::SetMarginTop, &TppPrinterSetup::SetMarginBottom})
        (setup->*margin)(10);

    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->AddField(QStringLiteral("No"), dtInteger);
    pipeline->AddField(QStringLiteral("Group"), dtInteger);
    pipeline->AddField(QStringLiteral("Payer"), dtString);
    pipeline->AddField(QStringLiteral("Amount"), dtDouble);
    const int records = pages * kRecordsPerPage - kRecordsPerPage / 2;
    std::vector<TppTestPipeline::Row> rows;
    rows.reserve(static_cast<size_t>(records));
    for (int i = 0; i < records; ++i)
        rows.push_back({Variant(i + 1), Variant(i / kGroupSize),
                        Variant(QStringLiteral("Payer, \"%1\"").arg(i % 997)), Variant(i * 1.25)});
    pipeline->SetRecords(std::move(rows));
    report->SetDataPipeline(pipeline);

    // 277 mm: a 15 mm header and a 10 mm footer leave 252 mm, six records of 40 mm.
    TppBand* header = report->CreateBand(ppbtHeader, 0);
    header->SetmmHeight(15000);
    Place<TppLabel>(form.get(), header, 0, 0, 90000)->SetCaption(QStringLiteral("Receipts"));
    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(40000);
    detail->SetSave(true);
    int order = 0;
    for (const char* field : {"No", "Payer", "Amount"}) {
        auto* text = Place<TppDBText>(form.get(), detail, order * 60000, 1000, 55000);
        text->SetDataPipeline(pipeline);
        text->SetDataField(QString::fromLatin1(field));
        text->SetSave(true);
        text->SetSaveOrder(order++);
    }
    TppBand* footer = report->CreateBand(ppbtFooter, 0);
    footer->SetmmHeight(10000);
    Place<TppSystemVariable>(form.get(), footer, 0, 2000, 60000)->SetVarType(vtPageNoDesc);
    // Header and footer of no height: the group's breaks cost no room.
    auto* group = NewObject<TppGroup>(form.get());
    auto* groupHeader = NewObject<TppGroupHeaderBand>(form.get());
    groupHeader->SetGroup(group);
    auto* groupFooter = NewObject<TppGroupFooterBand>(form.get());
    groupFooter->SetGroup(group);
    group->SetReport(report);
    group->SetDataPipeline(pipeline);
    group->SetBreakName(QStringLiteral("Group"));
    groupHeader->SetmmHeight(0);
    groupFooter->SetmmHeight(0);

    // For comparison: the same report without its outline.
    if (qEnvironmentVariableIsSet("RL_BENCH_NO_OUTLINE"))
        report->OutlineSettings()->SetEnabled(false);
    QTemporaryDir dir;
    TppDevice* device = nullptr;
    QString file;
    if (mode == QLatin1String("archive")) {
        auto* archive = NewObject<TppArchiveDevice>(form.get());
        file = dir.filePath(QStringLiteral("export.raf"));
        archive->SetFileName(file);
        device = archive;
    } else if (mode == QLatin1String("text")) {
        auto* text = NewObject<TppTextFileDevice>(form.get());
        file = dir.filePath(QStringLiteral("export.txt"));
        text->SetFileName(file);
        device = text;
    } else {
        device = NewObject<TbxDevice>(form.get());
    }
    device->SetPublisher(report->Publisher());
    TppPageRequest request;
    device->SetPageRequest(&request);

    // The records and the program before generation: what generation adds is peak - data.
    const double data = ProcMB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    device->RequestPage();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Processor time as well: the machine may be shared, which wall time shows.
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const int made = report->AbsolutePageCount();
    std::printf("%6d pages  %-8s %7.3f s (processor %6.3f s) %7.0f pages/s  file %7.1f MB  "
                "data %4.0f MB  peak %5.0f MB\n",
                made, mode.toLatin1().constData(), seconds, cpu, made / cpu,
                file.isEmpty() ? 0.0 : QFileInfo(file).size() / 1048576.0, data, ProcMB("VmHWM:"));
    std::fflush(stdout);
    return made == pages && (file.isEmpty() || QFileInfo::exists(file)) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        QGuiApplication app(argc, argv);
        ppFoundationStartup();
        ppModelStartup();
        ppComponentsStartup();
        ppEngineStartup();
        const int result = Run(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]));
        ppEngineShutdown();
        ppComponentsShutdown();
        ppModelShutdown();
        ppFoundationShutdown();
        return result;
    }
    QCoreApplication app(argc, argv);
    const int asked = qEnvironmentVariableIntValue("RL_BENCH_ROUNDS");
    const int rounds = asked > 0 ? asked : 5;
    const char* const modes[] = {"none", "archive", "text"};
    // Wall and processor seconds of each run by pages and mode.
    std::map<std::pair<int, QString>, std::vector<double>> walls;
    std::map<std::pair<int, QString>, std::vector<double>> cpus;
    int failures = 0;
    for (int round = 0; round < rounds; ++round)
        for (int pages : {1000, 10000})
            for (const char* mode : modes) {
                QProcess run;
                run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                run.start(QCoreApplication::applicationFilePath(),
                          {QString::number(pages), QString::fromLatin1(mode)});
                run.waitForFinished(-1);
                const QByteArray line = run.readAllStandardOutput();
                std::fputs(line.constData(), stdout);
                std::fflush(stdout);
                const QList<QByteArray> words = line.simplified().split(' ');
                // A failed run keeps its place in the round, as no figure.
                const bool failed = run.exitStatus() != QProcess::NormalExit ||
                                    run.exitCode() != 0 || words.size() < 7;
                if (failed) ++failures;
                const double none = std::numeric_limits<double>::quiet_NaN();
                walls[{pages, QString::fromLatin1(mode)}].push_back(failed ? none
                                                                           : words[3].toDouble());
                cpus[{pages, QString::fromLatin1(mode)}].push_back(failed ? none
                                                                          : words[6].toDouble());
            }
    auto figures = [](std::vector<double> v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }),
                v.end());
        std::sort(v.begin(), v.end());
        return v;
    };
    auto best = [&](const std::vector<double>& all) {
        const std::vector<double> v = figures(all);
        return v.empty() ? std::numeric_limits<double>::quiet_NaN() : v.front();
    };
    auto median = [&](const std::vector<double>& all) {
        const std::vector<double> v = figures(all);
        if (v.empty()) return std::numeric_limits<double>::quiet_NaN();
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    for (const auto* table : {&walls, &cpus}) {
        std::printf("\n%d rounds, %s seconds, best and median; what each export adds to "
                    "generation alone\n",
                    rounds, table == &walls ? "wall" : "processor");
        for (int pages : {1000, 10000}) {
            const auto none = table->find({pages, QStringLiteral("none")});
            if (none == table->end()) continue;
            for (const char* mode : modes) {
                const auto times = table->find({pages, QString::fromLatin1(mode)});
                if (times == table->end()) continue;
                std::printf("%6d pages  %-8s best %6.3f s  median %6.3f s", pages, mode,
                            best(times->second), median(times->second));
                if (QLatin1String(mode) != QLatin1String("none")) {
                    // Each round's runs follow one another: the median of the rounds' shares
                    // is the least moved by a machine whose speed drifts.
                    std::vector<double> shares;
                    for (size_t i = 0; i < times->second.size() && i < none->second.size(); ++i)
                        shares.push_back(times->second[i] / none->second[i] - 1);
                    std::printf("  adds %+5.1f %% (best)  %+5.1f %% (median)  %+5.1f %% (rounds)",
                                100 * (best(times->second) / best(none->second) - 1),
                                100 * (median(times->second) / median(none->second) - 1),
                                100 * median(shares));
                }
                std::printf("\n");
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
