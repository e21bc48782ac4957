/*
 * Ties a printable component to its band, to an optional region and to an optional reset group.
 * SetBand and SetRegion keep both sides of a tie in step, then refit the component through
 * ApplyAnchors or announce its bounds. Questions about report, printer, language or designer go to
 * band_, with a fallback when there is none. The geometry setters hold coordinates to the band,
 * while ApplyAnchors compares the parent's present and prior bounds to move or fill.
 * BeforeDestruction undoes the ties, the band last because the designer is reached through it.
 */
#include "report/model/components/component.h"

#include "platform/core/classcast.h"
#include "platform/streaming/filer.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/model/bands/customband.h"
#include "report/model/components/regionintf.h"
#include "report/model/components/stretchable.h"
#include "report/model/customengine.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <algorithm>

RL_DEFINE_CLASS(TppComponent) {
    b.Abstract();
    b.Property("UserName", &TppComponent::GetUserName, &TppComponent::SetUserName,
               TypeInfoTComponentName());
}

TppComponent::TppComponent(TComponent* owner) : TppPrintable(owner) {}

TppCustomBand* TppComponent::GenerationBand() const {
    return ClassCast<TppCustomBand>(band_);
}

// SetRegion accepts nothing but components that implement IppRegion, so this cast is expected to
// give null just when there is no region.
IppRegion* TppComponent::RegionIntf() const {
    return dynamic_cast<IppRegion*>(region_);
}

// --- band and region ----------------------------------------------------------------------------

void TppComponent::SetBand(TppBand* band) {
    // The designer reached through the old band hears the end of the change it was told of,
    // also when the component leaves for no band (it is being freed).
    IppDesigner* announcedTo = GetDesigner();
    // Announced before band_ changes, while GetDesigner still leads through the old band.
    PropertyChanging(QStringLiteral("Band"));
    if (band_) band_->RemoveObject(this);
    band_ = band;
    if (band_) {
        SetUnits(band_->Units());
        band_->AddObject(this);
        // Within a region the region is the parent, so a change of band alone does not refit the
        // component.
        if (GetParent() == band_)
            ApplyAnchors();
        else
            NotifyBoundsChanged();
        if (band_->InDesignState(pppcShowData))
            IncludeDesignState(pppcShowData);
        else
            ExcludeDesignState(pppcShowData);
        // A type outside the known range leaves bandType_ as it was. Leaving for no band keeps
        // both stored numbers, which DefineProperties can still write.
        const int type = band_->GetBandType();
        if (type >= 0 && type < ppBandTypeCount) bandType_ = type;
        TppGroup* group = band_->GetGroup();
        groupNo_ = group ? group->GetGroupNo() : -1;
    }
    InvalidateDesignControl();
    // Works through the new band_, so it resets the report being joined; with no band it does
    // nothing.
    LayoutChanged();
    PropertyChanged();
    if (announcedTo && announcedTo != GetDesigner()) announcedTo->ObjectModified();
}

void TppComponent::SetRegion(TppComponent* region) {
    if (region && !dynamic_cast<IppRegion*>(region)) return;
    // A region inside itself, directly or through a region it holds, draws and lays out
    // without end.
    for (const TppComponent* holder = region; holder; holder = holder->region_)
        if (holder == this) return;
    PropertyChanging(QStringLiteral("Region"));
    // The old region drops the component while region_ still points to it; RegionLeft then clears
    // the field and the notify link, and does nothing if the field is already empty.
    if (IppRegion* old = RegionIntf()) old->RemoveObject(this);
    RegionLeft(region_);
    region_ = region;
    // The link pairs with RemoveNotifyLink in RegionLeft; Notify clears region_ when the region
    // announces its removal.
    if (region_) region_->AddNotifyLink(this);
    if (IppRegion* joined = RegionIntf()) joined->AddObject(this);
    if (ParentWidth() || ParentHeight())
        ApplyAnchors();
    else
        NotifyBoundsChanged();
    InvalidateDesignControl();
    LayoutChanged();
    PropertyChanged();
}

