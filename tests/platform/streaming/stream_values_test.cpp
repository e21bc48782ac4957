/*
 * Checks that component properties survive streaming, comparing exact bytes in the binary form and
 * exact lines in the text form. Small holder classes publish properties of different kinds. The
 * tests set values, write the object with WriteBinary, pass the bytes through BinaryToText and
 * TextToBinary, and in several cases read a component back. Cases() supplies one table of values
 * to both the exact-bytes test and the writer-buffer test. Reading an object back needs its class
 * registered first, which the StreamValues fixture does for TValueHolder and the list test does
 * for itself. The remaining tests cover number formatting, the rules for leaving a property out,
 * and the typed property readers.
 */
#include "platform/core/classes.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/streaming/filer.h"
#include "tests/platform/streaming/stream_test_util.h"
#include "tests/support/sample_classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// One of each kind of stored value, none written while it holds its default.
class TValueHolder : public TComponent {
    RL_CLASS(TValueHolder, TComponent)
public:
    explicit TValueHolder(TComponent* owner) : TComponent(owner) {}
    int Int() const { return int_; }
    void SetInt(int v) { int_ = v; }
    int Color() const { return color_; }
    void SetColor(int v) { color_ = v; }
    TShade Shade() const { return shade_; }
    void SetShade(TShade v) { shade_ = v; }
    bool Flag() const { return flag_; }
    void SetFlag(bool v) { flag_ = v; }
    QChar Letter() const { return letter_; }
    void SetLetter(QChar v) { letter_ = v; }
    QString Text() const { return text_; }
    void SetText(const QString& v) { text_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    std::int64_t Big() const { return big_; }
    void SetBig(std::int64_t v) { big_ = v; }
    TStyleMarks Marks() const { return marks_; }
    void SetMarks(TStyleMarks v) { marks_ = v; }
    Variant Data() const { return data_; }
    void SetData(const Variant& v) { data_ = v; }
    QByteArray Blob;

    void DefineProperties(TFiler* filer) override {
        // The reader takes the whole stream as the value, so no length is stored inside the blob
        // itself. The last argument is the condition for writing: an empty Blob leaves no trace in
        // the stream, which the other cases rely on.
        filer->DefineBinaryProperty(
            QStringLiteral("Blob"), [this](TStream& s) { Blob = s.ReadByteArray(s.Size()); },
            [this](TStream& s) { s.WriteByteArray(Blob); }, !Blob.isEmpty());
    }

private:
    int int_ = 0;
    int color_ = 0;
    TShade shade_ = shLight;
    bool flag_ = false;
    QChar letter_ = QLatin1Char('A');
    QString text_;
    double ratio_ = 0;
    std::int64_t big_ = 0;
    // The initial set is not empty and matches the declared default, so the empty set counts as a
    // changed value and gets written. The "empty set" case depends on this.
    TStyleMarks marks_{smBold};
    Variant data_;
};

// Each Default here must equal the field's initial value. The exact-bytes test sets one property
// and expects that one alone in the stream, so a mismatch would add a second property to every
// case. Text, Ratio, Big and Data declare no default and are expected to be absent while empty or
// zero.
RL_DEFINE_CLASS(TValueHolder) {
    b.Property("Int", &TValueHolder::Int, &TValueHolder::SetInt).Default(0);
    // The extra type argument gives some integers a name: 0xFFFFFF is expected as clWhite, while 5
    // has no name and is expected as a plain number.
    b.Property("Color", &TValueHolder::Color, &TValueHolder::SetColor, SampleColorType())
        .Default(0);
    b.Property("Shade", &TValueHolder::Shade, &TValueHolder::SetShade).Default(shLight);
    b.Property("Flag", &TValueHolder::Flag, &TValueHolder::SetFlag).Default(false);
    b.Property("Letter", &TValueHolder::Letter, &TValueHolder::SetLetter).Default(QChar(u'A'));
    b.Property("Text", &TValueHolder::Text, &TValueHolder::SetText);
    // The getter returns a double, but the type argument makes the stream hold an 80-bit extended
    // value: tag 5 followed by ten bytes.
    b.Property("Ratio", &TValueHolder::Ratio, &TValueHolder::SetRatio, TypeInfoExtended());
    b.Property("Big", &TValueHolder::Big, &TValueHolder::SetBig);
    b.Property("Marks", &TValueHolder::Marks, &TValueHolder::SetMarks).Default(TStyleMarks{smBold});
    b.Property("Data", &TValueHolder::Data, &TValueHolder::SetData);
}

// The main window's first stored properties.
class TForm1 : public TComponent {
    RL_CLASS(TForm1, TComponent)
public:
    explicit TForm1(TComponent* owner) : TComponent(owner) {}
    int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    int Top() const { return top_; }
    void SetTop(int v) { top_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }

private:
    int left_ = 0, top_ = 0, width_ = 0;
    QString caption_;
};

// None of these integers has a default. The expected bytes in the main window test list the
// properties in this same order, so reordering the lines means revisiting that test.
RL_DEFINE_CLASS(TForm1) {
    b.Property("Left", &TForm1::Left, &TForm1::SetLeft);
    b.Property("Top", &TForm1::Top, &TForm1::SetTop);
    b.Property("Width", &TForm1::Width, &TForm1::SetWidth);
    b.Property("Caption", &TForm1::Caption, &TForm1::SetCaption);
}

namespace {

// One row of the table: set changes a single property of a fresh holder, prop names that property,
// and the remaining fields say what both forms must show for it. When textExact is false the bytes
// may differ after a trip through text, but the value must still come back.
struct ValueCase {
    const char* label;
    std::function<void(TValueHolder*)> set;
    QByteArray prop;
    QByteArray binary; // the value's tag and payload
    QByteArray text;   // the value as the text form shows it
    bool textExact;    // text to binary gives the same bytes back
};

// Copies n bytes as they lie in memory, so p must point to at least n readable bytes. The result
// is in the host's byte order and matches the stream's low-byte-first layout on a little-endian
// machine.
QByteArray Le(const void* p, int n) {
    return QByteArray(static_cast<const char*>(p), n);
}

// Builds the expected text for strings longer than 64 characters. For 65 characters it gives a
// line of 64 followed by " +", then a line of one. A string of exactly 64 stays on the property's
// own line, so its case does not use this function.
QByteArray SplitText(const QByteArray& s) {
    // A long plain string: on its own lines of 64 characters, two levels deep.
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); i += 64) {
        out += "\r\n    '" + s.mid(i, 64) + "'";
        // The plus joins a piece to the next one, so the last piece has none. With 256 characters
        // the fourth piece starts at 192, and 192 + 64 is not below 256, so no plus follows it.
        if (i + 64 < s.size()) out += " +";
    }
    return out;
}

