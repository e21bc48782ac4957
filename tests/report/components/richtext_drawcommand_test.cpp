// The rich text draw command as page archives carry it: its values and RTF text streamed
// and read back, damaged RTF values refused, copies and comparisons, by-name access.
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/foundation/borders.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The CR LF pairs mean nothing to an RTF reader, but they are bytes of the stream, so a text that
// is streamed or copied must keep them. The comparison test swaps them for other bytes of the same
// length.
const QByteArray kPlainReceipt =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\pard\\qc\\b Receipt\\b0\\par\r\n"
    "Received from \\i Ann Smith\\i0  the sum of $1,250.00.\\par\r\n}";

// Clears first because writing alone does not remove what the stream already holds; the rest of a
// longer, older text would stay behind the new one.
void SetRtf(TppDrawRichText* command, const QByteArray& rtf) {
    command->RichTextStream()->Clear();
    command->RichTextStream()->WriteByteArray(rtf);
}

// Sets values that differ from those of a fresh command, so that a property lost in streaming or
// copying shows up. The caller owns the result unless it hands it to a page.
TppDrawRichText* NewBorderedRichText(const QByteArray& rtf = kPlainReceipt) {
    auto* c = NewObject<TppDrawRichText>(nullptr);
    c->SetBounds(6350, 12700, 101600, 25400);
    c->Border()->SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    c->Border()->SetWeight(1.5f);
    c->SetClickable(true);
    c->SetColor(0x00E0FFFF);
    // Positions count the characters of the plain text, not the bytes of the RTF. "Receipt" and
    // its paragraph end take 0 to 7, so 8 is the R of "Received" and 52 is the full stop after the
    // amount.
    c->SetStartCharPos(8);
    c->SetEndCharPos(52);
    c->SetTransparent(true);
    SetRtf(c, rtf);
    return c;
}

// Hands out the bytes rather than the stream, whose position is at its end after writing. Readers
// wrap them in a stream of their own and begin at the start.
QByteArray Binary(TComponent* component) {
    TMemoryStream stream;
    WriteComponentToStream(stream, component);
    return stream.Bytes();
}

QString RichTextAsText(TComponent* component) {
    TBytesStream binary(Binary(component));
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return QString::fromUtf8(text.Bytes());
}

TComponent* FromText(const QString& form) {
    TBytesStream text(form.toUtf8());
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    // Converting leaves the stream at its end, so without going back the reader would find nothing
    // to read.
    binary.SetPosition(0);
    return ReadComponentFromStream(binary);
}

// Gives null when the component read back is of another class. The caller owns the result.
TppDrawRichText* RoundTrip(TppDrawRichText* command) {
    TBytesStream stream(Binary(command));
    return dynamic_cast<TppDrawRichText*>(ReadComponentFromStream(stream));
}

