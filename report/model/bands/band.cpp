/*
 * Holds the components of one report band and passes generation steps, language, units, design
 * state and pipeline changes on to them. A band joins a report through SetReport, which names it,
 * adds it and takes over the report's units and data display state. Lengths are kept in
 * thousandths of a millimetre and converted when read or set in other units. ChangeHeight puts a
 * new height to the subscribers, who may refuse it, then has the anchors applied and the report
 * reset. Some objects also stand in the save or variable list, and these must lose an object when
 * the main list does.
 */
#include "report/model/bands/band.h"
#include "report/model/bands/bandlayout.h"

#include "platform/core/classcast.h"
#include "platform/core/exceptions.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/stretchable.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/customreport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

QString ppRankKey(int number) {
    // Asked of every band at each band added or removed: the C library formats it faster.
    char key[16];
    // Padding to eight places makes text order follow number order for numbers from 0 to 99999999:
    // 9 sorts before 10 because its key has one more blank in front. The longest int takes 11
    // characters, so the buffer always holds the key and its terminator.
    const int length = std::snprintf(key, sizeof key, "%8d", number);
    return QString::fromLatin1(key, length);
}

QString ppRankKey(int first, int second) {
    char key[32];
    // The keys sort by first and then by second: 1 and 99 come before 2 and 10. Two ints take at
    // most 22 characters.
    const int length = std::snprintf(key, sizeof key, "%8d%8d", first, second);
    return QString::fromLatin1(key, length);
}

QString ppBandClassName(int bandType) {
    // The position in this table is the band type number, so 4 gives "TppDetailBand"; the order
    // must not change.
    static const char* const names[ppBandTypeCount] = {
        "TppHeaderBand", "TppTitleBand",       "TppColumnHeaderBand", "TppGroupHeaderBand",
        "TppDetailBand", "TppGroupFooterBand", "TppColumnFooterBand", "TppSummaryBand",
        "TppFooterBand", "TppPageStyle"};
    if (bandType < 0 || bandType >= ppBandTypeCount) return {};
    return QString::fromLatin1(names[bandType]);
}

RL_DEFINE_CLASS(TppBand) {
    using B = TppBand;
    b.Abstract();
    b.Field("AfterGenerate", &B::AfterGenerate);
    b.Field("AfterPrint", &B::AfterPrint);
    b.Field("BeforeGenerate", &B::BeforeGenerate);
    b.Field("BeforePrint", &B::BeforePrint);
    // Height is not stored but can still be read, which is how SetHeight comes to receive the
    // heights of older layouts.
    b.Property("Height", &B::GetHeight, &B::SetHeight).Stored(false);
    b.Property("Save", &B::Save, &B::SetSave).Default(false);
    b.Property("Visible", &B::Visible, &B::SetVisible).Default(true);
}

