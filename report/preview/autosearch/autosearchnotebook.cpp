/*
 * Lays out one search panel for each criterion and checks them all on request. Build makes the
 * scroll boxes, one on the form for fewer than two groups or one on a tab for each group, then the
 * panels, then measures them for the dialog to size itself by. panels_ and panelBoxes_ run in
 * parallel: entry i of the second is the box of panel i, and they must grow together. A tab knows
 * its group by the pointer in its Tag, so the groups must outlive the notebook.
 */
#include "report/preview/autosearch/autosearchnotebook.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/imagelist.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/foundation/language.h"
#include "report/preview/autosearch/autosearchpanels.h"
#include "report/ui/ppform.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

namespace {

enum : int {
    kMoveTabLeft = 1025,
    kMoveTabRight = 1026,
};

// The room the tabs take above the panels.
constexpr int kTabsHeight = 28;

} // namespace

TppAutoSearchNotebook::TppAutoSearchNotebook(TppForm* ownerForm, TppAutoSearchGroups* groups)
    : owner_(ownerForm), groups_(groups) {}

TppAutoSearchNotebook::~TppAutoSearchNotebook() {
    // The page control or the box takes its sheets, boxes and panels with it.
    FreeAndNil(pageControl_);
    // At most one of page control and form-level box was made; freeing the null one does nothing.
    // The menu and the images go after the page control that refers to them.
    FreeAndNil(scrollBox_);
    FreeAndNil(tabMenu_);
    FreeAndNil(tabImages_);
}

// Null until Build has run.
TWinControl* TppAutoSearchNotebook::Control() const {
    if (pageControl_) return pageControl_;
    return scrollBox_;
}

void TppAutoSearchNotebook::Build() {
    CreatePages();
    Measure();
}

TScrollBox* TppAutoSearchNotebook::NewScrollBox(TWinControl* parent) {
    auto* box = NewObject<TScrollBox>(owner_);
    box->SetBordered(false);
    if (parent)
        box->SetParent(parent);
    else
        box->SetParentForm(owner_);
    box->SetAlign(alClient);
    // Every box is recorded here, on a tab or not, because Measure and Fit walk boxes_.
    boxes_.push_back(box);
    return box;
}

void TppAutoSearchNotebook::CreatePages() {
    // No groups at all also gives the single box, so there is a control even for an empty search.
    if (groups_->GroupCount() < 2) {
        scrollBox_ = NewScrollBox(nullptr);
        scrollBox_->SetName(QStringLiteral("scrollBox"));
    } else {
        CreatePageControl();
        AddTabs();
    }
    // The tabs must stand before this loop, since AddPanels finds its box through the group's tab.
    // Panels are made in the order of the groups, which may differ from that of the tabs.
    for (int g = 0; g < groups_->GroupCount(); ++g)
        AddPanels(groups_->GetGroup(g));
}

void TppAutoSearchNotebook::CreatePageControl() {
    pageControl_ = NewObject<TPageControl>(owner_);
    pageControl_->SetName(QStringLiteral("pgcGroups"));
    pageControl_->SetParentForm(owner_);
    pageControl_->SetAlign(alClient);
    tabImages_ = NewObject<TImageList>(owner_);
    tabImages_->SetWidth(5);
    tabImages_->SetHeight(5);
    TOwned<TBitmap> bullet(NewObject<TBitmap>());
    bullet->SetImage(ppLoadBitmap(QStringLiteral("PPERRORBULLET"), 0xffffffff));
    // White becomes transparent. The bullet is image 0, the index MarkTab sets on a failed tab; -1
    // shows no image.
    tabImages_->AddMasked(bullet.get(), clWhite);
    pageControl_->SetImages(tabImages_);
    if (!TabReorder) return;
    tabMenu_ = NewObject<TPopupMenu>(owner_);
    // Left is added first and so is item 0, right is item 1; the popup handler and LanguageChanged
    // address them by these positions.
    for (auto move : {&TppAutoSearchNotebook::MoveTabLeft, &TppAutoSearchNotebook::MoveTabRight}) {
        auto* item = NewObject<TMenuItem>(tabMenu_);
        item->OnClick = TNotifyEvent::FromFunction([this, move](TObject*) { (this->*move)(); });
        tabMenu_->Items()->Add(item);
    }
    tabMenu_->OnPopup = TNotifyEvent::FromFunction([this](TObject*) {
        // With three tabs, the first can move only right (0 > 0 fails) and the last only left (2 <
        // 2 fails).
        const int active = pageControl_->ActivePageIndex();
        tabMenu_->Items()->Items(0)->SetEnabled(active > 0);
        tabMenu_->Items()->Items(1)->SetEnabled(active < pageControl_->PageCount() - 1);
    });
    pageControl_->SetPopupMenu(tabMenu_);
    // No panels exist yet, so this call just captions the two menu items.
    LanguageChanged();
}

