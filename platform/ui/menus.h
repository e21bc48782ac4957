#pragma once
// Menu items, popup menus and main menus. An item holds its sub-items and frees them with
// itself; a popup menu shows its items in a Qt menu and runs the chosen item's Click; a
// main menu is the menu bar a form shows (TForm::SetMenu). An item with sub-items fires
// its OnClick as its sub-menu opens, so its owner can check and enable the entries.

#include "platform/core/component.h"
#include "platform/core/events.h"

#include <QKeyCombination>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QMenu;

// A key with its modifiers, as Qt combines them; 0 for none.
using TShortCut = int;
inline TShortCut ShortCutOf(QKeyCombination key) {
    return key.toCombined();
}

class TMenuItem : public TComponent {
    RL_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* owner);

    // A change of the caption, check mark, enabled or visible state reaches the menu the
    // item belongs to at once (TMainMenu::OnItemChange), and so a menu on the screen.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // A caption of "-" makes the item a separator.
    bool IsLine() const { return caption_ == QStringLiteral("-"); }
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut value) { shortCut_ = value; }
    // Merged main menus replace the items of their group and join the others in order.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value) { groupIndex_ = value; }
    QString Hint() const { return hint_; }
    void SetHint(const QString& value) { hint_ = value; }

    TNotifyEvent OnClick;
    // Fires OnClick when the item is enabled.
    virtual void Click();

    TMenuItem* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // EListError for an index outside the list.
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    // Takes the item from its previous parent; the item is freed with this one.
    void Add(TMenuItem* item) { Insert(Count(), item); }
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);

    void BeforeDestruction() override;

protected:
    ~TMenuItem() override;

private:
    friend class TMainMenu;
    friend class TPopupMenu;
    void Changed();

    // Set on a menu's root item: hears of every change below it.
    std::function<void(TMenuItem*)> onItemChange_;
    QString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TShortCut shortCut_ = 0;
    int groupIndex_ = 0;
    QString hint_;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TPopupMenu : public TComponent {
    RL_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* owner);

    // The root item; the menu's entries are its sub-items.
    TMenuItem* Items() const { return items_; }
    // Whether the control the menu belongs to opens it on a right click.
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    // The component the menu was last opened for.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* value) { popupComponent_ = value; }

    // Fired before the menu opens, so the owner can check and enable its items.
    TNotifyEvent OnPopup;

    // Opens the menu at the screen point and returns; the chosen item's Click runs when
    // the user picks it. Needs a QApplication (EInvalidOperation otherwise).
    virtual void Popup(int x, int y);
    // The open menu, until it closes.
    QMenu* PopupWidget() const;

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TPopupMenu() override;
    virtual void DoPopup();

private:
    void ItemChosen(const std::vector<int>& path);

    TMenuItem* items_;
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
    QPointer<QMenu> menu_;
};

class TMainMenu : public TComponent {
    RL_CLASS(TMainMenu, TComponent)
public:
    explicit TMainMenu(TComponent* owner);

    // The root item; the menu bar shows its sub-items.
    TMenuItem* Items() const { return items_; }

    // Shows the top-level items of menu beside this menu's own: an item of a group this
    // menu has takes the place of that group's items, the others join by group index.
    // The items stay with their menu; none unmerges.
    void Merge(TMainMenu* menu);
    void Unmerge(TMainMenu* menu);
    TMainMenu* Merged() const { return merged_; }
    // The top-level items the bar shows, merged ones included, hidden ones left out.
    std::vector<TMenuItem*> BarItems() const;

    // The enabled, visible item reached through visible menus whose ShortCut is key: the
    // menus above it are opened first (their OnClick), then its Click runs. False when
    // no item has that short cut.
    bool IsShortCut(TShortCut key);
    // The items with a short cut, for the form to listen for their keys.
    std::vector<TShortCut> ShortCuts() const;
    // An enabled, visible item reached through visible, enabled menus has key as its short
    // cut: the command takes the key before the focused control's own use of it.
    bool HasEnabledShortCut(TShortCut key) const;

    // Captions or items changed: the form showing the menu builds its bar again.
    void Changed();
    std::function<void()> OnChange;
    // An item of this menu, or of the menu merged into it, changed its caption, check
    // mark, enabled or visible state: the form showing the menu brings its bar up to date.
    std::function<void(TMenuItem*)> OnItemChange;

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TMainMenu() override;

private:
    void ItemChanged(TMenuItem* item);

    TMenuItem* items_;
    TMainMenu* merged_ = nullptr;
    // The menu this one is merged into, which shows its items too.
    TMainMenu* mergedInto_ = nullptr;
};

// Builds menu from the visible sub-items of item, whose path of indexes from the top item
// is path. A sub-menu is filled as it opens, after its item's Click; chosen gets the path
// of the chosen entry, resolve finds the item of a path again (none when it went). An
// entry runs only while it and every menu above it are enabled and visible.
using TMenuChosen = std::function<void(const std::vector<int>& path)>;
using TMenuResolver = std::function<TMenuItem*(const std::vector<int>& path)>;
void ppFillQMenu(QMenu* menu, TMenuItem* item, std::vector<int>& path, const TMenuChosen& chosen,
                 const TMenuResolver& resolve);
// Makes menu the menu of the item at path: filled by ppFillQMenu each time it opens, after
// the item's Click.
void ppBindQMenu(QMenu* menu, const std::vector<int>& path, const TMenuChosen& chosen,
                 const TMenuResolver& resolve);
// Brings what menu and the menus below it show up to date with a change of item: its
// entry's text, check mark and enabled state at once; an entry shown or hidden, or made a
// line, in a menu that is open fills that menu again.
void ppQMenuItemChanged(QMenu* menu, const TMenuItem* item);
// The entry at path below item, or none when the items changed meanwhile.
TMenuItem* ppMenuItemAt(TMenuItem* item, const std::vector<int>& path);
