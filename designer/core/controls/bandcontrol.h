#pragma once
// TppBandControl: the strip under a band's area on the workspace, with the band's caption
// and a vertical ruler beside the band. It answers the band's questions about its place on
// the workspace, follows its height, and refuses heights the band cannot have.

#include "platform/ui/extctrls.h"

class TppBand;
class TppCommunicator;
class TppDesignControlManager;
class TppRuler;
class TraParamList;

class TppBandControl : public TPanel {
    RL_CLASS(TppBandControl, TPanel)
public:
    explicit TppBandControl(TComponent* owner);

    TppBand* Band() const { return band_; }
    void SetBand(TppBand* band);
    TppRuler* Ruler() const { return ruler_; }
    void CreateRuler();
    TppDesignControlManager* Manager() const { return manager_; }
    void SetManager(TppDesignControlManager* manager) { manager_ = manager; }
    // After every paint, with the strip as sender.
    TNotifyEvent OnAfterPaint;

    // The lowest bottom of the design controls of the band's components; -1 without any.
    int GetMaxControlBottom() const;

    void HandleBandEvent(TppCommunicator* sender, TraParamList* params, int eventID);
    void BandFreed(TppCommunicator* sender, int operation);

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;
    void PaintAfter(QPaintDevice* device) override;

protected:
    ~TppBandControl() override;

private:
    void ValidateHeight(TraParamList* params);
    void BandHeightChanged(TraParamList* params);
    void GetBandTop(TraParamList* params);
    void BandTopChanged(TraParamList* params);
    void UpdateWidth();
    void UpdateCaption();
    // The ruler's top on its own parent for a band top on the workspace.
    int RulerTopFor(int bandTop);

    TppBand* band_ = nullptr;
    TppRuler* ruler_ = nullptr;
    TppDesignControlManager* manager_ = nullptr;
    TppCommunicator* listener_;
    bool destroying_ = false;
};
