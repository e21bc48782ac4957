// Saving and loading whole layouts: round trips in both forms, the bytes in front of the
// stream, what the template tells the report and the designer while it works, New, and the
// stream services of background printing.

#include "template_fixtures.h"

#include "platform/core/streams.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/groups/group.h"

#include <QtEndian>

namespace {

// Runs its tests once for each form given in the instantiation below, on top of the usual layout.
class TemplateIO : public TemplateTest, public ::testing::WithParamInterface<TppFormatType> {};

// Compares in two ways: the window as text before the change and after the load, and the file's
// bytes from the first save and from a second one made after the load.
TEST_P(TemplateIO, SaveThenLoadRestoresTheLayoutByteForByte) {
    const TppFormatType format = GetParam();
    const QString path = FilePath(QStringLiteral("orders.rtm"));
    Template()->SetFileName(path);
    Template()->SetFormat(format);
    report->SetModified(true);
    Template()->SaveToFile();
    EXPECT_FALSE(report->Modified()) << "saved";
    const QByteArray saved = ReadFileBytes(path);
    // The text form opens with the report's own object line, the binary form with the signature
    // TPF0, so this shows that the chosen format reached the file.
    ASSERT_TRUE(saved.startsWith(format == ftASCII ? "object rptOrders: TtsReport" : "TPF0"));
    const QByteArray before = Snapshot();

    ChangeLayout();
    // If ChangeLayout had altered nothing, the comparison after the load would prove nothing.
    ASSERT_NE(Snapshot(), before);
    Template()->LoadFromFile();

    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(report->Modified()) << "loaded";
    EXPECT_EQ(report->Template()->Format(), format);
    // The layout read links up as the one written: the group's bands and the reference
    // between two labels.
    ASSERT_EQ(report->GroupCount(), 1);
    EXPECT_EQ(report->Groups(0)->HeaderBand()->Report(), report);
    // Looked up by name because the load replaced the labels; the pointer in link is from the old
    // layout.
    auto* newLink = dynamic_cast<TLinkLabel*>(form->FindComponent(QStringLiteral("Link1")));
    ASSERT_TRUE(newLink);
    EXPECT_EQ(newLink->Partner(), form->FindComponent(QStringLiteral("Amount1")));
    // The window owns the label that was read, just as SetUp made the original with the form as
    // owner.
    EXPECT_EQ(newLink->Owner(), form.get());

    // Written again, the layout is the same bytes.
    Template()->SaveToFile();
    EXPECT_EQ(ReadFileBytes(path), saved);
}

INSTANTIATE_TEST_SUITE_P(Forms, TemplateIO, ::testing::Values(ftBinary, ftASCII),
                         [](const ::testing::TestParamInfo<TppFormatType>& info) {
                             // The name becomes the end of the test's name, where googletest
                             // accepts only letters, digits and underscores.
                             return std::string(info.param == ftBinary ? "Binary" : "Text");
                         });

// Loads text into a template set to binary. The load has to tell the form from the bytes, and must
// not take the format, file name or record name from what it reads.
TEST_F(TemplateTest, LoadingKeepsTheTemplatesOwnSettings) {
    // A template saved as text, loaded while the template says binary: the next save is
    // binary again, and the file name is the one the template had.
    const QByteArray text = SaveBytes(ftASCII);
    ASSERT_TRUE(text.startsWith("object "));
    Template()->SetFormat(ftBinary);
    Template()->SetFileName(QStringLiteral("elsewhere.rtm"));
    Template()->DatabaseSettings()->SetName(QStringLiteral("Orders"));
    TBytesStream stream(text);
    Template()->LoadFromStream(stream);
    EXPECT_EQ(Template()->Format(), ftBinary);
    EXPECT_EQ(Template()->FileName(), QStringLiteral("elsewhere.rtm"));
    EXPECT_EQ(Template()->DatabaseSettings()->Name(), QStringLiteral("Orders"));
    // Asks for the template's present format instead of naming one, so the bytes show what the
    // next save would use.
    EXPECT_TRUE(SaveBytes(Template()->Format()).startsWith("TPF0"));
}

TEST_F(TemplateTest, BytesInFrontOfTheStreamBelongToTheCaller) {
    // Saving with an Offset leaves room that a handler fills; loading finds the stream
    // after it, and Offset shows its value from before the load.
    Template()->SetOffset(8);
    // Goes back to the front and fills exactly the eight bytes that the Offset leaves free, so
    // TPF0 follows directly after HEADER!!.
    Template()->OnStreamReady = TppTemplateStreamEvent::FromFunction([](TObject*, TStream* s) {
        s->SetPosition(0);
        s->WriteByteArray("HEADER!!");
    });
    TMemoryStream stream;
    Template()->SaveToStream(stream);
    ASSERT_TRUE(stream.Bytes().startsWith("HEADER!!TPF0"));
    const QByteArray before = Snapshot();
    ChangeLayout();
    // The save leaves the position behind the header. The load starts from the front and gets past
    // the eight bytes by means of Offset.
    stream.SetPosition(0);
    Template()->LoadFromStream(stream);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Template()->Offset(), 8);

