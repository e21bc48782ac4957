// The report's link to the designer window, its editing state, and the names of the
// objects on it.

#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/foundation/namenumbers.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/customengine.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"
#include "report/model/template/customtemplate.h"

// --- designer link and editing state ------------------------------------------------------------

void TppCustomReport::SetReportDesigner(TComponent* designer) {
    if (designer == reportDesigner_) return;
    // Settled before the link changes. Only the main report loads a template, so the calls for
    // child reports below do not load it again.
    const bool loadTemplate = IsDesigning() && saveAsTemplate_ &&
                              !InDesignState(pppcTemplateLoading) && GetMainReport() == this;
    // The detach message goes out while the old window is still linked, the attach message once
    // the new one is in place.
    NotifyDesigner(ppdmDesignerDetach, ppDesignerMessageCode, this);
    // The free notification moves along with the link, so that Notification hears of the end of
    // the window now in use and not of a former one.
    if (reportDesigner_) reportDesigner_->RemoveFreeNotification(this);
    reportDesigner_ = designer;
    if (reportDesigner_) reportDesigner_->FreeNotification(this);
    // The template is loaded after the new link is set but before the attach message, so the
    // window is told of a report that is already filled.
    if (loadTemplate && designer) template_->Load();
    SetComponentDesigner(designer);
    NotifyDesigner(ppdmDesignerAttach, ppDesignerMessageCode, this);
    // Each child does the same for its own children, which carries the window down the whole tree.
    for (TppCustomReport* child : DirectChildReports())
        child->SetReportDesigner(designer);
}

void TppCustomReport::SetParentReport(TppCustomReport* report) {
    // The link to the old parent is dropped before the pointer is replaced. A null parent leaves
    // the designer link as it was.
    if (parentReport_) RemoveNotifyLink(parentReport_);
    parentReport_ = report;
    if (!parentReport_) return;
    AddNotifyLink(parentReport_);
    SetReportDesigner(parentReport_->ReportDesigner());
}

void TppCustomReport::SetModified(bool value) {
    // Neither true nor false gets through while streaming or between BeginUpdate and EndUpdate, so
    // the flag keeps its value from before.
    if (Streaming() || InDesignState(pppcUpdating)) return;
    modified_ = value;
}

void TppCustomReport::BeginUpdate() {
    // Calls may nest, and only the outermost pair acts. Two begins and two ends take the level
    // through 1, 2, 1 and 0, with one message at the first step and one at the last.
    if (++updateLevel_ != 1) return;
    IncludeDesignState(pppcUpdating);
    NotifyDesigner(ppdmBeginUpdate, ppDesignerMessageCode, this);
}

void TppCustomReport::EndUpdate() {
    // An end without a begin is ignored. Otherwise the level would fall below zero and the next
    // begin would not reach 1.
    if (updateLevel_ == 0) return;
    if (--updateLevel_ != 0) return;
    // The state is cleared before the message, so a designer that reacts to it no longer finds the
    // report updating.
    ExcludeDesignState(pppcUpdating);
    NotifyDesigner(ppdmEndUpdate, ppDesignerMessageCode, this);
}

void TppCustomReport::NotifyClear() {
    ppNotifyAllLinks(this, this, ppopClear);
}

// Visits the bands, then the groups, then the engine if there is one. The lists are copied so that
// a callback may change the originals. Components on the bands are not visited here.
void TppCustomReport::ForEachPart(const std::function<void(TppCommunicator*)>& callback) {
    for (TppBand* band : std::vector<TppBand*>(bands_))
        callback(band);
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        callback(group);
    if (engine_) callback(engine_);
}

void TppCustomReport::IncludeDesignState(TppDesignState flags) {
    // The report takes the flags before its parts do, so a part that asks the report already sees
    // the new state.
    inherited::IncludeDesignState(flags);
    ForEachPart([flags](TppCommunicator* part) { part->IncludeDesignState(flags); });
}

void TppCustomReport::ExcludeDesignState(TppDesignState flags) {
    inherited::ExcludeDesignState(flags);
    ForEachPart([flags](TppCommunicator* part) { part->ExcludeDesignState(flags); });
}