// Builds the table afresh on each call. The setters own copies of the data they need, because they
// run after this function's locals are gone.
std::vector<ValueCase> Cases() {
    double date = 45000.5;
    std::int64_t big = 5000000000;
    // The lengths sit on both sides of two limits. Up to 255 characters the length takes one byte
    // after tag 6, and 256 needs tag 12 with a four-byte length. In the text form, 64 characters
    // fit on one line and 65 are split.
    QByteArray a255(255, 'a'), a256(256, 'a'), a64(64, 'b'), a65(65, 'c');
    QByteArray bin31, bin32, bin33;
    // Fills blobs of 31, 32 and 33 bytes with the same pattern, around the 32 bytes that one text
    // line holds. The 31 bytes stay between the braces on the property's line, 32 move to a line
    // of their own, and 33 need two lines.
    for (int i = 0; i < 33; ++i) {
        if (i < 31) bin31 += char(i * 7);
        if (i < 32) bin32 += char(i * 7);
        bin33 += char(i * 7);
    }
    // Both the parameter and the capture are by value, so the returned setter keeps the bytes
    // alive after Cases() returns.
    auto blob = [](QByteArray b) { return [b](TValueHolder* h) { h->Blob = b; }; };
    // Gives a four-byte length, low byte first, with the upper two bytes fixed at zero. It is
    // therefore right for lengths from 0 to 65535; 33 gives 33, 0, 0, 0.
    auto len4 = [](int n) { return Bytes({n & 0xFF, (n >> 8) & 0xFF, 0, 0}); };
    // Integers take the smallest size that holds them: 127 fits one byte under tag 2, 128 needs
    // two under tag 3, and 32768 needs four under tag 4. For text outside ASCII, "aé" is three
    // bytes in UTF-8 against four in UTF-16 and is expected under tag 20, while "é" alone takes
    // two either way and is expected under tag 18. Currency shows its raw units, so 125000 prints
    // as 125000c.
    return {
        {"int 127", [](auto* h) { h->SetInt(127); }, "Int", Bytes({2, 0x7F}), "127", true},
        {"int 128", [](auto* h) { h->SetInt(128); }, "Int", Bytes({3, 0x80, 0}), "128", true},
        {"int -128", [](auto* h) { h->SetInt(-128); }, "Int", Bytes({2, 0x80}), "-128", true},
        {"int -129", [](auto* h) { h->SetInt(-129); }, "Int", Bytes({3, 0x7F, 0xFF}), "-129", true},
        {"int 32767", [](auto* h) { h->SetInt(32767); }, "Int", Bytes({3, 0xFF, 0x7F}), "32767",
         true},
        {"int 32768", [](auto* h) { h->SetInt(32768); }, "Int", Bytes({4, 0, 0x80, 0, 0}), "32768",
         true},
        {"int -32769", [](auto* h) { h->SetInt(-32769); }, "Int",
         Bytes({4, 0xFF, 0x7F, 0xFF, 0xFF}), "-32769", true},
        {"named integer", [](auto* h) { h->SetColor(0xFFFFFF); }, "Color",
         Bytes({7}) + Str("clWhite"), "clWhite", true},
        {"unnamed integer", [](auto* h) { h->SetColor(5); }, "Color", Bytes({2, 5}), "5", true},
        {"enumeration", [](auto* h) { h->SetShade(shDark); }, "Shade", Bytes({7}) + Str("shDark"),
         "shDark", true},
        {"boolean", [](auto* h) { h->SetFlag(true); }, "Flag", Bytes({9}), "True", true},
        {"character", [](auto* h) { h->SetLetter(QLatin1Char('Z')); }, "Letter",
         Bytes({6}) + Str("Z"), "'Z'", true},
        {"ascii", [](auto* h) { h->SetText(QStringLiteral("Hello")); }, "Text",
         Bytes({6}) + Str("Hello"), "'Hello'", true},
        {"quote and control", [](auto* h) { h->SetText(QStringLiteral("it's\t")); }, "Text",
         Bytes({6}) + Str("it's\t"), "'it'#39's'#9", true},
        {"255 characters", [a255](auto* h) { h->SetText(QString::fromLatin1(a255)); }, "Text",
         Bytes({6, 255}) + a255, SplitText(a255), true},
        {"256 characters", [a256](auto* h) { h->SetText(QString::fromLatin1(a256)); }, "Text",
         Bytes({12, 0, 1, 0, 0}) + a256, SplitText(a256), true},
        {"64 characters", [a64](auto* h) { h->SetText(QString::fromLatin1(a64)); }, "Text",
         Bytes({6, 64}) + a64, "'" + a64 + "'", true},
        {"65 characters", [a65](auto* h) { h->SetText(QString::fromLatin1(a65)); }, "Text",
         Bytes({6, 65}) + a65, SplitText(a65), true},
        {"utf-8 a-acute", [](auto* h) { h->SetText(QStringLiteral("a\u00e9")); }, "Text",
         Bytes({20, 3, 0, 0, 0, 'a', 0xC3, 0xA9}), "'a'#233", false},
        {"wide e-acute", [](auto* h) { h->SetText(QStringLiteral("\u00e9")); }, "Text",
         Bytes({18, 1, 0, 0, 0, 0xE9, 0}), "#233", true},
        {"empty string", [](auto* h) { h->SetData(Variant(QString())); }, "Data",
         Bytes({18, 0, 0, 0, 0}), "''", false},
        {"extended 1", [](auto* h) { h->SetRatio(1.0); }, "Ratio",
         Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), "1.000000000000000000", true},
        {"extended -2.5", [](auto* h) { h->SetRatio(-2.5); }, "Ratio",
         Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}), "-2.500000000000000000", true},
        {"single", [](auto* h) { h->SetData(Variant(1.5f)); }, "Data",
         Bytes({15, 0, 0, 0xC0, 0x3F}), "1.5s", true},
        {"currency", [](auto* h) { h->SetData(Variant(Currency::FromRaw(125000))); }, "Data",
         Bytes({16, 0x48, 0xE8, 0x01, 0, 0, 0, 0, 0}), "125000c", true},
        {"date", [date](auto* h) { h->SetData(Variant::FromDate(date)); }, "Data",
         Bytes({17}) + Le(&date, 8), "45000.5d", true},
        {"null", [](auto* h) { h->SetData(Variant::Null()); }, "Data", Bytes({0}), "Null", true},
        {"int64 inside 32 bits", [](auto* h) { h->SetBig(70000); }, "Big",
         Bytes({4, 0x70, 0x11, 0x01, 0}), "70000", true},
        {"int64 outside 32 bits", [](auto* h) { h->SetBig(5000000000); }, "Big",
         Bytes({19}) + Le(&big, 8), "5000000000", true},
        {"set",
         [](auto* h) {
             // A set is stored as the names of its members, and a zero byte, which reads as an
             // empty name, ends the list. An empty set is thus the tag and that zero alone.
             h->SetMarks({smBold, smUnderline});
         },
         "Marks", Bytes({11}) + Str("smBold") + Str("smUnderline") + Bytes({0}),
         "[smBold, smUnderline]", true},
        {"empty set", [](auto* h) { h->SetMarks({}); }, "Marks", Bytes({11, 0}), "[]", true},
        {"binary 31", blob(bin31), "Blob", Bytes({10}) + len4(31) + bin31,
         "{" + bin31.toHex().toUpper() + "}", true},
        {"binary 32", blob(bin32), "Blob", Bytes({10}) + len4(32) + bin32,
         "{\r\n    " + bin32.toHex().toUpper() + "}", true},
        {"binary 33", blob(bin33), "Blob", Bytes({10}) + len4(33) + bin33,
         "{\r\n    " + bin33.left(32).toHex().toUpper() + "\r\n    " +
             bin33.mid(32).toHex().toUpper() + "}",
         true},
    };
}

