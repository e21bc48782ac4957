/*
 * Implements the edit, label, check box, radio button, combo box and list box controls on top of
 * Qt widgets. Each control keeps its state in its own fields, so it can be read and set before a
 * widget exists; setters store the value first and then bring an existing widget into line, often
 * by running InitWidget again. In the other direction, Qt signals and event overrides enter the
 * control through RunGuarded, update the fields and then raise the events. Signals are blocked
 * while fields are pushed to a widget, so that a change made by code does not return as user
 * input. Owner-drawn rows go through a delegate that lends the control's canvas an off-screen
 * image for the time of one row.
 */
#include "platform/ui/stdctrls.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/ownerdraw_p.h"
#include "platform/ui/texteditors.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace {

// Passes keys to the control first; a key it uses up goes no further.
class TEditWidget : public QLineEdit {
public:
    TEditWidget(TCustomEdit* edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        int key = VirtualKeyOf(event->key());
        // VirtualKeyOf gives 0 for a key without a virtual code. Such a key skips KeyDown and goes
        // straight to the line edit, so 0 afterwards can only mean that the handler used the key
        // up.
        if (key != 0) {
            const TShiftState shift = ShiftStateOf(*event);
            // KeyDown takes key by reference: a handler that sets it to 0 swallows the key, and
            // the line edit then does not insert or act on it.
            RunGuarded(edit_, [&] { edit_->KeyDown(key, shift); });
            if (key == 0) {
                event->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        // The reverse order of a key press: the line edit handles the release first, and whatever
        // KeyUp leaves in key is ignored, so a handler cannot hold a release back.
        QLineEdit::keyReleaseEvent(event);
        int key = VirtualKeyOf(event->key());
        const TShiftState shift = ShiftStateOf(*event);
        RunGuarded(edit_, [&] { edit_->KeyUp(key, shift); });
    }

private:
    TCustomEdit* edit_;
};

} // namespace

RL_DEFINE_CLASS(TCustomEdit) {}

RL_DEFINE_CLASS(TEdit) {
    b.Property("Text", &TEdit::Text, &TEdit::SetText);
    b.Field("OnChange", &TEdit::OnChange);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 21);
}

TCustomEdit::~TCustomEdit() = default;

// An equal value returns early, so OnChange runs only for a real change. It runs once for each,
// with or without a widget: textChanged is blocked here and Change is called directly.
void TCustomEdit::SetText(const QString& value) {
    if (text_ == value) return;
    text_ = value;
    if (auto* edit = static_cast<QLineEdit*>(ExistingWidget())) {
        const QSignalBlocker blocker(edit);
        edit->setText(value);
    }
    Change();
}

// Takes over text that the widget reports through textChanged. text_ is stored before Change, so a
// handler that reads Text sees the new value, and one that calls SetText with the same text does
// not start another round.
void TCustomEdit::WidgetTextChanged(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    Change();
}

void TCustomEdit::KeyDown(int& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomEdit::KeyUp(int& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TCustomEdit::CutToClipboard() {
    RunTextCommand(ExistingWidget(), TTextCommand::Cut);
}

void TCustomEdit::CopyToClipboard() {
    RunTextCommand(ExistingWidget(), TTextCommand::Copy);
}

void TCustomEdit::PasteFromClipboard() {
    RunTextCommand(ExistingWidget(), TTextCommand::Paste);
}

void TCustomEdit::ClearSelection() {
    RunTextCommand(ExistingWidget(), TTextCommand::Delete);
}

void TCustomEdit::SelectAll() {
    RunTextCommand(ExistingWidget(), TTextCommand::SelectAll);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

QWidget* TCustomEdit::CreateWidget(QWidget* parentWidget) {
    auto* edit = new TEditWidget(this, parentWidget);
    // The edit is also the context object of the connection, so Qt drops the connection when the
    // widget is destroyed. The control can then create a new widget and connect again without a
    // stale link.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) {
        RunGuarded(this, [&] { WidgetTextChanged(text); });
    });
    return edit;
}

void TCustomEdit::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* edit = static_cast<QLineEdit*>(widget);
    // Loading the stored text into a widget is not an edit, so textChanged stays quiet and
    // OnChange does not fire because a widget was created.
    const QSignalBlocker blocker(edit);
    edit->setText(text_);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TEdit::~TEdit() = default;

// ---------------------------------------------------------------------------------------
// Owner drawing

TOwnerDrawDelegate::TOwnerDrawDelegate(TCanvas* canvas, TOwnerDrawHooks hooks, QObject* parent)
    : QStyledItemDelegate(parent), canvas_(canvas), hooks_(std::move(hooks)) {}

// Draws one row. The canvas is shared by the rows, so its font and colours are set from this row's
// option before the hook runs. The hook gets a rectangle that starts at 0,0, not the row's place
// in the view.
void TOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const TOwnerDrawState state = OwnerDrawStateOf(option);
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1.0;
    PrepareRowCanvas(canvas_, option.font, state);
    PaintOwnerDrawn(painter, option.rect, ratio, canvas_,
                    [&](const TRect& r) { hooks_.Draw(index.row(), r, state); });
}