// Takes the region as an argument and ignores one that is not the current region, so a late or
// repeated call cannot cut a newer tie.
void TppComponent::RegionLeft(TppComponent* region) {
    if (!region || region != region_) return;
    region_ = nullptr;
    region->RemoveNotifyLink(this);
}

void TppComponent::SetResetGroup(TppGroup* group) {
    if (TppGroup* old = resetGroup_) {
        // Cleared before StopListeningTo because ListensTo answers yes for as long as resetGroup_
        // is the sender.
        resetGroup_ = nullptr;
        StopListeningTo(old);
        EventMask().reset(ppevAfterGroupBreak);
    }
    resetGroup_ = group;
    if (resetGroup_) {
        resetGroup_->AddEventSubscriber(this);
        // The mask bit goes with the subscription: set on joining a group, reset on leaving one.
        EventMask().set(ppevAfterGroupBreak);
    }
    PropertyChanged();
    LayoutChanged();
}

void TppComponent::SetParentDataPipeline(bool value) {
    parentDataPipeline_ = value;
    if (!band_ || !value) return;
    TppDataPipeline* reportPipeline = band_->GetReportDataPipeline();
    // The nested call ends there: SetDataPipeline finds the value equal to the report's pipeline
    // and leaves the flag alone.
    if (GetDataPipeline() != reportPipeline) SetDataPipeline(reportPipeline);
}

void TppComponent::SetDataPipeline(TppDataPipeline* value) {
    inherited::SetDataPipeline(value);
    if (IsReadingOrLoading() || InDesignState(pppcTemplateLoading)) return;
    // Choosing a pipeline other than the report's ends the following of the report. While loading
    // this is skipped, so the stored flag is not changed by a pipeline that arrives from the
    // stream.
    if (band_ && parentDataPipeline_ && value != band_->GetReportDataPipeline())
        SetParentDataPipeline(false);
}

void TppComponent::SetAnchors(TppAnchors value) {
    // Opposite edges together are refused without a message and the old anchors stay. ApplyAnchors
    // relies on this, as a later edge overwrites the coordinate of an earlier one.
    if ((value.Contains(atTop) && value.Contains(atBottom)) ||
        (value.Contains(atLeft) && value.Contains(atRight)))
        return;
    PropertyChanging(QStringLiteral("Anchors"));
    anchors_ = value;
    PropertyChanged();
    LayoutChanged();
}

void TppComponent::SetShiftWithParent(bool value) {
    TppAnchors anchors = anchors_;
    // Both edges change in one copy before SetAnchors sees it, since top and bottom together would
    // be refused.
    if (value) {
        anchors.Include(atBottom);
        anchors.Exclude(atTop);
    } else {
        anchors.Exclude(atBottom);
        anchors.Include(atTop);
    }
    SetAnchors(anchors);
}

TComponent* TppComponent::GetParent() const {
    if (region_) return region_;
    return band_;
}

TppComponent* TppComponent::GetNextSibling() const {
    if (!band_) return nullptr;
    const int index = band_->IndexOfObject(const_cast<TppComponent*>(this));
    if (index < 0 || index + 1 >= band_->GetObjectCount()) return nullptr;
    TppComponent* next = band_->GetObjects(index + 1);
    // Looks at the very next object in the band's order; when that one has another parent, the
    // answer is none.
    return next->GetParent() == GetParent() ? next : nullptr;
}

TRect TppComponent::GetParentBounds() const {
    // A region's bounds are in the same coordinates as the component's own, while a band starts at
    // 0, 0. Without a parent the component's own bounds stand in.
    if (region_)
        return TRect{region_->mmLeft(), region_->mmTop(), region_->mmLeft() + region_->mmWidth(),
                     region_->mmTop() + region_->mmHeight()};
    if (band_) return TRect{0, 0, band_->GetmmWidth(), band_->mmHeight()};
    return TRect{mmLeft(), mmTop(), mmLeft() + mmWidth(), mmTop() + mmHeight()};
}

