/*
 * Registers the bar code's Data as a property and makes it the default one for editing.
 */
#include "report/components/barcode/barcode.h"

RL_DEFINE_CLASS(TppBarCode) {
    b.Property("Data", &TppBarCode::Data, &TppBarCode::SetData);
}

TppBarCode::TppBarCode(TComponent* owner) : TppCustomBarCode(owner) {
    SetDefaultPropName(QStringLiteral("Data"));
    SetDefaultPropEditType(peDefault);
}
