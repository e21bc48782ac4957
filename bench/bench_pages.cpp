// Pages through the publisher, pages through the component stream, and the page-state
// cache in memory and in temporary files. Prints pages/s, MB/s and memory figures.
// Build in Release: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//                   cmake --build build-bench --target bench_pages

#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/componentstream.h"
#include "report/foundation/foundation.h"
#include "report/model/cache/cacheable.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"

#include "bench/bench_memory.h"
#include <QDir>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 10000;
constexpr int kCommandsPerPage = 50;
constexpr int kCacheables = 1000;

// Takes every page and keeps nothing.
class TNullDevice : public TppDevice {
    RL_CLASS(TNullDevice, TppDevice)
public:
    explicit TNullDevice(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        ++received;
        commands += page->GetDrawCommandCount();
    }
    long received = 0;
    long commands = 0;
};

// A record of its size filled from its state.
class TBenchCacheable : public TppCacheable {
    RL_CLASS(TBenchCacheable, TppCacheable)
public:
    // The record size is set at construction, before the manager is given the object. It must be
    // at least 1, as both methods below use byte 0.
    TBenchCacheable(TComponent* owner, int size) : TppCacheable(owner) { SetCacheRecordSize(size); }
    void SaveToCache(int page) override {
        TppCacheRecord r(CacheRecordSize());
        // Only the low 8 bits fit: page 300 with state 0 stores 44. BenchCache does all its saves
        // before the first restore, so state is still 0 while saving.
        r.SetByte(0, static_cast<std::uint8_t>(page + state));
        r.Save(this, page);
    }
    void RestoreFromCache(int page) override {
        TppCacheRecord r(CacheRecordSize());
        r.Restore(this, page);
        // Adds to the state instead of replacing it, so the restores leave a running sum of the
        // bytes read back.
        state += r.GetByte(0);
    }
    int state = 0;
};

RL_DEFINE_CLASS(TNullDevice) {}
RL_DEFINE_CLASS(TBenchCacheable) {}

// Fills the page as the engine fills its one page: 30 texts, 10 lines and 10 shapes.
void FillPage(TppPage* page, int no) {
    // One page object is refilled for each number, so the commands of the last page must go first;
    // BenchStream expects exactly kCommandsPerPage of them.
    page->Clear();
    page->SetAbsolutePageNo(no);
    page->SetAbsolutePageCount(kPages);
    page->SetPageNo(no);
    page->SetPageCount(kPages);
    page->SetFirstPage(no == 1);
    page->SetLastPage(no == kPages);
    page->SetFinal(true);
    for (int i = 0; i < kCommandsPerPage; ++i) {
        TppDrawCommand* c;
        // The kinds repeat in fives: i = 0, 1 and 2 are texts, 3 is a line and 4 a shape, so the
        // three kinds are mixed through the page rather than grouped.
        if (i % 5 < 3) {
            auto* t = NewObject<TppDrawText>(page);
            t->SetText(QStringLiteral("Sales Trust Account Receipt %1/%2").arg(no).arg(i));
            t->Font()->SetName(QStringLiteral("Arial"));
            c = t;
        } else if (i % 5 == 3) {
            auto* l = NewObject<TppDrawLine>(page);
            l->SetWeight(0.75f);
            c = l;
        } else {
            c = NewObject<TppDrawShape>(page);
        }
        c->SetBounds(6350, 6350 + i * 5000, 100000, 4500);
        c->SetPage(page);
    }
}

// The time covers filling the page as well as handing it to the publisher, so pages/s is the rate
// of both together.
void BenchPublish() {
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    auto* publisher = NewObject<TppPublisher>(owner.get());
    auto* device = NewObject<TNullDevice>(owner.get());
    device->SetPublisher(publisher);
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    QElapsedTimer t;
    t.start();
    for (int no = 1; no <= kPages; ++no) {
        FillPage(page.get(), no);
        publisher->ReceivePage(page.get());
    }
    double s = t.nsecsElapsed() / 1e9;
    std::printf("publish: %d pages of %d commands in %.2f s: %.0f pages/s (%.0f commands/s), "
                "device got %ld pages\n",
                kPages, kCommandsPerPage, s, kPages / s, kPages * kCommandsPerPage / s,
                device->received);
}

