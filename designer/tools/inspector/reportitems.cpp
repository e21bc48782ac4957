/*
 * Implements inspector rows that pick a value from a list or open a dialog, and registers them
 * with the inspector. Constructors set the flags that decide whether a row has a list, a button or
 * editable text. Component rows use the virtual GetValueList for offering, showing and accepting
 * values, so a subclass changes all three by overriding that one method. Command rows copy their
 * command from a static store per class when they are built, so SetCommand has to run before the
 * rows are created.
 */
#include "designer/tools/inspector/reportitems.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/variable.h"
#include "report/components/data/variablebase.h"
#include "report/components/image/graphictypes.h"
#include "report/components/image/image.h"
#include "report/components/richtext/richtext.h"
#include "report/foundation/communicator.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/band.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/components/printable.h"
#include "report/model/components/stretchable.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/devices/device.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"
#include "report/model/template/customtemplate.h"

#include <QScopeGuard>

namespace {

// Null for a property that is not of class kind; GetValueList takes that as having no candidates.
TClass PropClass(const TPropInfo* prop) {
    return prop->Kind() == tkClass ? prop->PropType->ClassType() : nullptr;
}

bool IsTextKind(TTypeKind kind) {
    return kind == tkString || kind == tkLString || kind == tkWString || kind == tkUString;
}

// The entry of the list that holds obj, or -1.
int IndexOfObject(const TStrings* list, const TObject* obj) {
    // Entries are matched by object identity, so two objects with the same label are not confused.
    for (int i = 0; i < list->Count(); ++i)
        if (list->Objects(i) == obj) return i;
    return -1;
}

// The report whose main report's pipelines a pipeline row offers.
TppCustomReport* ReportOf(TObject* obj) {
    // A null obj fails each cast and ends in nullptr, as does an object of another class.
    if (auto* report = dynamic_cast<TppCustomReport*>(obj)) return report;
    if (auto* component = dynamic_cast<TppComponent*>(obj)) return component->GetReport();
    if (auto* group = dynamic_cast<TppGroup*>(obj)) return group->Report();
    if (auto* band = dynamic_cast<TppBand*>(obj)) return band->Report();
    return nullptr;
}

} // namespace

TppJvInspectorComponentItem::TppJvInspectorComponentItem(TObject* inspected, TObject* instance,
                                                         const TPropInfo* prop)
    : TppInspectorItem(inspected, instance, prop) {
    // source_ stays null when the inspected object is not a component or has no owner, and the
    // base GetValueList then offers nothing.
    if (auto* component = dynamic_cast<TComponent*>(inspected)) source_ = component->Owner();
    // A plain list of names: the referenced component's own properties are not shown here.
    unsigned flags = (Flags() & ~(iifSubProperties | iifReadOnly)) | iifValueList;
    // The flag was masked off above, so from here on it follows the property alone and not what
    // the base constructor chose.
    if (prop->IsReadOnly()) flags |= iifReadOnly;
    SetFlags(flags);
}

QString TppJvInspectorComponentItem::DisplayValue() const {
    TObject* held = GetObjectProp(Instance(), Prop());
    if (!held) return {};
    // The label comes from the same list the user picks from, so a subclass that lists objects
    // under other names also shows them that way. An object outside the list falls back to its
    // component name, and one that is not a component to its class name.
    TStringList list;
    GetValueList(&list);
    const int index = IndexOfObject(&list, held);
    if (index >= 0) return list.Strings(index);
    if (auto* component = dynamic_cast<TComponent*>(held)) return component->Name();
    return held->ClassName();
}

void TppJvInspectorComponentItem::SetDisplayValue(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        // The cast hands SetValue a typed null object, which clears the reference.
        SetValue(static_cast<TObject*>(nullptr));
        return;
    }
    TStringList list;
    GetValueList(&list);
    // The label leads to the object at the same position, so " label1 " selects the entry
    // "Label1". If labels repeat, the first one wins.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Strings(i).compare(name, Qt::CaseInsensitive) == 0) {
            SetValue(list.Objects(i));
            return;
        }
    // Reached when no entry matched; the property has not been touched.
    RaiseInvalidValue();
}