void TppAutoSearchNotebook::AddTabs() {
    std::vector<TppAutoSearchGroup*> ordered;
    for (int g = 0; g < groups_->GroupCount(); ++g)
        ordered.push_back(groups_->GetGroup(g));
    // The stored orders are compared as the "%8d" texts they were kept as.
    std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) {
        return QString::asprintf("%8d", a->TabOrder()) < QString::asprintf("%8d", b->TabOrder());
    });
    for (size_t i = 0; i < ordered.size(); ++i) {
        TppAutoSearchGroup* group = ordered[i];
        // The orders are renumbered from 0 without gaps, so a group's order equals its tab index:
        // 5, 2, 5 become 1, 0, 2. MoveTab keeps this up.
        group->SetTabOrder(static_cast<int>(i));
        auto* sheet = NewObject<TTabSheet>(owner_);
        sheet->SetCaption(group->Description());
        sheet->SetTag(reinterpret_cast<std::intptr_t>(group));
        sheet->SetPageControl(pageControl_);
        // The box becomes the sheet's first child; AddPanels and FocusFirst fetch it as
        // Controls(0).
        NewScrollBox(sheet);
    }
}

TTabSheet* TppAutoSearchNotebook::SheetOf(const TScrollBox* box) const {
    // Null for the single box, whose parent is no tab sheet.
    return box ? dynamic_cast<TTabSheet*>(box->Parent()) : nullptr;
}

TppAutoSearchGroup* TppAutoSearchNotebook::TabGroup(int index) const {
    // Null when there are no tabs or the index is out of range.
    if (!pageControl_ || index < 0 || index >= pageControl_->PageCount()) return nullptr;
    return reinterpret_cast<TppAutoSearchGroup*>(pageControl_->Pages(index)->Tag());
}

int TppAutoSearchNotebook::FindTab(const TppAutoSearchGroup* group) const {
    // By the group itself: two descriptions that differ only in case are two tabs.
    if (!pageControl_) return -1;
    for (int tab = 0; tab < pageControl_->PageCount(); ++tab)
        if (TabGroup(tab) == group) return tab;
    return -1;
}

void TppAutoSearchNotebook::AddPanels(TppAutoSearchGroup* group) {
    TScrollBox* box = scrollBox_;
    if (pageControl_) {
        const int tab = FindTab(group);
        if (tab < 0) return;
        box = static_cast<TScrollBox*>(pageControl_->Pages(tab)->Controls(0));
    }
    for (int i = 0; i < group->FieldCount(); ++i) {
        TppAutoSearchField* criterion = group->GetField(i);
        TppAutoSearchPanel* panel = CreatePanel(criterion);
        // The second argument is true for the last panel on the tab.
        if (pageControl_) panel->SetOnTab(true, i == group->FieldCount() - 1);
        PlacePanel(panel, box);
        if (criterion->Mandatory()) hasMandatory_ = true;
    }
}

TppAutoSearchPanel* TppAutoSearchNotebook::CreatePanel(TppAutoSearchField* criterion) {
    TClass panelClass = TppSimpleSearchPanel::StaticClass();
    switch (criterion->SearchOperator()) {
    case soBetween:
    case soNotBetween:
        panelClass = TppBetweenSearchPanel::StaticClass();
        break;
    case soInList:
    case soNotInList:
        panelClass = TppInListSearchPanel::StaticClass();
        break;
    default:
        break;
    }
    if (OnGetPanelClass) {
        // The handler starts from the default class, so one that changes nothing keeps it.
        TClass chosen = panelClass;
        OnGetPanelClass(criterion, chosen);
        // A class that makes no panel is no choice.
        if (chosen && chosen->InheritsFrom(TppAutoSearchPanel::StaticClass()) &&
            !chosen->IsAbstract())
            panelClass = chosen;
    }
    // The cast holds for each class that gets here: the defaults are panel classes and a
    // replacement was tested for it. The criterion is set at once because PlacePanel reads it.
    auto* panel = static_cast<TppAutoSearchPanel*>(panelClass->Create(owner_));
    panel->SetCriterion(criterion);
    return panel;
}

