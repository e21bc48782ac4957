/*
 * Carries a component's rich text through memory streams into a modal editor form and, after OK,
 * back along the same path.
 */
#include "designer/tools/rtfeditor/rtfeditorcontroller.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "report/components/richtext/customrichtext.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>

bool TppRTFEditorController::Edit(TComponent* component) {
    auto* richText = dynamic_cast<TppCustomRichText*>(component);
    if (!richText) return false;
    auto* editor = ppCreateDialog<TppCustomRTFEditor>(nullptr);
    if (!editor) return false;
    // Covers each return below, the one after a cancel included, so the form is released on them
    // all.
    const auto freeEditor = qScopeGuard([editor] { editor->FreeForm(); });
    TMemoryStream text;
    richText->SaveToRTFStream(text);
    // Saving leaves the position at the end; without the rewind the load would start there and
    // read nothing.
    text.SetPosition(0);
    editor->GetLines()->LoadFromStream(text);
    if (TppCustomReport* report = richText->GetReport()) {
        editor->SetReport(report);
        editor->SetLanguageIndex(report->Language());
    }
    editor->MailMerge = richText->MailMerge();
    const bool confirmed = editor->ShowModal() == mrOk;
    richText->SetMailMerge(editor->MailMerge);
    if (!confirmed) return false;
    TMemoryStream edited;
    editor->GetLines()->SaveToStream(edited);
    edited.SetPosition(0);
    richText->LoadFromRTFStream(edited);
    return true;
}
