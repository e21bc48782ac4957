/*
 * Keeps a report's bands, groups, engine, template, printer setup and page caches in step with one
 * another while the report is edited and until it is destroyed. Adding or removing a band, and
 * moving or removing a group, leads to SortBands, which orders the bands by the rank each one
 * gives, and to Reset. Changes also travel between reports: DumpCaches climbs to the parent
 * report, while PrinterSetupChanged and ForEachCacheable go down through the sub-reports on the
 * bands. The pipeline, the parent report and the cache managers are linked rather than owned, so
 * Notify clears the pipeline and parent pointers when those objects go. The engine class has to be
 * installed before a report is constructed, because the constructor makes the engine.
 */
#include "report/model/report/customreport.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/template/customtemplate.h"

#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <numeric>

namespace {
// Atomic, so that installing the class and constructing a report on different threads do not race
// on the pointer.
std::atomic<TClass> engineClass{nullptr};

template <class T> T* ItemAt(const std::vector<T*>& list, int index) {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return list[static_cast<size_t>(index)];
}

template <class T> int IndexInList(const std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A unit travels to the designer in place of an object, as a number.
TObject* UnitAsObject(TppUnitType unit) {
    // The pointer only carries the number: it addresses no object and must not be dereferenced or
    // freed.
    return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(unit));
}
} // namespace

void ppSetEngineClass(TClass cls) {
    engineClass.store(cls);
}

TClass ppEngineClass() {
    return engineClass.load();
}

RL_DEFINE_CLASS(TppCustomReport) {
    using R = TppCustomReport;
    // The defaults given here repeat the initial values of the fields in the class; change both
    // together, or a new report no longer starts with its declared defaults.
    b.Property("AutoStop", &R::AutoStop, &R::SetAutoStop).Default(true);
    b.Property("Columns", &R::Columns, &R::SetColumns).Default(1).Range(&R::ColumnsRange);
    // The range of each position the list holds.
    b.Property("ColumnPositions", &R::ColumnPositions, &R::SetColumnPositions)
        .Range(&R::ColumnPositionRange);
    b.Property("ColumnWidth", &R::GetColumnWidth, &R::SetColumnWidth)
        .Stored(false)
        .Range(&R::ColumnWidthRange);
    b.Property("DataPipeline", &R::DataPipeline, &R::SetDataPipeline);
    b.Property("NoDataBehaviors", &R::NoDataBehaviors, &R::SetNoDataBehaviors)
        .Default(TppNoDataBehaviors{ndBlankPage});
    b.Property("PageLimit", &R::PageLimit, &R::SetPageLimit).Default(0);
    b.Property("PassSetting", &R::PassSetting, &R::SetPassSetting).Default(psOnePass);
    b.Property("PrinterSetup", &R::PrinterSetup, &R::SetPrinterSetup);
    b.Property("SaveAsTemplate", &R::SaveAsTemplate, &R::SetSaveAsTemplate).Default(false);
    b.Property("Template", &R::Template, &R::SetTemplate);
    b.Property("Units", &R::Units, &R::SetUnits).Default(utInches);
    b.Field("OnEndColumn", &R::OnEndColumn);
    b.Field("OnEndFirstPass", &R::OnEndFirstPass);
    b.Field("OnEndPage", &R::OnEndPage);
    b.Field("OnEndSecondPass", &R::OnEndSecondPass);
    b.Field("OnNoData", &R::OnNoData);
    b.Field("OnStartColumn", &R::OnStartColumn);
    b.Field("OnStartFirstPass", &R::OnStartFirstPass);
    b.Field("OnStartPage", &R::OnStartPage);
    b.Field("OnStartSecondPass", &R::OnStartSecondPass);
    b.Field("OnSaveText", &R::OnSaveText);
}