void TppJvInspectorComponentItem::GetValueList(TStrings* list) const {
    const TClass cls = PropClass(Prop());
    if (!source_ || !cls) return;
    for (int i = 0; i < source_->ComponentCount(); ++i) {
        TComponent* candidate = source_->Components(i);
        // An unnamed component could not be chosen, because SetDisplayValue reads empty text as
        // clearing the reference.
        if (candidate->InheritsFrom(cls) && !candidate->Name().isEmpty())
            list->AddObject(candidate->Name(), candidate);
    }
}

// Does not use the owner's components that the base class offers: a row in a nested report lists
// the pipelines of the main report. Without a report or a main report the list stays empty.
void TppJvInspectorDataPipelineItem::GetValueList(TStrings* list) const {
    TppCustomReport* report = ReportOf(Inspected());
    if (!report) return;
    TppCustomReport* main = report->GetMainReport();
    if (!main) return;
    TppDataPipelineList pipelines(main);
    for (int i = 0; i < pipelines.Count(); ++i)
        list->AddObject(pipelines.Strings(i), pipelines.Objects(i));
}

// For an inspected object that is not stretchable the list stays empty, and the inherited
// SetDisplayValue then accepts nothing but empty text.
void TppJvShiftRelativeToItem::GetValueList(TStrings* list) const {
    if (auto* component = dynamic_cast<TppStretchable*>(Inspected()))
        ppGetShiftRelativeToNames(component, list, false);
}

// Works from the inspected object, not from source_, so the owner found by the base constructor
// plays no part in the candidates.
void TppJvDrillDownComponentItem::GetValueList(TStrings* list) const {
    if (auto* component = dynamic_cast<TppComponent*>(Inspected()))
        ppGetBandComponentNames(component, list, false);
}

TppJvStringValueListItem::TppJvStringValueListItem(TObject* inspected, TObject* instance,
                                                   const TPropInfo* prop)
    : TppInspectorItem(inspected, instance, prop) {
    // Adds the list to whatever flags the base set. Unlike the component rows, this class does not
    // override SetDisplayValue, so it does not itself hold typed text to the suggestions.
    SetFlags(Flags() | iifValueList);
}

void TppJvDataFieldItem::GetValueList(TStrings* list) const {
    // Tests Instance(), the object that holds the property, because the field name may sit on a
    // settings object and not on the inspected one. With neither class, or no pipeline assigned,
    // there are no suggestions.
    TppDataPipeline* pipeline = nullptr;
    if (auto* printable = dynamic_cast<TppPrintable*>(Instance()))
        pipeline = printable->GetDataPipeline();
    else if (auto* settings = dynamic_cast<TppTemplateDBSettings*>(Instance()))
        pipeline = settings->DataPipeline();
    if (pipeline) pipeline->GetFieldNames(list);
}

void TppJvGraphicTypeItem::GetValueList(TStrings* list) const {
    for (const QString& type : ppGetGraphicTypes())
        list->Add(type);
}

void TppJvDeviceTypeItem::GetValueList(TStrings* list) const {
    ppGetDeviceNames(list);
}

TppJvInspectorDialogItem::TppJvInspectorDialogItem(TObject* inspected, TObject* instance,
                                                   const TPropInfo* prop)
    : TppInspectorItem(inspected, instance, prop) {
    // The text becomes read-only and the value is left to the dialog. The button is on at first;
    // subclasses withdraw it through Offer.
    SetFlags((Flags() & ~(iifSubProperties | iifValueList)) | iifReadOnly | iifEditButton);
}

// Changes the button flag alone, so read-only and other flags set by a constructor survive in
// either direction.
void TppJvInspectorDialogItem::Offer(bool offered) {
    SetFlags(offered ? Flags() | iifEditButton : Flags() & ~iifEditButton);
}

