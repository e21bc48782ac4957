// The pages of the designer window (plug-in pages, Design and Preview): how a change of page
// is asked, refused and carried out; and the status bar that the Design page keeps up to date.

#include "designer/core/designerpage.h"
#include "designer/core/designertools.h"
#include "designer/core/designerwindow.h"

#include "platform/core/classcast.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "report/foundation/designerregistry.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"
#include "report/foundation/settings.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"
#include "report/preview/custompreview.h"

#include <QScopeGuard>
#include <algorithm>

// --- pages ---------------------------------------------------------------------------------------

void TppDesignerWindow::pgcDesignerChanging(TObject*, bool& allowChange) {
    // Without a report, or while a snapshot is restored, the change goes ahead unasked and
    // previousPage_ stays as it was.
    if (!mainReport_ || InState(dsRestoringSnapshot)) return;
    TTabSheet* active = pgcDesigner_->ActivePage();
    ChangePage(active, false, allowChange);
    // Recorded only once leaving is allowed: this is the page pgcDesignerChange returns to when
    // the new one refuses.
    if (allowChange) previousPage_ = active;
}

void TppDesignerWindow::pgcDesignerChange(TObject*) {
    if (!mainReport_) return;
    TTabSheet* entered = pgcDesigner_->ActivePage();
    // Entering a page processes messages, which may close the window.
    TComponentHold self(this);
    bool allow = true;
    ChangePage(entered, true, allow);
    if (allow || self.Freed()) return;
    // Refused: leave the page again and go back to the one before, each step with its own
    // allow flag so that the refusal does not stop them.
    bool leave = true;
    ChangePage(entered, false, leave);
    if (self.Freed()) return;
    pgcDesigner_->SetActivePage(previousPage_);
    // The answer is not read, so two pages that both refuse cannot send the user back and forth.
    bool back = true;
    ChangePage(previousPage_, true, back);
}

void TppDesignerWindow::ShowNextPage() {
    // Wraps round: on the last of three pages, (2 + 1) % 3 gives the first again.
    const int next = (pgcDesigner_->ActivePageIndex() + 1) % pgcDesigner_->PageCount();
    bool allow = true;
    // Both handlers are called by hand around the index change, so the page being left can refuse
    // before anything moves.
    pgcDesignerChanging(pgcDesigner_, allow);
    if (!allow) return;
    pgcDesigner_->SetActivePageIndex(next);
    pgcDesignerChange(pgcDesigner_);
}

void TppDesignerWindow::ChangePage(TTabSheet* sheet, bool entering, bool& allow) {
    if (InState(dsRestoringSnapshot) || !sheet) return;
    // The event handler is asked first; if it clears allow, the page itself is neither asked nor
    // entered.
    if (entering && OnTabChange) OnTabChange(pgcDesigner_, sheet->Caption(), allow);
    if (entering && preview_) preview_->ReHighlightSearch();
    if (!allow) return;
    // The calls below can run foreign code or process messages, and so free the window; after them
    // Freed is checked before a member is touched.
    TComponentHold self(this);
    if (TppDesignerPage* page = PlugInPageOf(sheet)) {
        page->TabChangeQuery(allow);
        if (self.Freed()) return;
        // The flag follows allowed changes only, so a page that refuses to be left keeps its flag.
        if (allow) ppSetDesignPageFlag(page, entering);
    } else if (sheet == tshDesign_) {
        // Takes no allow flag: Design cannot refuse, whereas Preview below can.
        EnterLeaveDesign(entering);
    } else if (sheet == tshPreview_) {
        EnterLeavePreview(entering, allow);
        if (self.Freed()) return;
        auto* report = dynamic_cast<TppReport*>(mainReport_);
        if (preview_ && report) preview_->SetOutlineVisible(report->OutlineSettings()->Visible());
    }
    if (self.Freed()) return;
    if (entering && OnTabChanged) OnTabChanged(this);
}

void TppDesignerWindow::EnterLeaveDesign(bool entering) {
    if (!entering) {
        ForEachTool([](IppDesignerTool* tool) { tool->DesignPageLeft(); });
        return;
    }
    SetMenu(mnuMain_);
    stbStatusBar_->SetSimplePanel(false);
    // The panels must exist before UpdateStatusBar runs, since it returns early when there are
    // none.
    ResetStatusPanels();
    UpdateToolbarState();
    UpdateStatusBar();
    // Floating tool windows come back; the report tree builds its outlines again and the
    // docked data tree reads the pipelines again.
    ForEachTool([](IppDesignerTool* tool) { tool->DesignPageEntered(); });
    // Kept last because the messages may close the window; nothing here uses a member afterwards,
    // and pgcDesignerChange checks its hold.
    Application()->ProcessMessages();
}

