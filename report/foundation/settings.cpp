/*
 * Publishes the properties of six settings classes, keeps their coupled values in step and
 * registers the classes for streaming. Published values go through getters and setters, so a
 * setter rule such as Visible needing Enabled applies to them too and depends on the order in
 * which they are set. The Assign methods write the fields directly and so take over a combination
 * as it stands. Preview settings announce changes through OnChange and outline settings through
 * their participant, both with an eye on whether the owner is being read; the other three tell
 * nobody.
 */
#include "report/foundation/settings.h"

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/outlineintf.h"
#include "report/foundation/registries.h"

#include <algorithm>

namespace {

// Null gives false, so settings without an owner behave as if nothing is being loaded.
bool BeingRead(const TComponent* c) {
    return c &&
           (c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading));
}

// The settings' own communicator. It has no link to itself, so it tells its notify
// handler of its own removal before going.
class TppSearchWalkieTalkie : public TppCommunicator {
    RL_CLASS(TppSearchWalkieTalkie, TppCommunicator)
public:
    TppSearchWalkieTalkie() : TppCommunicator(nullptr) {}
    void BeforeDestruction() override {
        // The handler runs before the inherited step, so when it throws that step is not reached.
        // A cleared handler is skipped, which lets the owning settings free this object without
        // protest.
        if (OnNotify()) OnNotify()(this, this, ppopRemove);
        inherited::BeforeDestruction();
    }
};

} // namespace

RL_DEFINE_CLASS(TppSearchWalkieTalkie) {}

// The declared defaults equal the field initialisers in the class; a change to one needs the same
// change in the other.
RL_DEFINE_CLASS(TppPreviewFormSettings) {
    b.Property("WindowState", &TppPreviewFormSettings::WindowState,
               &TppPreviewFormSettings::SetWindowState)
        .Default(wsNormal);
    b.Property("ZoomSetting", &TppPreviewFormSettings::ZoomSetting,
               &TppPreviewFormSettings::SetZoomSetting)
        .Default(zsWholePage);
    b.Property("ZoomPercentage", &TppPreviewFormSettings::ZoomPercentage,
               &TppPreviewFormSettings::SetZoomPercentage)
        .Default(100);
}

RL_DEFINE_CLASS(TppTextSearchSettings) {
    using S = TppTextSearchSettings;
    b.Property("CaseSensitive", &S::CaseSensitive, &S::SetCaseSensitive).Default(false);
    b.Property("DefaultString", &S::DefaultString, &S::SetDefaultString);
    // Listed ahead of Visible, whose setter tests enabled_ at the moment it is called.
    b.Property("Enabled", &S::Enabled, &S::SetEnabled);
    b.Property("ShowAll", &S::ShowAll, &S::SetShowAll).Default(false);
    b.Property("SearchFromCurrentPage", &S::SearchFromCurrentPage, &S::SetSearchFromCurrentPage)
        .Default(false);
    b.Property("Visible", &S::Visible, &S::SetVisible).Default(false);
    b.Property("WholeWord", &S::WholeWord, &S::SetWholeWord).Default(false);
}

RL_DEFINE_CLASS(TppBackgroundPrintSettings) {
    using S = TppBackgroundPrintSettings;
    // Enabled starts out false and SetActive turns true into false until that changes, so an
    // Active of true survives only if Enabled is set first.
    b.Property("Enabled", &S::Enabled, &S::SetEnabled).Default(false);
    b.Property("Active", &S::Active, &S::SetActive).Default(false);
}

RL_DEFINE_CLASS(TppPDFSettings) {
    using S = TppPDFSettings;
    b.Property("Author", &S::Author, &S::SetAuthor);
    b.Property("CompressionLevel", &S::CompressionLevel, &S::SetCompressionLevel)
        .Default(TppCompressionLevel::clDefault);
    b.Property("Keywords", &S::Keywords, &S::SetKeywords);
    b.Property("OpenPDFFile", &S::OpenPDFFile, &S::SetOpenPDFFile).Default(false);
    b.Property("ScaleImages", &S::ScaleImages, &S::SetScaleImages).Default(true);
    b.Property("Subject", &S::Subject, &S::SetSubject);
    b.Property("Title", &S::Title, &S::SetTitle);
}

RL_DEFINE_CLASS(TppOutlineSettings) {
    b.Property("CreateNode", &TppOutlineSettings::CreateNode, &TppOutlineSettings::SetCreateNode);
}

