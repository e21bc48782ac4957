// The file devices on real reports and on pages made by hand: the page archive read back by a
// reader of its layout written apart in Python, delimited text parsed back by Python's csv
// module, and the report emulation text on its character grid. A job that is cancelled or
// fails leaves the old file as it was and no temporary file.

#include "devices_fixtures.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/componentstream.h"
#include "report/components/data/dbtext.h"
#include "report/components/text/label.h"
#include "report/engine/devices/archivedevice.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "rl_test_data.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QJsonDocument Json(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes);
}

// A scratch folder that is also the temporary folder, so that no temporary file of a job
// escapes the test's eyes.
class FileDeviceTest : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
        report->SetShowPrintDialog(false);
        report->SetShowCancelDialog(false);
    }
    void TearDown() override {
        qputenv("TMPDIR", oldTmp);
        DeviceReportTest::TearDown();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Every file left in the folder and the temporary folder.
    QStringList Files() const {
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        for (const QString& f : QDir(dir.filePath(QStringLiteral("tmp"))).entryList(QDir::Files))
            files << QStringLiteral("tmp/") + f;
        return files;
    }
    // A title and one detail per record over n records: 28 records of 10 mm fill a page.
    void Pages(int records) {
        Records(records);
        AddLabel(Band(ppbtTitle, 10000), "Title", QStringLiteral("Receipts"), 0, 0);
        auto* no = NewObject<TppDBText>(form.get());
        no->SetName(QStringLiteral("No"));
        no->SetBand(Band(ppbtDetail, 10000));
        no->SetBounds(0, 0, 30000, 5000);
        no->SetDataPipeline(report->DataPipeline());
        no->SetDataField(QStringLiteral("No"));
    }

    QTemporaryDir dir;
    QByteArray oldTmp;
};

// --- archive
// --------------------------------------------------------------------------------------

class Archive : public FileDeviceTest {
protected:
    // Runs the archive device on the report's publisher for the request; the pages it
    // received kept as copies.
    void Run(TppArchiveDevice* archive, TppPageSettingType setting = psAll,
             const QStringList& pages = {}) {
        archive->PageReceivedHandler =
            TppPageEvent::FromFunction([this, archive](TObject*, TppPage* page) {
                if (page->Calculation() || !page->Final()) return;
                if (page->AbsolutePageNo() == cancelAt) archive->CancelJob();
                auto* copy = NewObject<TppPage>(form.get());
                copy->Assign(page);
                sent[page->AbsolutePageNo()] = copy;
            });
        TppPageRequest request;
        request.SetPageSetting(setting);
        TStringList list;
        for (const QString& p : pages)
            list.Add(p);
        request.SetPageList(&list);
        archive->SetPageRequest(&request);
        archive->SetPublisher(report->Publisher());
        archive->RequestPage();
    }
    TppArchiveDevice* NewArchive(const char* name) {
        auto* archive = NewObject<TppArchiveDevice>(form.get());
        archive->SetFileName(Path(name));
        return archive;
    }
    // The reader's view of the file; fails the test when the layout is broken.
    QJsonObject Layout(const QString& path) {
        return Json(RunTool(QStringLiteral("python3"),
                            {QStringLiteral(RL_TEST_DATA "/devices/archive_reader.py"), path}))
            .object();
    }

public:
    // For the broken jobs below.
    void LimitPages(int pages) { device->limit = pages; }

    std::map<int, TppPage*> sent;
    int cancelAt = 0;
    std::unique_ptr<FileSizeLimit> sizeLimit;
};

TEST_F(Archive, EveryRecordReadsBackEqualToThePageSentOnlyTheLastWithItsOutline) {
    Pages(70);
    TppArchiveDevice* archive = NewArchive("three.raf");
    Run(archive);
    const QByteArray bytes = ReadAll(Path("three.raf"));
    const QJsonObject layout = Layout(Path("three.raf"));
    const QJsonArray records = layout.value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(layout.value(QStringLiteral("header")).toInt(), 28);
    for (const QJsonValue& value : records) {
        const QJsonObject record = value.toObject();
        const int no = record.value(QStringLiteral("page")).toInt();
        SCOPED_TRACE(no);
        ASSERT_TRUE(sent.count(no));
        TBytesStream stream(bytes.mid(record.value(QStringLiteral("start")).toInt(),
                                      record.value(QStringLiteral("length")).toInt()));
        TOwned<TComponent> read(ReadComponentFromStream(stream));
        auto* page = dynamic_cast<TppPage*>(read.get());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->AbsolutePageNo(), no);
        EXPECT_EQ(page->LastPage(), no == 3);
        TppPage* original = sent.at(no);
        ASSERT_TRUE(original->GetOutlineDrawCommand());
        EXPECT_EQ(page->GetOutlineDrawCommand() != nullptr, no == 3);
        std::vector<TppDrawCommand*> expected;
        for (int i = 0; i < original->GetDrawCommandCount(); ++i)
            if (no == 3 || original->GetDrawCommand(i) != original->GetOutlineDrawCommand())
                expected.push_back(original->GetDrawCommand(i));
        ASSERT_EQ(page->GetDrawCommandCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(page->GetDrawCommand(static_cast<int>(i))->IsEqual(expected[i])) << i;
    }
    // The pages the report sent keep their outlines.
    EXPECT_TRUE(sent.at(1)->GetOutlineDrawCommand());
    EXPECT_EQ(Files(), QStringList{"three.raf"});
}