void TppAutoSearchNotebook::PlacePanel(TppAutoSearchPanel* panel, TScrollBox* box) {
    TppAutoSearchField* criterion = panel->Criterion();
    // The panel is its box's first when the box is not yet in panelBoxes_, so this has to be asked
    // before the push below.
    criterion->SetFirstField(std::find(panelBoxes_.begin(), panelBoxes_.end(), box) ==
                             panelBoxes_.end());
    int top = 0;
    // The last match wins and gives the bottom of the lowest panel so far. After panels of 40 and
    // 60 in this box the next one starts at 100; panels in other boxes don't count.
    for (size_t i = 0; i < panels_.size(); ++i)
        if (panelBoxes_[i] == box) top = panels_[i]->Top() + panels_[i]->Height();
    panel->SetParent(box);
    // The controls come before the bounds, since the height is asked of the finished panel.
    panel->CreateControls();
    panel->LanguageChanged();
    panel->SetTabOrders();
    panel->UpdateEnabling();
    panel->SetBounds(0, top, panel->Width(), panel->GetPanelHeight());
    // Aligned only after the bounds are set, so that the panel already lies below the earlier ones
    // when the box stacks its top-aligned controls.
    panel->SetAlign(alTop);
    panels_.push_back(panel);
    panelBoxes_.push_back(box);
    // Called last, when the panel is placed and recorded, so the handler can look it up in the
    // notebook.
    if (OnPanelCreated) OnPanelCreated(criterion, panel);
}

TppAutoSearchPanel* TppAutoSearchNotebook::PanelOf(const TppAutoSearchField* criterion) const {
    for (TppAutoSearchPanel* panel : panels_)
        if (panel->Criterion() == criterion) return panel;
    return nullptr;
}

TScrollBox* TppAutoSearchNotebook::BoxOf(const TppAutoSearchPanel* panel) const {
    for (size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i] == panel) return panelBoxes_[i];
    return nullptr;
}

void TppAutoSearchNotebook::Measure() {
    auto measureBox = [this](const TScrollBox* box, int& width, int& height) {
        width = 0;
        // The tabs take their share once per page. Pages with 80 and 120 of panels, 300 and 260
        // wide, give a content of 300 by 148: the widest and the tallest page, since all share one
        // window.
        height = pageControl_ ? kTabsHeight : 0;
        for (size_t i = 0; i < panels_.size(); ++i) {
            if (panelBoxes_[i] != box) continue;
            width = std::max(width, panels_[i]->GetPanelWidth());
            height += panels_[i]->GetPanelHeight();
        }
    };
    contentWidth_ = 0;
    contentHeight_ = 0;
    for (const TScrollBox* box : boxes_) {
        int width = 0;
        int height = 0;
        measureBox(box, width, height);
        contentWidth_ = std::max(contentWidth_, width);
        contentHeight_ = std::max(contentHeight_, height);
    }
    // CreatePageControl aligns the control to the client area, so this applies only if its
    // alignment was taken away since.
    if (pageControl_ && pageControl_->Align() == alNone)
        pageControl_->SetBounds(0, 0, contentWidth_ + 20, contentHeight_ + 20);
    Fit();
}

void TppAutoSearchNotebook::Fit() {
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (TScrollBox* box : boxes_) {
        int needed = 0;
        int height = 0;
        for (size_t i = 0; i < panels_.size(); ++i) {
            if (panelBoxes_[i] != box) continue;
            // Measure asks for the width panels would like, this for the least they can do with.
            // Panels are thus narrowed before a horizontal bar is needed.
            needed = std::max(needed, panels_[i]->MinimumWidth());
            height += panels_[i]->GetPanelHeight();
        }
        // The bars take their room from the area they scroll.
        bool vertical = height > box->Height();
        int width = box->Width() - (vertical ? bar : 0);
        // A horizontal bar can bring on a vertical one. With a bar of 16, a box of 400 by 300 and
        // panels needing 410 by 290, nothing scrolls vertically at first; the horizontal bar
        // leaves 284, less than 290, so both appear and the width falls to 384. The range becomes
        // 410 by 290.
        if (needed > width && !vertical) {
            vertical = height > box->Height() - bar;
            width = box->Width() - (vertical ? bar : 0);
        }
        box->SetRanges(std::max(width, needed), height);
    }
}

