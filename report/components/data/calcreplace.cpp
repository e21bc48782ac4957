/*
 * Swaps the obsolete calculations of one band for variables or system variables.
 * ppReplaceObsoleteCalcs collects the calculations, and Replace then creates each successor,
 * copies the settings through CopyCommon, moves it to the old position and frees the original. The
 * name is handed over last, once its former holder is gone.
 */
#include "report/components/data/calcreplace.h"

#include "report/components/data/calc.h"
#include "report/components/data/systemvariable.h"
#include "report/components/data/variable.h"
#include "report/foundation/utils.h"
#include "report/model/components/classutils.h"
#include "report/model/report/customreport.h"

#include <vector>

namespace {

// What every replacement takes over from the calculation.
void CopyCommon(TppCalc* calc, TppCustomText* text) {
    text->SetAutoSize(calc->AutoSize());
    text->SetBounds(calc->mmLeft(), calc->mmTop(), calc->mmWidth(), calc->mmHeight());
    text->SetAlignment(calc->Alignment());
    text->SetColor(calc->Color());
    text->SetDisplayFormat(calc->DisplayFormat());
    text->SetFont(calc->Font());
    text->SetTransparent(calc->Transparent());
    text->SetVisible(calc->Visible());
    text->SetWordWrap(calc->WordWrap());
    text->OnDrawCommandClick = calc->OnDrawCommandClick;
    text->OnDrawCommandCreate = calc->OnDrawCommandCreate;
    text->OnGetText = calc->OnGetText;
    text->OnPrint = calc->OnPrint;
}

void Replace(TppBand* band, TppCalc* calc) {
    TComponent* report = band->Report();
    TppCustomText* made = nullptr;
    if (calc->CalcType() == ctCustom) {
        auto* variable =
            dynamic_cast<TppVariable*>(ppCreateReportComponent(report, TppVariable::StaticClass()));
        // If the component cannot be created, the calculation stays in the band unchanged.
        if (!variable) return;
        variable->SetBand(band);
        variable->SetDataType(calc->CustomType());
        // The old handler goes to OldOnCalc, a separate member.
        variable->OldOnCalc = calc->OnCalc;
        variable->OnFormat = calc->OnFormat;
        made = variable;
    } else {
        auto* system = dynamic_cast<TppSystemVariable*>(
            ppCreateReportComponent(report, TppSystemVariable::StaticClass()));
        if (!system) return;
        system->SetBand(band);
        system->SetVarType(ppCalcTypeToVarType(calc->CalcType()));
        made = system;
    }
    CopyCommon(calc, made);
    // The replacement keeps the calculation's place in the drawing order.
    band->MoveObject(band->IndexOfObject(made), band->IndexOfObject(calc));
    // Both names are copied before Free destroys their owner. They are assigned afterwards because
    // two components of one owner may not share a name.
    const QString name = calc->Name();
    const QString userName = calc->GetUserName();
    calc->Free();
    made->SetName(name);
    made->SetUserName(userName);
}

} // namespace

void ppReplaceObsoleteCalcs(TppBand* band) {
    if (!band) return;
    // The calculations are gathered first because Replace adds, moves and frees objects in the
    // band, which would upset a loop running over its indexes.
    std::vector<TppCalc*> calcs;
    for (int i = 0; i < band->GetObjectCount(); ++i)
        if (auto* calc = dynamic_cast<TppCalc*>(band->GetObjects(i))) calcs.push_back(calc);
    for (TppCalc* calc : calcs)
        Replace(band, calc);
}
