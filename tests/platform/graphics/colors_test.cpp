/*
 * Checks how TColor values turn into text and back, into RGB and QColor, and into the identifiers
 * that type info gives to colours and font charsets. System colours are compared with the
 * application's current palette instead of fixed numbers, so the expected values follow the theme
 * in use.
 */
#include "platform/core/exceptions.h"
#include "platform/core/typeinfo.h"
#include "platform/graphics/colors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Colors, NamesAndHexRoundTrip) {
    struct Case {
        TColor Color;
        const char* Text;
    };
    const Case cases[] = {
        {clBlack, "clBlack"},      {clWhite, "clWhite"},         {clRed, "clRed"},
        {clBtnFace, "clBtnFace"},  {clWindow, "clWindow"},       {clNone, "clNone"},
        {clDefault, "clDefault"},  {clCream, "clCream"},         {0x00123456, "$00123456"},
        {0x00FF8000, "$00FF8000"}, {clHighlight, "clHighlight"},
    };
    // Values without a name are written as '$' and eight hex digits, and both forms must read back
    // to the same value.
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), QString::fromLatin1(c.Text));
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.Text)), c.Color) << c.Text;
    }
    // Aliases have no name of their own; names are read without regard to case.
    EXPECT_EQ(ColorToString(clLtGray), QStringLiteral("clSilver"));
    EXPECT_EQ(StringToColor(QStringLiteral("CLBTNFACE")), clBtnFace);
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    // The top bit makes this value negative when read as signed 32-bit: -2147483648 + 15 is the
    // -2147483633 below.
    EXPECT_EQ(StringToColor(QStringLiteral("$8000000F")), clBtnFace);
    EXPECT_EQ(StringToColor(QStringLiteral("-2147483633")), clBtnFace);
}

TEST(Colors, BadTextIsAnError) {
    // The last two need 33 bits: 4294967296 is one more than the largest unsigned 32-bit value.
    for (const char* text : {"", "clPink", "$", "12x", "$1FFFFFFFF", "4294967296"})
        EXPECT_THROW(StringToColor(QString::fromLatin1(text)), EConvertError) << text;
}

TEST(Colors, RgbAndSystemColours) {
    EXPECT_EQ(ColorToRGB(0x00102030), 0x00102030);
    // Red is in the lowest byte, so 0x30 comes first in QColor's red, green, blue order.
    EXPECT_EQ(ColorToQColor(0x00102030), QColor(0x30, 0x20, 0x10));
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(ColorToQColor(clBtnFace), palette.color(QPalette::Active, QPalette::Button));
    // clWindow takes Base, not the palette's own Window role.
    EXPECT_EQ(ColorToQColor(clWindow), palette.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(ColorToRGB(clHighlight),
              QColorToColor(palette.color(QPalette::Active, QPalette::Highlight)));
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
}

TEST(Colors, TypeInfoWritesNames) {
    const TTypeInfo* info = TypeInfoTColor();
    EXPECT_EQ(info->Name, QStringLiteral("TColor"));
    QString ident;
    ASSERT_TRUE(info->IntToIdent(clBtnFace, ident));
    EXPECT_EQ(ident, QStringLiteral("clBtnFace"));
    // A colour without a name gives false here, where ColorToString falls back to hex.
    EXPECT_FALSE(info->IntToIdent(0x123456, ident));
    std::int64_t value = 0;
    ASSERT_TRUE(info->IdentToInt(QStringLiteral("clNavy"), value));
    EXPECT_EQ(value, clNavy);

    const TTypeInfo* charset = TypeInfoTFontCharset();
    ASSERT_TRUE(charset->IntToIdent(DEFAULT_CHARSET, ident));
    EXPECT_EQ(ident, QStringLiteral("DEFAULT_CHARSET"));
    ASSERT_TRUE(charset->IdentToInt(QStringLiteral("ansi_charset"), value));
    EXPECT_EQ(value, ANSI_CHARSET);
    ASSERT_TRUE(charset->IdentToInt(QStringLiteral("EASTEUROPE_CHARSET"), value));
    EXPECT_EQ(value, 238);
}
