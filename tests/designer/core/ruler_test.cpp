/*
 * Checks the designer's ruler: its scale for each unit, its scrolling, the guides that follow the
 * mouse, its popup menu and its picture. The fixture puts one ruler on a form and counts how often
 * the ruler reports a change of unit. Tests drive it by direct calls or by Qt events sent to its
 * widget, then read back its state or the picture from Frame(). Scrolling drops the guides, so a
 * test that wants both has to scroll first. The last test paints the ruler on a canvas and
 * compares the result with Frame() and with stored pictures.
 */
#include "designer/core/ruler.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "tests/support/reference_image.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A ruler on a form, as the designer window holds its rulers.
class RulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = NewObject<TForm>(nullptr);
        // The form owns the ruler, so TearDown frees only the form.
        ruler = NewObject<TppRuler>(form);
        ruler->SetParentForm(form);
        // The tests count in these pixels: 200 along the ruler and 23 across it.
        ruler->SetBounds(0, 0, 200, 23);
        ruler->OnSetUnits = TNotifyEvent::FromFunction([this](TObject*) { ++unitChanges; });
    }
    void TearDown() override { form->Free(); }

    TForm* form = nullptr;
    TppRuler* ruler = nullptr;
    int unitChanges = 0;
};

TEST_F(RulerTest, TickBandAndGuidesSitAcrossTheMiddle) {
    // 13 pixels across at 96 pixels per inch, centred.
    EXPECT_EQ(ruler->TickBand(), (TRect{0, 5, 200, 18}));
    EXPECT_EQ(ruler->GuideLength(), 13);
    ruler->SetOrientation(roVertical);
    ruler->SetBounds(0, 0, 22, 150);
    // The 22 pixels now lie across the ruler, so the band is measured from left to right: from 4
    // to 18, which makes it and the guide 14 long instead of 13.
    EXPECT_EQ(ruler->TickBand(), (TRect{4, 0, 18, 150}));
    EXPECT_EQ(ruler->GuideLength(), 14);
}

TEST_F(RulerTest, UnitsChangeTheScaleAndAreReportedOnce) {
    EXPECT_EQ(ruler->Units(), utInches);
    // Setting the unit the ruler already has is no change and reports nothing.
    ruler->SetUnits(utInches);
    EXPECT_EQ(unitChanges, 0);
    ruler->SetUnits(utMillimeters);
    EXPECT_EQ(unitChanges, 1);
    EXPECT_EQ(ruler->Scale().TicksPerLabel, 4);
    // The owner brings other rulers in line without a report back.
    ruler->SetUnitScale(utMMThousandths);
    EXPECT_EQ(ruler->Units(), utMMThousandths);
    // The scale counts in thousandths of a millimeter, so 2000 per tick is one tick every 2 mm.
    EXPECT_FLOAT_EQ(ruler->Scale().ValuePerTick, 2000);
    EXPECT_EQ(unitChanges, 1);
}

// The fake printer has a different resolution in each direction, 600 across and 300 down, so
// taking the wrong one would show in the scale.
TEST_F(RulerTest, PrinterPixelsCountTheResolutionAlongTheRuler) {
    TFakeSpooler spooler;
    TFakePrinter& fake = spooler.AddPrinter(QStringLiteral("RulerTest.Draft"));
    fake.PaperNames = {"A4"};
    fake.PaperNumbers = {9};
    fake.PaperSizes = {{2100, 2970}};
    fake.Metrics.LogPixelsX = 600;
    fake.Metrics.LogPixelsY = 300;
    TSpoolerOverride swap(spooler);
    // The list of printers is refreshed after the spooler is swapped, so that the fake printer can
    // be found by its name.
    ppGetPrinterList()->Refresh();
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->SetPrinterName(fake.Name);
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterSetup(setup.get());

    int asked = 0;
    ruler->OnGetPrinter = TppGetPrinterEvent::FromFunction([&](TObject* sender, TObject*& p) {
        EXPECT_EQ(sender, ruler);
        ++asked;
        p = printer.get();
    });
    ruler->SetUnits(utPrinterPixels);
    EXPECT_EQ(asked, 1);
    // Ten ticks make an inch: 600 / 10 = 60 for each tick, and the tick with index 10 carries the
    // label 600.
    EXPECT_FLOAT_EQ(ruler->Scale().ValuePerTick, 60);
    EXPECT_EQ(ruler->Scale().Ticks(0, 100, 13)[10].Label, "600");
    ruler->SetOrientation(roVertical);
    // The unit is the same but the direction is not, so the scale is set again and now follows the
    // vertical resolution: 300 / 10 = 30.
    ruler->SetUnitScale(utPrinterPixels);
    EXPECT_FLOAT_EQ(ruler->Scale().ValuePerTick, 30);
    // The handler uses the local printer and counter, so it is taken off before they go; the ruler
    // lives on until TearDown.
    ruler->OnGetPrinter = nullptr;
    ppGetPrinterList()->Refresh();
}

