/*
 * Implements the common base of graphics, the bitmap, icon and metafile classes, and TPicture,
 * which owns one graphic of whichever class is needed. A picture finds the class by file extension
 * or by the class name stored in a stream, creates an instance, loads it and only then swaps it
 * in, so a failed load keeps the old one. Each change runs through Changed and OnChange, from
 * canvas to bitmap to picture to the picture's listener. Bitmap methods end the canvas's painter
 * before they replace or share the pixels. The format table is shared by all pictures and guarded
 * by a mutex.
 */
#include "platform/graphics/graphic.h"

#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/encodedimage.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/filer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QtEndian>
#include <mutex>
#include <vector>

namespace {

qint64 Remaining(TStream& stream) {
    return stream.Size() - stream.Position();
}

// The bytes are decoded as little-endian explicitly, so stored data reads the same on any host.
std::int32_t ReadInt32(TStream& stream) {
    unsigned char b[4];
    stream.ReadBuffer(b, 4);
    return qFromLittleEndian<qint32>(b);
}

void WriteInt32(TStream& stream, std::int32_t value) {
    unsigned char b[4];
    qToLittleEndian<qint32>(value, b);
    stream.WriteBuffer(b, 4);
}

// One extension of a graphic class. Extension is lower case without a dot, as FindGraphicClass
// compares it exactly; a class may have several rows.
struct FileFormat {
    QString Extension;
    QString Description;
    TClass GraphicClass;
};

// Must be held for every use of Formats(). It is not recursive, so code that holds it must not
// call another function that takes it.
std::mutex& FormatsLock() {
    static std::mutex lock;
    return lock;
}

// The order counts, because searches stop at the first hit: "jpg" stands before "jpeg" and is
// therefore the extension GraphicExtension gives for JPEG. Being a local static, the table is
// filled on first use.
std::vector<FileFormat>& Formats() {
    static std::vector<FileFormat> formats{
        {QStringLiteral("bmp"), QStringLiteral("Bitmaps"), TBitmap::StaticClass()},
        {QStringLiteral("ico"), QStringLiteral("Icons"), TIcon::StaticClass()},
        {QStringLiteral("emf"), QStringLiteral("Enhanced Metafiles"), TMetafile::StaticClass()},
        {QStringLiteral("wmf"), QStringLiteral("Metafiles"), TMetafile::StaticClass()},
        {QStringLiteral("jpg"), QStringLiteral("JPEG Image File"), TJPEGImage::StaticClass()},
        {QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"), TJPEGImage::StaticClass()},
        {QStringLiteral("gif"), QStringLiteral("GIF Image"), TGIFImage::StaticClass()},
        {QStringLiteral("png"), QStringLiteral("Portable Network Graphics"),
         TPngImage::StaticClass()},
    };
    return formats;
}

// Only classes in the format table are found, so unregistering a class also stops stored pictures
// of that class from loading.
TClass FindGraphicClassByName(const QString& name) {
    std::lock_guard guard(FormatsLock());
    for (const FileFormat& f : Formats())
        if (f.GraphicClass->ClassName().compare(name, Qt::CaseInsensitive) == 0)
            return f.GraphicClass;
    return nullptr;
}

// The caller owns the result and must free it if a later step fails. AfterConstruction is called
// here because creation through a class reference leaves it to the caller.
TGraphic* NewGraphic(TClass cls) {
    TObject* obj = cls->Create(nullptr);
    if (auto* g = dynamic_cast<TGraphic*>(obj)) {
        g->AfterConstruction();
        return g;
    }
    // The object exists already and nobody else knows of it, so it is freed before the throw.
    obj->Free();
    throw EInvalidGraphic(QStringLiteral("%1 is not a graphic class").arg(cls->ClassName()));
}

} // namespace

// TGraphic -----------------------------------------------------------------------------

RL_DEFINE_CLASS(TGraphic) {
    b.Abstract();
}

void TGraphic::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    Changed();
}

// Setting true counts as a change and notifies the listener; setting false only clears the flag,
// silently.
void TGraphic::SetModified(bool value) {
    if (value)
        Changed();
    else
        modified_ = false;
}

