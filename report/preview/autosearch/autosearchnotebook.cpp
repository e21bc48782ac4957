#include "report/preview/autosearch/autosearchnotebook.h"

#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/foundation/language.h"
#include "report/preview/autosearch/autosearchpanels.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum : int {
    kMoveTabLeft = 1025,
    kMoveTabRight = 1026,
};

// Tab sheets show panels below each other, from the top.
QScrollArea* NewScrollBox(QWidget* parent) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(QStringLiteral("scrollBox"));
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    box->setWidget(content);
    return box;
}

QVBoxLayout* LayoutOf(QScrollArea* box) {
    return static_cast<QVBoxLayout*>(box->widget()->layout());
}

QIcon ErrorIcon() {
    QImage image =
        ppLoadBitmap(QStringLiteral("PPERRORBULLET")).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) image.setPixel(x, y, 0);
    return QIcon(QPixmap::fromImage(image));
}

TppAutoSearchPanel* MakeSimple(QWidget* parent) {
    return new TppSimpleSearchPanel(parent);
}
TppAutoSearchPanel* MakeBetween(QWidget* parent) {
    return new TppBetweenSearchPanel(parent);
}
TppAutoSearchPanel* MakeInList(QWidget* parent) {
    return new TppInListSearchPanel(parent);
}

} // namespace

TppAutoSearchNotebook::TppAutoSearchNotebook(QWidget* ownerForm, TppAutoSearchGroups* groups)
    : owner_(ownerForm), groups_(groups) {}

TppAutoSearchNotebook::~TppAutoSearchNotebook() {
    delete pageControl_.data();
    delete scrollBox_.data();
}

QWidget* TppAutoSearchNotebook::Control() const {
    if (pageControl_) return pageControl_;
    return scrollBox_;
}

void TppAutoSearchNotebook::Build() {
    CreatePages();
    Measure();
}

void TppAutoSearchNotebook::CreatePages() {
    if (groups_->GroupCount() < 2) {
        scrollBox_ = NewScrollBox(owner_);
    } else {
        CreatePageControl();
        AddTabs();
    }
    for (int g = 0; g < groups_->GroupCount(); ++g)
        AddPanels(groups_->GetGroup(g));
}

void TppAutoSearchNotebook::CreatePageControl() {
    pageControl_ = new QTabWidget(owner_);
    pageControl_->setObjectName(QStringLiteral("pgcGroups"));
    pageControl_->setIconSize(QSize(5, 5));
    if (!TabReorder) return;
    tabMenu_ = new QMenu(pageControl_);
    QAction* left = tabMenu_->addAction(ppGetLanguageText(kMoveTabLeft));
    QAction* right = tabMenu_->addAction(ppGetLanguageText(kMoveTabRight));
    QObject::connect(left, &QAction::triggered, pageControl_, [this] { MoveTabLeft(); });
    QObject::connect(right, &QAction::triggered, pageControl_, [this] { MoveTabRight(); });
    QObject::connect(tabMenu_, &QMenu::aboutToShow, pageControl_, [this, left, right] {
        left->setEnabled(pageControl_->currentIndex() > 0);
        right->setEnabled(pageControl_->currentIndex() < pageControl_->count() - 1);
    });
    pageControl_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(pageControl_->tabBar(), &QWidget::customContextMenuRequested, pageControl_,
                     [this](const QPoint& at) {
                         const int tab = pageControl_->tabBar()->tabAt(at);
                         if (tab >= 0) pageControl_->setCurrentIndex(tab);
                         tabMenu_->popup(pageControl_->tabBar()->mapToGlobal(at));
                     });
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
        group->SetTabOrder(static_cast<int>(i));
        pageControl_->addTab(NewScrollBox(nullptr), group->Description());
        tabGroups_.push_back(group);
    }
}

TppAutoSearchGroup* TppAutoSearchNotebook::TabGroup(int index) const {
    if (index < 0 || index >= static_cast<int>(tabGroups_.size())) return nullptr;
    return tabGroups_[static_cast<size_t>(index)];
}

int TppAutoSearchNotebook::FindTab(const TppAutoSearchGroup* group) const {
    // By the group itself: two descriptions that differ only in case are two tabs.
    const auto it = std::find(tabGroups_.begin(), tabGroups_.end(), group);
    return it == tabGroups_.end() ? -1 : static_cast<int>(it - tabGroups_.begin());
}

void TppAutoSearchNotebook::AddPanels(TppAutoSearchGroup* group) {
    QScrollArea* box = scrollBox_;
    if (pageControl_) {
        const int tab = FindTab(group);
        if (tab < 0) return;
        box = static_cast<QScrollArea*>(pageControl_->widget(tab));
    }
    for (int i = 0; i < group->FieldCount(); ++i) {
        TppAutoSearchField* criterion = group->GetField(i);
        TppAutoSearchPanel* panel = CreatePanel(criterion, box);
        if (criterion->Mandatory()) hasMandatory_ = true;
        if (pageControl_) panel->SetOnTab(true, i == group->FieldCount() - 1);
    }
}

