#pragma once
// TppCustomImage: a picture printed inside the component's bounds, at its own size or
// stretched (keeping its aspect ratio or not), centred or from the top left, transparent,
// or drawn directly as a metafile. Each picture it hands to a page carries an image name
// that changes with the picture, so that devices can tell a new picture from one seen.

#include "report/components/customcomponent.h"

class TPicture;

class TppCustomImage : public TppCustomComponent {
    RL_CLASS(TppCustomImage, TppCustomComponent)
public:
    explicit TppCustomImage(TComponent* owner);

    // The picture to print; a data-aware image loads the current record's first.
    virtual TPicture* GetPicture();
    // The picture as it stands, without loading.
    TPicture* Picture() const { return picture_; }
    // Copies.
    virtual void SetPicture(TPicture* value);

    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool MaintainAspectRatio() const { return maintainAspectRatio_; }
    void SetMaintainAspectRatio(bool value);
    bool DirectDraw() const { return directDraw_; }
    void SetDirectDraw(bool value);
    // Raised by each change of the picture while a new page is generated.
    int ImageNumber() const { return imageNumber_; }

    // Sizes an AutoSize image to its picture and tells the designer.
    virtual void PictureChanged();

    // --- overrides -------------------------------------------------------------------------------
    QString GetCaption() override;
    void SetAutoSize(bool value) override;
    void SetTransparent(bool value) override;
    bool HasColor() const override { return false; }
    bool HasFont() const override { return false; }
    void Init() override;
    void ConvertVersion(int version) override;
    void CalcPosition() override;
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;

private:
    void PictureChangeHandler(TObject* sender);

    TPicture* picture_;
    bool center_ = true;
    bool stretch_ = false;
    bool maintainAspectRatio_ = false;
    bool directDraw_ = false;
    int imageNumber_ = 0;
};