TppBoundsRec TppComponent::GetPriorParentBounds() const {
    if (IppRegion* region = RegionIntf()) return region->GetPriorBounds();
    TppBoundsRec rec;
    if (band_) {
        const TRect& prior = band_->PriorBounds();
        // The prior bounds are kept as edges, but the record wants width and height: edges 10 and
        // 50 become left 10, width 40.
        rec =
            TppBoundsRec{prior.Left, prior.Top, prior.Right - prior.Left, prior.Bottom - prior.Top};
    }
    return rec;
}

void TppComponent::ApplyAnchors() {
    if (IsReadingOrLoading() || !GetParent()) return;
    const TRect now = GetParentBounds();
    const TppBoundsRec prior = GetPriorParentBounds();
    int left = mmLeft();
    int top = mmTop();
    int width = mmWidth();
    int height = mmHeight();
    if (anchors_.Contains(atLeft)) left = mmLeft() + (now.Left - prior.Left);
    if (anchors_.Contains(atTop)) top = mmTop() + (now.Top - prior.Top);
    if (anchors_.Contains(atRight)) left = mmLeft() + now.Right - (prior.Left + prior.Width);
    // The distance to the parent's bottom is kept. If a band grows from 20000 to 25000, a top of
    // 18000 becomes 18000 + 25000 - 20000 = 23000. The right edge works the same way for left.
    if (anchors_.Contains(atBottom)) top = mmTop() + now.Bottom - (prior.Top + prior.Height);
    // Filling the parent comes after the anchors, so it overrides what they gave for that
    // direction.
    if (ParentWidth()) {
        left = now.Left;
        width = now.Right - now.Left;
    }
    if (ParentHeight()) {
        top = now.Top;
        height = now.Bottom - now.Top;
    }
    // Goes through SetBounds because the single setters return at once when ParentWidth or
    // ParentHeight is set.
    if (!anchors_.Empty() || ParentWidth() || ParentHeight()) SetBounds(left, top, width, height);
}

void TppComponent::BringToFront() {
    PropertyChanging(QStringLiteral("BringToFront"));
    // Within a region the order is the region's own, so the band is asked just when there is no
    // region. SendToBack does the same.
    if (IppRegion* region = RegionIntf())
        region->BringObjectToFront(this);
    else if (band_)
        band_->BringToFront(this);
    PropertyChanged();
}

void TppComponent::SendToBack() {
    PropertyChanging(QStringLiteral("SendToBack"));
    if (IppRegion* region = RegionIntf())
        region->SendObjectToBack(this);
    else if (band_)
        band_->SendToBack(this);
    PropertyChanged();
}

int TppComponent::GetIndex() const {
    return band_ ? band_->IndexOfObject(const_cast<TppComponent*>(this)) : -1;
}

int TppComponent::GetParentIndex() const {
    // Inside a region this is the place in the region's list, which may differ from GetIndex, the
    // place in the band's list.
    if (IppRegion* region = RegionIntf())
        return region->IndexOfObject(const_cast<TppComponent*>(this));
    return GetIndex();
}

TppCommunicator* TppComponent::FindUserName(const QString& name) const {
    return ppFindReportObjectUserName(this, name);
}

TppCustomReport* TppComponent::GetReport() const {
    return band_ ? band_->Report() : nullptr;
}

TppCustomReport* TppComponent::GetMainReport() const {
    TppCustomReport* report = GetReport();
    return report ? report->GetMainReport() : nullptr;
}

bool TppComponent::GeneratingNewPage() const {
    // Without a band there is no page in progress to ask about, and the answer is yes.
    return band_ ? band_->IsNextPage() : true;
}

void TppComponent::ProcessMessages() {
    if (TppCustomReport* report = GetReport()) report->ProcessMessages();
}

bool TppComponent::ParentOverFlow() const {
    if (region_) return region_->OverFlow();
    TppCustomBand* band = GenerationBand();
    return band && band->GetOverFlow();
}