// Reading a component finds its class by the name in the stream, so TValueHolder is registered
// once before the first test of this suite runs.
class StreamValues : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterClass(TValueHolder::StaticClass()); }
};

TEST_F(StreamValues, EachValueIsExactInBothForms) {
    // The stream opens with its signature, then the class name and the component name. Each row
    // adds its property after this.
    const QByteArray header = "TPF0" + Str("TValueHolder") + Str("V");
    for (const ValueCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        TOwned<TValueHolder> holder(NewObject<TValueHolder>(nullptr));
        holder->SetName(QStringLiteral("V"));
        c.set(holder.get());

        QByteArray binary = WriteBinary(holder.get());
        // The first closing zero ends the property list and the second ends the list of child
        // components. Comparing the whole stream also proves that no property left at its default
        // was written.
        EXPECT_EQ(binary, header + Str(c.prop) + c.binary + Bytes({0, 0}));

        QByteArray text = BinaryToText(binary);
        EXPECT_EQ(text, "object V: TValueHolder\r\n  " + c.prop + " = " + c.text + "\r\nend\r\n");

        QByteArray back = TextToBinary(text);
        if (c.textExact) {
            EXPECT_EQ(back, binary);
        }
        // Whatever the bytes, the value survives: reading it back and writing again
        // gives the original stream.
        TBytesStream in(back);
        TOwned<TComponent> copy(ReadComponentFromStream(in));
        // The copy is read from the bytes that went through text, yet it must write the original
        // binary. This covers the rows whose bytes changed on the way.
        EXPECT_EQ(WriteBinary(copy.get()), binary);
    }
}

