/*
 * Keeps the pages and captions of the tabbed controls in the control objects and builds a QTabBar
 * afresh from them when they change. A user's click arrives through currentChanged and is put to
 * SelectPage or SetTabIndex, where an event may refuse it; UpdateTabs then sets the bar to what
 * was decided. The updatingTabs_ flag covers the rebuilding, whose own currentChanged signals
 * would otherwise pass for clicks. Before a widget exists UpdateTabs leaves the bar alone, and
 * InitWidget fills it later.
 */
#include "platform/ui/tabs.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/graphics/imagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/imagelisticon_p.h"

#include <QTabBar>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TTabSheet) {
    b.Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
    b.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    b.Property("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
}

RL_DEFINE_CLASS(TPageControl) {
    b.Property("TabPosition", &TPageControl::TabPosition, &TPageControl::SetTabPosition)
        .Default(tpTop);
    b.Field("OnChange", &TPageControl::OnChange);
    b.Field("OnChanging", &TPageControl::OnChanging);
}

RL_DEFINE_CLASS(TTabSet) {
    b.Property("StartMargin", &TTabSet::StartMargin, &TTabSet::SetStartMargin).Default(5);
    b.Field("OnChange", &TTabSet::OnChange);
}

namespace {

// The tab bar of a tabbed control; its tabs carry the index of what they stand for.
class TTabBarHost : public QWidget {
public:
    TTabBarHost(TWinControl* control, QWidget* parent, QTabBar::Shape shape)
        : QWidget(parent), control_(control), bar(new QTabBar(this)) {
        bar->setShape(shape);
        bar->setDrawBase(false);
        bar->setExpanding(false);
    }
    TWinControl* control_;
    QTabBar* bar;

    // The bar lies along the host's top edge, or its bottom edge.
    bool atBottom = false;
    void SetAtBottom(bool bottom) {
        atBottom = bottom;
        bar->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
        PlaceBar();
    }
    // The bar spans the host's width at its preferred height. In a host 193 high, a bar that asks
    // for 30 lies at y 163 when at the bottom.
    void PlaceBar() {
        const int height = bar->sizeHint().height();
        bar->setGeometry(0, atBottom ? this->height() - height : 0, width(), height);
    }

protected:
    void resizeEvent(QResizeEvent*) override { PlaceBar(); }
    void paintEvent(QPaintEvent*) override { control_->PaintAfter(this); }
};

// The tab whose data is index, or -1.
int TabOf(QTabBar* bar, int index) {
    for (int t = 0; t < bar->count(); ++t)
        if (bar->tabData(t).toInt() == index) return t;
    return -1;
}

} // namespace

// --- sheet -----------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
}

TTabSheet::~TTabSheet() = default;

void TTabSheet::BeforeDestruction() {
    // Takes the sheet out of its page control first, which would otherwise keep a pointer to a
    // freed page.
    SetPageControl(nullptr);
    inherited::BeforeDestruction();
}

void TTabSheet::SetCaption(const QString& value) {
    caption_ = value;
    if (pageControl_) pageControl_->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool value) {
    if (tabVisible_ == value) return;
    tabVisible_ = value;
    if (pageControl_) pageControl_->UpdateTabs();
}

void TTabSheet::SetImageIndex(int value) {
    if (imageIndex_ == value) return;
    imageIndex_ = value;
    if (pageControl_) pageControl_->UpdateTabs();
}

// RemovePage runs while pageControl_ still names the old control, and InsertPage only after it
// names the new one, because SetActivePage turns away a page whose PageControl() is not itself. A
// null value just takes the sheet out.
void TTabSheet::SetPageControl(TPageControl* value) {
    if (value == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    pageControl_ = value;
    SetParent(value);
    if (pageControl_) pageControl_->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
    if (pageControl_) pageControl_->MovePage(this, value);
}

// --- page control ----------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() = default;

void TPageControl::BeforeDestruction() {
    SetImages(nullptr);
    activePage_ = nullptr;
    // Cuts each sheet's link to this control, so that a sheet destroyed later returns at once from
    // SetPageControl(nullptr) and does not call RemovePage on a control that is going away.
    for (TTabSheet* page : std::vector<TTabSheet*>(pages_))
        page->pageControl_ = nullptr;
    pages_.clear();
    inherited::BeforeDestruction();
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == images_) {
        images_ = nullptr;
        if (!IsDestroying()) UpdateTabs();
    }
}

