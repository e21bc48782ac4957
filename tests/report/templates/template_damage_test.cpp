// A template damaged anywhere fails to load with a clear error, and the report in memory
// is left exactly as it was: every property and child, the same objects, the same
// modified mark.

#include "template_fixtures.h"

#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "report/foundation/errors.h"

#include "rl_test_data.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace {

// Feeds damaged templates to a live report and compares its state before and after. SetUp stores
// the good layout in both forms and then changes the report, so a load that applied even part of a
// template would show up as a difference from the snapshot. The tests damage copies of the stored
// bytes and pass them to LoadFails, or write them to a file first; a test that alters the window
// or the report beforehand has to take the snapshot again.
class DamagedTemplate : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        binary = SaveBytes(ftBinary);
        text = SaveBytes(ftASCII);
        ChangeLayout(); // the report differs from what the templates hold
        report->SetModified(true);
        before = Snapshot();
        components = form->ComponentCount();
        // Taken after ChangeLayout, so the list holds the band objects that a failed load has to
        // leave in place.
        for (int i = 0; i < report->BandCount(); ++i)
            bands.push_back(report->Bands(i));
    }

    // Loads the bytes and answers the error's message; the report must be untouched.
    QString LoadFails(const QByteArray& bytes, const std::string& why) {
        TBytesStream stream(bytes);
        QString message;
        try {
            Template()->LoadFromStream(stream);
            // Adds a failure without leaving the method, so the checks below still show what an
            // unexpected load did to the report.
            ADD_FAILURE() << why << ": loaded";
        } catch (const Exception& e) {
            // Other exception types are not caught here; they escape and fail the test.
            message = e.Message();
        }
        EXPECT_EQ(Snapshot(), before) << why;
        EXPECT_TRUE(report->Modified()) << why << ": the unsaved changes stay marked";
        // The loading mark has to be taken back on the error path too, or the report would go on
        // counting as being loaded.
        EXPECT_FALSE(report->InDesignState(pppcTemplateLoading)) << why;
        std::vector<TppBand*> now;
        for (int i = 0; i < report->BandCount(); ++i)
            now.push_back(report->Bands(i));
        // Compares pointers, not contents: bands rebuilt with equal properties would pass the
        // snapshot but fail here, and pointers held elsewhere to the old bands would dangle.
        EXPECT_EQ(now, bands) << why << ": the same band objects";
        for (TppBand* band : now)
            EXPECT_EQ(band->Owner(), form.get()) << why;
        EXPECT_EQ(amount->Owner(), form.get()) << why;
        // The name must still lead to the old label; a half-read object of the same name must not
        // have taken its place in the window.
        EXPECT_EQ(form->FindComponent(QStringLiteral("Amount1")), amount) << why;
        EXPECT_EQ(form->ComponentCount(), components) << why << ": nothing read stays";
        return message;
    }

    // The layout of the fixture in both forms.
    QByteArray binary;
    QByteArray text;
    // The expected state for LoadFails. Tests that change the report or its window after SetUp
    // assign it anew.
    QByteArray before;
    int components = 0;
    // Kept for comparing identity; the pointers are not owned here.
    std::vector<TppBand*> bands;
};

TEST_F(DamagedTemplate, TruncatedAnywhereLeavesTheReportAsItWas) {
    for (TppFormatType format : {ftBinary, ftASCII}) {
        // Leaves out just enough to make the end incomplete: one byte in binary, six in text. If
        // the text ends in "end\r\n", that takes the whole last line and the line feed before it.
        const QByteArray& whole = format == ftBinary ? binary : text;
        // The text form stays readable up to its last "end".
        const qsizetype last = format == ftBinary ? whole.size() - 1 : whole.size() - 6;
        // Three bytes are too few for the signature "TPF0", while seven reach just past it, or
        // past the word "object" in text. The other cuts fall at fractions of the length, so they
        // move with the layout.
        for (qsizetype cut : {qsizetype(3), qsizetype(7), whole.size() / 5, whole.size() / 3,
                              whole.size() / 2, whole.size() * 4 / 5, last}) {
            const std::string why =
                (format == ftBinary ? "binary cut at " : "text cut at ") + std::to_string(cut);
            // left() copies, so the stored layout stays whole for the next cut.
            const QString message = LoadFails(whole.left(cut), why);
            // With the form still unrecognised there is no reader that could give a position, so
            // the message is compared whole. From the seven-byte cut on, the binary error must
            // carry a byte and the text error a line.
            if (cut < 4) {
                EXPECT_EQ(message, QStringLiteral("Invalid Template Format")) << why;
            } else if (format == ftBinary) {
                EXPECT_TRUE(message.contains(QStringLiteral("(at byte ")))
                    << why << ": " << message.toStdString();
            } else {
                EXPECT_TRUE(message.contains(QStringLiteral(" on line ")))
                    << why << ": " << message.toStdString();
            }
        }
    }
}