TppCustomReport::TppCustomReport(TComponent* owner)
    : TppProducer(owner), storedColumnPositions_(new TStringList),
      workingColumnPositions_(new TStringList) {
    EventMask().set(ppevReport73);
    // Only the working list reports its changes; edits to the stored list do not reach
    // ColumnPositionsChanged.
    workingColumnPositions_->SetOnChange(
        TNotifyEvent(this, &TppCustomReport::ColumnPositionsChanged));
    template_ = dynamic_cast<TppCustomTemplate*>(ppReportTemplateClass()->Create(this));
    if (TClass cls = ppEngineClass()) {
        // The holder frees the new object if it turns out not to be a TppCustomEngine; engine_
        // then stays null, as it does when no class is installed. Other methods therefore test
        // engine_ before using it.
        TOwned<TObject> made(cls->Create(this));
        engine_ = dynamic_cast<TppCustomEngine*>(made.get());
        if (engine_) {
            made.release();
            engine_->EndPageHandler = TNotifyEvent(this, &TppCustomReport::EndPageHandler);
            engine_->SendPageHandler = TNotifyEvent(this, &TppCustomReport::SendPageHandler);
        }
    }
    PrinterSetup()->SetDocumentName(GetUserName());
}

// The order matters. The caches are emptied while the list of managers still exists, and dropping
// that list does not free the managers. The bands go before the engine because RemoveBand still
// calls engine_->BandRemoved, and the inherited step comes last, when the report's own parts are
// gone.
void TppCustomReport::BeforeDestruction() {
    Destroying();
    DumpCaches();
    cacheManagers_.reset();
    if (dataPipeline_) dataPipeline_->RemoveEventSubscriber(this);
    NotifyDesigner(ppdmReportFree, ppDesignerMessageCode, this);
    if (engine_ && engine_->Printing()) engine_->SetStopPrinting(true);
    FreeBandsAndGroups();
    FreeAndNil(storedColumnPositions_);
    FreeAndNil(workingColumnPositions_);
    FreeAndNil(engine_);
    FreeAndNil(template_);
    inherited::BeforeDestruction();
}

// --- settings -----------------------------------------------------------------------------------

void TppCustomReport::SetTemplate(TppCustomTemplate* value) {
    // The report keeps its own template object and takes over the settings alone, so the caller
    // still owns value. Null changes nothing.
    if (value && template_) template_->Assign(value);
}

void TppCustomReport::SetUnits(TppUnitType value) {
    // Set before the printer setup is touched, since PrinterSetupChanged writes units_ back into
    // the setup and would otherwise restore the old unit if it ran in between.
    units_ = value;
    PrinterSetup()->SetUnits(value);
    for (TppGroup* group : groups_)
        group->SetUnits(value);
    // Loops over a copy, here and in the similar loops below, so that a call which adds, removes
    // or sorts bands does not invalidate the iteration.
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->SetUnits(value);
    if (!Streaming()) NotifyDesigner(ppdmUnitsChange, ppDesignerMessageCode, UnitAsObject(value));
}

// --- bands and groups ---------------------------------------------------------------------------

TppBand* TppCustomReport::Bands(int index) const {
    return ItemAt(bands_, index);
}

int TppCustomReport::IndexOfBand(TppBand* band) const {
    return IndexInList(bands_, band);
}

TppGroup* TppCustomReport::Groups(int index) const {
    return ItemAt(groups_, index);
}

int TppCustomReport::IndexOfGroup(TppGroup* group) const {
    // The place this report last gave the group saves a search while it still holds.
    if (group) {
        // The remembered place is a hint, believed only when the list holds this very group there.
        // A place of -1, or one from another report, falls through to the search. The group is
        // read here, so it must still be alive.
        const int place = group->placeInReport_;
        if (place >= 0 && place < GroupCount() && groups_[static_cast<size_t>(place)] == group)
            return place;
    }
    return IndexInList(groups_, group);
}

// Call it after a change to groups_ with the lowest index that moved; groups before that index
// keep their numbers.
void TppCustomReport::NumberGroups(int from) {
    for (int i = std::max(from, 0); i < GroupCount(); ++i)
        groups_[static_cast<size_t>(i)]->placeInReport_ = i;
}

// A group type is answered by the group itself and may give null even for a valid index. For other
// types the first match in rank order wins.
TppBand* TppCustomReport::GetBand(int bandType, int groupIndex) const {
    if (bandType == ppbtGroupHeader || bandType == ppbtGroupFooter) {
        if (groupIndex < 0 || groupIndex >= GroupCount()) return nullptr;
        TppGroup* group = groups_[static_cast<size_t>(groupIndex)];
        return bandType == ppbtGroupHeader ? group->HeaderBand() : group->FooterBand();
    }
    if (bandType < 0 || bandType >= ppBandTypeCount) return nullptr;
    for (TppBand* band : bands_)
        if (band->GetBandType() == bandType) return band;
    return nullptr;
}