namespace {
template <class T> bool EraseFrom(std::vector<T*>& list, T* item) {
    // Removes the first match only. That is enough because the lists here take in an item once,
    // and the result tells the caller whether it was there at all.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

template <class T> int IndexIn(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class T> T* At(const std::vector<T*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}

} // namespace

TppBand::TppBand(TComponent* owner) : TppCacheable(owner) {}

void TppBand::AfterConstruction() {
    inherited::AfterConstruction();
    printCondition_ = GetDefaultPrintCondition();
    SyncPriorBounds();
}

bool TppBand::IsGroupBand() const {
    int type = GetBandType();
    return type == ppbtGroupHeader || type == ppbtGroupFooter;
}

bool TppBand::IsReadingOrLoading() const {
    return ComponentState().Contains(csReading) || IsLoading();
}

// --- report -------------------------------------------------------------------------------------

void TppBand::SetReport(TppCustomReport* report) {
    // The band leaves its old report first, even when the new one is the same. With null it ends
    // up in no report and keeps its caption and units.
    if (report_) report_->RemoveBand(this);
    report_ = report;
    if (!report_) return;
    // Named before it joins: the report's listeners make its strip and tree node as it does.
    SetCaption(GetDefaultCaption());
    report_->AddBand(this);
    SetUnits(report_->Units());
    // The width comes from the report, so the remembered bounds are taken again now that there is
    // one.
    SyncPriorBounds();
    // Set one way or the other, because the band may still carry the flag from a former report.
    if (report_->InDesignState(pppcShowData))
        IncludeDesignState(pppcShowData);
    else
        ExcludeDesignState(pppcShowData);
    if (IsReadingOrLoading()) return;
    // Read back by Undo in no report, its components kept their user names as stored; only
    // an object of this report that took one of them meanwhile makes it give way.
    for (TppComponent* object : objects_)
        report_->SettleUserName(object);
}

int TppBand::GetIndex() const {
    return report_ ? report_->IndexOfBand(const_cast<TppBand*>(this)) : -1;
}

int TppBand::GetLanguageIndex() const {
    return report_ ? report_->LanguageIndex() : 0;
}

bool TppBand::IsMainReportPrinting() const {
    if (!report_) return false;
    // Inside a subreport the main report's state counts; a report without a main one answers for
    // itself.
    TppCustomReport* main = report_->GetMainReport();
    return (main ? main : report_)->Printing();
}

void TppBand::ResetReport() {
    if (report_) report_->Reset();
}

bool TppBand::IsNextPage() const {
    if (!report_) return true;
    TppCustomReport* main = report_->GetMainReport();
    TppCustomEngine* engine = (main ? main : report_)->Engine();
    // Without an engine, as without a report above, the answer is true.
    return engine ? engine->IsNextPage() : true;
}

TObject* TppBand::GetPrinter() const {
    if (report_) return report_->GetPrinter();
    return ppGetSharedPrinter();
}

void TppBand::FailGeneration(const QString& message) const {
    EPrintError error(message);
    if (report_) {
        // The main report hears of the failure before the exception leaves. Control never returns
        // to the caller, and a band without a report just throws.
        TppCustomReport* main = report_->GetMainReport();
        (main ? main : report_)->GenerationFailed(error);
    }
    throw error;
}

// --- settings -----------------------------------------------------------------------------------

void TppBand::SetCaption(const QString& value) {
    caption_ = value;
    if (InDesignState(pppcDesigning)) SendEventToSubscribers(this, ppevBandCaptionChange, nullptr);
}

float TppBand::ToUnits(int mm) const {
    // Only printer pixels depend on a printer's resolution, so no printer is looked up for the
    // other units.
    return ppMMThousandthsToUnits(mm, units_, ppAxisVertical,
                                  units_ == utPrinterPixels ? GetPrinter() : nullptr);
}

TValueRange TppBand::RangeInUnits(const TValueRange& mmRange) const {
    return ppRangeInUnits(mmRange, units_, ppAxisVertical,
                          units_ == utPrinterPixels ? GetPrinter() : nullptr);
}

TValueRange TppBand::mmPrintPositionRange() {
    return {0, ppMaxMMLength};
}

int TppBand::FromUnits(float value) const {
    return ppUnitsToMMThousandths(units_, ppAxisVertical,
                                  units_ == utPrinterPixels ? GetPrinter() : nullptr, value);
}

float TppBand::GetHeight() const {
    return ToUnits(mmHeight_);
}

void TppBand::SetHeight(float value) {
    // Older layouts carried the height in screen pixels: kept as it came, converted later.
    if (ComponentState().Contains(csReading)) {
        // Reading bypasses ChangeHeight: no subscriber is asked, no anchor is applied and no
        // report is reset while the layout comes in.
        mmHeight_ = static_cast<int>(std::nearbyint(value));
        return;
    }
    ChangeHeight(FromUnits(value));
}

void TppBand::SyncPriorBounds() {
    priorBounds_ = TRect{0, 0, GetmmWidth(), mmHeight_};
}

void TppBand::SetmmHeight(int value) {
    // Unlike ChangeHeight, this asks and tells nobody. The bounds follow at once, so no difference
    // is left for a later Reset to pass on to anchored objects.
    mmHeight_ = std::max(value, 0);
    SyncPriorBounds();
}

void TppBand::ChangeHeight(int newHeight) {
    TraParamList validate;
    validate.AppendParam(QStringLiteral("NewHeight"), daInteger);
    validate.AppendParam(QStringLiteral("IsValid"), daBoolean, true);
    std::int32_t proposed = newHeight;
    bool valid = true;
    // The parameters point at these two locals, so a subscriber that writes to IsValid changes
    // valid here. The height stored below is newHeight and not proposed: a subscriber can refuse
    // the change but not adjust it.
    validate.SetParamValueAddress(0, &proposed);
    validate.SetParamValueAddress(1, &valid);
    SendEventToSubscribers(this, ppevValidateBandHeight, &validate);
    if (valid) {
        // Called while mmHeight_ still has the old value, so whoever records the state before the
        // change can read it.
        PropertyChanging(QStringLiteral("Height"));
        std::int32_t oldHeight = mmHeight_;
        // Anchored components move by the change when Reset applies their anchors.
        mmHeight_ = std::max(newHeight, 0);
        TraParamList changed;
        changed.AppendParam(QStringLiteral("OldHeight"), daInteger);
        changed.SetParamValueAddress(0, &oldHeight);
        SendEventToSubscribers(this, ppevBandHeightChange, &changed);
    }
    // Runs after a refusal as well. The anchors are applied before the report is reset and the
    // designer told, so both find the objects in their new places.
    Reset();
    ResetReport();
    PropertyChanged();
}

void TppBand::SetPrintHeight(TppPrintHeightType value) {
    if (value == printHeight_) return;
    printHeight_ = value;
    PropertyChanged();
    ResetReport();
}

void TppBand::SetPrintCount(int value) {
    // A negative count would never be reached.
    printCount_ = std::max(value, 0);
    // A count of 3 makes the condition counted and 0 brings the default back, whatever condition
    // was in force before. This happens during reading too; only the notices below are left out
    // then.
    printCondition_ = printCount_ != 0 ? ppPrintConditionCounted : GetDefaultPrintCondition();
    if (IsReadingOrLoading()) return;
    PropertyChanged();
    ResetReport();
}

void TppBand::SetSave(bool value) {
    save_ = value;
    // While a layout is read the value is stored and nothing more, so loading neither notifies the
    // designer from here nor resets the report. SetVisible follows the same rule.
    if (IsReadingOrLoading()) return;
    PropertyChanged();
    ResetReport();
}

void TppBand::SetVisible(bool value) {
    visible_ = value;
    if (IsReadingOrLoading()) return;
    PropertyChanged();
    ResetReport();
}

void TppBand::SetUnits(TppUnitType value) {
    units_ = value;
    for (TppComponent* object : objects_)
        object->SetUnits(value);
}

int TppBand::GetmmWidth() const {
    if (!report_) return 0;
    // A band that goes with the columns is as wide as one column once there are several; any other
    // has the printable width of the page. Without a printer setup or page definition the width is
    // 0.
    if (report_->Columns() > 1 && IsColumnAware()) return report_->mmColumnWidth();
    TppPrinterSetup* setup = report_->PrinterSetup();
    return setup && setup->PageDef() ? setup->PageDef()->GetPrintableWidth() : 0;
}

namespace {
int MMToScreen(int mm, int axis) {
    return static_cast<int>(
        std::nearbyint(ppMMThousandthsToUnits(mm, utScreenPixels, axis, nullptr)));
}
} // namespace

int TppBand::spHeight() const {
    return MMToScreen(mmHeight_, ppAxisVertical);
}

void TppBand::SetspHeight(int value) {
    ChangeHeight(
        ppUnitsToMMThousandths(utScreenPixels, ppAxisVertical, nullptr, static_cast<float>(value)));
}

int TppBand::spWidth() const {
    return MMToScreen(GetmmWidth(), 0);
}

int TppBand::spTop() {
    if (!InDesignState(pppcDesigning)) return 0;
    // The band does not keep its place on the design surface. A subscriber writes it into value
    // through the address given here, and 0 remains when none answers.
    TraParamList params;
    params.AppendParam(QStringLiteral("Value"), daInteger, true);
    std::int32_t value = 0;
    params.SetParamValueAddress(0, &value);
    SendEventToSubscribers(this, ppevGetBandTop, &params);
    return value;
}

void TppBand::SetspTop(int value) {
    if (!InDesignState(pppcDesigning)) return;
    TraParamList params;
    // Nothing is stored in the band: the new position only goes out with the event, and spTop asks
    // for it again.
    params.AppendParam(QStringLiteral("Value"), daInteger, true);
    std::int32_t top = value;
    params.SetParamValueAddress(0, &top);
    SendEventToSubscribers(this, ppevBandTopChange, &params);
}

int TppBand::mmTop() {
    if (!InDesignState(pppcDesigning)) return 0;
    // Worked out from whole screen pixels, so it is no finer than one pixel.
    return ppUnitsToMMThousandths(utScreenPixels, ppAxisVertical, nullptr,
                                  static_cast<float>(spTop()));
}

// --- objects ------------------------------------------------------------------------------------

TppComponent* TppBand::GetObjects(int index) const {
    return At(objects_, index);
}

int TppBand::IndexOfObject(TppComponent* object) const {
    // Asked for the objects in turn (the designer selecting all of them), the next one is
    // where the last one was found, plus one.
    const int count = static_cast<int>(objects_.size());
    // Both guesses are checked against the list, so lastFound_ may be out of date after an object
    // was moved or removed. After a find at 4, place 5 is tried, then 4 for the same object asked
    // again, and only then is the whole list searched.
    for (int guess : {lastFound_ + 1, lastFound_})
        if (guess >= 0 && guess < count && objects_[static_cast<size_t>(guess)] == object)
            return lastFound_ = guess;
    const int index = IndexIn(objects_, object);
    if (index >= 0) lastFound_ = index;
    return index;
}

TppCommunicator* TppBand::FindUserName(const QString& name) const {
    return ppFindReportObjectUserName(this, name);
}

bool TppBand::FindObjectByName(const QString& name, int& index) const {
    // Names are compared with regard to case, and index stays as it was when none matches.
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (objects_[static_cast<size_t>(i)]->Name() == name) {
            index = i;
            return true;
        }
    }
    return false;
}

void TppBand::AddObject(TppComponent* object) {
    if (!object || IndexOfObject(object) >= 0) return;
    objects_.push_back(object);
    // Band and objects share one owner; ChangeOwner keeps it so when the band moves later.
    if (object->Owner() != Owner()) object->ChangeOwner(Owner());
    // Both lists are filled ahead of the reading test below, so they also take in objects that
    // arrive with a layout. What follows that test is for objects added to a report already in
    // place.
    if (auto* text = dynamic_cast<IppSaveText*>(object); text && text->GetSave()) AddSave(object);
    if (dynamic_cast<IppCalcOrdered*>(object)) AddVariable(object);
    if (IsReadingOrLoading() || object->IsLoading() || object->ComponentState().Contains(csReading))
        return;
    // A stretching object can outgrow a band of fixed height, so a static band turns dynamic with
    // it.
    if (auto* s = dynamic_cast<TppStretchable*>(object);
        s && s->Stretch() && printHeight_ == phStatic)
        SetPrintHeight(phDynamic);
    // The user name is settled before the listeners and the designer are told, so they see the
    // final one.
    if (object->GetUserName().isEmpty())
        object->SetUserName(GetUniqueUserName(object));
    else if (report_)
        // A pasted copy, or one come from another report.
        report_->SettleUserName(object);
    ResetReport();
    SendEventToSubscribers(object, ppevComponentAdded, nullptr);
    NotifyDesigner(ppdmComponentAdd, ppDesignerMessageCode, object);
}

void TppBand::RemoveObject(TppComponent* object) {
    // An object that is not on the band ends the call here, so nobody hears of a removal that did
    // not happen.
    if (!EraseFrom(objects_, object)) return;
    EraseFrom(saves_, object);
    EraseFrom(variables_, object);
    // The layouts let go of the object before any listener runs.
    ObjectLeft(object);
    ResetReport();
    SendEventToSubscribers(object, ppevComponentRemoved, nullptr);
    NotifyDesigner(ppdmComponentRemove, ppDesignerMessageCode, object);
}

void TppBand::BringToFront(TppComponent* component) {
    if (!EraseFrom(objects_, component)) return;
    // The end of the list is the front and its beginning the back. The save and variable lists
    // keep their own order.
    objects_.push_back(component);
    component->SendEventToSubscribers(component, ppevBringToFront, nullptr);
    NotifyDesigner(ppdmComponentOrderChange, ppDesignerMessageCode, component);
    ResetReport();
}

void TppBand::SendToBack(TppComponent* component) {
    if (!EraseFrom(objects_, component)) return;
    objects_.insert(objects_.begin(), component);
    component->SendEventToSubscribers(component, ppevSendToBack, nullptr);
    NotifyDesigner(ppdmComponentOrderChange, ppDesignerMessageCode, component);
    ResetReport();
}

void TppBand::MoveObject(int currentIndex, int newIndex) {
    const int last = GetObjectCount() - 1;
    if (currentIndex < 0 || currentIndex > last || newIndex < 0) return;
    newIndex = std::min(newIndex, last);
    TppComponent* moved = objects_[static_cast<size_t>(currentIndex)];
    objects_.erase(objects_.begin() + currentIndex);
    // newIndex counts in the list without the moved object: moving 1 to 3 in A, B, C, D gives A,
    // C, D, B.
    objects_.insert(objects_.begin() + newIndex, moved);
    if (!InDesignState(pppcDesigning) || IsMainReportPrinting()) return;
    // Raising each object from the first changed place onward, in list order, leaves them stacked
    // as the list has them. For a move from 1 to 3 the objects at 1, 2 and 3 are raised in turn,
    // and the one at 0 stays beneath them.
    for (int i = std::min(currentIndex, newIndex); i <= last; ++i) {
        TppComponent* object = objects_[static_cast<size_t>(i)];
        object->SendEventToSubscribers(object, ppevBringToFront, nullptr);
    }
    NotifyDesigner(ppdmComponentOrderChange, ppDesignerMessageCode,
                   objects_[static_cast<size_t>(newIndex)]);
}

void TppBand::GetSubReports(std::vector<TppComponent*>& list) const {
    for (TppComponent* object : objects_)
        if (dynamic_cast<IppSubReport*>(object)) list.push_back(object);
}

// --- save list and variable list ----------------------------------------------------------------

TppComponent* TppBand::GetSaves(int index) const {
    return At(saves_, index);
}
int TppBand::IndexOfSave(TppComponent* text) const {
    return IndexIn(saves_, text);
}
void TppBand::AddSave(TppComponent* text) {
    if (text && IndexOfSave(text) < 0) saves_.push_back(text);
}
void TppBand::InsertSave(int index, TppComponent* text) {
    if (!text || IndexOfSave(text) >= 0) return;
    // A negative index inserts at the front and one past the end appends.
    index = std::clamp(index, 0, GetSaveCount());
    saves_.insert(saves_.begin() + index, text);
}
void TppBand::RemoveSave(TppComponent* text) {
    EraseFrom(saves_, text);
}

TppComponent* TppBand::GetVariables(int index) const {
    return At(variables_, index);
}
int TppBand::IndexOfVariable(TppComponent* variable) const {
    return IndexIn(variables_, variable);
}
void TppBand::AddVariable(TppComponent* variable) {
    if (variable && IndexOfVariable(variable) < 0) variables_.push_back(variable);
}
void TppBand::InsertVariable(int index, TppComponent* variable) {
    if (!variable || IndexOfVariable(variable) >= 0) return;
    index = std::clamp(index, 0, GetVariableCount());
    variables_.insert(variables_.begin() + index, variable);
}
void TppBand::RemoveVariable(TppComponent* variable) {
    EraseFrom(variables_, variable);
}

// --- data ---------------------------------------------------------------------------------------

TppDataPipeline* TppBand::GetReportDataPipeline() const {
    // The band's own pipeline goes before the report's.
    if (TppDataPipeline* own = DataPipeline()) return own;
    return report_ ? report_->DataPipeline() : nullptr;
}

void TppBand::ResolvePipelineReferences(TppDataPipelineList* list) {
    // A copy is walked, so an object that changes the band's list during the call does not upset
    // the loop. Other methods here that let objects rearrange themselves do the same.
    for (TppComponent* object : std::vector<TppComponent*>(objects_))
        object->ResolvePipelineReferences(list);
}

void TppBand::GetMissingDataReferences(QStringList& missing) {
    for (TppComponent* object : objects_)
        object->GetMissingDataReferences(missing);
}

void TppBand::DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                                   const QString& newName) {
    for (TppComponent* object : objects_)
        object->DataFieldNameChanged(pipeline, oldName, newName);
}

