#pragma once
// TppPreviewPlugIn: the classes the print preview window and the designer's Preview tab
// make their preview controller and text search pane from, so that other classes can be
// registered in their place.

#include "platform/core/object.h"

class TComponent;
class TWinControl;
class TppCustomPreview;
class TppCustomSearchPreview;

class TppPreviewPlugIn {
public:
    // A class deriving from TppCustomPreview; none unregisters.
    static void Register(TClass previewClass);
    static void UnRegister() { Register(nullptr); }
    static TClass PreviewClass();
    // An instance of the registered class (TppPreview when none is) on the parent control,
    // which owns it.
    static TppCustomPreview* CreatePreview(TWinControl* parentControl);

    // A class deriving from TppCustomSearchPreview; none: previews get no search pane.
    static void RegisterSearchPreview(TClass searchPreviewClass);
    static void UnRegisterSearchPreview() { RegisterSearchPreview(nullptr); }
    static TClass SearchPreviewClass();
    // A pane owned by the preview; none when no class is registered.
    static TppCustomSearchPreview* CreateSearchPreview(TppCustomPreview* preview);
};