TClass TppCustomReport::GetBandClass(int bandType) const {
    QString name = ppBandClassName(bandType);
    return name.isEmpty() ? nullptr : GetClass(name);
}

// A band already listed is ignored, so calling this twice is harmless. The band must be appended
// at the end, because SortBands has a short path for a single misplaced last band. Subscribers are
// told after sorting and so find the band at its final index.
void TppCustomReport::AddBand(TppBand* band) {
    if (!band || IndexOfBand(band) >= 0) return;
    bands_.push_back(band);
    if (Owner() && band->Owner() != Owner()) band->ChangeOwner(Owner());
    SortBands();
    SendEventToSubscribers(band, ppevBandAdded, nullptr);
    Reset();
}

// Takes the band off the list without freeing it. The engine hears of it after the erase, when the
// band can no longer be found through the report.
void TppCustomReport::RemoveBand(TppBand* band) {
    int index = IndexOfBand(band);
    if (index < 0) return;
    bands_.erase(bands_.begin() + index);
    if (engine_) engine_->BandRemoved(band);
    SortBands();
    SendEventToSubscribers(band, ppevBandRemoved, nullptr);
    Reset();
}

void TppCustomReport::SortBands() {
    Reset();
    // Each rank is read once and kept parallel to bands_, so the comparisons below do not build
    // the strings again.
    std::vector<QString> ranks;
    ranks.reserve(bands_.size());
    for (TppBand* band : bands_)
        ranks.push_back(band->GetRank());
    const auto before = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    // A band added or removed leaves the others in order, so that this stays a pass over the
    // bands: equal ranks keep their order, a band just appended goes after its equals.
    size_t ordered = 1;
    // Counts the leading bands that are already in order. Starting at 1 covers an empty list and a
    // single band: neither enters the loop, and both return at the next test.
    while (ordered < ranks.size() && !before(ranks[ordered], ranks[ordered - 1]))
        ++ordered;
    if (ordered >= ranks.size()) return;
    if (ordered == ranks.size() - 1) {
        // Only the last band is out of place. With ranks A, C, D, B the scan stops at 3, the
        // search over A, C, D gives index 1, and B moves there: A, B, C, D. The search takes the
        // place after equal ranks, and the index stays valid after pop_back because ranks is not
        // changed.
        const auto place = std::upper_bound(ranks.begin(), ranks.end() - 1, ranks.back(), before);
        TppBand* band = bands_.back();
        bands_.pop_back();
        bands_.insert(bands_.begin() + (place - ranks.begin()), band);
        return;
    }
    // The general case sorts indexes instead of bands, so that ranks and bands_ stay matched
    // during the sort. Ranks C, A, B give the order 1, 2, 0. The stable sort keeps equal ranks in
    // their former order.
    std::vector<size_t> order(bands_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return before(ranks[a], ranks[b]); });
    std::vector<TppBand*> sorted;
    sorted.reserve(bands_.size());
    for (size_t i : order)
        sorted.push_back(bands_[i]);
    bands_.swap(sorted);
}

// The new group becomes the innermost one. No other group moves, so only the last place is
// numbered and GroupsReordered is not needed.
void TppCustomReport::AddGroup(TppGroup* group) {
    if (!group || IndexOfGroup(group) >= 0) return;
    groups_.push_back(group);
    NumberGroups(GroupCount() - 1);
    if (Owner() && group->Owner() != Owner()) group->ChangeOwner(Owner());
    Reset();
}

void TppCustomReport::RemoveGroup(TppGroup* group) {
    int index = IndexOfGroup(group);
    if (index < 0) return;
    groups_.erase(groups_.begin() + index);
    group->placeInReport_ = -1;
    // The groups behind the removed one have moved down by one, so numbering restarts at its old
    // index, before GroupsReordered lets the groups refresh their bands.
    NumberGroups(index);
    GroupsReordered();
    Reset();
}

