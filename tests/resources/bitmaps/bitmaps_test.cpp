// The named bitmaps: every picture the designer asks for by name is there at 100 % and
// 200 %, crisp, drawn the same at both scales, with masks that fit their pictures; the
// whole set matches its contact sheets in tests/data (look at them after a change).

#include "report/foundation/language.h"
#include "resources/bitmaps/bitmapresources.h"
#include "tests/support/reference_image.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every name the designer, its tools, dialogs and preview load, by where they are used.
const char* const kRequired[] = {
    // Standard toolbar.
    "PPNEW", "PPOPEN", "PPSAVE", "PPPAGESETUP", "PPPRINT", "PPPRINTPREVIEW", "PPCUT", "PPCOPY",
    "PPPASTE",
    // Format toolbar.
    "PPBOLD", "PPITALIC", "PPUNDERLINE", "PPALIGNLEFT", "PPALIGNCENTER", "PPALIGNRIGHT",
    "PPFULLJUSTIFY", "PPANCHORS", "PPBORDER", "PPBRINGTOFRONT", "PPSENDTOBACK",
    // Size, nudge, align toolbars.
    "PPSHRINKWIDTH", "PPGROWWIDTH", "PPSHRINKHEIGHT", "PPGROWHEIGHT", "PPNUDGEUP", "PPNUDGEDOWN",
    "PPNUDGELEFT", "PPNUDGERIGHT", "PPALIGNLEFTEDGES", "PPALIGNVERTICALCENTERS",
    "PPALIGNRIGHTEDGES", "PPALIGNTOPEDGES", "PPALIGNHORIZONTALCENTERS", "PPALIGNBOTTOMEDGES",
    "PPSPACEHORIZONTALLY", "PPSPACEVERTICALLY", "PPCENTERHORIZONTALLY", "PPCENTERVERTICALLY",
    // Palette toolbar, the designer window, the fallback.
    "PPSELECTOBJECT", "PPSELECTREPORT", "PPNOBITMAP", "PPNOBITMAPMASK",
    // Palette buttons and palettes.
    "PPLINESTYLE", "PPLINETHICKNESS", "PPFONTCOLOR", "PPFONTCOLORMASK", "PPLINECOLOR",
    "PPLINECOLORMASK", "PPFILLCOLOR", "PPFILLCOLORMASK", "PPHIGHLIGHTCOLOR", "PPHIGHLIGHTCOLORMASK",
    "PPANCHORLEFTTOP", "PPANCHORTOP", "PPANCHORRIGHTTOP", "PPANCHORLEFT", "PPANCHORNONE",
    "PPANCHORRIGHT", "PPANCHORLEFTBOTTOM", "PPANCHORBOTTOM", "PPANCHORRIGHTBOTTOM", "PPSTYLESOLID",
    "PPSTYLEDOT", "PPSTYLEDASH", "PPSTYLEDASHDOT", "PPSTYLEDASHDOTDOT", "PPLINE18", "PPLINE14",
    "PPLINE12", "PPLINE34", "PPLINE1", "PPLINE112", "PPLINE214", "PPLINE3", "PPLINE412", "PPLINE6",
    "PPDOUBLELINE3", "PPDOUBLELINE412", "PPDOUBLELINE6", "PPPALETTECOLORBOX",
    "PPPALETTECOLORBOXMASK", "PPTRUETYPEFONT", "PPPRINTERFONT", "PPFONTNAME", "PPFONTSIZE",
    // Trees and lists.
    "PPBAND", "PPGROUP", "TPPCALC", "TPPCALCMASK", "PPGLOBAL", "PPDECLARATIONS", "PPEVENTS",
    "PPEVENTHANDLERS", "PPPROGRAMS", "PPCONTINUE", "PPDATAPIPELINE", "PPDATAVIEW", "PPFIELD",
    "PPSELECTED",
    // The component palette: a picture and a mask per class.
    "TPPLABEL", "TPPLABELMASK", "TPPMEMO", "TPPMEMOMASK", "TPPRICHTEXT", "TPPRICHTEXTMASK",
    "TPPSYSTEMVARIABLE", "TPPSYSTEMVARIABLEMASK", "TPPVARIABLE", "TPPVARIABLEMASK", "TPPIMAGE",
    "TPPIMAGEMASK", "TPPSHAPE", "TPPSHAPEMASK", "TPPLINE", "TPPLINEMASK", "TPPBARCODE",
    "TPPBARCODEMASK", "TPPDBTEXT", "TPPDBTEXTMASK", "TPPDBMEMO", "TPPDBMEMOMASK", "TPPDBRICHTEXT",
    "TPPDBRICHTEXTMASK", "TPPDBCALC", "TPPDBCALCMASK", "TPPDBIMAGE", "TPPDBIMAGEMASK",
    "TPPDBBARCODE", "TPPDBBARCODEMASK", "TPPREGION", "TPPREGIONMASK", "TPPSUBREPORT",
    "TPPSUBREPORTMASK", "TPPPAGEBREAK", "TPPPAGEBREAKMASK",
    // The New dialog.
    "PPNOWIZARDBITMAP", "PPBLANKREPORTWIZARD", "PPREPORTWIZARD", "TPPREPORTWIZARD",
    // The outline settings' check tree and the search panels.
    "UNCHECKED", "CHECKED", "DUNCHECKED", "DCHECKED", "PPERRORBULLET"};

