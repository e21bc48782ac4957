/*
 * Registers what the image publishes by name; Anchors declares left and top as its default, and
 * the behaviour comes from the base class.
 */
#include "report/components/image/image.h"

#include "platform/graphics/graphic.h"
#include "report/foundation/borders.h"

RL_DEFINE_CLASS(TppImage) {
    using T = TppImage;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Border", &T::Border, &T::SetBorder);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Property("Picture", &T::Picture, &T::SetPicture);
}
