#include "report/foundation/utils.h"

#include "platform/core/component.h"
#include "platform/core/lists.h"

#include <set>

QString ppClassNameWithoutT(const TObject* obj) {
    return obj ? obj->ClassName().mid(1) : QString();
}

QString ppClassNameWithoutPrefix(const TObject* obj) {
    return obj ? obj->ClassName().mid(3) : QString();
}

void ppCollectNameNumbers(TComponent* owner, const QString& base, TComponent* component,
                          QStringList& numbers) {
    if (!owner) return;
    TClass cls = component ? component->ClassType() : nullptr;
    for (TComponent* c : owner->ComponentList()) {
        if (c == component || (cls && !c->InheritsFrom(cls))) continue;
        const QString& name = c->Name();
        if (!name.startsWith(base, Qt::CaseInsensitive)) continue;
        QString rest = name.mid(base.size());
        bool ok = false;
        int n = rest.toInt(&ok);
        // Only plain digits count: "+3" or " 3" is not a number a default name carries.
        bool digits = !rest.isEmpty();
        for (QChar ch : rest)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) digits = false;
        if (ok && digits && n > 0) numbers << QString::asprintf("%8d", n);
    }
}

QString ppGetUniqueName(TComponent* owner, const QString& base, TComponent* component) {
    if (!owner) return base;
    QStringList taken;
    ppCollectNameNumbers(owner, base, component, taken);
    TStringList list;
    list.AddStrings(taken);
    return base + QString::number(ppNextFreeNumber(list));
}

int ppNextFreeNumber(const TStrings& numbers) {
    std::set<long long> used;
    for (int i = 0; i < numbers.Count(); ++i) {
        bool ok = false;
        long long n = numbers.Get(i).trimmed().toLongLong(&ok);
        if (ok) used.insert(n);
    }
    long long n = 1;
    while (used.count(n))
        ++n;
    return static_cast<int>(n);
}