TEST(DrawRichText, StreamsBackFieldByField) {
    TOwned<TppDrawRichText> original(NewBorderedRichText());
    TOwned<TppDrawRichText> back(RoundTrip(original.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Left(), 6350);
    EXPECT_EQ(back->Top(), 12700);
    EXPECT_EQ(back->Width(), 101600);
    EXPECT_EQ(back->Height(), 25400);
    EXPECT_TRUE(back->Border()->Visible());
    EXPECT_EQ(back->Border()->Weight(), 1.5f);
    // Checked on its own because IsEqual does not look at it: two commands that differ only in
    // Clickable compare as equal.
    EXPECT_TRUE(back->Clickable());
    EXPECT_EQ(back->DataType(), dtBLOB);
    EXPECT_EQ(back->Color(), 0x00E0FFFF);
    EXPECT_EQ(back->StartCharPos(), 8);
    EXPECT_EQ(back->EndCharPos(), 52);
    EXPECT_TRUE(back->Transparent());
    EXPECT_EQ(back->RichTextStream()->Bytes(), kPlainReceipt);
    // Comes after the single fields, so that a failure above has already told which value was
    // lost.
    EXPECT_TRUE(original->IsEqual(back.get()));
}

TEST(DrawRichText, AFreshCommandWritesItsRangeAndAnEmptyText) {
    TOwned<TppDrawRichText> fresh(NewObject<TppDrawRichText>(nullptr));
    EXPECT_EQ(fresh->StartCharPos(), -1);
    EXPECT_EQ(fresh->EndCharPos(), -1);
    EXPECT_FALSE(fresh->Transparent());
    EXPECT_EQ(fresh->DataType(), dtBLOB);
    const QString text = RichTextAsText(fresh.get());
    // The range and colour have no default and are always written; the text always is.
    EXPECT_TRUE(text.contains("StartCharPos = -1")) << text.toStdString();
    EXPECT_TRUE(text.contains("EndCharPos = -1"));
    EXPECT_TRUE(text.contains("Color = clWhite"));
    // Four zero bytes: the length of an empty text, with nothing after it.
    EXPECT_TRUE(text.contains("RTFStream = {00000000}")) << text.toStdString();
    EXPECT_FALSE(text.contains("DataType"));
    EXPECT_FALSE(text.contains("Transparent"));
    TOwned<TppDrawRichText> back(RoundTrip(fresh.get()));
    EXPECT_EQ(back->RichTextStream()->Size(), 0);
    EXPECT_EQ(back->StartCharPos(), -1);
}

// In the stream the property is the byte 09 for the nine letters of its name, the name, 0A for a
// binary value, and that value's size of 9, which is the four bytes of length plus five of text.
// The lengths 15 and 9 given to QByteArray keep the zero bytes, which would otherwise end the
// strings. The second literal is split because "abcde" would be read as further digits of \x00.
TEST(DrawRichText, TheRTFValueIsItsLengthThenItsBytes) {
    TOwned<TppDrawRichText> command(NewObject<TppDrawRichText>(nullptr));
    SetRtf(command.get(), "abcde");
    // The binary value: its own size (9), then 05 00 00 00 and the five bytes.
    const QByteArray value =
        QByteArray("\x09RTFStream\x0A\x09\x00\x00\x00", 15) + QByteArray("\x05\x00\x00\x00"
                                                                         "abcde",
                                                                         9);
    EXPECT_TRUE(Binary(command.get()).contains(value)) << Binary(command.get()).toHex(' ').data();
}

// The first four bytes of a value are the length, lowest byte first. The cases announce six bytes
// where five follow, announce -1, and stop after two bytes of the length itself.
struct DamagedCase {
    const char* name;
    const char* value; // hexadecimal bytes of the RTFStream value
};

TEST(DrawRichText, ADamagedTextIsRefusedWithAClearError) {
    const DamagedCase cases[] = {
        {"LengthBeyondTheBytes", "0600000061626364 65"},
        {"NegativeLength", "FFFFFFFF616263"},
        {"NoRoomForTheLength", "0500"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString form =
            QStringLiteral("object TppDrawRichText\n  RTFStream = {%1}\nend\n").arg(c.value);
        try {
            TOwned<TComponent> read(FromText(form));
            // ADD_FAILURE does not end the test, so the remaining cases still run. An exception of
            // another class is not caught here and fails the test as a whole.
            ADD_FAILURE() << "read without an error";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().contains("TppDrawRichText.ReadRTFStream: the RTF text is "
                                             "damaged"))
                << e.Message().toStdString();
        }
    }
    // A length shorter than the bytes takes what it announces.
    TOwned<TComponent> read(
        FromText("object TppDrawRichText\n  RTFStream = {02000000616263}\nend\n"));
    // The length says 2 and three bytes follow: 61 and 62 are read as "ab" and 63 is left out.
    EXPECT_EQ(dynamic_cast<TppDrawRichText*>(read.get())->RichTextStream()->Bytes(), "ab");
}

TEST(DrawRichText, TravelsInAPageArchive) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    // Added before the rich text, so that the rich text has to come back as command 1 and a change
    // of order would be noticed.
    auto* text = NewObject<TppDrawText>(page.get());
    text->SetText(QStringLiteral("Receipt"));
    text->SetPage(page.get());
    TppDrawRichText* rich = NewBorderedRichText();
    // Owner and page are set separately: InsertComponent makes the page the owner, so no TOwned is
    // needed here, and SetPage puts the command among those the page draws.
    page->InsertComponent(rich);
    rich->SetPage(page.get());

    TBytesStream stream(Binary(page.get()));
    TOwned<TComponent> read(ReadComponentFromStream(stream));
    auto* back = dynamic_cast<TppPage*>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetDrawCommandCount(), 2);
    auto* command = dynamic_cast<TppDrawRichText*>(back->GetDrawCommand(1));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Page(), back);
    EXPECT_TRUE(command->IsEqual(rich));
    EXPECT_EQ(command->RichTextStream()->Bytes(), kPlainReceipt);
}

