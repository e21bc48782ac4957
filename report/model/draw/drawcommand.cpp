/*
 * Implements the state that draw commands share, their links to other components, and their reset
 * for another use. The band and the click target are backed by free notifications: the setters
 * change the field and then call Track, and Notification clears whatever is being freed.
 * ResetForReuse restores the initial values but parks the old references with their links intact,
 * so that giving the same component again needs no new registration. ReleaseParkedLinks afterwards
 * drops the links nobody claimed. The RTTI class at the end offers some of the properties by name.
 */
#include "report/model/draw/drawcommand.h"

#include "platform/core/classcast.h"
#include "report/foundation/borders.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TppDrawCommand) {
    b.Property("Left", &TppDrawCommand::Left, &TppDrawCommand::SetLeft);
    b.Property("Top", &TppDrawCommand::Top, &TppDrawCommand::SetTop);
    b.Property("Width", &TppDrawCommand::Width, &TppDrawCommand::SetWidth);
    b.Property("Height", &TppDrawCommand::Height, &TppDrawCommand::SetHeight);
    b.Property("Border", &TppDrawCommand::Border, &TppDrawCommand::SetBorder)
        .Stored(&TppDrawCommand::BorderStored);
    b.Property("Clickable", &TppDrawCommand::Clickable, &TppDrawCommand::SetClickable)
        .Default(false);
    // The defaults given here equal the members' initial values and those ResetFields restores;
    // they have to change together.
    b.Property("DataType", &TppDrawCommand::DataType, &TppDrawCommand::SetDataType)
        .Default(dtString);
}

TppDrawCommand::TppDrawCommand(TComponent* owner)
    : TppRelative(owner), border_(new TppBorder(this)) {}

void TppDrawCommand::BeforeDestruction() {
    ReleaseParkedLinks();
    // Leaves the page through SetParent(nullptr).
    inherited::BeforeDestruction();
    Track(band_, nullptr);
    band_ = nullptr;
    SetOnClick(nullptr);
    FreeAndNil(border_);
}

bool TppDrawCommand::BorderStored() const {
    return border_->Visible();
}

void TppDrawCommand::SetBorder(TppBorder* value) {
    // Nobody hears of a command's border changing: an equal one, as a reused command
    // mostly has, needs no copy (the copy would make the old positions the previous ones).
    if (value && !BorderSettledAs(*value)) border_->Assign(value);
}

bool TppDrawCommand::BorderSettledAs(const TppBorder& value) const {
    // Equal values alone are not enough. While the previous positions differ from the current
    // ones, even a copy of an equal border has an effect, so callers must not skip it.
    return border_->PreviousBorderPositions() == border_->BorderPositions() &&
           border_->HasValuesOf(value);
}

void TppDrawCommand::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TppDrawCommand::Track(TComponent* oldRef, TComponent* newRef) {
    if (oldRef == newRef) return;
    // A component may stand in two roles (band and click target); keep the link while
    // either still refers to it.
    if (oldRef && !RefersTo(oldRef) &&
        std::find(parked_.begin(), parked_.end(), oldRef) == parked_.end())
        oldRef->RemoveFreeNotification(this);
    if (!newRef) return;
    auto parked = std::find(parked_.begin(), parked_.end(), newRef);
    if (parked != parked_.end()) {
        // Still linked.
        *parked = nullptr;
        return;
    }
    // The flag then tells only of links others made with the command (ResetForReuse).
    const bool flagged = ComponentState().Contains(csFreeNotification);
    newRef->FreeNotification(this);
    // Registering can set the flag on this command as well. Left set, it would make ResetForReuse
    // refuse any command that was ever given a band or a click target.
    if (!flagged) ExcludeState(csFreeNotification);
}

bool TppDrawCommand::RefersTo(const TComponent* component) const {
    return component &&
           (component == band_ || component == onClick_.Target() || component == ExtraReference());
}

void TppDrawCommand::Park(TComponent* ref) {
    // A component that was both band and click target takes a single slot: the second call finds
    // it parked and returns.
    if (!ref || std::find(parked_.begin(), parked_.end(), ref) != parked_.end()) return;
    auto free = std::find(parked_.begin(), parked_.end(), nullptr);
    // With no slot free the link is dropped at once, and Track registers anew if the component
    // comes back.
    if (free != parked_.end())
        *free = ref;
    else
        ref->RemoveFreeNotification(this);
}

