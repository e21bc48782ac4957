/*
 * Drives the printer properties dialog and the printer font dialog as a user would, against a fake
 * spooler for the first. A modal driver is set up before each call that opens a window, since the
 * call returns only after the window closes; the driver's function reads the combo boxes, chooses
 * entries and presses a button. The tests then check what reached the device mode, the printer
 * setup or the font. Cancelling, or lacking what a dialog needs, must leave these unchanged.
 */
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "platform/ui/application.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/ui/ppform.h"
#include "report/ui/printerfontdialog.h"
#include "tests/support/modal_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. A missing box is reported by name.
QComboBox* Combo(QWidget* window, const char* name) {
    auto* box = window->findChild<QComboBox*>(QLatin1String(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
}

// Chooses by the text shown, so a test does not depend on the order of the entries. A failed
// ASSERT leaves only this function, and the driver's function goes on to press its button.
void Choose(QWidget* window, const char* name, const QString& text) {
    QComboBox* box = Combo(window, name);
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << name << " has no " << text.toStdString();
    box->setCurrentIndex(at);
}

// A printer of the fake spooler and a form the user works in.
class PrinterProperties : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name serves as the printer name, so each test in the fixture has a
        // printer of its own.
        name_ = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        TFakePrinter& p = spooler_.AddPrinter(name_);
        // The three paper lists go together by index: the second entry of each describes A4, 210
        // by 297 mm given in tenths of a millimetre. Bin names and numbers pair up the same way.
        p.PaperNames = {"Letter", "A4"};
        p.PaperNumbers = {DMPAPER_LETTER, DMPAPER_A4};
        p.PaperSizes = {{2159, 2794}, {2100, 2970}};
        p.BinNames = {"Auto", "Upper"};
        p.BinNumbers = {DMBIN_AUTO, DMBIN_UPPER};
        p.Duplex = true;
        p.Resolutions = {{300, 300}, {600, 600}};
        // Fields tells which members of the mode count. DM_DUPLEX is left out, so two-sided
        // printing starts as "Off".
        p.DefaultMode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE | DM_COLOR |
                               DM_PRINTQUALITY | DM_YRESOLUTION;
        p.DefaultMode.PaperSize = DMPAPER_LETTER;
        p.DefaultMode.DefaultSource = DMBIN_AUTO;
        p.DefaultMode.PrintQuality = p.DefaultMode.YResolution = 300;
        // The list has to be read again once the printer exists, and before SetPrinterName looks
        // for it.
        ppGetPrinterList()->Refresh();
        printer_.reset(NewObject<TppPrinter>());
        printer_->SetPrinterName(name_);
        form_->Show();
        // The properties dialog opens only when some form is active.
        form_->Activate();
    }
    void TearDown() override {
        // The printer goes while its fake spooler is still in force. Then the override ends, and
        // the refresh drops the fake printer from the shared list.
        printer_.reset();
        override_.reset();
        ppGetPrinterList()->Refresh();
    }

    TFakeSpooler spooler_;
    // Refers to spooler_ and so is declared after it. It takes effect as the fixture is built,
    // before SetUp adds the printer.
    std::unique_ptr<TSpoolerOverride> override_ = std::make_unique<TSpoolerOverride>(spooler_);
    QString name_;
    TOwned<TppPrinter> printer_;
    TOwned<TppForm> form_{NewObject<TppForm>(nullptr)};
};