bool TppComponent::IsParentDynamic() const {
    // Every holder must be able to grow: a fixed band rules it out, and within a region that
    // region must also be a stretchable with Stretch set.
    if (!band_ || band_->PrintHeight() != phDynamic) return false;
    if (!region_) return true;
    auto* region = dynamic_cast<TppStretchable*>(region_);
    return region && region->Stretch();
}

// --- overrides ----------------------------------------------------------------------------------

TComponent* TppComponent::GetReportDesigner() const {
    TppCustomReport* report = GetReport();
    return report ? report->ReportDesigner() : nullptr;
}

int TppComponent::GetLanguageIndex() const {
    return band_ ? band_->GetLanguageIndex() : 0;
}

TObject* TppComponent::GetPrinter() const {
    // The cast gives both branches the same pointer type, TObject; without a band the shared
    // printer answers.
    return band_ ? band_->GetPrinter() : static_cast<TObject*>(ppGetSharedPrinter());
}

void TppComponent::SetmmLeft(int value) {
    // Its own left given again (the inspector, by name) is no move.
    if (ParentWidth() || value == mmLeft()) return;
    value = std::max(value, 0);
    // On a band 190000 wide a left of 200000 becomes 190000. The second comparison below then
    // drops a move that the limits have reduced to nothing.
    if (band_) value = std::min(value, band_->GetmmWidth());
    if (value == mmLeft()) return;
    inherited::SetmmLeft(value);
}

void TppComponent::SetmmTop(int value) {
    if (ParentHeight() || value == mmTop()) return;
    value = std::max(value, 0);
    // The lower limit holds while designing and not printing; at other times a top beyond the
    // band's present height is kept.
    if (band_ && InDesignState(pppcDesigning) && !GetPrinting())
        value = std::min(value, band_->mmHeight());
    if (value == mmTop()) return;
    inherited::SetmmTop(value);
}

void TppComponent::SetmmWidth(int value) {
    if (ParentWidth()) return;
    value = std::max(value, 0);
    if (value == mmWidth()) return;
    inherited::SetmmWidth(value);
}

void TppComponent::SetmmHeight(int value) {
    if (ParentHeight()) return;
    value = std::max(value, 0);
    if (value == mmHeight()) return;
    inherited::SetmmHeight(value);
}

void TppComponent::SetBounds(int left, int top, int width, int height) {
    // Only a coordinate being changed is held to the band: one a band or page too small
    // holds outside stays there until the user moves it.
    if (band_ && InDesignState(pppcDesigning) && !GetPrinting()) {
        // The inner max keeps the upper limit from falling below 0, since std::clamp is undefined
        // when the limits are crossed.
        if (top != mmTop()) top = std::clamp(top, 0, std::max(band_->mmHeight(), 0));
        if (left != mmLeft()) left = std::clamp(left, 0, std::max(band_->GetmmWidth(), 0));
    }
    inherited::SetBounds(left, top, width, height);
}

void TppComponent::SetParentWidth(bool value) {
    PropertyChanging(QStringLiteral("ParentWidth"));
    // The flag must be set before ApplyAnchors, which reads it to decide on filling. Switching it
    // off leaves the present width in place.
    inherited::SetParentWidth(value);
    if (value) ApplyAnchors();
    SendEventToSubscribers(this, ppevParentWidthChange, nullptr);
    PropertyChanged();
}

void TppComponent::SetParentHeight(bool value) {
    PropertyChanging(QStringLiteral("ParentHeight"));
    inherited::SetParentHeight(value);
    if (value) ApplyAnchors();
    SendEventToSubscribers(this, ppevParentHeightChange, nullptr);
    PropertyChanged();
}

TRect TppComponent::GetClientRect() const {
    if (!region_) return inherited::GetClientRect();
    const TRect own = GetSpBoundsRect();
    const TRect region = region_->GetSpBoundsRect();
    // Cut at the region's right and bottom edges. A component from 100 to 300 in a region ending
    // at 250 gets a width of 150; one that starts beyond the edge gets 0.
    const int right = std::min(own.Right, region.Right);
    const int bottom = std::min(own.Bottom, region.Bottom);
    return TRect{0, 0, std::max(right - own.Left, 0), std::max(bottom - own.Top, 0)};
}

