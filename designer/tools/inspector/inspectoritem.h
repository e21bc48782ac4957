#pragma once
// One property row of the object inspector and the item classes that give it its text,
// value list, check box or dialog. An item reads and writes the property through the
// object's published setter, so every edit is announced like any other property change.
// Which item class serves a property is decided by the registrations (most specific wins:
// property name, then the inspected class, then the property's class, then its kind).

#include "platform/core/object.h"

#include <QString>
#include <QStringList>
#include <functional>

class TStrings;

enum TppInspectorItemFlag : unsigned {
    iifValueList = 1,     // a drop-down list of values
    iifEditButton = 2,    // an ellipsis button opens a dialog
    iifCheckBox = 4,      // a Boolean shown as a check box
    iifReadOnly = 8,      // not edited in place
    iifSubProperties = 16 // rows for the properties of the object it holds
};

class TppInspectorItem {
public:
    // inspected: the object the inspector shows; instance: the object whose property this
    // row is (the inspected object, or an object one of its properties holds).
    TppInspectorItem(TObject* inspected, TObject* instance, const TPropInfo* prop);
    TppInspectorItem(const TppInspectorItem&) = delete;
    TppInspectorItem& operator=(const TppInspectorItem&) = delete;
    virtual ~TppInspectorItem() = default;

    TObject* Inspected() const { return inspected_; }
    TObject* Instance() const { return instance_; }
    const TPropInfo* Prop() const { return prop_; }
    QString Name() const { return prop_->Name; }
    // The property's names from the inspected object on ("Font.Size" for the size of a
    // label's font): what a change of a held object's value is announced as.
    const QString& Path() const { return path_; }
    void SetPath(const QString& path) { path_ = path; }
    unsigned Flags() const { return flags_; }
    void SetFlags(unsigned flags) { flags_ = flags; }
    bool HasFlag(TppInspectorItemFlag flag) const { return (flags_ & flag) != 0; }

    // The text of the value column.
    virtual QString DisplayValue() const;
    // Writes text typed in place; raises EConvertError (the property keeps its value) for
    // text that is no value of the property.
    virtual void SetDisplayValue(const QString& text);
    // The drop-down list, each entry with its object where it stands for one.
    virtual void GetValueList(TStrings* list) const;
    // The ellipsis button.
    virtual void Edit() {}
    // Check box rows.
    bool Checked() const;
    void SetChecked(bool value);

protected:
    TPropValue Value() const;
    // Writes value through the property's setter; a number outside the range the property
    // declares (or its type's) is refused first, with EInvalidPropertyError in the library's
    // words naming the row's path.
    void SetValue(const TPropValue& value);
    // Raises that refusal when the property does not take value.
    void CheckRange(double value) const;
    // Text typed that is no value of the row: EConvertError in the library's words.
    [[noreturn]] static void RaiseInvalidValue();

private:
    TObject* inspected_;
    TObject* instance_;
    const TPropInfo* prop_;
    QString path_;
    unsigned flags_ = 0;
};

// Float properties: Single in general format with 8 digits, Double with 15, Currency in
// the currency format with two decimals; typed text goes through the platform's
// conversion with the user's format settings, and values that are not finite in the
// property's own type are refused.
class TppJvInspectorFloatItem : public TppInspectorItem {
public:
    using TppInspectorItem::TppInspectorItem;
    QString DisplayValue() const override;
    void SetDisplayValue(const QString& text) override;
};

// Colours: the colour's name where it has one, else "$00BBGGRR"; names and numbers typed.
class TppInspectorColorItem : public TppInspectorItem {
public:
    using TppInspectorItem::TppInspectorItem;
    QString DisplayValue() const override;
    void SetDisplayValue(const QString& text) override;
};

using TppInspectorItemFactory =
    std::function<TppInspectorItem*(TObject* inspected, TObject* instance, const TPropInfo*)>;

struct TppInspectorItemRegistration {
    QString ItemClassName;
    TppInspectorItemFactory Create;
    QString PropName;                // empty: any name
    TClass InstanceClass = nullptr;  // the row's object is this class or derives from it
    TClass PropClass = nullptr;      // the property's class is this or derives from it
    const TTypeInfo* Type = nullptr; // exactly this type
    int Kind = -1;                   // a TTypeKind; -1: any
};

void ppRegisterInspectorItem(TppInspectorItemRegistration registration);
void ppClearInspectorItems();
// A new item of the best registered class, else the base item; the caller deletes it.
TppInspectorItem* ppCreateInspectorItem(TObject* inspected, TObject* instance,
                                        const TPropInfo* prop);
// The registered class name that would serve the property, "" for the base item.
QString ppInspectorItemClassName(TObject* instance, const TPropInfo* prop);

template <class Item> TppInspectorItemFactory ppInspectorItemFactory() {
    return [](TObject* inspected, TObject* instance, const TPropInfo* prop) -> TppInspectorItem* {
        return new Item(inspected, instance, prop);
    };
}
