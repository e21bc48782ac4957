#pragma once
// Menu items and popup menus. An item holds its sub-items and frees them with itself; a
// popup menu shows its items in a Qt menu and runs the chosen item's Click.

#include "platform/core/component.h"
#include "platform/core/events.h"

#include <QPointer>
#include <QString>
#include <vector>

class QMenu;

class TMenuItem : public TComponent {
    RL_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value) { caption_ = value; }
    // A caption of "-" makes the item a separator.
    bool IsLine() const { return caption_ == QStringLiteral("-"); }
    bool Checked() const { return checked_; }
    void SetChecked(bool value) { checked_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }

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
    QString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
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