void TppCustomReport::NotifyDesigner(int message, int code, TObject* object) {
    // A designer window is not refreshed while the report generates.
    TppCustomReport* main = GetMainReport();
    // The main report's printing state decides, so a child report is silent too while the whole
    // job runs. A report without a main report still sends its messages.
    if (!main || !main->Printing()) inherited::NotifyDesigner(message, code, object);
}

// --- names ----------------------------------------------------------------------------------

void TppCustomReport::SetName(const QString& name) {
    // Kept as a copy, since the inherited call replaces the name that the prefixes are compared
    // with.
    const QString old = Name();
    inherited::SetName(name);
    // A report that had no name would otherwise prefix every name on it.
    if (InDesignState(pppcDesigning) && !old.isEmpty() && old != Name()) {
        // Swaps the old report name at the start of a name for the new one. Changing Report1 to
        // Sales turns Report1Label3 into SalesLabel3, and names without that prefix stay. The test
        // is case sensitive.
        auto rename = [&old, this](TComponent* c) {
            if (c->Name().startsWith(old)) c->SetName(Name() + c->Name().mid(old.size()));
        };
        for (TppGroup* group : std::vector<TppGroup*>(groups_))
            rename(group);
        for (TppBand* band : std::vector<TppBand*>(bands_))
            for (int i = 0; i < band->GetObjectCount(); ++i)
                rename(band->GetObjects(i));
    }
    NotifyDesigner(ppdmNameChange, ppDesignerMessageCode, this);
}

// Tells the parts that belong to one report from other communicators. The owner-wide searches use
// it to skip the parts of other reports. Null gives false.
bool ppIsReportObject(const TppCommunicator* communicator) {
    return dynamic_cast<const TppBand*>(communicator) ||
           dynamic_cast<const TppGroup*>(communicator) ||
           dynamic_cast<const TppComponent*>(communicator);
}

namespace {

TppCustomReport* ReportOfObject(const TppCommunicator* communicator) {
    if (auto* band = dynamic_cast<const TppBand*>(communicator)) return band->Report();
    if (auto* group = dynamic_cast<const TppGroup*>(communicator)) return group->Report();
    if (auto* component = dynamic_cast<const TppComponent*>(communicator))
        return component->GetReport();
    return nullptr;
}

} // namespace

TppCommunicator* TppCustomReport::FindUserName(const QString& name) const {
    return FindUserNameBesides(name, nullptr);
}

TppCommunicator* TppCustomReport::FindUserNameBesides(const QString& name,
                                                      const TppCommunicator* object) const {
    // Names are compared without regard to case. The object passed in is left out so that it does
    // not clash with its own name.
    auto matches = [&name, object](const TppCommunicator* c) {
        return c != object && c->GetUserName().compare(name, Qt::CaseInsensitive) == 0;
    };
    if (matches(this)) return const_cast<TppCustomReport*>(this);
    // Another report's band, component or group does not count here.
    auto outside = [object](const TppCommunicator* c) {
        return c != object && !ppIsReportObject(c);
    };
    // Without an owner there is no index to ask, so the bands, their components and the groups are
    // walked in order, and nothing outside the report is searched.
    if (!Owner()) {
        for (TppBand* band : bands_) {
            if (matches(band)) return band;
            for (int i = 0; i < band->GetObjectCount(); ++i)
                if (matches(band->GetObjects(i))) return band->GetObjects(i);
        }
        for (TppGroup* group : groups_)
            if (matches(group)) return group;
        return nullptr;
    }
    // The report gives its owner to every band, group and component that joins it, so the
    // owner's index of user names holds them all: a paste of many components asks for
    // each of them. Among several, the first band by band, then the groups.
    auto rank = [this](const TppCommunicator* c) -> std::pair<int, int> {
        // Pairs compare by first number, then by second. Band 2 itself is (2, -1) and comes before
        // its first component at (2, 0), while groups start with the band count and so follow
        // every band. The result is the same order as the walk above.
        if (auto* group = dynamic_cast<const TppGroup*>(c))
            return {BandCount(), IndexOfGroup(const_cast<TppGroup*>(group))};
        if (auto* band = dynamic_cast<const TppBand*>(c))
            return {IndexOfBand(const_cast<TppBand*>(band)), -1};
        // The static cast holds because ReportOfObject has let only bands, groups and components
        // through. The component must have a band, whose position is read next.
        auto* component = static_cast<const TppComponent*>(c);
        TppBand* band = component->Band();
        return {IndexOfBand(band), band->IndexOfObject(const_cast<TppComponent*>(component))};
    };
    TppCommunicator* found = nullptr;
    for (TComponent* c : Owner()->FindAliases(name)) {
        auto* comm = dynamic_cast<TppCommunicator*>(c);
        // Owners may hold several reports, so a match counts only if its report is this one.
        if (!comm || comm == object || comm == this || ReportOfObject(comm) != this) continue;
        if (!found || rank(comm) < rank(found)) found = comm;
    }
    // The rest of the owner is searched only when no part of this report has the name.
    return found ? found : FindUserNameInOwner(name, Owner(), outside);
}

