/*
 * Fills an image list with one picture per name and finds a picture's index by that name. Load
 * runs once on construction and adds the pictures through two helpers, one using a mask picture
 * and one masking a colour away. Each helper adds exactly one name per call, and a blank picture
 * where the real one is refused, because the position in the name list serves as the image index.
 */
#include "designer/tools/trees/classimagelist.h"

#include "platform/graphics/colors.h"
#include "platform/graphics/graphic.h"
#include "report/foundation/language.h"
#include "report/foundation/registries.h"
#include "report/foundation/reglist.h"

RL_DEFINE_CLASS(TppClassImageList) {}

namespace {

// The fallback is loaded only when the wanted picture is missing.
QImage OrFallback(const QImage& image, const char* fallback) {
    return image.isNull() ? ppLoadBitmap(QLatin1String(fallback)) : image;
}

} // namespace

TppClassImageList::TppClassImageList(TComponent* owner) : TImageList(owner) {}

TppClassImageList::~TppClassImageList() = default;

void TppClassImageList::AfterConstruction() {
    TImageList::AfterConstruction();
    Load();
}

void TppClassImageList::AddNamed(const QImage& image, const QImage& mask, const QString& name) {
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetImage(image);
    // Brings the picture to the list's own size before it is added.
    bitmap->SetSize(Width(), Height());
    TOwned<TBitmap> maskBitmap(NewObject<TBitmap>());
    maskBitmap->SetImage(mask);
    if (Add(bitmap.get(), maskBitmap->Empty() ? nullptr : maskBitmap.get()) < 0) {
        // Keeps pictures and names in step even without any picture.
        TOwned<TBitmap> blank(NewObject<TBitmap>());
        blank->SetSize(Width(), Height());
        AddMasked(blank.get(), clWhite);
    }
    // The size before the append is the new entry's index: with two names present the third gets
    // 2. A name added twice keeps both pictures, and the lookup finds the later one.
    index_.insert(name.toLower(), static_cast<int>(names_.size()));
    names_ << name;
}

void TppClassImageList::AddMaskedByColor(const QString& bitmapName, TColor maskColor,
                                         const QString& name) {
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    // Opaque on the colour masked away below: a bitmap keeps no transparency.
    const QRgb ground = ColorToQColor(maskColor).rgb();
    QImage image = ppLoadBitmap(bitmapName, ground);
    // The substitute is loaded on the same ground colour, so the masking below works for it too.
    if (image.isNull()) image = ppLoadBitmap(QStringLiteral("PPNOBITMAP"), ground);
    bitmap->SetImage(image);
    bitmap->SetSize(Width(), Height());
    if (AddMasked(bitmap.get(), maskColor) < 0) {
        TOwned<TBitmap> blank(NewObject<TBitmap>());
        blank->SetSize(Width(), Height());
        AddMasked(blank.get(), clWhite);
    }
    index_.insert(name.toLower(), static_cast<int>(names_.size()));
    names_ << name;
}

void TppClassImageList::Load() {
    // Pictures, names and lookup are emptied together, as the indexes are counted from the names.
    // This also lets Load be called again, which is needed to pick up classes registered since.
    Clear();
    names_.clear();
    index_.clear();
    AddMaskedByColor(QStringLiteral("PPBAND"), clWhite, QStringLiteral("TppBand"));
    AddMaskedByColor(QStringLiteral("PPGROUP"), clTeal, QStringLiteral("TppGroup"));
    TppRegList* registry = ppComponentRegistry();
    for (int i = 0; i < registry->Count(); ++i) {
        const QString className = registry->Strings(i);
        // The resource names derive from the class name in capitals: TppSubReport looks for
        // TPPSUBREPORT and TPPSUBREPORTMASK.
        const QString upper = className.toUpper();
        const QImage image = OrFallback(ppLoadBitmap(upper), "PPNOBITMAP");
        const QImage mask =
            OrFallback(ppLoadBitmap(upper + QStringLiteral("MASK")), "PPNOBITMAPMASK");
        AddNamed(image, mask, className);
        // These two names reuse the subreport's picture, but as entries of their own, so each has
        // its own index. They are added only if TppSubReport is registered.
        if (className == QLatin1String("TppSubReport")) {
            AddNamed(image, mask, QStringLiteral("TppReport"));
            AddNamed(image, mask, QStringLiteral("TppChildReport"));
        }
    }
    AddNamed(OrFallback(ppLoadBitmap(QStringLiteral("TPPCALC")), "PPNOBITMAP"),
             OrFallback(ppLoadBitmap(QStringLiteral("TPPCALCMASK")), "PPNOBITMAPMASK"),
             QStringLiteral("TppCalc"));
    // Pairs of resource name and lookup name; the pictures have no mask of their own, so white is
    // masked away.
    static const char* const kFixed[][2] = {{"PPGLOBAL", "Global"},
                                            {"PPDECLARATIONS", "Declarations"},
                                            {"PPEVENTS", "Events"},
                                            {"PPEVENTHANDLERS", "EventHandlers"},
                                            {"PPPROGRAMS", "Programs"},
                                            {"PPCONTINUE", "Continue"},
                                            {"PPDATAPIPELINE", "TppDataPipeline"},
                                            {"PPDATAVIEW", "TdaDataView"},
                                            {"PPFIELD", "TppField"},
                                            {"PPSELECTED", "ppSelected"}};
    for (const auto& row : kFixed)
        AddMaskedByColor(QLatin1String(row[0]), clWhite, QLatin1String(row[1]));
}

// Folds the name just as the two helpers do when they insert it; a change to one side needs the
// same change to the other.
int TppClassImageList::IndexOfClass(const QString& name) const {
    return index_.value(name.toLower(), -1);
}