// The view lays rows out by this size: the width is the one it offers, and the height comes from
// the hook, either the fixed item height or a measured one.
QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    return QSize(option.rect.width(), hooks_.Height(index.row()));
}

// Translates Qt's style flags into owner-draw flags. Qt marks the enabled state, so odDisabled
// stands for the absence of State_Enabled.
TOwnerDrawState OwnerDrawStateOf(const QStyleOptionViewItem& option) {
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected) state.Include(odSelected);
    if (!(option.state & QStyle::State_Enabled)) state.Include(odDisabled);
    if (option.state & QStyle::State_HasFocus) state.Include(odFocused);
    return state;
}

// Resets the canvas for a row, because the handler of the previous row may have left other colours
// or another font. A Qt font has either a pixel or a point size, and pixelSize is -1 for the
// latter: 13 pixels become SetHeight(-13), while 9.75 points become SetSize(10).
void PrepareRowCanvas(TCanvas* canvas, const QFont& font, TOwnerDrawState state) {
    canvas->Font()->SetName(font.family());
    if (font.pixelSize() > 0)
        canvas->Font()->SetHeight(-font.pixelSize());
    else
        canvas->Font()->SetSize(qRound(font.pointSizeF()));
    const bool selected = state.Contains(odSelected);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clHighlight : clWindow);
    canvas->Font()->SetColor(selected ? clHighlightText : clWindowText);
}

// Lets draw paint into a temporary image and then copies it to rect. The image has device
// resolution: a 100 by 20 rectangle at ratio 1.5 gets 150 by 30 pixels but is drawn back as 100 by
// 20. It starts out transparent, so places that draw leaves alone show what the painter already
// holds there.
void PaintOwnerDrawn(QPainter* painter, const QRect& rect, qreal ratio, TCanvas* canvas,
                     const std::function<void(const TRect& rect)>& draw) {
    // An empty rectangle would give a null image, on which nothing can be painted.
    if (rect.isEmpty()) return;
    QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    canvas->SetDevice(&image, Screen()->PixelsPerInch(), Screen()->PixelsPerInch());
    {
        // The canvas must let go of the image before the image is read below and before it leaves
        // scope. The guard does this even when draw throws, so the canvas is not left pointing at
        // a dead local.
        auto done = qScopeGuard([canvas] { canvas->SetDevice(nullptr); });
        draw(Rect(0, 0, rect.width(), rect.height()));
    }
    painter->drawImage(rect.topLeft(), image);
}

namespace {

// ---------------------------------------------------------------------------------------

class TLabelWidget : public QLabel {
public:
    TLabelWidget(TLabel* label, QWidget* parent) : QLabel(parent), label_(label) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // Only a left button released inside the label counts as a click; moving off the label
        // before letting go cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            RunGuarded(label_, [this] { label_->Click(); });
    }

private:
    TLabel* label_;
};

// The Qt side of TComboBox. It reports popup and key events to the control and, for owner-drawn
// styles, has the control paint the closed box as well as the rows.
class TComboWidget : public QComboBox {
public:
    TComboWidget(TComboBox* combo, QWidget* parent) : QComboBox(parent), combo_(combo) {}
    // Set by TComboBox::InitWidget from the current style; paintEvent relies on it to choose
    // between Qt's painting and the control's.
    bool ownerDrawn = false;