RL_DEFINE_CLASS(TppOutlineReportSettings) {
    using S = TppOutlineReportSettings;
    b.Property("CreatePageNodes", &S::CreatePageNodes, &S::SetCreatePageNodes);
    // With Enabled false, Visible ends up false whichever of the two is set first: SetEnabled
    // clears it and SetVisible refuses it.
    b.Property("Enabled", &S::Enabled, &S::SetEnabled);
    b.Property("Visible", &S::Visible, &S::SetVisible);
}

// --- preview form settings ---------------------------------------------------------------

TppPreviewFormSettings::TppPreviewFormSettings(TComponent* owner) : owner_(owner) {}

TPersistent* TppPreviewFormSettings::GetOwner() const {
    return owner_;
}

bool TppPreviewFormSettings::OwnerReading() const {
    return BeingRead(owner_);
}

void TppPreviewFormSettings::DoChange() {
    if (OnChange) OnChange(this);
}

void TppPreviewFormSettings::SetWindowState(TWindowState value) {
    // Stored and announced even when the value is the same as before.
    windowState_ = value;
    DoChange();
}

void TppPreviewFormSettings::SetZoomSetting(TppZoomSettingType value) {
    zoomSetting_ = value;
    DoChange();
}

void TppPreviewFormSettings::SetZoomPercentage(int value) {
    // 300 is stored as 250 and 10 as 25. The percentage is in place before SetZoomSetting runs,
    // because that call already fires OnChange and the handler may read it.
    zoomPercentage_ = std::clamp(value, 25, 250);
    // Loading must not overwrite the ZoomSetting read just before.
    if (!OwnerReading()) SetZoomSetting(zsPercentage);
    // Outside loading this is the second OnChange for one call; while the owner is being read it
    // is the only one.
    DoChange();
}

void TppPreviewFormSettings::Assign(TppPreviewFormSettings* source) {
    // A null source leaves all three values as they are.
    if (!source) return;
    // Direct copies, since SetZoomPercentage could replace a copied zsWholePage with zsPercentage.
    windowState_ = source->windowState_;
    zoomSetting_ = source->zoomSetting_;
    zoomPercentage_ = source->zoomPercentage_;
}

// --- text search settings ----------------------------------------------------------------

TppTextSearchSettings::TppTextSearchSettings(TComponent*)
    : defaultString_(ppGetLanguageText(1069)), walkieTalkie_(NewObject<TppSearchWalkieTalkie>()) {
    // From here on, destroying the communicator while this handler is set ends in
    // WalkieTalkieNotifyEvent.
    walkieTalkie_->SetOnNotify(
        TppNotifyEvent(this, &TppTextSearchSettings::WalkieTalkieNotifyEvent));
}

TppTextSearchSettings::~TppTextSearchSettings() {
    // The handler has to go first: Free leads to BeforeDestruction, which would otherwise report
    // the removal and make WalkieTalkieNotifyEvent throw inside this destructor.
    walkieTalkie_->SetOnNotify({});
    walkieTalkie_->Free();
}

void TppTextSearchSettings::SetSearchWhenPreview(bool value) {
    searchWhenPreview_ = value;
    // Writes the field directly, past the Enabled test in SetVisible. Passing false leaves
    // visible_ as it was.
    if (value) visible_ = true;
}

void TppTextSearchSettings::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TppTextSearchSettings*>(source);
    // A null source fails the cast as well and goes to the inherited Assign like any foreign type.
    if (!s) {
        inherited::Assign(source);
        return;
    }
    // The communicator is not copied; each object keeps its own, so objects linked to the target
    // stay linked to it.
    caseSensitive_ = s->caseSensitive_;
    defaultString_ = s->defaultString_;
    enabled_ = s->enabled_;
    showAll_ = s->showAll_;
    searchFromCurrentPage_ = s->searchFromCurrentPage_;
    // Copied without SetVisible, so a pane shown through SearchWhenPreview while Enabled is false
    // stays shown in the copy.
    visible_ = s->visible_;
    wholeWord_ = s->wholeWord_;
    searchWhenPreview_ = s->searchWhenPreview_;
}

void TppTextSearchSettings::WalkieTalkieNotifyEvent(TObject*, TppCommunicator* communicator,
                                                    int operation) {
    // Other operations, and removals of other communicators, are ignored.
    if (operation == ppopRemove && communicator == walkieTalkie_)
        throw ESearchError(QStringLiteral("TppTextSearchSettings.WalkieTalkieNotifyEvent: Don't "
                                          "free the embedded walkie talkie!"));
}

