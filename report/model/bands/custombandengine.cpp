/*
 * Keeps the two installed band engine classes in atomics that start null, so a lookup before
 * installation returns null and the detail band makes no band engine.
 */
#include "report/model/bands/custombandengine.h"

#include <atomic>

RL_DEFINE_CLASS(TppCustomBandEngine) {
    b.Abstract();
}

namespace {
std::atomic<TClass> verticalClass{nullptr};
std::atomic<TClass> horizontalClass{nullptr};
} // namespace

void ppSetBandEngineClasses(TClass vertical, TClass horizontal) {
    verticalClass.store(vertical);
    horizontalClass.store(horizontal);
}

TClass ppBandEngineClass(bool leftToRightColumns) {
    return leftToRightColumns ? horizontalClass.load() : verticalClass.load();
}
