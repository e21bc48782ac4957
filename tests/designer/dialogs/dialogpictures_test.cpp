// Each dialog drawn as it is first shown, saved in the build folder for a person to look
// at; the pictures must show every visible control inside the dialog.

#include "dialog_support.h"
#include "platform/core/lists.h"
#include "report/components/text/label.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

// Fills the designer's dialogs with sample values and saves a picture of each. They are shown
// without a modal loop, so no driver is needed: SaveDialogPicture shows the dialog, checks its
// visible children against the window's rectangle, grabs the image and hides it again. Each dialog
// has its own block, so it is freed before the next is made and before the report that some of
// them refer to.
TEST(DialogPictures, EachDialogAsFirstShown) {
    auto* report = NewObject<TppReport>(nullptr);
    auto* detail = NewObject<TppDetailBand>(report);
    detail->SetReport(report);
    auto* label = NewObject<TppLabel>(report);
    {
        DialogOf<TppCustomGridDialog> d;
        d->GridSizeX = 8;
        d->GridSizeY = 8;
        SaveDialogPicture(d.dialog, "grid-dialog.png");
    }
    {
        DialogOf<TppCustomPositionDialog> d;
        d->Component = label;
        d->Units = utInches;
        d->Left = 1.25f;
        d->Width = 2;
        d->Height = 0.25f;
        // Called once the fields are set and before the picture is taken, so that the controls
        // show these values.
        d->ShowValues();
        SaveDialogPicture(d.dialog, "position-dialog.png");
    }
    {
        DialogOf<TppCustomBandPositionDialog> d;
        d->Band = detail;
        d->Height = 0.5f;
        d->ShowValues();
        SaveDialogPicture(d.dialog, "bandposition-dialog.png");
    }
    {
        DialogOf<TppCustomShiftDialog> d;
        TStringList items;
        items.Add(QStringLiteral("Label1: TppLabel"));
        d->SetSelectionList(&items);
        // The part of the list entry before the colon: "Label1: TppLabel" is selected as "Label1".
        d->SelectedComponent = QStringLiteral("Label1");
        SaveDialogPicture(d.dialog, "shift-dialog.png");
    }
    {
        DialogOf<TppCustomDataDialog> d;
        d->SetReport(report);
        // Comes after SetReport, since the report is what the dialog loads from.
        d->LoadFromComponent();
        SaveDialogPicture(d.dialog, "data-dialog.png");
    }
    {
        DialogOf<TppCustomBarCodeDialog> d;
        d->BarCodeType = bcCode128;
        d->Units = utInches;
        d->BarWidth = 0.01f;
        d->WideBarRatio = 3;
        SaveDialogPicture(d.dialog, "barcode-dialog.png");
    }
    // Freed last; the band and the label belong to the report and go with it.
    report->Free();
}

} // namespace
