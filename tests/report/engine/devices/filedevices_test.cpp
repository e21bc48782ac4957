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
#include "report/engine/devices/reporttextfiledevice.h"
#include "report/engine/devices/textfiledevice.h"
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

// An unreadable or missing file gives the same empty array as an empty one, so comparing with
// bytes that are not empty also proves that the file is there.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion ends only this helper, not the calling test. The bytes are flushed when file
// closes at the end of the scope, so callers can read them back at once.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Text that does not parse gives a null document, whose object and array are empty. A reader
// script that failed therefore shows up as a file with no records or rows.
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
        // The environment belongs to the whole process and outlives the fixture, so the earlier
        // value is kept for TearDown to put back.
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
        // Print must run through with nobody there to answer a dialog.
        report->SetShowPrintDialog(false);
        report->SetShowCancelDialog(false);
    }
    void TearDown() override {
        // The folder is a member and is removed only when the fixture is destroyed, so TMPDIR
        // stops pointing into it before it goes.
        qputenv("TMPDIR", oldTmp);
        DeviceReportTest::TearDown();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Every file left in the folder and the temporary folder.
    QStringList Files() const {
        // Folders are not listed, so the tmp folder itself never counts as a file left over.
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // The prefix shows in a failed comparison that the leftover is a temporary file and not
        // one beside the output.
        for (const QString& f : QDir(dir.filePath(QStringLiteral("tmp"))).entryList(QDir::Files))
            files << QStringLiteral("tmp/") + f;
        return files;
    }
    // A title and one detail per record over n records: 28 records of 10 mm fill a page.
    void Pages(int records) {
        // Records comes first because the field below is bound to the pipeline the report holds by
        // then. Lengths are thousandths of a millimetre, so 10000 is a band of 10 mm; 70 records
        // make three pages and 40 make two.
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
        // The device calls this for each page it receives, so the test sees the same pages the
        // archive is built from and can compare them with the file later.
        archive->PageReceivedHandler =
            TppPageEvent::FromFunction([this, archive](TObject*, TppPage* page) {
                // Pages of a calculation pass and pages not yet final are no part of the output
                // and would put half-made copies into sent.
                if (page->Calculation() || !page->Final()) return;
                // The cancel comes from inside the job, while the device is handling that very
                // page. The page is still copied below.
                if (page->AbsolutePageNo() == cancelAt) archive->CancelJob();
                // The form owns the copy, so it lives on after the report has moved to its next
                // page; sent holds plain pointers that nobody needs to free.
                auto* copy = NewObject<TppPage>(form.get());
                copy->Assign(page);
                sent[page->AbsolutePageNo()] = copy;
            });
        TppPageRequest request;
        request.SetPageSetting(setting);
        TStringList list;
        for (const QString& p : pages)
            list.Add(p);
        // The list counts only for psPageList; with the default psAll it is simply empty.
        request.SetPageList(&list);
        archive->SetPageRequest(&request);
        archive->SetPublisher(report->Publisher());
        // The report is generated within this call. That is why tests can read the file, or catch
        // what the job raised, as soon as Run returns, and why everything above must be set before
        // it.
        archive->RequestPage();
    }
    // The form owns the device. Tests that run several jobs, or check what is left after one, free
    // it earlier by hand.
    TppArchiveDevice* NewArchive(const char* name) {
        auto* archive = NewObject<TppArchiveDevice>(form.get());
        archive->SetFileName(Path(name));
        return archive;
    }
    // The reader's view of the file; fails the test when the layout is broken.
    QJsonObject Layout(const QString& path) {
        // RunTool adds a test failure when the script fails and returns nothing, which becomes an
        // empty object here; the counts checked by the callers then fail as well.
        return Json(RunTool(QStringLiteral("python3"),
                            {QStringLiteral(RL_TEST_DATA "/devices/archive_reader.py"), path}))
            .object();
    }

public:
    // For the broken jobs below.
    void LimitPages(int pages) { device->limit = pages; }

    // Copies of the final pages by absolute page number; a page received twice keeps only its
    // later copy.
    std::map<int, TppPage*> sent;
    // Pages count from 1, so the default 0 matches none and the job runs to its end.
    int cancelAt = 0;
    // Held by pointer so that a test can set the limit just before the job and lift it with reset
    // before it touches files again.
    std::unique_ptr<FileSizeLimit> sizeLimit;
};

