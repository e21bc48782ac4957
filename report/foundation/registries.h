#pragma once
// The component palette registry (report component classes the designer offers, with
// page, position and hint) and the registry of enumerated types by name.

#include "platform/core/object.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TppRegList;
struct TTypeInfo;

class TppRegComponent : public TObject {
    RL_CLASS(TppRegComponent, TObject)
public:
    TppRegComponent() = default;

    TClass ComponentClass = nullptr;
    QString PaletteName; // the palette page, such as "Standard Components"
    int PalettePosition = 0;
    int HintIndex = 0;                 // library text number of the hint
    QString Hint;                      // a literal hint; empty when HintIndex is used
    std::uintptr_t ModuleInstance = 0; // 0: the program itself
};

// The palette registry, created on first use: entry text = class name, entry object = its
// TppRegComponent (owned).
TppRegList* ppComponentRegistry();

// The routines installed into the report model's registration hooks.
void ppRegComponentRegister(TClass componentClass, const QString& paletteName, int position,
                            std::uintptr_t moduleInstance, const QString& hint, int hintIndex);
void ppRegComponentUnRegister(TClass componentClass);

// The report model's two hooks; empty until the foundation starts.
using TppRegisterComponentProc = void (*)(TClass componentClass, const QString& paletteName,
                                          int position, std::uintptr_t moduleInstance,
                                          const QString& hint, int hintIndex);
using TppUnRegisterComponentProc = void (*)(TClass componentClass);
extern TppRegisterComponentProc ppRegisterComponentHook;
extern TppUnRegisterComponentProc ppUnRegisterComponentHook;

// Type information of enumerated types by type name; names compare without regard to case.
class TppEnumRegistry {
public:
    int Count() const { return static_cast<int>(names_.size()); }
    QString Names(int index) const { return names_.at(index); }
    const TTypeInfo* TypeInfos(int index) const { return types_.at(static_cast<size_t>(index)); }
    int IndexOf(const QString& name) const;
    // nullptr when the name is not registered.
    const TTypeInfo* Find(const QString& name) const;

private:
    friend void ppRegisterEnum(const QString& name, const TTypeInfo* typeInfo);
    friend void ppUnRegisterEnum(const QString& name);
    QStringList names_;
    std::vector<const TTypeInfo*> types_;
};

TppEnumRegistry* ppEnumRegistry();
// Replaces the type information of a name already present.
void ppRegisterEnum(const QString& name, const TTypeInfo* typeInfo);
void ppUnRegisterEnum(const QString& name);

// Start-up: installs the hooks and registers this module's enumerated types; shutdown
// removes them, frees every palette entry and both registries without notifying.
void ppRegisterRegistries();
void ppUnRegisterRegistries();