void TppDrawCommand::ReleaseParkedLinks() {
    for (TComponent*& ref : parked_) {
        TComponent* old = ref;
        // The slot is emptied along with the link. A component left in it would look still linked
        // to Track, which would then register nothing.
        ref = nullptr;
        if (old && !RefersTo(old)) old->RemoveFreeNotification(this);
    }
}

bool TppDrawCommand::ResetForReuse() {
    // The base answers null for ReusableClass, so a class must opt in by naming itself. The
    // command must also have left its page and parent beforehand.
    if (ReusableClass() != ClassType() || page_ || Parent() || GetChildCount() > 0) return false;
    // Anything that asked to hear of the command's end keeps it as it is.
    if (ComponentState().Contains(csFreeNotification) || ComponentCount() > 0) return false;
    // ResetFields does not restore these settings. A command that has one of them is turned down,
    // so that it cannot carry the setting into its next use.
    if (!Name().isEmpty() || NotifyLinkCount() > 0 || EventSubscriberCount() > 0 ||
        !GetUserName().isEmpty() || EventMask().any() || DesignState() != 0 ||
        GetComponentDesigner() || OnNotify() || OnEventNotify() || ChildType() != 0 ||
        OrderedChildren() || IsDesigning())
        return false;
    ResetFields();
    return true;
}

void TppDrawCommand::ResetBorder() {
    // Never freed: compared against from any generating thread until the process ends.
    static const TppBorder* const defaults = new TppBorder(nullptr);
    // Most commands still have the default border, which makes this comparison the usual end of
    // the reset.
    if (BorderSettledAs(*defaults)) return;
    TppBorder fresh(nullptr);
    border_->Assign(&fresh);
    // The copy has just made the old positions the previous ones. Until they are acknowledged,
    // BorderSettledAs fails and a later SetBorder would copy even an equal border.
    border_->AcknowledgePositions();
}

void TppDrawCommand::ResetFields() {
    left_ = top_ = width_ = height_ = 0;
    ResetBorder();
    clickable_ = false;
    dataType_ = dtString;
    TComponent* band = band_;
    // Each reference is cleared before it is parked, so that RefersTo no longer counts it as in
    // use.
    band_ = nullptr;
    Park(band);
    // A click target that is no component gives null here, which Park ignores; such a target never
    // had a link.
    auto* target = ClassCast<TComponent>(onClick_.Target());
    onClick_ = nullptr;
    Park(target);
    printableRect_ = TRect();
    drawLeft_ = drawRight_ = drawTop_ = drawBottom_ = 0;
    expansionKey_.clear();
    redrawPage_ = false;
    SetTag(0);
    SetDesignInfo(0);
}

void TppDrawCommand::SetBand(TComponent* band) {
    TComponent* old = band_;
    // The field changes before Track runs, because Track asks RefersTo whether the old component
    // is still in use and would otherwise find it here and keep the link.
    band_ = band;
    Track(old, band);
}

void TppDrawCommand::SetOnClick(const TNotifyEvent& handler) {
    // The old target must be read before the handler is overwritten. A handler whose target is no
    // component is stored without a link.
    auto* oldTarget = ClassCast<TComponent>(onClick_.Target());
    onClick_ = handler;
    Track(oldTarget, ClassCast<TComponent>(handler.Target()));
}

void TppDrawCommand::DoOnClick() {
    if (onClick_) onClick_(this);
}

TRect TppDrawCommand::GetDrawRect() const {
    return TRect{drawLeft_, drawTop_, drawRight_, drawBottom_};
}

void TppDrawCommand::SetDrawRect(const TRect& rect) {
    drawLeft_ = rect.Left;
    drawRight_ = rect.Right;
    drawTop_ = rect.Top;
    drawBottom_ = rect.Bottom;
}

void TppDrawCommand::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // The band and the click target are tested separately, since one component may be both.
    if (component == band_) band_ = nullptr;
    if (component && component == onClick_.Target()) onClick_ = nullptr;
    // A freed component must leave its slot too, or ReleaseParkedLinks would later call into it.
    for (TComponent*& ref : parked_)
        if (ref == component) ref = nullptr;
}