// Each record is cut out of the file by the offsets the Python reader found and loaded on its own
// as a component. It must then match, command by command, the copy taken when the device received
// that page.
TEST_F(Archive, EveryRecordReadsBackEqualToThePageSentOnlyTheLastWithItsOutline) {
    Pages(70);
    TppArchiveDevice* archive = NewArchive("three.raf");
    Run(archive);
    const QByteArray bytes = ReadAll(Path("three.raf"));
    const QJsonObject layout = Layout(Path("three.raf"));
    const QJsonArray records = layout.value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), 3);
    // A fixed 4 and 8 for each page: 4 + 8 * 3 = 28 for the three pages.
    EXPECT_EQ(layout.value(QStringLiteral("header")).toInt(), 28);
    for (const QJsonValue& value : records) {
        const QJsonObject record = value.toObject();
        const int no = record.value(QStringLiteral("page")).toInt();
        SCOPED_TRACE(no);
        ASSERT_TRUE(sent.count(no));
        // Only the record's own bytes go into the stream, so a wrong start or length in the index
        // breaks the load instead of being hidden by the bytes that follow.
        TBytesStream stream(bytes.mid(record.value(QStringLiteral("start")).toInt(),
                                      record.value(QStringLiteral("length")).toInt()));
        TOwned<TComponent> read(ReadComponentFromStream(stream));
        auto* page = dynamic_cast<TppPage*>(read.get());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->AbsolutePageNo(), no);
        EXPECT_EQ(page->LastPage(), no == 3);
        TppPage* original = sent.at(no);
        // Every page arrives with an outline; without this check the next one could hold for pages
        // 1 and 2 merely because there was nothing to drop.
        ASSERT_TRUE(original->GetOutlineDrawCommand());
        EXPECT_EQ(page->GetOutlineDrawCommand() != nullptr, no == 3);
        // The commands the record should hold, in drawing order: all of them for page 3, and all
        // but the outline command for pages 1 and 2.
        std::vector<TppDrawCommand*> expected;
        for (int i = 0; i < original->GetDrawCommandCount(); ++i)
            if (no == 3 || original->GetDrawCommand(i) != original->GetOutlineDrawCommand())
                expected.push_back(original->GetDrawCommand(i));
        // This must stop the test when it fails, since the loop below asks the page for as many
        // commands as expected holds.
        ASSERT_EQ(page->GetDrawCommandCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(page->GetDrawCommand(static_cast<int>(i))->IsEqual(expected[i])) << i;
    }
    // The pages the report sent keep their outlines.
    EXPECT_TRUE(sent.at(1)->GetOutlineDrawCommand());
    EXPECT_EQ(Files(), QStringList{"three.raf"});
}

// Page 3 is the last of the report and the one that carries the outline. The first job includes it
// and the second stops before it.
TEST_F(Archive, APageRangeIndexesItsPagesAndWithoutTheLastPageNoOutline) {
    Pages(70);
    Run(NewArchive("range.raf"), psPageList, {"2", "3"});
    QJsonArray records = Layout(Path("range.raf")).value(QStringLiteral("records")).toArray();
    // The index covers the two pages asked for, under their numbers in the report: 2 and 3, not 1
    // and 2.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject().value(QStringLiteral("page")).toInt(), 2);
    EXPECT_EQ(records[1].toObject().value(QStringLiteral("page")).toInt(), 3);

    Run(NewArchive("first.raf"), psPageList, {"1", "2"});
    EXPECT_FALSE(ReadAll(Path("first.raf")).contains("TppOutlineDrawCommand"));
    // The same search does find the class name in the archive that holds page 3, so the check
    // above rests on a text that really occurs in the format.
    EXPECT_TRUE(ReadAll(Path("range.raf")).contains("TppOutlineDrawCommand"));
}

