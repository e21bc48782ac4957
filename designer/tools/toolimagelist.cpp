/*
 * Loads toolbar pictures by bitmap name into a single list made on demand. Both add methods take
 * the named bitmap or its fallback, size it to the cell and add it with a mask, then hand the
 * index to Finish, which fills a failed cell, attaches the high-resolution drawing and records the
 * name. The list lives in a file-level pointer from the first ppToolImageList call until
 * ppFreeToolImageList.
 */
#include "designer/tools/toolimagelist.h"

#include "platform/graphics/graphic.h"
#include "report/foundation/language.h"

RL_DEFINE_CLASS(TppToolImageList) {}

namespace {

TppToolImageList* sharedList = nullptr;

// On the colour AddImage masks with: the pictures' transparent ground must go, not turn black.
constexpr QRgb kMaskGround = 0xffc0c0c0;

QImage LoadOrFallback(const QString& name) {
    QImage image = ppLoadBitmap(name, kMaskGround);
    return image.isNull() ? ppLoadBitmap(QStringLiteral("PPNOBITMAP"), kMaskGround) : image;
}

} // namespace

TppToolImageList::TppToolImageList(TComponent* owner) : TImageList(owner) {}

TppToolImageList::~TppToolImageList() = default;

int TppToolImageList::Finish(int index, const QString& name) {
    if (index < 0) {
        // Even the fallback is missing: an empty cell keeps indexes and names in step.
        TOwned<TBitmap> blank(NewObject<TBitmap>());
        blank->SetSize(Width(), Height());
        index = AddMasked(blank.get(), clWhite);
    }
    QImage high = ppLoadBitmapHighRes(name);
    // PPNOBITMAP is taken here when the name has neither a high-resolution nor a normal bitmap. A
    // name with just a normal one keeps it, so scaled screens don't show the fallback over a real
    // picture.
    if (high.isNull() && ppLoadBitmap(name).isNull())
        high = ppLoadBitmapHighRes(QStringLiteral("PPNOBITMAP"));
    if (!high.isNull()) SetHighResImage(index, high);
    names_ << name;
    return static_cast<int>(names_.size()) - 1;
}

int TppToolImageList::AddImage(const QString& name) {
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetImage(LoadOrFallback(name));
    bitmap->SetSize(Width(), Height());
    return Finish(AddMasked(bitmap.get(), clSilver), name);
}

int TppToolImageList::AddImageWithMask(const QString& name, const QString& maskName) {
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    TOwned<TBitmap> mask(NewObject<TBitmap>());
    bitmap->SetImage(LoadOrFallback(name));
    bitmap->SetSize(Width(), Height());
    mask->SetImage(ppLoadBitmap(maskName));
    return Finish(Add(bitmap.get(), mask->Empty() ? nullptr : mask.get()), name);
}

TppToolImageList* ppToolImageList() {
    if (!sharedList) sharedList = NewObject<TppToolImageList>(nullptr);
    return sharedList;
}

void ppFreeToolImageList() {
    if (sharedList) sharedList->Free();
    // Cleared so that a later ppToolImageList call makes a new list instead of returning the freed
    // one.
    sharedList = nullptr;
}
