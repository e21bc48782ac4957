// The band position dialog shown modally on real bands: rows by what the band publishes,
// the print position held to its property's range (a typed one outside refused, the arrows
// stopping at 0), the print count never below 0, bands per record at least 1 and written to
// the band by name, and Apply handing the rest to the owner.

#include "designer/dialogs/bandposition/bandpositiondialog.h"
#include "dialog_support.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The bands are created with the report as owner and also attached to it with SetReport, so
// TearDown frees the report alone. The dialog and the message catcher are members, made new for
// each test.
struct BandPositionDialog : ::testing::Test {
    void SetUp() override {
        report = NewObject<TppReport>(nullptr);
        detail = NewObject<TppDetailBand>(report);
        detail->SetReport(report);
        header = NewObject<TppHeaderBand>(report);
        header->SetReport(report);
    }
    void TearDown() override { report->Free(); }
    TppReport* report = nullptr;
    TppDetailBand* detail = nullptr;
    TppHeaderBand* header = nullptr;
    DialogOf<TppCustomBandPositionDialog> dialog;
    AnsweringMessages answers;
};

TEST_F(BandPositionDialog, ABandWithoutBandsPerRecordShowsFourRowsOnAShorterForm) {
    struct Case {
        TComponent* band;
        int height;
        bool bandsPerRecord;
        bool printCount;
    };
    // One dialog is made per band, since the form's height depends on the rows the band needs: 137
    // for the detail band, 21 less for the header band, which has neither bands per record nor a
    // print count.
    for (const Case& c : {Case{detail, 137, true, true}, Case{header, 116, false, false}}) {
        DialogOf<TppCustomBandPositionDialog> d;
        d->Band = c.band;
        d->ShowValues();
        // ShowModal returns only once the dialog is closed, so the driver has to exist before the
        // call and its function must end by closing the dialog.
        ModalDriver driver([&](QWidget* w) {
            EXPECT_EQ(w->height(), c.height) << qPrintable(c.band->ClassName());
            EXPECT_EQ(Child(w, "edtBandsPerRecord")->isVisible(), c.bandsPerRecord);
            EXPECT_EQ(Child(w, "edtPrintCount")->isVisible(), c.printCount);
            Click(w, "btnCancel");
        });
        d->ShowModal();
    }
}

TEST_F(BandPositionDialog, PrintPositionAndPrintCountNeverGoBelowZero) {
    struct Case {
        const char* why;
        float start;
        std::function<void(QWidget*, TForm*)> act;
        const char* edit;
        const char* shown;
    };
    // The arrows move by 1 and are held at 0: 0.5 - 1 would be -0.5 and shows 0, while 0.5 + 1
    // shows 1.5. A print count typed as -1 is also turned into 0 without a message, whereas a
    // print position typed below 0 is refused.
    const Case cases[] = {
        {"down from 0.5 by a step of 1", 0.5f,
         [](QWidget* w, TForm*) { Arrow(w, "udnPrintPosition", false); }, "edtPrintPosition", "0"},
        {"down from 0", 0, [](QWidget* w, TForm*) { Arrow(w, "udnPrintPosition", false); },
         "edtPrintPosition", "0"},
        {"up from 0.5", 0.5f, [](QWidget* w, TForm*) { Arrow(w, "udnPrintPosition", true); },
         "edtPrintPosition", "1.5"},
        {"print count down from 0", 0, [](QWidget* w, TForm*) { Arrow(w, "udnPrintCount", false); },
         "edtPrintCount", "0"},
        {"print count typed -1", 0,
         [](QWidget* w, TForm* f) {
             TypeInto(f, w, "edtPrintCount", QStringLiteral("-1"), "edtHeight");
         },
         "edtPrintCount", "0"},
    };
    for (const Case& c : cases) {
        DialogOf<TppCustomBandPositionDialog> d;
        d->Band = detail;
        d->Units = utMillimeters;
        d->PrintPosition = c.start;
        d->ShowValues();
        QString shown;
        ModalDriver driver([&](QWidget* w) {
            c.act(w, d.Form());
            // Read before OK is clicked, so the limit must already show in the edit and not just
            // in the value stored on closing.
            shown = TextOf(w, c.edit);
            Click(w, "btnOK");
        });
        EXPECT_EQ(d->ShowModal(), mrOk) << c.why;
        EXPECT_EQ(shown, QLatin1String(c.shown)) << c.why;
        EXPECT_GE(d->PrintPosition, 0) << c.why;
        EXPECT_GE(d->PrintCount, 0) << c.why;
    }
    // The catcher belongs to the fixture, so this covers the dialogs of all five cases: holding a
    // value at 0 asks the user nothing.
    EXPECT_TRUE(answers.requests.empty());
}

