// The bar code dialog shown modally: the type rules, the bar width and the wide bar ratio
// kept within the ranges the component declares, the add-on code of 2 or 5 digits, and
// Apply writing into a real bar code component.

#include "designer/dialogs/barcode/barcodedialog.h"
#include "dialog_support.h"
#include "report/components/barcode/barcode.h"
#include "report/foundation/designerdialogs.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

struct BarCodeDialog : ::testing::Test {
    // The two widths are nearly the same bar: 0.013 inch is about 0.33 mm. Units other than inches
    // get the millimetre number, so a further unit needs its own width. Tests that want another
    // width or ratio must set it after this call, or it is overwritten.
    void Fill(int type, int units = utInches) {
        dialog->BarCodeType = type;
        dialog->Units = units;
        dialog->BarWidth = units == utInches ? 0.013f : 0.33f;
        dialog->WideBarRatio = 3;
        dialog->CalcCheckDigit = true;
    }
    // Chooses the type in the combo box with the keyboard, as a user does.
    static void ChooseType(QWidget* w, const char* name) {
        auto* combo = Child<QComboBox>(w, "cbxBarCodeType");
        // findText gives -1 for an unknown name. The asserts leave only this helper, not the
        // function that called it, so the driver goes on and still closes the dialog.
        const int index = combo->findText(QLatin1String(name));
        ASSERT_GE(index, 0) << name;
        combo->setFocus();
        // Keys make the combo box emit activated, as a user's choice does; setCurrentIndex would
        // not. The loop takes at most count() steps, so a box that ignores the keys ends in the
        // assert below instead of hanging.
        for (int step = 0; step < combo->count() && combo->currentIndex() != index; ++step)
            QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->currentIndex(), index) << name;
    }
    static bool Checked(QWidget* w, const char* name) {
        return Child<QCheckBox>(w, name)->isChecked();
    }
    DialogOf<TppCustomBarCodeDialog> dialog;
    AnsweringMessages answers;
};

TEST_F(BarCodeDialog, ChoosingATypeSetsItsDefaultWidthAndTheSettingsThatApply) {
    struct Case {
        const char* type;
        int units;
        const char* width;
        bool autoEncode, checkDigit, checkDigitEnabled, addOnEnabled;
    };
    // The default widths are given in the dialog's units: 0.01 inch is 254 thousandths of a
    // millimetre, and PostNet's 0.508 mm is 0.02 inch. UPC-A leaves the check digit box enabled
    // but unticked, MSI enabled and ticked.
    const Case cases[] = {
        {"Code 128", utInches, "0.01", true, false, false, false},
        {"Code 128", utMMThousandths, "254", true, false, false, false},
        {"MSI", utInches, "0.01", false, true, true, false},
        {"PostNet", utMillimeters, "0.508", false, false, false, false},
        {"UPC-A", utInches, "0.013", false, false, true, true},
    };
    for (const Case& c : cases) {
        DialogOf<TppCustomBarCodeDialog> d;
        d->BarCodeType = bcCode39;
        d->Units = c.units;
        // The start width differs from the expected one in each row, so a width left over from
        // Code 39 cannot pass for the new type's default. The check digit starts on, so the rows
        // expecting false prove that it was cleared.
        d->BarWidth = c.units == utInches ? 0.02f : 1;
        d->CalcCheckDigit = true;
        ModalDriver driver([&](QWidget* w) {
            ChooseType(w, c.type);
            EXPECT_EQ(TextOf(w, "edtBarWidth"), QLatin1String(c.width)) << c.type;
            EXPECT_EQ(Child(w, "ckbCalcCheckDigit")->isEnabled(), c.checkDigitEnabled) << c.type;
            EXPECT_EQ(Child(w, "edtAddOnCode")->isEnabled(), c.addOnEnabled) << c.type;
            // One column serves twice: in these rows auto encoding is on exactly where its box is
            // enabled.
            EXPECT_EQ(Child(w, "ckbAutoEncode")->isEnabled(), c.autoEncode) << c.type;
            Click(w, "btnOK");
        });
        EXPECT_EQ(d->ShowModal(), mrOk);
        EXPECT_EQ(d->AutoEncode, c.autoEncode) << c.type;
        EXPECT_EQ(d->CalcCheckDigit, c.checkDigit) << c.type;
        EXPECT_EQ(ppValueText(d->BarWidth), QLatin1String(c.width)) << c.type;
    }
}

