#pragma once
// Name and number routines shared by the report library.

#include <QString>
#include <QStringList>

class TObject;
class TComponent;
class TStrings;

// The class name without its first character ("TppLabel" gives "ppLabel").
QString ppClassNameWithoutT(const TObject* obj);
// The class name without its first three characters ("TppLabel" gives "Label").
QString ppClassNameWithoutPrefix(const TObject* obj);
// base followed by the lowest positive number that no other component of owner of
// component's class (or a descendant) carries after base in its Name; base without owner.
QString ppGetUniqueName(TComponent* owner, const QString& base, TComponent* component);
// The numbers that the like components of owner carry after base, formatted "%8d".
void ppCollectNameNumbers(TComponent* owner, const QString& base, TComponent* component,
                          QStringList& numbers);
// The lowest positive integer not in the list of numbers formatted "%8d".
int ppNextFreeNumber(const TStrings& numbers);
