/*
 * Writes font properties to a memory stream, reads them back at another resolution, and looks
 * properties up in a stream by name. The second half builds font lists and compares them with the
 * families that Qt reports as installed. Streams keep one position, so the tests rewind before
 * they attach a new reader. What the list tests see depends on the fonts of the machine.
 */
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/foundation/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {

QByteArray StreamFont(TFont* font) {
    TMemoryStream stream;
    {
        TWriter writer(stream);
        writer.WriteProperties(font);
        // Closes the property list; the loop that reads the font back runs until it meets this end
        // mark. The writer's scope then ends before the bytes are taken.
        writer.WriteListEnd();
    }
    return stream.Bytes();
}

TEST(TppFont, StreamsItsSizeAndNoHeightAndReadsTheSameSizeOnAPrinter) {
    TOwned<TppFont> font(NewObject<TppFont>());
    font->SetName(QStringLiteral("Arial"));
    font->SetSize(10);
    TMemoryStream stream;
    const QByteArray bytes = StreamFont(font.get());
    stream.Write(bytes.constData(), bytes.size());

    stream.SetPosition(0);
    {
        TReader reader(stream);
        EXPECT_FALSE(ppFindPropertyInStream(reader, QStringLiteral("Height")));
    }
    stream.SetPosition(0);
    {
        TReader reader(stream);
        // A successful search leaves the reader at the property's value, so the next read returns
        // the size itself.
        ASSERT_TRUE(ppFindPropertyInStream(reader, QStringLiteral("Size")));
        EXPECT_EQ(reader.ReadInteger(), 10);
    }

    TOwned<TppFont> printerFont(NewObject<TppFont>());
    // The resolution is set before reading, so the streamed size is converted for the printer: 10
    // points at 600 pixels per inch is 10 * 600 / 72 = 83.3, which gives the height -83.
    printerFont->SetPixelsPerInch(600);
    stream.SetPosition(0);
    {
        TReader reader(stream);
        while (!reader.EndOfList())
            reader.ReadProperty(printerFont.get());
    }
    EXPECT_EQ(printerFont->Size(), 10);
    EXPECT_EQ(printerFont->Height(), -83);
    EXPECT_EQ(printerFont->Name(), QStringLiteral("Arial"));
}

TEST(TppFont, ThePlatformFontStillStreamsItsHeight) {
    TOwned<TFont> font(NewObject<TFont>());
    const QByteArray bytes = StreamFont(font.get());
    // Property names stand in the stream as readable text, so a search of the raw bytes is enough.
    EXPECT_TRUE(bytes.contains("Height"));
    EXPECT_FALSE(bytes.contains("Size"));
}

class StreamLookAhead : public ::testing::Test {
protected:
    void SetUp() override {
        TWriter writer(stream);
        writer.WriteStr(QStringLiteral("Caption"));
        // The text looks like a reference but is written as a string, so a lookup that ignored the
        // value's kind would wrongly return Pipeline0.
        writer.WriteString(QStringLiteral("Form1.Pipeline0"));
        writer.WriteStr(QStringLiteral("Left"));
        writer.WriteIdent(QStringLiteral("Form1.Left"));
        writer.WriteStr(QStringLiteral("DataPipeline"));
        writer.WriteIdent(QStringLiteral("Form1.Pipeline1"));
        writer.WriteStr(QStringLiteral("Plain"));
        writer.WriteIdent(QStringLiteral("Pipeline2"));
        writer.WriteListEnd();
    }
    TMemoryStream stream;
};

TEST_F(StreamLookAhead, ReadsTheReferencedNameAndLeavesTheReaderWhereItWas) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {{"DataPipeline", "Pipeline1"},
                          {"Plain", "Pipeline2"},
                          {"Caption", ""},      // a string, not an identifier
                          {"datapipeline", ""}, // names compare exactly
                          {"Missing", ""}};
    stream.SetPosition(0);
    TReader reader(stream);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the part after the dot is returned, Pipeline1 for Form1.Pipeline1; a name without a
        // dot comes back whole.
        EXPECT_EQ(ppReadPropertyIdent(reader, QLatin1String(c.name)), QLatin1String(c.expected));
        // All cases share one reader, so each lookup must return to the start or the next would
        // miss the earlier properties.
        EXPECT_EQ(reader.Position(), 0);
    }
    EXPECT_EQ(reader.ReadStr(), QStringLiteral("Caption"));
}

