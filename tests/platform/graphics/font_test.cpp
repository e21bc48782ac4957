/*
 * Pins down the numbers and rules of TFont, TPen, TBrush and MulDiv. A font's Size in points and
 * Height in pixels are two views of one value, tied by PixelsPerInch, and several tests follow
 * that link through the setters, Assign and the conversion to QFont. Others count OnChange calls
 * or check type info. The test of substitutes needs the Liberation fonts installed, because
 * QFontInfo reports the font really found.
 */
#include "platform/core/object.h"
#include "platform/graphics/graphics.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

TEST(Font, Defaults) {
    TOwned<TFont> f(NewObject<TFont>());
    EXPECT_EQ(f->Name(), QStringLiteral("MS Sans Serif"));
    // 8 points at 96 pixels per inch are 10.67 pixels, rounded to 11; the minus sign means
    // character height, not cell height.
    EXPECT_EQ(f->Height(), -11);
    EXPECT_EQ(f->Size(), 8);
    EXPECT_EQ(f->PixelsPerInch(), 96);
    EXPECT_EQ(f->Color(), clWindowText);
    EXPECT_EQ(f->Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(f->Pitch(), fpDefault);
    EXPECT_TRUE(f->Style().Empty());
}

TEST(Font, PublishedInPlatformOrder) {
    QStringList names;
    for (const TPropInfo* p : TFont::StaticClass()->Properties())
        names << p->Name;
    EXPECT_EQ(names, QStringList({"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));
    const TPropInfo* size = TFont::StaticClass()->FindProperty(QStringLiteral("Size"));
    TOwned<TFont> f(NewObject<TFont>());
    // Size follows from Height and the resolution, so it is not stored as a value of its own.
    EXPECT_FALSE(size->IsStored(f.get()));
    EXPECT_EQ(TFont::StaticClass()->FindProperty(QStringLiteral("Color"))->PropType,
              TypeInfoTColor());
}

TEST(Font, HeightAndSizeConversions) {
    struct Case {
        int Ppi;
        int Size;
        int Height;
    };
    const Case cases[] = {{96, 8, -11},  {96, 10, -13},  {96, 12, -16}, {72, 10, -10},
                          {120, 8, -13}, {600, 10, -83}, {300, 9, -38}};
    for (const Case& c : cases) {
        TOwned<TFont> f(NewObject<TFont>());
        // The resolution comes first because SetSize converts with the one in force. At 600, size
        // 10 is 83.33 pixels, kept as -83, and on the way back 9.96 rounds to 10. At 300, size 9
        // is 37.5, which rounds away from zero to -38.
        f->SetPixelsPerInch(c.Ppi);
        f->SetSize(c.Size);
        EXPECT_EQ(f->Height(), c.Height) << c.Ppi << " " << c.Size;
        f->SetHeight(c.Height);
        EXPECT_EQ(f->Size(), c.Size) << c.Ppi << " " << c.Height;
    }
    // A positive height is a cell height: the platform reports a negative size.
    TOwned<TFont> f(NewObject<TFont>());
    f->SetHeight(16);
    EXPECT_EQ(f->Size(), -12);
}

TEST(Font, SizesAndHeightsBeyondTheLargestAreTakenAsIt) {
    struct Case {
        int Ppi;
        int Size;
        int Read;
    };
    // The lowest size once overflowed to a large positive one.
    const Case cases[] = {{96, 10000, 1638},   {96, -2147483647, -1638}, {96, 2147483647, 1638},
                          {600, -1639, -1638}, {72, 1638, 1638},         {96, -1638, -1638}};
    for (const Case& c : cases) {
        TOwned<TFont> f(NewObject<TFont>());
        f->SetPixelsPerInch(c.Ppi);
        // Sizes are held within 1638 points either way and keep their sign; at 96 pixels per inch
        // that is 2184 pixels.
        f->SetSize(c.Size);
        EXPECT_EQ(f->Size(), c.Read) << c.Ppi << " " << c.Size;
    }
    TOwned<TFont> f(NewObject<TFont>());
    f->SetHeight(-2147483647);
    // A negative height means a positive size, so this very low height ends at the largest size.
    EXPECT_EQ(f->Size(), TFont::MaxSize);
    EXPECT_LE(f->ToQFont().pixelSize(), MulDiv(TFont::MaxSize, 96, 72));
}

TEST(Font, AssignKeepsPointSizeAcrossResolutions) {
    TOwned<TFont> screen(NewObject<TFont>());
    screen->SetName(QStringLiteral("Arial"));
    screen->SetSize(10);
    screen->SetStyle({fsBold, fsItalic});
    screen->SetEscapement(900);
    TOwned<TFont> printer(NewObject<TFont>());
    printer->SetPixelsPerInch(600);
    int changes = 0;
    // Attached after the resolution is set, so that only Assign is counted. It copies several
    // properties but reports once.
    printer->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    printer->Assign(screen.get());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(printer->Size(), 10);
    // 10 points are -13 at the screen's 96 but -83 at the printer's own 600, which Assign leaves
    // alone.
    EXPECT_EQ(printer->Height(), -83);
    EXPECT_EQ(printer->PixelsPerInch(), 600);
    EXPECT_EQ(printer->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(printer->Style(), TFontStyles({fsBold, fsItalic}));
    EXPECT_EQ(printer->Escapement(), 900);
}

TEST(Font, ChangeEventOnlyOnRealChanges) {
    TOwned<TFont> f(NewObject<TFont>());
    int changes = 0;
    f->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    f->SetColor(clRed);
    f->SetColor(clRed);
    f->SetName(QString());
    f->SetSize(8); // already -11
    f->SetStyle({fsUnderline});
    // The first SetColor and SetStyle count. The repeated colour and the unchanged height do not,
    // and an empty name is ignored.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(f->Name(), QStringLiteral("MS Sans Serif"));
}

TEST(Font, WindowsNamesUseSubstitutes) {
    struct Case {
        const char* Name;
        const char* Family;
    };
    const Case cases[] = {{"Arial", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"},
                          {"Courier New", "Liberation Mono"},
                          {"MS Sans Serif", "Liberation Sans"},
                          {"Small Fonts", "Liberation Sans"}};
    for (const Case& c : cases) {
        TOwned<TFont> f(NewObject<TFont>());
        f->SetName(QString::fromLatin1(c.Name));
        EXPECT_EQ(QFontInfo(f->ToQFont()).family(), QString::fromLatin1(c.Family)) << c.Name;
        EXPECT_EQ(FontSubstitute(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Family));
    }
    TOwned<TFont> f(NewObject<TFont>());
    f->SetHeight(-20);
    f->SetStyle({fsBold, fsStrikeOut});
    const QFont q = f->ToQFont();
    // The pixel size is the character height without its sign.
    EXPECT_EQ(q.pixelSize(), 20);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_FALSE(q.italic());
}

TEST(PenAndBrush, DefaultsAndPlatformRules) {
    TOwned<TPen> pen(NewObject<TPen>());
    EXPECT_EQ(pen->Color(), clBlack);
    EXPECT_EQ(pen->Mode(), pmCopy);
    EXPECT_EQ(pen->Style(), psSolid);
    EXPECT_EQ(pen->Width(), 1);
    // A negative width leaves the pen at 1.
    pen->SetWidth(-3);
    EXPECT_EQ(pen->Width(), 1);

    TOwned<TBrush> brush(NewObject<TBrush>());
    EXPECT_EQ(brush->Color(), clWhite);
    EXPECT_EQ(brush->Style(), bsSolid);
    brush->SetStyle(bsClear);
    brush->SetColor(clRed); // a colour makes a clear brush solid
    EXPECT_EQ(brush->Style(), bsSolid);
    EXPECT_EQ(TypeInfoOf<TBrushStyle>()->EnumName(bsDiagCross), QStringLiteral("bsDiagCross"));
    EXPECT_EQ(TypeInfoOf<TPenMode>()->EnumName(pmXor), QStringLiteral("pmXor"));

    TOwned<TPen> copy(NewObject<TPen>());
    pen->SetStyle(psDot);
    pen->SetMode(pmNot);
    copy->Assign(pen.get());
    EXPECT_EQ(copy->Style(), psDot);
    EXPECT_EQ(copy->Mode(), pmNot);
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDiv(8, 96, 72), 11); // 10.67
    EXPECT_EQ(MulDiv(3, 1, 2), 2);    // 1.5
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);  // -1.5
    EXPECT_EQ(MulDiv(5, 1, 4), 1);    // 1.25
    // A zero divisor gives -1 instead of a division error.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(Font, QFontForAnotherResolutionKeepsThePointSize) {
    TOwned<TFont> f(NewObject<TFont>());
    f->SetSize(12); // -16 at 96
    EXPECT_EQ(f->ToQFont(96).pixelSize(), 16);
    EXPECT_EQ(f->ToQFont(600).pixelSize(), 100);
    // Zero stands for the font's own resolution, 96 here. For 600, 16 * 600 / 96 gives 100, so the
    // size stays 12 points.
    EXPECT_EQ(f->ToQFont(0).pixelSize(), 16);
}