void TppCustomReport::SettleUserName(TppCommunicator* object) {
    // A name that is already unique is kept. Otherwise the object gets its default name, and a
    // numbered one only if the default is taken as well.
    if (!object || !FindUserNameBesides(object->GetUserName(), object)) return;
    QString name = object->GetDefaultUserName();
    if (FindUserNameBesides(name, object)) name = GetUniqueUserName(object);
    object->SetUserName(name);
}

TppCommunicator* ppFindReportObjectUserName(const TppCommunicator* object, const QString& name) {
    // An object with a parent is looked up there. One without can only clash with things in its
    // owner that are not report parts.
    if (TppCommunicator* parent = object->GetParentCommunicator())
        return parent->FindUserName(name);
    return TppCommunicator::FindUserNameInOwner(
        name, object->Owner(), [](const TppCommunicator* c) { return !ppIsReportObject(c); });
}

QString TppCustomReport::GetUniqueUserName(TComponent* component) const {
    // Bands are not numbered here and keep the user name they have.
    if (auto* band = dynamic_cast<TppBand*>(component)) return band->GetUserName();
    // New names are the class name without its prefix plus a number. The numbers already used with
    // that base are collected first, and ppNextFreeNumber picks from them.
    const QString base = ppClassNameWithoutPrefix(component);
    std::vector<int> numbers;
    auto note = [&numbers, &base](const TComponent* c) {
        int n = 0;
        if (ppParseUserNameNumber(base, dynamic_cast<const TppCommunicator*>(c), n))
            numbers.push_back(n);
    };
    if (dynamic_cast<IppSubReport*>(component)) {
        // Sub-report names are unique across the whole report tree.
        std::function<void(const TppCustomReport*)> walk = [&](const TppCustomReport* report) {
            // The walk starts at this report and goes down through each subreport's child. It is
            // held in a std::function because a lambda cannot otherwise call itself by name.
            report->ForEachSubReport([&](TComponent* sub) {
                note(sub);
                if (TppCustomReport* child = dynamic_cast<IppSubReport*>(sub)->GetChildReport())
                    walk(child);
            });
        };
        walk(this);
    } else {
        // Other components compete only within this report, and only with objects of their class
        // or one derived from it. A null component leaves no class, so no numbers are collected.
        TClass cls = component ? component->ClassType() : nullptr;
        for (TppBand* band : bands_)
            for (int i = 0; i < band->GetObjectCount(); ++i)
                if (int n = 0; cls && band->GetObjects(i)->InheritsFrom(cls) &&
                               ppParseUserNameNumber(base, band->GetObjects(i), n))
                    numbers.push_back(n);
    }
    return base + QString::number(ppNextFreeNumber(numbers));
}

void TppCustomReport::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // A designer window that goes without detaching itself leaves no dangling link.
    if (operation == opRemove && component && component == reportDesigner_ &&
        component->IsDestroying()) {
        // The field is cleared directly, because SetReportDesigner would still send a message and
        // drop a notification on a window that is being destroyed. Child reports registered for
        // the notice themselves and clear their own links.
        reportDesigner_ = nullptr;
        SetComponentDesigner(nullptr);
    }
}