    void showPopup() override {
        // DropDown runs before the popup opens, so an OnDropDown handler can still fill or change
        // the items and the list opens with them.
        RunGuarded(combo_, [this] { combo_->DropDown(); });
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        // CloseUp runs after Qt has hidden the popup, so a handler finds DroppedDown already
        // false.
        RunGuarded(combo_, [this] { combo_->CloseUp(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        int key = VirtualKeyOf(event->key());
        if (key != 0) {
            const TShiftState shift = ShiftStateOf(*event);
            // The same contract as in the edit: a handler that sets key to 0 keeps the combo box
            // from seeing the key.
            RunGuarded(combo_, [&] { combo_->KeyDown(key, shift); });
            if (key == 0) {
                event->accept();
                return;
            }
        }
        QComboBox::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        if (!ownerDrawn) {
            QComboBox::paintEvent(event);
            return;
        }
        // The frame and arrow as the style draws them, the face as the control does.
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect face = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, this);
        TOwnerDrawState state{odComboBoxEdit};
        if (hasFocus()) state.Include(odFocused);
        if (!isEnabled()) state.Include(odDisabled);
        PrepareRowCanvas(combo_->Canvas(), font(), state);
        // The state has no odSelected here, so the row colours are already the window ones; what
        // these two lines add is grey text for a disabled box.
        combo_->Canvas()->Brush()->SetColor(clWindow);
        combo_->Canvas()->Font()->SetColor(isEnabled() ? clWindowText : clGrayText);
        // With nothing chosen the index is -1 and is passed on as it is, so an OnDrawItem handler
        // must expect -1 for the face of the box.
        const int index = currentIndex();
        PaintOwnerDrawn(&painter, face, devicePixelRatioF(), combo_->Canvas(), [&](const TRect& r) {
            RunGuarded(combo_, [&] { combo_->DrawItem(index, r, state); });
        });
    }

private:
    TComboBox* combo_;
};

class TListBoxWidget : public QListWidget {
public:
    TListBoxWidget(TListBox* list, QWidget* parent) : QListWidget(parent), list_(list) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QListWidget::mouseDoubleClickEvent(event);
        RunGuarded(list_, [this] { list_->DblClick(); });
    }

private:
    TListBox* list_;
};

Qt::Alignment QtAlignmentOf(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Fills a Qt list with the lines of items, keeping its signals quiet.
template <class Fill> void QuietFill(QWidget* widget, Fill fill) {
    // Only the widget's own signals are blocked. Its model is another object and still tells the
    // view about removed and added rows.
    const QSignalBlocker blocker(widget);
    fill();
}

} // namespace

// ---------------------------------------------------------------------------------------
// TLabel

RL_DEFINE_CLASS(TLabel) {
    b.Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
    b.Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
    b.Property("Caption", &TLabel::Caption, &TLabel::SetCaption);
    b.Property("Color", &TLabel::Color, &TLabel::SetColor, TypeInfoTColor()).Default(clBtnFace);
    b.Property("Font", &TLabel::Font, &TLabel::SetFont);
    b.Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(true);
    b.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
    b.Field("OnClick", &TLabel::OnClick);
}

TLabel::TLabel(TComponent* owner) : TWinControl(owner), font_(NewObject<TFont>()) {
    // Changing a property of the label's font, as in Font()->SetName, does not pass through a
    // label setter. This hook is what measures and updates the label after such a change.
    font_->OnChange = TNotifyEvent::FromFunction([this](TObject*) { Changed(); });
    SetBounds(0, 0, 65, 17);
}

TLabel::~TLabel() = default;

// The font is a separate object that the label has to free. FreeAndNil leaves font_ null, and
// Changed tests for that, so a notice that comes during teardown stops there.
void TLabel::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(font_);
}

void TLabel::SetCaption(const QString& value) {
    if (caption_ == value) return;
    caption_ = value;
    Changed();
}

void TLabel::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    Changed();
}

void TLabel::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Changed();
}

void TLabel::SetWordWrap(bool value) {
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    Changed();
}

void TLabel::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    Changed();
}

void TLabel::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed();
}

// Assigns into the label's own font object and leaves the pointer alone, so the hook from the
// constructor stays in place and the caller keeps its font. The label's update relies on that
// hook, as Changed is not called here.
void TLabel::SetFont(TFont* value) {
    font_->Assign(value);
}

void TLabel::Click() {
    if (Enabled() && OnClick) OnClick(this);
}

