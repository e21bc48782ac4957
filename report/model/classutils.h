#pragma once
// Routines that make report components and read the numbers of numbered user names.

#include "platform/core/object.h"

#include <QString>

class TComponent;
class TppCommunicator;

// A new component of cls, named with report's default name for it, owned by report's owner
// (or the report itself when it has none), with report's unique user name for it. It is not
// placed on a band. None when report is not a communicator.
TComponent* ppCreateReportComponent(TComponent* report, TClass cls);
// When the communicator's user name begins with base: number := the rest as a decimal
// number (0 when it is none), and the answer is whether it is above 0. Otherwise false and
// number stays.
bool ppParseUserNameNumber(const QString& base, const TppCommunicator* communicator, int& number);