TEST_F(Archive, TheFileIsTheSameHoweverThePagesPassThroughTheDataFile) {
    Pages(70);
    // A device stays on the publisher until freed: each job here has one of its own.
    auto job = [this](qint64 blockSize, TStream* output) {
        TppArchiveDevice* archive = NewArchive("blocks.raf");
        // Zero leaves the device's own block size in force.
        if (blockSize) archive->SetPageBlockSize(blockSize);
        if (output) archive->SetOutputStream(output);
        Run(archive);
        // Freeing the device takes it off the publisher; otherwise it would receive the pages of
        // the next job too.
        archive->Free();
        // A job into a stream returns nothing here, as its caller reads the memory stream itself.
        // The file is read before it is removed, and removing it lets the next job start with an
        // empty folder.
        QByteArray bytes = output ? QByteArray() : ReadAll(Path("blocks.raf"));
        QFile::remove(Path("blocks.raf"));
        return bytes;
    };
    // The first job learns the page count, which the pages of later jobs carry.
    job(0, nullptr);
    const QByteArray whole = job(0, nullptr);
    // Each component in the binary stream format begins with this signature, so three of them mean
    // one component per page. This makes sure that the bytes the cases are compared with are a
    // full archive.
    ASSERT_EQ(whole.count("TPF0"), 3);
    struct Case {
        const char* name;
        qint64 blockSize;
        bool toMemory; // an output stream of the caller's, not a file
    };
    // A block of one byte sends every page to the data file; one of 10,000 bytes gathers
    // two pages in a block, and the last page stays in memory.
    const Case cases[] = {
        {"page by page", 1, false},
        {"some pages together", 10000, false},
        {"into a stream", 1, true},
    };
    // Every way through the device must give the same bytes, wherever its pages waited in the
    // meantime.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream memory;
        const QByteArray bytes = job(c.blockSize, c.toMemory ? &memory : nullptr);
        // Not EXPECT_EQ: a difference would print every byte.
        EXPECT_TRUE((c.toMemory ? memory.Bytes() : bytes) == whole);
    }
    // Each job's file was removed after reading, so anything listed here would be a data file left
    // behind in the temporary folder.
    EXPECT_EQ(Files(), QStringList());

    // The pages all went to the data file and fit there, but not into the archive.
    const QByteArray old("the archive of yesterday");
    WriteAll(Path("old.raf"), old);
    TppArchiveDevice* archive = NewArchive("old.raf");
    archive->SetPageBlockSize(1);
    // One byte less than the finished archive needs. The size is exact because the page count is
    // known by now, so this job would write as many bytes as whole has.
    sizeLimit = std::make_unique<FileSizeLimit>(whole.size() - 1);
    EXPECT_THROW(Run(archive), EWriteError);
    // The limit goes before the clean-up, so that what follows shows how the device behaves after
    // the failure and not a second failed write.
    sizeLimit.reset();
    archive->EndJob();
    archive->Free();
    EXPECT_TRUE(ReadAll(Path("old.raf")) == old);
    EXPECT_EQ(Files(), QStringList{"old.raf"});
}

// Here the report makes the device itself from the type name and takes the path from its own
// archive file name, instead of the test driving a device by hand.
TEST_F(Archive, TheReportPrintsToItByDeviceType) {
    Pages(40);
    report->SetDeviceType(QStringLiteral("ArchiveFile"));
    report->SetArchiveFileName(Path("report.raf"));
    report->Print();
    // 40 records make two pages, so the header is 4 + 8 * 2 = 20.
    EXPECT_EQ(Layout(Path("report.raf")).value(QStringLiteral("header")).toInt(), 4 + 8 * 2);
    EXPECT_EQ(Files(), QStringList{"report.raf"});
}

// How a job can end without a complete file; each leaves the old file and nothing else.
struct TBrokenJob {
    // Becomes part of the test's name, where only letters and digits, with no blanks, will do.
    const char* name;
    // Called once the device exists and before the job runs. It may change the fixture, the device
    // or both.
    std::function<void(Archive&, TppArchiveDevice*)> arrange;
    const char* error; // part of the message raised; none for a cancel
};

class BrokenArchive : public Archive, public ::testing::WithParamInterface<TBrokenJob> {};