TEST_F(Archive, APageRangeIndexesItsPagesAndWithoutTheLastPageNoOutline) {
    Pages(70);
    Run(NewArchive("range.raf"), psPageList, {"2", "3"});
    QJsonArray records = Layout(Path("range.raf")).value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject().value(QStringLiteral("page")).toInt(), 2);
    EXPECT_EQ(records[1].toObject().value(QStringLiteral("page")).toInt(), 3);

    Run(NewArchive("first.raf"), psPageList, {"1", "2"});
    EXPECT_FALSE(ReadAll(Path("first.raf")).contains("TppOutlineDrawCommand"));
    EXPECT_TRUE(ReadAll(Path("range.raf")).contains("TppOutlineDrawCommand"));
}

TEST_F(Archive, TheReportPrintsToItByDeviceType) {
    Pages(40);
    report->SetDeviceType(QStringLiteral("ArchiveFile"));
    report->SetArchiveFileName(Path("report.raf"));
    report->Print();
    EXPECT_EQ(Layout(Path("report.raf")).value(QStringLiteral("header")).toInt(), 4 + 8 * 2);
    EXPECT_EQ(Files(), QStringList{"report.raf"});
}

// How a job can end without a complete file; each leaves the old file and nothing else.
struct TBrokenJob {
    const char* name;
    std::function<void(Archive&, TppArchiveDevice*)> arrange;
    const char* error; // part of the message raised; none for a cancel
};

class BrokenArchive : public Archive, public ::testing::WithParamInterface<TBrokenJob> {};

TEST_P(BrokenArchive, LeavesTheOldFileAndNoTemporaryFile) {
    const TBrokenJob& job = GetParam();
    Pages(70);
    const QByteArray old("the archive of yesterday");
    WriteAll(Path("old.raf"), old);
    TppArchiveDevice* archive = NewArchive("old.raf");
    job.arrange(*this, archive);
    QString raised;
    try {
        Run(archive);
    } catch (const Exception& e) {
        raised = e.Message();
    }
    sizeLimit.reset();
    if (job.error)
        EXPECT_TRUE(raised.contains(QLatin1String(job.error))) << raised.toStdString();
    else
        EXPECT_TRUE(raised.isEmpty()) << raised.toStdString();
    EXPECT_EQ(ReadAll(Path("old.raf")), old);
    // The report ends every job, also one that failed: that puts nothing in place.
    archive->EndJob();
    archive->Free();
    EXPECT_EQ(ReadAll(Path("old.raf")), old);
    EXPECT_EQ(Files(), QStringList{"old.raf"});
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, BrokenArchive,
    ::testing::Values(
        TBrokenJob{"CancelledOnPage2", [](Archive& test, TppArchiveDevice*) { test.cancelAt = 2; },
                   nullptr},
        TBrokenJob{"PastWhatItsIndexHolds",
                   [](Archive&, TppArchiveDevice* archive) { archive->SetMaxDataOffset(100); },
                   "cannot hold page 2"},
        TBrokenJob{"DiskFull",
                   [](Archive& test, TppArchiveDevice*) {
                       test.sizeLimit = std::make_unique<FileSizeLimit>(3000);
                   },
                   "Stream write error"},
        TBrokenJob{"ReportFailsHalfWay",
                   [](Archive& test, TppArchiveDevice*) { test.LimitPages(3); }, "beyond 3 pages"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Archive, AFileThatCannotBeMadeGivesTheLibraryText) {
    Pages(5);
    WriteAll(Path("plain"), "a file, not a folder");
    TppArchiveDevice* archive = NewArchive("plain/x.raf");
    try {
        Run(archive);
        ADD_FAILURE() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to open file: %1.").arg(Path("plain/x.raf")));
    }
    EXPECT_EQ(Files(), QStringList{"plain"});
}

} // namespace