void TppDrawCommand::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppDrawCommand*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // The band and the handler go through their setters, so this command gets links of its own.
    // The page, the printable rectangle and RedrawPage are not copied.
    SetBand(other->band_);
    clickable_ = other->clickable_;
    dataType_ = other->dataType_;
    SetDrawRect(other->GetDrawRect());
    expansionKey_ = other->expansionKey_;
    height_ = other->height_;
    left_ = other->left_;
    SetOnClick(other->onClick_);
    SetTag(other->Tag());
    top_ = other->top_;
    width_ = other->width_;
    border_->Assign(other->border_);
}

bool TppDrawCommand::Draw(TppDevice* device) {
    return device && device->DrawCommand(this);
}

bool TppDrawCommand::IsEqual(const TppDrawCommand* other) const {
    return other && left_ == other->left_ && height_ == other->height_ && top_ == other->top_ &&
           width_ == other->width_;
}

void TppDrawCommand::SetPage(TppPage* page) {
    // page_ is not written here; it changes through the page's RemoveDrawCommand and
    // AddDrawCommand. Leaving comes first, so the command is never listed on two pages.
    if (page_) page_->RemoveDrawCommand(this);
    if (page) page->AddDrawCommand(this);
}

void TppDrawCommand::SetParent(TppRelative* parent) {
    if (auto* page = dynamic_cast<TppPage*>(parent)) {
        SetPage(page);
        return;
    }
    // Any parent that is not a page, null included, takes the command off its page first.
    // SetParent(nullptr) therefore detaches it from both page and parent.
    if (page_) SetPage(nullptr);
    inherited::SetParent(parent);
}

// --- TraTppDrawCommandRTTI ------------------------------------------------------------------

RL_DEFINE_CLASS(TraTppDrawCommandRTTI) {}

TClass TraTppDrawCommandRTTI::DescribedClass() const {
    return TppDrawCommand::StaticClass();
}

bool TraTppDrawCommandRTTI::GetPropDescription(TClass cls, const QString& name,
                                               TraPropDescription& desc) const {
    if (raSameName(name, "Page"))
        InitClassPropRec(desc, QStringLiteral("Page"), TppPage::StaticClass(), false);
    else if (raSameName(name, "Clickable"))
        InitPropRec(desc, QStringLiteral("Clickable"), daBoolean, true);
    else if (raSameName(name, "RedrawPage"))
        InitPropRec(desc, QStringLiteral("RedrawPage"), daBoolean, false);
    else
        return inherited::GetPropDescription(cls, name, desc);
    return true;
}

bool TraTppDrawCommandRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* c = dynamic_cast<TppDrawCommand*>(obj);
    if (!c) return inherited::GetPropValue(obj, name, value);
    // Stored as a TObject pointer because SetPropValue reads it with get_if, which matches the
    // exact type only.
    if (raSameName(name, "Page"))
        value = static_cast<TObject*>(c->Page());
    else if (raSameName(name, "Clickable"))
        value = c->Clickable();
    else if (raSameName(name, "RedrawPage"))
        value = c->RedrawPage();
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

bool TraTppDrawCommandRTTI::SetPropValue(TObject* obj, const QString& name,
                                         const TraValue& value) const {
    auto* c = dynamic_cast<TppDrawCommand*>(obj);
    if (!c) return inherited::SetPropValue(obj, name, value);
    if (raSameName(name, "Page")) {
        const auto* o = std::get_if<TObject*>(&value);
        if (!o) return false;
        auto* page = dynamic_cast<TppPage*>(*o);
        // A null object is accepted and detaches the command; an object that is not a page is
        // refused before anything changes.
        if (*o && !page) return false;
        c->SetPage(page);
        return true;
    }
    if (raSameName(name, "RedrawPage")) {
        // Only a real bool is taken; a number such as 1 is refused, not converted.
        const auto* b = std::get_if<bool>(&value);
        if (!b) return false;
        c->SetRedrawPage(*b);
        return true;
    }
    // Refused here instead of being passed on, in line with the read-only mark in
    // GetPropDescription.
    if (raSameName(name, "Clickable")) return false;
    return inherited::SetPropValue(obj, name, value);
}