// The old file is checked twice: right after the job broke, and again after EndJob and Free, the
// two later moments at which a half-written file could still be moved into its place.
TEST_P(BrokenArchive, LeavesTheOldFileAndNoTemporaryFile) {
    const TBrokenJob& job = GetParam();
    Pages(70);
    const QByteArray old("the archive of yesterday");
    WriteAll(Path("old.raf"), old);
    TppArchiveDevice* archive = NewArchive("old.raf");
    job.arrange(*this, archive);
    QString raised;
    // A cancel must come back without an exception, while the other jobs must raise one whose
    // message holds the expected part.
    try {
        Run(archive);
    } catch (const Exception& e) {
        raised = e.Message();
    }
    // Lifted before anything else is written, as the limit would otherwise still hold for the rest
    // of the test.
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
                       // The block size stays the device's own here, unlike in the next case,
                       // which has the same limit.
                       test.sizeLimit = std::make_unique<FileSizeLimit>(3000);
                   },
                   "Stream write error"},
        // Blocks of one page: the data file, written while the report goes on, fills.
        TBrokenJob{"DataFileFull",
                   [](Archive& test, TppArchiveDevice* archive) {
                       // Every page now goes to the data file as it arrives, so the write fails in
                       // the middle of the report.
                       archive->SetPageBlockSize(1);
                       test.sizeLimit = std::make_unique<FileSizeLimit>(3000);
                   },
                   "Stream write error"},
        TBrokenJob{"ReportFailsHalfWay",
                   [](Archive& test, TppArchiveDevice*) { test.LimitPages(3); }, "beyond 3 pages"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Archive, AFileThatCannotBeMadeGivesTheLibraryText) {
    Pages(5);
    // The parent of the path is a plain file, so opening fails whatever rights the user running
    // the test has.
    WriteAll(Path("plain"), "a file, not a folder");
    TppArchiveDevice* archive = NewArchive("plain/x.raf");
    try {
        Run(archive);
        // Reached only when Run raises nothing, which would otherwise let the test pass without
        // checking the message.
        ADD_FAILURE() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to open file: %1.").arg(Path("plain/x.raf")));
    }
    // The failed job has neither replaced the file standing in the way nor left a temporary one.
    EXPECT_EQ(Files(), QStringList{"plain"});
}

// A file device writes only where a folder is: it makes none, whatever kind of file it is.
TEST_F(Archive, NoFileDeviceMakesAFolder) {
    // The last case lacks two levels of folders, the others one.
    struct Case {
        const char* device;
        const char* file;
    } const cases[] = {
        {"ArchiveFile", "missing/x.raf"},
        {"TextFile", "missing/x.txt"},
        {"ReportTextFile", "missing/deeper/x.txt"},
    };
    Pages(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        report->SetDeviceType(QLatin1String(c.device));
        // Both names are set on every round, so each device finds the missing folder in the one it
        // reads.
        report->SetArchiveFileName(Path(c.file));
        report->SetTextFileName(Path(c.file));
        QString raised;
        try {
            report->Print();
        } catch (const EPrintError& e) {
            raised = e.Message();
        }
        EXPECT_EQ(raised, QStringLiteral("Unable to open file: %1.").arg(Path(c.file)));
        EXPECT_EQ(Files(), QStringList());
        // The same report prints again on the next round, so a failed job must leave it ready to
        // start anew.
        EXPECT_FALSE(report->Printing());
    }
}

// --- delimited text
// -------------------------------------------------------------------------------

// Values that break records unless they are quoted, and one that needs more than ASCII.
const QStringList kAwkward = {QStringLiteral("plain"),      QStringLiteral("a,b"),
                              QStringLiteral("say \"hi\""), QStringLiteral("two\r\nlines"),
                              QStringLiteral("tab\there"),  QStringLiteral(" leading"),
                              QStringLiteral("trailing "),  QString(),
                              QStringLiteral("Grüße, 5 €")};

