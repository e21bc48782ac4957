#include "report/preview/autosearch/autosearchpanels.h"

#include "platform/core/format.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/foundation/language.h"
#include "report/preview/dialogwidgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {

enum : int {
    kFirstLeadIn = 54,
    kNextLeadIn = 55,
    kInvalidDate = 56,
    kInvalidTime = 57,
    kInvalidDateTime = 58,
    kInvalidNumber = 59,
    kTrueOrFalse = 60,
    kValueRequired = 61,
    kAnd = 62,
    kAddToList = 63,
    kRemoveFromList = 64,
    kShowAllValues = 1033,
};

constexpr int kEditHeight = 21;

QLabel* NewFilledLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAutoFillBackground(true);
    label->adjustSize();
    label->move(left, top);
    return label;
}

int Right(const QWidget* widget) {
    return widget->x() + widget->width();
}

void Colour(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

// --- bullet -------------------------------------------------------------------------------------

TppBullet::TppBullet(QWidget* parent, const QColor& color) : QWidget(parent), color_(color) {
    resize(5, 7);
}

void TppBullet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color_);
    painter.setBrush(color_);
    painter.drawEllipse(QRectF(0.5, 1.5, 4, 4));
}

// --- panel --------------------------------------------------------------------------------------

TppAutoSearchPanel::TppAutoSearchPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
}

void TppAutoSearchPanel::SetOnTab(bool onTab, bool last) {
    onTab_ = onTab;
    last_ = last;
    setFrameShape(onTab ? QFrame::NoFrame : QFrame::StyledPanel);
    update();
}

void TppAutoSearchPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!onTab_ || last_) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 2, width(), height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TppAutoSearchPanel::CreateControls() {
    const QString alias = criterion_->FieldAlias();
    showAll_ = new QCheckBox(ppFormatLanguageText(kShowAllValues, {alias}), this);
    showAll_->setObjectName(QStringLiteral("chkShowAll"));
    showAll_->setGeometry(8, 5, std::max(width(), showAll_->sizeHint().width()),
                          showAll_->sizeHint().height());
    showAll_->setVisible(!criterion_->Mandatory());
    showAll_->setChecked(criterion_->ShowAllValues());
    QObject::connect(showAll_, &QCheckBox::clicked, this, [this] { ShowAllClick(); });

    leadIn_ = NewFilledLabel(
        this, "lblLeadIn", ppGetLanguageText(criterion_->FirstField() ? kFirstLeadIn : kNextLeadIn),
        8, 29);
    field_ = NewFilledLabel(this, "lblField", alias, Right(leadIn_) + 5, 29);
    Colour(field_, Qt::blue);
    operator_ = NewFilledLabel(this, "lblOperator", criterion_->OperatorDescription(),
                               Right(field_) + 5, 29);
    errorBullet_ = new TppBullet(this, Qt::red);
    errorBullet_->hide();
    errorLabel_ = NewFilledLabel(this, "lblError", QString(), 8, 8);
    Colour(errorLabel_, Qt::red);
    errorLabel_->hide();
}

TppBullet* TppAutoSearchPanel::NewMandatoryBullet(QWidget* beside) {
    auto* bullet = new TppBullet(this, Qt::black);
    bullet->move(Right(beside) + 3, beside->y());
    bullet->setVisible(criterion_->Mandatory());
    mandatoryBullets_ << bullet;
    return bullet;
}

QLineEdit* TppAutoSearchPanel::NewEdit(const char* name, int left, int top, int width) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(left, top, width, kEditHeight);
    return edit;
}

void TppAutoSearchPanel::SetTabOrders() {
    QWidget* previous = nullptr;
    QList<QWidget*> order = ValueControls();
    order << showAll_;
    for (QWidget* widget : order) {
        if (previous) setTabOrder(previous, widget);
        previous = widget;
    }
}

QList<QWidget*> TppAutoSearchPanel::CriteriaControls() const {
    QList<QWidget*> controls{leadIn_, field_, operator_};
    controls << ValueControls();
    return controls;
}

bool TppAutoSearchPanel::ShowAllChecked() const {
    return showAll_ && !showAll_->isHidden() && showAll_->isChecked();
}

