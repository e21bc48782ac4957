/*
 * Hands the value's data type on to the draw command and keeps the designer's caption in step with
 * the display format.
 */
#include "report/components/data/variablebase.h"

#include "report/model/draw/drawcommand.h"

RL_DEFINE_CLASS(TppCustomVariable) {
    b.Abstract();
}

void TppCustomVariable::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    command->SetDataType(GetDataType());
}

void TppCustomVariable::SetDisplayFormat(const QString& value) {
    inherited::SetDisplayFormat(value);
    if (InDesignState(pppcDesigning) && !GetPrinting()) SetCaption(GetText());
}
