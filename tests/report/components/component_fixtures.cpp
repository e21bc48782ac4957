/*
 * Runs component tests against a fake spooler in place of the system's printers and makes their
 * report pages directly through the engine. The override goes in before the base fixture is set up
 * and comes out after it is torn down, and the printer list is refreshed after each change to the
 * spooler behind it. Draw commands are found by the tag they share with their component.
 */
#include "component_fixtures.h"

#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/model/draw/drawcommand.h"

#include <QScopeGuard>

void ComponentTest::SetUp() {
    swap_ = std::make_unique<TSpoolerOverride>(spooler_);
    ppGetPrinterList()->Refresh();
    BandTest::SetUp();
}

void ComponentTest::TearDown() {
    BandTest::TearDown();
    swap_.reset();
    ppGetPrinterList()->Refresh();
}

void ComponentTest::UsePrinter(int pixelsPerInch) {
    TFakePrinter& p = spooler_.AddPrinter(QStringLiteral("Proofs"));
    p.PaperNames = {QStringLiteral("A4")};
    p.PaperNumbers = {9};
    p.PaperSizes = {{2100, 2970}};
    p.Metrics.LogPixelsX = pixelsPerInch;
    p.Metrics.LogPixelsY = pixelsPerInch;
    spooler_.SetDefaultPrinter(QStringLiteral("Proofs"));
    ppGetPrinterList()->Refresh();
}

TppPage* ComponentTest::Generate(int pageNo) {
    // As a print job does: the report and its engine print while the pages are made.
    report->SetPrinting(true);
    Engine()->SetPrinting(true);
    // Clears both flags on every way out, the early nullptr and an exception included.
    auto done = qScopeGuard([this] {
        Engine()->SetPrinting(false);
        report->SetPrinting(false);
    });
    pageCount = static_cast<int>(Engine()->Run().size());
    if (pageNo > pageCount) return nullptr;
    // After Run the engine still holds the last page, so only an earlier one is made again.
    if (pageNo != pageCount) Engine()->Regenerate(pageNo);
    return Engine()->GetPage();
}

TppDrawCommand* ComponentTest::FindCommand(TppPage* page, const TComponent* component) {
    if (!page || !component) return nullptr;
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        if (page->GetDrawCommand(i)->Tag() == component->Tag()) return page->GetDrawCommand(i);
    return nullptr;
}
