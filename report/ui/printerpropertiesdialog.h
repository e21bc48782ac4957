#pragma once
// The printer's properties dialog: the choices the queue itself offers (paper, paper
// source, two-sided printing, colour and resolution, as CUPS reports them) over a copy of
// the printer's device mode. Registered for TppCustomPrinterPropertiesDialog, so
// TppCustomPrinter::ShowPropertiesDialog shows it. The controls are named for tests:
// cbxPaper, cbxSource, cbxTwoSided, cbxColor, cbxResolution, btnOK, btnCancel.

#include "report/foundation/printerproperties.h"
#include "report/ui/ppform.h"

#include <QPointer>

class QComboBox;

class TppPrinterPropertiesDialog : public TppForm, public TppCustomPrinterPropertiesDialog {
    RL_CLASS(TppPrinterPropertiesDialog, TppForm)
public:
    explicit TppPrinterPropertiesDialog(TComponent* owner);

    void InitDialog() override;

private:
    // Writes the choices into DeviceMode and closes with OK.
    void Accept();

    QPointer<QComboBox> paper_;
    QPointer<QComboBox> source_;
    QPointer<QComboBox> twoSided_;
    QPointer<QComboBox> color_;
    QPointer<QComboBox> resolution_;
};