void TGraphic::Changed() {
    // The flag is set before the call, so a listener already sees the graphic as modified.
    modified_ = true;
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const QString& fileName) {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

// The size is checked against what is left before anything is read, so a damaged size cannot cause
// a huge allocation. Zero is valid and returns an empty array, which callers take as an empty
// graphic.
QByteArray TGraphic::ReadSizedFile(TStream& stream, const QString& invalidMessage) {
    const std::int32_t size = ReadInt32(stream);
    if (size < 0 || size > Remaining(stream)) throw EInvalidGraphic(invalidMessage);
    return stream.ReadByteArray(size);
}

void TGraphic::WriteSizedFile(TStream& stream, const QByteArray& file) {
    WriteInt32(stream, static_cast<std::int32_t>(file.size()));
    stream.WriteByteArray(file);
}

// The default stored form is the plain file with no size before it. Classes whose loading takes
// the rest of the stream need their own form if other data may follow.
void TGraphic::ReadData(TStream& stream) {
    LoadFromStream(stream);
}

void TGraphic::WriteData(TStream& stream) {
    SaveToStream(stream);
}

// TBitmap ------------------------------------------------------------------------------

class TBitmapCanvas : public TCanvas {
    RL_CLASS(TBitmapCanvas, TCanvas)
public:
    explicit TBitmapCanvas(TBitmap* bitmap = nullptr) : bitmap_(bitmap) {}

protected:
    // The device is asked of the bitmap instead of being remembered, because the bitmap may put
    // another image in place between two paintings.
    QPaintDevice* GetDevice() override { return bitmap_ ? bitmap_->PaintDevice() : nullptr; }

private:
    // Not owned. The bitmap creates this canvas and frees it in its destructor.
    TBitmap* bitmap_;
};

RL_DEFINE_CLASS(TBitmapCanvas) {}

RL_DEFINE_CLASS(TBitmap) {}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    if (canvas_) canvas_->Free();
}

// Another bitmap is taken over with its settings; any other graphic is painted onto white, as a
// bitmap holds no alpha.
void TBitmap::Assign(TPersistent* source) {
    if (auto* src = dynamic_cast<TBitmap*>(source)) {
        if (src == this) return;
        if (canvas_) canvas_->ReleaseHandle();
        // Image() also ends a painter still open on the source. The pixels are then shared by Qt
        // until one side writes, so a painter left at work could reach both.
        image_ = src->Image();
        monochrome_ = src->monochrome_;
        transparentMode_ = src->transparentMode_;
        transparentColor_ = src->transparentColor_;
        TGraphic::SetTransparent(src->Transparent());
        Changed();
        return;
    }
    if (auto* src = dynamic_cast<TGraphic*>(source)) {
        if (canvas_) canvas_->ReleaseHandle();
        QImage image;
        if (!src->Empty()) {
            image = QImage(src->Width(), src->Height(), QImage::Format_RGB32);
            image.fill(Qt::white);
            // The painter lives in this block only, so it has finished before the image is handed
            // on.
            QPainter p(&image);
            p.drawImage(0, 0, src->ToImage());
        }
        image_ = image;
        monochrome_ = false;
        Changed();
        return;
    }
    inherited::Assign(source);
}

// A painter needs a real device, so an empty bitmap offers a single spare pixel. What is drawn
// there is never copied into image_, and the bitmap stays empty.
QPaintDevice* TBitmap::PaintDevice() {
    if (image_.isNull()) {
        if (scratch_.isNull()) scratch_ = QImage(1, 1, QImage::Format_RGB32);
        return &scratch_;
    }
    return &image_;
}

// Keeps the top left part of the old picture and fills new area with white. Going from 10 x 10 to
// 20 x 5 keeps the upper five rows and adds ten white columns. Negative sizes count as 0, and a
// zero in either direction drops the image.
void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    // The painter works on image_, which is about to be replaced, so it has to end first.
    if (canvas_) canvas_->ReleaseHandle();
    if (width == 0 || height == 0) {
        image_ = QImage();
    } else {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!image_.isNull()) {
            QPainter p(&image);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, image_);
        }
        image_ = image;
    }
    Changed();
}