class TextFile : public FileDeviceTest {
protected:
    // One detail line per value: its number, the value and a closing label, all saved.
    void AwkwardReport() {
        // The numbers count from 1, so value i stands in the row with number i + 1, as the test
        // expects it back.
        std::vector<TppTestPipeline::Row> rows;
        for (int i = 0; i < kAwkward.size(); ++i)
            rows.push_back({Variant(i + 1), Variant(kAwkward[i])});
        report->SetDataPipeline(
            Make("Values", {{"No", dtInteger}, {"Value", dtString}}, std::move(rows)));
        TppBand* detail = Band(ppbtDetail, 10000);
        // The band and each of its components are marked for saving.
        detail->SetSave(true);
        // Counts the saved columns and also places them: number 0 lands at 0 and number 1 at 50
        // mm. After the loop it is 2, which puts the closing label last in each line.
        int order = 0;
        for (const char* field : {"No", "Value"}) {
            auto* text = NewObject<TppDBText>(form.get());
            text->SetName(QString::fromLatin1(field));
            text->SetBand(detail);
            text->SetBounds(order * 50000, 0, 40000, 5000);
            text->SetDataPipeline(report->DataPipeline());
            text->SetDataField(QString::fromLatin1(field));
            text->SetSave(true);
            text->SetSaveOrder(order++);
        }
        TppLabel* end = AddLabel(detail, "End", QStringLiteral("end"), 120000, 0);
        end->SetSave(true);
        end->SetSaveOrder(order);
    }
    // The file's rows as Python's csv module reads them.
    std::vector<QStringList> CsvRows(const QString& path, const char* dialect) {
        // The script hands its rows over as JSON, so line ends, tabs and quotes inside a value
        // reach the test unchanged instead of being split a second time here.
        std::vector<QStringList> rows;
        const QByteArray out =
            RunTool(QStringLiteral("python3"), {QStringLiteral(RL_TEST_DATA "/devices/csv_rows.py"),
                                                path, QString::fromLatin1(dialect)});
        for (const QJsonValue& row : Json(out).array()) {
            QStringList fields;
            for (const QJsonValue& field : row.toArray())
                fields << field.toString();
            rows.push_back(fields);
        }
        return rows;
    }
};

TEST_F(TextFile, PythonsCsvReadsBackEveryAwkwardValueExactly) {
    AwkwardReport();
    // The dialect's name serves for the script and for the file, so the two rounds write comma.txt
    // and tab.txt.
    for (auto [type, dialect] : {std::pair{ftComma, "comma"}, std::pair{ftTab, "tab"}}) {
        SCOPED_TRACE(dialect);
        const QString path = Path(dialect) + QStringLiteral(".txt");
        report->SetDeviceType(QStringLiteral("TextFile"));
        report->SetTextFileType(type);
        report->SetTextFileName(path);
        report->Print();
        const std::vector<QStringList> rows = CsvRows(path, dialect);
        // The value with a line end in it must not add a row: nine values, nine rows. The loop
        // below indexes the rows, so a wrong count has to stop the test.
        ASSERT_EQ(rows.size(), static_cast<size_t>(kAwkward.size()));
        for (int i = 0; i < kAwkward.size(); ++i)
            EXPECT_EQ(rows[static_cast<size_t>(i)],
                      (QStringList{QString::number(i + 1), kAwkward[i], QStringLiteral("end")}))
                << i;
        // Line ends stand between the lines only, so the file does not close with one.
        EXPECT_FALSE(ReadAll(path).endsWith("\r\n"));
    }
}

// Pages made by hand: each text is "band.component=text", with a save length and an
// alignment for the fixed form.
struct TSaved {
    // Texts with the same band number form one line of the file. Lines are ordered by band number
    // and the fields of a line by component number.
    int band;
    int component;
    QString text;
    // The width of the field in the fixed form: shorter texts are padded, longer ones cut, and 0
    // writes nothing.
    int length = 0;
    TAlignment alignment = taLeftJustify;
};