QStringList Required() {
    QStringList names;
    for (const char* name : kRequired)
        names << QString::fromLatin1(name);
    return names;
}

// The names compiled in, each once (without its 200 % file).
QStringList CompiledNames() {
    ppInitBitmapResources();
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/bitmaps")).entryList(QDir::Files)) {
        if (!file.endsWith(QLatin1String(".png")) || file.contains(QLatin1Char('@'))) continue;
        names << file.chopped(4);
    }
    names.sort();
    return names;
}

bool IsMask(const QString& name) {
    return name.endsWith(QLatin1String("MASK"));
}

QRect OpaqueBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(NamedBitmapSet, HoldsEveryNameAskedForAndNothingElse) {
    QStringList required = Required();
    required.sort();
    EXPECT_EQ(required.removeDuplicates(), 0);
    EXPECT_EQ(CompiledNames(), required);
}

TEST(NamedBitmapSet, EveryPictureComesAtTwiceItsSizeForScaledScreens) {
    for (const QString& name : Required()) {
        SCOPED_TRACE(name.toStdString());
        const QImage normal = ppLoadBitmap(name);
        const QImage fine = ppLoadBitmapHighRes(name);
        ASSERT_FALSE(normal.isNull());
        ASSERT_FALSE(fine.isNull());
        EXPECT_EQ(fine.size(), normal.size() * 2);
        EXPECT_EQ(fine.devicePixelRatio(), 2.0);
        EXPECT_EQ(ppLoadBitmapHighRes(name.toLower() + ".bmp").size(), fine.size());
    }
    EXPECT_TRUE(ppLoadBitmapHighRes(QStringLiteral("PPNOSUCHBITMAP")).isNull());
}

TEST(NamedBitmapSet, PicturesAreCrispAtOneHundredPercentAndTheSameAtTwoHundred) {
    for (const QString& name : Required()) {
        if (IsMask(name)) continue;
        SCOPED_TRACE(name.toStdString());
        const QImage normal = ppLoadBitmap(name).convertToFormat(QImage::Format_ARGB32);
        const QImage fine = ppLoadBitmapHighRes(name).convertToFormat(QImage::Format_ARGB32);
        // No half-covered pixels at 100 %: every pixel is drawn or left out.
        int soft = 0;
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x) {
                const int alpha = qAlpha(normal.pixel(x, y));
                if (alpha != 0 && alpha != 255) ++soft;
            }
        EXPECT_EQ(soft, 0);
        // The same drawing: what is drawn covers the same area at both scales.
        const QRect small = OpaqueBounds(normal);
        const QRect large = OpaqueBounds(fine);
        ASSERT_FALSE(small.isEmpty());
        EXPECT_NEAR(large.left(), small.left() * 2, 2);
        EXPECT_NEAR(large.top(), small.top() * 2, 2);
        EXPECT_NEAR(large.right(), small.right() * 2 + 1, 2);
        EXPECT_NEAR(large.bottom(), small.bottom() * 2 + 1, 2);
    }
}