void TppBand::PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName) {
    for (TppComponent* object : std::vector<TppComponent*>(objects_))
        object->PipelineNameChanged(pipeline, oldName);
}

void TppBand::RetargetPipeline(TppDataPipeline* newPipeline, TppDataPipeline* oldPipeline) {
    for (TppComponent* object : std::vector<TppComponent*>(objects_)) {
        if (!object->IsDataAware() || !object->ParentDataPipeline()) continue;
        // An object with a pipeline of its own moves only when that is the old one. One without
        // takes the new pipeline if its field is empty or exists there; with a field "City" that
        // the new pipeline lacks it stays as it is. A null newPipeline therefore only clears the
        // references to the old one.
        if (TppDataPipeline* own = object->GetDataPipeline()) {
            if (own == oldPipeline) object->SetDataPipeline(newPipeline);
        } else if (newPipeline && (object->DataField().isEmpty() ||
                                   newPipeline->IndexOfFieldName(object->DataField()) >= 0)) {
            object->SetDataPipeline(newPipeline);
        }
    }
}

// --- generation hooks ---------------------------------------------------------------------------

void TppBand::Fire(const TNotifyEvent& handler, int eventID) {
    // The hold must exist before the handler runs, since afterwards the band itself may no longer
    // be there to ask.
    TComponentHold self(this);
    if (handler) handler(this);
    // A handler that freed the band leaves nothing to tell.
    if (!self.Freed()) SendEventToSubscribers(this, eventID, nullptr);
}

