// The font combo box, the font button and the font settings routines.

#include "designer/tools/palettes/fontcontrols.h"
#include "platform/core/lists.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "tests/support/modal_driver.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Covers the routines that store a font in an ini file, a combo box whose font list depends on a
// printer, and a button that opens a font dialog. Printers come from a fake spooler put in place
// by TSpoolerOverride, and the shared printer list has to be refreshed after printers are added to
// it. The combo box gets its printer through an event that the fixture answers, and counts how
// often it builds its list. The button's dialog is modal, so a ModalDriver must be waiting before
// the click.
class FontSettings : public ::testing::Test {
protected:
    // Declared before the storage so that it is destroyed after it: the ini file lies in this
    // directory.
    QTemporaryDir dir_;
    TOwned<TppIniStorage> storage_{NewObject<TppIniFile>(dir_.filePath(QStringLiteral("f.ini")))};
    TOwned<TFont> font_{NewObject<TFont>()};
};

TEST_F(FontSettings, AFontComesBackFromItsEightKeys) {
    font_->SetName(QStringLiteral("Liberation Serif"));
    font_->SetSize(14);
    font_->SetColor(clRed);
    font_->SetCharset(238);
    font_->SetStyle({fsBold, fsStrikeOut});
    ppWriteFontSettings(storage_.get(), QStringLiteral("AutoLayout"), QStringLiteral("LabelFont"),
                        font_.get());
    // A new font, so the values checked below can only have come from the storage.
    TOwned<TFont> read(NewObject<TFont>());
    ppReadFontSettings(storage_.get(), QStringLiteral("AutoLayout"), QStringLiteral("LabelFont"),
                       read.get());
    EXPECT_EQ(read->Name(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(read->Size(), 14);
    EXPECT_EQ(read->Color(), clRed);
    EXPECT_EQ(read->Charset(), 238);
    EXPECT_EQ(read->Style(), (TFontStyles{fsBold, fsStrikeOut}));
    // Each key is the prefix plus a suffix, for example "LabelFontSize". The reader falls back to
    // defaults without complaint, so the keys are also looked up directly, with "missing" as the
    // answer for one that was not written.
    for (const char* key :
         {"Name", "Size", "Color", "Charset", "Bold", "Italic", "Underline", "StrikeOut"})
        EXPECT_NE(storage_->ReadString(QStringLiteral("AutoLayout"),
                                       QStringLiteral("LabelFont") + QString::fromLatin1(key),
                                       QStringLiteral("missing")),
                  QStringLiteral("missing"))
            << key;
}

TEST_F(FontSettings, MissingOrDamagedKeysGiveTheDefaults) {
    // The only key present, and a damaged one: 999 does not fit in the single byte of a Windows
    // character set, so the reader must fall back to DEFAULT_CHARSET.
    storage_->WriteInteger(QStringLiteral("AutoLayout"), QStringLiteral("FieldFontCharset"), 999);
    // The font starts with other values than the defaults, to show that missing keys overwrite it
    // and do not just leave it as it was.
    font_->SetName(QStringLiteral("Liberation Mono"));
    font_->SetStyle({fsItalic});
    ppReadFontSettings(storage_.get(), QStringLiteral("AutoLayout"), QStringLiteral("FieldFont"),
                       font_.get());
    EXPECT_EQ(font_->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(font_->Size(), 12);
    EXPECT_EQ(font_->Color(), clWindowText);
    EXPECT_EQ(font_->Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(font_->Style(), TFontStyles{});
    // Without storage nothing happens.
    ppReadFontSettings(nullptr, QStringLiteral("AutoLayout"), QStringLiteral("FieldFont"),
                       font_.get());
    EXPECT_EQ(font_->Name(), QStringLiteral("Arial"));
}

// Two printers of the fake spooler; the combo box asks for the one the test chooses.
class FontComboBox : public ::testing::Test {
protected:
    void SetUp() override {
        spooler_.AddPrinter(QStringLiteral("Alpha"));
        spooler_.AddPrinter(QStringLiteral("Beta"));
        // Refreshed after both printers are added and before the printer objects are given their
        // names.
        ppGetPrinterList()->Refresh();
        alpha_->SetPrinterName(QStringLiteral("Alpha"));
        beta_->SetPrinterName(QStringLiteral("Beta"));
        // The handler reads current_ each time it is called, so a test changes the printer just by
        // assigning that pointer; null stands for no printer.
        box_->OnGetPrinter = TppGetPrinterEvent::FromFunction(
            [this](TObject*, TObject*& printer) { printer = current_; });
    }
    // The combo box goes first because its handler can hand out the two printers; these follow,
    // and the list is refreshed once none of the three is left.
    void TearDown() override {
        box_.reset();
        alpha_.reset();
        beta_.reset();
        ppGetPrinterList()->Refresh();
    }

    TFakeSpooler spooler_;
    // Members are destroyed in reverse order, so the override ends before the spooler it refers
    // to, and the printers and the combo box are created with the fake already in place.
    TSpoolerOverride swap_{spooler_};
    TOwned<TppPrinter> alpha_{NewObject<TppPrinter>()};
    TOwned<TppPrinter> beta_{NewObject<TppPrinter>()};
    TppCustomPrinter* current_ = nullptr;
    TOwned<TppFontComboBox> box_{NewObject<TppFontComboBox>(nullptr)};
};

TEST_F(FontComboBox, WithoutAPrinterTheListIsBuiltOnceFromTheScreen) {
    EXPECT_EQ(box_->ItemHeight(), 15);
    box_->DropDown();
    // An installed face, and the default font that an installed face prints.
    for (const char* name : {"Liberation Serif", "Arial"}) {
        SCOPED_TRACE(name);
        box_->SetFontName(QLatin1String(name));
        box_->GetSelectedFont();
        // Still 1 on the second pass: neither another font name nor GetSelectedFont builds the
        // list again.
        EXPECT_EQ(box_->BuildCount(), 1);
        // Makes sure that there are entries to compare; the order is then checked on the first two
        // only, ignoring case.
        ASSERT_GT(box_->Items()->Count(), 2);
        EXPECT_LT(box_->Items()->Strings(0).compare(box_->Items()->Strings(1), Qt::CaseInsensitive),
                  0);
        // Stops the test before a negative index is used to read the list.
        ASSERT_GE(box_->ItemIndex(), 0);
        EXPECT_EQ(box_->Items()->Strings(box_->ItemIndex()), QLatin1String(name));
        EXPECT_TRUE(box_->ItemIsTrueType(box_->ItemIndex()));
        TFont* font = box_->GetSelectedFont();
        EXPECT_EQ(font->Name(), QLatin1String(name));
    }
}

TEST_F(FontComboBox, AnotherPrinterRebuildsTheListOnTheNextDropDown) {
    current_ = alpha_.get();
    box_->DropDown();
    EXPECT_EQ(box_->BuildCount(), 1);
    EXPECT_EQ(box_->ListPrinterName(), QStringLiteral("Alpha"));
    // With the same printer a second drop-down keeps the list, so the count stays at 1.
    box_->DropDown();
    EXPECT_EQ(box_->BuildCount(), 1);
    box_->SetFontName(QStringLiteral("Liberation Sans"));
    // Changing the printer does nothing by itself; the DropDown below notices it and raises the
    // count from 1 to 2.
    current_ = beta_.get();
    box_->DropDown();
    EXPECT_EQ(box_->BuildCount(), 2);
    EXPECT_EQ(box_->ListPrinterName(), QStringLiteral("Beta"));
    // The text chosen before stays chosen in the new list.
    EXPECT_EQ(box_->Items()->Strings(box_->ItemIndex()), QStringLiteral("Liberation Sans"));
}

TEST_F(FontComboBox, TheHighlightedGlyphFillsTheWhiteAroundTheMark) {
    const QImage& plain = box_->TrueTypeGlyph(false);
    const QImage& high = box_->TrueTypeGlyph(true);
    ASSERT_FALSE(plain.isNull());
    // The loop below reads both images at the same positions, so their sizes have to agree.
    ASSERT_EQ(plain.size(), high.size());
    const QRgb highlight = ColorToQColor(clHighlight).rgb();
    EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(high.pixel(0, 0), highlight);
    // The mark itself keeps its ink.
    int ink = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != qRgb(255, 255, 255)) {
                // Any pixel that is not pure white counts as part of the mark and must be
                // identical in both images.
                EXPECT_EQ(high.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
                ++ink;
            }
    // Without this, an entirely white glyph would pass, since the loop would have nothing to
    // compare.
    EXPECT_GT(ink, 0);
    EXPECT_EQ(box_->PrinterGlyph(true).pixel(0, 0), highlight);
}

// Runs inside the open dialog. A failed check returns before the button is pressed, so in that
// case this helper does not close the window.
void ChooseAndPress(QWidget* window, const QString& font, const char* button) {
    auto* names = window->findChild<QComboBox*>(QStringLiteral("cbxFontName"));
    ASSERT_NE(names, nullptr);
    const int at = names->findText(font);
    ASSERT_GE(at, 0);
    // Unlike a pick by the user, setCurrentIndex does not emit the activated signal, only the
    // change of index.
    names->setCurrentIndex(at);
    auto* press = window->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(press, nullptr);
    press->click();
}

TEST(FontButton, TakesTheDialogsFontOnlyWhenConfirmedAndClicksEitherWay) {
    TFakeSpooler spooler;
    TSpoolerOverride swap(spooler);
    spooler.AddPrinter(QStringLiteral("Gamma"));
    ppGetPrinterList()->Refresh();
    ppGetSharedPrinter()->SetPrinterName(QStringLiteral("Gamma"));
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    form->Show();
    form->Activate();
    auto* button = NewObject<TppFontButton>(form.get());
    button->SetParentForm(form.get());
    EXPECT_FALSE(button->Glyph().isNull());
    int clicks = 0;
    button->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    TOwned<TFont> start(NewObject<TFont>());
    start->SetName(QStringLiteral("Liberation Sans"));
    button->SetFont(start.get());
    {
        // The driver is created before Click, which does not return until the dialog closes, and
        // its block ends it before the next one is set up.
        ModalDriver user(
            [](QWidget* w) { ChooseAndPress(w, QStringLiteral("Liberation Serif"), "btnCancel"); });
        button->Click();
    }
    // Cancel still fires OnClick, but the font stays Liberation Sans although Liberation Serif was
    // selected in the dialog.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->Font()->Name(), QStringLiteral("Liberation Sans"));
    {
        ModalDriver user(
            [](QWidget* w) { ChooseAndPress(w, QStringLiteral("Liberation Serif"), "btnOK"); });
        button->Click();
    }
    // The same choice confirmed with OK: the handler fires a second time and the button now takes
    // the font.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->Font()->Name(), QStringLiteral("Liberation Serif"));
    // Frees the form, and with it the button it owns, while the fake spooler is still in place.
    form.reset();
    ppGetPrinterList()->Refresh();
}

} // namespace
