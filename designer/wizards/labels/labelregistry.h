#pragma once
// The registry of label sets through which the label wizard finds the tables. It holds
// the five built-in tables from first use on; safe to use from any thread.

#include "designer/wizards/labels/labelset.h"

class TStrings;

// Appends the set unless it is listed already.
void ppRegisterLabelSet(TppLabelSetClass set);
void ppUnRegisterLabelSet(TppLabelSetClass set);
// The family names of the registered sets of that printer type, in registration order,
// each with its set as the entry's object. A set without entries offers nothing and is
// left out.
void ppGetLabelSets(bool dotMatrix, TStrings* list);
// The captions of the family's entries (family compared without regard to case), each
// with its set as object; empty when the family is not listed.
void ppGetLabelEntries(const QString& familyName, bool dotMatrix, TStrings* list);
