#pragma once
// The rich edit that reports measure and draw rich text with, and the routines that make
// one. The rich edit has no window here, so a hidden one is the same as any other, and
// finding text always searches forward.

#include "platform/richtext/richedit.h"

class TComponent;
class TStrings;

class TppRichEdit : public TRichEdit {
    RL_CLASS(TppRichEdit, TRichEdit)
public:
    // The destructor stays public, so the class can make its instances by name.
    explicit TppRichEdit(TComponent* owner);
};

// The class ppCreateRichEdit makes: TppRichEdit unless another was set.
TClass ppGetRichEditClass();
// Raises EInvalidOperation for a class that is not a rich edit; none sets TppRichEdit again.
void ppSetRichEditClass(TClass richEditClass);
// A rich edit of the class in use, owned by owner (or by nothing), made under the rich
// text lock.
TCustomRichEdit* ppCreateRichEdit(TComponent* owner);
// For measuring and editing rich text out of sight; without windows, a rich edit like any
// other.
TCustomRichEdit* ppCreateHiddenRichEdit(TComponent* owner);
// The paragraphs of the rich edit; none for none.
TStrings* ppGetRichEditLines(TCustomRichEdit* richEdit);
