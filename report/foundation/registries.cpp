#include "report/foundation/registries.h"

#include "platform/core/alignment.h"
#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/shapetype.h"
#include "platform/printing/orientation.h"
#include "report/foundation/reglist.h"
#include "report/foundation/types.h"

RL_DEFINE_CLASS(TppRegComponent) {}

TppRegisterComponentProc ppRegisterComponentHook = nullptr;
TppUnRegisterComponentProc ppUnRegisterComponentHook = nullptr;

namespace {
TppRegList* componentRegistry = nullptr;
TppEnumRegistry* enumRegistry = nullptr;

void FreeEntry(TppRegList* list, int index) {
    TObject* entry = list->Objects(index);
    list->SetObjects(index, nullptr);
    if (entry) entry->Free();
}

struct EnumEntry {
    const char* name;
    const TTypeInfo* (*type)();
};

const EnumEntry kModuleEnums[] = {
    {"Boolean", &TypeInfoOf<bool>},
    {"TBrushStyle", &TypeInfoOf<TBrushStyle>},
    {"TPenStyle", &TypeInfoOf<TPenStyle>},
    {"TAlignment", &TypeInfoOf<TAlignment>},
    {"TppBarCodeType", &TypeInfoOf<TppBarCodeType>},
    {"TppBarCodeOrientation", &TypeInfoOf<TppBarCodeOrientation>},
    {"TppBreakType", &TypeInfoOf<TppBreakType>},
    {"TppCalcType", &TypeInfoOf<TppCalcType>},
    {"TppDataType", &TypeInfoOf<TppDataType>},
    {"TppDBCalcType", &TypeInfoOf<TppDBCalcType>},
    {"TppDuplexType", &TypeInfoOf<TppDuplexType>},
    {"TppFileType", &TypeInfoOf<TppFileType>},
    {"TppFormatType", &TypeInfoOf<TppFormatType>},
    {"TppLanguageType", &TypeInfoOf<TppLanguageType>},
    {"TppLinePositionType", &TypeInfoOf<TppLinePositionType>},
    {"TppLineStyleType", &TypeInfoOf<TppLineStyleType>},
    {"TppPassSettingType", &TypeInfoOf<TppPassSettingType>},
    {"TppPrintBehaviorType", &TypeInfoOf<TppPrintBehaviorType>},
    {"TppPrintHeightType", &TypeInfoOf<TppPrintHeightType>},
    {"TppRangeBeginType", &TypeInfoOf<TppRangeBeginType>},
    {"TppRangeEndType", &TypeInfoOf<TppRangeEndType>},
    {"TppSaveToType", &TypeInfoOf<TppSaveToType>},
    {"TppSearchOperatorType", &TypeInfoOf<TppSearchOperatorType>},
    {"TShapeType", &TypeInfoOf<TShapeType>},
    {"TppSortOrderType", &TypeInfoOf<TppSortOrderType>},
    {"TppTextAlignment", &TypeInfoOf<TppTextAlignment>},
    {"TppUnitType", &TypeInfoOf<TppUnitType>},
    {"TppVarEventType", &TypeInfoOf<TppVarEventType>},
    {"TppVarType", &TypeInfoOf<TppVarType>},
    {"TPrinterOrientation", &TypeInfoOf<TPrinterOrientation>},
};
} // namespace

TppRegList* ppComponentRegistry() {
    if (!componentRegistry) componentRegistry = new TppRegList;
    return componentRegistry;
}

void ppRegComponentRegister(TClass componentClass, const QString& paletteName, int position,
                            std::uintptr_t moduleInstance, const QString& hint, int hintIndex) {
    if (!componentClass) return;
    TppRegList* list = ppComponentRegistry();
    const QString name = componentClass->ClassName();
    int index = list->IndexOf(name);
    if (index >= 0) {
        FreeEntry(list, index);
        list->Delete(index);
        UnRegisterClass(componentClass);
    }
    auto* entry = new TppRegComponent;
    entry->ComponentClass = componentClass;
    entry->PaletteName = paletteName;
    entry->PalettePosition = position;
    entry->HintIndex = hintIndex;
    entry->Hint = hint;
    entry->ModuleInstance = moduleInstance;
    RegisterClass(componentClass);
    list->AddObject(name, entry);
}

void ppRegComponentUnRegister(TClass componentClass) {
    if (!componentClass) return;
    UnRegisterClass(componentClass);
    if (!componentRegistry) return;
    int index = componentRegistry->IndexOf(componentClass->ClassName());
    if (index < 0) return;
    UnRegisterClass(componentClass);
    FreeEntry(componentRegistry, index);
    componentRegistry->Delete(index);
}

int TppEnumRegistry::IndexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TTypeInfo* TppEnumRegistry::Find(const QString& name) const {
    int index = IndexOf(name);
    return index < 0 ? nullptr : types_[static_cast<size_t>(index)];
}

TppEnumRegistry* ppEnumRegistry() {
    if (!enumRegistry) enumRegistry = new TppEnumRegistry;
    return enumRegistry;
}

void ppRegisterEnum(const QString& name, const TTypeInfo* typeInfo) {
    TppEnumRegistry* r = ppEnumRegistry();
    int index = r->IndexOf(name);
    if (index >= 0) {
        r->types_[static_cast<size_t>(index)] = typeInfo;
        return;
    }
    r->names_.append(name);
    r->types_.push_back(typeInfo);
}

void ppUnRegisterEnum(const QString& name) {
    if (!enumRegistry) return;
    int index = enumRegistry->IndexOf(name);
    if (index < 0) return;
    enumRegistry->names_.removeAt(index);
    enumRegistry->types_.erase(enumRegistry->types_.begin() + index);
}

void ppRegisterRegistries() {
    ppRegisterComponentHook = &ppRegComponentRegister;
    ppUnRegisterComponentHook = &ppRegComponentUnRegister;
    for (const EnumEntry& e : kModuleEnums)
        ppRegisterEnum(QLatin1String(e.name), e.type());
}

void ppUnRegisterRegistries() {
    for (auto it = std::rbegin(kModuleEnums); it != std::rend(kModuleEnums); ++it)
        ppUnRegisterEnum(QLatin1String(it->name));
    ppRegisterComponentHook = nullptr;
    ppUnRegisterComponentHook = nullptr;
    if (componentRegistry) {
        // Freed without telling subscribers: the designer is gone by now.
        for (int i = 0; i < componentRegistry->Count(); ++i)
            FreeEntry(componentRegistry, i);
        componentRegistry->Free();
        componentRegistry = nullptr;
    }
    delete enumRegistry;
    enumRegistry = nullptr;
}
