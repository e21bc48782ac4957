/*
 * Wraps tool buttons around QToolButton widgets and sets them side by side on a bar that takes its
 * size from them. A completed click comes through the clicked signal to Click, which settles
 * down_; the widget is then made to match, so down_ and not the widget's checked state is what
 * counts. The bar keeps no order of its own: Buttons and ArrangeControls sort by Left, and Group
 * builds on Buttons. Pictures come from the parent bar's image list.
 */
#include "platform/ui/toolbar.h"

#include "platform/graphics/imagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/imagelisticon_p.h"
#include "platform/ui/menus.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>

RL_DEFINE_CLASS(TToolButton) {
    b.Property("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
    b.Property("Caption", &TToolButton::Caption, &TToolButton::SetCaption);
    b.Property("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
    b.Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
    b.Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
    b.Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
    b.Property("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
    b.Field("OnClick", &TToolButton::OnClick);
}

RL_DEFINE_CLASS(TToolBar) {
    b.Property("AutoSize", &TToolBar::AutoSize, &TToolBar::SetAutoSize).Default(true);
    b.Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
    b.Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
    b.Property("Caption", &TToolBar::Caption, &TToolBar::SetCaption);
    b.Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(true);
    b.Property("Images", &TToolBar::Images, &TToolBar::SetImages);
    b.Property("Wrapable", &TToolBar::Wrapable, &TToolBar::SetWrapable).Default(true);
}

namespace {

// A tool button's widget: the mouse goes to the control first; the arrow part of a
// drop-down button is the control's to handle; the picture follows the image list.
class TToolButtonWidget : public QToolButton {
public:
    TToolButtonWidget(TToolButton* button, QWidget* parent) : QToolButton(parent), button_(button) {
        // No focus, so a click leaves the keyboard where it was. The widget is checkable whatever
        // its style, because code can set Down on a plain button too.
        setFocusPolicy(Qt::NoFocus);
        setCheckable(true);
        setAutoRaise(true);
        setMouseTracking(true);
    }
    // Starts at the highest unsigned value because 0 stands for no image list in paintEvent: the
    // first paint then finds a difference and fetches the picture.
    unsigned imagesSeen = ~0u;

    QRect ArrowRect() const {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu,
                                       this);
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        QToolButton::enterEvent(event);
        RunGuarded(button_, [this] { button_->MouseEnter(); });
    }
    void leaveEvent(QEvent* event) override {
        QToolButton::leaveEvent(event);
        RunGuarded(button_, [this] { button_->MouseLeave(); });
    }
    void mousePressEvent(QMouseEvent* event) override {
        // A handler run by MouseDown may destroy the widget. The guarded pointer is then null, and
        // nothing of this object may be touched.
        QPointer<TToolButtonWidget> self(this);
        const QPoint p = event->position().toPoint();
        RunGuarded(button_, [&] {
            button_->MouseDown(MouseButtonOf(*event), ShiftStateOf(*event), p.x(), p.y());
        });
        if (!self) return;
        if (event->button() == Qt::LeftButton && button_->Style() == tbsDropDown &&
            ArrowRect().contains(p)) {
            // The base class does not see this press, so the button does not go down and no
            // clicked signal follows: the arrow opens the menu without running Click.
            RunGuarded(button_, [this] { button_->ClickArrow(); });
            return;
        }
        QToolButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        RunGuarded(button_, [&] { button_->MouseMove(ShiftStateOf(*event), p.x(), p.y()); });
        QToolButton::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPointer<TToolButtonWidget> self(this);
        const QPoint p = event->position().toPoint();
        RunGuarded(button_, [&] {
            button_->MouseUp(MouseButtonOf(*event), ShiftStateOf(*event), p.x(), p.y());
        });
        if (self) QToolButton::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        if (button_->IsSeparator()) {
            QPainter p(this);
            if (button_->Style() == tbsDivider || button_->Style() == tbsSeparator) {
                // Two lines side by side make a groove in the middle. At 8 wide and 22 high, x is
                // 8 / 2 - 1 = 3, so the lines stand at 3 and 4 and run from 2 to 19.
                const int x = width() / 2 - 1;
                p.setPen(palette().color(QPalette::Mid));
                p.drawLine(x, 2, x, height() - 3);
                p.setPen(palette().color(QPalette::Light));
                p.drawLine(x + 1, 2, x + 1, height() - 3);
            }
            return;
        }
        const TToolBar* bar = button_->ToolBar();
        const unsigned generation = bar && bar->Images() ? bar->Images()->Generation() : 0;
        // A change within the image list shows as a new generation and is picked up at the next
        // paint. The number is kept first, so the repaint that a new icon causes does not fetch it
        // again.
        if (generation != imagesSeen) {
            imagesSeen = generation;
            button_->UpdateImage();
        }
        if (!button_->ArrowDown()) {
            QToolButton::paintEvent(event);
            return;
        }
        // The arrow shown pressed while the button itself stays up.
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.activeSubControls |= QStyle::SC_ToolButtonMenu;
        option.state |= QStyle::State_Sunken;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

private:
    TToolButton* button_;
};

} // namespace

// --- tool button -----------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() = default;

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetStyle(TToolButtonStyle value) {
    if (style_ == value) return;
    const bool wasSeparator = IsSeparator();
    style_ = value;
    // Only the change from a button to a separator sets this width. The way back needs none, as
    // ArrangeControls gives buttons ButtonWidth.
    if (IsSeparator() && !wasSeparator) SetWidth(8);
    if (QWidget* w = ExistingWidget()) InitWidget(w);
    if (Parent()) Parent()->Realign();
}

// The unbroken run of grouped check buttons around this one, itself included, in bar order; empty
// when this one is not such a button on a bar. It steps left from its own place to the first
// member, then collects to the right. With grouped checks A and B, a separator and a grouped check
// C, the group of A is A and B, and that of C is C alone.
std::vector<TToolButton*> TToolButton::Group() const {
    std::vector<TToolButton*> group;
    TToolBar* bar = ToolBar();
    if (!bar || !grouped_ || style_ != tbsCheck) return group;
    const int count = bar->ButtonCount();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (bar->Buttons(i) == this) at = i;
    auto member = [](TToolButton* b) { return b->Grouped() && b->Style() == tbsCheck; };
    int first = at;
    while (first > 0 && member(bar->Buttons(first - 1)))
        --first;
    for (int i = first; i < count && member(bar->Buttons(i)); ++i)
        group.push_back(bar->Buttons(i));
    return group;
}

void TToolButton::SetDown(bool value) {
    if (down_ == value) return;
    // Set before the neighbours are released. A release does not look at the group, so these calls
    // go one level deep. OnClick does not run from here, as setChecked emits no clicked signal.
    down_ = value;
    if (value)
        for (TToolButton* other : Group())
            if (other != this) other->SetDown(false);
    if (auto* w = static_cast<QToolButton*>(ExistingWidget())) w->setChecked(down_);
}

void TToolButton::SetImageIndex(int value) {
    if (imageIndex_ == value) return;
    imageIndex_ = value;
    UpdateImage();
}

void TToolButton::SetCaption(const QString& value) {
    caption_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

void TToolButton::SetDropdownMenu(TPopupMenu* value) {
    if (dropdownMenu_ == value) return;
    if (dropdownMenu_) dropdownMenu_->RemoveFreeNotification(this);
    dropdownMenu_ = value;
    if (dropdownMenu_) dropdownMenu_->FreeNotification(this);
}

void TToolButton::SetArrowDown(bool value) {
    if (arrowDown_ == value) return;
    arrowDown_ = value;
    if (QWidget* w = ExistingWidget()) w->update();
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == dropdownMenu_) dropdownMenu_ = nullptr;
}

// A lone check button toggles. A grouped one that is up goes down and releases the others; one
// that is down comes up only with AllowAllUp. OnClick runs in each case, after the change, so its
// handler sees the new Down.
void TToolButton::Click() {
    if (style_ == tbsCheck) {
        if (!grouped_)
            SetDown(!down_);
        else if (!down_)
            SetDown(true);
        else if (allowAllUp_)
            SetDown(false);
    }
    if (OnClick) OnClick(this);
}

void TToolButton::ClickArrow() {
    if (!dropdownMenu_) return;
    QPoint at(Left(), Top() + Height());
    if (QWidget* w = ExistingWidget()) at = w->mapToGlobal(QPoint(0, w->height()));
    dropdownMenu_->SetPopupComponent(this);
    dropdownMenu_->Popup(at.x(), at.y());
}

void TToolButton::UpdateImage() {
    auto* w = static_cast<QToolButton*>(ExistingWidget());
    if (!w) return;
    TToolBar* bar = ToolBar();
    w->setIcon(ImageListIcon(bar ? bar->Images() : nullptr, imageIndex_));
    if (bar && bar->Images())
        w->setIconSize(QSize(bar->Images()->Width(), bar->Images()->Height()));
}

void TToolButton::ParentChanged() {
    inherited::ParentChanged();
    // The picture comes from the parent's image list, so a new parent can mean another picture.
    UpdateImage();
}

QWidget* TToolButton::CreateWidget(QWidget* parentWidget) {
    auto* button = new TToolButtonWidget(this, parentWidget);
    QObject::connect(button, &QToolButton::clicked, button, [this, button] {
        QPointer<QToolButton> alive(button);
        RunGuarded(this, [this] { Click(); });
        // The control decides whether it stays down.
        if (alive) button->setChecked(down_);
    });
    return button;
}

void TToolButton::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* button = static_cast<QToolButton*>(widget);
    button->setText(caption_);
    button->setChecked(down_);
    button->setEnabled(Enabled() && !IsSeparator());
    // The menu mode gives the button the arrow part that ArrowRect looks for. No QMenu is set
    // here; mousePressEvent handles the arrow.
    button->setPopupMode(style_ == tbsDropDown ? QToolButton::MenuButtonPopup
                                               : QToolButton::DelayedPopup);
    TToolBar* bar = ToolBar();
    const bool picture = bar && bar->Images() && imageIndex_ >= 0;
    button->setToolButtonStyle(picture || caption_.isEmpty() ? Qt::ToolButtonIconOnly
                                                             : Qt::ToolButtonTextOnly);
    UpdateImage();
}

// --- tool bar --------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 150, 29);
}

TToolBar::~TToolBar() = default;

QWidget* TToolBar::CreateWidget(QWidget* parentWidget) {
    return inherited::CreateWidget(parentWidget);
}

void TToolBar::SetImages(TImageList* value) {
    if (images_ == value) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = value;
    if (images_) images_->FreeNotification(this);
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->UpdateImage();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Goes through SetImages instead of just clearing the pointer, so the buttons fetch their
    // pictures again without the list.
    if (operation == opRemove && component == images_) SetImages(nullptr);
}

void TToolBar::SetButtonWidth(int value) {
    buttonWidth_ = std::max(value, 1);
    Realign();
}

void TToolBar::SetButtonHeight(int value) {
    buttonHeight_ = std::max(value, 1);
    Realign();
}

void TToolBar::SetFlat(bool value) {
    flat_ = value;
}

void TToolBar::SetCaption(const QString& value) {
    caption_ = value;
}

void TToolBar::SetAutoSize(bool value) {
    autoSize_ = value;
    Realign();
}

int TToolBar::ButtonCount() const {
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++count;
    return count;
}

// Collects and sorts on every call, so an index follows the current Left values, and a loop over
// the buttons repeats the sort at each step. Hidden buttons count too, equal Left values keep the
// order of Controls, and an index out of range gives null.
TToolButton* TToolBar::Buttons(int index) const {
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i))) buttons.push_back(b);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](TToolButton* a, TToolButton* b) { return a->Left() < b->Left(); });
    return index >= 0 && index < static_cast<int>(buttons.size())
               ? buttons[static_cast<size_t>(index)]
               : nullptr;
}