TEST_F(PrinterProperties, TheChoiceGoesIntoTheDeviceModeAndTheSetup) {
    ModalDriver user([](QWidget* window) {
        EXPECT_EQ(Combo(window, "cbxPaper")->currentText(), "Letter");
        EXPECT_EQ(Combo(window, "cbxSource")->currentText(), "Auto");
        EXPECT_EQ(Combo(window, "cbxTwoSided")->currentText(), "Off");
        EXPECT_EQ(Combo(window, "cbxColor")->currentText(), "Color");
        EXPECT_EQ(Combo(window, "cbxResolution")->currentText(), "300 dpi");
        Choose(window, "cbxPaper", "A4");
        Choose(window, "cbxSource", "Upper");
        Choose(window, "cbxTwoSided", "Long edge");
        Choose(window, "cbxColor", "Grayscale");
        Choose(window, "cbxResolution", "600 dpi");
        Press(window, "btnOK");
    });
    // True means the user pressed OK. Ran is checked apart from it, since the expectations inside
    // the driver count only if the window really came up.
    EXPECT_TRUE(printer_->ShowPropertiesDialog());
    EXPECT_TRUE(user.Ran());
    const TDeviceMode mode = *printer_->CopyDevMode();
    EXPECT_EQ(mode.PaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.DefaultSource, DMBIN_UPPER);
    EXPECT_EQ(mode.Duplex, DMDUP_VERTICAL);
    EXPECT_EQ(mode.Color, DMCOLOR_MONOCHROME);
    EXPECT_EQ(mode.PrintQuality, 600);
    EXPECT_EQ(mode.YResolution, 600);
    // A chosen value counts only with its bit in Fields, and DM_DUPLEX was not there before the
    // dialog.
    EXPECT_EQ(mode.Fields & (DM_DUPLEX | DM_COLOR | DM_PRINTQUALITY),
              DM_DUPLEX | DM_COLOR | DM_PRINTQUALITY);

    // The setup reads paper, source and two-sided printing back.
    TppPrinterSetup* setup = printer_->GetPrinterSetup();
    EXPECT_EQ(setup->PaperName(), "A4");
    EXPECT_EQ(setup->BinName(), "Upper");
    EXPECT_EQ(setup->Duplex(), dpHorizontal); // the device mode's code 2

    // Writing the setup again keeps what only the dialog chooses.
    setup->SetCopies(2);
    // The setup has no say over colour and resolution, so applying it must change the current mode
    // and not build a new one from defaults.
    printer_->ApplySetup();
    const TDeviceMode again = *printer_->CopyDevMode();
    EXPECT_EQ(again.Color, DMCOLOR_MONOCHROME);
    EXPECT_EQ(again.PrintQuality, 600);
    EXPECT_TRUE(again.Fields & DM_COLOR);
}

TEST_F(PrinterProperties, CancelChangesNothing) {
    // A full copy taken beforehand, so the comparison covers the whole mode and not just the
    // paper.
    const TDeviceMode before = *printer_->CopyDevMode();
    ModalDriver user([](QWidget* window) {
        Choose(window, "cbxPaper", "A4");
        Press(window, "btnCancel");
    });
    EXPECT_FALSE(printer_->ShowPropertiesDialog());
    EXPECT_TRUE(user.Ran());
    EXPECT_EQ(*printer_->CopyDevMode(), before);
}

TEST_F(PrinterProperties, WhatThePrinterCannotDoIsShownButNotOffered) {
    // The abilities are taken away after SetUp has already chosen the printer, so the dialog has
    // to show them as they are when it opens.
    TFakePrinter* p = spooler_.FindPrinter(name_);
    p->Duplex = false;
    p->Color = false;
    p->Resolutions.clear();
    ModalDriver user([](QWidget* window) {
        for (const char* name : {"cbxTwoSided", "cbxColor", "cbxResolution"}) {
            EXPECT_FALSE(Combo(window, name)->isEnabled()) << name;
            // One entry remains to show the present state, but the disabled box gives the user
            // nothing to change.
            EXPECT_EQ(Combo(window, name)->count(), 1) << name;
        }
        Press(window, "btnOK");
    });
    EXPECT_TRUE(printer_->ShowPropertiesDialog());
    const TDeviceMode mode = *printer_->CopyDevMode();
    // Pressing OK must not write a setting the printer lacks.
    EXPECT_FALSE(mode.Fields & DM_DUPLEX);
    EXPECT_EQ(mode.PrintQuality, 300); // as the printer gave it
}