// Common end of the setters and the font hook. The bounds are fitted first, then the widget takes
// over the new values; without a widget only the bounds change.
void TLabel::Changed() {
    if (!font_) return;
    AdjustBounds();
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

// Fits the bounds to the caption as a single line of text. A word-wrapped label keeps the size it
// was given, since its text has to fill that width.
void TLabel::AdjustBounds() {
    // Measuring needs the fonts of a GUI application; without one the bounds stay.
    if (!autoSize_ || wordWrap_ || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QFontMetrics metrics(font_->ToQFont(Screen()->PixelsPerInch()));
    // An empty caption is measured as one space, so the label keeps some width and does not
    // collapse to nothing.
    const QString text = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    const int width = metrics.horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    const int height = metrics.height();
    // A right-justified label keeps its right edge, a centred one its middle.
    int left = Left();
    // For a label at Left 100 with Width 65 and a new text width of 40, right-justified moves Left
    // to 125, so the right edge stays at 165, and centred moves it to 100 + 25 / 2 = 112. Both
    // need the old Width, so this comes before SetBounds.
    if (alignment_ == taRightJustify)
        left = Left() + Width() - width;
    else if (alignment_ == taCenter)
        left = Left() + (Width() - width) / 2;
    SetBounds(left, Top(), width, height);
}

QWidget* TLabel::CreateWidget(QWidget* parentWidget) {
    return new TLabelWidget(this, parentWidget);
}

void TLabel::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* label = static_cast<QLabel*>(widget);
    // A double ampersand stands for a visible one and a single one is dropped. The pairs are
    // parked as character 1 while the single ones are removed: "R&&D &List" becomes "R&D List".
    // Removing first would lose the pairs too.
    label->setText(QString(caption_)
                       .replace(QLatin1String("&&"), QString(QChar(1)))
                       .remove(QLatin1Char('&'))
                       .replace(QChar(1), QLatin1Char('&')));
    label->setWordWrap(wordWrap_);
    label->setAlignment(QtAlignmentOf(alignment_) | Qt::AlignTop);
    label->setFont(font_->ToQFont(Screen()->PixelsPerInch()));
    QPalette palette = label->palette();
    // The disabled group keeps the style's greyed text: a disabled label reads as disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, ColorToQColor(font_->Color()));
    // The background colour only shows when the label is not transparent, because the fill is
    // switched on by the last line of this method.
    palette.setColor(QPalette::Window, ColorToQColor(color_));
    label->setPalette(palette);
    label->setAutoFillBackground(!transparent_);
}

// ---------------------------------------------------------------------------------------
// TCheckBox

RL_DEFINE_CLASS(TCheckBox) {
    b.Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
    b.Property("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption);
    b.Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false);
    b.Property("State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
    b.Field("OnClick", &TCheckBox::OnClick);
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 97, 17);
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(const QString& value) {
    caption_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

// Serves both code and the user. A user's click arrives here from WidgetToggled, and InitWidget
// then writes the same state back with signals blocked, so OnClick fires once. Code that changes
// the state also triggers OnClick; setting the current state again does not.
void TCheckBox::SetState(TCheckBoxState value) {
    if (state_ == value) return;
    state_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
    Click();
}

void TCheckBox::SetAllowGrayed(bool value) {
    allowGrayed_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

void TCheckBox::Click() {
    if (OnClick) OnClick(this);
}

void TCheckBox::WidgetToggled(int qtState) {
    SetState(qtState == Qt::Checked            ? cbChecked
             : qtState == Qt::PartiallyChecked ? cbGrayed
                                               : cbUnchecked);
}

QWidget* TCheckBox::CreateWidget(QWidget* parentWidget) {
    auto* box = new QCheckBox(parentWidget);
    // stateChanged is emitted for changes by code as well as by the user, which is why InitWidget
    // has to block signals while it sets the state.
    QObject::connect(box, &QCheckBox::stateChanged, box,
                     [this](int state) { RunGuarded(this, [&] { WidgetToggled(state); }); });
    return box;
}

void TCheckBox::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* box = static_cast<QCheckBox*>(widget);
    // Opaque in its parent's face, as on the platform: a line the parent draws behind it
    // does not run through its caption.
    box->setAutoFillBackground(true);
    const QSignalBlocker blocker(box);
    box->setText(caption_);
    box->setTristate(allowGrayed_);
    box->setCheckState(state_ == cbChecked  ? Qt::Checked
                       : state_ == cbGrayed ? Qt::PartiallyChecked
                                            : Qt::Unchecked);
}

// ---------------------------------------------------------------------------------------
// TRadioButton

RL_DEFINE_CLASS(TRadioButton) {
    b.Property("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption);
    b.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
    b.Field("OnClick", &TRadioButton::OnClick);
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 113, 17);
}

TRadioButton::~TRadioButton() = default;

void TRadioButton::SetCaption(const QString& value) {
    caption_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

// The group consists of the radio buttons directly under the same parent, or, without a parent, of
// those among the form's controls. Buttons under different parents therefore do not affect each
// other. The button itself is left out.
std::vector<TRadioButton*> TRadioButton::Siblings() const {
    std::vector<TRadioButton*> list;
    auto collect = [&](TControl* c) {
        if (auto* radio = dynamic_cast<TRadioButton*>(c); radio && radio != this)
            list.push_back(radio);
    };
    if (TWinControl* parent = Parent()) {
        for (int i = 0; i < parent->ControlCount(); ++i)
            collect(parent->Controls(i));
    } else if (TForm* form = ParentForm()) {
        for (TControl* c : form->FormControls())
            collect(c);
    }
    return list;
}

// Checking B while A is checked stores B's state, unchecks A and then fires B's OnClick, so the
// handler sees the group settled. A gets no OnClick: the call with false returns before the
// sibling loop, which also keeps the recursion one level deep.
void TRadioButton::SetChecked(bool value) {
    if (checked_ == value) return;
    checked_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
    if (!value) return;
    for (TRadioButton* other : Siblings())
        other->SetChecked(false);
    Click();
}

void TRadioButton::Click() {
    if (OnClick) OnClick(this);
}

QWidget* TRadioButton::CreateWidget(QWidget* parentWidget) {
    auto* radio = new QRadioButton(parentWidget);
    // The control keeps the group itself: widgets of siblings may be made later.
    radio->setAutoExclusive(false);
    // clicked comes from the user and not from setChecked, so updates by InitWidget do not return
    // here. Qt has already flipped the button by then, and without its exclusive mode a second
    // click would clear it; InitWidget restores the mark from checked_.
    QObject::connect(radio, &QRadioButton::clicked, radio, [this](bool) {
        RunGuarded(this, [this] {
            if (checked_) {
                // A click on the checked button leaves it checked.
                if (QWidget* w = ExistingWidget()) InitWidget(w);
                return;
            }
            SetChecked(true);
        });
    });
    return radio;
}

void TRadioButton::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* radio = static_cast<QRadioButton*>(widget);
    radio->setAutoFillBackground(true); // opaque, as a check box
    const QSignalBlocker blocker(radio);
    radio->setText(caption_);
    radio->setChecked(checked_);
}

// ---------------------------------------------------------------------------------------
// TCustomListControl

RL_DEFINE_CLASS(TCustomListControl) {
    b.Property("ItemHeight", &TCustomListControl::ItemHeight, &TCustomListControl::SetItemHeight);
    b.Property("Sorted", &TCustomListControl::Sorted, &TCustomListControl::SetSorted)
        .Default(false);
}

TCustomListControl::TCustomListControl(TComponent* owner)
    : TWinControl(owner), items_(NewObject<TStringList>()), canvas_(NewObject<TCanvas>()) {
    // Item changes reach ItemsChanged only outside a batch: while UpdateCount is above 0 the
    // notice is dropped, which spares a refill of the widget for each added line. The test of
    // items_ covers notices during destruction, when the list is already gone.
    ItemList()->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) {
        if (items_ && ItemList()->UpdateCount() == 0) ItemsChanged();
    }));
}

