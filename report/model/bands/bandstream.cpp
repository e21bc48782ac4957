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
    auto length = [&](const char* key, int TppBand::*field) {
        const int value = this->*field;
        filer->DefineProperty(
            QString::fromLatin1(key),
            [this, field](TReader& reader) { this->*field = ppReadMMValue(reader); },
            [value](TWriter& writer) { writer.WriteInteger(value); },
            !ancestor || ancestor->*field != value);
    };
    length("mmBottomOffset", &TppBand::mmBottomOffset_);
    length("mmHeight", &TppBand::mmHeight_);
    length("mmPrintPosition", &TppBand::mmPrintPosition_);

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

// The list is rebuilt, not appended to: reading a band again must not repeat its entries.
// Entries go to the position their stored order names (a later one of the same order wins
// the slot); the rest follow in z-order.
void TppBand::OrderSaveList() {
    std::map<int, TppComponent*> slots;
    std::vector<TppComponent*> rest;
    for (TppComponent* object : objects_) {
        auto* text = dynamic_cast<IppSaveText*>(object);
        if (!text || !text->GetSave()) continue;
        const int order = text->GetSaveOrder();
        if (order >= 0 && order < GetObjectCount()) {
            if (auto it = slots.find(order); it != slots.end()) rest.push_back(it->second);
            slots[order] = object;
        } else {
            rest.push_back(object);
        }
    }
    saves_.clear();
    for (const auto& [order, object] : slots)
        saves_.push_back(object);
    saves_.insert(saves_.end(), rest.begin(), rest.end());
    for (int i = 0; i < GetSaveCount(); ++i)
        dynamic_cast<IppSaveText*>(saves_[static_cast<size_t>(i)])->MoveSaveOrder(i);
}

void TppBand::OrderVariableList() {
    if (variables_.empty()) return;
    std::map<int, TppComponent*> slots;
    std::vector<TppComponent*> rest;
    for (TppComponent* object : objects_) {
        auto* variable = dynamic_cast<IppCalcOrdered*>(object);
        if (!variable) continue;
        const int order = variable->GetCalcOrder();
        if (order >= 0 && order < GetObjectCount()) {
            if (auto it = slots.find(order); it != slots.end()) rest.push_back(it->second);
            slots[order] = object;
        } else {
            rest.push_back(object);
        }
    }
    variables_.clear();
    for (const auto& [order, object] : slots)
        variables_.push_back(object);
    variables_.insert(variables_.end(), rest.begin(), rest.end());
    for (int i = 0; i < GetVariableCount(); ++i)
        dynamic_cast<IppCalcOrdered*>(variables_[static_cast<size_t>(i)])->MoveCalcOrder(i);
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
