#include "designer/core/undo/pagelayoutundoable.h"

#include "platform/core/classcast.h"
#include "platform/core/lists.h"
#include "report/foundation/printersetup.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppSetPageLayoutUndoable) {}

TppSetPageLayoutUndoable::TppSetPageLayoutUndoable() = default;

TppSetPageLayoutUndoable::~TppSetPageLayoutUndoable() = default;

void TppSetPageLayoutUndoable::CaptureState(TObject* object) {
    auto* report = ClassCast<TppCustomReport>(object);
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

    report->SetPrinterSetup(setup_.get());
    report->SetColumns(columns_);
    report->SetmmColumnWidth(columnWidth_);
    report->SetColumnPositions(positions_.get());

    setup_ = std::move(setup);
    columns_ = columns;
    columnWidth_ = columnWidth;
    positions_ = std::move(positions);
}

bool TppSetPageLayoutUndoable::Holds(TObject* object) const {
    auto* report = ClassCast<TppCustomReport>(object);
    return report && setup_ && report->PrinterSetup()->IsEqual(setup_.get()) &&
           report->Columns() == columns_ && report->mmColumnWidth() == columnWidth_ &&
           report->ColumnPositions()->Equals(*positions_);
}
