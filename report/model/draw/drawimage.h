#pragma once
// The image draw command.

#include "report/model/draw/drawcommand.h"

class TBitmap;
class TPicture;

class TppDrawImage : public TppDrawCommand {
    RL_CLASS(TppDrawImage, TppDrawCommand)
public:
    explicit TppDrawImage(TComponent* owner);

    void Assign(TPersistent* source) override;

    TPicture* Picture() const { return picture_; }
    // Copies.
    void SetPicture(TPicture* value);
    // The picture goes into a stream only while this is set (it is at creation).
    bool PictureStored() const { return pictureStored_; }
    void SetPictureStored(bool value) { pictureStored_ = value; }
    bool Center() const { return center_; }
    void SetCenter(bool value) { center_ = value; }
    bool MaintainAspectRatio() const { return maintainAspectRatio_; }
    void SetMaintainAspectRatio(bool value) { maintainAspectRatio_ = value; }
    bool Scale() const { return scale_; }
    void SetScale(bool value) { scale_ = value; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value) { stretch_ = value; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    bool DirectDraw() const { return directDraw_; }
    void SetDirectDraw(bool value) { directDraw_ = value; }
    QString ImageName() const { return imageName_; }
    void SetImageName(const QString& value) { imageName_ = value; }

    // None for a metafile or an icon; the picture's own bitmap for a bitmap; for any other
    // graphic a bitmap drawn from it once (a quarter of its size when the full size cannot
    // be made; none when neither can).
    TBitmap* GetBitmap();

    void BeforeDestruction() override;

private:
    void PictureChanged(TObject* sender);

    TPicture* picture_;
    TBitmap* bitmap_ = nullptr;
    bool pictureStored_ = true;
    bool center_ = false;
    bool maintainAspectRatio_ = false;
    bool scale_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
    bool directDraw_ = false;
    QString imageName_;
};