// --- plug-in pages -------------------------------------------------------------------------------

void TppDesignerWindow::CreatePlugInPages() {
    if (!plugInPages_ || !pgcDesigner_) return;
    TList registrations;
    ppGetDesignerRegistrations(TppDesignerWindow::StaticClass(), &registrations);
    std::vector<std::pair<QString, TTabSheet*>> order;
    for (int i = 0; i < registrations.Count(); ++i) {
        TClass pageClass = ppDesignerPageClassOf(static_cast<TObject*>(registrations.Items(i)));
        // Skips entries that stand for no page class, and abstract classes, which cannot be
        // created.
        if (!pageClass || pageClass->IsAbstract()) continue;
        auto* sheet = NewObject<TTabSheet>(this);
        sheet->SetPageControl(pgcDesigner_);
        // Declared before the guard, which captures it by reference: if Create throws, it is still
        // null and only the sheet is freed.
        TppDesignerPage* page = nullptr;
        // A page that fails to build leaves no empty sheet behind.
        auto dropHalfMade = qScopeGuard([&] {
            if (page) page->Free();
            sheet->Free();
        });
        page = static_cast<TppDesignerPage*>(pageClass->Create(this));
        page->Setup(sheet, this);
        page->SetReport(mainReport_);
        sheet->SetCaption(page->Caption());
        sheet->SetTag(reinterpret_cast<std::intptr_t>(page));
        plugInPages_->AddObject(page->Caption(), page);
        order.emplace_back(QString::number(page->OrderIndex()), sheet);
        // From here on the page and its sheet are kept, to be released by FreePlugInPages.
        dropHalfMade.dismiss();
    }
    // Text order ("10" before "2"), as the pages have always stood.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each sheet goes to the front, so the last in order must go first: for A, B, C, moving C,
    // then B, then A leaves A, B, C ahead of the other pages. Equal indexes, such as the default
    // 0, keep their registration order thanks to the stable sort.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        it->second->SetPageIndex(0);
}

void TppDesignerWindow::FreePlugInPages() {
    if (!plugInPages_ || !pgcDesigner_) return;
    // An active plug-in page is left for Design before its sheet is freed. TabChangeQuery is not
    // called, so the page cannot hold up its own removal.
    if (PlugInPageOf(pgcDesigner_->ActivePage())) {
        ppSetDesignPageFlag(PlugInPageOf(pgcDesigner_->ActivePage()), false);
        pgcDesigner_->SetActivePage(tshDesign_);
        previousPage_ = tshDesign_;
    }
    // Backwards, because freeing a sheet takes it out of the page control and shifts those after
    // it.
    for (int i = pgcDesigner_->PageCount() - 1; i >= 0; --i) {
        TTabSheet* sheet = pgcDesigner_->Pages(i);
        if (TppDesignerPage* page = PlugInPageOf(sheet)) {
            // Must come before the page is freed: PlugInPageOf calls Sheet() on the listed pages
            // and would otherwise reach a dead one.
            plugInPages_->Delete(plugInPages_->IndexOfObject(page));
            page->Free();
            sheet->Free();
        }
    }
    plugInPages_->Clear();
}

void TppDesignerWindow::RegisteredClassesChanged() {
    // Every page is made anew, even those whose class stayed registered, so state kept only in a
    // page object is lost.
    FreePlugInPages();
    CreatePlugInPages();
}

int TppDesignerWindow::PlugInPageCount() const {
    return plugInPages_ ? plugInPages_->Count() : 0;
}

TppDesignerPage* TppDesignerWindow::PlugInPage(int index) const {
    // The index must be below PlugInPageCount, which is 0 while there is no list; the list itself
    // is not checked here.
    return static_cast<TppDesignerPage*>(plugInPages_->GetObject(index));
}

// Null for the Design and Preview sheets too, which is how ChangePage tells plug-in pages from the
// built-in ones.
TppDesignerPage* TppDesignerWindow::PlugInPageOf(TTabSheet* sheet) const {
    if (!sheet) return nullptr;
    for (int i = 0; i < PlugInPageCount(); ++i)
        if (PlugInPage(i)->Sheet() == sheet) return PlugInPage(i);
    return nullptr;
}

bool TppDesignerWindow::NotifyPlugInPages(int code) {
    bool result = true;
    // The first refusal of a close query ends the loop: if the second of three pages answers
    // false, the third is not asked. For other codes result stays true and every page is told.
    for (int i = 0; i < PlugInPageCount() && result; ++i) {
        const bool answer = PlugInPage(i)->Notify(code);
        if (code == ppnCloseQuery) result = answer;
    }
    return result;
}

