#pragma once
// What the preview uses of the outline viewer beside its pages. The outline viewer
// implements it; the preview makes it through the factory, so a preview can be built and
// tested with another.

#include <functional>

class TComponent;
class TWinControl;
class TppCommunicator;
class TppDrawCommand;
class TppPage;
class TppViewer;

class IppPreviewOutline {
public:
    virtual ~IppPreviewOutline() = default;
    // The control on the left pane.
    virtual TWinControl* OutlineControl() = 0;
    // Sends event 101 ("Visible") when the outline is shown or hidden.
    virtual TppCommunicator* WalkieTalkie() = 0;
    virtual void SetViewer(TppViewer* viewer) = 0;
    virtual void Clear() = 0;
    virtual bool GetShowOutline() const = 0;
    virtual void SetShowOutline(bool value) = 0;
    // Sets the outline's popup menu on the tree and the viewer, made again when a Clear
    // took it; an outline without a menu has nothing to do.
    virtual void AttachPopupMenu() {}
    virtual void UpdateFromPage(TppPage* page) = 0;
    virtual void ScrollToPage(int absolutePageNo) = 0;
    virtual void LanguageChanged(TppDrawCommand* outlineCommand) = 0;
};

// Makes the outline control owned by owner (it becomes a child of parent).
using TppPreviewOutlineFactory =
    std::function<IppPreviewOutline*(TComponent* owner, TWinControl* parent)>;
// Returns the factory before; an empty one restores the default.
TppPreviewOutlineFactory ppSetPreviewOutlineFactory(TppPreviewOutlineFactory factory);
IppPreviewOutline* ppCreatePreviewOutline(TComponent* owner, TWinControl* parent);