// Created on first request and kept for the bitmap's lifetime. The handler makes drawing on the
// canvas count as a change of the bitmap.
TCanvas* TBitmap::Canvas() {
    if (!canvas_) {
        canvas_ = NewObject<TBitmapCanvas>(this);
        canvas_->OnChange = TNotifyEvent(this, &TBitmap::CanvasChanged);
    }
    return canvas_;
}

void TBitmap::CanvasChanged(TObject*) {
    Changed();
}

const QImage& TBitmap::Image() const {
    // A painter still at work would keep writing into copies taken from here.
    if (canvas_) canvas_->ReleaseHandle();
    return image_;
}

void TBitmap::SetImage(const QImage& image) {
    if (canvas_) canvas_->ReleaseHandle();
    // The format has to be read before the conversion below, after which every image is 32-bit and
    // its origin can no longer be told.
    monochrome_ = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    Changed();
}

// Switching on reduces the pixels to two colours by threshold but keeps them in the 32-bit form
// the other methods rely on. Switching off only clears the flag; lost colours do not return.
void TBitmap::SetMonochrome(bool value) {
    if (monochrome_ == value) return;
    if (canvas_) canvas_->ReleaseHandle();
    monochrome_ = value;
    if (value && !image_.isNull())
        image_ = image_.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
                     .convertToFormat(QImage::Format_RGB32);
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
    if (transparentMode_ == value) return;
    transparentMode_ = value;
    Changed();
}

// Outside fixed mode the colour is the bottom left pixel, so it follows the picture's content. An
// empty bitmap has no such pixel and gives clDefault.
TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == tmFixed) return transparentColor_;
    if (image_.isNull()) return clDefault;
    return QColorToColor(QColor(image_.pixel(0, image_.height() - 1)));
}

// Choosing a colour also switches to fixed mode; otherwise TransparentColor would go on reading
// the corner pixel.
void TBitmap::SetTransparentColor(TColor value) {
    transparentColor_ = value;
    transparentMode_ = tmFixed;
    Changed();
}