void TppDesignerWindow::ApplyLanguageToPages() {
    if (!mainReport_) return;
    for (int i = 0; i < PlugInPageCount(); ++i) {
        TppDesignerPage* page = PlugInPage(i);
        page->SetLanguage(mainReport_->Language());
        // Read after SetLanguage, so that a caption depending on the language is up to date.
        page->Sheet()->SetCaption(page->Caption());
    }
    if (preview_) preview_->LanguageChanged();
}

// --- status bar ----------------------------------------------------------------------------------

void TppDesignerWindow::ResetStatusPanels() {
    TStatusPanels& panels = stbStatusBar_->Panels();
    panels.BeginUpdate();
    panels.Clear();
    for (int i = 0; i < 5; ++i)
        panels.Add().Width = 90;
    panels.EndUpdate();
    // Gives the first panel its real width; the 90 set above lasts only for the other four.
    stbStatusBarResize(stbStatusBar_);
}

void TppDesignerWindow::stbStatusBarResize(TObject*) {
    // Other pages keep whatever layout the bar has while they are active.
    if (!pgcDesigner_ || pgcDesigner_->ActivePage() != tshDesign_) return;
    TStatusPanels& panels = stbStatusBar_->Panels();
    if (panels.Count() == 0) return;
    // The first panel takes what the others leave: with a bar 800 wide, 800 - 20 - 4 * 90 = 420.
    int rest = stbStatusBar_->Width() - 20;
    for (int i = 1; i < panels.Count() && i <= 4; ++i)
        rest -= panels.Items(i).Width;
    panels.SetWidth(0, rest);
}

void TppDesignerWindow::UpdateStatusBar() {
    if (InState(dsDestroying) || !currentReport_ || refreshLock_ > 0) return;
    TStatusPanels& panels = stbStatusBar_->Panels();
    if (panels.Count() == 0) return;
    const int count = static_cast<int>(selection_.size());
    QString text;
    if (count == 0) {
        text = ppGetLanguageText(180);
    } else if (count == 1) {
        // Components that are not communicators have no user name and show their Name instead.
        auto* c = dynamic_cast<TppCommunicator*>(selection_.front());
        text = ppGetLanguageText(269) + QStringLiteral(": ") +
               (c ? c->GetUserName() : selection_.front()->Name());
    } else {
        text = ppGetLanguageText(270) + QStringLiteral(": ") + QString::number(count);
    }
    panels.SetText(0, text);
    // The four measures need panels 1 to 4; with fewer, only the selection text is shown.
    if (panels.Count() <= 4) return;
    // The top is shown within the band the selection starts in.
    TppBand* band = BandUnderSelectionTop();
    // With no band found, the top is shown as it stands. Otherwise a selection at 25000 in a band
    // starting at 20000 shows the equivalent of 5000.
    const int bandTop = band ? band->mmTop() : 0;
    const TppUnitType units = currentReport_->Units();
    // Printer pixels depend on the device's resolution, so only that unit needs the printer.
    TObject* printer =
        units == utPrinterPixels ? static_cast<TObject*>(currentReport_->GetPrinter()) : nullptr;
    const TppSelectionBounds& bounds = SelectionBounds();
    // The order is tied to the captions 181 to 184 and to the axis taken from i % 2; change them
    // together.
    const int values[4] = {bounds.Left, bounds.Top - bandTop, bounds.Width, bounds.Height};
    for (int i = 0; i < 4; ++i) {
        const int axis = i % 2; // left and width across, top and height down
        const float value =
            count == 0 ? 0.0f : ppMMThousandthsToUnits(values[i], units, axis, printer);
        panels.SetText(i + 1, ppGetLanguageText(181 + i) + QStringLiteral(": ") +
                                  FloatToStrF(value, ffGeneral, 7, 0));
    }
}

TppBand* TppDesignerWindow::BandUnderSelectionTop() const {
    // The band of the selected component whose top is the selection's top: found with the
    // bounds, unless a drag has moved the bounds since.
    const int top = SelectionBounds().Top;
    // The stored band counts only while its top still equals that of the bounds; a known null is
    // returned as well, without searching.
    if (topBand_.Known && topBand_.Top == top) return topBand_.Band;
    for (TComponent* selected : selection_) {
        auto* component = ClassCast<TppComponent>(selected);
        TppBand* band = component ? component->Band() : nullptr;
        // A component's top is relative to its band, so both are added to compare with the bounds;
        // the first match in selection order wins.
        if (band && band->mmTop() + component->mmTop() == top) return band;
    }
    return nullptr;
}
