/*
 * Turns the caller's form into a fixed-size wizard shell and hands back an empty bottom panel for
 * the caller's own buttons.
 */
#include "designer/dialogs/common/wizardframe.h"

#include "platform/graphics/graphics.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "report/ui/ppform.h"

TPanel* ppMakeWizardFrame(TppForm* form) {
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetClientWidth(490);
    form->SetClientHeight(363);
    form->Font()->SetName(QStringLiteral("MS Sans Serif"));
    form->Font()->SetSize(8);

    auto* bottom = NewObject<TPanel>(form);
    bottom->SetName(QStringLiteral("pnlButtons"));
    bottom->SetParentForm(form);
    bottom->SetBevelOuter(bvNone);
    bottom->SetHeight(48);
    bottom->SetAlign(alBottom);
    // The line leaves 8 pixels free on each side of the client width: 490 - 2 * 8 = 474.
    ppPlaceControl<TBevel>(form, bottom, "bvlLine", 8, 4, 474, 2)->SetShape(bsTopLine);
    return bottom;
}