TEST_F(DamagedTemplate, DamageOfEveryKindGivesTheStreamsOwnError) {
    // Changes the first occurrence only. A pattern that is not found fails the test by itself, so
    // a changed layout cannot quietly turn a case into a load of undamaged bytes.
    auto replaced = [](QByteArray bytes, const QByteArray& from, const QByteArray& to) {
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from.toHex().constData();
        return at < 0 ? bytes : bytes.replace(at, from.size(), to);
    };
    // The last object's name claims more bytes than the stream has left.
    QByteArray tooLong = binary;
    // A name is stored as a length byte followed by its characters, here 9 and "Customer1". The
    // literal is split because the C of the name would otherwise be read as another hex digit of
    // the escape.
    const qsizetype last = tooLong.lastIndexOf("\x09"
                                               "Customer1");
    ASSERT_GT(last, 0);
    // Turns the length from 9 into 240, more than the bytes that follow the last object's name.
    tooLong[last] = char(0xF0);
    struct Case {
        const char* why;
        QByteArray bytes;
        const char* message;
    };
    // The patterns include length bytes, so the replacements keep them true: TtsLabel and TtxLabel
    // are both 8 long. In the bad value case the 16-bit value 38 63, low byte first, is 0x6338 or
    // 25400; ten bytes become eight, since the new tag comes without value bytes. Expected texts
    // are fragments and stop before the byte number, which depends on the layout.
    const std::vector<Case> cases = {
        {"an unknown class",
         replaced(binary,
                  "\x08TtsLabel\x07"
                  "Amount1",
                  "\x08TtxLabel\x07"
                  "Amount1"),
         "Class TtxLabel not found (at byte "},
        {"a string longer than the stream", tooLong, "Stream read error (at byte "},
        {"a bad property value",
         replaced(binary, QByteArray("\x06mmLeft\x03\x38\x63", 10),
                  QByteArray("\x06mmLeft\x08", 8)),
         "Error reading Amount1.mmLeft: Invalid property value (at byte "},
        {"a property no class has", replaced(binary, "\x06mmLeft", "\x06mmLefx"),
         ".mmLefx: Property mmLefx does not exist (at byte "},
        {"a wrong signature", replaced(binary, "TPF0", "TPF1"), "Invalid Template Format"},
        {"a text syntax error", replaced(text, "mmLeft = ", "mmLeft "), " on line "},
        {"a text with an unknown class", replaced(text, ": TtsLabel", ": TtxLabel"),
         "Class TtxLabel not found"},
    };
    for (const Case& c : cases) {
        const QString message = LoadFails(c.bytes, c.why);
        EXPECT_TRUE(message.contains(QLatin1String(c.message)))
            << c.why << ": " << message.toStdString();
    }
}

