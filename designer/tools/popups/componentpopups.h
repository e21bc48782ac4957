#pragma once
// The right-click menus of components, one class per kind of component. Each adds its
// items to those of the class it builds on and sets their states as the menu opens; items
// named like a Boolean property toggle it without code of their own.

#include "designer/tools/popups/popupmenu.h"

class TppComponent;
class TStrings;
class TppCustomPositionDialog;

// A menu class that adds items, and one that also sets states as the menu opens.
#define RL_POPUP_MENU(Name, Base)                                                                  \
    class Name : public Base {                                                                     \
        RL_CLASS(Name, Base)                                                                       \
    public:                                                                                        \
        explicit Name(TComponent* owner) : Base(owner) {}                                          \
                                                                                                   \
    protected:                                                                                     \
        void CreateItems() override;                                                               \
    }
#define RL_POPUP_MENU_UPDATED(Name, Base)                                                          \
    class Name : public Base {                                                                     \
        RL_CLASS(Name, Base)                                                                       \
    public:                                                                                        \
        explicit Name(TComponent* owner) : Base(owner) {}                                          \
                                                                                                   \
    protected:                                                                                     \
        void CreateItems() override;                                                               \
        void UpdateItems() override;                                                               \
    }
// A menu class with the items of the class it builds on.
#define RL_POPUP_MENU_ALIAS(Name, Base)                                                            \
    class Name : public Base {                                                                     \
        RL_CLASS(Name, Base)                                                                       \
    public:                                                                                        \
        explicit Name(TComponent* owner) : Base(owner) {}                                          \
    }

class TppComponentPopupMenu : public TppPopupMenu {
    RL_CLASS(TppComponentPopupMenu, TppPopupMenu)
public:
    explicit TppComponentPopupMenu(TComponent* owner) : TppPopupMenu(owner) {}

    TppComponent* Component() const;
    // A position dialog filled from the component; none when no form is registered.
    virtual TppCustomPositionDialog* CreatePositionDialog();
    // The dialog's values written to the component, and its resulting bounds read back.
    virtual void ApplyPosition(TObject* dialog);

protected:
    void CreateItems() override;
    void UpdateItems() override;
    TppCustomReport* ObjectReport() const override;
    // The report's object of that user name; none for "<None>" or an unknown name.
    TComponent* FindUserName(const QString& userName) const;
    // Shows a component-choosing dialog over names with the property's component chosen; OK,
    // while the menu still serves object, stores the chosen one in the property.
    template <class D>
    void ChooseComponentInto(D* dialog, TStrings* names, const char* property, TComponent* object);
    // The user name of the component a property refers to, or "<None>".
    QString ChosenName(const char* property) const;
};

RL_POPUP_MENU_UPDATED(TppStretchablePopupMenu, TppComponentPopupMenu);
RL_POPUP_MENU_UPDATED(TppCustomTextPopupMenu, TppComponentPopupMenu);
RL_POPUP_MENU_UPDATED(TppCustomVariablePopupMenu, TppCustomTextPopupMenu);
RL_POPUP_MENU_ALIAS(TppLabelPopupMenu, TppCustomTextPopupMenu);
RL_POPUP_MENU_UPDATED(TppDBTextPopupMenu, TppCustomTextPopupMenu);

class TppVariablePopupMenu : public TppCustomVariablePopupMenu {
    RL_CLASS(TppVariablePopupMenu, TppCustomVariablePopupMenu)
public:
    explicit TppVariablePopupMenu(TComponent* owner) : TppCustomVariablePopupMenu(owner) {}
    void ShowTimingDialog();

protected:
    void CreateItems() override;
    void UpdateItems() override;
};

RL_POPUP_MENU(TppSystemVariablePopupMenu, TppCustomVariablePopupMenu);
RL_POPUP_MENU_UPDATED(TppDBCalcPopupMenu, TppDBTextPopupMenu);
RL_POPUP_MENU(TppCustomMemoPopupMenu, TppStretchablePopupMenu);
RL_POPUP_MENU_UPDATED(TppMemoPopupMenu, TppCustomMemoPopupMenu);
RL_POPUP_MENU(TppDBMemoPopupMenu, TppCustomMemoPopupMenu);
RL_POPUP_MENU(TppCustomRichTextPopupMenu, TppStretchablePopupMenu);
RL_POPUP_MENU_UPDATED(TppRichTextPopupMenu, TppCustomRichTextPopupMenu);
RL_POPUP_MENU_ALIAS(TppDBRichTextPopupMenu, TppCustomRichTextPopupMenu);
RL_POPUP_MENU(TppCustomImagePopupMenu, TppComponentPopupMenu);
RL_POPUP_MENU_UPDATED(TppImagePopupMenu, TppCustomImagePopupMenu);
RL_POPUP_MENU_UPDATED(TppDBImagePopupMenu, TppCustomImagePopupMenu);
RL_POPUP_MENU(TppShapePopupMenu, TppComponentPopupMenu);
RL_POPUP_MENU_UPDATED(TppLinePopupMenu, TppComponentPopupMenu);
RL_POPUP_MENU_UPDATED(TppCustomBarCodePopupMenu, TppComponentPopupMenu);
RL_POPUP_MENU_ALIAS(TppBarCodePopupMenu, TppCustomBarCodePopupMenu);
RL_POPUP_MENU_ALIAS(TppDBBarCodePopupMenu, TppCustomBarCodePopupMenu);
RL_POPUP_MENU(TppCustomRegionPopupMenu, TppStretchablePopupMenu);
RL_POPUP_MENU_ALIAS(TppRegionPopupMenu, TppCustomRegionPopupMenu);
RL_POPUP_MENU_UPDATED(TppSubreportPopupMenu, TppStretchablePopupMenu);
RL_POPUP_MENU(TppPageBreakPopupMenu, TppStretchablePopupMenu);
