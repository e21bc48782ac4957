/*
 * Turns a kind of system variable, such as a date, a page number or a document name, into a value,
 * a data type, a text and a listed name. The free functions do this per kind, and
 * TppSystemVariable calls them with its stored varType_. The text is built from a value taken
 * afresh at each request, so no result is kept between calls. Setting the kind can also change the
 * main report's pass setting, and FillDrawCommand hands the kind on to the draw command.
 */
#include "report/components/data/systemvariable.h"

#include "platform/core/datetime.h"
#include "platform/core/lists.h"
#include "platform/core/variant.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/language.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/sysvars.h"
#include "report/model/draw/drawtext.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppSystemVariable) {
    using T = TppSystemVariable;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    b.Property("Border", &T::Border, &T::SetBorder);
    b.Property("VarType", &T::VarType, &T::SetVarType).Default(vtDate);
    b.Property("Color", &T::Color, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    b.Property("Font", &T::Font, &T::SetFont);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(taLeftJustified);
    b.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    b.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    b.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}

// printing holds only when there is a report, which is why the branches below may use report
// without a further test. A null component, or one without a report, gives page 1 of 1 and an
// empty document name.
Variant ppSystemVariableValue(TppVarType varType, TppComponent* component) {
    TppCustomReport* report = component ? component->GetReport() : nullptr;
    const bool printing = report && component->GetPrinting();
    switch (varType) {
    case vtDate:
        return Variant::FromDate(Date());
    case vtDateTime:
        return Variant::FromDate(Now());
    case vtTime:
        return Variant::FromDate(Time());
    case vtPrintDateTime:
        return Variant::FromDate(printing ? report->PrintDateTime() : Now());
    case vtDocumentName:
        return Variant(report ? report->PrinterSetup()->DocumentName() : QString());
    case vtPageCount:
        return Variant(printing ? report->PageCount() : 1);
    case vtPageNo:
        return Variant(printing ? report->PageNo() : 1);
    // These three leave the switch and get a finished text from ppFormatSystemVariable, which is
    // given page 1 of 1 outside printing.
    case vtPageSet:
    case vtPageSetDesc:
    case vtPageNoDesc:
        break;
    }
    QString text;
    ppFormatSystemVariable(varType, printing ? report->PageNo() : 1,
                           printing ? report->PageCount() : 1, text, printing, TDateTime());
    return Variant(text);
}

TppDataType ppSystemVariableDataType(TppVarType varType) {
    switch (varType) {
    case vtDate:
        return dtDate;
    case vtDateTime:
    case vtPrintDateTime:
        return dtDateTime;
    case vtPageCount:
    case vtPageNo:
        return dtInteger;
    case vtTime:
        return dtTime;
    // Takes in the document name and the page-set kinds, the same four that ppSystemVariableIsText
    // names; the two functions have to stay in step.
    default:
        return dtString;
    }
}

bool ppSystemVariableIsText(TppVarType varType) {
    return varType == vtDocumentName || varType == vtPageSet || varType == vtPageSetDesc ||
           varType == vtPageNoDesc;
}

QString ppSystemVariableKindName(TppVarType varType) {
    // Indexed by the enum's value, so the numbers must keep the enum's order with one entry per
    // kind; a kind added to the enum alone would read past the end.
    static const int kTexts[] = {303, 304, 1127, 305, 306, 307, 308, 309, 310, 311};
    QString name = ppGetLanguageText(kTexts[varType]);
    if (varType == vtDocumentName) name.remove(QLatin1Char(' '));
    return name;
}

TppSystemVariable::TppSystemVariable(TComponent* owner) : TppCustomVariable(owner) {
    SetDefaultPropName(QStringLiteral("VarType"));
    SetDefaultPropEditType(peEnumerated);
    SetDrawCommandClass(TppDrawVar::StaticClass());
}

void TppSystemVariable::SetVarType(TppVarType value) {
    PropertyChanging(QStringLiteral("VarType"));
    varType_ = value;
    // While loading, only the field is set: pass setting, caption and notifications stay as they
    // are.
    if (IsReadingOrLoading()) return;
    if (value == vtPageSet || value == vtPageSetDesc)
        if (TppCustomReport* main = GetMainReport()) main->SetPassSetting(psTwoPass);
    if (InDesignState(pppcDesigning) && !GetPrinting()) SetCaption(GetText());
    PropertyChanged();
    LayoutChanged();
}

Variant TppSystemVariable::GetValue() {
    return ppSystemVariableValue(varType_, this);
}

TppDataType TppSystemVariable::GetDataType() const {
    return ppSystemVariableDataType(varType_);
}

QString TppSystemVariable::GetRawText() {
    const Variant value = GetValue();
    const TppDataType dataType = GetDataType();
    // An OnFormat handler is given the display format itself, so the text it starts from is made
    // with an empty format. Text kinds bypass ppFormatValue with or without a handler.
    QString text = ppSystemVariableIsText(varType_)
                       ? value.AsString()
                       : ppFormatValue(OnFormat ? QString() : DisplayFormat(), dataType, value);
    if (OnFormat) OnFormat(this, DisplayFormat(), dataType, value, text);
    return text;
}

QString TppSystemVariable::GetDescription() {
    return GetUserName() + QStringLiteral(": ") + ppSystemVariableKindName(varType_);
}

QString TppSystemVariable::GetDefaultPropHint() {
    return ppGetLanguageText(378);
}

void TppSystemVariable::GetDefaultPropEnumNames(TStrings* list) {
    if (!list) return;
    list->Clear();
    // Relies on vtDate being the first kind and vtTime the last, without gaps; a kind placed
    // outside that range would not be listed.
    for (int kind = vtDate; kind <= vtTime; ++kind)
        list->Add(ppSystemVariableKindName(static_cast<TppVarType>(kind)));
}

void TppSystemVariable::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    // A command of another class keeps just what the inherited method filled in.
    if (auto* var = dynamic_cast<TppDrawVar*>(command)) var->SetVarType(varType_);
}
