#pragma once
// Routines that walk a report's bands and components for the designer's dialogs and tools,
// make report components with unique names, read the numbers of numbered user names, and
// register components on the designer's palette.

#include "platform/core/object.h"

#include <QString>
#include <cstdint>

class TComponent;
class TStrings;
class TppCommunicator;
class TppComponent;

// A new component of cls, named with report's default name for it, owned by report's owner
// (or the report itself when it has none), with report's unique user name for it. It is not
// placed on a band. None when report is not a communicator.
TComponent* ppCreateReportComponent(TComponent* report, TClass cls);
// When the communicator's user name begins with base: number := the rest as a decimal
// number (0 when it is none), and the answer is whether it is above 0. Otherwise false and
// number stays.
bool ppParseUserNameNumber(const QString& base, const TppCommunicator* communicator, int& number);

// Every component on every band of the report converts the decimal separators of the
// numbers it keeps as text (a memo's tab stops), after a layout was read.
void ppConvertTabStopSeparators(TComponent* report);

// Whether component may shift relative to candidate without a cycle: always for none;
// never for itself, for a component inside the region being edited, or for a candidate
// whose own chain of shift-relative-to targets leads back to the component.
bool ppCanShiftRelativeTo(const TppComponent* component, const TppComponent* candidate);
// Appends, each with its component, the other components of the component's band except
// sub-reports: component names, or user names when userNames is set.
void ppGetBandComponentNames(TComponent* component, TStrings* list, bool userNames);
// Appends, each with its component, the stretchables of the component's band that it may
// shift relative to.
void ppGetShiftRelativeToNames(TComponent* component, TStrings* list, bool userNames);
// Appends the field names of the report's pipeline and then of its detail band's pipeline,
// each with its pipeline; with aliases, "pipeline user name.field alias".
void ppGetDataFieldNames(TComponent* report, TStrings* list, bool aliases);

// The designer's palette: through the routine the palette registry installs; raises
// EComponentError when none is installed.
void ppRegisterComponent(TClass componentClass, const QString& paletteName, int position,
                         std::uintptr_t moduleInstance, const QString& hint, int hintIndex);
void ppUnRegisterComponent(TClass componentClass);