    // A file that holds the stream's position in its first four bytes loads with Offset 0.
    QByteArray file(4, '\0');
    // The template starts at byte 24: 4 bytes for this number and 20 of filler. It is written low
    // byte first, and mid(8) below drops the old header so that TPF0 lands exactly there.
    qToLittleEndian<qint32>(24, file.data());
    file += QByteArray(20, 'z') + stream.Bytes().mid(8);
    Template()->SetOffset(0);
    // Taken anew because Offset has changed since the first snapshot; the load is compared with
    // the settings it starts from.
    const QByteArray withoutOffset = Snapshot();
    ChangeLayout();
    TBytesStream positioned(file);
    Template()->LoadFromStream(positioned);
    EXPECT_EQ(Snapshot(), withoutOffset);
    EXPECT_EQ(Template()->Offset(), 0);
}

TEST_F(TemplateTest, TheReportAndTheDesignerHearOfLoadsAndSaves) {
    auto* designer = NewObject<TRecordingDesigner>(form.get());
    designer->SetName(QStringLiteral("Designer1"));
    report->SetReportDesigner(designer);
    // Made before the messages are cleared, so that what this save tells the designer is not
    // counted with the load.
    const QByteArray bytes = SaveBytes(ftBinary);
    designer->messages.clear();

    QStringList heard;
    TppDesignState whileReading = 0;
    Template()->OnReadingStream =
        TppTemplateStreamEvent::FromFunction([&](TObject* sender, TStream*) {
            EXPECT_EQ(sender, Template());
            // The state is copied while the handler runs, since the loading flag is gone again
            // once LoadFromStream returns.
            whileReading = report->DesignState();
            heard << QStringLiteral("reading");
        });
    Template()->OnLayoutLoaded = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, report);
        heard << QStringLiteral("loaded");
    });
    Template()->ForwardedOnLayoutLoaded =
        TNotifyEvent::FromFunction([&](TObject*) { heard << QStringLiteral("forwarded"); });
    TBytesStream stream(bytes);
    Template()->LoadFromStream(stream);
    EXPECT_TRUE(whileReading & pppcTemplateLoading);
    EXPECT_FALSE(report->InDesignState(pppcTemplateLoading));
    EXPECT_EQ(heard, (QStringList{"reading", "loaded", "forwarded"}));
    // This message has to be the first; the next check asks only that the other one occurs,
    // whatever else is sent around it.
    EXPECT_EQ(designer->messages.first(), QStringLiteral("1146 rptOrders"));
    EXPECT_TRUE(designer->messages.contains(QStringLiteral("1147 rptOrders")));

    designer->messages.clear();
    TppDesignState whileWriting = 0;
    Template()->OnLayoutSaving = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, report);
        heard << QStringLiteral("saving");
    });
    Template()->OnStreamReady = TppTemplateStreamEvent::FromFunction(
        [&](TObject*, TStream*) { whileWriting = report->DesignState(); });
    // Run for its events alone; the bytes are not needed.
    SaveBytes(ftBinary);
    EXPECT_TRUE(whileWriting & pppcTemplateSaving);
    EXPECT_FALSE(report->InDesignState(pppcTemplateSaving));
    // The whole list is compared, so a save sends this one message and changing the format back
    // and forth adds none.
    EXPECT_EQ(designer->messages, (QStringList{"1156 rptOrders"}));
    EXPECT_EQ(heard.last(), QStringLiteral("saving"));

    // A new file name is shown by the designer.
    designer->messages.clear();
    Template()->SetFileName(QStringLiteral("other.rtm"));
    // Nothing follows the number here, unlike the messages above, which carry the report's name.
    EXPECT_EQ(designer->messages, (QStringList{"1124 "}));
    // Detached so that the report no longer refers to the designer when the window is torn down.
    report->SetReportDesigner(nullptr);
}

