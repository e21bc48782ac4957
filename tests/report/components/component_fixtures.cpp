#include "component_fixtures.h"

#include "report/model/draw/drawcommand.h"

#include <QScopeGuard>

TppPage* ComponentTest::Generate(int pageNo) {
    // As a print job does: the report and its engine print while the pages are made.
    report->SetPrinting(true);
    Engine()->SetPrinting(true);
    auto done = qScopeGuard([this] {
        Engine()->SetPrinting(false);
        report->SetPrinting(false);
    });
    pageCount = static_cast<int>(Engine()->Run().size());
    if (pageNo > pageCount) return nullptr;
    if (pageNo != pageCount) Engine()->Regenerate(pageNo);
    return Engine()->GetPage();
}

TppDrawCommand* ComponentTest::FindCommand(TppPage* page, const TComponent* component) {
    if (!page || !component) return nullptr;
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        if (page->GetDrawCommand(i)->Tag() == component->Tag()) return page->GetDrawCommand(i);
    return nullptr;
}