// newIndex is the place the group has afterwards. Moving A from 0 to 2 in A, B, C, D first leaves
// B, C, D and then gives B, C, A, D; numbering restarts at 0, the lower of the two indexes. An
// index outside the list, or the current one, changes nothing. Reset is reached through SortBands.
void TppCustomReport::MoveGroup(TppGroup* group, int newIndex) {
    int index = IndexOfGroup(group);
    if (index < 0 || index == newIndex || newIndex < 0 || newIndex >= GroupCount()) return;
    groups_.erase(groups_.begin() + index);
    groups_.insert(groups_.begin() + newIndex, group);
    NumberGroups(std::min(index, newIndex));
    GroupsReordered();
}

// The bands are refreshed before sorting, since SortBands goes by the ranks they give, and the
// designer is told last, when the order is final. Both loops run over groups_ itself, so the calls
// made in them must not change that list.
void TppCustomReport::GroupsReordered() {
    for (TppGroup* g : groups_)
        g->RefreshBands();
    SortBands();
    for (TppGroup* g : groups_) {
        g->NotifyDesigner(ppdmComponentOrderChange, ppDesignerMessageCode, g->HeaderBand());
        g->NotifyDesigner(ppdmComponentOrderChange, ppDesignerMessageCode, g->FooterBand());
    }
}

void TppCustomReport::FreeBandsAndGroups() {
    // A group's bands go with their group.
    while (!bands_.empty()) {
        TppBand* band = bands_.back();
        // A group band is only taken off the list here; freeing it as well would destroy it twice
        // once its group is freed in the second loop.
        if (band->IsGroupBand())
            RemoveBand(band);
        else
            band->Free();
        // Guarantees progress: if the band is still listed, the loop would otherwise never end.
        // Only the address is compared, as the band may already be freed.
        if (!bands_.empty() && bands_.back() == band) bands_.pop_back();
    }
    while (!groups_.empty()) {
        TppGroup* group = groups_.back();
        group->Free();
        if (!groups_.empty() && groups_.back() == group) groups_.pop_back();
    }
}

void TppCustomReport::EnsureDefaultBands() {
    if (!bands_.empty()) return;
    BeginUpdate();
    // Runs even when making a band throws. EndUpdate has to come first, because SetModified is
    // ignored while an update is open.
    auto done = qScopeGuard([this] {
        EndUpdate();
        SetModified(true);
    });
    MakeDefaultBands();
}

void TppCustomReport::MakeDefaultBands() {
    // The column bits follow the column count on each call and the result is stored, so a set
    // given through SetDefaultBandSet does not keep its own choice for these two types.
    constexpr TppBandTypeSet columnBands = (1u << ppbtColumnHeader) | (1u << ppbtColumnFooter);
    if (columns_ < 2)
        defaultBandSet_ &= static_cast<TppBandTypeSet>(~columnBands);
    else
        defaultBandSet_ |= columnBands;
    for (int type = 0; type < ppBandTypeCount; ++type) {
        // Bit n selects type n: the initial set 273 is 256 + 16 + 1, which selects types 8, 4 and
        // 0. A type the report already has is skipped, so a second call makes no duplicates.
        if (!(defaultBandSet_ & (1u << type)) || GetBand(type, 0)) continue;
        // Group bands belong to a group and cannot be made on their own, even if their bits are
        // set.
        if (type == ppbtGroupHeader || type == ppbtGroupFooter) continue;
        TClass cls = GetBandClass(type);
        if (!cls) continue;
        if (auto* band = dynamic_cast<TppBand*>(ppCreateReportComponent(this, cls)))
            band->SetReport(this);
    }
}

TppRelative* TppCustomReport::FindModule(TClass cls) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (cls && GetChild(i)->InheritsFrom(cls)) return GetChild(i);
    return nullptr;
}

bool TppCustomReport::FindComponentByName(const QString& name, int& bandIndex,
                                          int& componentIndex) const {
    // The caller's indexes are written on a hit or at the very end. 0 and 0 can also be a real
    // position, so the returned flag decides.
    for (int b = 0; b < BandCount(); ++b) {
        int index = 0;
        if (bands_[static_cast<size_t>(b)]->FindObjectByName(name, index)) {
            bandIndex = b;
            componentIndex = index;
            return true;
        }
    }
    bandIndex = 0;
    componentIndex = 0;
    return false;
}

// --- tree and ownership -------------------------------------------------------------------------