// A load during printing returns without an error and without effect. The layout is changed first,
// so a load that did go through would show in the snapshot.
TEST_F(TemplateTest, NothingHappensWhileTheReportPrints) {
    const QByteArray bytes = SaveBytes(ftBinary);
    ChangeLayout();
    const QByteArray before = Snapshot();
    bool loaded = false;
    Template()->OnLayoutLoaded = TNotifyEvent::FromFunction([&](TObject*) { loaded = true; });
    report->SetPrinting(true);
    TBytesStream stream(bytes);
    Template()->LoadFromStream(stream);
    report->SetPrinting(false);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(loaded);
}

// New is checked with both kinds of storage: each time the name belonging to the storage in use is
// emptied. The second call also runs on a report that is already cleared.
TEST_F(TemplateTest, NewLeavesTheDefaultBandsAndNoName) {
    auto* designer = NewObject<TRecordingDesigner>(form.get());
    report->SetReportDesigner(designer);
    Template()->SetFileName(QStringLiteral("orders.rtm"));
    designer->messages.clear();
    bool cleared = false;
    Template()->OnLayoutCleared = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, Template());
        cleared = true;
    });
    Template()->New();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(report->GroupCount(), 0);
    ASSERT_EQ(report->BandCount(), 3);
    // The bands stay, but the labels that SetUp put on them are gone.
    for (int i = 0; i < report->BandCount(); ++i)
        EXPECT_EQ(report->Bands(i)->GetObjectCount(), 0);
    EXPECT_TRUE(Template()->FileName().isEmpty());
    // These two messages enclose the clearing: one is sent before anything else, the other after
    // everything else.
    EXPECT_EQ(designer->messages.first(), QStringLiteral("1154 rptOrders"));
    EXPECT_EQ(designer->messages.last(), QStringLiteral("1155 rptOrders"));
    report->SetReportDesigner(nullptr);

    // With database storage the record's name goes instead.
    Template()->SetSaveTo(stDatabase);
    Template()->SetFileName(QStringLiteral("kept.rtm"));
    Template()->DatabaseSettings()->SetName(QStringLiteral("Orders"));
    Template()->New();
    EXPECT_TRUE(Template()->DatabaseSettings()->Name().isEmpty());
    EXPECT_EQ(Template()->FileName(), QStringLiteral("kept.rtm"));
}

TEST_F(TemplateTest, BackgroundPrintingCopiesTheReportWithoutTouchingIt) {
    // The copy is no save: the user's unsaved changes stay marked, and the forwarded
    // handlers (the designer's) hear nothing of it.
    report->SetModified(true);
    // Counts calls of either forwarded handler; it is read after both the save and the load, so it
    // covers the whole copy.
    int forwarded = 0;
    Template()->ForwardedOnStreamReady =
        TppTemplateStreamEvent::FromFunction([&](TObject*, TStream*) { ++forwarded; });
    Template()->ForwardedOnLayoutLoaded =
        TNotifyEvent::FromFunction([&](TObject*) { ++forwarded; });
    TMemoryStream copy;
    TppReportTemplateRTTI::SaveToStream(report, copy);
    EXPECT_TRUE(report->Modified());
    // Forwarding has to be on after the copy, or the designer would miss later saves and loads.
    EXPECT_TRUE(Template()->ForwardEvents());
    ASSERT_TRUE(copy.Bytes().startsWith("TPF0"));

    auto* other = MakeReport("rptCopy");
    // Saving left the position at the end of the stream, where a load would find nothing.
    copy.SetPosition(0);
    TppReportTemplateRTTI::LoadFromStream(other, copy);
    EXPECT_EQ(other->BandCount(), report->BandCount());
    EXPECT_EQ(other->GroupCount(), 1);
    EXPECT_EQ(forwarded, 0);

    // Without a template nothing happens.
    TppReportTemplateRTTI::SaveToStream(form.get(), copy);
}

