// Each dialog drawn as it is first shown, saved in the build folder for a person to look
// at; the pictures must show every visible control inside the dialog.

#include "dialog_support.h"
#include "platform/core/lists.h"
#include "report/components/text/label.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Shows the form, checks that its controls lie inside it, and saves its picture.
void Picture(TppCustomForm* dialog, const char* file) {
    dialog->Show();
    auto* form = dynamic_cast<TForm*>(dialog->FormComponent());
    ASSERT_NE(form, nullptr);
    QWidget* window = form->Widget();
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible()) continue;
        EXPECT_TRUE(window->rect().contains(child->geometry()))
            << file << " " << qPrintable(child->objectName());
    }
    const QString folder = QStringLiteral(RL_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().toImage().save(folder + QLatin1Char('/') + QLatin1String(file)));
    dialog->Hide();
}

TEST(DialogPictures, EachDialogAsFirstShown) {
    auto* report = NewObject<TppReport>(nullptr);
    auto* detail = NewObject<TppDetailBand>(report);
    detail->SetReport(report);
    auto* label = NewObject<TppLabel>(report);
    {
        DialogOf<TppCustomGridDialog> d;
        d->GridSizeX = 8;
        d->GridSizeY = 8;
        Picture(d.dialog, "grid-dialog.png");
    }
    {
        DialogOf<TppCustomPositionDialog> d;
        d->Component = label;
        d->Units = utInches;
        d->Left = 1.25f;
        d->Width = 2;
        d->Height = 0.25f;
        d->ShowValues();
        Picture(d.dialog, "position-dialog.png");
    }
    {
        DialogOf<TppCustomBandPositionDialog> d;
        d->Band = detail;
        d->Height = 0.5f;
        d->ShowValues();
        Picture(d.dialog, "bandposition-dialog.png");
    }
    {
        DialogOf<TppCustomShiftDialog> d;
        TStringList items;
        items.Add(QStringLiteral("Label1: TppLabel"));
        d->SetSelectionList(&items);
        d->SelectedComponent = QStringLiteral("Label1");
        Picture(d.dialog, "shift-dialog.png");
    }
    {
        DialogOf<TppCustomDataDialog> d;
        d->SetReport(report);
        d->LoadFromComponent();
        Picture(d.dialog, "data-dialog.png");
    }
    {
        DialogOf<TppCustomBarCodeDialog> d;
        d->BarCodeType = bcCode128;
        d->Units = utInches;
        d->BarWidth = 0.01f;
        d->WideBarRatio = 3;
        Picture(d.dialog, "barcode-dialog.png");
    }
    report->Free();
}

} // namespace
