/*
 * Lays detail records out left to right by moving the engine's current column and layout area from
 * cell to cell. PrepareRecord picks the cell, CalcBandSpace places the band there or reports that
 * it is out of space, BeforePrint marks the column started and may close it, and
 * AdvancePrintPosition charges the row's height. CalcBandSpace has to run before BeforePrint,
 * which reads the page bottom and print area of the same state. The started and finished flags are
 * kept per column in the engine and decide which headers and footers are still due.
 */
#include "report/engine/horizontalbandengine.h"

#include "report/engine/engine.h"
#include "report/foundation/errors.h"
#include "report/model/bands/customband.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppHorizontalBandEngine) {}

// Throws instead of returning null, so the methods here use the result unchecked.
TppEngine* TppHorizontalBandEngine::Engine() const {
    auto* engine = dynamic_cast<TppEngine*>(PageEngine());
    if (!engine)
        throw EPrintError(QStringLiteral(
            "TppHorizontalBandEngine.Generate: Columns left to right need the report's engine."));
    return engine;
}

void TppHorizontalBandEngine::StartLayout() {
    // AfterLayout puts this left edge back, so what follows the band does not begin at a column's
    // position.
    rememberedLeft_ = PageEngine()->LayoutArea().Left;
}

void TppHorizontalBandEngine::AfterLayout() {
    const TppBandGenerationState& s = State();
    TppCustomEngine* engine = PageEngine();
    // Below the last row; where it stood when no cell was placed.
    const int top = s.Count > 0 ? s.PrintArea.Bottom : engine->LayoutArea().Top;
    // Top and bottom become equal, leaving an area of no height: a last row ending at 30000 gives
    // 30000 for both.
    engine->SetLayoutArea(rememberedLeft_, top, engine->LayoutArea().Right, top);
}

// The area is shifted to the column for this band only; area and space used are restored
// afterwards, so callers must allow for the band's height themselves. The start event fires before
// the header and the end event after the footer, even if the report has no such band.
void TppHorizontalBandEngine::PrintColumnBand(int bandType, std::uint16_t kind) {
    TppEngine* engine = Engine();
    TppCustomReport* report = Report();
    auto* band = report ? dynamic_cast<TppCustomBand*>(report->GetBand(bandType, 0)) : nullptr;
    engine->IncludePendingBands(kind);
    const TRect area = engine->LayoutArea();
    const int spaceUsed = engine->SpaceUsed();
    const int left = engine->ColumnLeft(engine->CurrentColumn());
    engine->SetLayoutArea(left, area.Top, area.Right, area.Bottom);
    if (bandType == ppbtColumnHeader) report->DoOnStartColumn();
    if (band) band->Generate();
    if (bandType == ppbtColumnFooter) report->DoOnEndColumn();
    engine->SetLayoutArea(area.Left, area.Top, area.Right, area.Bottom);
    engine->SetSpaceUsed(spaceUsed);
    engine->ExcludePendingBands(kind);
}

void TppHorizontalBandEngine::PrintColumnFooter() {
    PrintColumnBand(ppbtColumnFooter, ppbk::ColumnFooter);
    // Set even without a footer band, so that EndColumns passes over this column.
    PageEngine()->SetColumnFinished(PageEngine()->CurrentColumn(), true);
}

void TppHorizontalBandEngine::PrepareRecord() {
    inherited::PrepareRecord();
    if (!Band()) return;
    TppEngine* engine = Engine();
    if (!engine->FirstDetailBandPrinted()) {
        engine->SetCurrentColumn(0);
    } else if (engine->CurrentColumn() < Report()->Columns() - 1) {
        engine->SetCurrentColumn(engine->CurrentColumn() + 1);
    } else {
        // A new row below the last one.
        engine->SetCurrentColumn(0);
        const TRect area = engine->LayoutArea();
        // Relies on the state still describing the previous cell. A cell top of 10000, height of
        // 5000 and bottom offset of 500 put the new row at 15500.
        const int top = State().PrintArea.Top + Band()->mmHeight() + Band()->mmBottomOffset();
        engine->SetLayoutArea(area.Left, top, area.Right, top);
    }
    if (!engine->GetColumnStarted(engine->CurrentColumn()))
        PrintColumnBand(ppbtColumnHeader, ppbk::ColumnHeader);
}

void TppHorizontalBandEngine::CalcBandSpace() {
    TppEngine* engine = Engine();
    TppBandGenerationState& s = State();
    s.PageBottom = engine->GetPageBottom() - Band()->mmBottomOffset();
    s.StartingPosition = engine->LayoutArea().Top;
    // PrintColumnBand restored the layout area, so the header's height is added here. BeforePrint
    // sets the started flag only later; setting it sooner would place the first cell over the
    // header.
    if (!engine->GetColumnStarted(engine->CurrentColumn())) {
        auto* header = dynamic_cast<TppCustomBand*>(Report()->GetBand(ppbtColumnHeader, 0));
        if (header) s.StartingPosition += header->GetSpaceUsed();
    }
    // An exact fit is accepted: start 95000 plus height 5000 against a page bottom of 100000 still
    // prints. An invisible band does not run out of space.
    if (Band()->Visible() && s.PageBottom < Band()->mmHeight() + s.StartingPosition) {
        s.OutOfSpace = true;
        return;
    }
    PlaceBand(engine->ColumnLeft(engine->CurrentColumn()), engine->LayoutArea().Right);
}

void TppHorizontalBandEngine::BeforePrint() {
    TppEngine* engine = Engine();
    const TppBandGenerationState& s = State();
    engine->SetColumnStarted(engine->CurrentColumn(), true);
    // No further row fits: the column ends here.
    if (Band()->Visible() && s.PageBottom < Band()->mmHeight() + s.PrintArea.Bottom)
        PrintColumnFooter();
    inherited::BeforePrint();
}

void TppHorizontalBandEngine::AdvancePrintPosition() {
    TppEngine* engine = Engine();
    TppBandGenerationState& s = State();
    // Cells of a row share one strip of the page, so only the first column counts it. Three cells
    // of 5500 add 5500, not 16500.
    if (engine->CurrentColumn() == 0) {
        s.SpaceUsed = Band()->mmHeight() + Band()->mmBottomOffset();
        engine->SetSpaceUsed(engine->SpaceUsed() + s.SpaceUsed);
    } else {
        s.SpaceUsed = 0;
    }
}

void TppHorizontalBandEngine::EndColumns() {
    if (!Band()) return;
    TppEngine* engine = Engine();
    // In the title and summary states a band with a count of zero gets no column footers; in other
    // states it does.
    if ((engine->InState(ppesTitle) || engine->InState(ppesSummary)) && Band()->GetCount() == 0)
        return;
    // Only the finished flag is tested, so a column that no cell reached gets its footer as well.
    for (int column = 0; column < Report()->Columns(); ++column) {
        if (engine->GetColumnFinished(column)) continue;
        engine->SetCurrentColumn(column);
        PrintColumnFooter();
    }
}