void TppCustomReport::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Group bands are left out and their group is passed instead, after all the other bands.
    for (TppBand* band : std::vector<TppBand*>(bands_))
        if (!band->IsGroupBand()) proc(band);
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        proc(group);
    inherited::GetChildren(proc, root);
}

// The report changes owner first, so Owner() already gives the new one while the groups and bands
// follow.
void TppCustomReport::ChangeOwner(TComponent* newOwner) {
    if (newOwner == Owner()) return;
    inherited::ChangeOwner(newOwner);
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        group->ChangeOwner(newOwner);
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->ChangeOwner(newOwner);
    template_->SetRoot(newOwner);
}

void TppCustomReport::ForEachSubReport(
    const std::function<void(TComponent* subReport)>& callback) const {
    // The callback gets the component, and callers may cast it to IppSubReport again without a
    // test, since that cast has just succeeded. The loop uses bands_ directly, so the callback
    // must not add or remove bands or objects.
    for (TppBand* band : bands_)
        for (int i = 0; i < band->GetObjectCount(); ++i)
            if (dynamic_cast<IppSubReport*>(band->GetObjects(i))) callback(band->GetObjects(i));
}

std::vector<TppCustomReport*> TppCustomReport::DirectChildReports() const {
    std::vector<TppCustomReport*> children;
    ForEachSubReport([&children](TComponent* sub) {
        // A sub-report without a child report is skipped, so the list can be shorter than the
        // number of sub-reports.
        if (TppCustomReport* child = dynamic_cast<IppSubReport*>(sub)->GetChildReport())
            children.push_back(child);
    });
    return children;
}

// --- page-state cache ---------------------------------------------------------------------------

void TppCustomReport::AddCacheManager(TppCacheManager* manager) {
    if (!manager) return;
    if (!cacheManagers_) cacheManagers_ = std::make_unique<std::vector<TppCacheManager*>>();
    // Each manager is held once, which keeps one notify link per entry for RemoveCacheManager to
    // undo.
    if (std::find(cacheManagers_->begin(), cacheManagers_->end(), manager) != cacheManagers_->end())
        return;
    cacheManagers_->push_back(manager);
    AddNotifyLink(manager);
}

void TppCustomReport::RemoveCacheManager(TppCacheManager* manager) {
    if (!cacheManagers_) return;
    auto it = std::find(cacheManagers_->begin(), cacheManagers_->end(), manager);
    if (it == cacheManagers_->end()) return;
    cacheManagers_->erase(it);
    RemoveNotifyLink(manager);
}

int TppCustomReport::CacheManagerCount() const {
    return cacheManagers_ ? static_cast<int>(cacheManagers_->size()) : 0;
}

void TppCustomReport::DumpCaches() {
    // Comes before the test for own managers: a report without any must still empty the caches of
    // the reports above it.
    if (parentReport_) parentReport_->DumpCaches();
    if (!cacheManagers_) return;
    // Works on a copy, so a manager that leaves the list while its pages are cut does not disturb
    // the loop.
    for (TppCacheManager* manager : std::vector<TppCacheManager*>(*cacheManagers_)) {
        manager->SetNotifyCacheReset(true);
        manager->TruncatePages(0);
    }
}

void TppCustomReport::ForEachCacheable(const std::function<void(TppCacheable*)>& callback) {
    if (engine_) callback(engine_);
    for (TppGroup* group : groups_)
        callback(group);
    for (TppBand* band : bands_) {
        callback(band);
        for (int i = 0; i < band->GetObjectCount(); ++i)
            callback(band->GetObjects(i));
    }
    // The recursion goes depth first, so a child's own children follow that child's bands before
    // the next child begins.
    for (TppCustomReport* child : DirectChildReports())
        child->ForEachCacheable(callback);
}

void TppCustomReport::GetCacheables(std::vector<TppCacheable*>& list) {
    list.clear();
    ForEachCacheable([&list](TppCacheable* c) { list.push_back(c); });
}

// --- notifications ------------------------------------------------------------------------------