TEST_F(PrinterProperties, NoDialogWithoutAnActiveFormOrADeviceMode) {
    form_->Hide();
    ASSERT_EQ(Screen()->ActiveForm(), nullptr);
    EXPECT_FALSE(printer_->ShowPropertiesDialog());
    form_->Show();
    form_->Activate();
    // This name selects a target without a device mode. A form is active again by now, so the
    // refusal has only that cause.
    printer_->SetPrinterName(QStringLiteral("Screen"));
    EXPECT_FALSE(printer_->ShowPropertiesDialog());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

// --- Font dialog ----------------------------------------------------------------------------

namespace {

class PrinterFontDialog : public ::testing::Test {
protected:
    void SetUp() override {
        font_->SetName(QStringLiteral("Liberation Sans"));
        // Far from a screen's resolution, so a size carried over in pixels instead of points would
        // show up at once.
        font_->SetPixelsPerInch(600);
        font_->SetSize(10);
        font_->SetColor(clBlack);
        dialog_->SetFont(font_.get());
    }

    TOwned<TppPrinter> printer_{NewObject<TppPrinter>()};
    TOwned<TppPrinterFontDialog> dialog_{NewObject<TppPrinterFontDialog>(Application())};
    TOwned<TFont> font_{NewObject<TFont>()};
};

TEST_F(PrinterFontDialog, TheChosenFontGoesBackAtItsPointSize) {
    dialog_->Printer = printer_.get();
    ModalDriver user([](QWidget* window) {
        EXPECT_EQ(Combo(window, "cbxFontName")->currentText(), "Liberation Sans");
        EXPECT_EQ(Combo(window, "cbxFontSize")->currentText(), "10");
        EXPECT_EQ(Combo(window, "cbxColor")->currentText(), "Black");
        Choose(window, "cbxFontName", QStringLiteral("Liberation Serif"));
        Choose(window, "cbxFontStyle", QStringLiteral("Bold Italic"));
        Choose(window, "cbxFontSize", QStringLiteral("14"));
        Choose(window, "cbxColor", QStringLiteral("Red"));
        // Underline has its own check box, and the result must join it to the bold and italic from
        // the style list.
        window->findChild<QCheckBox*>(QStringLiteral("chkUnderline"))->setChecked(true);
        Press(window, "btnOK");
    });
    ASSERT_TRUE(dialog_->Execute());
    TFont* font = dialog_->Font();
    EXPECT_EQ(font->Name(), "Liberation Serif");
    EXPECT_EQ(font->Size(), 14);
    EXPECT_EQ(font->Style(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
    EXPECT_EQ(font->Color(), clRed);
    // The caller's printer font takes it at its own resolution.
    font_->Assign(font);
    EXPECT_EQ(font_->PixelsPerInch(), 600);
    // A negative height is the character height in pixels: 14 points at 600 per inch is 14 * 600 /
    // 72 = 116.7, rounded to 117.
    EXPECT_EQ(font_->Height(), -117);
}

TEST_F(PrinterFontDialog, CancelOrNoPrinterLeaveTheFont) {
    // Execute returns false for a missing printer just as it does for Cancel, so a caller cannot
    // tell them apart by the result.
    EXPECT_FALSE(dialog_->Execute()); // no printer: nothing shown
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    dialog_->Printer = printer_.get();
    ModalDriver user([](QWidget* window) {
        Choose(window, "cbxFontSize", QStringLiteral("72"));
        Press(window, "btnCancel");
    });
    EXPECT_FALSE(dialog_->Execute());
    EXPECT_TRUE(user.Ran());
    EXPECT_EQ(dialog_->Font()->Size(), 10);
}

TEST_F(PrinterFontDialog, AColourNotOfferedStaysWhenLeftAlone) {
    // This colour is none of the named entries. The box shows "Custom", and OK has to return the
    // exact value and not the nearest name.
    font_->SetColor(0x123456);
    // Handed over again because the colour changed after SetUp had passed the font to the dialog.
    dialog_->SetFont(font_.get());
    dialog_->Printer = printer_.get();
    ModalDriver user([](QWidget* window) {
        EXPECT_EQ(Combo(window, "cbxColor")->currentText(), "Custom");
        Press(window, "btnOK");
    });
    ASSERT_TRUE(dialog_->Execute());
    EXPECT_EQ(dialog_->Font()->Color(), 0x123456);
    EXPECT_EQ(dialog_->Font()->Name(), "Liberation Sans");
}

} // namespace