// --- background print settings -----------------------------------------------------------

void TppBackgroundPrintSettings::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TppBackgroundPrintSettings*>(source);
    if (!s) {
        inherited::Assign(source);
        return;
    }
    // Both flags are copied directly, so the result does not depend on the order of these lines.
    enabled_ = s->enabled_;
    active_ = s->active_;
}

// --- PDF settings -------------------------------------------------------------------------

void TppPDFSettings::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TppPDFSettings*>(source);
    if (!s) {
        inherited::Assign(source);
        return;
    }
    author_ = s->author_;
    compressionLevel_ = s->compressionLevel_;
    keywords_ = s->keywords_;
    openPDFFile_ = s->openPDFFile_;
    scaleImages_ = s->scaleImages_;
    subject_ = s->subject_;
    title_ = s->title_;
}

// --- outline settings --------------------------------------------------------------------

TppOutlineSettings::TppOutlineSettings(TComponent* participant) : participant_(participant) {}

TPersistent* TppOutlineSettings::GetOwner() const {
    return participant_;
}

void TppOutlineSettings::NotifyParticipant() {
    // During loading the setters still store their values, but the participant hears nothing, and
    // no notification is made up for later here.
    if (!participant_ || BeingRead(participant_)) return;
    // A participant that does not implement IppOutlineParticipant is passed over silently.
    if (auto* p = dynamic_cast<IppOutlineParticipant*>(participant_)) p->OutlineSettingsChanged();
}

void TppOutlineSettings::SetCreateNode(bool value) {
    createNode_ = value;
    NotifyParticipant();
}

void TppOutlineSettings::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TppOutlineSettings*>(source);
    if (!s) {
        inherited::Assign(source);
        return;
    }
    createNode_ = s->createNode_;
    // Sent once the value is in place, even if it did not change.
    NotifyParticipant();
}

TppOutlineReportSettings::TppOutlineReportSettings(TComponent* participant)
    : TppOutlineSettings(participant) {}

void TppOutlineReportSettings::SetCreatePageNodes(bool value) {
    createPageNodes_ = value;
    NotifyParticipant();
}

void TppOutlineReportSettings::SetEnabled(bool value) {
    enabled_ = value;
    // Turning Enabled on again does not bring Visible back: both true becomes both false after
    // SetEnabled(false), and then only Enabled is true after SetEnabled(true).
    if (!value) visible_ = false;
    NotifyParticipant();
}

void TppOutlineReportSettings::Assign(TPersistent* source) {
    // A plain TppOutlineSettings source skips this block and hands over only CreateNode.
    if (auto* s = dynamic_cast<TppOutlineReportSettings*>(source)) {
        createPageNodes_ = s->createPageNodes_;
        enabled_ = s->enabled_;
    }
    // Comes last because the base Assign notifies the participant, which then sees the new page
    // node and enabled values together with CreateNode, in a single notification.
    inherited::Assign(source);
}

// --- registration --------------------------------------------------------------------------

void ppSettingsStartup() {
    RegisterClasses({TppPreviewFormSettings::StaticClass(), TppTextSearchSettings::StaticClass(),
                     TppBackgroundPrintSettings::StaticClass(), TppPDFSettings::StaticClass(),
                     TppOutlineSettings::StaticClass(), TppOutlineReportSettings::StaticClass()});
    // These two enumerations are the types of the WindowState and ZoomSetting properties.
    ppRegisterEnum(QStringLiteral("TppZoomSettingType"), TypeInfoTraits<TppZoomSettingType>::Get());
    ppRegisterEnum(QStringLiteral("TWindowState"), TypeInfoTraits<TWindowState>::Get());
}

// Undoes ppSettingsStartup in reverse order, enumerations before classes.
void ppSettingsShutdown() {
    ppUnRegisterEnum(QStringLiteral("TWindowState"));
    ppUnRegisterEnum(QStringLiteral("TppZoomSettingType"));
    UnRegisterClass(TppOutlineReportSettings::StaticClass());
    UnRegisterClass(TppOutlineSettings::StaticClass());
    UnRegisterClass(TppPDFSettings::StaticClass());
    UnRegisterClass(TppBackgroundPrintSettings::StaticClass());
    UnRegisterClass(TppTextSearchSettings::StaticClass());
    UnRegisterClass(TppPreviewFormSettings::StaticClass());
}
