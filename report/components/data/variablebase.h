#pragma once
// TppCustomVariable: the family of text components that print a typed value (variables and
// system variables); their draw commands carry the value's data type.

#include "report/components/text/customtext.h"

class TppCustomVariable : public TppCustomText {
    RL_CLASS(TppCustomVariable, TppCustomText)
public:
    explicit TppCustomVariable(TComponent* owner) : TppCustomText(owner) {}

    virtual TppDataType GetDataType() const = 0;
    // The designer's caption follows the format.
    void SetDisplayFormat(const QString& value) override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
};