// Reaches the template through names given as text, as code without the C++ type at hand would: it
// sets the file name, reads properties back and calls the save.
TEST_F(TemplateTest, ByNameAccessDescribesAndDrivesTheTemplate) {
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(Template()->ClassType());
    ASSERT_TRUE(rtti);
    const QString path = FilePath(QStringLiteral("byname.rtm"));
    EXPECT_TRUE(rtti->SetPropValueFromString(Template(), QStringLiteral("FileName"), path));
    // With a file as storage, the description is the file name just set.
    EXPECT_EQ(rtti->GetPropValueAsString(Template(), QStringLiteral("Description")), path);
    EXPECT_EQ(rtti->GetPropValueAsString(Template(), QStringLiteral("FileExtension")),
              QStringLiteral("rtm"));
    TraValue value;
    // An ASSERT, because std::get throws if the value does not hold an object pointer.
    ASSERT_TRUE(rtti->GetPropValue(Template(), QStringLiteral("Report"), value));
    EXPECT_EQ(std::get<TObject*>(value), report);
    ASSERT_TRUE(rtti->GetPropValue(Template(), QStringLiteral("Root"), value));
    EXPECT_EQ(std::get<TObject*>(value), form.get());
    for (const char* readOnly :
         {"Description", "Owner", "Root", "ReadOnly", "Report", "DatabaseSettings"}) {
        TraPropDescription desc;
        ASSERT_TRUE(
            rtti->GetPropDescription(Template()->ClassType(), QLatin1String(readOnly), desc))
            << readOnly;
        EXPECT_TRUE(desc.ReadOnly) << readOnly;
    }
    // The lower-case name still finds SaveToFile, so method lookup ignores case. The file goes to
    // the path set by name above.
    EXPECT_TRUE(rtti->CallMethod(Template(), QStringLiteral("savetofile"), nullptr));
    EXPECT_FALSE(ReadFileBytes(path).isEmpty());
    // The file exists by now and can be written, and the Boolean comes back as the word False.
    EXPECT_EQ(rtti->GetPropValueAsString(Template(), QStringLiteral("ReadOnly")),
              QStringLiteral("False"));
}

} // namespace

namespace {

// The window text below has no bands, group or labels of its own, so whatever the checks find
// there was loaded from the file. The file must therefore be saved before ReadForm runs.
TEST_F(TemplateTest, AReportThatKeepsItsLayoutAsATemplateLoadsItWhenStreamedIn) {
    const QString path = FilePath(QStringLiteral("stored.rtm"));
    Template()->SetFileName(path);
    Template()->SaveToFile();
    // A window that holds only the report's settings: the layout comes from the file.
    const QByteArray window = QStringLiteral("object Form1: TPipelineForm\r\n"
                                             "  object rptOrders: TtsReport\r\n"
                                             "    SaveAsTemplate = True\r\n"
                                             "    Template.FileName = '%1'\r\n"
                                             "  end\r\n"
                                             "end\r\n")
                                  .arg(path)
                                  .toUtf8();
    TOwned<TPipelineForm> copy = ReadForm(window);
    auto* read = dynamic_cast<TtsReport*>(copy->FindComponent(QStringLiteral("rptOrders")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->BandCount(), report->BandCount());
    EXPECT_EQ(read->GroupCount(), 1);
    EXPECT_TRUE(copy->FindComponent(QStringLiteral("Amount1")));
    EXPECT_EQ(read->Template()->FileName(), path);
    // Taking the layout from its file while the window is read does not count as a change by the
    // user.
    EXPECT_FALSE(read->Modified());
}

} // namespace

namespace {

// AssignKeepLocation takes format, offset and handlers from the source but leaves the file and
// record names; AssignWithEvents then brings the file name over too.
TEST_F(TemplateTest, AssigningKeepsTheLocationWhenAsked) {
    auto* other = MakeReport("rptOther");
    auto* source = dynamic_cast<TppTemplate*>(other->Template());
    source->SetFileName(QStringLiteral("other.rtm"));
    source->DatabaseSettings()->SetName(QStringLiteral("Other"));
    source->SetFormat(ftASCII);
    source->SetOffset(12);
    int loaded = 0;
    source->ForwardedOnLayoutLoaded = TNotifyEvent::FromFunction([&](TObject*) { ++loaded; });
    Template()->SetFileName(QStringLiteral("mine.rtm"));
    Template()->DatabaseSettings()->SetName(QStringLiteral("Mine"));

    Template()->AssignKeepLocation(source);
    EXPECT_EQ(Template()->FileName(), QStringLiteral("mine.rtm"));
    EXPECT_EQ(Template()->DatabaseSettings()->Name(), QStringLiteral("Mine"));
    EXPECT_EQ(Template()->Format(), ftASCII);
    EXPECT_EQ(Template()->Offset(), 12);
    ASSERT_TRUE(Template()->ForwardedOnLayoutLoaded.Assigned());

    Template()->AssignWithEvents(source);
    EXPECT_EQ(Template()->FileName(), QStringLiteral("other.rtm"));
    // The assignment brought 12 over from the source; with 0 the stream begins with the template
    // itself.
    Template()->SetOffset(0);
    TBytesStream stream(SaveBytes(ftBinary));
    Template()->LoadFromStream(stream);
    // The handler was set on the other report's template, yet it runs for a load into this one,
    // and just once.
    EXPECT_EQ(loaded, 1) << "the handlers came along";
}

} // namespace
