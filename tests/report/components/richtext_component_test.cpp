// Rich text components as report objects: streamed with their layout and read back with
// the RTF text and its formatting, the text as RTF, plain text and files, by-name access,
// the page record, and the data-aware component's sources of text.
#include "richtext_report.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "report/components/richtext/richtextrtti.h"
#include "report/foundation/borders.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/cache/cachemanager.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

// Answers the text event of the rich text components with its text.
class TTextListener : public TppCommunicator {
    // Declares the class to the platform's class system and needs the matching RL_DEFINE_CLASS
    // outside the class.
    RL_CLASS(TTextListener, TppCommunicator)
public:
    // The mask names the one event that EventNotify answers.
    explicit TTextListener(TComponent* owner) : TppCommunicator(owner) {
        EventMask().set(ppevGetText);
    }
    // The answer goes back through parameter 0, which the event's description marks as a var
    // parameter. Other events leave their parameters untouched.
    void EventNotify(TppCommunicator*, int eventID, TraParamList* params) override {
        if (eventID == ppevGetText) params->WriteParamValue(0, TraValue(text));
    }
    QString text = QStringLiteral("{\\rtf1 From the listener}");
};
RL_DEFINE_CLASS(TTextListener) {}

namespace {

// Sizes are in half points, so fs28 is 14 and fs20 is 10 points. The word café is written with a
// code page byte and the euro sign as a Unicode escape with a question mark as fallback. After Ann
// come two spaces: the first ends the control word and the second is text. The last paragraph
// names no font and keeps Times New Roman, because pard resets only paragraph settings.
const QByteArray kLetter =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}})"
    R"({\colortbl ;\red200\green0\blue0;})"
    R"(\pard\qc\b\fs28 Receipt\b0\par)"
    R"(\pard\f1\fs20 Received from \i Ann\i0  the sum of \cf1 $1,250.00\cf0 , caf\'e9 \u8364?.\par)"
    R"(\pard\qr Thank you.})";

class RichTextComponent : public RichTextReportTest {
protected:
    // Gives null both for a missing name and for a component of another class, so callers assert
    // the result before using it.
    template <class T> T* Find(TComponent* root, const char* name) {
        return dynamic_cast<T*>(root->FindComponent(QString::fromLatin1(name)));
    }
    // The selection's attributes over the first occurrence of text.
    static TTextAttributes* At(TCustomRichEdit* edit, const QString& text) {
        edit->SetSelStart(edit->FindText(text, 0, -1, {}));
        edit->SetSelLength(static_cast<int>(text.size()));
        return edit->SelAttributes();
    }
};

