/*
 * Holds the class that reports make their rich edits from, and makes them. The choice is one
 * pointer shared by the whole program; while it is null, TppRichEdit stands in, and a change
 * affects only rich edits made afterwards.
 */
#include "report/components/richtext/richeditclass.h"

#include "platform/core/exceptions.h"
#include "platform/richtext/richtextlock.h"

#include <atomic>

RL_DEFINE_CLASS(TppRichEdit) {}

TppRichEdit::TppRichEdit(TComponent* owner) : TRichEdit(owner) {}

namespace {
std::atomic<TClass> richEditClass{nullptr};
}

TClass ppGetRichEditClass() {
    // Read once, so that the test and the answer use the same class even if another thread stores
    // a new one between them.
    TClass cls = richEditClass.load();
    return cls ? cls : TppRichEdit::StaticClass();
}

void ppSetRichEditClass(TClass cls) {
    if (cls && !cls->InheritsFrom(TCustomRichEdit::StaticClass()))
        throw EInvalidOperation(QStringLiteral("ppSetRichEditClass: %1 is not a rich edit class.")
                                    .arg(cls->ClassName()));
    richEditClass.store(cls);
}

TCustomRichEdit* ppCreateRichEdit(TComponent* owner) {
    TObject* made = nullptr;
    {
        TCriticalSectionLock lock(RichTextLock());
        made = ppGetRichEditClass()->Create(owner);
    }
    auto* edit = dynamic_cast<TCustomRichEdit*>(made);
    if (!edit) {
        made->Free();
        throw EInvalidOperation(
            QStringLiteral("ppCreateRichEdit: %1 is not a rich edit.").arg(made->ClassName()));
    }
    return edit;
}

TCustomRichEdit* ppCreateHiddenRichEdit(TComponent* owner) {
    return ppCreateRichEdit(owner);
}

TStrings* ppGetRichEditLines(TCustomRichEdit* richEdit) {
    return richEdit ? richEdit->Lines() : nullptr;
}