// Fills, writes and reads back one page at a time. The timer is restarted for each half, so the
// filling is in neither figure. A page with a wrong command count is reported but does not stop
// the run.
void BenchStream() {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    qint64 bytes = 0;
    double writeSecs = 0, readSecs = 0;
    QElapsedTimer t;
    for (int no = 1; no <= kPages; ++no) {
        FillPage(page.get(), no);
        TMemoryStream stream;
        t.start();
        WriteComponentToStream(stream, page.get());
        writeSecs += t.nsecsElapsed() / 1e9;
        bytes += stream.Size();
        // Writing leaves the position at the end; reading has to begin at the first byte.
        stream.SetPosition(0);
        t.start();
        // The page read back is freed at the end of the round, after readSecs is taken, so copies
        // do not pile up and the freeing is not timed.
        TOwned<TComponent> back(ReadComponentFromStream(stream));
        readSecs += t.nsecsElapsed() / 1e9;
        if (static_cast<TppPage*>(back.get())->GetDrawCommandCount() != kCommandsPerPage)
            std::printf("stream: page %d came back incomplete\n", no);
    }
    double mb = bytes / 1048576.0;
    std::printf("stream: %.1f MB (%.1f KB a page); write %.0f pages/s, %.1f MB/s; "
                "read %.0f pages/s, %.1f MB/s\n",
                mb, bytes / 1024.0 / kPages, kPages / writeSecs, mb / writeSecs, kPages / readSecs,
                mb / readSecs);
}

void BenchCache(bool files) {
    QTemporaryDir temp;
    TOwned<TComponent> report(NewObject<TComponent>(nullptr));
    // The 18 sizes are used in turn and add up to 469 bytes. 1000 cacheables make 55 full turns
    // and the first ten sizes again: 55 * 469 + 280 = 26075 bytes a page, about 249 MB over 10000
    // pages.
    const int sizes[] = {68, 24, 20, 20, 24, 20, 24, 12, 48, 20, 16, 20, 20, 1, 12, 32, 56, 32};
    std::vector<TppCacheable*> cacheables;
    qint64 pageBytes = 0;
    for (int i = 0; i < kCacheables; ++i) {
        int size = sizes[i % (sizeof sizes / sizeof *sizes)];
        cacheables.push_back(NewObject<TBenchCacheable>(report.get(), size));
        pageBytes += size;
    }
    auto* m = NewObject<TppCacheManager>(report.get());
    m->SetTempFolder(temp.path());
    // A limit of 0 selects the run in files, -1 the one in memory. Folder and limit are set before
    // Initialize and the first save.
    m->SetMemoryLimit(files ? 0 : -1);
    m->Initialize(cacheables);
    // Taken once the cacheables and the manager exist, so the growth printed is that of the saved
    // pages.
    double rssBefore = ProcMB("VmRSS:");
    QString rssAt;
    QElapsedTimer t;
    t.start();
    for (int page = 0; page < kPages; ++page) {
        m->SavePage(page);
        if (page + 1 == 1000 || page + 1 == 5000 || page + 1 == kPages)
            rssAt += QStringLiteral(" %1 pages: %2 MB;")
                         .arg(page + 1)
                         .arg(ProcMB("VmRSS:") - rssBefore, 0, 'f', 1);
    }
    double saveSecs = t.nsecsElapsed() / 1e9;
    t.start();
    // Visits pages 9999, 9992 and so on down to 3, which is 1429 pages; the rounded-up division
    // below gives the same number: 10006 / 7 = 1429.
    for (int page = kPages - 1; page >= 0; page -= 7)
        m->RestorePage(page);
    int restored = (kPages + 6) / 7;
    double restoreSecs = t.nsecsElapsed() / 1e9;
    double mb = double(pageBytes) * kPages / 1048576.0;
    std::printf("cache in %s: %d cacheables (%lld bytes a page) over %d pages = %.0f MB; "
                "save %.0f pages/s, %.1f MB/s; restore (every 7th page, backwards) %.0f pages/s, "
                "%.1f MB/s; files %lld; memory growth:%s\n",
                files ? "files" : "memory", kCacheables, static_cast<long long>(pageBytes), kPages,
                mb, kPages / saveSecs, mb / saveSecs, restored / restoreSecs,
                double(pageBytes) * restored / 1048576.0 / restoreSecs,
                static_cast<long long>(m->TempFileNames().size()), qPrintable(rssAt));
    // Frees the manager and the cacheables while the folder still exists, so the listing shows
    // what they left behind; QTemporaryDir removes the folder itself on return. The pointers in m
    // and cacheables must not be used after this.
    report.reset();
    std::printf("  after freeing: %lld cache files left\n",
                static_cast<long long>(
                    QDir(temp.path()).entryList({QStringLiteral("cch*")}, QDir::Files).size()));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    InstallFontSubstitutes();
    ppFoundationStartup();
    ppModelStartup();
    BenchPublish();
    BenchStream();
    std::printf("peak memory after publishing and streaming: %.0f MB\n", ProcMB("VmHWM:"));
    // VmHWM is the peak since the process began and does not fall between the steps. The file
    // cache therefore runs before the memory cache, whose higher peak would otherwise hide its
    // figure.
    BenchCache(true);
    std::printf("peak memory after the file cache: %.0f MB\n", ProcMB("VmHWM:"));
    BenchCache(false);
    std::printf("peak memory after the memory cache: %.0f MB\n", ProcMB("VmHWM:"));
    ppModelShutdown();
    ppFoundationShutdown();
    return 0;
}
