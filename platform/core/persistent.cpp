#include "platform/core/persistent.h"

#include "platform/core/exceptions.h"

RL_DEFINE_CLASS(TPersistent) {}

void TPersistent::Assign(TPersistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) {
    dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* source) {
    QString sourceName = source ? source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceName, ClassName()));
}

QString TPersistent::GetNamePath() const {
    QString result = ClassName();
    if (TPersistent* owner = GetOwner()) {
        QString ownerPath = owner->GetNamePath();
        if (!ownerPath.isEmpty()) result = ownerPath + QLatin1Char('.') + result;
    }
    return result;
}

void TPersistent::DefineProperties(TFiler*) {}
