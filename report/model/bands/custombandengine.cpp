#include "report/model/bands/custombandengine.h"

#include "report/model/bands/band.h"

#include <atomic>

namespace {
std::atomic<TClass> verticalClass{nullptr};
std::atomic<TClass> horizontalClass{nullptr};
} // namespace

void ppSetBandEngineClasses(TClass vertical, TClass horizontal) {
    verticalClass.store(vertical);
    horizontalClass.store(horizontal);
}

TClass ppVerticalBandEngineClass() {
    return verticalClass.load();
}

TClass ppHorizontalBandEngineClass() {
    return horizontalClass.load();
}

RL_DEFINE_CLASS(TppCustomBandEngine) {
    b.Abstract();
}

TppCustomBandEngine::TppCustomBandEngine(TComponent* owner) : TppCommunicator(owner) {}

void TppCustomBandEngine::SetBand(TppBand* band) {
    if (band_) RemoveNotifyLink(band_);
    band_ = band;
    if (band_) AddNotifyLink(band_);
}

void TppCustomBandEngine::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation == ppopRemove && communicator && communicator == band_) {
        band_ = nullptr;
        layout_.Clear();
    }
}

void TppCustomBandEngine::BeforeDestruction() {
    Destroying();
    SetBand(nullptr);
    inherited::BeforeDestruction();
}