TEST_F(StreamValues, MainWindowBeginsWithTheKnownBytes) {
    TOwned<TForm1> form(NewObject<TForm1>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    form->SetLeft(192);
    form->SetTop(465);
    form->SetWidth(429);
    form->SetCaption(QStringLiteral("Trust Account Receipt Layout"));
    // The length bytes are spelled out here, and the last byte of a group is often the length of
    // the name that follows it. 192 is 0x00C0 and is stored as C0 00 under tag 3, since it does
    // not fit a signed byte. 465 gives D1 01, 429 gives AD 01, and the caption has 0x1C, or 28,
    // characters.
    QByteArray expected = Bytes({0x54, 0x50, 0x46, 0x30, 0x06}) + "TForm1" + Bytes({0x05}) +
                          "Form1" + Bytes({0x04}) + "Left" + Bytes({0x03, 0xC0, 0x00, 0x03}) +
                          "Top" + Bytes({0x03, 0xD1, 0x01, 0x05}) + "Width" +
                          Bytes({0x03, 0xAD, 0x01, 0x07}) + "Caption" + Bytes({0x06, 0x1C}) +
                          "Trust Account Receipt Layout";
    EXPECT_EQ(WriteBinary(form.get()), expected + Bytes({0, 0}));
}

TEST_F(StreamValues, SingleByteStringsKeepTheirBytesThroughText) {
    // Characters 128 to 255 stand as they are in single-byte strings.
    QByteArray text = "object V: TValueHolder\r\n  Text = 'caf\xE9 \x80'\r\nend\r\n";
    QByteArray binary = TextToBinary(text);
    // Tag 6 is followed by the count 6: three letters, the byte E9, a space and the byte 80. The
    // space also ends the hex escape in the source, so it cannot be dropped without care.
    EXPECT_TRUE(binary.contains(Bytes({6, 6}) + "caf\xE9 \x80"));
    EXPECT_EQ(BinaryToText(binary), text);
    TBytesStream in(binary);
    TOwned<TComponent> holder(ReadComponentFromStream(in));
    // The bytes are read as Windows-1252, where E9 is é and 80 is the euro sign, U+20AC. A Latin-1
    // reading would turn 80 into a control character.
    EXPECT_EQ(static_cast<TValueHolder*>(holder.get())->Text(), QStringLiteral("caf\u00e9 \u20ac"));
}

TEST_F(StreamValues, TextNumbersUseAPointWhateverTheSettings) {
    // Keeps a full copy, because FormatSettings() gives access to settings shared by the whole
    // process.
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u',';
    TOwned<TValueHolder> holder(NewObject<TValueHolder>(nullptr));
    holder->SetRatio(0.1);
    QByteArray text = BinaryToText(WriteBinary(holder.get()));
    // The holder has only the double nearest 0.1, which is less exact than an extended. Rounding
    // to sixteen digits prints a plain 0.1, so reading the text gives the extended nearest 0.1,
    // not the widened double that was first written.
    EXPECT_TRUE(text.contains("Ratio = 0.100000000000000000\r\n")) << text.constData();
    // Read back as the extended nearest 0.1.
    EXPECT_TRUE(TextToBinary(text).contains(
        Bytes({5, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})));
    // The conversions must get their point without changing the shared separator. The checks here
    // are EXPECT, not ASSERT, so a failure still reaches the line that restores the settings.
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    FormatSettings() = saved;
}

// A list property keeps its lines as "Strings".
class TListHolder : public TComponent {
    RL_CLASS(TListHolder, TComponent)
public:
    explicit TListHolder(TComponent* owner) : TComponent(owner) {}
    TStrings* Lines() const { return lines_.get(); }
    // Copies the lines into the holder's own list and does not keep v. The pointer from Lines()
    // therefore stays valid as long as the holder lives. v must not be null, since it is
    // dereferenced.
    void SetLines(TStrings* v) { lines_->Assign(*v); }

private:
    TOwned<TStringList> lines_{new TStringList};
};
RL_DEFINE_CLASS(TListHolder) {
    b.Property("Lines", &TListHolder::Lines, &TListHolder::SetLines);
}

TEST(StreamLists, ListPropertiesKeepTheirLinesInBothForms) {
    // This test is outside the StreamValues fixture, so it registers the class it reads back and
    // unregisters it at the end.
    RegisterClass(TListHolder::StaticClass());
    TOwned<TListHolder> holder(NewObject<TListHolder>(nullptr));
    EXPECT_FALSE(BinaryToText(WriteBinary(holder.get())).contains("Lines")) << "empty: not written";
    // The lines include an empty one in the middle and one with a letter outside ASCII, both of
    // which must survive.
    holder->Lines()->AddStrings(QStringList{"Received From", "", "caf\u00e9"});
    QByteArray binary = WriteBinary(holder.get());
    QByteArray text = BinaryToText(binary);
    EXPECT_TRUE(text.contains("Lines.Strings = (")) << text.constData();
    // Reads back the bytes as first written and again after a trip through text. Only the lines
    // are compared, so the two binaries are free to differ.
    for (const QByteArray& form : {binary, TextToBinary(text)}) {
        TBytesStream in(form);
        TOwned<TComponent> back(ReadComponentFromStream(in));
        EXPECT_EQ(static_cast<TListHolder*>(back.get())->Lines()->ToStringList(),
                  holder->Lines()->ToStringList());
    }
    UnRegisterClass(TListHolder::StaticClass());
}

// The fixed form shows eighteen decimals but keeps sixteen significant digits, so 1/3 ends in
// 3300. The general form keeps fifteen and drops trailing zeros. Very large values use an exponent
// in both forms, while a small one such as 1.5e-5 uses it only in the general form.
TEST(FloatText, FixedAndGeneralForms) {
    struct {
        double value;
        const char* fixed;
        const char* general;
    } cases[] = {
        {0, "0.000000000000000000", "0"},
        {1, "1.000000000000000000", "1"},
        {0.1, "0.100000000000000000", "0.1"},
        {-1234.5, "-1234.500000000000000000", "-1234.5"},
        {1e-4, "0.000100000000000000", "0.0001"},
        {1.5e-5, "0.000015000000000000", "1.5E-5"},
        {1e20, "1E20", "1E20"},
        {123456789012345678.0, "1.234567890123457E17", "1.23456789012346E17"},
        {1.0 / 3, "0.333333333333333300", "0.333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToTextFixed(c.value), QByteArray(c.fixed)) << c.value;
        EXPECT_EQ(FloatToTextGeneral(c.value), QByteArray(c.general)) << c.value;
    }
}

// Extended values in the text form come from and go to the 80-bit value itself, not a
// double: a double would print 9730.309999999999 for the extended nearest 9730.31.
TEST(FloatText, ExtendedValuesUseAllTheirBits) {
    const struct {
        const char* name;
        QByteArray extended;
        const char* text;
        bool readsBack; // the text gives these bytes again
    } cases[] = {
        {"nearest 9730.31", Bytes({0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x09, 0x98, 0x0C, 0x40}),
         "9730.310000000000000000", true},
        {"one unit above", Bytes({0x3E, 0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x09, 0x98, 0x0C, 0x40}),
         "9730.310000000000000000", false},
        {"nearest 1.1", Bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x8C, 0xFF, 0x3F}),
         "1.100000000000000000", true},
        // 1234567890123456.5 exactly: the seventeenth digit rounds half away from zero.
        {"tie", Bytes({0x00, 0x10, 0x58, 0x57, 0x91, 0xA7, 0x5A, 0x8C, 0x31, 0x40}),
         "1234567890123457.000000000000000000", false},
        // Sixteen digits would round past the largest value and not read back.
        {"largest", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}),
         "1.18973149535723E4932", false},
        {"most negative", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF}),
         "-1.18973149535723E4932", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is put together by hand, because the holder keeps Ratio as a double and could
        // not carry all 64 bits of the mantissa. The component name is left empty, and no object
        // is created.
        const QByteArray binary = "TPF0" + Str("TValueHolder") + Str("") + Str("Ratio") +
                                  Bytes({5}) + c.extended + Bytes({0, 0});
        const QByteArray text = BinaryToText(binary);
        EXPECT_TRUE(text.contains(QByteArray("Ratio = ") + c.text + "\r\n")) << text.constData();
        const QByteArray back = TextToBinary(text);
        // Compares two truth values, so a row marked false also fails if its bytes unexpectedly
        // come back the same.
        EXPECT_EQ(back == binary, c.readsBack);
        // Whatever it read back as prints the same text again.
        EXPECT_EQ(BinaryToText(back), text);
    }
}

} // namespace

