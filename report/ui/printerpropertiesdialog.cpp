/*
 * Fills five boxes from what the print queue reports, preselects what the device mode holds, and
 * on OK writes the choices back into DeviceMode. InitDialog builds the controls, so it must run
 * before the form is shown; Accept reads them. A box with nothing to choose is disabled, and that
 * state tells Accept to leave the matching device mode fields as they were. Cancel closes without
 * touching DeviceMode.
 */
#include "report/ui/printerpropertiesdialog.h"

#include "report/foundation/papers.h"
#include "report/foundation/printer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSize>

RL_DEFINE_CLASS(TppPrinterPropertiesDialog) {}

namespace {

QComboBox* AddRow(QFormLayout* layout, const QString& label, const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    layout->addRow(label, box);
    return box;
}

// Selects the entry whose data is value; the first when none is.
void Select(QComboBox* box, const QVariant& value) {
    // A value the queue does not list falls back to the first entry, and what is then shown is
    // also what OK writes.
    const int at = box->findData(value);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

// A choice the printer does not offer: its one entry, shown and not to be changed.
void Fixed(QComboBox* box, const QString& text, const QVariant& value) {
    box->addItem(text, value);
    box->setEnabled(false);
}

} // namespace

TppPrinterPropertiesDialog::TppPrinterPropertiesDialog(TComponent* owner) : TppForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(220);
}

void TppPrinterPropertiesDialog::InitDialog() {
    // Without a printer or its info the device name stays empty, and each box below then gets its
    // single fixed entry.
    TppPrinterInfo* info = Printer ? Printer->GetPrinterInfo() : nullptr;
    const QString device = info ? info->DeviceName() : QString();
    SetCaption(QStringLiteral("%1 Properties").arg(Printer ? Printer->GetPrinterName() : device));

    QWidget* window = Widget();
    auto* layout = new QFormLayout(window);
    paper_ = AddRow(layout, QStringLiteral("Paper &size:"), "cbxPaper");
    source_ = AddRow(layout, QStringLiteral("Paper s&ource:"), "cbxSource");
    twoSided_ = AddRow(layout, QStringLiteral("&Two-sided:"), "cbxTwoSided");
    color_ = AddRow(layout, QStringLiteral("&Color:"), "cbxColor");
    resolution_ = AddRow(layout, QStringLiteral("&Resolution:"), "cbxResolution");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, window, [this] { Accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, window,
                     [this] { SetModalResult(mrCancel); });

    // The queue's own lists, without the pseudo entries the setups add.
    const TDeviceMode& mode = DeviceMode;
    if (!device.isEmpty()) {
        const QStringList papers = Spooler().PaperNames(device);
        const QList<int> paperNumbers = Spooler().PaperNumbers(device);
        // Names and numbers come as two lists matched by position; stopping at the shorter one
        // keeps the index valid in both.
        for (qsizetype i = 0; i < papers.size() && i < paperNumbers.size(); ++i)
            paper_->addItem(papers.at(i), paperNumbers.at(i));
        const QStringList bins = Spooler().BinNames(device);
        const QList<int> binNumbers = Spooler().BinNumbers(device);
        for (qsizetype i = 0; i < bins.size() && i < binNumbers.size(); ++i)
            source_->addItem(bins.at(i), binNumbers.at(i));
    }
    // This also covers a queue that reports no papers, not just a missing device. Select below
    // then lands on the single entry whatever the device mode holds.
    if (paper_->count() == 0) Fixed(paper_, QStringLiteral("Printer default"), 0);
    if (source_->count() == 0) Fixed(source_, QStringLiteral("Printer default"), 0);
    Select(paper_, mode.PaperSize);
    Select(source_, mode.DefaultSource);

    if (!device.isEmpty() && Spooler().SupportsDuplex(device)) {
        twoSided_->addItem(QStringLiteral("Off"), DMDUP_SIMPLEX);
        twoSided_->addItem(QStringLiteral("Long edge"), DMDUP_VERTICAL);
        twoSided_->addItem(QStringLiteral("Short edge"), DMDUP_HORIZONTAL);
        // Duplex counts only when its bit is set in Fields; without the bit the box starts at Off.
        Select(twoSided_, mode.Fields & DM_DUPLEX ? mode.Duplex : DMDUP_SIMPLEX);
    } else {
        Fixed(twoSided_, QStringLiteral("Off"), DMDUP_SIMPLEX);
    }
    if (!device.isEmpty() && Spooler().SupportsColor(device)) {
        color_->addItem(QStringLiteral("Color"), DMCOLOR_COLOR);
        color_->addItem(QStringLiteral("Grayscale"), DMCOLOR_MONOCHROME);
        // Without the colour bit, a printer that can print colour starts at Color.
        Select(color_, mode.Fields & DM_COLOR ? mode.Color : DMCOLOR_COLOR);
    } else {
        Fixed(color_, QStringLiteral("Grayscale"), DMCOLOR_MONOCHROME);
    }
    const QList<QSize> resolutions =
        device.isEmpty() ? QList<QSize>() : Spooler().Resolutions(device);
    for (const QSize& dpi : resolutions) {
        // Equal values read as "600 dpi", unequal ones as "1200 x 600 dpi". The pair itself is the
        // item data, so Select compares both numbers.
        const QString text = dpi.width() == dpi.height()
                                 ? QStringLiteral("%1 dpi").arg(dpi.width())
                                 : QStringLiteral("%1 x %2 dpi").arg(dpi.width()).arg(dpi.height());
        resolution_->addItem(text, dpi);
    }
    // When YResolution is not above zero, PrintQuality serves for both directions: 600 with a
    // YResolution of 0 looks for 600 by 600.
    if (resolutions.isEmpty())
        Fixed(resolution_, QStringLiteral("Printer default"), QSize());
    else
        Select(resolution_, QSize(mode.PrintQuality,
                                  mode.YResolution > 0 ? mode.YResolution : mode.PrintQuality));
}

void TppPrinterPropertiesDialog::Accept() {
    TDeviceMode& mode = DeviceMode;
    // The pointers are null until InitDialog has run, and a disabled box offered no choice; either
    // way the fields and their bits stay as they are.
    if (paper_ && paper_->isEnabled()) {
        // Fields says which members hold a value, so each member written from a number sets its
        // bit too.
        mode.Fields |= DM_PAPERSIZE;
        mode.PaperSize = paper_->currentData().toInt();
        mode.FormName = paper_->currentText();
        // A listed paper is known by its number; a custom size keeps its lengths.
        if (mode.PaperSize != DMPAPER_USER) mode.Fields &= ~(DM_PAPERWIDTH | DM_PAPERLENGTH);
    }
    if (source_ && source_->isEnabled()) {
        mode.Fields |= DM_DEFAULTSOURCE;
        mode.DefaultSource = source_->currentData().toInt();
    }
    if (twoSided_ && twoSided_->isEnabled()) {
        mode.Fields |= DM_DUPLEX;
        mode.Duplex = twoSided_->currentData().toInt();
    }
    if (color_ && color_->isEnabled()) {
        mode.Fields |= DM_COLOR;
        mode.Color = color_->currentData().toInt();
    }
    if (resolution_ && resolution_->isEnabled()) {
        const QSize dpi = resolution_->currentData().toSize();
        // The entry holds a pair, so both bits are set even when the two values are equal.
        mode.Fields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        mode.PrintQuality = dpi.width();
        mode.YResolution = dpi.height();
    }
    SetModalResult(mrOk);
}