TCustomListControl::~TCustomListControl() = default;

void TCustomListControl::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(items_);
    FreeAndNil(canvas_);
}

TStrings* TCustomListControl::Items() const {
    return items_;
}

// Copies the lines into the control's own list, so a pointer obtained from Items() stays valid and
// the caller keeps its list. A null value leaves the items as they are.
void TCustomListControl::SetItems(TStrings* value) {
    if (value) ItemList()->Assign(*value);
}

void TCustomListControl::SetSorted(bool value) {
    sorted_ = value;
    ItemList()->SetSorted(value);
}

// Zero or a negative height is ignored and the former one stays, as rows of that height could not
// be seen.
void TCustomListControl::SetItemHeight(int value) {
    if (value <= 0) return;
    itemHeight_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

// A handler replaces the default drawing entirely, background included. The default relies on the
// brush and font that PrepareRowCanvas has set, which is how a selected row gets its highlight. An
// index outside the list, such as -1 from a combo box, gives an empty, filled rectangle.
void TCustomListControl::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    canvas_->FillRect(rect);
    if (index >= 0 && index < ItemList()->Count())
        canvas_->TextOut(rect.Left + 2, rect.Top, ItemList()->Get(index));
}

// height comes in holding ItemHeight; a handler may change it, and without one the row keeps that
// height.
void TCustomListControl::MeasureItem(int index, int& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

// Chooses how the rows of a view are painted. Qt's setItemDelegate does not take ownership, so the
// view is made the parent of the delegate and deletes it. A plain delegate is set for the other
// styles, so that a change of style ends the owner drawing.
void TCustomListControl::ApplyOwnerDraw(QAbstractItemView* view, bool ownerDrawn, bool variable) {
    if (!ownerDrawn) {
        view->setItemDelegate(new QStyledItemDelegate(view));
        return;
    }
    TOwnerDrawHooks hooks;
    hooks.Draw = [this](int index, const TRect& r, TOwnerDrawState state) {
        RunGuarded(this, [&] { DrawItem(index, r, state); });
    };
    // The height is read from the control at the time of the call, not stored in the hook, and
    // only the variable styles ask MeasureItem.
    hooks.Height = [this, variable](int index) {
        int height = itemHeight_;
        if (variable) RunGuarded(this, [&] { MeasureItem(index, height); });
        return height;
    };
    view->setItemDelegate(new TOwnerDrawDelegate(canvas_, hooks, view));
}

// ---------------------------------------------------------------------------------------
// TComboBox

RL_DEFINE_CLASS(TComboBox) {
    b.Property("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
    b.Property("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1);
    b.Property("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
    b.Property("Text", &TComboBox::Text, &TComboBox::SetText);
    b.Field("OnChange", &TComboBox::OnChange);
    b.Field("OnClick", &TComboBox::OnClick);
    b.Field("OnDropDown", &TComboBox::OnDropDown);
}

TComboBox::TComboBox(TComponent* owner) : TCustomListControl(owner) {
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (style_ == value) return;
    style_ = value;
    // A list style can only show one of the items. Text typed in an editable style that matches no
    // item is dropped on the switch, while a chosen item keeps its text.
    if (style_ != csDropDown && style_ != csSimple && itemIndex_ < 0) text_.clear();
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

// The choice follows the position, not the text. With index 2 and only two items left the index
// becomes -1; an index still in range stays and takes the text now at that place.
void TComboBox::ItemsChanged() {
    if (itemIndex_ >= ItemList()->Count()) itemIndex_ = -1;
    if (itemIndex_ >= 0) text_ = ItemList()->Get(itemIndex_);
    FillWidget();
}

void TComboBox::FillWidget() {
    auto* combo = static_cast<QComboBox*>(ExistingWidget());
    if (!combo) return;
    QuietFill(combo, [&] {
        // The flag backs up the blocked signals: the combo's inner edit is an object of its own,
        // and WidgetTextEdited and WidgetActivated ignore calls while the flag is set. The guard
        // clears it even if filling throws.
        filling_ = true;
        auto done = qScopeGuard([this] { filling_ = false; });
        combo->clear();
        combo->addItems(ItemList()->ToStringList());
        // Qt may pick the first row by itself when an empty combo box gets items, so the index is
        // set explicitly, -1 included. The edit text follows because changing the index overwrites
        // it.
        combo->setCurrentIndex(itemIndex_);
        if (combo->isEditable()) combo->setEditText(text_);
    });
    combo->update();
}

// An index outside the list counts as no choice: with three items, 3 becomes -1 and the text is
// emptied. Setting the index from code raises neither OnChange nor OnClick.
void TComboBox::SetItemIndex(int value) {
    if (value < -1 || value >= ItemList()->Count()) value = -1;
    itemIndex_ = value;
    text_ = value >= 0 ? ItemList()->Get(value) : QString();
    if (auto* combo = static_cast<QComboBox*>(ExistingWidget())) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(value);
        if (combo->isEditable()) combo->setEditText(text_);
        combo->update();
    }
}

// Finds the first item equal to the text, ignoring case. With an item "Red", setting "red" in an
// editable style selects index 0 but keeps "red" as the text; a list style goes through
// SetItemIndex and shows "Red". Text without a match gives index -1, and a list style then ends up
// empty.
void TComboBox::SetText(const QString& value) {
    int found = -1;
    for (int i = 0; i < ItemList()->Count() && found < 0; ++i)
        if (ItemList()->Get(i).compare(value, Qt::CaseInsensitive) == 0) found = i;
    if (style_ == csDropDown || style_ == csSimple) {
        itemIndex_ = found;
        text_ = value;
        if (auto* combo = static_cast<QComboBox*>(ExistingWidget())) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(found);
            // Must follow setCurrentIndex, which puts the item's own spelling into the edit.
            combo->setEditText(value);
        }
        return;
    }
    SetItemIndex(found);
}

void TComboBox::SetDropDownCount(int value) {
    dropDownCount_ = std::max(1, value);
    if (QWidget* w = ExistingWidget())
        static_cast<QComboBox*>(w)->setMaxVisibleItems(dropDownCount_);
}

bool TComboBox::DroppedDown() const {
    auto* combo = static_cast<QComboBox*>(ExistingWidget());
    return combo && combo->view() && combo->view()->isVisible();
}

// showPopup and hidePopup are virtual, so opening and closing from code also runs DropDown and
// CloseUp, just as when the user does it.
void TComboBox::SetDroppedDown(bool value) {
    auto* combo = static_cast<QComboBox*>(Widget());
    if (value)
        combo->showPopup();
    else
        combo->hidePopup();
}

void TComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::Click() {
    if (OnClick) OnClick(this);
}

void TComboBox::KeyDown(int& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

// Takes over what the user types. Unlike SetText, the match is exact: typing "red" with an item
// "Red" leaves the index at -1. Index and text are both set before OnChange runs.
void TComboBox::WidgetTextEdited(const QString& text) {
    if (filling_ || text_ == text) return;
    text_ = text;
    itemIndex_ = -1;
    for (int i = 0; i < ItemList()->Count() && itemIndex_ < 0; ++i)
        if (ItemList()->Get(i) == text) itemIndex_ = i;
    Change();
}

// Handles a pick from the list. Picking the current item again also counts, as there is no
// comparison with the old index. OnChange comes before OnClick, and both see the new index and
// text.
void TComboBox::WidgetActivated(int index) {
    if (filling_ || index < 0 || index >= ItemList()->Count()) return;
    itemIndex_ = index;
    text_ = ItemList()->Get(index);
    Change();
    Click();
}

QWidget* TComboBox::CreateWidget(QWidget* parentWidget) {
    auto* combo = new TComboWidget(this, parentWidget);
    // activated is emitted only when the user picks an item, so setCurrentIndex calls from the
    // setters do not arrive as picks.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [this](int index) { RunGuarded(this, [&] { WidgetActivated(index); }); });
    return combo;
}

void TComboBox::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* combo = static_cast<TComboWidget*>(widget);
    const QSignalBlocker blocker(combo);
    const bool editable = style_ == csDropDown || style_ == csSimple;
    combo->setEditable(editable);
    // The box's edit comes and goes with the style: each one is connected once.
    QLineEdit* edit = editable ? combo->lineEdit() : nullptr;
    // Qt creates a new line edit when the box becomes editable and deletes it when it stops being
    // so. The mark sits on the edit itself, so a new edit starts unmarked, while repeated
    // InitWidget calls do not stack connections on the same one.
    if (edit && !edit->property("rlConnected").toBool()) {
        edit->setProperty("rlConnected", true);
        QObject::connect(edit, &QLineEdit::textEdited, combo, [this](const QString& t) {
            RunGuarded(this, [&] { WidgetTextEdited(t); });
        });
    }
    combo->setMaxVisibleItems(dropDownCount_);
    combo->ownerDrawn = OwnerDrawn();
    ApplyOwnerDraw(combo->view(), OwnerDrawn(), style_ == csOwnerDrawVariable);
    FillWidget();
}

// ---------------------------------------------------------------------------------------
// TListBox

RL_DEFINE_CLASS(TListBox) {
    b.Property("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
    b.Property("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard);
    b.Field("OnClick", &TListBox::OnClick);
    b.Field("OnDblClick", &TListBox::OnDblClick);
}

TListBox::TListBox(TComponent* owner) : TCustomListControl(owner) {
    SetItemHeight(13);
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

void TListBox::SetStyle(TListBoxStyle value) {
    style_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

// Keeps selected_ as long as the item list, which the index accesses in the setters depend on. The
// old marks are not carried over: with rows 0 and 2 selected and ItemIndex 2, adding a fourth item
// leaves only row 2 selected.
void TListBox::ItemsChanged() {
    selected_.assign(static_cast<size_t>(ItemList()->Count()), false);
    if (itemIndex_ >= ItemList()->Count()) itemIndex_ = -1;
    if (itemIndex_ >= 0) selected_[static_cast<size_t>(itemIndex_)] = true;
    FillWidget();
}

void TListBox::FillWidget() {
    auto* list = static_cast<QListWidget*>(ExistingWidget());
    if (!list) return;
    QuietFill(list, [&] {
        filling_ = true;
        auto done = qScopeGuard([this] { filling_ = false; });
        list->clear();
        list->addItems(ItemList()->ToStringList());
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(Selected(i));
        // NoUpdate moves the current row without touching the selection; the default would replace
        // the marks of a multiple selection that were just restored.
        if (itemIndex_ >= 0) list->setCurrentRow(itemIndex_, QItemSelectionModel::NoUpdate);
    });
}

// In single-select mode the former mark is cleared, so -1 leaves nothing selected. In multi-select
// mode the other marks stay and the row is added to them. OnClick is not raised.
void TListBox::SetItemIndex(int value) {
    if (value < -1 || value >= ItemList()->Count()) value = -1;
    itemIndex_ = value;
    if (!multiSelect_) selected_.assign(static_cast<size_t>(ItemList()->Count()), false);
    if (value >= 0) selected_[static_cast<size_t>(value)] = true;
    FillWidget();
}

void TListBox::SetMultiSelect(bool value) {
    multiSelect_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

bool TListBox::Selected(int index) const {
    return index >= 0 && static_cast<size_t>(index) < selected_.size() &&
           selected_[static_cast<size_t>(index)];
}

// An index outside the list is ignored. Selecting in single-select mode first clears the other
// marks and makes the row the ItemIndex; deselecting a row leaves ItemIndex where it was.
void TListBox::SetSelected(int index, bool value) {
    if (index < 0 || index >= ItemList()->Count()) return;
    if (value && !multiSelect_) selected_.assign(selected_.size(), false);
    selected_[static_cast<size_t>(index)] = value;
    if (value) itemIndex_ = index;
    FillWidget();
}

int TListBox::SelCount() const {
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TListBox::Click() {
    if (OnClick) OnClick(this);
}

void TListBox::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// Copies the selection the user made into selected_ before OnClick, so a handler can rely on
// Selected and SelCount. The loop stops at the shorter of the widget's rows and selected_, and
// calls caused by FillWidget are ignored.
void TListBox::WidgetSelectionChanged() {
    auto* list = static_cast<QListWidget*>(ExistingWidget());
    if (filling_ || !list) return;
    for (int i = 0; i < list->count() && static_cast<size_t>(i) < selected_.size(); ++i)
        selected_[static_cast<size_t>(i)] = list->item(i)->isSelected();
    itemIndex_ = list->currentRow();
    Click();
}

QWidget* TListBox::CreateWidget(QWidget* parentWidget) {
    auto* list = new TListBoxWidget(this, parentWidget);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [this] { RunGuarded(this, [this] { WidgetSelectionChanged(); }); });
    return list;
}

void TListBox::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* list = static_cast<QListWidget*>(widget);
    // The mode has to be in place before FillWidget marks the rows, because in single-selection
    // mode Qt keeps only one row marked.
    list->setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    ApplyOwnerDraw(list, style_ != lbStandard, style_ == lbOwnerDrawVariable);
    // With uniform sizes Qt measures one row and uses the result for the rest. That holds for the
    // fixed style, where rows share ItemHeight, but would give wrong heights where MeasureItem
    // answers per row.
    list->setUniformItemSizes(style_ == lbOwnerDrawFixed);
    FillWidget();
}