void TPageControl::SetImages(TImageList* value) {
    if (images_ == value) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = value;
    if (images_) images_->FreeNotification(this);
    UpdateTabs();
}

// The point is in the host's coordinates and is mapped to the bar to find the tab. A point beside
// the tabs opens no menu.
void TPageControl::TabContextClick(int x, int y) {
    auto* host = static_cast<TTabBarHost*>(ExistingWidget());
    if (!host) return;
    const QPoint at = host->bar->mapFrom(host, QPoint(x, y));
    const int tab = host->bar->tabAt(at);
    if (tab < 0) return;
    // Read before SelectPage, which rebuilds the bar. The menu opens even when OnChanging refuses
    // the page.
    const int index = host->bar->tabData(tab).toInt();
    if (index >= 0 && index < PageCount()) SelectPage(Pages(index));
    const QPoint screen = host->mapToGlobal(QPoint(x, y));
    ppPopupContextMenu(this, screen.x(), screen.y());
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return pages_[static_cast<size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
    // Added before the area is asked for, since ClientRect depends on the tabs of pages_: the
    // first visible tab takes 22 off the height.
    pages_.push_back(page);
    page->SetBoundsRect(ClientRect());
    if (!activePage_)
        SetActivePage(page);
    else
        UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    if (activePage_ == page) {
        // Cleared first, so that SetActivePage has no old page to hide. The first page left takes
        // over, without OnChanging or OnChange.
        activePage_ = nullptr;
        page->SetVisible(false);
        if (!pages_.empty()) SetActivePage(pages_.front());
    }
    UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    // The page is already out, so PageCount() is one less and is itself a valid place, the end.
    // With pages A, B, C, moving A to 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, PageCount());
    pages_.insert(pages_.begin() + index, page);
    UpdateTabs();
}

// Fires no event, so a choice made by the user has to go through SelectPage. A page of another
// control is ignored, and null leaves no page showing.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() != this) return;
    if (page == activePage_) return;
    TTabSheet* old = activePage_;
    activePage_ = page;
    if (page) {
        page->SetBoundsRect(ClientRect());
        page->SetVisible(true);
    }
    if (old) old->SetVisible(false);
    UpdateTabs();
}

int TPageControl::ActivePageIndex() const {
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

bool TPageControl::SelectPage(TTabSheet* page) {
    if (!page || page == activePage_ || page->PageControl() != this) return false;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) {
        // After a click Qt has already moved the bar to the new tab, so a refusal has to put it
        // back on the active page.
        UpdateTabs();
        return false;
    }
    SetActivePage(page);
    if (OnChange) OnChange(this);
    return true;
}

bool TPageControl::SelectNextPage(bool forward) {
    const int count = PageCount();
    if (count == 0) return false;
    int index = ActivePageIndex();
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the sum from going negative: with 3 pages, going back from 0 gives (0
        // - 1 + 3) % 3 = 2, and going forward from 2 gives (2 + 1 + 3) % 3 = 0. The last step
        // comes round to the starting page, where SelectPage returns false if it is the active
        // one.
        const int next = ((index < 0 ? 0 : index) + (forward ? step : -step) + count) % count;
        if (Pages(next)->TabVisible()) return SelectPage(Pages(next));
    }
    return false;
}

int TPageControl::TabHeight() const {
    for (TTabSheet* page : pages_)
        if (page->TabVisible()) return 22;
    return 0;
}

// The values are edges, not sizes. At the initial 289 by 193 with a tab showing, the pages get 0,
// 0, 289, 171 above tabs at the bottom and 0, 22, 289, 193 below tabs at the top.
TControlRect TPageControl::ClientRect() const {
    if (tabPosition_ == tpBottom) return {0, 0, Width(), Height() - TabHeight()};
    return {0, TabHeight(), Width(), Height()};
}

void TPageControl::SetTabPosition(TTabPosition value) {
    if (tabPosition_ == value) return;
    tabPosition_ = value;
    if (auto* host = static_cast<TTabBarHost*>(ExistingWidget()))
        host->SetAtBottom(value == tpBottom);
    PlacePages();
}

void TPageControl::BoundsChanged() {
    inherited::BoundsChanged();
    PlacePages();
}

void TPageControl::PlacePages() {
    for (TTabSheet* page : pages_)
        page->SetBoundsRect(ClientRect());
}

