/*
 * Publishes the label's properties and keeps its caption in step with its user name. Text handling
 * and drawing are left to the base class; the caption is the default property, edited as a
 * caption.
 */
#include "report/components/text/label.h"

#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"

RL_DEFINE_CLASS(TppLabel) {
    using T = TppLabel;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    b.Property("Border", &T::Border, &T::SetBorder);
    b.Property("Caption", &T::Caption, &T::SetCaption);
    b.Property("Color", &T::Color, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("Font", &T::Font, &T::SetFont);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(taLeftJustified);
    b.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    b.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    b.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
    // The position and size can be read and set as properties but are left out of the stored
    // layout.
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}

TppLabel::TppLabel(TComponent* owner) : TppCustomText(owner) {
    SetDefaultPropName(QStringLiteral("Caption"));
    SetDefaultPropEditType(peCaption);
}

void TppLabel::SetUserName(const QString& name) {
    // Read before the base call, which may replace the name; the old name is needed for both
    // comparisons below.
    const QString old = GetUserName();
    inherited::SetUserName(name);
    if (GetUserName() == old || ComponentState().Contains(csReading)) return;
    // A layout being loaded brings its own caption, so only a paste goes on from here.
    if (IsLoading() && !InDesignState(pppcPasting)) return;
    // Renaming Label1 to Label2 changes the caption "Label1" to "Label2", while a caption "Total"
    // stays.
    if (Caption() == old) SetCaption(name);
}

QString TppLabel::GetDefaultPropHint() {
    return ppGetLanguageText(119);
}