TEST_F(RichTextComponent, StreamedLayoutsReadBackWithTheirTextAndFormatting) {
    // The pipeline is streamed with the form, so the read form must hold its own one under the
    // same name.
    TppTestPipeline* notes = Make("plNotes", {{"Body", dtMemo}}, {});
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000, phDynamic);
    TppRichText* letter = AddRichText(detail, "Letter", 2000, kLetter);
    letter->SetMailMerge(true);
    letter->SetKeepTogether(true);
    letter->SetColor(0x00C0FFFF);
    letter->Border()->SetBorderPositions({bpLeft, bpBottom});
    letter->SetmmBottomOffset(1500);
    letter->SetUserName(QStringLiteral("LetterOfThanks"));
    // The data-aware text gets no RTF of its own. What has to survive for it is the link to the
    // pipeline and the field name.
    auto* notesText = AddRichText<TppDBRichText>(detail, "Notes", 15000, {});
    notesText->SetDataPipeline(notes);
    notesText->SetDataField(QStringLiteral("Body"));
    notesText->SetAutoDisplay(false);
    notesText->SetTransparent(true);
    // A reference from one component to another, which reading has to resolve to the new form's
    // letter and not to this one.
    notesText->SetShiftRelativeTo(letter);

    const QByteArray text = ToText(form.get());
    TOwned<TPipelineForm> read = ReadForm(text);

    auto* readLetter = Find<TppRichText>(read.get(), "Letter");
    auto* readNotes = Find<TppDBRichText>(read.get(), "Notes");
    ASSERT_NE(readLetter, nullptr);
    ASSERT_NE(readNotes, nullptr);
    // The RTF is compared as stored and then as plain text, so a change of encoding can be told
    // from a loss of text.
    EXPECT_EQ(readLetter->StoredRichText(), letter->StoredRichText());
    EXPECT_EQ(readLetter->PlainText(), letter->PlainText());
    EXPECT_TRUE(readLetter->PlainText().contains(QStringLiteral("café €.")));
    EXPECT_TRUE(readLetter->MailMerge());
    EXPECT_TRUE(readLetter->KeepTogether());
    EXPECT_TRUE(readLetter->Stretch());
    EXPECT_EQ(readLetter->Color(), TColor(0x00C0FFFF));
    EXPECT_EQ(readLetter->Border()->BorderPositions(), (TppBorderPositions{bpLeft, bpBottom}));
    EXPECT_EQ(readLetter->mmBottomOffset(), 1500);
    EXPECT_EQ(readLetter->GetUserName(), QStringLiteral("LetterOfThanks"));
    // The caption was never set: it follows the user name.
    EXPECT_EQ(readLetter->Caption(), QStringLiteral("LetterOfThanks"));
    EXPECT_EQ(readLetter->mmTop(), 2000);
    // Compared by pointer with the pipeline found in the read form, which proves that the link
    // does not lead back to the original.
    EXPECT_EQ(readNotes->GetDataPipeline(), Find<TppDataPipeline>(read.get(), "plNotes"));
    EXPECT_EQ(readNotes->DataField(), QStringLiteral("Body"));
    EXPECT_FALSE(readNotes->AutoDisplay());
    EXPECT_TRUE(readNotes->Transparent());
    EXPECT_EQ(readNotes->ShiftRelativeTo(), readLetter);

    // The formatting came through.
    TCustomRichEdit* edit = readLetter->RichEdit();
    TTextAttributes* title = At(edit, QStringLiteral("Receipt"));
    EXPECT_TRUE(title->Style().Contains(fsBold));
    EXPECT_EQ(title->Size(), 14);
    // Refers to the paragraph of the selection that At has just left on the title.
    EXPECT_EQ(edit->Paragraph()->Alignment(), taCenter);
    EXPECT_TRUE(At(edit, QStringLiteral("Ann"))->Style().Contains(fsItalic));
    // The red part sits in the lowest byte of the colour: 200 is C8 in hexadecimal.
    EXPECT_EQ(At(edit, QStringLiteral("$1,250.00"))->Color(), TColor(0x000000C8));
    TTextAttributes* body = At(edit, QStringLiteral("Thank you."));
    // The font was set in the paragraph before, so this also checks that it carries over a
    // paragraph end.
    EXPECT_EQ(body->Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(body->Size(), 10);
    EXPECT_EQ(edit->Paragraph()->Alignment(), taRightJustify);
    // Written again, the layout reads the same.
    EXPECT_EQ(ToText(read.get()), text);
}

struct TextCase {
    const char* name;
    QString text;
    QString plain; // the whole text, the final paragraph end included
    bool rtf;      // GetRichText answers RTF
};

// Google Test finds this by the argument's type and prints the case's name instead of its raw
// bytes. It must stay in the same namespace as TextCase.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextAsText : public RichTextReportTest, public ::testing::WithParamInterface<TextCase> {};

