#pragma once
// A list of images of one size, each with its mask, drawn onto canvases.

#include "platform/core/component.h"
#include "platform/graphics/colors.h"

#include <QImage>
#include <memory>

class TBitmap;
class TCanvas;

class TImageList : public TComponent {
    RL_CLASS(TImageList, TComponent)
public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;

    int Width() const { return width_; }
    void SetWidth(int value); // a new size empties the list
    int Height() const { return height_; }
    void SetHeight(int value);
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor value) { bkColor_ = value; }
    bool Masked() const { return masked_; }
    void SetMasked(bool value) { masked_ = value; }
    int Count() const;

    // A bitmap wider than Width adds one image per Width columns. In the mask white
    // marks the transparent pixels (none without a mask). Answers the first index.
    int Add(TBitmap* image, TBitmap* mask);
    // Pixels of maskColor become transparent (clDefault: the bottom-left pixel's colour).
    int AddMasked(TBitmap* image, TColor maskColor);
    void Delete(int index);
    void Clear();
    // A disabled image is drawn greyed. Indexes out of range draw nothing.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    // The image on BkColor (white when clNone) in a bitmap of the list's size.
    void GetBitmap(int index, TBitmap* image);
    // Puts image (masked as Add does) in the place of the image at index.
    void Replace(int index, TBitmap* image, TBitmap* mask);

    // The image at index, transparent where masked; null outside the list.
    QImage Image(int index) const;
    // A drawing of the same image at twice the resolution for screens scaled to 200 %
    // (device pixel ratio 2); null when none was given. Add and Replace drop it.
    QImage HighResImage(int index) const;
    void SetHighResImage(int index, const QImage& image);
    // Counts every change, so views know when to take the images again.
    unsigned Generation() const { return generation_; }

    TNotifyEvent OnChange;

private:
    struct Data;
    int AddImage(const QImage& image);
    QImage MaskedImage(TBitmap* image, TBitmap* mask) const;
    void Changed();

    std::unique_ptr<Data> d_;
    int width_ = 16;
    int height_ = 16;
    TColor bkColor_ = clNone;
    bool masked_ = true;
    unsigned generation_ = 0;
};