void TppAutoSearchNotebook::LanguageChanged() {
    if (tabMenu_) {
        tabMenu_->Items()->Items(0)->SetCaption(ppGetLanguageText(kMoveTabLeft));
        tabMenu_->Items()->Items(1)->SetCaption(ppGetLanguageText(kMoveTabRight));
    }
    // Also the way out during CreatePageControl, when there is nothing to measure yet.
    if (panels_.empty()) return;
    // The panels drop their messages of the language before; the tabs their marks with them.
    for (TppAutoSearchPanel* panel : panels_)
        panel->LanguageChanged();
    if (pageControl_)
        for (int tab = 0; tab < pageControl_->PageCount(); ++tab)
            pageControl_->Pages(tab)->SetImageIndex(-1);
    // Captions in another language can change the panels' sizes.
    Measure();
}

bool TppAutoSearchNotebook::Validate() {
    bool passed = true;
    int firstFailedTab = -1;
    for (int g = 0; g < groups_->GroupCount(); ++g) {
        TppAutoSearchGroup* group = groups_->GetGroup(g);
        bool groupFailed = false;
        for (int i = 0; i < group->FieldCount(); ++i) {
            TppAutoSearchPanel* panel = PanelOf(group->GetField(i));
            if (!panel) continue;
            // Checking goes on after a failure, so that every faulty panel is marked in one pass.
            // With no panels the result is true.
            const bool ok = panel->ValidatePanel();
            MarkTab(panel, ok, groupFailed);
            if (!ok && firstFailedTab < 0 && pageControl_) firstFailedTab = FindTab(group);
            passed = passed && ok;
        }
    }
    // The user is shown where the first mistake is, not the last group checked.
    if (firstFailedTab >= 0) pageControl_->SetActivePageIndex(firstFailedTab);
    return passed;
}

void TppAutoSearchNotebook::MarkTab(TppAutoSearchPanel* panel, bool passed, bool& groupFailed) {
    TScrollBox* box = BoxOf(panel);
    TTabSheet* sheet = SheetOf(box);
    if (!pageControl_ || !sheet) return;
    // The search cannot miss here: a sheet was found, so box is an entry of panelBoxes_.
    const auto first = std::find(panelBoxes_.begin(), panelBoxes_.end(), box);
    // The first panel of a page clears the mark left by the previous check, and later ones can
    // only set it. Panels that pass, fail and pass give -1, 0, 0, so the tab stays marked.
    if (panels_[static_cast<size_t>(first - panelBoxes_.begin())] == panel)
        sheet->SetImageIndex(-1);
    if (!passed) sheet->SetImageIndex(0);
    // The page of the group being checked is brought up until its first failure; groupFailed
    // starts afresh with each group.
    if (!groupFailed) pageControl_->SetActivePage(sheet);
    if (!passed) groupFailed = true;
}

void TppAutoSearchNotebook::FocusFirst() {
    if (panels_.empty()) return;
    const TScrollBox* box = scrollBox_;
    if (pageControl_) {
        // The first tab is not necessarily the first group, so the panel is looked up by that
        // tab's box. A page without panels leaves the focus where it is.
        pageControl_->SetActivePageIndex(0);
        box = static_cast<TScrollBox*>(pageControl_->Pages(0)->Controls(0));
    }
    for (size_t i = 0; i < panels_.size(); ++i)
        if (panelBoxes_[i] == box) {
            panels_[i]->FocusPanel();
            return;
        }
}

void TppAutoSearchNotebook::MoveTab(int from, int to) {
    if (!pageControl_ || from < 0 || to < 0 || from >= pageControl_->PageCount() ||
        to >= pageControl_->PageCount())
        return;
    // The group of the tab passed takes the place the moving one left.
    TTabSheet* moving = pageControl_->Pages(from);
    // After this the pages are renumbered, so TabGroup(to) is the moved group and TabGroup(from)
    // its former neighbour. Moving B left in A, B, C gives B order 0 and A order 1. Only these two
    // orders are rewritten, so from and to must be adjacent, as both callers pass them.
    moving->SetPageIndex(to);
    TabGroup(to)->SetTabOrder(to);
    TabGroup(from)->SetTabOrder(from);
    pageControl_->SetActivePage(moving);
}

void TppAutoSearchNotebook::MoveTabLeft() {
    // On the first tab this passes -1, which MoveTab turns down.
    if (pageControl_) MoveTab(pageControl_->ActivePageIndex(), pageControl_->ActivePageIndex() - 1);
}

void TppAutoSearchNotebook::MoveTabRight() {
    // On the last tab the target equals the page count, which MoveTab turns down as well.
    if (pageControl_) MoveTab(pageControl_->ActivePageIndex(), pageControl_->ActivePageIndex() + 1);
}
