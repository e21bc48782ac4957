/*
 * Holds a picture of its own and prints it within the component's bounds. The setters and the
 * picture's change event all end in PictureChanged, which fits an AutoSize image to its picture,
 * refreshes the designer and counts changes while a new page is generated. CalcPosition asks for
 * the picture before the position is worked out, and FillDrawCommand later passes picture,
 * settings and a numbered image name to the draw command.
 */
#include "report/components/image/customimage.h"

#include "platform/graphics/graphic.h"
#include "report/foundation/units.h"
#include "report/model/data/datapipeline.h"
#include "report/model/draw/drawimage.h"

RL_DEFINE_CLASS(TppCustomImage) {
    using T = TppCustomImage;
    b.Abstract();
    b.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
    b.Property("Center", &T::Center, &T::SetCenter).Default(true);
    b.Property("DirectDraw", &T::DirectDraw, &T::SetDirectDraw).Default(false);
    b.Property("MaintainAspectRatio", &T::MaintainAspectRatio, &T::SetMaintainAspectRatio);
    b.Property("ReprintOnOverFlow", &T::ReprintOnOverFlow, &T::SetReprintOnOverFlow).Default(false);
    b.Property("Stretch", &T::Stretch, &T::SetStretch).Default(false);
    b.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    b.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    // The bounds can be reached by name but are kept out of the stream.
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}

TppCustomImage::TppCustomImage(TComponent* owner)
    : TppCustomComponent(owner), picture_(NewObject<TPicture>()) {
    SetDrawCommandClass(TppDrawImage::StaticClass());
    // A new image measures 50 by 50 screen pixels; the second argument selects the axis, 0 for
    // widths and 1 for heights.
    StoreBounds(mmLeft(), mmTop(), ppScreenPixelsToMMThousandths(50, 0),
                ppScreenPixelsToMMThousandths(50, 1));
    // Ends in PictureChanged, which may read picture_, so the picture has to exist by now.
    SetTransparent(false);
    picture_->OnChange = TNotifyEvent(this, &TppCustomImage::PictureChangeHandler);
}

void TppCustomImage::BeforeDestruction() {
    inherited::BeforeDestruction();
    // Unhooked before the picture is freed, so that a late change can't call back into a component
    // being destroyed.
    picture_->OnChange = {};
    FreeAndNil(picture_);
}

TPicture* TppCustomImage::GetPicture() {
    return picture_;
}

void TppCustomImage::SetPicture(TPicture* value) {
    PropertyChanging(QStringLiteral("Picture"));
    picture_->Assign(value);
    PictureChanged();
    PropertyChanged();
}

void TppCustomImage::PictureChangeHandler(TObject*) {
    PictureChanged();
}

void TppCustomImage::PictureChanged() {
    // Bounds read from a stream must not be overwritten by the size of a picture read along with
    // them.
    if (IsReadingOrLoading()) return;
    // An empty picture keeps the present bounds; its zero size would collapse the component.
    if (AutoSize() && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(mmLeft(), mmTop(), ppScreenPixelsToMMThousandths(picture_->Width(), 0),
                  ppScreenPixelsToMMThousandths(picture_->Height(), 1));
    InvalidateDesignControl();
    PropertyChanged();
    // Changed settings count too, since their setters also come through here.
    if (GeneratingNewPage()) ++imageNumber_;
}

// --- settings -----------------------------------------------------------------------------------

void TppCustomImage::SetCenter(bool value) {
    if (value == center_) return;
    PropertyChanging(QStringLiteral("Center"));
    center_ = value;
    PictureChanged();
    PropertyChanged();
}

void TppCustomImage::SetMaintainAspectRatio(bool value) {
    if (value == maintainAspectRatio_) return;
    PropertyChanging(QStringLiteral("MaintainAspectRatio"));
    maintainAspectRatio_ = value;
    PictureChanged();
    PropertyChanged();
}

void TppCustomImage::SetStretch(bool value) {
    PropertyChanging(QStringLiteral("Stretch"));
    stretch_ = value;
    PictureChanged();
    PropertyChanged();
}

void TppCustomImage::SetDirectDraw(bool value) {
    directDraw_ = value;
    PictureChanged();
    PropertyChanged();
}

void TppCustomImage::SetAutoSize(bool value) {
    inherited::SetAutoSize(value);
    PictureChanged();
}

void TppCustomImage::SetTransparent(bool value) {
    inherited::SetTransparent(value);
    PictureChanged();
    PropertyChanged();
}

// --- generation ---------------------------------------------------------------------------------

QString TppCustomImage::GetCaption() {
    // Falls back in steps: the user name without a field, the field's alias with a pipeline, else
    // the bare field name.
    if (!IsDataAware() || DataField().isEmpty()) return GetUserName();
    if (TppDataPipeline* pipeline = GetDataPipeline()) return pipeline->GetFieldAlias(DataField());
    return DataField();
}

void TppCustomImage::Init() {
    inherited::Init();
    imageNumber_ = 0;
}

void TppCustomImage::ConvertVersion(int version) {
    inherited::ConvertVersion(version);
    // Reports up to version 4200 get DirectDraw from their picture: on for a metafile, off for
    // another graphic. An empty picture leaves the setting alone.
    if (version > 4200) return;
    TGraphic* graphic = picture_->Graphic();
    if (graphic && !graphic->Empty()) SetDirectDraw(dynamic_cast<TMetafile*>(graphic) != nullptr);
}

void TppCustomImage::CalcPosition() {
    // Called for its effect: an override may load the current record's picture, and AutoSize must
    // have set the bounds before the position is calculated.
    GetPicture();
    inherited::CalcPosition();
}

void TppCustomImage::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* image = dynamic_cast<TppDrawImage*>(command);
    if (!image) return;
    const TRect& r = PrintRect();
    image->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    image->SetStretch(stretch_);
    image->SetCenter(center_);
    image->SetMaintainAspectRatio(maintainAspectRatio_);
    image->SetDirectDraw(directDraw_);
    // Without a name, the image name would be the bare number, the same for every nameless image
    // at that count.
    if (Name().isEmpty()) SetName(GetDefaultName(this));
    // An image named Logo after two counted changes is sent as "Logo2"; unchanged, it keeps that
    // name on the following pages.
    image->SetImageName(Name() + QString::number(imageNumber_));
    image->SetPicture(picture_);
    image->SetTransparent(Transparent());
}
