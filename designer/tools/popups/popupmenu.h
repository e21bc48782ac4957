#pragma once
// TppPopupMenu: the base of the right-click menus of report objects. Items are kept in the
// order of their sort keys (group number, then item name), items named like a published
// Boolean property of the object toggle it, and items whose dialog has no registered form
// are hidden. The registry maps a report class to its menu class; the manager hands out one
// shared menu per class and keeps their language.
//
// A shared menu is given its object just before it opens and forgets it when it closes, so
// it never acts on an object it was not opened for.

#include "designer/core/designerpopups.h"
#include "platform/core/componentref.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"

#include <QString>
#include <functional>
#include <map>

class TStringList;
class TppCustomReport;

class TppPopupMenu : public TppDesignPopupMenu {
    RL_CLASS(TppPopupMenu, TppDesignPopupMenu)
public:
    explicit TppPopupMenu(TComponent* owner);

    int Language() const { return language_; }
    // Unchanged with items: nothing; else every item is made again in that language.
    void SetLanguage(int language) override;
    TComponent* GetComponent() const override { return object_.Get(); }
    void SetComponent(TComponent* object) override { object_ = object; }
    bool ActsOnBands() const override { return false; }

    // Adds an item at the place of its sort key; none when an item of that name exists.
    // The caption is the library text of text unless caption is given or text is 0.
    TMenuItem* AddItem(int group, const QString& name, const QString& caption, int text);
    // An item whose dialog is made from the form registered for dialogClass: hidden while
    // none is registered.
    TMenuItem* AddDialogItem(int group, const QString& name, int text, TClass dialogClass);
    TMenuItem* AddSeparator(int group, const QString& name) { return AddItem(group, name, "-", 0); }
    // Not case-sensitive.
    TMenuItem* ItemByName(const QString& name) const;

    // The object's property by name: false, the value untouched, when its class has none.
    bool GetPropertyValue(const QString& name, TraValue& value) const;
    bool SetPropertyValue(const QString& name, const TraValue& value);
    // Typed reads and writes of the same (enumerations and integers alike as ordinals).
    bool PropBool(const QString& name) const;
    int PropOrdinal(const QString& name, int fallback = 0) const;
    float PropFloat(const QString& name) const;
    QString PropString(const QString& name) const;
    TObject* PropObject(const QString& name) const;
    void SetOrdinal(const QString& name, int value);
    void SetFloat(const QString& name, float value);

    // Opens the menu and, when it closes, forgets its object (after the chosen item ran).
    void Popup(int x, int y) override;
    // Runs an item's action on the object the menu was opened for; the object is forgotten
    // afterwards unless the menu is open.
    void RunAction(const std::function<void(TComponent* object)>& action);
    // The item run on object as if chosen from the menu opened for it, without showing the
    // menu (other tools offer the same commands); false when the item is not offered.
    bool Choose(TComponent* object, const QString& name);

protected:
    ~TppPopupMenu() override;
    // Fires OnPopup, requires an object, then UpdateItems.
    void DoPopup() override;
    virtual void CreateItems() = 0;
    // Checks, enabled and visible states and click handlers, every time the menu opens.
    virtual void UpdateItems();
    // The report of the menu's object.
    virtual TppCustomReport* ObjectReport() const = 0;
    // The item's handler: action on the object the menu was opened for.
    void OnItem(const QString& name, std::function<void(TComponent* object)> action);
    void SetItemEnabled(const QString& name, bool enabled);
    void SetItemChecked(const QString& name, bool checked);
    void HideItem(const QString& name);

private:
    void RemoveItems();
    void ForgetObject();

    int language_ = 0;
    TStringList* sortKeys_;
    TComponentRef<TComponent> object_;
    // Dialog items and the abstract class of their dialog.
    std::map<QString, TClass> dialogItems_;
    // Items hidden by the menu's class whatever the object.
    std::vector<QString> hidden_;
    bool open_ = false;
    int running_ = 0;
};

// One registry row: a report class, its menu class, and the menu once asked for (owned).
class TppPopupMenuRegistryItem {
public:
    TppPopupMenuRegistryItem(TClass reportClass, TClass menuClass)
        : ReportClass(reportClass), MenuClass(menuClass) {}
    ~TppPopupMenuRegistryItem();
    TppPopupMenuRegistryItem(const TppPopupMenuRegistryItem&) = delete;
    TppPopupMenuRegistryItem& operator=(const TppPopupMenuRegistryItem&) = delete;

    TClass ReportClass;
    TClass MenuClass;
    TppPopupMenu* Menu = nullptr;
};

class TppPopupMenuRegistry {
public:
    TppPopupMenuRegistry() = default;
    ~TppPopupMenuRegistry();
    TppPopupMenuRegistry(const TppPopupMenuRegistry&) = delete;
    TppPopupMenuRegistry& operator=(const TppPopupMenuRegistry&) = delete;

    // Appends a row; earlier rows stay.
    TppPopupMenuRegistryItem* Add(TClass reportClass, TClass menuClass);
    // The first row for exactly that class (no ancestor), or -1.
    int IndexOfClass(TClass reportClass) const;
    TppPopupMenuRegistryItem* FindItem(TClass reportClass) const;
    int Count() const { return static_cast<int>(items_.size()); }
    TppPopupMenuRegistryItem* Items(int index) const {
        return items_.at(static_cast<size_t>(index));
    }

private:
    std::vector<TppPopupMenuRegistryItem*> items_;
};

class TppPopupMenuManager {
public:
    // The shared menu for the object's exact class; an unregistered class gets a row of its
    // own with the stretchable, band or component menu. EDesignError for none.
    static TppPopupMenu* GetPopupMenu(TObject* object);
    static void SetLanguage(int language);
    static int Language();
    static void RegisterPopupMenu(TClass reportClass, TClass menuClass);
    // None before start-up and after shutdown.
    static TppPopupMenuRegistry* Registry();
};

// The registry's life: made empty, freed with every row and menu.
void ppCreatePopupMenuRegistry();
void ppFreePopupMenuRegistry();

// The tool layer's start-up: the 28 rows and the designer's menu source; shutdown frees
// every menu.
void ppPopupMenusStartup();
void ppPopupMenusShutdown();