void TppBand::DoAfterGenerate() {
    Fire(AfterGenerate, ppevAfterGenerate);
}
void TppBand::DoAfterPrint() {
    Fire(AfterPrint, ppevBandAfterPrint);
}
void TppBand::DoBeforeGenerate() {
    Fire(BeforeGenerate, ppevBeforeGenerate);
}
void TppBand::DoBeforePrint() {
    Fire(BeforePrint, ppevBandBeforePrint);
}

void TppBand::Init() {
    for (TppComponent* object : objects_)
        object->Init();
}

void TppBand::StartPage() {
    for (TppComponent* object : objects_)
        object->StartPage();
}

void TppBand::PrepareLookAhead() {
    for (TppComponent* object : objects_)
        object->PrepareLookAhead();
}

void TppBand::EndLookAhead() {
    for (TppComponent* object : objects_)
        object->EndLookAhead();
}

void TppBand::EndReportGeneration() {
    for (TppComponent* object : objects_)
        object->EndReportGeneration();
}

void TppBand::Reset() {
    SendEventToSubscribers(this, ppevBandReset, nullptr);
    for (TppComponent* object : std::vector<TppComponent*>(objects_))
        object->ApplyAnchors();
    // Comes last, because it drops the old size. When the height goes from 10000 to 15000,
    // priorBounds_ still says 10000 while the anchors are applied; taken earlier, it would show
    // them no change.
    SyncPriorBounds();
}

