#pragma once
// The numbers default names carry ("Label12"), as plain integers: naming a new component
// reads every like component, so the numbers are not formatted and parsed again each time.

#include <QString>
#include <vector>

class TComponent;

// The numbers that the like components of owner carry after base (see ppGetUniqueName).
void ppCollectNameNumberValues(TComponent* owner, const QString& base, TComponent* component,
                               std::vector<int>& numbers);
// The lowest number above 0 not among numbers.
int ppNextFreeNumber(const std::vector<int>& numbers);
