/*
 * Keeps one process-wide designer registration list, created on the first
 * ppDesignerRegistrationList call; the other functions here leave it uncreated.
 */
#include "report/foundation/designerregistry.h"

#include "report/foundation/reglist.h"

namespace {

// Returns a reference to the pointer, so FreeAndNil clears the stored one and a later request
// builds a new list.
TppRegList*& RegistrationList() {
    static TppRegList* list = nullptr;
    return list;
}

} // namespace

TppRegList* ppDesignerRegistrationList() {
    TppRegList*& list = RegistrationList();
    if (!list) list = NewObject<TppRegList>();
    return list;
}

TppRegList* ppExistingDesignerRegistrationList() {
    return RegistrationList();
}

void ppFreeDesignerRegistrationList() {
    FreeAndNil(RegistrationList());
}

void ppGetDesignerRegistrations(TClass cls, TList* list) {
    TppRegList* reg = RegistrationList();
    if (!cls || !list || !reg) return;
    for (int i = 0; i < reg->Count(); ++i)
        if (reg->Strings(i) == cls->ClassName()) list->Add(reg->Objects(i));
}