void TppBand::LanguageChanged() {
    // The default caption depends on the language, and it replaces the caption the band has.
    SetCaption(GetDefaultCaption());
    for (TppComponent* object : objects_)
        object->LanguageChanged();
}

// --- overrides ----------------------------------------------------------------------------------

IppDesigner* TppBand::GetDesigner() const {
    return report_ ? report_->GetDesigner() : inherited::GetDesigner();
}

void TppBand::ChangeOwner(TComponent* newOwner) {
    if (newOwner == Owner()) return;
    inherited::ChangeOwner(newOwner);
    for (TppComponent* object : std::vector<TppComponent*>(objects_))
        object->ChangeOwner(newOwner);
}

void TppBand::IncludeDesignState(TppDesignState flags) {
    inherited::IncludeDesignState(flags);
    for (TppComponent* object : objects_)
        object->IncludeDesignState(flags);
}

void TppBand::ExcludeDesignState(TppDesignState flags) {
    // The objects come first here and last in IncludeDesignState, so the band has the flag for as
    // long as its objects are being switched.
    for (TppComponent* object : objects_)
        object->ExcludeDesignState(flags);
    inherited::ExcludeDesignState(flags);
}

void TppBand::PropertyChanged() {
    // Nothing is reported while the report prints, so a property that an event handler sets during
    // printing does not mark the layout as modified.
    if (!report_ || report_->Printing() || !InDesignState(pppcDesigning)) return;
    NotifyDesigner(ppdmPropertyChange, ppDesignerMessageCode, this);
    ObjectModified();
}