TEST_F(DamagedTemplate, StreamsThatHoldNoReportAreRejected) {
    // A stream of something else than a report, and the stream fuzzer's findings: none
    // of them may change the report.
    TMemoryStream label;
    // A well-formed component stream, so the refusal must come from its root being a label and not
    // from any damage.
    WriteComponentsToStream(label, form.get(), {amount});
    EXPECT_EQ(LoadFails(label.Bytes(), "a label alone"), QStringLiteral("Invalid Template Format"));

    const QDir data(QStringLiteral(RL_TEST_DATA "/streaming"));
    int files = 0;
    for (const char* folder : {"corpus/binary", "corpus/text", "crashes/binary", "crashes/text"}) {
        const QDir sub(data.filePath(QLatin1String(folder)));
        for (const QFileInfo& info : sub.entryInfoList(QDir::Files)) {
            // The message is ignored because the files fail in different ways; what counts is that
            // each one raises an error and leaves the report alone.
            LoadFails(ReadFileBytes(info.filePath()), info.fileName().toStdString());
            ++files;
        }
    }
    // A wrong data path would give empty folder lists, and the test would pass without having
    // loaded anything.
    EXPECT_GT(files, 0);
}

TEST_F(DamagedTemplate, AMissingFileLeavesTheReportAsItWas) {
    Template()->SetFileName(FilePath(QStringLiteral("missing.rtm")));
    // Taken again after the file name is set, so that this change cannot count as one made by the
    // load.
    before = Snapshot();
    try {
        Template()->LoadFromFile();
        // Reached only if nothing was thrown. The handler below takes just ETemplateLoadError, so
        // an error of another type also fails the test.
        FAIL() << "loaded";
    } catch (const ETemplateLoadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("File not found: ") + Template()->FileName());
    }
    EXPECT_EQ(Snapshot(), before);
}

// What the user reads names the file, and a failed load changes nothing, the modified mark
// included either way.
TEST_F(DamagedTemplate, AFileThatFailsToLoadIsNamedAndChangesNothing) {
    const QString path = FilePath(QStringLiteral("damaged.rtm"));
    Template()->SetFileName(path);
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Message;
    };
    const Case cases[] = {
        {"not a template", QByteArray("a layout, handwritten\n"), "Invalid Template Format"},
        {"cut short", binary.left(binary.size() / 2), "Stream read error"},
        {"text cut short", text.left(text.size() / 2), "expected on line"},
    };
    // Both starting values are needed: a load that always set the mark, or always cleared it,
    // would still pass one of the two rounds.
    for (bool modified : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(modified ? "modified before" : "unchanged before");
            WriteFileBytes(path, c.Bytes);
            report->SetModified(modified);
            // Follows SetModified, so the snapshot belongs to this round's state.
            before = Snapshot();
            QString message;
            try {
                Template()->LoadFromFile();
                ADD_FAILURE() << "loaded";
            } catch (const Exception& e) {
                message = e.Message();
            }
            // The path must stand first, before the reader's own text, as in "<path>: Invalid
            // Template Format".
            EXPECT_TRUE(message.startsWith(path + QStringLiteral(": "))) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(c.Message))) << message.toStdString();
            EXPECT_EQ(report->Modified(), modified);
            EXPECT_EQ(Snapshot(), before);
        }
    }
}

// A window holding a second copy of the layout, as the receipt's window does: the copy's
// components carry the same user names, which a failed load must not take as clashes.
TEST_F(DamagedTemplate, UserNamesThatAnotherReportOfTheWindowSharesStay) {
    TtsReport* copy = MakeReport("rptCopy");
    copy->EnsureBands();
    TtsLabel* twin = TtsLabel::Make(copy->GetBand(ppbtDetail, 0), QStringLiteral("AmountCopy"));
    // The component name AmountCopy differs from Amount1, so the two clash in their user names
    // alone.
    twin->SetUserName(amount->GetUserName());
    // If the setter had altered the shared name, there would be no clash left to test, so the test
    // stops here.
    ASSERT_EQ(twin->GetUserName(), amount->GetUserName());
    const QString userName = amount->GetUserName();
    before = Snapshot();
    // The copy added components to the window, so the count from SetUp no longer holds. The band
    // list does, because the copy has bands of its own.
    components = form->ComponentCount();
    LoadFails(binary.left(binary.size() / 2), "binary cut in half");
    // A load that renamed the label to avoid the twin, and did not undo it on failure, would be
    // caught here by name.
    EXPECT_EQ(amount->GetUserName(), userName);
}

} // namespace