TEST(DrawRichText, AssignCopiesTheTextInPlaceOfItsOwn) {
    TOwned<TppDrawRichText> source(NewBorderedRichText());
    TOwned<TppDrawRichText> copy(NewObject<TppDrawRichText>(nullptr));
    // Longer than plain leftovers would need to be noticed: the text must be replaced as a whole,
    // not written over the start of the old one.
    SetRtf(copy.get(), "{\\rtf1 an older and longer text that must not stay behind}");
    copy->Assign(source.get());
    EXPECT_EQ(copy->RichTextStream()->Bytes(), kPlainReceipt);
    EXPECT_TRUE(copy->IsEqual(source.get()));
    EXPECT_EQ(copy->Border()->Weight(), 1.5f);

    // From another kind of command only the draw command's own values come.
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    // Left, top, width and height in that order, so the width of 3 expected below can have come
    // only from this command. The range and the RTF text still hold what the first Assign brought.
    text->SetBounds(1, 2, 3, 4);
    copy->Assign(text.get());
    EXPECT_EQ(copy->Width(), 3);
    EXPECT_EQ(copy->StartCharPos(), 8);
    EXPECT_EQ(copy->RichTextStream()->Bytes(), kPlainReceipt);
}

TEST(DrawRichText, ComparingCommands) {
    struct Case {
        const char* what;
        std::function<void(TppDrawRichText*)> change;
        bool equal;
    };
    QByteArray sameSize = kPlainReceipt;
    // "Bob" is as long as "Ann", so comparing the sizes of the streams cannot tell the texts
    // apart; their bytes must be compared.
    sameSize.replace("Ann", "Bob");
    const Case cases[] = {
        {"the same", [](TppDrawRichText*) {}, true},
        {"text of the same size", [&](TppDrawRichText* c) { SetRtf(c, sameSize); }, false},
        {"lines ending otherwise, same size",
         [](TppDrawRichText* c) {
             QByteArray rtf = kPlainReceipt;
             rtf.replace("\r\n", "\n\n");
             SetRtf(c, rtf);
         },
         false},
        {"colour", [](TppDrawRichText* c) { c->SetColor(clRed); }, false},
        {"start", [](TppDrawRichText* c) { c->SetStartCharPos(9); }, false},
        {"end", [](TppDrawRichText* c) { c->SetEndCharPos(53); }, false},
        {"transparency", [](TppDrawRichText* c) { c->SetTransparent(false); }, false},
        {"position", [](TppDrawRichText* c) { c->SetTop(0); }, false},
        {"clickable only", [](TppDrawRichText* c) { c->SetClickable(false); }, true},
    };
    TOwned<TppDrawRichText> base(NewBorderedRichText());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh command, so no difference carries over from the case before.
        // Both directions are checked because the answer must not depend on which command is
        // asked.
        TOwned<TppDrawRichText> other(NewBorderedRichText());
        c.change(other.get());
        EXPECT_EQ(base->IsEqual(other.get()), c.equal);
        EXPECT_EQ(other->IsEqual(base.get()), c.equal);
    }
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    // With the same position and size, the class alone has to make the two unequal.
    text->SetBounds(base->Left(), base->Top(), base->Width(), base->Height());
    EXPECT_FALSE(base->IsEqual(text.get()));
    EXPECT_FALSE(base->IsEqual(nullptr));
}

TEST(DrawRichText, ByNameColourTravelsWhole) {
    TOwned<TppDrawRichText> command(NewBorderedRichText());
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(command->ClassType());
    ASSERT_EQ(rtti, TraTppDrawRichTextRTTI::Class());
    TraPropDescription desc;
    // Asks for "color" in small letters although the property is listed as "Color": names are
    // matched without regard to case.
    ASSERT_TRUE(rtti->GetPropDescription(command->ClassType(), QStringLiteral("color"), desc));
    EXPECT_EQ(desc.EnumTypeName, "TColor");
    EXPECT_FALSE(desc.ReadOnly);
    TraPropList names;
    rtti->GetPropList(command.get(), &names);
    EXPECT_GE(names.IndexOf(QStringLiteral("Color")), 0);

    TraValue value;
    // Has to succeed before the value is read, since std::get throws if the value holds anything
    // but a 32-bit integer. For the same reason the value set below is given exactly that type.
    ASSERT_TRUE(rtti->GetPropValue(command.get(), QStringLiteral("Color"), value));
    EXPECT_EQ(std::get<std::int32_t>(value), 0x00E0FFFF);
    ASSERT_TRUE(rtti->SetPropValue(command.get(), QStringLiteral("Color"),
                                   TraValue(std::int32_t{0x00123456})));
    EXPECT_EQ(command->Color(), 0x00123456);
}

} // namespace