QString TppJvInspectorDialogItem::DisplayValue() const {
    if (IsTextKind(Prop()->Kind())) return QStringLiteral("(Edit...)");
    if (Prop()->Kind() == tkClass) {
        // The runtime class is shown when an object is held: a TStrings property that holds a
        // TStringList reads "(TStringList)". A null reference falls through to the declared type
        // below.
        if (TObject* held = GetObjectProp(Instance(), Prop()))
            return QStringLiteral("(%1)").arg(held->ClassName());
    }
    return QStringLiteral("(%1)").arg(Prop()->PropType->TypeName());
}

TppJvInspectorStringsDialogItem::TppJvInspectorStringsDialogItem(TObject* inspected,
                                                                 TObject* instance,
                                                                 const TPropInfo* prop)
    : TppJvInspectorDialogItem(inspected, instance, prop) {
    // Decided once, at construction: a memo dialog registered later does not give an existing row
    // its button.
    Offer(ppFindDialogForm(TppCustomMemoDialog::StaticClass()) != nullptr);
}

void TppJvInspectorStringsDialogItem::Edit() {
    auto* dialog = ppCreateDialog<TppCustomMemoDialog>(Application());
    if (!dialog) return;
    // Releases the dialog on every way out below, including the early return and an exception.
    auto release = qScopeGuard([dialog] { dialog->FreeForm(); });
    if (auto* form = dynamic_cast<TForm*>(dialog->FormComponent()))
        form->SetPosition(poScreenCenter);
    TObject* obj = Instance();
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    // Without an RTTI class the value could be neither read nor written back, so the dialog is not
    // shown.
    if (!rtti) return;
    TraPropDescription desc;
    TraValue value;
    // Lets the memo show the text in the object's own font. If the object has no readable Font
    // property, or it holds no TFont, the dialog keeps the font it has.
    if (rtti->GetPropDescription(obj->ClassType(), QStringLiteral("Font"), desc) &&
        rtti->GetPropValue(obj, QStringLiteral("Font"), value))
        if (auto* held = std::get_if<TObject*>(&value))
            if (auto* font = dynamic_cast<TFont*>(*held))
                if (auto* form = dynamic_cast<TForm*>(dialog->FormComponent()))
                    form->Font()->Assign(font);
    // Kept in a variable because it guards both the loading of the lines and the write after the
    // dialog closes.
    const bool described = rtti->GetPropDescription(obj->ClassType(), Name(), desc);
    if (described && rtti->GetPropValue(obj, Name(), value))
        if (auto* held = std::get_if<TObject*>(&value))
            if (auto* lines = dynamic_cast<TStrings*>(*held)) dialog->SetLines(lines);
    // A result other than mrOk leaves the property unchanged, as does a property that could not be
    // described.
    if (dialog->ShowModal() != mrOk || !described) return;
    // The lines are passed while the dialog is still alive; the guard frees it only after this
    // call. The cast stores them as the TObject* alternative, the one the reads above ask for.
    rtti->SetPropValue(obj, Name(), TraValue(static_cast<TObject*>(dialog->GetLines())));
}

TppJvInspectorCommandDialogItem::TppJvInspectorCommandDialogItem(
    TObject* inspected, TObject* instance, const TPropInfo* prop,
    const TppInspectorDialogCommand& command, bool applies)
    : TppJvInspectorDialogItem(inspected, instance, prop), command_(command) {
    // Two conditions must hold: the inspected object is of a class the command serves, and a
    // command was installed. command_ is this row's own copy, so a later SetCommand does not reach
    // it.
    Offer(applies && command_ != nullptr);
}

void TppJvInspectorCommandDialogItem::Edit() {
    // Edit is public and can be called on a row without a button, so both conditions are tested
    // again. The command gets the inspected object and the property name, not the nested instance.
    if (HasFlag(iifEditButton) && command_) command_(Inspected(), Name());
}

// Gives each class its own command store. The function-local static is constructed on first use,
// so SetCommand can be called at any point of start-up. Until then the store is an empty function,
// which compares equal to nullptr and keeps the button away.
#define RL_DEFINE_COMMAND_STORE(Name)                                                              \
    TppInspectorDialogCommand& Name::Command() {                                                   \
        static TppInspectorDialogCommand command;                                                  \
        return command;                                                                            \
    }                                                                                              \
    void Name::SetCommand(TppInspectorDialogCommand command) {                                     \
        Command() = std::move(command);                                                            \
    }

