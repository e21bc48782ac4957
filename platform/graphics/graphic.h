#pragma once
// Pictures: the graphic base, bitmaps over QImage, icons, metafiles (kept as bytes: there
// is no renderer for them here, so they draw as a plain frame) and TPicture with the
// registry of graphic classes by file extension.

#include "platform/core/exceptions.h"
#include "platform/core/persistent.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <memory>

class TStream;
class TCanvas;
class TBitmapCanvas;

RL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
RL_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

class TGraphic : public TPersistent {
    RL_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    bool Modified() const { return modified_; }
    void SetModified(bool value);

    // The graphic's own file form, read from the stream's position.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    // The form inside a picture's stream data (see TPicture::WriteData).
    virtual void ReadData(TStream& stream);
    virtual void WriteData(TStream& stream);

    // Draws the graphic stretched into r; bitmaps follow the canvas's copy mode.
    virtual void Draw(TCanvas* canvas, const TRect& r) = 0;
    // The graphic as an image at its own size (null when empty).
    virtual QImage ToImage() const = 0;

    TNotifyEvent OnChange;

protected:
    virtual void Changed();
    // The stream data form "32-bit size, then the file": the file (empty for size 0), or
    // EInvalidGraphic with the message when the size does not fit the stream.
    static QByteArray ReadSizedFile(TStream& stream, const QString& invalidMessage);
    static void WriteSizedFile(TStream& stream, const QByteArray& file);

private:
    bool transparent_ = false;
    bool modified_ = false;
};

enum TTransparentMode {
    tmAuto, // the bottom-left pixel's colour
    tmFixed // TransparentColor as set
};

class TBitmap : public TGraphic {
    RL_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;

    // From a bitmap (a copy), or any graphic drawn onto a white bitmap of its size.
    void Assign(TPersistent* source) override;

    bool Empty() const override { return image_.isNull(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void SetWidth(int value) override { SetSize(value, Height()); }
    void SetHeight(int value) override { SetSize(Width(), value); }
    // Keeps the pixels that stay inside; new ones are white.
    void SetSize(int width, int height);

    TCanvas* Canvas();
    // The pixels (painting on the canvas is finished first).
    const QImage& Image() const;
    void SetImage(const QImage& image);

    bool Monochrome() const { return monochrome_; }
    void SetMonochrome(bool value);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode value);
    TColor TransparentColor() const;
    void SetTransparentColor(TColor value); // sets the mode to tmFixed
    // Turns the bitmap into a monochrome mask: that colour white, all else black.
    void Mask(TColor transparentColor);

    void LoadFromStream(TStream& stream) override; // a BMP file
    void SaveToStream(TStream& stream) override;
    void ReadData(TStream& stream) override; // 32-bit size, then the BMP file
    void WriteData(TStream& stream) override;
    void Draw(TCanvas* canvas, const TRect& r) override;
    QImage ToImage() const override { return Image(); }

private:
    friend class TBitmapCanvas;
    void CanvasChanged(TObject* sender);
    QPaintDevice* PaintDevice();

    QImage image_;
    QImage scratch_; // what an empty bitmap's canvas draws on
    mutable TBitmapCanvas* canvas_ = nullptr;
    bool monochrome_ = false;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clDefault;
};

class TIcon : public TGraphic {
    RL_CLASS(TIcon, TGraphic)
public:
    TIcon() = default;

    void Assign(TPersistent* source) override;

    bool Empty() const override { return data_.isEmpty(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    // An icon's size comes from its data: raises EInvalidGraphicOperation.
    void SetWidth(int value) override;
    void SetHeight(int value) override;

    void LoadFromStream(TStream& stream) override; // an ICO file: the rest of the stream
    void SaveToStream(TStream& stream) override;
    void Draw(TCanvas* canvas, const TRect& r) override;
    QImage ToImage() const override { return image_; }

private:
    QByteArray data_;
    QImage image_;
};

class TMetafile : public TGraphic {
    RL_CLASS(TMetafile, TGraphic)
public:
    TMetafile() = default;

    void Assign(TPersistent* source) override;

    bool Empty() const override { return data_.isEmpty(); }
    // In screen pixels, from the size in hundredths of a millimetre.
    int Width() const override;
    int Height() const override;
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    int MMWidth() const { return mmWidth_; }
    int MMHeight() const { return mmHeight_; }
    bool Enhanced() const { return enhanced_; }
    const QByteArray& Data() const { return data_; }

    // An enhanced metafile or a placeable Windows metafile; the bytes are kept as read.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    // A 32-bit length that counts itself, then the metafile.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;
    // No renderer here: a plain frame stands in the metafile's place.
    void Draw(TCanvas* canvas, const TRect& r) override;
    QImage ToImage() const override;

private:
    void LoadBytes(const QByteArray& bytes);

    QByteArray data_;
    bool enhanced_ = true;
    int mmWidth_ = 0;
    int mmHeight_ = 0;
};

class TPicture : public TPersistent {
    RL_CLASS(TPicture, TPersistent)
public:
    TPicture() = default;
    ~TPicture() override;

    // From a picture or a graphic (copied), or nullptr to empty it.
    void Assign(TPersistent* source) override;
    // The binary property "Data" in the component stream (ReadData / WriteData).
    void DefineProperties(TFiler* filer) override;

    TGraphic* Graphic() const { return graphic_; }
    void SetGraphic(TGraphic* value); // copies
    // The graphic as that class; another graphic is replaced by an empty one first.
    TBitmap* Bitmap();
    TIcon* Icon();
    TMetafile* Metafile();
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // By the file's extension (EInvalidGraphic for one nobody registered).
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    // The stream form: the graphic's class name as a short string ("" when empty),
    // then the graphic's data.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream);

    static void RegisterFileFormat(const QString& extension, const QString& description,
                                   TClass graphicClass);
    static void UnregisterGraphicClass(TClass graphicClass);
    // The class registered for an extension (without the dot), or nullptr.
    static TClass FindGraphicClass(const QString& extension);
    // The first extension registered for the class, or "".
    static QString GraphicExtension(TClass graphicClass);
    // "Description (*.ext)|*.ext" entries for a class and its descendants.
    static QString GraphicFilter(TClass graphicClass);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* dest) override;

private:
    void Changed(TObject* sender = nullptr);
    void TakeGraphic(TGraphic* graphic); // takes ownership
    template <class G> G* ForceGraphic();

    TGraphic* graphic_ = nullptr;
};
