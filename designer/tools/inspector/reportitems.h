#pragma once
// The report's item classes: component references with the candidates of their kind,
// value lists of field names, graphic types and devices, and the dialog rows.

#include "designer/tools/inspector/inspectoritem.h"

class TComponent;

// A reference to a component: a drop-down list of the inspected component's owner's
// components whose class fits the property; empty text clears it.
class TppJvInspectorComponentItem : public TppInspectorItem {
public:
    TppJvInspectorComponentItem(TObject* inspected, TObject* instance, const TPropInfo* prop);
    QString DisplayValue() const override;
    void SetDisplayValue(const QString& text) override;
    void GetValueList(TStrings* list) const override;

protected:
    // The owner whose components are offered; none when the object has none.
    TComponent* Source() const { return source_; }

private:
    TComponent* source_ = nullptr;
};

// The pipelines of the report's main report, by user name.
class TppJvInspectorDataPipelineItem : public TppJvInspectorComponentItem {
public:
    using TppJvInspectorComponentItem::TppJvInspectorComponentItem;
    void GetValueList(TStrings* list) const override;
};

// The stretchables of the band that the component may shift relative to.
class TppJvShiftRelativeToItem : public TppJvInspectorComponentItem {
public:
    using TppJvInspectorComponentItem::TppJvInspectorComponentItem;
    void GetValueList(TStrings* list) const override;
};

// The other components of the component's band.
class TppJvDrillDownComponentItem : public TppJvInspectorComponentItem {
public:
    using TppJvInspectorComponentItem::TppJvInspectorComponentItem;
    void GetValueList(TStrings* list) const override;
};

// Text with a drop-down list of suggestions.
class TppJvStringValueListItem : public TppInspectorItem {
public:
    TppJvStringValueListItem(TObject* inspected, TObject* instance, const TPropInfo* prop);
};

class TppJvDataFieldItem : public TppJvStringValueListItem {
public:
    using TppJvStringValueListItem::TppJvStringValueListItem;
    void GetValueList(TStrings* list) const override;
};

class TppJvGraphicTypeItem : public TppJvStringValueListItem {
public:
    using TppJvStringValueListItem::TppJvStringValueListItem;
    void GetValueList(TStrings* list) const override;
};

class TppJvDeviceTypeItem : public TppJvStringValueListItem {
public:
    using TppJvStringValueListItem::TppJvStringValueListItem;
    void GetValueList(TStrings* list) const override;
};

// A dialog opens the value; it has its ellipsis button only when the dialog can be shown
// (Offered), so a missing dialog is never opened.
class TppJvInspectorDialogItem : public TppInspectorItem {
public:
    TppJvInspectorDialogItem(TObject* inspected, TObject* instance, const TPropInfo* prop);
    // "(Edit...)" for text properties, else "(" + the class of the held object or, for
    // none, of the property + ")".
    QString DisplayValue() const override;

protected:
    // Called by subclasses' constructors once they know whether their dialog exists.
    void Offer(bool offered);
};

// Dialogs that belong to the report objects' popup menus: the designer's menus install
// the command that opens each one; without it the row has no button.
using TppInspectorDialogCommand = std::function<void(TObject* inspected, const QString& prop)>;

// TStrings: the memo dialog registered for the abstract memo dialog class.
class TppJvInspectorStringsDialogItem : public TppJvInspectorDialogItem {
public:
    TppJvInspectorStringsDialogItem(TObject* inspected, TObject* instance, const TPropInfo* prop);
    void Edit() override;
};

// A dialog item whose dialog is a command installed by the designer's menus.
class TppJvInspectorCommandDialogItem : public TppJvInspectorDialogItem {
public:
    TppJvInspectorCommandDialogItem(TObject* inspected, TObject* instance, const TPropInfo* prop,
                                    const TppInspectorDialogCommand& command, bool applies);
    void Edit() override;

private:
    TppInspectorDialogCommand command_;
};

#define RL_INSPECTOR_COMMAND_ITEM(Name)                                                            \
    class Name : public TppJvInspectorCommandDialogItem {                                          \
    public:                                                                                        \
        Name(TObject* inspected, TObject* instance, const TPropInfo* prop);                        \
        static void SetCommand(TppInspectorDialogCommand command);                                 \
        QString DisplayValue() const override;                                                     \
                                                                                                   \
    private:                                                                                       \
        static TppInspectorDialogCommand& Command();                                               \
    }

// "RichText" of rich texts: the rich text editor.
RL_INSPECTOR_COMMAND_ITEM(TppJvInspectorRichTextDialogItem);
// "Picture" of images: the image menu's picture loading.
RL_INSPECTOR_COMMAND_ITEM(TppJvInspectorImageDialogItem);
// "DisplayFormat": its text; the display format dialog for variables and data texts only.
RL_INSPECTOR_COMMAND_ITEM(TppJvInspectorDisplayFormatDialogItem);
// "CalcComponent" and "ResetComponent" of variables: the user name of the component; the
// calculation timing dialog.
RL_INSPECTOR_COMMAND_ITEM(TppJvInspectorCaclTimingDialogItem);
// "CalcOrder" of variables: its identifier or number; the calculation order dialog.
RL_INSPECTOR_COMMAND_ITEM(TppJvInspectorCaclOrderDialogItem);

#undef RL_INSPECTOR_COMMAND_ITEM

// The registrations of the report's item classes, in the order that decides ties.
void ppRegisterReportInspectorItems();
