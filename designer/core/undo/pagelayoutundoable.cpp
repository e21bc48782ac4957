/*
 * Undoes and redoes a change of a report's printer setup and columns as one step. CaptureState
 * copies the values before the change, Swap exchanges them with the report's current ones, and
 * Holds tells whether the report has them already. CaptureState has to come first: without its
 * copies Swap does nothing and Holds is false.
 */
#include "designer/core/undo/pagelayoutundoable.h"

#include "platform/core/classcast.h"
#include "platform/core/lists.h"
#include "report/foundation/printersetup.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppSetPageLayoutUndoable) {}

namespace {

// The paper's name too: a named paper and a custom one of its size differ.
bool SameSetup(TppPrinterSetup* a, TppPrinterSetup* b) {
    return a->IsEqual(b) && a->IsPageEqual(b);
}

} // namespace

TppSetPageLayoutUndoable::TppSetPageLayoutUndoable() = default;

TppSetPageLayoutUndoable::~TppSetPageLayoutUndoable() = default;

void TppSetPageLayoutUndoable::CaptureState(TObject* object) {
    auto* report = ClassCast<TppCustomReport>(object);
    // An object that is no report leaves setup_ null, which Swap and Holds take as nothing
    // captured. positions_ is filled in the same run, so their test of setup_ covers it too.
    if (!report) return;
    setup_.reset(NewObject<TppPrinterSetup>());
    setup_->Assign(report->PrinterSetup());
    columns_ = report->Columns();
    columnWidth_ = report->mmColumnWidth();
    positions_.reset(NewObject<TStringList>());
    positions_->Assign(report->ColumnPositions());
}

void TppSetPageLayoutUndoable::Swap(TObject* object) {
    auto* report = ClassCast<TppCustomReport>(object);
    if (!report || !setup_) return;
    TOwned<TppPrinterSetup> setup(NewObject<TppPrinterSetup>());
    setup->Assign(report->PrinterSetup());
    const int columns = report->Columns();
    const int columnWidth = report->mmColumnWidth();
    TOwned<TStringList> positions(NewObject<TStringList>());
    positions->Assign(report->ColumnPositions());

    // Only what differs: setting the columns again works their width out anew and asks
    // about components beyond it.
    if (!SameSetup(setup.get(), setup_.get())) report->SetPrinterSetup(setup_.get());
    if (columns != columns_) report->SetColumns(columns_);
    // Read anew, not taken from columnWidth: the setters above may have changed the width, so one
    // that matched at the start can need setting again.
    if (report->mmColumnWidth() != columnWidth_) report->SetmmColumnWidth(columnWidth_);
    if (!report->ColumnPositions()->Equals(*positions_))
        report->SetColumnPositions(positions_.get());

    // What was read before the first write is kept, so the next run goes the other way.
    setup_ = std::move(setup);
    columns_ = columns;
    columnWidth_ = columnWidth;
    positions_ = std::move(positions);
}

bool TppSetPageLayoutUndoable::Holds(TObject* object) const {
    auto* report = ClassCast<TppCustomReport>(object);
    return report && setup_ && SameSetup(report->PrinterSetup(), setup_.get()) &&
           report->Columns() == columns_ && report->mmColumnWidth() == columnWidth_ &&
           report->ColumnPositions()->Equals(*positions_);
}
