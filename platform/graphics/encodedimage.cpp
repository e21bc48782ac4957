/*
 * Holds JPEG, GIF and PNG pictures as their file bytes plus a decoded image. Loading from a stream
 * or from stored data ends in LoadBytes, which replaces both together once decoding has succeeded;
 * saving writes the bytes and drawing uses the image. The concrete classes differ in the format
 * name they return, which selects the Qt reader and appears in the error texts.
 */
#include "platform/graphics/encodedimage.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"

#include <QBuffer>
#include <QImageReader>

RL_DEFINE_CLASS(TEncodedImage) {
    // Format() is pure virtual, so there can be no instance of this class itself.
    b.Abstract();
}
RL_DEFINE_CLASS(TJPEGImage) {}
RL_DEFINE_CLASS(TGIFImage) {}
RL_DEFINE_CLASS(TPngImage) {}

namespace {
QString Invalid(const QByteArray& format) {
    return QStringLiteral("%1 image is not valid").arg(QString::fromLatin1(format).toUpper());
}

// A picture larger than the readers take (their allocation limit) is refused as such: it
// may well be valid.
bool TooLarge(const QSize& size) {
    // Qt gives the limit in megabytes, and 0 means none. At 256 an image of 8192 x 8192 pixels,
    // taken at 4 bytes each, just fits, and one more column is refused. The product is formed in
    // 64 bits because it can exceed an int.
    const qint64 limit = QImageReader::allocationLimit();
    return limit > 0 && size.isValid() &&
           static_cast<qint64>(size.width()) * size.height() * 4 > limit * 1024 * 1024;
}

EInvalidGraphicOperation FixedSize(const QByteArray& format) {
    return EInvalidGraphicOperation(QStringLiteral("Cannot change the size of a %1 image")
                                        .arg(QString::fromLatin1(format).toUpper()));
}
} // namespace

bool TEncodedImage::CanRead(const QByteArray& format) {
    return QImageReader::supportedImageFormats().contains(format);
}

// Only the very same class is copied here, since the bytes of one format would be wrong in a
// graphic of another.
void TEncodedImage::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TEncodedImage*>(source);
    if (src && src->ClassType() == ClassType()) {
        if (src == this) return;
        data_ = src->data_;
        image_ = src->image_;
        TGraphic::SetTransparent(src->Transparent());
        Changed();
        return;
    }
    inherited::Assign(source);
}

// Setting the present width is accepted, so code that writes back a size it has read does not
// fail.
void TEncodedImage::SetWidth(int value) {
    if (value != Width()) throw FixedSize(Format());
}

void TEncodedImage::SetHeight(int value) {
    if (value != Height()) throw FixedSize(Format());
}

void TEncodedImage::LoadBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is the class's: a file of another kind is not taken for one of these.
    QImageReader reader(&buffer, Format());
    // Without this Qt may choose a reader by content, and a PNG file could load into a JPEG
    // graphic.
    reader.setAutoDetectImageFormat(false);
    if (bytes.isEmpty()) throw EInvalidGraphic(Invalid(Format()));
    if (const QSize size = reader.size(); TooLarge(size))
        throw EInvalidGraphic(QStringLiteral("%1 image is too large (%2 x %3 pixels)")
                                  .arg(QString::fromLatin1(Format()).toUpper())
                                  .arg(size.width())
                                  .arg(size.height()));
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw EInvalidGraphic(Invalid(Format()));
    // Every check that can throw lies above this point, which is what keeps the old picture after
    // a failed load.
    data_ = bytes;
    image_ = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                     : image.convertToFormat(QImage::Format_RGB32);
    Changed();
}

void TEncodedImage::LoadFromStream(TStream& stream) {
    LoadBytes(stream.ReadByteArray(stream.Size() - stream.Position()));
}

void TEncodedImage::SaveToStream(TStream& stream) {
    stream.WriteByteArray(data_);
}

void TEncodedImage::ReadData(TStream& stream) {
    const QByteArray file = ReadSizedFile(stream, Invalid(Format()));
    // A size of zero stands for an empty graphic and is what WriteData stores for one. It must not
    // reach LoadBytes, which rejects empty input.
    if (file.isEmpty()) {
        data_.clear();
        image_ = QImage();
        Changed();
        return;
    }
    LoadBytes(file);
}

void TEncodedImage::WriteData(TStream& stream) {
    WriteSizedFile(stream, data_);
}

void TEncodedImage::Draw(TCanvas* canvas, const TRect& r) {
    if (image_.isNull()) return;
    // The canvas's own copy mode is set aside for this one drawing and put back afterwards, so the
    // caller's later drawing is not affected.
    const TCopyMode mode = canvas->CopyMode();
    canvas->SetCopyMode(cmSrcCopy);
    canvas->DrawImage(r, image_, Rect(0, 0, image_.width(), image_.height()));
    canvas->SetCopyMode(mode);
}

namespace {
// The table holds functions, not class pointers, so StaticClass runs at registration and not
// during static initialisation.
const std::pair<TClass (*)(), const char*> kEncodedClasses[] = {
    {&TJPEGImage::StaticClass, "jpeg"},
    {&TGIFImage::StaticClass, "gif"},
    {&TPngImage::StaticClass, "png"},
};
} // namespace

void RegisterEncodedImageClasses() {
    for (const auto& [cls, format] : kEncodedClasses)
        if (TEncodedImage::CanRead(format)) RegisterClass(cls());
}

void UnRegisterEncodedImageClasses() {
    for (const auto& [cls, format] : kEncodedClasses)
        UnRegisterClass(cls());
}
