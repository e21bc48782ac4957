/*
 * Holds a picture with its drawing flags and turns it into a bitmap on request. The constructor
 * hooks the picture's change event to PictureChanged, which drops the cached bitmap, and GetBitmap
 * draws a new one when next asked. The command owns both the picture and the cached bitmap and
 * frees them in BeforeDestruction.
 */
#include "report/model/draw/drawimage.h"

#include "platform/core/exceptions.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"

#include <new>

RL_DEFINE_CLASS(TppDrawImage) {
    b.Property("Picture", &TppDrawImage::Picture, &TppDrawImage::SetPicture)
        .Stored(&TppDrawImage::PictureStored);
    b.Property("Center", &TppDrawImage::Center, &TppDrawImage::SetCenter).Default(false);
    b.Property("MaintainAspectRatio", &TppDrawImage::MaintainAspectRatio,
               &TppDrawImage::SetMaintainAspectRatio)
        .Default(false);
    b.Property("Scale", &TppDrawImage::Scale, &TppDrawImage::SetScale).Default(false);
    b.Property("Stretch", &TppDrawImage::Stretch, &TppDrawImage::SetStretch).Default(false);
    b.Property("Transparent", &TppDrawImage::Transparent, &TppDrawImage::SetTransparent)
        .Default(false);
    b.Property("DirectDraw", &TppDrawImage::DirectDraw, &TppDrawImage::SetDirectDraw)
        .Default(false);
    b.Property("ImageName", &TppDrawImage::ImageName, &TppDrawImage::SetImageName);
    b.Property("DataType", &TppDrawImage::DataType, &TppDrawImage::SetDataType).Default(dtGraphic);
}

TppDrawImage::TppDrawImage(TComponent* owner) : TppDrawCommand(owner), picture_(new TPicture) {
    SetDataType(dtGraphic);
    picture_->OnChange = TNotifyEvent(this, &TppDrawImage::PictureChanged);
}

void TppDrawImage::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(bitmap_);
    FreeAndNil(picture_);
}

void TppDrawImage::PictureChanged(TObject*) {
    // The bitmap drawn from the old graphic no longer shows the picture.
    FreeAndNil(bitmap_);
}

void TppDrawImage::SetPicture(TPicture* value) {
    // Copies into the existing object instead of swapping pointers, so the OnChange hook set in
    // the constructor stays in place and the caller keeps its own picture.
    picture_->Assign(value);
}

void TppDrawImage::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppDrawImage*>(source);
    if (!other) return;
    center_ = other->center_;
    directDraw_ = other->directDraw_;
    maintainAspectRatio_ = other->maintainAspectRatio_;
    scale_ = other->scale_;
    stretch_ = other->stretch_;
    transparent_ = other->transparent_;
    imageName_ = other->imageName_;
    SetPicture(other->picture_);
}

namespace {

// A bitmap of the size given with the graphic drawn into it; none when it cannot be made.
TBitmap* DrawnBitmap(TGraphic* graphic, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    TBitmap* bitmap = nullptr;
    try {
        bitmap = new TBitmap;
        bitmap->SetSize(width, height);
        // A bitmap that did not take the size asked for counts as a failure, so the caller can try
        // a smaller one.
        if (bitmap->Width() != width || bitmap->Height() != height) {
            bitmap->Free();
            return nullptr;
        }
        graphic->Draw(bitmap->Canvas(), TRect{0, 0, width, height});
        return bitmap;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    if (bitmap) bitmap->Free();
    return nullptr;
}

} // namespace

// The caller must not free the result: it belongs to the picture or to this command, and a cached
// one is gone after the next picture change.
TBitmap* TppDrawImage::GetBitmap() {
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || dynamic_cast<TMetafile*>(graphic) || dynamic_cast<TIcon*>(graphic))
        return nullptr;
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) return bitmap;
    if (!bitmap_) {
        bitmap_ = DrawnBitmap(graphic, graphic->Width(), graphic->Height());
        // A 4000 by 3000 graphic is tried again at 1000 by 750. The division drops the remainder,
        // so a graphic 3 wide gives 0 and DrawnBitmap returns none. When both tries fail bitmap_
        // stays null, and the next call tries again.
        if (!bitmap_) bitmap_ = DrawnBitmap(graphic, graphic->Width() / 4, graphic->Height() / 4);
    }
    return bitmap_;
}