TEST(NamedBitmapSet, MasksAreBlackExactlyWhereTheirPictureIsDrawn) {
    for (const QString& name : Required()) {
        if (!IsMask(name)) continue;
        SCOPED_TRACE(name.toStdString());
        const QString pictureName = name.chopped(4);
        for (bool fineScale : {false, true}) {
            const QImage mask = fineScale ? ppLoadBitmapHighRes(name) : ppLoadBitmap(name);
            const QImage picture =
                (fineScale ? ppLoadBitmapHighRes(pictureName) : ppLoadBitmap(pictureName))
                    .convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(mask.size(), picture.size());
            int wrong = 0;
            for (int y = 0; y < mask.height(); ++y)
                for (int x = 0; x < mask.width(); ++x) {
                    const QRgb m = mask.pixel(x, y) & 0xffffff;
                    const bool drawn = qAlpha(picture.pixel(x, y)) > 0;
                    if (m != (drawn ? 0x000000u : 0xffffffu)) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(NamedBitmapSet, PicturesThatCodeDrawsIntoHaveTheRoomTheCodeExpects) {
    // The colour buttons paint their colour into rows 12 to 15.
    for (const char* name : {"PPFONTCOLOR", "PPLINECOLOR", "PPFILLCOLOR", "PPHIGHLIGHTCOLOR"}) {
        SCOPED_TRACE(name);
        const QImage image = ppLoadBitmap(QString::fromLatin1(name));
        EXPECT_EQ(image.size(), QSize(16, 16));
        for (int y = 12; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
    }
    // A colour choice fills (1, 1) to (11, 11) inside its frame.
    const QImage box = ppLoadBitmap(QStringLiteral("PPPALETTECOLORBOX"));
    EXPECT_EQ(box.size(), QSize(12, 12));
    EXPECT_NE(box.pixel(0, 0), box.pixel(5, 5));
    // The font list fills the white around its glyphs from these points.
    for (const char* name : {"PPTRUETYPEFONT", "PPPRINTERFONT"}) {
        const QImage glyph = ppLoadBitmap(QString::fromLatin1(name));
        EXPECT_LE(glyph.height(), 15) << name; // a row is 15 pixels at 96 pixels per inch
        EXPECT_EQ(glyph.pixel(0, 0), 0xffffffffu) << name;
    }
    const QImage trueType = ppLoadBitmap(QStringLiteral("PPTRUETYPEFONT"));
    EXPECT_EQ(trueType.pixel(7, 7), 0xffffffffu);
    EXPECT_EQ(trueType.pixel(6, 2), 0xffffffffu);
    // The New dialog lists only pictures of exactly 32 by 32.
    for (const char* name :
         {"PPNOWIZARDBITMAP", "PPBLANKREPORTWIZARD", "PPREPORTWIZARD", "TPPREPORTWIZARD"})
        EXPECT_EQ(ppLoadBitmap(QString::fromLatin1(name)).size(), QSize(32, 32)) << name;
    // Pictures that callers make transparent by a colour keep their drawing: none of the
    // tree pictures uses white (masked by white) and the group picture has no teal.
    for (const char* name :
         {"PPBAND", "PPGROUP", "PPGLOBAL", "PPDECLARATIONS", "PPEVENTS", "PPEVENTHANDLERS",
          "PPPROGRAMS", "PPCONTINUE", "PPDATAPIPELINE", "PPDATAVIEW", "PPFIELD", "PPSELECTED"}) {
        const QImage image = ppLoadBitmap(QString::fromLatin1(name));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 0) continue;
                EXPECT_NE(p & 0xffffff, 0xffffffu) << name;
                EXPECT_NE(p & 0xffffff, 0x008080u) << name;
            }
    }
}

// Every picture of the set with its name, at a scale, on a light ground.
QImage ContactSheet(int scale) {
    const QStringList names = CompiledNames();
    const int columns = 8;
    const int cellWidth = 128 * scale;
    const int cellHeight = 46 * scale;
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32);
    sheet.fill(QColor(0xe4, 0xe4, 0xe4));
    QPainter p(&sheet);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(8 * scale);
    p.setFont(font);
    p.setPen(QColor(0x40, 0x40, 0x40));
    for (int i = 0; i < names.size(); ++i) {
        const QRect cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth,
                         cellHeight);
        QImage image = scale == 1 ? ppLoadBitmap(names[i]) : ppLoadBitmapHighRes(names[i]);
        image.setDevicePixelRatio(1.0);
        // The picture in the middle of the upper 36 rows, its name just below.
        p.drawImage(cell.left() + (cellWidth - image.width()) / 2,
                    cell.top() + 2 * scale + (32 * scale - image.height()) / 2, image);
        p.drawText(QRect(cell.left(), cell.top() + 35 * scale, cellWidth, 10 * scale),
                   Qt::AlignHCenter | Qt::AlignTop, names[i]);
    }
    return sheet;
}

TEST(NamedBitmapSet, MatchesItsContactSheetsAtBothScales) {
    ExpectMatchesColourReference(ContactSheet(1), QStringLiteral("bitmaps/contact-sheet.png"));
    ExpectMatchesColourReference(ContactSheet(2), QStringLiteral("bitmaps/contact-sheet@2x.png"));
}

} // namespace
