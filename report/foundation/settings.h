#pragma once
// Settings objects that reports, groups and sub-reports carry as published sub-objects:
// the preview window, text search, background printing, PDF document information and
// the outline. Plain persistent objects with defaults; a few couple two flags, clamp a
// value or tell their owner when they change.

#include "platform/core/events.h"
#include "platform/core/persistent.h"
#include "platform/ui/formtypes.h"
#include "report/foundation/compressiontypes.h"
#include "report/foundation/types.h"

#include <QString>

class TComponent;
class TppCommunicator;

class TppPreviewFormSettings : public TPersistent {
    RL_CLASS(TppPreviewFormSettings, TPersistent)
public:
    // owner: the object that holds the settings (names them and tells when it is read).
    explicit TppPreviewFormSettings(TComponent* owner = nullptr);

    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState value);
    TppZoomSettingType ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSettingType value);
    int ZoomPercentage() const { return zoomPercentage_; }
    // Clamped to 25..250; also switches ZoomSetting to zsPercentage, except while the
    // owner is read from a stream (the stored ZoomSetting must survive loading).
    void SetZoomPercentage(int value);

    // Copies the three values without calling OnChange.
    using TPersistent::Assign;
    void Assign(TppPreviewFormSettings* source);

    TPersistent* GetOwner() const override;

    // The owner's change handler.
    TNotifyEvent OnChange;

    ~TppPreviewFormSettings() override = default;

private:
    void DoChange();
    bool OwnerReading() const;

    TComponent* owner_;
    TWindowState windowState_ = wsNormal;
    TppZoomSettingType zoomSetting_ = zsWholePage;
    int zoomPercentage_ = 100;
};

class TppTextSearchSettings : public TPersistent {
    RL_CLASS(TppTextSearchSettings, TPersistent)
public:
    // The owner is not kept; the stream's virtual constructor passes one.
    explicit TppTextSearchSettings(TComponent* owner = nullptr);

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    QString DefaultString() const { return defaultString_; }
    void SetDefaultString(const QString& value) { defaultString_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool ShowAll() const { return showAll_; }
    void SetShowAll(bool value) { showAll_ = value; }
    bool SearchFromCurrentPage() const { return searchFromCurrentPage_; }
    void SetSearchFromCurrentPage(bool value) { searchFromCurrentPage_ = value; }
    bool Visible() const { return visible_; }
    // Only takes True while Enabled.
    void SetVisible(bool value) { visible_ = enabled_ && value; }
    bool WholeWord() const { return wholeWord_; }
    void SetWholeWord(bool value) { wholeWord_ = value; }

    bool SearchWhenPreview() const { return searchWhenPreview_; }
    // True shows the search pane whatever Enabled is.
    void SetSearchWhenPreview(bool value);

    // Objects that keep a reference to the settings link themselves to this communicator
    // to hear when the settings go away.
    TppCommunicator* WalkieTalkie() const { return walkieTalkie_; }

    void Assign(TPersistent* source) override;
    // Called by the producer; nothing to do here.
    void Changed() {}

    virtual void WalkieTalkieNotifyEvent(TObject* sender, TppCommunicator* communicator,
                                         int operation);

    ~TppTextSearchSettings() override;

private:
    bool caseSensitive_ = false;
    QString defaultString_;
    bool enabled_ = true;
    bool showAll_ = false;
    bool searchFromCurrentPage_ = false;
    bool visible_ = false;
    bool wholeWord_ = false;
    bool searchWhenPreview_ = false;
    TppCommunicator* walkieTalkie_ = nullptr;
};

class TppBackgroundPrintSettings : public TPersistent {
    RL_CLASS(TppBackgroundPrintSettings, TPersistent)
public:
    explicit TppBackgroundPrintSettings(TComponent* = nullptr) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool Active() const { return active_; }
    // Only takes True while Enabled.
    void SetActive(bool value) { active_ = enabled_ && value; }

    void Assign(TPersistent* source) override;

    ~TppBackgroundPrintSettings() override = default;

private:
    bool enabled_ = false;
    bool active_ = false;
};

// Held and streamed with the report; nothing on this system reads them.
class TppPDFSettings : public TPersistent {
    RL_CLASS(TppPDFSettings, TPersistent)
public:
    explicit TppPDFSettings(TComponent* = nullptr) {}

    QString Author() const { return author_; }
    void SetAuthor(const QString& value) { author_ = value; }
    TppCompressionLevel CompressionLevel() const { return compressionLevel_; }
    void SetCompressionLevel(TppCompressionLevel value) { compressionLevel_ = value; }
    QString Keywords() const { return keywords_; }
    void SetKeywords(const QString& value) { keywords_ = value; }
    bool OpenPDFFile() const { return openPDFFile_; }
    void SetOpenPDFFile(bool value) { openPDFFile_ = value; }
    bool ScaleImages() const { return scaleImages_; }
    void SetScaleImages(bool value) { scaleImages_ = value; }
    QString Subject() const { return subject_; }
    void SetSubject(const QString& value) { subject_ = value; }
    QString Title() const { return title_; }
    void SetTitle(const QString& value) { title_ = value; }

    void Assign(TPersistent* source) override;

    ~TppPDFSettings() override = default;

private:
    QString author_;
    TppCompressionLevel compressionLevel_ = TppCompressionLevel::clDefault;
    QString keywords_;
    bool openPDFFile_ = false;
    bool scaleImages_ = true;
    QString subject_;
    QString title_;
};

class TppOutlineSettings : public TPersistent {
    RL_CLASS(TppOutlineSettings, TPersistent)
public:
    // participant: the report object that owns the settings (not owned here).
    explicit TppOutlineSettings(TComponent* participant = nullptr);

    TComponent* Participant() const { return participant_; }
    bool CreateNode() const { return createNode_; }
    void SetCreateNode(bool value);

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    ~TppOutlineSettings() override = default;

protected:
    // Tells the participant, unless it is being loaded or read.
    void NotifyParticipant();

private:
    TComponent* participant_;
    bool createNode_ = true;
};

class TppOutlineReportSettings : public TppOutlineSettings {
    RL_CLASS(TppOutlineReportSettings, TppOutlineSettings)
public:
    explicit TppOutlineReportSettings(TComponent* participant = nullptr);

    bool CreatePageNodes() const { return createPageNodes_; }
    void SetCreatePageNodes(bool value);
    bool Enabled() const { return enabled_; }
    // False also hides the outline.
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    // Only takes True while Enabled; no notification.
    void SetVisible(bool value) { visible_ = enabled_ && value; }

    // Keeps the target's Visible.
    void Assign(TPersistent* source) override;

    ~TppOutlineReportSettings() override = default;

private:
    bool createPageNodes_ = true;
    bool enabled_ = true;
    bool visible_ = true;
};

// Stream registration of the settings classes.
void ppSettingsStartup();
void ppSettingsShutdown();
