// The report wizard's pictures and the Layout tab's auto layout picture, drawn to PNG files
// in the build folder and probed there at the sizes and pixels they are drawn to by a
// script with a PNG reader of its own; all of them on one contact sheet compared with its
// reference.

#include "designer/tools/trees/autolayoutbitmap.h"
#include "designer/tools/wizardpictures/wizardpictures.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "tests/support/reference_image.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Draws the pictures from one shared list of named factories and checks them in two ways.
// Pictures() gives the names and factories, and Drawn() turns a new picture into an image and
// frees it through this deleter. One test saves the images and two system colours into a folder
// and has a Python script judge them by its exit code; another places the images on one sheet for
// comparison with a stored image. The last test needs no drawing and compares the classes chosen
// for given indexes.
struct TFree {
    void operator()(TObject* obj) const { obj->Free(); }
};

QImage Drawn(TppMetaBitmap* picture) {
    // Takes the picture over and releases it with Free() on return, so a caller must pass a new
    // object and not use it afterwards.
    std::unique_ptr<TppMetaBitmap, TFree> owned(picture);
    TBitmap bitmap;
    picture->DrawTo(&bitmap);
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

// Holds a factory and not a picture, because Drawn() frees what it is given and each test needs
// its own object.
struct TNamedPicture {
    const char* name;
    std::function<TppMetaBitmap*()> make;
};

template <class T> TNamedPicture Named(const char* name) {
    return {name, [] { return NewObject<T>(); }};
}

// An auto layout picture with its flags set by the caller.
TNamedPicture AutoLayoutPicture(const char* name, std::function<void(TppAutoLayoutBitmap*)> set) {
    // The setter is captured by value, since the factory is called long after this function has
    // returned.
    return {name, [set] {
                auto* picture = NewObject<TppAutoLayoutBitmap>();
                set(picture);
                return picture;
            }};
}

std::vector<TNamedPicture> Pictures() {
    // The order matters: the contact sheet places the pictures by index, so an entry added in the
    // middle shifts those after it away from the reference. The name becomes the name of the PNG
    // file and so has to be unique.
    return {
        Named<TppWizardFieldsBitmap>("TppWizardFieldsBitmap"),
        Named<TppGroupsPageBitmap>("TppGroupsPageBitmap"),
        Named<TppPageCornerBitmap>("TppPageCornerBitmap"),
        Named<TppVerticalLayoutBitmap>("TppVerticalLayoutBitmap"),
        Named<TppTabularLayoutBitmap>("TppTabularLayoutBitmap"),
        Named<TppSteppedLayoutBitmap>("TppSteppedLayoutBitmap"),
        Named<TppBlockLayoutBitmap>("TppBlockLayoutBitmap"),
        Named<TppOutline1LayoutBitmap>("TppOutline1LayoutBitmap"),
        Named<TppOutline2LayoutBitmap>("TppOutline2LayoutBitmap"),
        Named<TppAlignLeft1LayoutBitmap>("TppAlignLeft1LayoutBitmap"),
        Named<TppAlignLeft2LayoutBitmap>("TppAlignLeft2LayoutBitmap"),
        Named<TppBoldStyleBitmap>("TppBoldStyleBitmap"),
        Named<TppCasualStyleBitmap>("TppCasualStyleBitmap"),
        Named<TppCompactStyleBitmap>("TppCompactStyleBitmap"),
        Named<TppCorporateStyleBitmap>("TppCorporateStyleBitmap"),
        Named<TppFormalStyleBitmap>("TppFormalStyleBitmap"),
        Named<TppSoftGrayStyleBitmap>("TppSoftGrayStyleBitmap"),
        Named<TppPortraitBitmap>("TppPortraitBitmap"),
        Named<TppLandscapeBitmap>("TppLandscapeBitmap"),
        AutoLayoutPicture("autolayout-tabular-both-grids",
                          [](TppAutoLayoutBitmap* p) { p->LabelGrid = p->FieldGrid = true; }),
        AutoLayoutPicture("autolayout-vertical-both-grids",
                          [](TppAutoLayoutBitmap* p) {
                              p->Tabular = false;
                              p->LabelGrid = p->FieldGrid = true;
                          }),
        AutoLayoutPicture("autolayout-tabular-labels-only",
                          [](TppAutoLayoutBitmap* p) { p->ShowFields = false; }),
        AutoLayoutPicture("autolayout-tabular-fields-only",
                          [](TppAutoLayoutBitmap* p) { p->ShowLabels = false; }),
        AutoLayoutPicture("autolayout-vertical-fields-only",
                          [](TppAutoLayoutBitmap* p) {
                              p->Tabular = false;
                              p->ShowLabels = false;
                          }),
        AutoLayoutPicture("autolayout-white-label-font",
                          [](TppAutoLayoutBitmap* p) {
                              // The font is gone when this function returns, before the picture is
                              // drawn, so the picture must not need this object later.
                              TOwned<TFont> font(NewObject<TFont>());
                              font->SetName(QStringLiteral("Arial"));
                              font->SetSize(8);
                              font->SetColor(clWhite);
                              p->SetLabelFont(font.get());
                          }),
    };
}

void WriteColour(QTextStream& out, const char* name, TColor color) {
    // ColorToRGB turns a system colour into plain parts, with red in the lowest byte: 0x0000FF is
    // written as 255 0 0 after the name.
    const TColor rgb = ColorToRGB(color);
    out << name << ' ' << (rgb & 0xFF) << ' ' << ((rgb >> 8) & 0xFF) << ' ' << ((rgb >> 16) & 0xFF)
        << '\n';
}

TEST(WizardPictures, TheProbeFindsTheGivenSizesAndPixels) {
    const QString folder = QStringLiteral(RL_BUILD_DIR "/screenshots/wizard-pictures");
    QDir().mkpath(folder);
    for (const TNamedPicture& p : Pictures())
        ASSERT_TRUE(Drawn(p.make()).save(folder + QLatin1Char('/') + QLatin1String(p.name) +
                                         QStringLiteral(".png")))
            << p.name;
    QFile colours(folder + QStringLiteral("/colours.txt"));
    ASSERT_TRUE(colours.open(QIODevice::WriteOnly | QIODevice::Text));
    {
        // The stream writes out what it still holds when it is destroyed, so its block has to end
        // before the file is closed.
        QTextStream out(&colours);
        WriteColour(out, "btnface", clBtnFace);
        WriteColour(out, "btnshadow", clBtnShadow);
    }
    colours.close();
    QProcess probe;
    // Error output is merged into the normal output, so readAll() below also shows a Python
    // traceback when the probe fails.
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral("python3"),
                {QStringLiteral(RL_TEST_SOURCE_DIR "/probe_pictures.py"), folder});
    // Waits up to two minutes. The result is also false when python3 could not be started, so the
    // exit code is read only after a real run.
    ASSERT_TRUE(probe.waitForFinished(120000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();
}

TEST(WizardPictures, ContactSheetMatchesItsReference) {
    const std::vector<TNamedPicture> pictures = Pictures();
    constexpr int cell = 245;
    constexpr int across = 5;
    // Rounds up, so a last row that is not full still gets its place: 25 pictures make (25 + 4) /
    // 5 = 5 rows and 26 would make 6.
    const int down = (static_cast<int>(pictures.size()) + across - 1) / across;
    QImage sheet(across * cell, down * 275, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage image = Drawn(pictures[i].make());
        // Places run from left to right and then down, with a margin of 3 pixels; picture 7 starts
        // at 2 * 245 + 3 = 493 across and 275 + 3 = 278 down.
        painter.drawImage(static_cast<int>(i % across) * cell + 3,
                          static_cast<int>(i / across) * 275 + 3, image);
    }
    // The painter has to let go of the sheet before the image is compared.
    painter.end();
    ExpectMatchesColourReference(sheet, QStringLiteral("designer/wizard-pictures.png"), 8);
}

TEST(WizardPictures, EachChoiceHasItsPicture) {
    const struct {
        TppMetaBitmapClass chosen;
        TppMetaBitmapClass expected;
    } cases[] = {
        {ppLayoutBitmapClass(0), &ppMetaBitmapClass<TppVerticalLayoutBitmap>},
        {ppLayoutBitmapClass(1), &ppMetaBitmapClass<TppTabularLayoutBitmap>},
        {ppLayoutBitmapClass(5), &ppMetaBitmapClass<TppOutline2LayoutBitmap>},
        {ppLayoutBitmapClass(9), &ppMetaBitmapClass<TppAlignLeft2LayoutBitmap>},
        {ppStyleBitmapClass(0), &ppMetaBitmapClass<TppBoldStyleBitmap>},
        {ppStyleBitmapClass(4), &ppMetaBitmapClass<TppFormalStyleBitmap>},
        {ppStyleBitmapClass(-1), &ppMetaBitmapClass<TppSoftGrayStyleBitmap>},
        {ppOrientationBitmapClass(0), &ppMetaBitmapClass<TppPortraitBitmap>},
        {ppOrientationBitmapClass(1), &ppMetaBitmapClass<TppLandscapeBitmap>},
    };
    // The classes are compared by address, so no picture is made. The style index -1 is among the
    // cases and has to give the soft gray picture.
    for (const auto& c : cases)
        EXPECT_EQ(c.chosen, c.expected);
}

} // namespace
