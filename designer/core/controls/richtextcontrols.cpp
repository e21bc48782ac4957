/*
 * Draws rich text in the designer by loading the component's stream into a temporary rich edit and
 * rendering that, scaled, into the control. Without text, the base class draws the caption
 * instead. While the component prints, loads or is not being designed, the outline is all that is
 * drawn.
 */
#include "designer/core/controls/richtextcontrols.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richtextlayout.h"
#include "report/components/richtext/customrichtext.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/foundation/printer.h"

RL_DEFINE_CLASS(TppCustomRichTextControl) {}
RL_DEFINE_CLASS(TppRichTextControl) {}
RL_DEFINE_CLASS(TppDBRichTextControl) {}

TppCustomRichTextControl::TppCustomRichTextControl(TComponent* owner)
    : TppPrintableControl(owner) {}

TppRichTextControl::TppRichTextControl(TComponent* owner) : TppCustomRichTextControl(owner) {}

TppDBRichTextControl::TppDBRichTextControl(TComponent* owner) : TppCustomRichTextControl(owner) {}

void TppCustomRichTextControl::DrawContent(TCanvas* canvas) {
    TppComponent* component = GetComponent();
    if (!component) return;
    auto* richText = dynamic_cast<TppCustomRichText*>(component);
    // Without text the caption stands for it; a transparent text shows no caption behind.
    if (!richText || PropString(QStringLiteral("RichText")).isEmpty()) {
        // The base class fills the background and draws the outline itself, hence the return right
        // after it.
        inherited::DrawContent(canvas);
        return;
    }
    const TComponentState state = component->ComponentState();
    // A component still being read may hold only part of its properties, so its text waits until
    // loading is over.
    if (component->InDesignState(pppcDesigning) && !component->GetPrinting() &&
        !state.Contains(csReading) && !state.Contains(csLoading)) {
        TMemoryStream* stream = richText->GetRichTextStream();
        // The edit lives for this one paint and is released at the end of the block.
        TOwned<TCustomRichEdit> edit(ppCreateRichEdit(nullptr));
        // The text limit is set from the stream's size in bytes, and before loading, so that it
        // already suits this text.
        edit->SetMaxLength(static_cast<int>(stream->Size()));
        // Loading starts at the stream's current position, which an earlier read may have left at
        // the end.
        stream->SetPosition(0);
        edit->Lines()->LoadFromStream(*stream);
        const TRect r = ComponentClientRect();
        // The range 0 to -1 stands for the whole text. The cast yields null when the component has
        // no TppPrinter.
        ppDrawRichTextScaled(canvas, r, edit.get(), TCharRange{0, -1},
                             PropInt(QStringLiteral("mmWidth")),
                             PropInt(QStringLiteral("mmHeight")), GetBackgroundColor(),
                             PropBool(QStringLiteral("Transparent")), VisibleBorder(),
                             dynamic_cast<TppPrinter*>(component->GetPrinter()));
    }
    DrawOutline(canvas);
}
