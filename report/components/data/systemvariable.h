#pragma once
// TppSystemVariable: a value the report knows by itself (date, time, print date-time,
// document name, page number, page count, page-set texts). Its value is taken when its text
// is asked for; its draw command recomputes page-number kinds when the page is drawn.

#include "report/components/data/variablebase.h"

class TppComponent;
class Variant;

class TppSystemVariable : public TppCustomVariable {
    RL_CLASS(TppSystemVariable, TppCustomVariable)
public:
    explicit TppSystemVariable(TComponent* owner);

    TppVarType VarType() const { return varType_; }
    // Page-set kinds make the main report two-pass.
    void SetVarType(TppVarType value);

    // The value of the kind now, as the component's report sees it.
    Variant GetValue();

    TppDataType GetDataType() const override;
    QString GetRawText() override;
    QString GetDescription() override;
    QString GetDefaultPropHint() override;
    void GetDefaultPropEnumNames(TStrings* list) override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;

private:
    TppVarType varType_ = vtDate;
};

// The value of a system variable kind for a component: page numbers and the print
// date-time while its report prints, 1 and now otherwise.
Variant ppSystemVariableValue(TppVarType varType, TppComponent* component);
// The data type of a kind's value.
TppDataType ppSystemVariableDataType(TppVarType varType);
// Whether the kind's value is a text printed as it stands (document name, page sets).
bool ppSystemVariableIsText(TppVarType varType);
// The name a kind is listed under (library texts; "Document Name" without its spaces).
QString ppSystemVariableKindName(TppVarType varType);