class TextFilePages : public FileDeviceTest {
protected:
    TppPage* NewPage(int no, bool last, const std::vector<TSaved>& texts) {
        auto* page = NewObject<TppPage>(form.get());
        page->SetAbsolutePageNo(no);
        page->SetFinal(true);
        page->SetLastPage(last);
        for (const TSaved& t : texts) {
            // Made without an owner and attached to the page by SetPage at the end, once its save
            // numbers and length are set.
            auto* text = NewObject<TppDrawText>(nullptr);
            text->SetText(t.text);
            text->SetBandSave(true);
            text->SetComponentSave(true);
            text->SetBandSaveNo(t.band);
            text->SetComponentSaveNo(t.component);
            text->SetSaveLength(t.length);
            text->SetAlignment(t.alignment);
            text->SetPage(page);
        }
        return page;
    }
    // Drives the device directly, in the order a report would: StartJob, each page, EndJob. The
    // file is read only after EndJob has finished it, and each call replaces the pages.txt of the
    // one before.
    QByteArray Export(TppFileType type, const std::vector<TppPage*>& pages) {
        TOwned<TppTextFileDevice> text(NewObject<TppTextFileDevice>(nullptr));
        text->SetFileType(type);
        text->SetFileName(Path("pages.txt"));
        text->StartJob();
        for (TppPage* page : pages)
            text->ReceivePage(page);
        text->EndJob();
        return ReadAll(Path("pages.txt"));
    }
};