// Turns the bitmap into a mask in place: pixels of the given colour become white and all others
// black.
void TBitmap::Mask(TColor transparentColor) {
    if (image_.isNull()) return;
    if (canvas_) canvas_->ReleaseHandle();
    // The top byte is cut off on both sides, because RGB32 pixels carry 0xFF there. For clRed the
    // key is 0xFF0000, and a pixel 0xFFFF0000 matches it.
    const QRgb key = ColorToQColor(transparentColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == key ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    monochrome_ = true;
    Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
    // Remembered because the header is read twice, first to learn the size and then as part of the
    // whole file. The stream must therefore allow seeking.
    const qint64 start = stream.Position();
    unsigned char header[14];
    if (Remaining(stream) < 14) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    stream.ReadBuffer(header, 14);
    if (header[0] != 'B' || header[1] != 'M')
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    // The header's size field bounds the read, so data behind the bitmap stays in the stream. With
    // a size field of 0 and 1000 bytes in all, 986 remain after the header and the size becomes
    // 1000.
    qint64 size = qFromLittleEndian<quint32>(header + 2);
    // Some writers leave the file size out; the rest of the stream is the bitmap then.
    if (size < 14 || size - 14 > Remaining(stream)) size = 14 + Remaining(stream);
    stream.SetPosition(start);
    const QByteArray bytes = stream.ReadByteArray(size);
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    SetImage(image);
}

// The file is encoded in memory first, so nothing reaches the stream if encoding fails. An empty
// bitmap writes nothing at all.
void TBitmap::SaveToStream(TStream& stream) {
    const QImage& image = Image();
    if (image.isNull()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A monochrome bitmap is kept in 32 bits, so it is brought down to one bit per pixel only
    // here. Loading such a file sets the flag again through SetImage.
    const QImage out =
        monochrome_ ? image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : image;
    if (!out.save(&buffer, "BMP")) throw EInvalidGraphic(QStringLiteral("Cannot save the bitmap"));
    stream.WriteByteArray(bytes);
}

void TBitmap::ReadData(TStream& stream) {
    const QByteArray file = ReadSizedFile(stream, QStringLiteral("Bitmap image is not valid"));
    if (file.isEmpty()) {
        SetImage(QImage());
        return;
    }
    // The separate stream ends with this bitmap, so a wrong size in its header cannot make
    // LoadFromStream read into the data that follows.
    TBytesStream chunk(file);
    LoadFromStream(chunk);
}

void TBitmap::WriteData(TStream& stream) {
    // The size goes before the file and is known only after encoding, hence the detour through
    // memory. An empty bitmap yields size 0, which ReadData takes as empty.
    TMemoryStream bmp;
    SaveToStream(bmp);
    WriteSizedFile(stream, bmp.Bytes());
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
    const QImage& image = Image();
    if (image.isNull()) return;
    if (!Transparent()) {
        canvas->DrawImage(r, image, Rect(0, 0, image.width(), image.height()));
        return;
    }
    // The transparent colour's pixels are left out.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    // The key is compared without alpha, and matching pixels become 0, fully transparent, in a
    // copy; the bitmap itself keeps its pixels.
    const QRgb key = ColorToQColor(TransparentColor()).rgb() & 0xFFFFFF;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    const TCopyMode mode = canvas->CopyMode();
    // The masked copy depends on its alpha being honoured, so it is drawn in plain copy mode
    // whatever the canvas is set to. The opaque case above uses the canvas's own mode.
    canvas->SetCopyMode(cmSrcCopy);
    canvas->DrawImage(r, masked, Rect(0, 0, image.width(), image.height()));
    canvas->SetCopyMode(mode);
}

// TIcon --------------------------------------------------------------------------------

RL_DEFINE_CLASS(TIcon) {}

void TIcon::Assign(TPersistent* source) {
    if (auto* src = dynamic_cast<TIcon*>(source)) {
        // The file bytes and the decoded image are copied together, so that saving and drawing
        // keep showing the same icon.
        data_ = src->data_;
        image_ = src->image_;
        Changed();
        return;
    }
    inherited::Assign(source);
}

void TIcon::SetWidth(int value) {
    if (value != Width())
        throw EInvalidGraphicOperation(QStringLiteral("Cannot change the size of an icon"));
}

void TIcon::SetHeight(int value) {
    if (value != Height())
        throw EInvalidGraphicOperation(QStringLiteral("Cannot change the size of an icon"));
}

// Takes everything up to the end of the stream, so an icon has to be the last thing in it.
void TIcon::LoadFromStream(TStream& stream) {
    const QByteArray bytes = stream.ReadByteArray(Remaining(stream));
    // Header: reserved 0, type 1 (icon) or 2 (cursor), at least one image.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    // The length test comes first and guards the reads of the six header bytes after it.
    if (bytes.size() < 6 || qFromLittleEndian<quint16>(b) != 0 ||
        (qFromLittleEndian<quint16>(b + 2) != 1 && qFromLittleEndian<quint16>(b + 2) != 2) ||
        qFromLittleEndian<quint16>(b + 4) == 0)
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    QImage image = QImage::fromData(bytes, "ICO");
    if (image.isNull()) throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    // Reached only after decoding has worked, so a bad icon leaves the former one in place. The
    // bytes are kept so that SaveToStream writes the same file back.
    data_ = bytes;
    image_ = image.convertToFormat(QImage::Format_ARGB32);
    Changed();
}

void TIcon::SaveToStream(TStream& stream) {
    stream.WriteByteArray(data_);
}

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
    if (image_.isNull()) return;
    const TCopyMode mode = canvas->CopyMode();
    canvas->SetCopyMode(cmSrcCopy);
    canvas->DrawImage(r, image_, Rect(0, 0, image_.width(), image_.height()));
    canvas->SetCopyMode(mode);
}

// TMetafile ----------------------------------------------------------------------------

RL_DEFINE_CLASS(TMetafile) {}

void TMetafile::Assign(TPersistent* source) {
    if (auto* src = dynamic_cast<TMetafile*>(source)) {
        data_ = src->data_;
        enhanced_ = src->enhanced_;
        mmWidth_ = src->mmWidth_;
        mmHeight_ = src->mmHeight_;
        Changed();
        return;
    }
    inherited::Assign(source);
}

// The size is held in hundredths of a millimetre, 2540 to the inch. A width of 5080 is two inches,
// or 192 pixels on a screen of 96 pixels per inch.
int TMetafile::Width() const {
    return MulDiv(mmWidth_, ScreenPixelsPerInch(), 2540);
}

int TMetafile::Height() const {
    return MulDiv(mmHeight_, ScreenPixelsPerInch(), 2540);
}

// The inverse of Width(). Only the size held here changes; the file bytes stay as they were
// loaded.
void TMetafile::SetWidth(int value) {
    mmWidth_ = MulDiv(value, 2540, ScreenPixelsPerInch());
    Changed();
}

void TMetafile::SetHeight(int value) {
    mmHeight_ = MulDiv(value, 2540, ScreenPixelsPerInch());
    Changed();
}

// Recognises two kinds of header and takes the size from it; the records behind it are not
// examined. In both kinds every test precedes the first assignment, so refused data changes
// nothing.
void TMetafile::LoadBytes(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    auto invalid = [] { return EInvalidGraphic(QStringLiteral("Metafile is not valid")); };
    if (n >= 88 && qFromLittleEndian<quint32>(b) == 1 &&
        qFromLittleEndian<quint32>(b + 40) == 0x464D4520) {
        // Enhanced: the frame in hundredths of a millimetre.
        const qint32 left = qFromLittleEndian<qint32>(b + 24);
        const qint32 top = qFromLittleEndian<qint32>(b + 28);
        const qint32 right = qFromLittleEndian<qint32>(b + 32);
        const qint32 bottom = qFromLittleEndian<qint32>(b + 36);
        enhanced_ = true;
        mmWidth_ = right - left;
        mmHeight_ = bottom - top;
    } else if (n >= 22 && qFromLittleEndian<quint32>(b) == 0x9AC6CDD7u) {
        // Placeable: a bounding box in units of 1/inch, with a checksum of the header.
        quint16 sum = 0;
        // The ten 16-bit words in bytes 0 to 19 are combined by exclusive or and must equal the
        // word at offset 20.
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(b + 2 * i);
        const int inch = qFromLittleEndian<quint16>(b + 14);
        // An inch of 0 is refused too, because it is the divisor below.
        if (sum != qFromLittleEndian<quint16>(b + 20) || inch == 0) throw invalid();
        // The coordinates are signed 16-bit numbers, as the box may begin left of or above the
        // origin.
        const int left = qFromLittleEndian<qint16>(b + 6);
        const int top = qFromLittleEndian<qint16>(b + 8);
        const int right = qFromLittleEndian<qint16>(b + 10);
        const int bottom = qFromLittleEndian<qint16>(b + 12);
        enhanced_ = false;
        // Converts to the unit the enhanced branch uses. A box 2880 wide at 1440 units per inch
        // gives 5080.
        mmWidth_ = MulDiv(right - left, 2540, inch);
        mmHeight_ = MulDiv(bottom - top, 2540, inch);
    } else {
        throw invalid();
    }
    data_ = bytes;
    Changed();
}

void TMetafile::LoadFromStream(TStream& stream) {
    LoadBytes(stream.ReadByteArray(Remaining(stream)));
}

void TMetafile::SaveToStream(TStream& stream) {
    stream.WriteByteArray(data_);
}

// The stored length counts its own four bytes: a file of 100 bytes is preceded by 104. A length of
// 4 or less therefore means there is no picture.
void TMetafile::ReadData(TStream& stream) {
    const std::int32_t length = ReadInt32(stream);
    if (length <= 4) {
        data_.clear();
        mmWidth_ = mmHeight_ = 0;
        Changed();
        return;
    }
    if (length - 4 > Remaining(stream))
        throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    LoadBytes(stream.ReadByteArray(length - 4));
}

void TMetafile::WriteData(TStream& stream) {
    if (data_.isEmpty()) return;
    // Adds the four bytes of the length itself, which ReadData subtracts again.
    WriteInt32(stream, static_cast<std::int32_t>(data_.size() + 4));
    stream.WriteByteArray(data_);
}

void TMetafile::Draw(TCanvas* canvas, const TRect& r) {
    if (r.IsEmpty()) return;
    QPainter* p = canvas->Painter();
    const QColor frame = ColorToQColor(clGray);
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), frame);
    // The right and bottom edges lie just outside the rectangle, so the last row is Bottom - 1:
    // for a height of 10 from 0, row 9.
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), frame);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), frame);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), frame);
}