// Sets a text, checks its plain form, then loads the RTF read back into a second component. The
// second load shows that the RTF is complete in itself and not merely equal to what is stored.
TEST_P(RichTextAsText, SetAndReadBack) {
    const TextCase& c = GetParam();
    // The component starts without text, so what is read back comes from SetRichText alone.
    TppRichText* r =
        AddRichText(AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000), "Rich1", 0, {});
    r->SetRichText(c.text);
    EXPECT_EQ(r->PlainText(), c.plain);
    const QString rtf = r->GetRichText();
    // Plain text is turned into RTF once it is set. Only the empty text is given back without an
    // RTF header.
    EXPECT_EQ(rtf.startsWith(QLatin1String("{\\rtf")), c.rtf) << rtf.toStdString();
    EXPECT_EQ(rtf, r->StoredRichText());
    // The text read back loads to the same text.
    TppRichText* copy = AddRichText(r->Band(), "Rich2", 0, {});
    copy->SetRichText(rtf);
    EXPECT_EQ(copy->PlainText(), c.plain);
}

// Paragraph ends read back as a single carriage return, and the last one is counted too: a line
// break of two characters becomes one, and an empty text reads as one carriage return. In the
// first case the space after the tab control word only ends that word, so no space stands before
// "end".
INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextAsText,
    ::testing::Values(
        TextCase{"Rtf",
                 QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Tab\\b0\\tab end}"),
                 QStringLiteral("Tab\tend\r"), true},
        // A byte above 127 in the RTF is taken in the document's code page.
        TextCase{"RtfWithAnEightBitByte", QStringLiteral("{\\rtf1\\ansi caf\u00e9}"),
                 QStringLiteral("caf\u00e9\r"), true},
        TextCase{"PlainText", QStringLiteral("Plain € text\r\nsecond line"),
                 QStringLiteral("Plain € text\rsecond line\r"), true},
        TextCase{"Empty", QString(), QStringLiteral("\r"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextComponent, FilesSaveAndLoadTheRtfText) {
    // The directory and the saved file are removed when this object goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("letter.rtf"));
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    TppRichText* r = AddRichText(detail, "Rich1", 0, kLetter);
    r->SaveToFile(file);
    TppRichText* loaded = AddRichText(detail, "Rich2", 0, {});
    loaded->LoadFromFile(file);
    EXPECT_EQ(loaded->StoredRichText(), r->StoredRichText());
    // A missing file throws, and it must do so before the current text is dropped, as the next
    // check shows.
    EXPECT_THROW(loaded->LoadFromFile(dir.filePath(QStringLiteral("none.rtf"))), Exception);
    EXPECT_EQ(loaded->StoredRichText(), r->StoredRichText()) << "a failed load keeps the text";
}

TEST_F(RichTextComponent, ByNameReadsWritesAndSearchesTheText) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    TppRichText* r = AddRichText(detail, "Rich1", 0, kLetter);
    // The class has no registration of its own here: the lookup gives the one of its custom
    // ancestor.
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(TppRichText::StaticClass());
    ASSERT_EQ(rtti, TraTppCustomRichTextRTTI::Class());

    TraValue value;
    ASSERT_TRUE(rtti->GetPropValue(r, QStringLiteral("PlainText"), value));
    EXPECT_EQ(std::get<QString>(value), r->PlainText());
    // Written in lower case on purpose of the check: names are matched without regard to case.
    ASSERT_TRUE(rtti->GetPropValue(r, QStringLiteral("richtext"), value));
    EXPECT_EQ(std::get<QString>(value), r->StoredRichText());
    ASSERT_TRUE(rtti->GetPropValue(r, QStringLiteral("StartCharPos"), value));
    // No page has been generated yet, so there is no printed range and the start is -1.
    EXPECT_EQ(std::get<std::int32_t>(value), -1);
    // The stream can't be read by name and the end position can't be written. Both attempts return
    // false and throw nothing.
    EXPECT_FALSE(rtti->GetPropValue(r, QStringLiteral("RichTextStream"), value));
    EXPECT_FALSE(rtti->SetPropValue(r, QStringLiteral("EndCharPos"), TraValue(std::int32_t(3))));

    // Select "Ann" and replace it by name.
    const int at = r->FindText(QStringLiteral("Ann"), 0, -1, true, true);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(rtti->SetPropValue(r, QStringLiteral("SelStart"), TraValue(std::int32_t(at))));
    EXPECT_TRUE(rtti->SetPropValue(r, QStringLiteral("SelLength"), TraValue(std::int32_t(3))));
    ASSERT_TRUE(rtti->GetPropValue(r, QStringLiteral("SelText"), value));
    EXPECT_EQ(std::get<QString>(value), QStringLiteral("Ann"));
    // Writing the selected text replaces it in the document, so the plain text changes with it.
    EXPECT_TRUE(rtti->SetPropValue(r, QStringLiteral("SelText"), TraValue(QStringLiteral("Bo"))));
    EXPECT_TRUE(r->PlainText().contains(QStringLiteral("from Bo the sum")));

    // FindText by name: whole words and case as asked.
    struct FindCase {
        const char* search;
        bool wholeWord;
        bool matchCase;
        int expected;
    };
    // Looked up after the replacement, because "Bo" is one character shorter than "Ann" and
    // everything behind it has moved by one.
    const int sum = r->FindText(QStringLiteral("sum"), 0, -1, false, false);
    // "SUM" is found only when case is ignored. "su" is found only when part of a word will do,
    // and then at the same place, since "sum" holds its first occurrence.
    for (const FindCase& f : {FindCase{"SUM", false, false, sum}, FindCase{"SUM", false, true, -1},
                              FindCase{"su", true, false, -1}, FindCase{"su", false, false, sum}}) {
        // The list stores addresses, not values, so the variables live in the loop body until the
        // call is done. Slots 0 to 4 are the arguments in declared order and slot 5 takes the
        // result, and the integers are exactly 32 bits wide to match.
        std::unique_ptr<TraParamList> params = rtti->GetParams(QStringLiteral("FindText"));
        ASSERT_EQ(params->Count(), 6);
        QString search = QString::fromLatin1(f.search);
        std::int32_t start = 0;
        std::int32_t length = -1;
        bool wholeWord = f.wholeWord;
        bool matchCase = f.matchCase;
        std::int32_t result = 0;
        params->SetParamValueAddress(0, &search);
        params->SetParamValueAddress(1, &start);
        params->SetParamValueAddress(2, &length);
        params->SetParamValueAddress(3, &wholeWord);
        params->SetParamValueAddress(4, &matchCase);
        params->SetParamValueAddress(5, &result);
        ASSERT_TRUE(rtti->CallMethod(r, QStringLiteral("FindText"), params.get()));
        EXPECT_EQ(result, f.expected) << f.search << ' ' << f.wholeWord << f.matchCase;
    }

    TraPropDescription desc;
    ASSERT_TRUE(rtti->GetPropDescription(TppRichText::StaticClass(),
                                         QStringLiteral("OnGetRichText"), desc));
    // Ties the event's name to the number a listener puts in its mask.
    EXPECT_EQ(desc.EventID, ppevGetText);
    ASSERT_TRUE(desc.Params);
    // A var parameter is what allows a listener's text to travel back to the component.
    EXPECT_TRUE(desc.Params->GetParamRec(0).IsVar);
    ASSERT_TRUE(rtti->GetPropDescription(TppRichText::StaticClass(),
                                         QStringLiteral("RichTextStrings"), desc));
    EXPECT_EQ(desc.PropClass, TStrings::StaticClass());
    TraPropList list;
    rtti->GetPropList(r, &list);
    // Stretch is not specific to rich text, so the list has to go beyond the members that are.
    for (const char* name : {"PlainText", "FindText", "LoadFromFile", "SaveToRTFStream", "RichText",
                             "MailMerge", "Stretch"})
        EXPECT_GE(list.IndexOf(QLatin1String(name)), 0) << name;
}

