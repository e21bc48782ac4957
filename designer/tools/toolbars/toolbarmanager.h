#pragma once
// TppToolbarManager: the designer's tool layer. It takes the four docks of the Design page,
// keeps one component palette toolbar per page of the component palette registry (following
// the registry while the designer is open), makes the seven fixed toolbars and the two tool
// windows, keeps the Toolbars menu that shows and hides them, restores and saves their
// place in the settings storage, hides and shows the floating ones and passes language
// changes on.

#include "platform/core/componentref.h"
#include "platform/core/lists.h"
#include "report/foundation/reglist.h"

#include <QString>
#include <QStringList>
#include <vector>

class TControl;
class TForm;
class TMenuItem;
class TPopupMenu;
class TWinControl;
class TppColorButton;
class TppCustomToolWindow;
class TppHorizontalDock;
class TppIniStorage;
class TppRegComponent;
class TppToolbar;
class TppToolbarButton;
class TppVerticalDock;

class TppToolbarManager : public TppRegListSubscriber {
    RL_CLASS(TppToolbarManager, TppRegListSubscriber)
public:
    // window owns every toolbar and tool window made here.
    explicit TppToolbarManager(TForm* window);
    ~TppToolbarManager() override;

    void SetDockSites(TppHorizontalDock* top, TppHorizontalDock* bottom, TppVerticalDock* left,
                      TppVerticalDock* right);
    void LoadState();
    void SaveState();
    // Name without regard to case (fixed toolbar name or palette page name); none.
    TppToolbar* FindToolbar(const QString& name) const;
    // The tool window of exactly that component name; none.
    TppCustomToolWindow* FindToolWindow(const QString& name) const;
    void HideFloating();
    void ShowFloating();
    void UpdateComponentButtons(const QStringList& classNames);
    void SetToolbarFloatHandler(const TNotifyEvent& handler);
    void SetLanguage(int index);
    int LanguageIndex() const { return language_; }
    void Update() {}

    TppToolbarButton* SelectButton() const;
    TppToolbarButton* ComponentButton() const;
    // Presses the select button and forgets the component button.
    void PressSelectButton();
    void ComponentButtonClick(TObject* sender);
    // Fired after a palette click: the class name to place, empty for the select tool.
    TEvent<void(const QString& ClassName)> OnComponentChosen;

    TMenuItem* ToolbarsMenu() const;
    TPopupMenu* ToolbarsPopup() const { return menu_; }
    const std::vector<TppToolbar*>& PaletteToolbars() const { return palettes_; }
    const std::vector<TppToolbar*>& FixedToolbars() const { return fixed_; }
    const std::vector<TppCustomToolWindow*>& ToolWindows() const { return toolWindows_; }
    // Toolbars by name, in order of addition.
    QStringList ToolbarNames() const;
    int FloatingCount() const { return static_cast<int>(floating_.size()); }
    // Library text for the three standard pages, else the name.
    static QString GetPaletteCaption(const QString& pageName);
    // Marks the Toolbars menu's items of the shown controls.
    void MenuOpening(TObject* sender);

    void RegListChanged() override;

private:
    void BuildComponentPalettes();
    void AddComponentButton(const QString& className);
    void RemoveComponentButton(const QString& className);
    TppToolbar* GetPaletteToolbar(const QString& pageName);
    void CreateToolWindowsAndToolbars();
    // Docks the new toolbar at the top, in its row, hidden.
    TppToolbar* CreateToolbar(TppToolbar* toolbar, const QString& name, int row, int caption);
    void AddToNameList(const QString& name, TppToolbar* toolbar);
    void BuildToolbarsMenu();
    void ToolbarsItemClick(TObject* sender);
    TppRegComponent* EntryOf(const QString& className) const;
    // The dock of that name that takes the client's kind; none for any other name.
    TWinControl* DockFor(const QString& name, TComponent* client) const;
    void LoadToolbar(TppIniStorage* storage, TppToolbar* toolbar);
    void LoadToolWindow(TppIniStorage* storage, TppCustomToolWindow* window);
    void CollectFloating();

    TForm* window_;
    QStringList registry_;
    // name -> toolbar, in order of addition
    std::vector<std::pair<QString, TppToolbar*>> names_;
    std::vector<TppToolbar*> palettes_;
    std::vector<TppToolbar*> fixed_;
    std::vector<TppCustomToolWindow*> toolWindows_;
    std::vector<TppColorButton*> hosts_;
    // Guarded: a torn-off palette window may be freed while it is hidden here.
    std::vector<TComponentRef<TComponent>> floating_;
    TPopupMenu* menu_;
    // Goes into the View menu; its parent may free it first.
    TComponentRef<TMenuItem> rootItem_;
    int language_ = 0;
    TComponentRef<TppToolbarButton> selectButton_;
    TComponentRef<TppToolbarButton> componentButton_;
    TppHorizontalDock* top_ = nullptr;
    TppHorizontalDock* bottom_ = nullptr;
    TppVerticalDock* left_ = nullptr;
    TppVerticalDock* right_ = nullptr;
};
