#pragma once
// What the designer asks of a class rather than of an object: its description, its
// picture, whether running it opens a dialog, and making one. C++ has no virtual class
// operations, so a class registers a record with these answers; a class without its own
// answer inherits its nearest ancestor's, as a class operation is inherited. The wizard
// registry, the New dialog and the label sets list classes through it.

#include "platform/core/object.h"

#include <QString>
#include <functional>
#include <vector>

class TComponent;

struct TppClassTraits {
    // Unset members are inherited.
    std::function<QString()> Description;
    // The name of the class's picture for ppLoadBitmap.
    QString BitmapName;
    std::function<bool()> CanExecute;
    // Makes an object of this very class (not inherited); unset: the class's virtual
    // constructor.
    std::function<TObject*(TComponent* owner)> Create;
};

// Replaces the record of cls. Registrations are made at start-up and may be read from
// any thread.
void ppRegisterClassTraits(TClass cls, TppClassTraits traits);
void ppUnRegisterClassTraits(TClass cls);

// The description of cls or its nearest ancestor that has one; empty when none does.
QString ppClassDescription(TClass cls);
// The picture name of cls or its nearest ancestor that has one; empty when none does.
QString ppClassBitmapName(TClass cls);
// The answer of cls or its nearest ancestor that has one; def when none does.
bool ppClassCanExecute(TClass cls, bool def = true);
// A new object made by the Create of cls's own record, else by the class's virtual
// constructor (EInvalidOperation for an abstract class).
TObject* ppCreateClassInstance(TClass cls, TComponent* owner);

// A class as a list shows it (the New dialog's pages, the wizard list).
struct TppClassEntry {
    QString Caption;
    TClass Class = nullptr;
    friend bool operator==(const TppClassEntry&, const TppClassEntry&) = default;
};
using TppClassEntries = std::vector<TppClassEntry>;