// Saves a record before the run and after each page, reads the raw bytes, then goes back to page
// 1. The byte positions are checked directly, so a change to the record's layout fails here.
TEST_F(RichTextComponent, ThePageRecordHoldsTheRangeAndRestoresIt) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    TppRichText* r = AddRichText(detail, "Rich1", 0, NumberedLines(60));
    TOwned<TCacheReport> owner(NewObject<TCacheReport>(nullptr));
    TppCacheManager* records = NewObject<TppCacheManager>(owner.get());
    records->Initialize({r});
    // Page 0 is the state before anything is printed. Without it, the records of the pages would
    // not start at 20 and 40.
    records->SavePage(0);
    int pageNo = 0;
    int firstEnd = 0;
    // The callback holds references to this test's variables, so it is removed again after the
    // run.
    Engine()->pageDone = [&](TppPage*) {
        records->SavePage(++pageNo);
        // The end of the first page is taken during the run, because the second page overwrites
        // it.
        if (pageNo == 1) firstEnd = r->EndCharPos();
    };
    Engine()->Run();
    Engine()->pageDone = nullptr;
    ASSERT_EQ(pageNo, 2);
    ASSERT_GT(firstEnd, 0);

    ASSERT_EQ(records->StreamCount(), 1);
    // The two positions fill bytes 12 to 19, which makes 20 bytes a record and 60 for the three.
    EXPECT_EQ(records->StreamRecordSize(0), 20);
    TStream* stream = records->GetStream(0);
    stream->SetPosition(0);
    const QByteArray bytes = stream->ReadByteArray(stream->Size());
    ASSERT_EQ(bytes.size(), 60); // the records before the first page and after each page
    const char* first = bytes.constData() + 20;
    const char* second = bytes.constData() + 40;
    EXPECT_EQ(first[0], 1) << "drawn";
    EXPECT_EQ(first[3], 1) << "overflowing";
    EXPECT_EQ(qFromLittleEndian<qint32>(first + 12), 0);
    EXPECT_EQ(qFromLittleEndian<qint32>(first + 16), firstEnd);
    EXPECT_EQ(second[3], 0);
    // The end position is inclusive, so the second page starts one character later and none is
    // printed twice or left out.
    EXPECT_EQ(qFromLittleEndian<qint32>(second + 12), firstEnd + 1);

    // The component still holds the state of page 2 here. Restoring must bring back the overflow
    // and the range of page 1.
    records->RestorePage(1);
    EXPECT_TRUE(r->OverFlow());
    EXPECT_EQ(r->StartCharPos(), 0);
    EXPECT_EQ(r->EndCharPos(), firstEnd);
    records->Free();
}

