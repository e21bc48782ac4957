#pragma once
// TppBarCode: a bar code of the data it holds.

#include "report/components/barcode/custombarcode.h"

class TppBarCode : public TppCustomBarCode {
    RL_CLASS(TppBarCode, TppCustomBarCode)
public:
    explicit TppBarCode(TComponent* owner);
};