TEST_F(BandPositionDialog, BandsPerRecordOfZeroBecomesOneAndIsWrittenToTheBand) {
    // 3 is neither the least value nor the one typed, so finding it in the edit proves that the
    // dialog read it from the band.
    detail->SetBandsPerRecord(3);
    int applied = 0;
    // OK raises OnApply too, without a click on Apply, and the count checks that it does so once.
    dialog->OnApply = TNotifyEvent::FromFunction([&](TObject*) {
        ++applied;
        EXPECT_EQ(detail->BandsPerRecord(), 1); // written before the owner hears of it
    });
    dialog->Band = detail;
    dialog->ShowValues();
    QString first, shown;
    ModalDriver driver([&](QWidget* w) {
        first = TextOf(w, "edtBandsPerRecord");
        TypeInto(dialog.Form(), w, "edtBandsPerRecord", QStringLiteral("0"));
        Click(w, "btnOK");
        shown = TextOf(w, "edtBandsPerRecord");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(first, "3");
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(detail->BandsPerRecord(), 1);
}

TEST_F(BandPositionDialog, ApplyHandsTheTypedValuesToTheOwnerAndEscapeGivesBackTheRest) {
    std::vector<float> heights;
    // The owner gets only the sender and reads the values from the dialog's fields, so these must
    // be filled from the edits before the event is raised.
    dialog->OnApply = TNotifyEvent::FromFunction([&](TObject* sender) {
        heights.push_back(dynamic_cast<TppCustomBandPositionDialog*>(sender)->Height);
    });
    dialog->Band = detail;
    dialog->Units = utInches;
    dialog->Height = 1;
    dialog->ShowValues();
    ModalDriver driver([&](QWidget* w) {
        TypeInto(dialog.Form(), w, "edtHeight", QStringLiteral("1.5"));
        Click(w, "btnApply");
        // Apply moves the point that Escape returns to: Height goes from 1 to 1.5 by Apply, 2 is
        // typed, and Escape brings back 1.5 and not 1. The single entry in heights shows that
        // Escape raises no further OnApply.
        TypeInto(dialog.Form(), w, "edtHeight", QStringLiteral("2"), "edtPrintCount");
        Escape(w);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(heights, std::vector<float>{1.5f});
    EXPECT_FLOAT_EQ(dialog->Height, 1.5f);
}

TEST_F(BandPositionDialog, LengthsOutsideTheirRangeAreRefusedWithTheRangeAndTheValueBefore) {
    // The longest paper side, 3276.7 mm, in inches; applied, none of these could be
    // converted for the band.
    struct Case {
        const char* edit;
        const char* typed;
        const char* message;
    };
    // Bottom Offset may be negative, so its lower bound needs a value such as -130, while -0.5 is
    // already too low for Height.
    const Case cases[] = {
        {"edtHeight", "99999999", "Height must lie between 0 and 129.0037."},
        {"edtHeight", "1e30", "Height must lie between 0 and 129.0037."},
        {"edtHeight", "-0.5", "Height must lie between 0 and 129.0037."},
        {"edtBottomOffset", "99999999", "Bottom Offset must lie between -129.0037 and 129.0037."},
        {"edtBottomOffset", "-130", "Bottom Offset must lie between -129.0037 and 129.0037."},
        // What the band's print position declares: none (0) down to the longest page.
        {"edtPrintPosition", "99999999", "Print Position must lie between 0 and 129.0037."},
        {"edtPrintPosition", "-2", "Print Position must lie between 0 and 129.0037."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit + std::string(" <- ") + c.typed);
        // The catcher outlives the dialogs of this loop, so without clearing it the messages of
        // earlier cases would spoil the comparison with exactly one text.
        answers.requests.clear();
        DialogOf<TppCustomBandPositionDialog> d;
        int applied = 0;
        d->OnApply = TNotifyEvent::FromFunction([&](TObject*) { ++applied; });
        d->Band = detail;
        d->Units = utInches;
        d->Height = 1.25f;
        d->BottomOffset = 0.5f;
        d->PrintPosition = 2;
        d->ShowValues();
        QString before, shown;
        bool stayedOpen = false;
        // The second step is reached only while the dialog is still open after the refused OK. Its
        // Apply finds the former text back in the edit, so it passes without another message and
        // makes applied 1; a refused OK that raised OnApply would make it 2.
        ModalDriver driver(std::vector<ModalDriver::Step>{[&](QWidget* w) {
                                                              before = TextOf(w, c.edit);
                                                              TypeInto(d.Form(), w, c.edit,
                                                                       QLatin1String(c.typed));
                                                              Click(w, "btnOK");
                                                              shown = TextOf(w, c.edit);
                                                          },
                                                          [&](QWidget* w) {
                                                              stayedOpen = true;
                                                              Click(w, "btnApply");
                                                              Escape(w);
                                                          }});
        EXPECT_EQ(d->ShowModal(), mrCancel);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(answers.Texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(shown, before);
        // Apply after the refusal hands on the values the dialog was filled with.
        EXPECT_EQ(applied, 1);
        EXPECT_FLOAT_EQ(d->Height, 1.25f);
        EXPECT_FLOAT_EQ(d->BottomOffset, 0.5f);
        EXPECT_FLOAT_EQ(d->PrintPosition, 2);
    }
}

TEST_F(BandPositionDialog, TextThatIsNoNumberIsRefusedAndKeepsTheDialogOpen) {
    dialog->Band = detail;
    dialog->ShowValues();
    bool stayedOpen = false;
    // Stays 0 because neither the refused OK nor Cancel raises OnApply; unlike in the range test,
    // Apply is never clicked here.
    int applied = 0;
    dialog->OnApply = TNotifyEvent::FromFunction([&](TObject*) { ++applied; });
    ModalDriver driver(std::vector<ModalDriver::Step>{
        [&](QWidget* w) {
            TypeInto(dialog.Form(), w, "edtPrintCount", QStringLiteral("two"));
            Click(w, "btnOK");
        },
        [&](QWidget* w) {
            stayedOpen = true;
            Click(w, "btnCancel");
        }});
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(answers.Texts(), QStringList{"Invalid Value"});
}

} // namespace