TEST_F(TextFilePages, EachFormWritesItsRecords) {
    // In the fixed case, "abc" in a width of 6 has three blanks to spare; centred, one goes before
    // it and two after. "abcdef" is cut to 3, and "gone" with width 0 vanishes from the same line.
    struct Case {
        const char* name;
        TppFileType type;
        std::vector<TSaved> texts;
        QByteArray file;
    } cases[] = {
        {"comma", ftComma, {{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c d"}}, "a,b\r\n\"c d\""},
        {"tab", ftTab, {{1, 1, "a"}, {1, 2, "b"}}, "a\tb"},
        {"fixed",
         ftFixedLength,
         {{1, 1, "abc", 6},
          {2, 1, "abc", 6, taRightJustify},
          {3, 1, "abc", 6, taCenter},
          {4, 1, "abcdef", 3},
          {4, 2, "gone", 0}},
         "abc   \r\n   abc\r\n abc  \r\nabc"},
        {"custom", ftCustom, {{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}}, "abc"},
        // Numbers, not keys compared as text: -10 before -2.
        {"negative orders",
         ftComma,
         {{-2, 1, "m2"}, {1, 1, "p1"}, {-10, 2, "y"}, {-10, -3, "x"}},
         "x,y\r\nm2\r\np1"},
        {"empty values", ftComma, {{1, 1, ""}, {1, 2, ""}, {2, 1, "z"}}, ",\r\nz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Traced for the negative orders: band -10 comes first with its components -3 and 2,
        // giving "x,y", then band -2 with "m2" and band 1 with "p1".
        EXPECT_EQ(Export(c.type, {NewPage(1, true, c.texts)}), c.file);
    }
}

TEST_F(TextFilePages, OnlyTheFilesLastLineEndsWithoutALineEnd) {
    TppPage* first = NewPage(1, false, {{1, 1, "a"}});
    // A page with nothing to save must not leave an empty line between the lines of its
    // neighbours.
    TppPage* none = NewPage(2, false, {});
    TppPage* last = NewPage(3, true, {{1, 1, "b"}});
    EXPECT_EQ(Export(ftComma, {first, none, last}), "a\r\nb");
    // The custom form writes neither separators nor line ends, so the pages simply run together.
    EXPECT_EQ(Export(ftCustom, {first, none, last}), "ab");
}

TEST_F(TextFilePages, TheSaveTextCallbackSeesAndChangesEachValue) {
    TOwned<TppTextFileDevice> text(NewObject<TppTextFileDevice>(nullptr));
    QStringList seen;
    // The function refers to seen and text by reference; both are declared before it is set and
    // outlive the job.
    text->SetOnSaveText(TppSaveTextEvent::FromFunction([&](TObject*, QString& value) {
        seen << QStringLiteral("%1:%2:%3")
                    .arg(value)
                    .arg(text->FieldIndex())
                    .arg(text->EndOfLine() ? "end" : "");
        // The value comes by reference and the file gets what the function leaves in it, while
        // seen keeps the text as it was before.
        value = value.toUpper();
    }));
    text->SetFileName(Path("called.txt"));
    text->StartJob();
    text->ReceivePage(NewPage(1, true, {{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}}));
    text->EndJob();
    // The field index starts at 0 again on each line, and the end flag is set on a line's last
    // field: "b" closes the first line, and "c" is alone on the second.
    EXPECT_EQ(seen, (QStringList{"a:0:", "b:1:end", "c:0:end"}));
    EXPECT_EQ(ReadAll(Path("called.txt")), "A,B\r\nC");
}

// --- report emulation text
// ------------------------------------------------------------------------

class ReportText : public FileDeviceTest {
protected:
    // The font is the one Grid measures with, so positions given in cells of Grid(10) match the
    // cells the device works out from the page.
    TppDrawText* Text(TppPage* page, const QString& value, int left, int top, int width = 40000) {
        auto* text = NewObject<TppDrawText>(nullptr);
        text->Font()->SetName(QStringLiteral("Courier New"));
        text->Font()->SetSize(10);
        text->SetText(value);
        text->SetBounds(left, top, width, 4000);
        text->SetPage(page);
        return text;
    }
    TppPage* NewPage(int no, bool last) {
        auto* page = NewObject<TppPage>(form.get());
        page->SetAbsolutePageNo(no);
        page->SetFinal(true);
        page->SetLastPage(last);
        // Gives the page the paper size of the report, the same one Grid reads.
        page->SetPrinterSetup(report->PrinterSetup());
        return page;
    }
    QStringList Export(const std::vector<TppPage*>& pages) {
        TOwned<TppReportTextFileDevice> device(NewObject<TppReportTextFileDevice>(nullptr));
        device->SetFileName(Path("grid.txt"));
        device->StartJob();
        for (TppPage* page : pages)
            device->ReceivePage(page);
        device->EndJob();
        file = ReadAll(Path("grid.txt"));
        // Splitting at line ends gives one entry more than there are line ends, so a last line
        // without one still counts.
        return QString::fromUtf8(file).split(QStringLiteral("\r\n"));
    }
    // The tests ask the device's own calculation for the cell size and place their texts in
    // multiples of it, so they do not depend on the measures of the installed font.
    TppReportTextFileDevice::TGrid Grid(int size) {
        TFont font;
        font.SetName(QStringLiteral("Courier New"));
        font.SetSize(size);
        const TppPageDef* def = report->PrinterSetup()->PageDef();
        return TppReportTextFileDevice::CalcCharacterGrid(&font, def->mmWidth(), def->mmHeight());
    }
    QByteArray file;
};

TEST_F(ReportText, TextsLandOnTheCellOfTheirTopLeftCorner) {
    const TppReportTextFileDevice::TGrid grid = Grid(10);
    ASSERT_EQ(grid.PointSize, 10);
    ASSERT_GT(grid.Lines, 40);
    TppPage* page = NewPage(1, true);
    // Half a cell below the top of row 3. The text must still land on row 3, as it is the cell
    // holding its top left corner that counts.
    const int row = 3 * grid.CellHeight + grid.CellHeight / 2;
    Text(page, QStringLiteral("left"), 0, row);
    Text(page, QStringLiteral("later"), 20 * grid.CellWidth, row, 4 * grid.CellWidth);
    // Starts inside "later"'s field of five cells and overwrites its end.
    Text(page, QStringLiteral("over"), 23 * grid.CellWidth, row);
    // A memo of three lines, each a cell high, below.
    TppDrawText* memo = Text(page, QString(), 2 * grid.CellWidth, 10 * grid.CellHeight);
    TStringList lines;
    for (const char* line : {"one", "two", "three"})
        lines.Add(QString::fromLatin1(line));
    // The memo's own text is empty; what is written comes from these lines, the first on row 10
    // and the others on the rows below it.
    memo->SetWrappedText(&lines);
    // Above and left of the page: the first line and column, and the rest still written.
    Text(page, QStringLiteral("up"), -5000, -3 * grid.CellHeight);
    // As many lines as the grid; the last, blank here, has no line end.
    const QStringList out = Export({page});
    ASSERT_EQ(out.size(), grid.Lines);
    EXPECT_EQ(out[0], QStringLiteral("up"));
    // "left" fills columns 0 to 3 and 16 blanks lead to column 20. "later" starts there, and
    // "over" at column 23 replaces its last two letters, leaving "lat".
    EXPECT_EQ(out[3],
              QStringLiteral("left") + QString(16, QLatin1Char(' ')) + QStringLiteral("latover"));
    EXPECT_EQ(out.mid(10, 3), (QStringList{"  one", "  two", "  three"}));
    QStringList blank = out;
    // Removed from the highest index down, so that no removal shifts a row still to be removed.
    // What remains must be empty, without even trailing blanks.
    for (int i : {12, 11, 10, 3, 0})
        blank.removeAt(i);
    EXPECT_EQ(blank.join(QString()), QString());
}

TEST_F(ReportText, EveryPageButTheLastEndsWithALineEndAndAnEmptyPageWritesNothing) {
    const TppReportTextFileDevice::TGrid grid = Grid(10);
    TppPage* first = NewPage(1, false);
    Text(first, QStringLiteral("a"), 0, 0);
    TppPage* empty = NewPage(2, false);
    TppPage* last = NewPage(3, true);
    Text(last, QStringLiteral("b"), 0, 0);
    const QStringList out = Export({first, empty, last});
    // The first page ends all its lines and the last page all but one, which makes 2 * Lines - 1
    // line ends and so 2 * Lines entries. The empty page adds none.
    ASSERT_EQ(out.size(), 2 * grid.Lines);
    EXPECT_EQ(out[0], QStringLiteral("a"));
    // Row 0 of the last page follows directly on the last row of the first.
    EXPECT_EQ(out[grid.Lines], QStringLiteral("b"));
}

TEST_F(ReportText, ASmallFontGetsTheFinerGrid) {
    const auto small = Grid(6);
    const auto large = Grid(16);
    // The point size of the grid is kept within bounds: 6 is raised to 8 and 16 lowered to 12,
    // while the 10 used above stays as it is.
    EXPECT_EQ(small.PointSize, 8);
    EXPECT_EQ(large.PointSize, 12);
    EXPECT_GT(small.Columns, large.Columns);
    EXPECT_GT(small.Lines, large.Lines);
}

// The same report printed through the private print server and read with pdftotext keeps
// its rows in the same order with the same words.
TEST_F(ReportText, RowsAndWordsMatchThePrintedPage) {
    // Holds the queue until the test ends, so that no other test's job can be mistaken for this
    // one.
    TMarginsQueue queue;
    if (queue.Name().isEmpty())
        GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
    // The labels stand at four heights, 0, 15, 30 and 45 mm, with two side by side on the first
    // and third.
    TppBand* header = Band(ppbtHeader, 60000);
    AddLabel(header, "Agent", QStringLiteral("Vantorin Realty"), 0, 0);
    AddLabel(header, "No", QStringLiteral("Receipt 4711"), 110000, 0);
    AddLabel(header, "Payer", QStringLiteral("Received from A. Payer"), 0, 15000);
    AddLabel(header, "Sum", QStringLiteral("EUR 1,250.00"), 0, 30000);
    AddLabel(header, "Date", QStringLiteral("15 December"), 60000, 30000);
    AddLabel(header, "Sign", QStringLiteral("Trust account"), 110000, 45000);
    report->SetDeviceType(QStringLiteral("ReportTextFile"));
    report->SetTextFileName(Path("receipt.txt"));
    report->Print();
    // The printer list is read anew before the queue is chosen by its name below.
    ppGetPrinterList()->Refresh();
    report->SetDeviceType(QStringLiteral("Printer"));
    report->PrinterSetup()->SetPrinterName(queue.Name());
    report->Print();
    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    // Reduces a text to its words, row by row. Blank lines, page breaks and the width of gaps are
    // dropped, since the character grid and pdftotext space the same page differently.
    auto rows = [](const QString& text) {
        std::vector<QStringList> words;
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r?\\n|\\f"))))
            if (!line.trimmed().isEmpty())
                words.push_back(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        return words;
    };
    const std::vector<QStringList> printed = rows(QString::fromUtf8(
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")})));
    const std::vector<QStringList> written = rows(QString::fromUtf8(ReadAll(Path("receipt.txt"))));
    // Checked before the comparison, because two empty results would be equal as well. Four rows
    // for the four heights of the labels.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written, printed);
}

} // namespace
