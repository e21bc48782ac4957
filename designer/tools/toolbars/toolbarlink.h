#pragma once
// The designer window's toolbars: the docks on its Design page, the toolbar manager, each
// toolbar control wired to a command of the window, and the toolbars' display of the
// selection (fonts, colours, lines, anchors, borders and the Edit toolbar's editor).

#include "designer/core/designertoolbars.h"
#include "designer/core/designertools.h"
#include "platform/core/componentref.h"
#include "platform/core/object.h"
#include "platform/ui/inputtypes.h"

class TControl;
class TCustomEdit;
class TppDesignerWindow;
class TppHorizontalDock;
class TppToolbarManager;
class TppVerticalDock;

// Also the designer's tool for the floating toolbars and tool windows: they hide and show
// with the Design page and with the window.
class TppDesignerToolbarLink : public TObject, public TppDesignerToolbars, public IppDesignerTool {
    RL_CLASS(TppDesignerToolbarLink, TObject)
public:
    explicit TppDesignerToolbarLink(TppDesignerWindow* window);
    ~TppDesignerToolbarLink() override;

    TppToolbarManager* Manager() const { return manager_.get(); }

    void ShowState(const TppToolbarSelection& state) override;
    void LoadState() override;
    void SaveState() override;
    void DesignPageEntered() override;
    void DesignPageLeft() override;
    void DesignerHidden() override;
    void DesignerShown() override;
    void SetLanguage(int index) override;
    void UpdateComponentButtons(const QStringList& classNames) override;
    void SelectObjectPressed() override;
    void ShowFontSize(int size) override;
    void WindowMinimized(bool minimized) override;

private:
    // The Edit toolbar's text box, where a component's default property is typed.
    TCustomEdit* TextBox() const;
    void WireToolbars();
    // The report tree selects in the workspace and chooses the report tab.
    void WireToolWindows();
    void ShowEditor(TppComponent* component);
    TppComponent* EditedComponent() const;
    // The Edit toolbar's controls.
    void TextChanged(TObject* sender);
    void TextKeyDown(TObject* sender, int& key, TShiftState shift);
    // What was typed in the box and not yet given to the component it was typed for.
    void CommitTyped();
    void FieldChosen(TObject* sender);
    void PipelineChosen(TObject* sender);
    void FillFields(TppComponent* component);
    void PlaceHandles(TppComponent* component);
    // The floating tools hide while the Design page is left or the window hidden or minimised.
    void HideFloatingFor(bool& reason, bool value);

    TppDesignerWindow* window_;
    TOwned<TppToolbarManager> manager_;
    TppHorizontalDock* top_ = nullptr;
    TppHorizontalDock* bottom_ = nullptr;
    TppVerticalDock* left_ = nullptr;
    TppVerticalDock* right_ = nullptr;
    // Set while the toolbars show the selection: their changes are no commands.
    bool showing_ = false;
    bool pageLeft_ = false;
    bool windowHidden_ = false;
    bool windowMinimized_ = false;
    // The component whose value the user is typing in the text box, until it takes it.
    TComponentRef<TppComponent> typedFor_;
};

// The factory the tool layer installs into the designer window.
TppDesignerToolbars* ppCreateDesignerToolbars(TppDesignerWindow* window);
