/*
 * Makes a report component from its class and reads the number at the end of a numbered user name.
 * A new component belongs to a local holder until InsertComponent has taken it, so an early return
 * or an exception before that frees it.
 */
#include "report/model/classutils.h"

#include "platform/core/component.h"
#include "report/foundation/communicator.h"

TComponent* ppCreateReportComponent(TComponent* report, TClass cls) {
    auto* communicator = dynamic_cast<TppCommunicator*>(report);
    if (!communicator || !cls) return nullptr;
    TOwned<TObject> made(cls->Create(nullptr));
    auto* component = dynamic_cast<TComponent*>(made.get());
    if (!component) return nullptr;
    component->SetName(communicator->GetDefaultName(component));
    TComponent* owner = report->Owner() ? report->Owner() : report;
    owner->InsertComponent(component);
    made.release();
    if (auto* c = dynamic_cast<TppCommunicator*>(component))
        c->SetUserName(communicator->GetUniqueUserName(component));
    return component;
}

bool ppParseUserNameNumber(const QString& base, const TppCommunicator* communicator, int& number) {
    if (!communicator) return false;
    const QString userName = communicator->GetUserName();
    if (!userName.startsWith(base)) return false;
    bool ok = false;
    // For base "Label", "Label12" gives 12 and true; "LabelX" and a bare "Label" give 0 and false.
    int value = userName.mid(base.size()).toInt(&ok, 10);
    number = ok ? value : 0;
    return number > 0;
}
