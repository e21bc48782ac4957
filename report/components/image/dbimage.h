#pragma once
// TppDBImage: an image whose picture comes from the current record: a graphic or blob field
// read as its GraphicType, or a string field naming a picture file; or from the user's code
// through OnGetPicture. Each record's picture goes to the page under a name of its own.

#include "report/components/image/customimage.h"
#include "report/foundation/types.h"

class TppDBImage : public TppCustomImage {
    RL_CLASS(TppDBImage, TppCustomImage)
public:
    explicit TppDBImage(TComponent* owner) : TppCustomImage(owner) {}

    bool AutoDisplay() const { return autoDisplay_; }
    // Switched on, the current record's picture is loaded.
    void SetAutoDisplay(bool value);
    const QString& GraphicType() const { return graphicType_; }
    // Only a name the graphic-type registry holds is taken; "MetaFile" turns DirectDraw on.
    void SetGraphicType(const QString& value);

    // Empties the picture and loads the current record's. A picture that cannot be read
    // fails a running generation with "Invalid Image." and stays empty otherwise.
    void LoadPicture();

    TppPictureEvent OnGetPicture;

    // --- overrides -------------------------------------------------------------------------------
    TPicture* GetPicture() override;
    QString GetDescription() override;
    bool IsDataAware() const override { return true; }
    void SetDataField(const QString& value) override;
    void Notify(TppCommunicator* communicator, int operation) override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;

private:
    bool WantsPictureEvent() const;
    void DoGetPicture();
    void LoadFromField();
    void LoadFromFile(const QString& fileName);
    // The error rule for a picture that cannot be read.
    void PictureUnreadable(const QString& detail);

    bool autoDisplay_ = true;
    QString graphicType_ = QStringLiteral("Bitmap");
};
