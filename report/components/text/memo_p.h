/*
 * Registers the shared memo properties on a class builder in a fixed order, calling back twice so
 * the caller can slip its own in between. TppMemo uses both callbacks and TppDBMemo passes empty
 * ones.
 */
#pragma once
// The published properties both memo classes share, in one place; a class adds its own after
// the border (its caption) and after the leading (its lines), as stored layouts list them.

#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "report/components/text/memo.h"
#include "report/foundation/borders.h"

// T has to derive from TppCustomMemo, whose LeadingRange is used below. Each callback takes no
// arguments and runs once, before this function returns, so it may capture locals by reference.
template <class T, class AfterBorder, class AfterLeading>
void ppPublishMemoProperties(TClassBuilder<T>& b, AfterBorder afterBorder,
                             AfterLeading afterLeading) {
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Border", &T::Border, &T::SetBorder);
    afterBorder();
    b.Property("CharWrap", &T::CharWrap, &T::SetCharWrap);
    b.Property("Color", &T::Color, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("Font", &T::Font, &T::SetFont);
    // Given in the current units and therefore not stored; the stream carries the thousandths as
    // "mmLeading", which TppCustomMemo::DefineProperties writes.
    b.Property("Leading", &T::GetLeading, &T::SetLeading)
        .Stored(false)
        .Range(&TppCustomMemo::LeadingRange);
    afterLeading();
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Property("ReprintOnOverFlow", &T::ReprintOnOverFlow, &T::SetReprintOnOverFlow).Default(false);
    b.Property("ShiftRelativeTo", &T::ShiftRelativeTo, &T::SetShiftRelativeTo);
    b.Property("Stretch", &T::Stretch, &T::SetStretch).Default(false);
    // Stored, unlike Leading: while a layout is written the getter returns the thousandths
    // themselves instead of converted units.
    b.Property("TabStopPositions", &T::GetTabStopPositions, &T::SetTabStopPositions);
    b.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(taLeftJustified);
    b.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    b.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    // From here on the values can be read and set but are not written to the layout.
    b.Property("BottomOffset", &T::GetBottomOffset, &T::SetBottomOffset).Stored(false);
    b.Property("OverFlowOffset", &T::GetOverFlowOffset, &T::SetOverFlowOffset).Stored(false);
    b.Property("StopPosition", &T::GetStopPosition, &T::SetStopPosition).Stored(false);
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}