TEST_F(RulerTest, ScrollNeverGoesBeforeTheStart) {
    ruler->Scroll(30);
    ruler->Scroll(-10);
    EXPECT_EQ(ruler->ScrollOffset(), 20);
    // 20 - 50 would be -30, and the offset stops at 0.
    ruler->Scroll(-50);
    EXPECT_EQ(ruler->ScrollOffset(), 0);
    ruler->Scroll(12);
    ruler->ResetScroll();
    EXPECT_EQ(ruler->ScrollOffset(), 0);
}

TEST_F(RulerTest, GuidesFollowTheMouseAndGoWhenTheRulerIsDrawnAnew) {
    ruler->MoveGuides(40, 80);
    EXPECT_EQ(ruler->Guide1(), 40);
    EXPECT_EQ(ruler->Guide2(), -1); // single guide
    ruler->SetDualGuides(true);
    ruler->MoveGuides(40, 80);
    EXPECT_EQ(ruler->Guide2(), 80);
    ruler->MouseMoved(120, 3); // ignored with dual guides
    EXPECT_EQ(ruler->Guide1(), 40);
    ruler->HideGuides();
    EXPECT_EQ(ruler->Guide1(), -1);
    EXPECT_EQ(ruler->Guide2(), -1);

    ruler->SetDualGuides(false);
    ruler->MouseMoved(120, 3);
    EXPECT_EQ(ruler->Guide1(), 120);
    ruler->MoveGuides(-7, 0); // kept on the ruler
    EXPECT_EQ(ruler->Guide1(), 0);
    ruler->Scroll(5); // drawn anew
    EXPECT_EQ(ruler->Guide1(), -1);

    ruler->SetOrientation(roVertical);
    ruler->SetBounds(0, 0, 22, 150);
    // A vertical ruler measures its guides down its height, so 400 is held at the end, 150.
    ruler->MoveGuides(400, 0);
    EXPECT_EQ(ruler->Guide1(), 150);
    // Hiding also drops the guide that stood at 150, and a hidden ruler takes no new one.
    ruler->Hide();
    ruler->MoveGuides(10, 0);
    EXPECT_EQ(ruler->Guide1(), -1);
}

// Compares three pictures of the same ruler: without a guide, with one on a tick, and with it
// moved between ticks. An eighth of an inch at 96 pixels per inch is 12 pixels, which is where the
// tick stands.
TEST_F(RulerTest, GuidesInvertWhatTheyCross) {
    QImage plain = Grey(ruler->Frame());
    ruler->MoveGuides(12, 0); // on the first eighth's tick
    QImage guided = Grey(ruler->Frame());
    ruler->MoveGuides(30, 0); // between ticks
    QImage moved = Grey(ruler->Frame());
    const TRect band = ruler->TickBand();
    // The tick's black turns white under the guide, the band's white black; the guide
    // reaches over the band and no further, and moving it restores what it covered.
    EXPECT_LT(qGray(plain.pixel(12, band.Top + 1)), 64);
    EXPECT_GT(qGray(guided.pixel(12, band.Top + 1)), 192);
    EXPECT_GT(qGray(plain.pixel(30, band.Top + 5)), 192);
    EXPECT_LT(qGray(moved.pixel(30, band.Top + 5)), 64);
    EXPECT_EQ(moved.pixel(30, band.Top - 1), plain.pixel(30, band.Top - 1));
    EXPECT_EQ(moved.pixel(12, band.Top + 1), plain.pixel(12, band.Top + 1));
}

TEST_F(RulerTest, APartShowsWhatTheWholeRulerShowsThere) {
    // At 240 pixels the last part, from 200 to 280, reaches 40 past the end, so the picture
    // expected for it is only 40 wide. The guide at 130 lies inside the first part.
    ruler->SetBounds(0, 0, 240, 23);
    ruler->MoveGuides(130, 0);
    const QImage whole = Grey(ruler->Frame());
    // Parts that cut through numbers and the guide.
    for (const QRect part : {QRect(100, 0, 60, 23), QRect(3, 4, 50, 10), QRect(200, 0, 80, 23)})
        EXPECT_EQ(Grey(ruler->Frame(part)), whole.copy(part.intersected(whole.rect())))
            << part.x() << "," << part.y();

    ruler->SetOrientation(roVertical);
    ruler->SetBounds(0, 0, 22, 240);
    ruler->HideGuides();
    const QImage tall = Grey(ruler->Frame());
    const QRect part(0, 90, 22, 70);
    EXPECT_EQ(Grey(ruler->Frame(part)), tall.copy(part));
}

// Writes a menu as text, with "-" for a separator and " *" after a checked entry. Separators are
// counted too, so a position here is the same as in the menu's actions.
std::vector<std::string> Entries(QMenu* menu) {
    std::vector<std::string> entries;
    for (QAction* action : menu->actions())
        entries.push_back(action->isSeparator()
                              ? "-"
                              : action->text().toStdString() + (action->isChecked() ? " *" : ""));
    return entries;
}