RL_DEFINE_COMMAND_STORE(TppJvInspectorRichTextDialogItem)
RL_DEFINE_COMMAND_STORE(TppJvInspectorImageDialogItem)
RL_DEFINE_COMMAND_STORE(TppJvInspectorDisplayFormatDialogItem)
RL_DEFINE_COMMAND_STORE(TppJvInspectorCaclTimingDialogItem)
RL_DEFINE_COMMAND_STORE(TppJvInspectorCaclOrderDialogItem)
#undef RL_DEFINE_COMMAND_STORE

TppJvInspectorRichTextDialogItem::TppJvInspectorRichTextDialogItem(TObject* inspected,
                                                                   TObject* instance,
                                                                   const TPropInfo* prop)
    : TppJvInspectorCommandDialogItem(inspected, instance, prop, Command(),
                                      dynamic_cast<TppRichText*>(inspected) != nullptr) {}

// The class macro in the header declares this override for each command row, so it needs a
// definition even where the dialog row's text is kept.
QString TppJvInspectorRichTextDialogItem::DisplayValue() const {
    return TppJvInspectorDialogItem::DisplayValue();
}

// Command() is static, which is why it can be called here before the base class is constructed.
TppJvInspectorImageDialogItem::TppJvInspectorImageDialogItem(TObject* inspected, TObject* instance,
                                                             const TPropInfo* prop)
    : TppJvInspectorCommandDialogItem(inspected, instance, prop, Command(),
                                      dynamic_cast<TppImage*>(inspected) != nullptr) {}

QString TppJvInspectorImageDialogItem::DisplayValue() const {
    return TppJvInspectorDialogItem::DisplayValue();
}

// This row is registered by property name alone, so it also appears for objects its dialog does
// not serve; they get no button. The dialog base class makes the text read-only, and the body
// lifts that for writable text properties, whether or not there is a button.
TppJvInspectorDisplayFormatDialogItem::TppJvInspectorDisplayFormatDialogItem(TObject* inspected,
                                                                             TObject* instance,
                                                                             const TPropInfo* prop)
    : TppJvInspectorCommandDialogItem(inspected, instance, prop, Command(),
                                      dynamic_cast<TppCustomVariable*>(inspected) ||
                                          dynamic_cast<TppDBText*>(inspected)) {
    // The format is typed in place as well; the button offers the list of formats.
    if (IsTextKind(prop->Kind()) && !prop->IsReadOnly()) SetFlags(Flags() & ~iifReadOnly);
}

QString TppJvInspectorDisplayFormatDialogItem::DisplayValue() const {
    // Without an RTTI class the string property is read directly. Otherwise the value is fetched
    // under the fixed name "DisplayFormat" and not the row's own name, so the class fits no other
    // property.
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(Instance()->ClassType());
    if (!rtti) return GetStrProp(Instance(), Prop());
    return rtti->GetPropValueAsString(Instance(), QStringLiteral("DisplayFormat"));
}

// Serves both CalcComponent and ResetComponent with a single command, which tells them apart by
// the property name it receives.
TppJvInspectorCaclTimingDialogItem::TppJvInspectorCaclTimingDialogItem(TObject* inspected,
                                                                       TObject* instance,
                                                                       const TPropInfo* prop)
    : TppJvInspectorCommandDialogItem(inspected, instance, prop, Command(),
                                      dynamic_cast<TppVariable*>(inspected) != nullptr) {}

QString TppJvInspectorCaclTimingDialogItem::DisplayValue() const {
    TObject* held = GetObjectProp(Instance(), Prop());
    // The user name comes first, and the component name serves objects that are not communicators.
    // A null reference fails both casts and shows as empty text, not as a class name in
    // parentheses.
    if (auto* communicator = dynamic_cast<TppCommunicator*>(held))
        return communicator->GetUserName();
    if (auto* component = dynamic_cast<TComponent*>(held)) return component->Name();
    return {};
}

