#pragma once

#include <vector>

class QObject;

// Qt goes on using a menu, its bar or an action after the signal that ran our handler; a
// modal dialog shown from the handler runs a nested event loop, which would carry out a
// plain deleteLater at once, under Qt's feet. So a handler marks the widget it runs in (and
// the widget's parents) as in use, and a widget handed to ppDeleteWhenUnused while in use
// is deleted only after the last such handler has returned.
class TWidgetInUse {
public:
    explicit TWidgetInUse(QObject* object);
    ~TWidgetInUse();
    TWidgetInUse(const TWidgetInUse&) = delete;
    TWidgetInUse& operator=(const TWidgetInUse&) = delete;

private:
    std::vector<const QObject*> marked_;
};

void ppDeleteWhenUnused(QObject* object);
// Whether a handler runs in the object or in one of its children (for tests).
bool ppWidgetInUse(const QObject* object);