QWidget* TPageControl::CreateWidget(QWidget* parentWidget) {
    auto* host = new TTabBarHost(this, parentWidget, QTabBar::RoundedNorth);
    host->SetAtBottom(tabPosition_ == tpBottom);
    QObject::connect(host->bar, &QTabBar::currentChanged, host, [this, host](int tab) {
        // The bar reports -1 when its last tab has gone.
        if (updatingTabs_ || tab < 0) return;
        const int index = host->bar->tabData(tab).toInt();
        RunGuarded(this, [this, index] {
            if (index >= 0 && index < PageCount()) SelectPage(Pages(index));
        });
        UpdateTabs();
    });
    host->bar->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(host->bar, &QWidget::customContextMenuRequested, host,
                     [this, host](const QPoint& at) {
                         const QPoint p = host->bar->mapTo(host, at);
                         RunGuarded(this, [this, p] { TabContextClick(p.x(), p.y()); });
                     });
    return host;
}

void TPageControl::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    UpdateTabs();
}

void TPageControl::UpdateTabs() {
    // Done even without a widget, because showing or hiding a tab can change TabHeight and with it
    // the pages' area.
    PlacePages();
    auto* host = static_cast<TTabBarHost*>(ExistingWidget());
    if (!host) return;
    updatingTabs_ = true;
    while (host->bar->count() > 0)
        host->bar->removeTab(0);
    if (images_) host->bar->setIconSize(QSize(images_->Width(), images_->Height()));
    for (int i = 0; i < PageCount(); ++i) {
        const TTabSheet* page = pages_[static_cast<size_t>(i)];
        if (!page->TabVisible()) continue;
        const int tab =
            host->bar->addTab(ImageListIcon(images_, page->ImageIndex()), page->Caption());
        // The data is the page's index, not the tab's. With the second of three pages hidden, tabs
        // 0 and 1 carry 0 and 2, and active page 2 is found at tab 1.
        host->bar->setTabData(tab, i);
    }
    host->bar->setCurrentIndex(TabOf(host->bar, ActivePageIndex()));
    host->bar->setVisible(host->bar->count() > 0);
    updatingTabs_ = false;
}

// --- tab set ---------------------------------------------------------------------------------

TTabSet::TTabSet(TComponent* owner) : TWinControl(owner), tabs_(new TStringList) {
    SetBounds(0, 0, 185, 21);
    tabs_->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { TabsChanged(); }));
}

TTabSet::~TTabSet() = default;

void TTabSet::BeforeDestruction() {
    // Unhooked before the delete, so that the list cannot call TabsChanged as it goes.
    tabs_->SetOnChange({});
    delete tabs_;
    tabs_ = nullptr;
    inherited::BeforeDestruction();
}

// OnChange runs while TabIndex() still gives the old tab, and a refusal leaves it so. An index
// below -1 or past the last tab throws before anyone is asked.
void TTabSet::SetTabIndex(int value) {
    if (value == tabIndex_) return;
    if (value < -1 || value >= tabs_->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    bool allow = true;
    if (OnChange) OnChange(this, value, allow);
    if (allow) tabIndex_ = value;
    UpdateTabs();
}

// With three tabs and index 2 chosen, taking one away makes the index 1, and clearing the list
// makes it -1.
void TTabSet::TabsChanged() {
    // Tabs that went take the selection with them, without asking.
    if (tabIndex_ >= tabs_->Count()) tabIndex_ = tabs_->Count() - 1;
    UpdateTabs();
}

QWidget* TTabSet::CreateWidget(QWidget* parentWidget) {
    auto* host = new TTabBarHost(this, parentWidget, QTabBar::RoundedSouth);
    QObject::connect(host->bar, &QTabBar::currentChanged, host, [this](int tab) {
        if (updatingTabs_ || tab < 0) return;
        // The bar's position serves as the index as it stands, since every caption has a tab, in
        // the same order.
        RunGuarded(this, [this, tab] { SetTabIndex(tab); });
        UpdateTabs();
    });
    return host;
}

void TTabSet::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    UpdateTabs();
}

void TTabSet::UpdateTabs() {
    auto* host = static_cast<TTabBarHost*>(ExistingWidget());
    if (!host || !tabs_) return;
    updatingTabs_ = true;
    while (host->bar->count() > 0)
        host->bar->removeTab(0);
    for (int i = 0; i < tabs_->Count(); ++i)
        host->bar->setTabData(host->bar->addTab(tabs_->Get(i)), i);
    host->bar->setCurrentIndex(tabIndex_);
    updatingTabs_ = false;
}
