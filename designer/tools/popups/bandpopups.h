#pragma once
// The right-click menus of bands: height kind, calculation order, position and visibility
// for every band, and what each kind of band adds.

#include "designer/tools/popups/componentpopups.h"

class TppBand;
class TppCustomBandPositionDialog;

class TppBandPopupMenu : public TppPopupMenu {
    RL_CLASS(TppBandPopupMenu, TppPopupMenu)
public:
    explicit TppBandPopupMenu(TComponent* owner) : TppPopupMenu(owner) {}

    bool ActsOnBands() const override { return true; }
    TppBand* Band() const;
    // A band position dialog filled from the band; none when no form is registered.
    virtual TppCustomBandPositionDialog* CreatePositionDialog();
    virtual void ShowCalcOrderDialog();

protected:
    void CreateItems() override;
    void UpdateItems() override;
    TppCustomReport* ObjectReport() const override;
};

RL_POPUP_MENU_ALIAS(TppDetailBandPopupMenu, TppBandPopupMenu);
RL_POPUP_MENU_ALIAS(TppColumnHeaderBandPopupMenu, TppBandPopupMenu);
RL_POPUP_MENU(TppPageBandPopupMenu, TppBandPopupMenu);
RL_POPUP_MENU_ALIAS(TppHeaderBandPopupMenu, TppPageBandPopupMenu);
RL_POPUP_MENU_UPDATED(TppFooterBandPopupMenu, TppPageBandPopupMenu);
RL_POPUP_MENU(TppReportBandPopupMenu, TppBandPopupMenu);
RL_POPUP_MENU_ALIAS(TppTitleBandPopupMenu, TppReportBandPopupMenu);
RL_POPUP_MENU_ALIAS(TppSummaryBandPopupMenu, TppReportBandPopupMenu);
RL_POPUP_MENU_UPDATED(TppColumnFooterBandPopupMenu, TppBandPopupMenu);
RL_POPUP_MENU_UPDATED(TppGroupPopupMenu, TppBandPopupMenu);
RL_POPUP_MENU_ALIAS(TppGroupHeaderBandPopupMenu, TppGroupPopupMenu);
RL_POPUP_MENU_ALIAS(TppGroupFooterBandPopupMenu, TppGroupPopupMenu);
RL_POPUP_MENU_UPDATED(TppPageStyleBandPopupMenu, TppBandPopupMenu);
