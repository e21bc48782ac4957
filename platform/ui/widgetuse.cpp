#include "platform/ui/widgetuse.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <vector>

namespace {

struct TUse {
    int handlers = 0;
    bool deleteWhenUnused = false;
    QPointer<QObject> object;
};

QHash<const QObject*, TUse>& Uses() {
    static QHash<const QObject*, TUse> uses;
    return uses;
}

} // namespace

// Deleting an object deletes its children too, so a handler keeps every parent in use.
TWidgetInUse::TWidgetInUse(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        TUse& use = Uses()[o];
        if (use.handlers++ == 0) use.object = o;
        marked_.push_back(o);
    }
}

TWidgetInUse::~TWidgetInUse() {
    std::vector<QPointer<QObject>> release;
    for (const QObject* o : marked_) {
        auto it = Uses().find(o);
        if (it == Uses().end() || --it->handlers > 0) continue;
        if (it->deleteWhenUnused && it->object) release.push_back(it->object);
        Uses().erase(it);
    }
    // Posted now, the deletion runs once the loop that dispatched the signal has it back.
    for (const QPointer<QObject>& o : release)
        if (o && !ppWidgetInUse(o)) o->deleteLater();
}

bool ppWidgetInUse(const QObject* object) {
    if (!object) return false;
    auto it = Uses().constFind(object);
    return it != Uses().constEnd() && it->handlers > 0;
}

void ppDeleteWhenUnused(QObject* object) {
    if (!object) return;
    auto it = Uses().find(object);
    if (it != Uses().end() && it->handlers > 0)
        it->deleteWhenUnused = true;
    else
        object->deleteLater();
}