TEST_F(BarCodeDialog, LeavingTheEANTypesClearsTheAddOnCode) {
    Fill(bcEAN_13);
    dialog->AddOnCode = QStringLiteral("12");
    ModalDriver driver([&](QWidget* w) {
        EXPECT_EQ(TextOf(w, "edtAddOnCode"), "12");
        // The code is cleared as soon as the type changes, before OK, so the checks run while the
        // dialog is open.
        ChooseType(w, "Code 39");
        EXPECT_EQ(TextOf(w, "edtAddOnCode"), "");
        EXPECT_FALSE(Child(w, "edtAddOnCode")->isEnabled());
        EXPECT_FALSE(Child(w, "lblAddOnCode")->isEnabled());
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->AddOnCode, "");
}

TEST_F(BarCodeDialog, RefusesBarWidthsTheComponentWouldRefuseAndKeepsTheDialogOpen) {
    struct Case {
        const char* typed;
        const char* warning; // empty: taken
    };
    // 0.0039 lies just below the lower bound and 0.2 above the upper one, while 0.004 and 0.1 are
    // the bounds themselves and are taken. -0 equals 0 in a comparison, so it fails the lower
    // bound too.
    const Case cases[] = {
        {"0", "BarWidth must be at least 0.004"},
        {"0.0039", "BarWidth must be at least 0.004"},
        {"0.2", "BarWidth can be no more than 0.1"},
        {"1e30", "BarWidth can be no more than 0.1"},
        {"-0", "BarWidth must be at least 0.004"},
        {"wide", "Invalid Value"},
        {"", "Invalid Value"},
        {"0.004", ""},
        {"0.1", ""},
    };
    for (const Case& c : cases) {
        DialogOf<TppCustomBarCodeDialog> d;
        // A new catcher for each case starts empty, so the list compared below holds this case's
        // warning alone.
        AnsweringMessages warnings;
        d->BarCodeType = bcCode39;
        d->Units = utInches;
        d->BarWidth = 0.01f;
        bool stayedOpen = false;
        ModalDriver driver(std::vector<ModalDriver::Step>{[&](QWidget* w) {
                                                              TypeInto(d.Form(), w, "edtBarWidth",
                                                                       QLatin1String(c.typed));
                                                              Click(w, "btnOK");
                                                          },
                                                          [&](QWidget* w) {
                                                              stayedOpen = true;
                                                              Click(w, "btnCancel");
                                                          }});
        const TModalResult result = d->ShowModal();
        // An empty warning marks a width that is taken. Such a case closes in the first step, so
        // stayedOpen is checked only for refused widths.
        if (*c.warning) {
            EXPECT_TRUE(stayedOpen) << c.typed;
            EXPECT_EQ(result, mrCancel) << c.typed;
            EXPECT_EQ(warnings.Texts(), QStringList{QLatin1String(c.warning)}) << c.typed;
            EXPECT_FLOAT_EQ(d->BarWidth, 0.01f) << c.typed;
        } else {
            EXPECT_EQ(result, mrOk) << c.typed;
            EXPECT_TRUE(warnings.requests.empty()) << c.typed;
            EXPECT_EQ(ppValueText(d->BarWidth), QLatin1String(c.typed));
        }
    }
}

TEST_F(BarCodeDialog, BarWidthArrowsTakeFineStepsAndStopAtTheBounds) {
    Fill(bcCode39);
    dialog->BarWidth = 0.005f;
    QStringList shown;
    ModalDriver driver([&](QWidget* w) {
        // One click is 0.001: up from 0.005 shows 0.006, then three clicks down pass 0.005 and
        // reach 0.004, where the third stays instead of showing 0.003.
        Arrow(w, "udnBarWidth", true);
        shown << TextOf(w, "edtBarWidth");
        for (int i = 0; i < 3; ++i)
            Arrow(w, "udnBarWidth", false);
        shown << TextOf(w, "edtBarWidth");
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(shown, (QStringList{"0.006", "0.004"}));
    EXPECT_TRUE(answers.requests.empty());
}

TEST_F(BarCodeDialog, TheAddOnCodeIsNoneOrTwoOrFiveDigits) {
    struct Case {
        const char* typed;
        bool taken;
    };
    // The number of characters is not enough: "1a" has two and "12 45" has five, yet both are
    // refused because they hold something other than digits. Empty text means no add-on code.
    for (const Case& c : {Case{"12", true}, Case{"12345", true}, Case{"", true}, Case{"123", false},
                          Case{"1a", false}, Case{"12 45", false}}) {
        DialogOf<TppCustomBarCodeDialog> d;
        AnsweringMessages warnings;
        d->BarCodeType = bcUPC_A;
        d->Units = utInches;
        d->BarWidth = 0.013f;
        // A valid code to start with: a refusal followed by Cancel must leave 99 in place.
        d->AddOnCode = QStringLiteral("99");
        ModalDriver driver(std::vector<ModalDriver::Step>{
            [&](QWidget* w) {
                TypeInto(d.Form(), w, "edtAddOnCode", QLatin1String(c.typed));
                Click(w, "btnOK");
            },
            [&](QWidget* w) { Click(w, "btnCancel"); }});
        const TModalResult result = d->ShowModal();
        EXPECT_EQ(result, c.taken ? mrOk : mrCancel) << c.typed;
        EXPECT_EQ(d->AddOnCode, c.taken ? QLatin1String(c.typed) : QLatin1String("99")) << c.typed;
        EXPECT_EQ(warnings.Texts(), c.taken
                                        ? QStringList()
                                        : QStringList{"Add-on codes must be either 2 or 5 digits"})
            << c.typed;
    }
}

TEST_F(BarCodeDialog, TheWideBarRatioStaysWithinItsRange) {
    Fill(bcCode39);
    // The arrow step is 0.1. From 0.15 it shows 0.05; another step would give -0.05, so the value
    // stays where it is and is not moved down to the least ratio, 0.0001.
    dialog->WideBarRatio = 0.15f;
    QStringList shown;
    ModalDriver driver([&](QWidget* w) {
        Arrow(w, "udnWideBarRatio", false);
        shown << TextOf(w, "edtWideBarRatio");
        Arrow(w, "udnWideBarRatio", false);
        shown << TextOf(w, "edtWideBarRatio");
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(shown, (QStringList{"0.05", "0.05"}));
    EXPECT_FLOAT_EQ(dialog->WideBarRatio, 0.05f);
    EXPECT_TRUE(answers.requests.empty());
    // Typed, a ratio the bar code does not take is refused with its range.
    for (const char* typed : {"-1", "0", "-0", "1e30", "101"}) {
        DialogOf<TppCustomBarCodeDialog> d;
        AnsweringMessages warnings;
        d->BarCodeType = bcCode39;
        d->Units = utInches;
        d->BarWidth = 0.01f;
        d->WideBarRatio = 3;
        ModalDriver refused(std::vector<ModalDriver::Step>{
            [&](QWidget* w) {
                TypeInto(d.Form(), w, "edtWideBarRatio", QLatin1String(typed));
                Click(w, "btnOK");
            },
            [&](QWidget* w) { Click(w, "btnCancel"); }});
        EXPECT_EQ(d->ShowModal(), mrCancel) << typed;
        EXPECT_EQ(warnings.Texts(), QStringList{"Wide Bar Ratio must lie between 0.0001 and 100."})
            << typed;
        EXPECT_FLOAT_EQ(d->WideBarRatio, 3) << typed;
    }
}

// With the bar code it configures, the dialog asks the ranges its properties declare, in the
// bar code's own units.
TEST_F(BarCodeDialog, AsksTheRangesTheBarCodesPropertiesDeclare) {
    auto* barCode = NewObject<TppBarCode>(nullptr);
    // The bar code has no owner, so the guard frees it on each way out of the test.
    const auto free = qScopeGuard([barCode] { barCode->Free(); });
    barCode->SetUnits(utMillimeters);
    dialog->Component = barCode;
    Fill(bcCode39, utMillimeters);
    ModalDriver driver(std::vector<ModalDriver::Step>{
        [&](QWidget* w) {
            // 0.004 inch is 0.1016 mm, which in whole thousandths of a millimetre is 0.102. So
            // 0.101 is refused, and the second step, reached because the dialog stayed open,
            // passes with 0.102.
            TypeInto(dialog.Form(), w, "edtBarWidth", QStringLiteral("0.101"));
            Click(w, "btnOK");
        },
        [&](QWidget* w) {
            TypeInto(dialog.Form(), w, "edtBarWidth", QStringLiteral("0.102"), "edtWideBarRatio");
            Click(w, "btnOK");
        }});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(answers.Texts(), QStringList{"BarWidth must be at least 0.102"});
    EXPECT_FLOAT_EQ(dialog->BarWidth, 0.102f);
}

TEST_F(BarCodeDialog, ApplyWritesIntoTheComponentAndCancelGivesBackWhatWasApplied) {
    auto* barCode = NewObject<TppBarCode>(nullptr);
    barCode->SetUnits(utInches);
    barCode->SetBarCodeType(bcCode39);
    dialog->BarCodeType = barCode->BarCodeType();
    dialog->Units = utInches;
    dialog->BarWidth = barCode->GetBarWidth();
    dialog->WideBarRatio = barCode->GetWideBarRatio();
    // Only this handler writes into the bar code: the dialog was given its values and no
    // Component.
    dialog->OnApply = TNotifyEvent::FromFunction([&](TObject* sender) {
        auto* d = dynamic_cast<TppCustomBarCodeDialog*>(sender);
        barCode->SetBarCodeType(static_cast<TppBarCodeType>(d->BarCodeType));
        barCode->SetBarWidth(d->BarWidth);
        barCode->SetAutoEncode(d->AutoEncode);
    });
    ModalDriver driver([&](QWidget* w) {
        ChooseType(w, "Code 128");
        Click(w, "btnApply");
        // Codabar is chosen after Apply and never applied, so Cancel has to return the dialog to
        // Code 128, not to the Code 39 it opened with.
        ChooseType(w, "Codabar");
        Click(w, "btnCancel");
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(barCode->BarCodeType(), bcCode128);
    // The default width of Code 128 in thousandths of a millimetre: 0.01 inch * 25.4 * 1000 = 254.
    EXPECT_EQ(barCode->mmBarWidth(), 254);
    EXPECT_TRUE(barCode->AutoEncode());
    EXPECT_EQ(dialog->BarCodeType, bcCode128); // as last applied
    // Freed last, because the OnApply handler writes into it while the dialog runs.
    barCode->Free();
}

} // namespace