QImage TMetafile::ToImage() const {
    if (Empty() || Width() <= 0 || Height() <= 0) return QImage();
    QImage image(Width(), Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Declared after the image, so the canvas is destroyed first and never outlives the device it
    // paints on.
    TOwned<TCanvas> canvas(NewObject<TCanvas>(&image));
    const_cast<TMetafile*>(this)->Draw(canvas.get(), Rect(0, 0, image.width(), image.height()));
    // Ends the painter so that the drawing is complete before the image is returned.
    canvas->ReleaseHandle();
    return image;
}

// TPicture -----------------------------------------------------------------------------

RL_DEFINE_CLASS(TPicture) {}

TPicture::~TPicture() {
    if (graphic_) graphic_->Free();
}

// The listener receives the picture as sender, not the graphic that changed.
void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

// Takes ownership of the graphic, or empties the picture when given null. It must not be passed
// the graphic already held, which would be freed. The new one is in place before the old is freed
// and the listener called, so the listener never meets a dead pointer.
void TPicture::TakeGraphic(TGraphic* graphic) {
    TGraphic* old = graphic_;
    graphic_ = graphic;
    if (graphic_) graphic_->OnChange = TNotifyEvent(this, &TPicture::Changed);
    if (old) old->Free();
    Changed();
}

// Stores a copy, so the caller keeps its own graphic. The copy is filled before it is swapped in;
// if Assign throws, the copy is freed and the picture stays as it was.
void TPicture::SetGraphic(TGraphic* value) {
    if (value == graphic_) return;
    if (!value) {
        TakeGraphic(nullptr);
        return;
    }
    TGraphic* copy = NewGraphic(value->ClassType());
    try {
        copy->Assign(value);
    } catch (...) {
        copy->Free();
        throw;
    }
    TakeGraphic(copy);
}

void TPicture::Assign(TPersistent* source) {
    if (!source) {
        SetGraphic(nullptr);
    } else if (auto* pic = dynamic_cast<TPicture*>(source)) {
        SetGraphic(pic->Graphic());
    } else if (auto* g = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(g);
    } else {
        inherited::Assign(source);
    }
}

// Hands the work to the target's own Assign, so a bitmap target converts the graphic while other
// classes decide for themselves what they accept.
void TPicture::AssignTo(TPersistent* dest) {
    if (graphic_ && dynamic_cast<TGraphic*>(dest)) {
        dest->Assign(graphic_);
        return;
    }
    inherited::AssignTo(dest);
}

void TPicture::DefineProperties(TFiler* filer) {
    // Against an ancestor only a different picture is written.
    bool hasData = graphic_ != nullptr;
    // The two pictures are compared by their stored form. An empty picture whose ancestor has one
    // differs too, and is written so that reading it clears the inherited picture.
    if (auto* ancestor = dynamic_cast<TPicture*>(filer->Ancestor())) {
        TMemoryStream mine;
        TMemoryStream theirs;
        WriteData(mine);
        ancestor->WriteData(theirs);
        hasData = mine.Bytes() != theirs.Bytes();
    }
    filer->DefineBinaryProperty(
        QStringLiteral("Data"), [this](TStream& stream) { ReadData(stream); },
        [this](TStream& stream) { WriteData(stream); }, hasData);
}

// A graphic of another class is discarded, not converted: asking for Bitmap() while an icon is
// held leaves an empty bitmap and notifies the listener.
template <class G> G* TPicture::ForceGraphic() {
    if (auto* g = dynamic_cast<G*>(graphic_)) return g;
    TakeGraphic(NewObject<G>());
    return static_cast<G*>(graphic_);
}

TBitmap* TPicture::Bitmap() {
    return ForceGraphic<TBitmap>();
}

TIcon* TPicture::Icon() {
    return ForceGraphic<TIcon>();
}

TMetafile* TPicture::Metafile() {
    return ForceGraphic<TMetafile>();
}

void TPicture::LoadFromFile(const QString& fileName) {
    // The class is chosen by the text after the last dot alone; the file's content plays no part
    // until it is loaded.
    const QString ext = QFileInfo(fileName).suffix();
    TClass cls = FindGraphicClass(ext);
    if (!cls)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
    TGraphic* graphic = NewGraphic(cls);
    try {
        graphic->LoadFromFile(fileName);
    } catch (...) {
        graphic->Free();
        throw;
    }
    TakeGraphic(graphic);
}

void TPicture::SaveToFile(const QString& fileName) {
    if (graphic_) graphic_->SaveToFile(fileName);
}

// Reads one length byte, the class name, then the graphic's own data. For TBitmap the byte is 7. A
// length of 0 stands for an empty picture, with nothing after it.
void TPicture::ReadData(TStream& stream) {
    unsigned char length = 0;
    stream.ReadBuffer(&length, 1);
    const QByteArray nameBytes = stream.ReadByteArray(length);
    if (nameBytes.size() != length) throw EReadError(QStringLiteral("Stream read error"));
    const QString name = QString::fromLatin1(nameBytes);
    if (name.isEmpty()) {
        TakeGraphic(nullptr);
        return;
    }
    TClass cls = FindGraphicClassByName(name);
    if (!cls) throw EInvalidGraphic(QStringLiteral("Unknown graphic class %1").arg(name));
    TGraphic* graphic = NewGraphic(cls);
    try {
        graphic->ReadData(stream);
    } catch (...) {
        graphic->Free();
        throw;
    }
    TakeGraphic(graphic);
}

void TPicture::WriteData(TStream& stream) {
    const QByteArray name = graphic_ ? graphic_->ClassName().toLatin1() : QByteArray();
    // The length has a single byte, so a graphic's class name can have at most 255 characters.
    const auto length = static_cast<unsigned char>(name.size());
    stream.WriteBuffer(&length, 1);
    stream.WriteByteArray(name);
    if (graphic_) graphic_->WriteData(stream);
}

void TPicture::RegisterFileFormat(const QString& extension, const QString& description,
                                  TClass graphicClass) {
    if (!graphicClass || !graphicClass->InheritsFrom(TGraphic::StaticClass()))
        throw EInvalidGraphic(QStringLiteral("Not a graphic class"));
    std::lock_guard guard(FormatsLock());
    // New rows go to the front, so a later registration takes precedence over a built-in one for
    // the same extension. The extension is expected without a dot, as none is removed here.
    Formats().insert(Formats().begin(), FileFormat{extension.toLower(), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(TClass graphicClass) {
    std::lock_guard guard(FormatsLock());
    auto& formats = Formats();
    // Removes every extension of exactly this class; rows of classes derived from it remain.
    std::erase_if(formats, [&](const FileFormat& f) { return f.GraphicClass == graphicClass; });
}

// Accepts the extension in any case, with or without one leading dot: ".PNG" and "png" find the
// same class. Returns null when nothing matches.
TClass TPicture::FindGraphicClass(const QString& extension) {
    QString ext = extension.toLower();
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    std::lock_guard guard(FormatsLock());
    for (const FileFormat& f : Formats())
        if (f.Extension == ext) return f.GraphicClass;
    return nullptr;
}

QString TPicture::GraphicExtension(TClass graphicClass) {
    std::lock_guard guard(FormatsLock());
    for (const FileFormat& f : Formats())
        if (f.GraphicClass == graphicClass) return f.Extension;
    return {};
}

// Builds file dialog text from the rows whose class derives from the given one. Each row gives a
// description and a pattern, such as "Bitmaps (*.bmp)|*.bmp", and rows are joined by the same bar.
QString TPicture::GraphicFilter(TClass graphicClass) {
    std::lock_guard guard(FormatsLock());
    QStringList parts;
    for (const FileFormat& f : Formats())
        if (f.GraphicClass->InheritsFrom(graphicClass))
            parts << QStringLiteral("%1 (*.%2)|*.%2").arg(f.Description, f.Extension);
    return parts.join(QLatin1Char('|'));
}