TEST_F(RichTextComponent, AResetKeepsADesignedTextAndEmptiesADataAwareOne) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    TppRichText* designed = AddRichText(detail, "Rich1", 0, kLetter);
    // Given the same letter as the designed one, so a difference after the reset comes from the
    // class alone.
    auto* data = AddRichText<TppDBRichText>(detail, "Rich2", 0, kLetter);
    designed->Reset();
    data->Reset();
    EXPECT_TRUE(designed->PlainText().startsWith(QStringLiteral("Receipt")));
    // An emptied text still has its final paragraph end.
    EXPECT_EQ(data->PlainText(), QStringLiteral("\r"));
}

TEST_F(RichTextComponent, ADataAwareTextComesFromAListenerOfTheTextEvent) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    // No pipeline or field is set, so the listener is the only source of text.
    auto* r = AddRichText<TppDBRichText>(detail, "Rich1", 0, {});
    TOwned<TTextListener> listener(NewObject<TTextListener>(nullptr));
    r->AddEventSubscriber(listener.get());

    // Asking for the text raises the event and also loads the answer, which is why the plain text
    // below already shows it.
    EXPECT_EQ(r->GetRichText(), QStringLiteral("{\\rtf1 From the listener}"));
    EXPECT_EQ(r->PlainText(), QStringLiteral("From the listener\r"));
    // Switching the field's text off empties it.
    r->SetAutoDisplay(false);
    EXPECT_EQ(r->PlainText(), QStringLiteral("\r"));
    EXPECT_TRUE(r->GetRichTextStream()->Bytes().startsWith("{\\rtf1 From"))
        << "asked again, the listener answers again";
}

} // namespace
