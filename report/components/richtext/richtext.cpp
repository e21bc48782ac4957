/*
 * Keeps the designed text in the rich edit and derives the stored string and the RTF stream from
 * it. GetRichTextStream writes the stream anew on each call, so a reader gets the current text.
 */
#include "report/components/richtext/richtext.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/richtext/richedit.h"
#include "platform/streaming/cp1252.h"

RL_DEFINE_CLASS(TppRichText) {
    b.Property("RichText", &TppRichText::StoredRichText, &TppRichText::SetRichText);
    b.Property("MailMerge", &TppRichText::MailMerge, &TppRichText::SetMailMerge).Default(false);
    b.Property("Caption", &TppRichText::Caption, &TppRichText::SetCaption);
}

TppRichText::TppRichText(TComponent* owner) : TppCustomRichText(owner) {
    SetDefaultPropName(QStringLiteral("Caption"));
    SetDefaultPropEditType(peCaption);
}

QString TppRichText::StoredRichText() const {
    return Cp1252ToString(CurrentRtf());
}

TMemoryStream* TppRichText::GetRichTextStream() {
    RefreshRichTextStream();
    return RichTextStream();
}

void TppRichText::RefreshRichTextStream() {
    TMemoryStream* stream = RichTextStream();
    // Emptied first, or a shorter text could leave the old end behind it; rewound afterwards so
    // that reading starts at the first byte.
    stream->Clear();
    SaveToRTFStream(*stream);
    stream->SetPosition(0);
    InvalidateDesignControl();
}

void TppRichText::SetRichTextStrings(TStrings* lines) {
    if (ComponentState().Contains(csReading)) return;
    inherited::SetRichTextStrings(lines);
    LayoutChanged();
    PropertyChanged();
}

void TppRichText::Reset() {
    // Goes straight to TppPrintable and so passes over whatever TppCustomRichText does on a reset.
    TppPrintable::Reset();
}
