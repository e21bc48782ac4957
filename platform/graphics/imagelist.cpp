/*
 * Keeps a list of equally sized ARGB cells and draws them onto canvases. Bitmaps have their masked
 * pixels made transparent and are then cut into cells of Width by Height, which Draw and GetBitmap
 * read back. Two parallel vectors hold the cells and their optional finer drawings, so whatever
 * adds or removes a cell does it in both at the same index. Changes to the stored images end in
 * Changed, which moves the generation on and tells the listener.
 */
#include "platform/graphics/imagelist.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"

#include <QImage>
#include <QPainter>
#include <vector>

// Both vectors keep the same length: Count looks at images alone, and index checks made against it
// serve highRes too.
struct TImageList::Data {
    std::vector<QImage> images;  // ARGB, transparent where masked
    std::vector<QImage> highRes; // beside images; null where none was given
};

RL_DEFINE_CLASS(TImageList) {
    b.Property("BkColor", &TImageList::BkColor, &TImageList::SetBkColor, TypeInfoTColor())
        .Default(clNone);
    b.Property("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
    b.Property("Masked", &TImageList::Masked, &TImageList::SetMasked).Default(true);
    b.Property("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
}

TImageList::TImageList(TComponent* owner) : TComponent(owner), d_(std::make_unique<Data>()) {}

TImageList::~TImageList() = default;

void TImageList::Changed() {
    // Counted before the handler runs, so a handler that reads Generation already sees the new
    // number.
    ++generation_;
    if (OnChange) OnChange(this);
}

void TImageList::SetWidth(int value) {
    // Refusing zero and below also keeps the division by width_ in AddImage defined.
    if (value <= 0 || value == width_) return;
    width_ = value;
    // The cells were cut to the old size and cannot stay; on an empty list Clear returns early and
    // no change is announced.
    Clear();
}

void TImageList::SetHeight(int value) {
    if (value <= 0 || value == height_) return;
    height_ = value;
    Clear();
}

int TImageList::Count() const {
    return static_cast<int>(d_->images.size());
}

int TImageList::AddImage(const QImage& image) {
    const int first = Count();
    // Whole columns count: at Width 16 an image 40 pixels wide gives 40 / 16 = 2 cells and its
    // last 8 columns are dropped, while one of 10 pixels still gives 1 cell, transparent on the
    // right.
    const int count = std::max(1, image.width() / width_);
    for (int i = 0; i < count; ++i) {
        QImage cell(width_, height_, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        QPainter p(&cell);
        // Source mode copies the alpha values as they are instead of blending them with the cell.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image, i * width_, 0, width_, height_);
        p.end();
        d_->images.push_back(cell);
        // A null entry keeps highRes in step with images.
        d_->highRes.emplace_back();
    }
    // Announced once after the loop, however many cells the image gave.
    Changed();
    return first;
}

QImage TImageList::MaskedImage(TBitmap* image, TBitmap* mask) const {
    QImage argb = image->Image().convertToFormat(QImage::Format_ARGB32);
    if (mask && !mask->Empty() && masked_) {
        const QImage& m = mask->Image();
        // A mask smaller than the image leaves the pixels beyond it as they are; scanLine
        // detaches, so the bitmap's own pixels stay unchanged.
        for (int y = 0; y < argb.height() && y < m.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
            for (int x = 0; x < argb.width() && x < m.width(); ++x)
                if (qGray(m.pixel(x, y)) >= 128) line[x] = 0;
        }
    }
    return argb;
}

int TImageList::Add(TBitmap* image, TBitmap* mask) {
    if (!image || image->Empty()) return -1;
    return AddImage(MaskedImage(image, mask));
}

void TImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
    if (index < 0 || index >= Count() || !image || image->Empty()) return;
    QImage cell(width_, height_, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Takes the top-left cell alone; a wider image is not split here as it is in AddImage.
    p.drawImage(0, 0, MaskedImage(image, mask), 0, 0, width_, height_);
    p.end();
    d_->images[static_cast<std::size_t>(index)] = cell;
    d_->highRes[static_cast<std::size_t>(index)] = QImage();
    Changed();
}

QImage TImageList::Image(int index) const {
    if (index < 0 || index >= Count()) return {};
    return d_->images[static_cast<std::size_t>(index)];
}

QImage TImageList::HighResImage(int index) const {
    if (index < 0 || index >= Count()) return {};
    return d_->highRes[static_cast<std::size_t>(index)];
}

void TImageList::SetHighResImage(int index, const QImage& image) {
    if (index < 0 || index >= Count()) return;
    // A null image takes the finer drawing away again, since Draw tests for null.
    d_->highRes[static_cast<std::size_t>(index)] = image;
    Changed();
}

int TImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image || image->Empty()) return -1;
    QImage argb = image->Image().convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is cut from both sides of the comparison, so the colour alone decides.
    const QRgb key = maskColor == clDefault ? argb.pixel(0, argb.height() - 1) & 0xFFFFFF
                                            : ColorToQColor(maskColor).rgb() & 0xFFFFFF;
    if (masked_) {
        for (int y = 0; y < argb.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
        }
    }
    return AddImage(argb);
}

void TImageList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    d_->images.erase(d_->images.begin() + index);
    d_->highRes.erase(d_->highRes.begin() + index);
    Changed();
}

void TImageList::Clear() {
    if (d_->images.empty()) return;
    d_->images.clear();
    d_->highRes.clear();
    Changed();
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    if (!canvas || index < 0 || index >= Count()) return;
    // A screen scaled to 200 % or more takes the finer drawing when there is one.
    QPaintDevice* device = canvas->Device();
    const QImage& fine = d_->highRes[static_cast<std::size_t>(index)];
    // A pixel ratio of 1.25 keeps the ordinary cell; 1.5 and up takes the finer one.
    const bool useFine = device && device->devicePixelRatioF() >= 1.5 && !fine.isNull();
    QImage image = useFine ? fine : d_->images[static_cast<std::size_t>(index)];
    if (!enabled) {
        for (int py = 0; py < image.height(); ++py) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
            for (int px = 0; px < image.width(); ++px) {
                // Squeezes the grey values into the upper half: black becomes 128, white 128 + 127
                // = 255. Alpha stays, so masked pixels remain invisible, and the stored cell keeps
                // its colours because image is a copy.
                const int g = 128 + qGray(line[px]) / 2;
                line[px] = qRgba(g, g, g, qAlpha(line[px]));
            }
        }
    }
    const TCopyMode mode = canvas->CopyMode();
    canvas->SetCopyMode(cmSrcCopy);
    // The target has the size of a cell whichever image was taken, so a finer one is scaled into
    // the same place.
    canvas->DrawImage(Bounds(x, y, width_, height_), image,
                      Rect(0, 0, image.width(), image.height()));
    canvas->SetCopyMode(mode);
}

void TImageList::GetBitmap(int index, TBitmap* image) {
    if (!image || index < 0 || index >= Count()) return;
    QImage out(width_, height_, QImage::Format_RGB32);
    // The result has no alpha, so the background must be there before the cell is blended over it.
    out.fill(ColorToQColor(bkColor_ == clNone ? clWhite : bkColor_));
    QPainter p(&out);
    p.drawImage(0, 0, d_->images[static_cast<std::size_t>(index)]);
    p.end();
    image->SetImage(out);
}