void TppAutoSearchPanel::UpdateEnabling() {
    const bool enabled = !ShowAllChecked();
    for (QWidget* widget : CriteriaControls())
        widget->setEnabled(enabled);
}

void TppAutoSearchPanel::ShowAllClick() {
    UpdateEnabling();
    FocusPanel();
}

void TppAutoSearchPanel::mousePressEvent(QMouseEvent* event) {
    // A click on a value control greyed by "show all" means the user wants to give a value.
    if (ShowAllChecked() && HitTest(event->position().toPoint())) {
        showAll_->setChecked(false);
        ShowAllClick();
    }
    QFrame::mousePressEvent(event);
}

QString TppAutoSearchPanel::ValidateValue(const QString& text, TppDataType dataType) {
    if (text.isEmpty()) return {};
    const TFormatSettings& settings = FormatSettings();
    switch (dataType) {
    case dtBoolean:
        if (QStringLiteral("01FNTY").contains(text.at(0).toUpper())) return {};
        return ppGetLanguageText(kTrueOrFalse);
    case dtDate: {
        TDateTime value = 0;
        if (TryStrToDate(text, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidDate);
    }
    case dtTime: {
        TDateTime value = 0;
        if (TryStrToTime(text, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidTime);
    }
    case dtDateTime: {
        TDateTime value = 0;
        if (TryStrToDateTime(text, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidDateTime);
    }
    case dtInteger:
    case dtLongint: {
        std::int64_t value = 0;
        QString plain = text;
        plain.remove(settings.ThousandSeparator);
        if (TryStrToInt64(plain, value) && value >= INT32_MIN && value <= INT32_MAX) return {};
        return text + u' ' + ppGetLanguageText(kInvalidNumber);
    }
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtCurrency: {
        double value = 0;
        QString plain = text;
        plain.remove(settings.ThousandSeparator);
        if (TryStrToFloat(plain, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidNumber);
    }
    default:
        return {};
    }
}

QString TppAutoSearchPanel::StoredValue(const QString& text) const {
    return ppNormalizeSearchNumber(text, criterion_->DataType(), FormatSettings());
}

void TppAutoSearchPanel::ShowError(QWidget* beside, const QString& message, int labelLeft,
                                   int labelTop) {
    ppSetLabelText(errorLabel_, message);
    // A message beside the last edit moves left rather than run off the panel.
    const int room = std::max(width(), minimumWidth()) - errorLabel_->width() - 4;
    errorLabel_->move(std::max(0, std::min(labelLeft, room)), labelTop);
    errorLabel_->show();
    errorLabel_->raise();
    errorBullet_->move(Right(beside) + 3, beside->y());
    errorBullet_->show();
    errorBullet_->raise();
}

void TppAutoSearchPanel::HideError() {
    errorLabel_->hide();
    errorBullet_->hide();
}

// --- simple -------------------------------------------------------------------------------------

TppSimpleSearchPanel::TppSimpleSearchPanel(QWidget* parent) : TppAutoSearchPanel(parent) {}

void TppSimpleSearchPanel::CreateControls() {
    TppAutoSearchPanel::CreateControls();
    edit_ = NewEdit("edtValue", Right(operator_) + 5, 26, 273);
    // A stored single value shows without its quotes; a list typed elsewhere as it is.
    const QStringList values = ppSplitSearchValues(criterion_->SearchExpression());
    edit_->setText(values.size() == 1 ? values.front() : criterion_->SearchExpression());
    edit_->installEventFilter(this);
    errorLabel_->move(edit_->x() + 4, 8);
    showAll_->setGeometry(edit_->x(), edit_->y() + edit_->height() + 5, edit_->width(),
                          showAll_->height());
    const TppSearchOperatorType op = criterion_->SearchOperator();
    if (op == soBlank || op == soNotBlank) {
        edit_->hide();
        ppSetLabelText(operator_, operator_->text() + u'.');
    }
    NewMandatoryBullet(edit_);
    setFixedHeight(GetPanelHeight());
    setMinimumWidth(Right(edit_) + 5);
}

int TppSimpleSearchPanel::GetPanelWidth() const {
    return (edit_->isHidden() ? Right(operator_) : Right(edit_)) + 20;
}

bool TppSimpleSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && showAll_ && !showAll_->isHidden()) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The box follows the edit without greying the edit being typed into.
        if (edit && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            showAll_->setChecked(edit->text().isEmpty());
    }
    return QFrame::eventFilter(watched, event);
}

void TppSimpleSearchPanel::FocusPanel() {
    if (!edit_ || edit_->isHidden() || !edit_->isEnabled()) return;
    edit_->setFocus();
    edit_->selectAll();
}

bool TppSimpleSearchPanel::HitTest(const QPoint& point) const {
    return !edit_->isHidden() && edit_->geometry().contains(point);
}

QList<QWidget*> TppSimpleSearchPanel::ValueControls() const {
    return {edit_};
}

bool TppSimpleSearchPanel::ValidateEdit(QLineEdit* edit) {
    QString message;
    if (criterion_->Mandatory() && edit->text().trimmed().isEmpty())
        message = ppGetLanguageText(kValueRequired);
    else
        message = ValidateValue(edit->text(), criterion_->DataType());
    if (message.isEmpty()) {
        HideError();
        return true;
    }
    ShowError(edit, message, edit->x() + 4, 8);
    return false;
}

bool TppSimpleSearchPanel::ValidatePanel() {
    const bool showAll = ShowAllChecked();
    if (!showAll && !edit_->isHidden() && !ValidateEdit(edit_)) return false;
    HideError();
    const QString text = edit_->text();
    criterion_->SetSearchExpression(text.isEmpty() ? QString()
                                                   : ppJoinSearchValues({StoredValue(text)}));
    criterion_->SetShowAllValues(showAll);
    return true;
}

// --- between ------------------------------------------------------------------------------------

TppBetweenSearchPanel::TppBetweenSearchPanel(QWidget* parent) : TppSimpleSearchPanel(parent) {}

void TppBetweenSearchPanel::CreateControls() {
    TppSimpleSearchPanel::CreateControls();
    edit_->setObjectName(QStringLiteral("edtFirst"));
    edit_->resize(150, edit_->height());
    const QStringList values = ppSplitSearchValues(criterion_->SearchExpression());
    edit_->setText(values.value(0));
    and_ = NewFilledLabel(this, "lblAnd", ppGetLanguageText(kAnd), Right(edit_) + 10, 29);
    second_ = NewEdit("edtSecond", Right(and_) + 10, 26, 150);
    second_->setText(values.value(1));
    second_->installEventFilter(this);
    showAll_->setGeometry(edit_->x(), showAll_->y(), Right(second_) - edit_->x(),
                          showAll_->height());
    for (TppBullet* bullet : mandatoryBullets_)
        bullet->move(Right(edit_) + 3, edit_->y());
    NewMandatoryBullet(second_);
    setMinimumWidth(Right(second_) + 5);
}

int TppBetweenSearchPanel::GetPanelWidth() const {
    return Right(second_) + 20;
}

bool TppBetweenSearchPanel::HitTest(const QPoint& point) const {
    return edit_->geometry().contains(point) || second_->geometry().contains(point);
}

QList<QWidget*> TppBetweenSearchPanel::CriteriaControls() const {
    QList<QWidget*> controls = TppSimpleSearchPanel::CriteriaControls();
    controls << and_;
    return controls;
}

QList<QWidget*> TppBetweenSearchPanel::ValueControls() const {
    return {edit_, second_};
}

bool TppBetweenSearchPanel::ValidatePanel() {
    const bool showAll = ShowAllChecked();
    criterion_->SetShowAllValues(showAll);
    if (showAll) {
        HideError();
        return true;
    }
    if (!ValidateEdit(edit_) || !ValidateEdit(second_)) return false;
    // One value alone would be dropped without a word: both are asked for, or neither.
    const bool first = !edit_->text().trimmed().isEmpty();
    const bool second = !second_->text().trimmed().isEmpty();
    if (first != second) {
        QLineEdit* empty = first ? second_ : edit_;
        ShowError(empty, ppGetLanguageText(kValueRequired), empty->x() + 4, 8);
        return false;
    }
    criterion_->SetSearchExpression(
        first ? ppJoinSearchValues({StoredValue(edit_->text()), StoredValue(second_->text())})
              : QString());
    return true;
}

// --- in list ------------------------------------------------------------------------------------

TppInListSearchPanel::TppInListSearchPanel(QWidget* parent) : TppSimpleSearchPanel(parent) {}

void TppInListSearchPanel::CreateControls() {
    TppAutoSearchPanel::CreateControls();
    edit_ = NewEdit("edtItem", leadIn_->x(), 53, 200);
    edit_->installEventFilter(this);
    ppSetLabelText(operator_, operator_->text() + u':');
    add_ = new QPushButton(ppGetLanguageText(kAddToList), this);
    add_->setObjectName(QStringLiteral("btnAdd"));
    // As wide as the longer caption needs, 95 at least.
    const int buttonWidth = std::max(95, add_->sizeHint().width());
    add_->setGeometry(Right(edit_) + 15, 53, buttonWidth, 25);
    remove_ = new QPushButton(ppGetLanguageText(kRemoveFromList), this);
    remove_->setObjectName(QStringLiteral("btnRemove"));
    const int widest = std::max(buttonWidth, remove_->sizeHint().width());
    add_->resize(widest, 25);
    remove_->setGeometry(Right(edit_) + 15, 85, widest, 25);
    QObject::connect(add_, &QPushButton::clicked, this, [this] { AddClick(); });
    QObject::connect(remove_, &QPushButton::clicked, this, [this] { RemoveClick(); });
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lbxValues"));
    list_->setGeometry(std::max(Right(add_) + 10, Right(operator_) + 10), 26, 200, 131);
    list_->addItems(ppSplitSearchValues(criterion_->SearchExpression()));
    errorLabel_->move(edit_->x() + 4, 8);
    NewMandatoryBullet(list_);
    const int width = std::max(list_->width(), showAll_->sizeHint().width());
    list_->resize(width, list_->height());
    showAll_->setGeometry(list_->x(), list_->y() + list_->height() + 5, width, showAll_->height());
    mandatoryBullets_.front()->move(Right(list_) + 3, list_->y());
    setFixedHeight(GetPanelHeight());
    setMinimumWidth(Right(list_) + 5);
}

int TppInListSearchPanel::GetPanelWidth() const {
    return Right(list_) + 20;
}

bool TppInListSearchPanel::HitTest(const QPoint& point) const {
    return edit_->geometry().contains(point) || list_->geometry().contains(point);
}

QList<QWidget*> TppInListSearchPanel::CriteriaControls() const {
    QList<QWidget*> controls = TppSimpleSearchPanel::CriteriaControls();
    controls << add_ << remove_;
    return controls;
}

QList<QWidget*> TppInListSearchPanel::ValueControls() const {
    return {edit_, list_};
}

void TppInListSearchPanel::AddClick() {
    const QString text = edit_->text().trimmed();
    const QString message = ValidateValue(text, criterion_->DataType());
    if (!message.isEmpty()) {
        ShowError(edit_, message, edit_->x() + 4, 8);
        return;
    }
    HideError();
    if (!text.isEmpty()) {
        const QString value = StoredValue(text);
        if (list_->findItems(value, Qt::MatchExactly).isEmpty()) {
            list_->addItem(value);
            list_->setCurrentRow(list_->count() - 1);
        }
    }
    edit_->clear();
    edit_->setFocus();
}

void TppInListSearchPanel::RemoveClick() {
    const int row = list_->currentRow();
    if (row < 0) return;
    delete list_->takeItem(row);
    if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
    list_->setFocus();
}

bool TppInListSearchPanel::ValidateList() {
    if (criterion_->Mandatory() && list_->count() == 0) {
        ShowError(list_, ppGetLanguageText(kValueRequired), list_->x() + 4,
                  list_->y() + list_->height() + 3);
        return false;
    }
    HideError();
    return true;
}

bool TppInListSearchPanel::ValidatePanel() {
    if (!ValidateList()) return false;
    QStringList items;
    for (int i = 0; i < list_->count(); ++i)
        items << list_->item(i)->text();
    criterion_->SetSearchExpression(ppJoinSearchValues(items));
    criterion_->SetShowAllValues(ShowAllChecked());
    if (criterion_->Mandatory() && items.isEmpty() && !ShowAllChecked()) return false;
    return true;
}
