/*
 * Builds small report trees for the designer's tests and gives the fixture classes their published
 * properties and registration. The Make functions give a new component the band's owner as its
 * own, so the band must not be null, and put it on the band once it is named. Font changes go
 * through one helper that brackets the change with the two notifications. Region and sub-report
 * free what they hold in BeforeDestruction, ahead of the inherited step, while their own fields
 * are still usable.
 */
#include "designer_fixtures.h"

#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"

#include <algorithm>

RL_DEFINE_CLASS(TdsReport) {}
RL_DEFINE_CLASS(TdsBand) {}
RL_DEFINE_CLASS(TdsDetailBand) {}
RL_DEFINE_CLASS(TdsFooterBand) {}
RL_DEFINE_CLASS(TdsSubReport) {}
RL_DEFINE_CLASS(TdsRegion) {}
RL_DEFINE_CLASS(TdsLabel) {
    b.Property("Caption", &TdsLabel::CaptionText, &TdsLabel::SetCaption);
    b.Property("Font", &TdsLabel::Font, &TdsLabel::SetFont);
    b.Property("Border", &TdsLabel::Border, &TdsLabel::SetBorder);
    b.Property("Transparent", &TdsLabel::Transparent, &TdsLabel::SetTransparent).Default(false);
    b.Property("Visible", &TdsLabel::Visible, &TdsLabel::SetVisible).Default(true);
}

namespace {

// Gives null for a band type other than header, detail or footer, so a report asking through
// GetBandClass must expect no class for those.
TClass DsBandClass(int bandType) {
    switch (bandType) {
    case ppbtHeader:
        return TdsBand::StaticClass();
    case ppbtDetail:
        return TdsDetailBand::StaticClass();
    case ppbtFooter:
        return TdsFooterBand::StaticClass();
    default:
        return nullptr;
    }
}

// Registering and unregistering both walk this one table, so a class added here takes part in
// both.
const TClass kClasses[] = {TdsReport::StaticClass(),     TdsBand::StaticClass(),
                           TdsDetailBand::StaticClass(), TdsFooterBand::StaticClass(),
                           TdsLabel::StaticClass(),      TdsRegion::StaticClass()};

} // namespace

void RegisterDsClasses() {
    for (TClass cls : kClasses)
        RegisterClass(cls);
}

void UnregisterDsClasses() {
    for (TClass cls : kClasses)
        UnRegisterClass(cls);
}

TppCustomReport* TdsReport::GetMainReport() {
    // Climbs the parent chain by recursion: a sub-report's child asks its parent, which has no
    // parent and answers with itself. The chain must not form a loop, or the call would not end.
    return ParentReport() ? ParentReport()->GetMainReport() : this;
}

TClass TdsReport::GetBandClass(int bandType) const {
    return DsBandClass(bandType);
}

// --- label ----------------------------------------------------------------------------------

TdsLabel* TdsLabel::Make(TppBand* band, const QString& name) {
    auto* label = NewObject<TdsLabel>(band->Owner());
    label->SetName(name);
    label->SetBounds(0, 0, 25400, 5000);
    label->SetBand(band);
    // Designed with its band, as its design control marks it.
    if (band->InDesignState(pppcDesigning)) label->IncludeDesignState(pppcDesigning);
    return label;
}

void TdsLabel::Announced(const char* name, const std::function<void()>& change) {
    PropertyChanging(QLatin1String(name));
    change();
    PropertyChanged();
}

void TdsLabel::ChangeFontSize(int size) {
    Announced("Font.Size", [this, size] { Font()->SetSize(size); });
}

void TdsLabel::ChangeFontStyle(TFontStyles style) {
    // The registry compares the names without regard to case.
    Announced("font.style", [this, style] { Font()->SetStyle(style); });
}

void TdsLabel::ChangeFontColor(TColor color) {
    Announced("Font.Color", [this, color] { Font()->SetColor(color); });
}

// --- region ---------------------------------------------------------------------------------

int TdsRegion::IndexOfObject(TppComponent* component) const {
    auto it = std::find(objects.begin(), objects.end(), component);
    return it == objects.end() ? -1 : static_cast<int>(it - objects.begin());
}

void TdsRegion::AddObject(TppComponent* component) {
    // Adding the same component twice keeps one entry, at its first position.
    if (IndexOfObject(component) < 0) objects.push_back(component);
}

void TdsRegion::RemoveObject(TppComponent* component) {
    objects.erase(std::remove(objects.begin(), objects.end(), component), objects.end());
}

void TdsRegion::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Walks a copy, so proc may change the list without invalidating the iteration.
    for (TppComponent* child : std::vector<TppComponent*>(objects))
        proc(child);
    inherited::GetChildren(proc, root);
}

void TdsRegion::SetBand(TppBand* band) {
    inherited::SetBand(band);
    // During destruction the children keep their band; BeforeDestruction frees them instead.
    if (IsDestroying()) return;
    for (TppComponent* child : std::vector<TppComponent*>(objects))
        child->SetBand(band);
}

void TdsRegion::BeforeDestruction() {
    while (!objects.empty()) {
        TppComponent* child = objects.back();
        child->Free();
        // Freeing the child may already have taken it off the list through RemoveObject. If the
        // pointer is still last, it is dropped here, by comparison alone, or the loop would free
        // the same child again.
        if (!objects.empty() && objects.back() == child) objects.pop_back();
    }
    inherited::BeforeDestruction();
}

// --- sub-report -----------------------------------------------------------------------------

TdsSubReport* TdsSubReport::Make(TppBand* band, const QString& name) {
    auto* sub = NewObject<TdsSubReport>(band->Owner());
    sub->SetName(name);
    sub->SetBand(band);
    // The child report belongs to the band's owner, not to this component, so either of the two
    // can be destroyed first.
    sub->child_ = NewObject<TdsReport>(band->Owner());
    sub->child_->SetName(name + QStringLiteral("Report"));
    sub->child_->EnsureDefaultBands();
    sub->child_->SetParentReport(band->Report());
    // Asks for the opRemove call in which Notification clears child_; without it the pointer would
    // outlive a child freed first.
    sub->child_->FreeNotification(sub);
    return sub;
}

void TdsSubReport::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == child_) child_ = nullptr;
}

void TdsSubReport::BeforeDestruction() {
    // If the owner has freed the child earlier, child_ is null by now and the child is not freed
    // twice.
    FreeAndNil(child_);
    inherited::BeforeDestruction();
}

// --- layout ---------------------------------------------------------------------------------

TdsLayout::TdsLayout() : form(NewObject<TComponent>(nullptr)), report(NewObject<TdsReport>(form)) {
    report->SetName(QStringLiteral("rptOrders"));
    report->EnsureDefaultBands();
    // Under design, as the designer's design controls mark a report they show.
    report->IncludeDesignState(pppcDesigning);
    // Comes after the report's design mark, because TdsLabel::Make reads the band's design state
    // once, when the label is made.
    header = report->GetBand(ppbtHeader, 0);
    label = TdsLabel::Make(header, QStringLiteral("lblTitle"));
    label->SetCaption(QStringLiteral("Orders"));
}

TdsLayout::~TdsLayout() {
    form->Free();
}
