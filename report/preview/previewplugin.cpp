/*
 * Holds one class reference for the preview controller and one for the text search pane, and makes
 * instances of them at run time. Without a registered class the controller falls back to
 * TppPreview, while the search pane is simply not made.
 */
#include "report/preview/previewplugin.h"

#include "platform/core/exceptions.h"
#include "report/preview/customsearchpreview.h"
#include "report/preview/preview.h"

namespace {

TClass previewClass = nullptr;
TClass searchPreviewClass = nullptr;

template <class T> T* MakeOf(TClass cls, TComponent* owner, const char* base) {
    TObject* made = cls->Create(owner);
    if (auto* obj = dynamic_cast<T*>(made)) return obj;
    // The type can be checked only once the instance exists; a wrong one is freed before the
    // throw, or it would stay behind.
    made->Free();
    throw EInvalidOperation(QStringLiteral("%1 does not derive from %2")
                                .arg(cls->ClassName(), QString::fromLatin1(base)));
}

} // namespace

void TppPreviewPlugIn::Register(TClass cls) {
    previewClass = cls;
}

TClass TppPreviewPlugIn::PreviewClass() {
    return previewClass;
}

TppCustomPreview* TppPreviewPlugIn::CreatePreview(TWinControl* parentControl) {
    // The fallback is stored, so after this call PreviewClass() returns TppPreview instead of
    // null.
    if (!previewClass) previewClass = TppPreview::StaticClass();
    return MakeOf<TppCustomPreview>(previewClass, parentControl, "TppCustomPreview");
}

void TppPreviewPlugIn::RegisterSearchPreview(TClass cls) {
    searchPreviewClass = cls;
}

TClass TppPreviewPlugIn::SearchPreviewClass() {
    return searchPreviewClass;
}

TppCustomSearchPreview* TppPreviewPlugIn::CreateSearchPreview(TppCustomPreview* preview) {
    if (!searchPreviewClass) return nullptr;
    return MakeOf<TppCustomSearchPreview>(searchPreviewClass, preview, "TppCustomSearchPreview");
}
