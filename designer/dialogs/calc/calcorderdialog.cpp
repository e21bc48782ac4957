/*
 * Lets the user reorder the variables of a report's bands, with each move written to the variable
 * at once. ReportAssigned fills the explorer and records the variables' orders; the arrows go
 * through Move, which changes one order and rebuilds the list. OK therefore has nothing left to
 * write, while a rejection reaches RestoreValues, which writes the recorded orders back. The
 * explorer may be destroyed before the dialog, so code that uses it after construction tests the
 * pointer first.
 */
#include "designer/dialogs/calc/calcorderdialog.h"

#include "designer/tools/trees/explorers.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "report/components/data/variable.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/report/customreport.h"

#include <memory>

RL_DEFINE_CLASS(TppCalcOrderDialog) {}

namespace {
constexpr int kCalcOrderCaption = 656;
constexpr int kTreeTitle = 657;
constexpr int kListTitle = 658;
constexpr int kOrder = 255;

TSpeedButton* NewArrow(TForm* form, const char* name, const char* caption, int top) {
    auto* button = NewObject<TSpeedButton>(form);
    button->SetName(QLatin1String(name));
    button->SetParentForm(form);
    button->SetCaption(QString::fromUtf8(caption));
    button->SetBounds(330, top, 25, 25);
    return button;
}
} // namespace

TppCalcOrderDialog::TppCalcOrderDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Calc Order"));
    SetClientWidth(361);
    SetClientHeight(260);
    panel_ = NewObject<TPanel>(this);
    panel_->SetName(QStringLiteral("Panel1"));
    panel_->SetParentForm(this);
    panel_->SetBounds(6, 6, 318, 214);
    explorer_ = NewObject<TppCustomReportExplorer>(this, panel_, false);
    // The dialog asks to be told when the explorer goes, which is what lets Notification clear
    // explorer_.
    explorer_->FreeNotification(this);
    explorer_->TreePane()->SetWidth(panel_->Width() / 2);
    explorer_->SetTreeBuilder(std::make_unique<TppReportBandTreeBuilder>(explorer_->TreeView()));
    explorer_->SetListBuilder(std::make_unique<TppVariableListBuilder>(explorer_->ListView()));
    explorer_->TreeView()->SetShowRootNode(false);
    moveUp_ = NewArrow(this, "spbMoveUp", "\u25B2", 80);
    moveDown_ = NewArrow(this, "spbMoveDown", "\u25BC", 110);
    moveUp_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { MoveUp(); }, this);
    moveDown_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { MoveDown(); }, this);
    order_ = AddLabel(QStringLiteral("lblOrder"), QStringLiteral("Order"), 326, 60);
    order_->SetVisible(false);
    // No accept callback is passed because the moves are already in the variables, and OK is not
    // made the default button.
    AddOkCancel(198, 229, 279, 229, 1, 2, {}, false);
    // Runs last because it captions lblOrder, the explorer and both buttons, which must exist by
    // then.
    LanguageChanged();
}

TppCalcOrderDialog::~TppCalcOrderDialog() = default;

void TppCalcOrderDialog::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == explorer_) explorer_ = nullptr;
}

void TppCalcOrderDialog::ReportAssigned() {
    // Cleared before the early returns, so a rejection cannot write orders recorded for a report
    // assigned earlier.
    orders_.clear();
    auto* report = dynamic_cast<TppCustomReport*>(Report());
    if (!explorer_) return;
    explorer_->SetReport(report);
    if (!report) return;
    for (int b = 0; b < report->BandCount(); ++b) {
        TppBand* band = report->Bands(b);
        for (int v = 0; v < band->GetVariableCount(); ++v)
            if (auto* variable = dynamic_cast<TppVariable*>(band->GetVariables(v)))
                orders_.emplace_back(variable, variable->CalcOrder());
    }
}

void TppCalcOrderDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    // The list's one column fills the list once the panes have their widths.
    if (explorer_ && explorer_->ListView()->ColumnCount() > 0)
        explorer_->ListView()->Column(0)->SetWidth(explorer_->ListPane()->Width() - 5);
    inherited::InitialiseOnFirstShow();
}

void TppCalcOrderDialog::SelectObject(TComponent* object) {
    if (explorer_) explorer_->TreeView()->SelectObject(object);
}

TComponent* TppCalcOrderDialog::GetSelectedObject() {
    return explorer_ ? dynamic_cast<TComponent*>(explorer_->TreeView()->GetSelectedObject())
                     : nullptr;
}

void TppCalcOrderDialog::MoveUp() {
    Move(-1);
}

void TppCalcOrderDialog::MoveDown() {
    Move(1);
}

void TppCalcOrderDialog::Move(int step) {
    if (!explorer_) return;
    TppReportListView* list = explorer_->ListView();
    // With no selection, or a selected object that is not a TppVariable, the arrows do nothing.
    auto* variable = dynamic_cast<TppVariable*>(list->GetSelectedObject());
    if (!variable) return;
    const int order = variable->CalcOrder() + step;
    // Orders run from 0 to the item count less one, so a move past either end does nothing: with 3
    // variables, moving the last one down asks for 3, above the limit of 2.
    if (order < 0 || order > list->Items()->Count() - 1) return;
    variable->SetCalcOrder(order);
    // The rebuilt list shows the new sequence; selecting the variable again lets repeated clicks
    // keep moving the same one.
    list->Rebuild();
    list->SelectObject(variable);
}

void TppCalcOrderDialog::RestoreValues() {
    // In recorded order each variable goes back to a place whose predecessors already
    // stand where they stood.
    for (const auto& [variable, order] : orders_)
        if (variable->CalcOrder() != order) variable->SetCalcOrder(order);
    // The list is rebuilt once, after the last order is back, rather than for each variable.
    if (explorer_) explorer_->ListView()->Rebuild();
}

void TppCalcOrderDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kCalcOrderCaption));
    order_->SetCaption(ppGetLanguageText(kOrder));
    if (explorer_) {
        explorer_->SetTreeTitle(ppGetLanguageText(kTreeTitle));
        // The explorer titles its list with the list's caption after every rebuild.
        explorer_->ListView()->SetCaption(ppGetLanguageText(kListTitle));
        explorer_->SetListTitle(ppGetLanguageText(kListTitle));
    }
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}
