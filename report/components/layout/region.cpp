/*
 * Registers a region's settings by name, tying most names to a getter and setter of the class and
 * the two draw-command handlers straight to their fields. Stretching, reprinting and keeping
 * together are switched through these setters. The constructor only passes on the owner and
 * chooses the default property; layout and generation are left to the base class.
 */
#include "report/components/layout/region.h"

#include "platform/graphics/graphics.h"

RL_DEFINE_CLASS(TppRegion) {
    using R = TppRegion;
    b.Property("Anchors", &R::Anchors, &R::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Brush", &R::Brush, &R::SetBrush);
    b.Property("Caption", &R::PublishedCaption, &R::SetCaption);
    b.Property("KeepTogether", &R::KeepTogether, &R::SetKeepTogether).Default(false);
    // The two handlers are plain fields, so assigning one runs no setter of the region.
    b.Field("OnDrawCommandClick", &R::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &R::OnDrawCommandCreate);
    b.Property("ParentHeight", &R::ParentHeight, &R::SetParentHeight).Default(false);
    b.Property("ParentWidth", &R::ParentWidth, &R::SetParentWidth).Default(false);
    b.Property("Pen", &R::Pen, &R::SetPen);
    b.Property("ReprintOnOverFlow", &R::ReprintOnOverFlow, &R::SetReprintOnOverFlow).Default(false);
    b.Property("ShiftRelativeTo", &R::ShiftRelativeTo, &R::SetShiftRelativeTo);
    b.Property("Stretch", &R::Stretch, &R::SetStretch).Default(false);
    b.Property("StretchWithParent", &R::StretchWithParent, &R::SetStretchWithParent).Default(false);
    b.Property("Transparent", &R::Transparent, &R::SetTransparent).Default(false);
    b.Property("Visible", &R::Visible, &R::SetVisible).Default(true);
    // From here to Width, position and size can be reached by name but are marked as not stored,
    // unlike the settings above.
    b.Property("BottomOffset", &R::GetBottomOffset, &R::SetBottomOffset).Stored(false);
    b.Property("Height", &R::GetHeight, &R::SetHeight).Stored(false);
    b.Property("Left", &R::GetLeft, &R::SetLeft).Stored(false);
    b.Property("OverFlowOffset", &R::GetOverFlowOffset, &R::SetOverFlowOffset).Stored(false);
    b.Property("Top", &R::GetTop, &R::SetTop).Stored(false);
    b.Property("Width", &R::GetWidth, &R::SetWidth).Stored(false);
}

TppRegion::TppRegion(TComponent* owner) : TppCustomRegion(owner) {
    SetDefaultPropName(QStringLiteral("Caption"));
    SetDefaultPropEditType(peCaption);
}