TppAutoSearchPanel* TppAutoSearchNotebook::CreatePanel(TppAutoSearchField* criterion,
                                                       QScrollArea* box) {
    TppSearchPanelMaker maker = &MakeSimple;
    switch (criterion->SearchOperator()) {
    case soBetween:
    case soNotBetween:
        maker = &MakeBetween;
        break;
    case soInList:
    case soNotInList:
        maker = &MakeInList;
        break;
    default:
        break;
    }
    if (OnGetPanelClass) OnGetPanelClass(criterion, maker);
    QVBoxLayout* layout = LayoutOf(box);
    TppAutoSearchPanel* panel = maker(box->widget());
    panel->setObjectName(QStringLiteral("pnl") + criterion->FieldName());
    criterion->SetFirstField(std::find(panelBoxes_.begin(), panelBoxes_.end(), box) ==
                             panelBoxes_.end());
    panel->SetCriterion(criterion);
    panel->CreateControls();
    panel->SetTabOrders();
    panel->UpdateEnabling();
    layout->insertWidget(layout->count() - 1, panel);
    panels_.push_back(panel);
    panelBoxes_.push_back(box);
    if (OnPanelCreated) OnPanelCreated(criterion, panel);
    return panel;
}

TppAutoSearchPanel* TppAutoSearchNotebook::PanelOf(const TppAutoSearchField* criterion) const {
    for (TppAutoSearchPanel* panel : panels_)
        if (panel->Criterion() == criterion) return panel;
    return nullptr;
}

QScrollArea* TppAutoSearchNotebook::BoxOf(const TppAutoSearchPanel* panel) const {
    for (size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i] == panel) return panelBoxes_[i];
    return nullptr;
}

void TppAutoSearchNotebook::Measure() {
    // With tabs, the tab bar and the page's frame take their room (at least the 28 pixels
    // the tabs took in the original design).
    int chromeWidth = 0;
    int chromeHeight = 0;
    if (pageControl_) {
        const int frame = pageControl_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        chromeWidth = 2 * frame + 2;
        chromeHeight = std::max(28, pageControl_->tabBar()->sizeHint().height() + 2 * frame + 2);
    }
    auto measureBox = [&](QScrollArea* box, int& width, int& height) {
        width = chromeWidth;
        height = chromeHeight;
        int widest = 0;
        for (size_t i = 0; i < panels_.size(); ++i) {
            if (panelBoxes_[i] != box) continue;
            widest = std::max(widest, panels_[i]->GetPanelWidth());
            height += panels_[i]->GetPanelHeight();
        }
        width += widest;
    };
    if (!pageControl_) {
        measureBox(scrollBox_, contentWidth_, contentHeight_);
        return;
    }
    contentWidth_ = 0;
    contentHeight_ = 0;
    for (int tab = 0; tab < pageControl_->count(); ++tab) {
        int width = 0;
        int height = 0;
        measureBox(static_cast<QScrollArea*>(pageControl_->widget(tab)), width, height);
        contentWidth_ = std::max(contentWidth_, width);
        contentHeight_ = std::max(contentHeight_, height);
    }
    pageControl_->resize(contentWidth_ + 20, contentHeight_ + 20);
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
            const bool ok = panel->ValidatePanel();
            MarkTab(panel, ok, groupFailed);
            if (!ok && firstFailedTab < 0 && pageControl_) firstFailedTab = FindTab(group);
            passed = passed && ok;
        }
    }
    // The user is shown where the first mistake is, not the last group checked.
    if (firstFailedTab >= 0) pageControl_->setCurrentIndex(firstFailedTab);
    return passed;
}

void TppAutoSearchNotebook::MarkTab(TppAutoSearchPanel* panel, bool passed, bool& groupFailed) {
    if (!pageControl_) return;
    QScrollArea* box = BoxOf(panel);
    const int tab = pageControl_->indexOf(box);
    if (tab < 0) return;
    const auto first = std::find(panelBoxes_.begin(), panelBoxes_.end(), box);
    if (panels_[static_cast<size_t>(first - panelBoxes_.begin())] == panel)
        pageControl_->setTabIcon(tab, QIcon());
    if (!passed) pageControl_->setTabIcon(tab, ErrorIcon());
    if (!groupFailed) pageControl_->setCurrentIndex(tab);
    if (!passed) groupFailed = true;
}

void TppAutoSearchNotebook::FocusFirst() {
    if (panels_.empty()) return;
    if (pageControl_) {
        pageControl_->setCurrentIndex(0);
        const auto* box = static_cast<QScrollArea*>(pageControl_->widget(0));
        for (size_t i = 0; i < panels_.size(); ++i)
            if (panelBoxes_[i] == box) {
                panels_[i]->FocusPanel();
                return;
            }
        return;
    }
    panels_.front()->FocusPanel();
}

void TppAutoSearchNotebook::MoveTab(int from, int to) {
    if (!pageControl_ || from < 0 || to < 0 || from >= pageControl_->count() ||
        to >= pageControl_->count())
        return;
    pageControl_->tabBar()->moveTab(from, to);
    std::swap(tabGroups_[static_cast<size_t>(from)], tabGroups_[static_cast<size_t>(to)]);
    tabGroups_[static_cast<size_t>(to)]->SetTabOrder(to);
    tabGroups_[static_cast<size_t>(from)]->SetTabOrder(from);
    pageControl_->setCurrentIndex(to);
}

void TppAutoSearchNotebook::MoveTabLeft() {
    if (pageControl_) MoveTab(pageControl_->currentIndex(), pageControl_->currentIndex() - 1);
}

void TppAutoSearchNotebook::MoveTabRight() {
    if (pageControl_) MoveTab(pageControl_->currentIndex(), pageControl_->currentIndex() + 1);
}
