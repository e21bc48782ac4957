#pragma once
// TppDBBarCode: a bar code of a data field's value. Without a field to read it shows the
// sample data of its type in the designer and prints nothing.

#include "report/components/barcode/custombarcode.h"

class TppDBBarCode : public TppCustomBarCode {
    RL_CLASS(TppDBBarCode, TppCustomBarCode)
public:
    explicit TppDBBarCode(TComponent* owner) : TppCustomBarCode(owner) {}

    bool IsDataAware() const override { return true; }
    // The field's value formatted for its data type; empty for a null value and when the
    // field cannot be read.
    QString GetData() override;
    // The caption follows the field.
    void SetCaption(const QString& value) override;
    void SetDataField(const QString& value) override;
    void Notify(TppCommunicator* communicator, int operation) override;
};