TppJvInspectorCaclOrderDialogItem::TppJvInspectorCaclOrderDialogItem(TObject* inspected,
                                                                     TObject* instance,
                                                                     const TPropInfo* prop)
    : TppJvInspectorCommandDialogItem(inspected, instance, prop, Command(),
                                      dynamic_cast<TppVariable*>(inspected) != nullptr) {}

QString TppJvInspectorCaclOrderDialogItem::DisplayValue() const {
    const std::int64_t v = GetOrdProp(Instance(), Prop());
    QString ident;
    // A type may have no IntToIdent function, and the function may not know the value; in both
    // cases the number is shown, so 3 without an identifier reads "3".
    if (Prop()->PropType->IntToIdent && Prop()->PropType->IntToIdent(v, ident)) return ident;
    return IntToStr(v);
}

namespace {

// Fills one registration. Arguments left out keep their neutral value: an empty property name,
// null classes and type, and -1 for the kind.
template <class Item>
TppInspectorItemRegistration Reg(const char* itemClass, const char* propName = nullptr,
                                 TClass instanceClass = nullptr, TClass propClass = nullptr,
                                 int kind = -1, const TTypeInfo* type = nullptr) {
    TppInspectorItemRegistration r;
    r.ItemClassName = QString::fromLatin1(itemClass);
    r.Create = ppInspectorItemFactory<Item>();
    if (propName) r.PropName = QString::fromLatin1(propName);
    r.InstanceClass = instanceClass;
    r.PropClass = propClass;
    r.Kind = kind;
    r.Type = type;
    return r;
}

} // namespace

// The registered name is the spelling of the class itself, so renaming a class changes it too. The
// comma after #Item is fixed, so a call must pass at least one further argument, if only nullptr.
#define RL_REG(Item, ...) ppRegisterInspectorItem(Reg<Item>(#Item, __VA_ARGS__))

// Arguments after the item class are property name, instance class, property class, kind and type.
// Since the order settles ties, moving a line can change which row a property gets.
void ppRegisterReportInspectorItems() {
    RL_REG(TppInspectorColorItem, nullptr, nullptr, nullptr, -1, TypeInfoTColor());
    RL_REG(TppJvInspectorFloatItem, nullptr, nullptr, nullptr, tkFloat);
    RL_REG(TppJvInspectorComponentItem, nullptr, nullptr, TComponent::StaticClass());
    RL_REG(TppJvInspectorDataPipelineItem, nullptr, nullptr, TppDataPipeline::StaticClass());
    RL_REG(TppJvInspectorStringsDialogItem, nullptr, nullptr, TStrings::StaticClass());
    RL_REG(TppJvDataFieldItem, "DataField");
    RL_REG(TppJvGraphicTypeItem, "GraphicType");
    RL_REG(TppJvDeviceTypeItem, "DeviceType");
    // Gives the property class along with the name, because the item handles an object reference
    // and could not edit a property of another type under that name.
    RL_REG(TppJvShiftRelativeToItem, "ShiftRelativeTo", nullptr, TppStretchable::StaticClass());
    RL_REG(TppJvDrillDownComponentItem, "DrillDownComponent", nullptr, TppComponent::StaticClass());
    // The instance class matches the one the item's constructor tests before it offers the button;
    // the two should change together.
    RL_REG(TppJvInspectorRichTextDialogItem, "RichText", TppRichText::StaticClass());
    RL_REG(TppJvInspectorImageDialogItem, "Picture", TppImage::StaticClass());
    RL_REG(TppJvInspectorDisplayFormatDialogItem, "DisplayFormat");
    RL_REG(TppJvInspectorCaclTimingDialogItem, "CalcComponent", TppVariable::StaticClass());
    RL_REG(TppJvInspectorCaclTimingDialogItem, "ResetComponent", TppVariable::StaticClass());
    RL_REG(TppJvInspectorCaclOrderDialogItem, "CalcOrder", TppVariable::StaticClass());
}

#undef RL_REG