TEST_F(RulerTest, RightClickMenuChangesTheUnitAndHides) {
    QWidget* widget = ruler->Widget();
    ASSERT_NE(widget, nullptr);
    TObject* hiddenBy = nullptr;
    ruler->OnHide = TNotifyEvent::FromFunction([&](TObject* sender) { hiddenBy = sender; });

    // Sends the event a right click would cause and returns the open menu; the caller closes it.
    // The check inside does not stop the test, because gtest's ASSERT cannot be used in a function
    // that returns a value, so callers assert again.
    auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                widget->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(widget, &event);
        QMenu* menu = ruler->PopupMenu()->PopupWidget();
        EXPECT_NE(menu, nullptr);
        return menu;
    };
    QMenu* menu = rightClick();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu),
              (std::vector<std::string>{"&Screen Pixels", "&Printer Pixels", "&Inches *",
                                        "&Millimeters", "&Thousandths of MM", "-", "&Hide"}));
    menu->actions().at(3)->trigger();
    EXPECT_EQ(ruler->Units(), utMillimeters);
    EXPECT_EQ(unitChanges, 1);
    menu->close();

    // Opened again so that the check is seen to have moved from inches to millimeters.
    menu = rightClick();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu).at(3), "&Millimeters *");
    EXPECT_EQ(Entries(menu).at(2), "&Inches");
    menu->actions().at(6)->trigger();
    // The handler is given the menu entry as the sender, not the ruler. Hide is at position 6
    // because the separator takes 5.
    EXPECT_EQ(hiddenBy, ruler->PopupMenu()->Items()->Items(6));
    menu->close();
}

TEST_F(RulerTest, LanguageCaptionsTheMenuFromTheLibraryTexts) {
    TMenuItem* inches = ruler->PopupMenu()->Items()->Items(2);
    inches->SetCaption(QStringLiteral("stale"));
    ruler->SetLanguage(lgEnglish);
    EXPECT_EQ(ruler->Language(), lgEnglish);
    EXPECT_EQ(inches->Caption(), "&Inches");
    EXPECT_EQ(inches->Tag(), 152);
    // The separator has no text of its own to translate and keeps its dash.
    EXPECT_EQ(ruler->PopupMenu()->Items()->Items(5)->Caption(), "-");
}

TEST_F(RulerTest, MouseOverTheWidgetMovesTheGuide) {
    QWidget* widget = ruler->Widget();
    // On a horizontal ruler only the x position counts, so the guide lands on 57.
    QMouseEvent move(QEvent::MouseMove, QPointF(57, 4), widget->mapToGlobal(QPointF(57, 4)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_EQ(ruler->Guide1(), 57);
}

// Rulers drawn offscreen against reference pictures (8-bit grey; text may differ a
// little between font renderers, so each pixel may be off by a small amount).
struct RenderCase {
    const char* Name;
    TppRulerOrientationType Orientation;
    int Width, Height;
    TppUnitType Unit;
    int Scroll;
    int Guide1, Guide2; // -1: none; two guides make the ruler dual
};

// gtest calls this to show a case in its messages; without it the struct would be printed as raw
// bytes.
void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.Name;
}

const RenderCase kRenders[] = {
    {"ruler-inches", roHorizontal, 240, 23, utInches, 0, 50, -1},
    {"ruler-thousandths", roHorizontal, 240, 23, utMMThousandths, 20, -1, -1},
    {"ruler-vertical-pixels", roVertical, 22, 240, utScreenPixels, 0, 30, 100},
};

class RulerRender : public RulerTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(RulerRender, MatchesItsReferencePicture) {
    const RenderCase& c = GetParam();
    ruler->SetOrientation(c.Orientation);
    ruler->SetBounds(0, 0, c.Width, c.Height);
    ruler->SetUnits(c.Unit);
    // Scrolling comes before the guides are placed, because it would remove them again.
    ruler->Scroll(c.Scroll);
    ruler->SetDualGuides(c.Guide2 >= 0);
    if (c.Guide1 >= 0) ruler->MoveGuides(c.Guide1, c.Guide2);

    QImage image(c.Width, c.Height, QImage::Format_RGB32);
    // A colour to paint over: a spot the ruler left unpainted would keep it and turn up as a wrong
    // grey.
    image.fill(Qt::magenta);
    {
        // The canvas ends with its block, so painting is finished before the image is read.
        TCanvas canvas(&image, 96, 96);
        ruler->PaintTo(canvas);
    }
    QImage actual = Grey(image);
    // The widget shows the same picture.
    EXPECT_EQ(Grey(ruler->Frame()), actual);

    ExpectMatchesReference(actual, QStringLiteral("designer/%1.png").arg(c.Name));
}

// gtest allows only letters, digits and underscores in these names, so "ruler-inches" becomes
// "ruler_inches". The picture file keeps the hyphen.
INSTANTIATE_TEST_SUITE_P(Rulers, RulerRender, ::testing::ValuesIn(kRenders), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

} // namespace