void TppCustomReport::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    // Also when both are none: choosing no pipeline resets generation too.
    if (communicator == dataPipeline_) {
        if (operation == ppopRemove && communicator) {
            // The pipeline is going away, so the pointer is cleared directly. The stored name goes
            // too, or the report would keep naming a pipeline it no longer has, and AutoStop
            // returns to its default.
            DumpCaches();
            dataPipeline_ = nullptr;
            pipelineName_.clear();
            autoStop_ = true;
            Reset();
            NotifyDesigner(ppdmReportTreeChange, ppDesignerMessageCode, this);
        } else if (operation == ppopDataChange) {
            Reset();
        } else if (operation == ppopUserNameChange) {
            NotifyDesigner(ppdmReportTreeChange, ppDesignerMessageCode, this);
        }
    }
    // The object may be referred to in several ways at once: every one of them forgets it.
    if (operation != ppopRemove || !communicator) return;
    // No else between these tests: the same pipeline can serve both the report and the template's
    // database settings, and both must let go of it.
    if (communicator == parentReport_) parentReport_ = nullptr;
    if (template_ && communicator == static_cast<TppCommunicator*>(
                                         template_->DatabaseSettings()->DataPipeline()))
        template_->DatabaseSettings()->SetDataPipeline(nullptr);
}

void TppCustomReport::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    // Testing the sender for null first keeps an event without a sender from matching a report
    // without a pipeline.
    if (eventID != ppevReport73 || !sender || sender != dataPipeline_) return;
    TppCustomReport* main = GetMainReport();
    // While the main report prints, the cached pages are kept, since the pipeline may then be
    // changing because of the printing itself. A report with no main report empties its caches.
    if (!main || !main->Printing()) DumpCaches();
}

// --- printer setup hooks ------------------------------------------------------------------------

void TppCustomReport::SetPrinterSetup(TppPrinterSetup* value) {
    if (!value || value == PrinterSetup()) return;
    TOwned<TppPageDef> keptPageDef;
    // The old page and orientation are copied before the inherited call replaces them, as they
    // decide below how far the change reaches. While streaming nothing is kept, and the method
    // ends without calling either hook.
    TPrinterOrientation keptOrientation = PrinterSetup()->Orientation();
    if (!Streaming()) {
        keptPageDef.reset(NewObject<TppPageDef>());
        keptPageDef->Assign(PrinterSetup()->PageDef());
    }
    inherited::SetPrinterSetup(value);
    if (!keptPageDef) return;
    // With the same page and orientation only the setup is passed on; otherwise PageSizeChanged
    // does that and also resets the bands.
    if (keptPageDef->IsEqual(PrinterSetup()->PageDef()) &&
        keptOrientation == PrinterSetup()->Orientation())
        PrinterSetupChanged();
    else
        PageSizeChanged();
}

void TppCustomReport::PrinterSetupChanged() {
    // The new setup may carry another unit; the report's own unit wins.
    PrinterSetup()->SetUnits(units_);
    ForEachSubReport([this](TComponent* sub) {
        auto* subReport = dynamic_cast<IppSubReport*>(sub);
        if (!subReport->GetParentPrinterSetup()) return;
        // Goes through the child's SetPrinterSetup, so the child compares its own old page with
        // the new one and resets its bands only if they differ.
        if (TppCustomReport* child = subReport->GetChildReport())
            child->SetPrinterSetup(PrinterSetup());
    });
}

void TppCustomReport::PageSizeChanged() {
    PrinterSetupChanged();
    BandsChanged();
}

void TppCustomReport::ValidatePageDef(TppPageDef* newPageDef, bool& allowed) {
    if (!newPageDef) return;
    int newWidth = newPageDef->GetPrintableWidth();
    // Only a change of printable width asks; a change of height alone leaves allowed as the caller
    // set it.
    if (newWidth != PrinterSetup()->PageDef()->GetPrintableWidth())
        allowed = ConfirmDeleteBeyondWidth(newWidth, ppGetLanguageText(328));
}

void TppCustomReport::BandsChanged() {
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->Reset();
    NotifyDesigner(ppdmBandsChange, ppDesignerMessageCode, nullptr);
    Reset();
}

void TppCustomReport::LanguageChanged() {
    inherited::LanguageChanged();
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->LanguageChanged();
    template_->SetLanguageIndex(LanguageIndex());
    NotifyDesigner(ppdmLanguageChange, ppDesignerMessageCode, nullptr);
    ppNotifyAllLinks(this, this, ppopLanguageChange);
}