// The writer moves short names and values straight into its buffer when they fit: near the
// buffer's end, and with buffers smaller than a name, the bytes must be the same.
TEST_F(StreamValues, TheBytesDoNotDependOnTheWritersBuffer) {
    std::vector<TOwned<TComponent>> objects;
    for (const ValueCase& c : Cases()) {
        TOwned<TValueHolder> holder(NewObject<TValueHolder>(nullptr));
        holder->SetName(QStringLiteral("V"));
        c.set(holder.get());
        // Hands ownership to the vector, which holds the objects as TComponent so that the node
        // below can join them.
        objects.emplace_back(holder.release());
    }
    // Nested properties (a path before the name), a long name and several values at once.
    TOwned<TSampleNode> node(NewObject<TSampleNode>(nullptr));
    // The name has 40 characters, far more than the smallest buffers below can hold at once.
    node->SetName(QStringLiteral("NodeWithAQuiteLongNameToStretchTheBuffer"));
    // 40000 is above 32767, so this integer takes the four-byte form.
    node->SetWidth(40000);
    node->SetShade(shDark);
    node->SetMarks({});
    node->SetCaption(QStringLiteral("caption \u00e9"));
    node->Font()->SetSize(12);
    node->Font()->SetStyle({smBold, smUnderline});
    node->Font()->SetColor(0xFFFFFF);
    objects.emplace_back(node.release());
    for (const TOwned<TComponent>& object : objects) {
        const QByteArray expected = WriteBinary(object.get());
        // Sizes 1, 2 and 5 are smaller than most names, and the values around 64 and 128 move the
        // point where the buffer fills by one byte at a time.
        for (int size : {1, 2, 5, 63, 64, 65, 127, 128, 129, 200}) {
            SCOPED_TRACE(testing::Message()
                         << object->ClassName().toStdString() << ", buffer " << size);
            TMemoryStream stream;
            {
                // The writer lives in its own block so that it is destroyed, and its last buffered
                // bytes reach the stream, before the stream is compared.
                TWriter writer(stream, size);
                writer.WriteRootComponent(object.get());
            }
            EXPECT_EQ(stream.Bytes(), expected);
        }
    }
}