TComponent* TppBand::GetParentComponent() const {
    return report_;
}

void TppBand::SetParentComponent(TComponent* value) {
    // Any other parent, null included, is ignored; a band leaves its report through
    // SetReport(nullptr).
    if (auto* report = dynamic_cast<TppCustomReport*>(value)) SetReport(report);
}

void TppBand::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Objects inside a region are the region's children in the stream.
    for (TppComponent* object : std::vector<TppComponent*>(objects_))
        if (object->GetParentComponent() == this) proc(object);
    inherited::GetChildren(proc, root);
}

void TppBand::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Only a freed object leaves the lists: one that changes owner stays on the band.
    if (operation != opRemove || !component || !component->IsDestroying()) return;
    auto* object = ClassCast<TppComponent>(component);
    if (!object) return;
    // Clears the same lists as RemoveObject, but without events or a report reset, as the object
    // is already being destroyed.
    EraseFrom(objects_, object);
    EraseFrom(saves_, object);
    EraseFrom(variables_, object);
    ObjectLeft(object);
}

void TppBand::ObjectLeft(TppComponent* object) {
    // A layout may still refer to the object, so each one attached is told before the pointer goes
    // stale.
    for (TppBandLayout* layout : layouts_)
        layout->Forget(object);
}

void TppBand::AddLayout(TppBandLayout* layout) {
    if (std::find(layouts_.begin(), layouts_.end(), layout) == layouts_.end())
        layouts_.push_back(layout);
}

void TppBand::RemoveLayout(TppBandLayout* layout) {
    EraseFrom(layouts_, layout);
}

void TppBand::BeforeDestruction() {
    // The order matters: the band is marked first, the designer hears of it while the objects are
    // still there, then the objects go, then the layouts are detached, and the report is left
    // last.
    Destroying();
    NotifyDesigner(ppdmBandFree, ppDesignerMessageCode, this);
    // The last object first; an object that does not leave the list itself is taken out.
    while (!objects_.empty()) {
        TppComponent* object = objects_.back();
        object->Free();
        // Only the pointer is compared, since the object may be gone by now. Taking it out here
        // makes sure that the loop ends.
        if (!objects_.empty() && objects_.back() == object) objects_.pop_back();
    }
    saves_.clear();
    variables_.clear();
    std::vector<TppBandLayout*> layouts;
    // Swapped out first, because a layout that calls RemoveLayout while detaching would otherwise
    // erase from the list being walked.
    layouts.swap(layouts_);
    for (TppBandLayout* layout : layouts)
        layout->Detach();
    // Done ahead of the inherited part, so the report drops a band that is still whole.
    if (report_) SetReport(nullptr);
    inherited::BeforeDestruction();
}
