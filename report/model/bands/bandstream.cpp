// The band in the component stream: its lengths as extra values, the values older versions
// wrote, the order of the save and variable lists after reading, and the conversion of
// layouts stored by older versions.

#include "platform/streaming/filer.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <algorithm>
#include <map>

namespace {
TppReplaceObsoleteCalcsProc replaceObsoleteCalcs = nullptr;
} // namespace

void ppSetReplaceObsoleteCalcsProc(TppReplaceObsoleteCalcsProc proc) {
    replaceObsoleteCalcs = proc;
}

void TppBand::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppBand*>(filer->Ancestor());
    auto length = [&](const char* key, int TppBand::*field, int minimum = -ppMaxMMLength) {
        ppDefineMMProperty(filer, QString::fromLatin1(key), this->*field,
                           !ancestor || ancestor->*field != this->*field, minimum);
    };
    length("mmBottomOffset", &TppBand::mmBottomOffset_);
    // No band is lower than SetmmHeight keeps it.
    length("mmHeight", &TppBand::mmHeight_, 0);
    length("mmPrintPosition", &TppBand::mmPrintPosition_,
           static_cast<int>(mmPrintPositionRange().Least));

    filer->DefineProperty(
        QStringLiteral("OnPrint"),
        [this](TReader& reader) { legacyOnPrintName_ = reader.ReadIdent(); }, nullptr, false);
    auto dropIdent = [](TReader& reader) { reader.ReadIdent(); };
    filer->DefineProperty(QStringLiteral("OnSaveLineEnd"), dropIdent, nullptr, false);
    filer->DefineProperty(QStringLiteral("OnSaveLineStart"), dropIdent, nullptr, false);
    auto dropValue = [](TReader& reader) { reader.SkipValue(); };
    filer->DefineProperty(QStringLiteral("Left"), dropValue, nullptr, false);
    filer->DefineProperty(QStringLiteral("Top"), dropValue, nullptr, false);
}

void TppBand::Loaded() {
    OrderSaveList();
    OrderVariableList();
    SyncPriorBounds();
    inherited::Loaded();
}

namespace {
// Rebuilds list from the objects that belong to it, not appending to it: reading a band
// again must not repeat its entries. Each goes to the position its stored order names (a
// later one of the same order wins the slot); the rest follow in z-order. Each then takes
// its final position as its order.
template <class I>
void RebuildInOrder(std::vector<TppComponent*>& list, const std::vector<TppComponent*>& objects,
                    bool (*belongs)(I*), int (I::*storedOrder)() const, void (I::*move)(int)) {
    std::map<int, TppComponent*> slots;
    std::vector<TppComponent*> rest;
    const int count = static_cast<int>(objects.size());
    for (TppComponent* object : objects) {
        auto* member = dynamic_cast<I*>(object);
        if (!member || !belongs(member)) continue;
        const int order = (member->*storedOrder)();
        if (order >= 0 && order < count) {
            if (auto it = slots.find(order); it != slots.end()) rest.push_back(it->second);
            slots[order] = object;
        } else {
            rest.push_back(object);
        }
    }
    list.clear();
    for (const auto& [order, object] : slots)
        list.push_back(object);
    list.insert(list.end(), rest.begin(), rest.end());
    for (size_t i = 0; i < list.size(); ++i)
        (dynamic_cast<I*>(list[i])->*move)(static_cast<int>(i));
}
} // namespace

void TppBand::OrderSaveList() {
    RebuildInOrder<IppSaveText>(
        saves_, objects_, [](IppSaveText* text) { return text->GetSave(); },
        &IppSaveText::GetStoredSaveOrder, &IppSaveText::MoveSaveOrder);
}

void TppBand::OrderVariableList() {
    if (variables_.empty()) return;
    RebuildInOrder<IppCalcOrdered>(
        variables_, objects_, [](IppCalcOrdered*) { return true; }, &IppCalcOrdered::GetCalcOrder,
        &IppCalcOrdered::MoveCalcOrder);
}

void TppBand::ConvertFromVersion(int version) {
    if (version < 1270 && report_ && report_->Owner()) {
        TComponent* owner = report_->Owner();
        TMethod method = owner->ClassType()->MethodAddress(owner, legacyOnPrintName_);
        BeforePrint = TNotifyEvent::FromMethod(method);
    }
    if (version < 2097 && report_)
        mmHeight_ =
            ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, static_cast<float>(mmHeight_));
    for (TppComponent* object : std::vector<TppComponent*>(objects_))
        object->ConvertVersion(version);
    if (version < 3000 && report_ && printHeight_ == phDynamic) {
        int lowest = 0;
        for (TppComponent* object : objects_)
            lowest = std::max(lowest, object->mmTop() + object->mmHeight());
        if (lowest != 0) mmBottomOffset_ = mmHeight_ - lowest;
    }
    if (version < 3999 && replaceObsoleteCalcs) replaceObsoleteCalcs(this);
}