void TToolBar::EnableAlign() {
    // Calls nest: only the one that brings the count to 0 lays out, and one too many is ignored.
    if (alignLock_ > 0 && --alignLock_ == 0) Realign();
}

void TToolBar::ControlsAligned() {
    ArrangeControls();
}

void TToolBar::ArrangeControls() {
    if (alignLock_ > 0 || arranging_) return;
    // Setting bounds may lead back here through ControlsAligned; the flag makes such a call return
    // at once. The guard clears it even when an exception leaves the method.
    arranging_ = true;
    auto done = qScopeGuard([this] { arranging_ = false; });
    std::vector<TControl*> controls;
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->Visible()) controls.push_back(Controls(i));
    std::stable_sort(controls.begin(), controls.end(),
                     [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    int height = buttonHeight_;
    for (TControl* c : controls)
        if (!dynamic_cast<TToolButton*>(c)) height = std::max(height, c->Height());
    int x = 0;
    for (TControl* c : controls) {
        auto* button = dynamic_cast<TToolButton*>(c);
        const int width = button && !button->IsSeparator() ? buttonWidth_ : c->Width();
        const int h = button ? buttonHeight_ : c->Height();
        // Lower controls are centred: beside a control 25 high, a button of 22 gets the top (25 -
        // 22) / 2 = 1. With the default sizes a button, a separator and a button land at 0, 23 and
        // 31, and x ends at 54.
        c->SetBounds(x, (height - h) / 2, width, h);
        x += width;
    }
    controlsWidth_ = x;
    // The height follows the controls even when the bar keeps its own width. An auto-sized bar
    // with no visible controls becomes 1 wide and ButtonHeight high.
    SetBounds(Left(), Top(), KeepsOwnWidth() ? Width() : std::max(x, 1), height);
}