TEST(TppFontList, HoldsSortedFamiliesEachOnceWithItsInfo) {
    TOwned<TppFontList> list(NewObject<TppFontList>());
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        families << ppFamilyWithoutFoundry(family);
    ASSERT_GT(list->Count(), 0);
    for (int i = 0; i < list->Count(); ++i) {
        TppFontInfo* info = list->GetFontInfo(i);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->FontName, list->Strings(i));
        // A listed name such as Arial need not be installed itself, so its substitute is looked up
        // instead.
        EXPECT_TRUE(families.contains(FontSubstitute(info->FontName)));
        EXPECT_FALSE(info->FontName.contains(QLatin1Char('['))) << info->FontName.toStdString();
        EXPECT_TRUE(info->PitchAndFamily == 1 || info->PitchAndFamily == 2);
        if (i > 0) {
            // Strictly less, and without regard to case, so this proves the order and also that no
            // name occurs twice.
            EXPECT_LT(list->Strings(i - 1).compare(list->Strings(i), Qt::CaseInsensitive), 0);
        }
    }
    const int mono = list->IndexOf(QStringLiteral("Liberation Mono"));
    if (mono >= 0) {
        EXPECT_EQ(list->GetFontInfo(mono)->PitchAndFamily, 1);
    }
}

// The default font and the other common layout fonts are offered by their own names, with
// the metrics of the face that prints them.
TEST(TppFontList, OffersTheCommonLayoutFontsByTheirOwnNames) {
    TOwned<TppFontList> list(NewObject<TppFontList>());
    const struct {
        const char* name;
        const char* face;
        int pitch;
    } cases[] = {{"Arial", "Liberation Sans", 2},
                 {"Courier New", "Liberation Mono", 1},
                 {"Times New Roman", "Liberation Serif", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The faces must be installed for this test; a missing one fails it, whereas the foundry
        // test below skips.
        ASSERT_TRUE(QFontDatabase::families().contains(QLatin1String(c.face)));
        const int index = list->IndexOf(QLatin1String(c.name));
        ASSERT_GE(index, 0);
        EXPECT_EQ(list->GetFontInfo(index)->FontName, QLatin1String(c.name));
        EXPECT_EQ(list->GetFontInfo(index)->PitchAndFamily, c.pitch);
        EXPECT_GE(list->IndexOf(QLatin1String(c.face)), 0);
    }
}

// A family that several foundries make (the font system names each "Family [foundry]") is
// listed once, by the name a layout gives it, and a font of that name is the family's.
TEST(TppFontList, ListsAFamilyOfSeveralFoundriesOnceByItsOwnName) {
    QMap<QString, int> foundries;
    // Two families that differ only in the bracketed foundry add to the same key, so a count above
    // 1 marks a shared name.
    for (const QString& family : QFontDatabase::families())
        if (family.contains(QLatin1Char('['))) ++foundries[ppFamilyWithoutFoundry(family)];
    QString shared;
    for (auto it = foundries.cbegin(); it != foundries.cend() && shared.isEmpty(); ++it)
        if (it.value() > 1) shared = it.key();
    if (shared.isEmpty()) GTEST_SKIP() << "no family of several foundries is installed";
    TOwned<TppFontList> list(NewObject<TppFontList>());
    // Names are compared with the foundry removed, so an entry that still carried a bracketed
    // foundry would be counted too and push the total above 1.
    int listed = 0;
    for (int i = 0; i < list->Count(); ++i)
        if (ppFamilyWithoutFoundry(list->Strings(i)).compare(shared, Qt::CaseInsensitive) == 0)
            ++listed;
    EXPECT_EQ(listed, 1) << shared.toStdString();
    ASSERT_GE(list->IndexOf(shared), 0) << shared.toStdString();
    // Qt may answer with a foundry in brackets, so it is stripped before the names are compared.
    EXPECT_EQ(ppFamilyWithoutFoundry(QFontInfo(QFont(shared)).family()), shared);
    EXPECT_EQ(ppFamilyWithoutFoundry(QStringLiteral("Nimbus Mono PS [UKWN]")),
              QStringLiteral("Nimbus Mono PS"));
    EXPECT_EQ(ppFamilyWithoutFoundry(QStringLiteral("Liberation Sans")),
              QStringLiteral("Liberation Sans"));
}

} // namespace