void TppComponent::NotifyBoundsChanged() {
    // Bounds are passed on just for a component on a band that is being edited in the designer.
    if (band_ && IsEditedInDesigner()) inherited::NotifyBoundsChanged();
}

bool TppComponent::GetPrinting() const {
    return band_ && band_->IsMainReportPrinting();
}

void TppComponent::LayoutChanged() {
    // Called by the setters after a change that affects the layout, so the report does not go on
    // with results made from the old one.
    if (band_) band_->ResetReport();
}

IppDesigner* TppComponent::GetDesigner() const {
    return band_ ? band_->GetDesigner() : inherited::GetDesigner();
}

void TppComponent::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    command->SetBand(band_);
}

void TppComponent::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    // The pointer is dropped without calling back into the object, which is already on its way
    // out.
    if (communicator == region_)
        region_ = nullptr;
    else if (communicator == resetGroup_)
        resetGroup_ = nullptr;
}

bool TppComponent::ListensTo(const TppCommunicator* sender) const {
    return (sender && sender == resetGroup_) || inherited::ListensTo(sender);
}

// --- streaming ----------------------------------------------------------------------------------

void TppComponent::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppComponent*>(filer->Ancestor());
    const int bandType = bandType_;
    const int groupNo = groupNo_;
    filer->DefineProperty(
        QStringLiteral("BandType"),
        [this](TReader& reader) {
            const int value = reader.ReadInteger();
            // A band already joined has set its own type, which wins over the stored number.
            if (!band_) bandType_ = value;
        },
        [bandType](TWriter& writer) { writer.WriteInteger(bandType); },
        !ancestor || ancestor->ClassType() != ClassType() || ancestor->bandType_ != bandType);
    filer->DefineProperty(
        QStringLiteral("GroupNo"), [this](TReader& reader) { groupNo_ = reader.ReadInteger(); },
        [groupNo](TWriter& writer) { writer.WriteInteger(groupNo); },
        groupNo >= 0 && (!ancestor || ancestor->groupNo_ != groupNo));
    // Read but not written: a stored true becomes a bottom anchor in place of the top one, and a
    // stored false leaves the anchors as they are.
    filer->DefineProperty(
        QStringLiteral("ShiftWithParent"),
        [this](TReader& reader) {
            if (!reader.ReadBoolean()) return;
            TppAnchors anchors = anchors_;
            anchors.Exclude(atTop);
            anchors.Include(atBottom);
            SetAnchors(anchors);
        },
        nullptr, false);
}

void TppComponent::ReadState(TReader& reader) {
    TComponent* parent = reader.Parent();
    // The tie is made before inherited::ReadState, so the BandType reader can already find band_
    // set. The band is tested first, then a component that is a region.
    if (auto* band = dynamic_cast<TppBand*>(parent))
        SetBand(band);
    else if (auto* region = dynamic_cast<TppComponent*>(parent);
             region && dynamic_cast<IppRegion*>(region))
        SetRegion(region);
    inherited::ReadState(reader);
}

void TppComponent::BeforeDestruction() {
    Destroying();
    // Sent while band_ is still set, because GetDesigner reaches the designer through it.
    NotifyDesigner(ppdmComponentFree, ppDesignerMessageCode, this);
    if (IppRegion* region = RegionIntf()) region->RemoveObject(this);
    RegionLeft(region_);
    if (TppGroup* group = resetGroup_) {
        // Cleared first for the same reason as in SetResetGroup: ListensTo compares against this
        // field.
        resetGroup_ = nullptr;
        StopListeningTo(group);
    }
    // Takes the component out of the band's list and resets nothing further, as band_ is null by
    // the time LayoutChanged runs.
    if (band_) SetBand(nullptr);
    inherited::BeforeDestruction();
}
