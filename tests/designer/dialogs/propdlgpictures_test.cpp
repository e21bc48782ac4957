// The property, calculation, New, page setting and about dialogs drawn as first shown, saved
// in the build folder for a person to look at; every visible control lies inside its dialog.

#include "dialog_support.h"
#include "platform/core/lists.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/wizards.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

// Fills ten dialogs in turn with sample values and hands each to SaveDialogPicture under its own
// file name. Each dialog lives in its own block and is gone before the next one is made, while the
// report and the group list outlive them all because several blocks pass them by pointer. No
// dialog is run modally here, so values have to be set before the picture is taken.
TEST(DialogPictures, PropertyCalculationAndNewItemDialogs) {
    TOwned<TppReport> report(NewObject<TppReport>(nullptr));
    TppBand* detail = report->DetailBand();
    TStringList groups;
    groups.Add(QStringLiteral("Region"));
    groups.Add(QStringLiteral("City"));
    {
        DialogOf<TppCustomFormatDialog> d;
        TStringList formats;
        formats.Add(QStringLiteral("Currency\u0001$#,0.00;($#,0.00)"));
        formats.Add(QStringLiteral("Short date\u0001mm/dd/yy"));
        d->SetDisplayFormats(&formats);
        d->SetDisplayFormat(QStringLiteral("#,0.00"));
        SaveDialogPicture(d.dialog, "format-dialog.png");
    }
    {
        DialogOf<TppCustomMemoDialog> d;
        TStringList lines;
        lines.Add(QStringLiteral("Received with thanks"));
        // Accented letters and a long dash let the picture show how the editor draws text beyond
        // ASCII.
        lines.Add(QStringLiteral("Société Générale — trust account"));
        d->SetLines(&lines);
        SaveDialogPicture(d.dialog, "memo-dialog.png");
    }
    {
        DialogOf<TppCustomDBTextDialog> d;
        d->SetResetGroups(&groups);
        // An index into the group list above, so "City" is the group shown.
        d->ResetGroup = 1;
        SaveDialogPicture(d.dialog, "dbtext-dialog.png");
    }
    {
        DialogOf<TppCustomDBCalcDialog> d;
        d->SetResetGroups(&groups);
        // Index 1 is "Sum" in the dialog's list of calculations.
        d->CalcType = 1;
        SaveDialogPicture(d.dialog, "dbcalc-dialog.png");
    }
    {
        DialogOf<TppCustomDrillDownDialog> d;
        TStringList items;
        items.Add(QStringLiteral("<None>"));
        items.Add(QStringLiteral("Label1: Name"));
        d->SetSelectionList(&items);
        // Matches the first item, so the box opens with a selection.
        d->SelectedComponent = QStringLiteral("<None>");
        SaveDialogPicture(d.dialog, "drilldown-dialog.png");
    }
    {
        DialogOf<TppCustomCalcTimingDialog> d;
        d->SetReport(report.get());
        d->SetGroupList(&groups);
        d->CalcType = veTraversal;
        d->ResetType = veGroupEnd;
        SaveDialogPicture(d.dialog, "calctiming-dialog.png");
    }
    {
        DialogOf<TppCustomCalcOrderDialog> d;
        d->SetReport(report.get());
        // Selects the detail band, which belongs to the same report the dialog was given.
        d->SelectObject(detail);
        SaveDialogPicture(d.dialog, "calcorder-dialog.png");
    }
    {
        DialogOf<TppCustomNewDialog> d;
        TppClassEntries wizards;
        // Fills the entries from the registered report wizards, so the picture depends on which
        // are registered in this build.
        ppGetReportWizardList(wizards);
        d->SetWizards(wizards);
        SaveDialogPicture(d.dialog, "new-dialog.png");
    }
    {
        DialogOf<TppCustomPageSettingDialog> d;
        // The page list text goes with this setting, so both are set together.
        d->PageSetting = psPageList;
        d->PageListText = QStringLiteral("1,3,5-12");
        SaveDialogPicture(d.dialog, "pagesetting-dialog.png");
    }
    {
        DialogOf<TppCustomAboutDialog> d;
        SaveDialogPicture(d.dialog, "about-dialog.png");
    }
}

} // namespace