// Integers without a default, never stored and stored on a condition.
class TStoredHolder : public TComponent {
    RL_CLASS(TStoredHolder, TComponent)
public:
    explicit TStoredHolder(TComponent* owner) : TComponent(owner) {}
    int Always() const { return always_; }
    void SetAlways(int v) { always_ = v; }
    int Never() const { return never_; }
    void SetNever(int v) { never_ = v; }
    int WhenOdd() const { return whenOdd_; }
    void SetWhenOdd(int v) { whenOdd_ = v; }
    // Tests against zero and not one, because the remainder of a negative odd number is -1 in C++.
    bool IsOdd() const { return whenOdd_ % 2 != 0; }
    std::int64_t Big() const { return big_; }
    void SetBig(std::int64_t v) { big_ = v; }

private:
    int always_ = 0;
    int never_ = 0;
    int whenOdd_ = 0;
    std::int64_t big_ = 0;
};

RL_DEFINE_CLASS(TStoredHolder) {
    // With no default declared, a 32-bit integer is written even at zero, so "Always = 0" appears
    // in every expected text below.
    b.Property("Always", &TStoredHolder::Always, &TStoredHolder::SetAlways);
    b.Property("Never", &TStoredHolder::Never, &TStoredHolder::SetNever).Stored(false);
    // The condition is asked of the object being written. It decides alone: 4 is not zero but is
    // still left out, as it is even.
    b.Property("WhenOdd", &TStoredHolder::WhenOdd, &TStoredHolder::SetWhenOdd)
        .Stored(&TStoredHolder::IsOdd);
    // A 64-bit integer is left out at zero even with another default.
    b.Property("Big", &TStoredHolder::Big, &TStoredHolder::SetBig).Default(7);
}

