#pragma once
// Pictures kept in their own file form (JPEG, GIF, PNG) and decoded through Qt's image
// readers. The bytes stay as they were read, so saving writes the same file back; an image
// that does not decode is refused with EInvalidGraphic and leaves the graphic as it was.

#include "platform/graphics/graphic.h"

class TEncodedImage : public TGraphic {
    RL_CLASS(TEncodedImage, TGraphic)
public:
    TEncodedImage() = default;

    // From a graphic of the same class (a copy).
    void Assign(TPersistent* source) override;

    bool Empty() const override { return data_.isEmpty(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    // The size comes from the data: raises EInvalidGraphicOperation.
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    const QByteArray& Data() const { return data_; }

    // The file: the rest of the stream.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    // A 32-bit size, then the file.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;
    // Stretched into r; transparent parts of the image leave what lies below.
    void Draw(TCanvas* canvas, const TRect& r) override;
    QImage ToImage() const override { return image_; }

    // Whether this program's Qt has a reader for the format.
    static bool CanRead(const QByteArray& format);

protected:
    // Qt's name of the file format, such as "jpeg".
    virtual QByteArray Format() const = 0;

private:
    void LoadBytes(const QByteArray& bytes);

    QByteArray data_;
    QImage image_;
};

class TJPEGImage : public TEncodedImage {
    RL_CLASS(TJPEGImage, TEncodedImage)
public:
    TJPEGImage() = default;

protected:
    QByteArray Format() const override { return QByteArrayLiteral("jpeg"); }
};

class TGIFImage : public TEncodedImage {
    RL_CLASS(TGIFImage, TEncodedImage)
public:
    TGIFImage() = default;

protected:
    QByteArray Format() const override { return QByteArrayLiteral("gif"); }
};

class TPngImage : public TEncodedImage {
    RL_CLASS(TPngImage, TEncodedImage)
public:
    TPngImage() = default;

protected:
    QByteArray Format() const override { return QByteArrayLiteral("png"); }
};

// Registers in the class registry, by name as stored layouts and lookups find them, the
// classes whose format this program's Qt reads; and removes them again.
void RegisterEncodedImageClasses();
void UnRegisterEncodedImageClasses();