TEST(StreamStoredRules, EachPropertyIsWrittenByItsOwnRule) {
    struct Case {
        const char* label;
        std::function<void(TStoredHolder*)> set;
        QByteArray text; // the properties as the text form shows them
    };
    const Case cases[] = {
        {"defaults", [](TStoredHolder*) {}, "  Always = 0\r\n"},
        {"never stored", [](TStoredHolder* h) { h->SetNever(5); }, "  Always = 0\r\n"},
        {"stored when odd", [](TStoredHolder* h) { h->SetWhenOdd(3); },
         "  Always = 0\r\n  WhenOdd = 3\r\n"},
        {"not stored when even", [](TStoredHolder* h) { h->SetWhenOdd(4); }, "  Always = 0\r\n"},
        {"int64 at its declared default", [](TStoredHolder* h) { h->SetBig(7); },
         "  Always = 0\r\n  Big = 7\r\n"},
        {"int64 at zero", [](TStoredHolder* h) { h->SetBig(0); }, "  Always = 0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TOwned<TStoredHolder> holder(NewObject<TStoredHolder>(nullptr));
        holder->SetName(QStringLiteral("S"));
        c.set(holder.get());
        // The whole text is compared, so a property written against its rule fails the case as
        // surely as a missing one.
        EXPECT_EQ(BinaryToText(WriteBinary(holder.get())),
                  "object S: TStoredHolder\r\n" + c.text + "end\r\n");
    }
}

// The typed reads the writer uses give what the untyped getter gives.
TEST(StreamTypedReads, AgreeWithTheUntypedValueForEveryKind) {
    TOwned<TValueHolder> holder(NewObject<TValueHolder>(nullptr));
    // The values are chosen to show lost bits: a negative number beyond 16 bits here, a character
    // above 255 and an integer beyond 32 bits further down.
    holder->SetInt(-70000);
    holder->SetColor(0xFFFFFF);
    holder->SetShade(shDark);
    holder->SetFlag(true);
    holder->SetLetter(QChar(0x20AC));
    holder->SetText(QStringLiteral("text \u00e9"));
    holder->SetRatio(-2.25);
    holder->SetBig(5000000000);
    holder->SetMarks({smBold, smUnderline});
    holder->SetData(Variant(3));
    struct Expect {
        const char* name;
        char read; // 'o'rdinal, 'f'loat, 's'tring or '-' for none
    };
    for (const Expect& e :
         {Expect{"Int", 'o'}, Expect{"Color", 'o'}, Expect{"Shade", 'o'}, Expect{"Flag", 'o'},
          Expect{"Letter", 'o'}, Expect{"Big", 'o'}, Expect{"Marks", 'o'}, Expect{"Ratio", 'f'},
          Expect{"Text", 's'}, Expect{"Data", '-'}}) {
        SCOPED_TRACE(e.name);
        const TPropInfo* prop = GetPropInfo(holder.get(), QString::fromLatin1(e.name));
        // ASSERT stops the test here, since the pointer is dereferenced in the lines that follow.
        ASSERT_NE(prop, nullptr);
        // A property has the one typed reader that fits its kind and null for the others. Sets,
        // characters and booleans count as ordinals. Data has none, so its value is available only
        // through the untyped Getter.
        EXPECT_EQ(prop->ReadOrd != nullptr, e.read == 'o');
        EXPECT_EQ(prop->ReadFloat != nullptr, e.read == 'f');
        EXPECT_EQ(prop->ReadStr != nullptr, e.read == 's');
        EXPECT_EQ(prop->ReadObject, nullptr);
        const TPropValue untyped = prop->Getter(holder.get());
        if (prop->ReadOrd) {
            EXPECT_EQ(prop->ReadOrd(*prop, holder.get()), rl_detail::PropValueToInt(untyped));
            EXPECT_EQ(GetOrdProp(holder.get(), prop), rl_detail::PropValueToInt(untyped));
        }
        if (prop->ReadFloat) {
            EXPECT_EQ(prop->ReadFloat(*prop, holder.get()), rl_detail::PropValueToFloat(untyped));
        }
        if (prop->ReadStr) {
            EXPECT_EQ(prop->ReadStr(*prop, holder.get()), rl_detail::PropValueToString(untyped));
        }
    }

    // An object property.
    TOwned<TSampleNode> node(NewObject<TSampleNode>(nullptr));
    const TPropInfo* font = GetPropInfo(node.get(), QStringLiteral("Font"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->ReadObject, nullptr);
    // Compares pointers: the reader must give the node's own font, not a copy of it.
    EXPECT_EQ(font->ReadObject(*font, node.get()), node->Font());
    EXPECT_EQ(GetObjectProp(node.get(), font), node->Font());
}

// A list of the project's own that streams more than its lines.
class TTaggedLines : public TStringList {
    RL_CLASS(TTaggedLines, TStringList)
public:
    TTaggedLines() = default;
    int Tag = 4;
    void DefineProperties(TFiler* filer) override {
        // The inherited call defines the lines themselves. Without it the list would stream its
        // tag but lose its text.
        TStringList::DefineProperties(filer);
        // The final true makes Tag a value that is written whatever it holds and even when the
        // list has no lines.
        filer->DefineProperty(
            QStringLiteral("Tag"), [this](TReader& r) { Tag = r.ReadInteger(); },
            [this](TWriter& w) { w.WriteInteger(std::int32_t{Tag}); }, true);
    }
};
RL_DEFINE_CLASS(TTaggedLines) {}

class TTaggedHolder : public TComponent {
    RL_CLASS(TTaggedHolder, TComponent)
public:
    explicit TTaggedHolder(TComponent* owner) : TComponent(owner) {}
    TTaggedLines* Lines() const { return lines_.get(); }
    void SetLines(TTaggedLines* v) { lines_->Assign(v); }

private:
    TOwned<TTaggedLines> lines_{new TTaggedLines};
};
RL_DEFINE_CLASS(TTaggedHolder) {
    b.Property("Lines", &TTaggedHolder::Lines, &TTaggedHolder::SetLines);
}

TEST(StreamLists, AnEmptyListOfADescendantStillWritesWhatItDefines) {
    TOwned<TTaggedHolder> holder(NewObject<TTaggedHolder>(nullptr));
    // A plain empty list leaves its property out altogether, as the earlier list test shows. Here
    // the list still has Tag to write, so an empty list must not be skipped on its line count
    // alone. Nothing is read back, so the class needs no registration.
    EXPECT_TRUE(BinaryToText(WriteBinary(holder.get())).contains("Lines.Tag = 4"));
}
