/*
 * Builds a small modal box in two stages. The constructor creates the toolkit labels and the OK
 * button, and LanguageChanged then finds the labels by name and fills them from the library texts,
 * so a later change of language runs the same path. WindowCreated adds what needs a Qt parent: the
 * painted picture, the rule and the key shortcuts. A click and a key press both end in the
 * button's OnClick, which sets the modal result.
 */
#include "designer/dialogs/newitems/aboutdialog.h"

#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QWidget>
#include <tuple>

RL_DEFINE_CLASS(TppAboutDialog) {}

namespace {
constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 333;
// The picture's left margin of 8, its width of 120 and a gap of 8 make 136.
constexpr int kTextLeft = 136;
constexpr int kAboutCaption = 670;
constexpr int kVersion = 674;

// The labels' library texts; the product's name is the same in every language.
const struct {
    const char* Name;
    int Text;
} kLabelTexts[] = {{"lblNotice", 671},
                   {"lblCredit", 672},
                   {"lblEdition", 673},
                   {"lblDisclaimer1", 675},
                   {"lblDisclaimer2", 676}};

TLabel* NewLabel(TForm* form, const char* name, const QString& caption, int top, int size = 8,
                 bool bold = false) {
    auto* label = NewObject<TLabel>(form);
    label->SetName(QLatin1String(name));
    label->SetParentForm(form);
    label->Font()->SetName(QStringLiteral("Arial"));
    label->Font()->SetSize(size);
    if (bold) label->Font()->SetStyle(TFontStyles{fsBold});
    label->SetCaption(caption);
    label->SetLeft(kTextLeft);
    label->SetTop(top);
    return label;
}
} // namespace

TppAboutDialog::TppAboutDialog(TComponent* owner) : TppForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(406);
    SetClientHeight(349);
    Font()->SetName(QStringLiteral("Arial"));

    NewLabel(this, "lblProductName", QStringLiteral("Receipt Layout"), 16, 16, true);
    NewLabel(this, "lblNotice", {}, 48);
    NewLabel(this, "lblCredit", {}, 66);
    NewLabel(this, "lblEdition", {}, 100);
    NewLabel(this, "lblVersion", {}, 118);
    auto* disclaimer = NewLabel(this, "lblDisclaimer1", {}, 164);
    // Fixed bounds instead of automatic size let a long translation wrap inside the column: 136 +
    // 262 = 398, which leaves a margin of 8 in the client width of 406.
    disclaimer->SetAutoSize(false);
    disclaimer->SetWordWrap(true);
    disclaimer->SetBounds(kTextLeft, 164, 262, 42);
    NewLabel(this, "lblDisclaimer2", {}, 208);

    ok_ = NewObject<TSpeedButton>(this);
    ok_->SetName(QStringLiteral("spbOK"));
    ok_->SetParentForm(this);
    ok_->SetBounds(323, 314, 75, 25);
    ok_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { SetModalResult(mrOk); }, this);
    // Must come last: it dereferences ok_ and looks up the labels created above.
    LanguageChanged();
}

TppAboutDialog::~TppAboutDialog() = default;

QString TppAboutDialog::VersionText() {
    return ppFormatLanguageText(kVersion, {QLatin1String(RL_PROJECT_VERSION)});
}

void TppAboutDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kAboutCaption));
    // A name that finds no TLabel is skipped, so an entry without its label does no harm.
    for (const auto& label : kLabelTexts)
        if (auto* control = dynamic_cast<TLabel*>(FindComponent(QLatin1String(label.Name))))
            control->SetCaption(ppGetLanguageText(label.Text));
    if (auto* version = dynamic_cast<TLabel*>(FindComponent(QStringLiteral("lblVersion"))))
        version->SetCaption(VersionText());
    ok_->SetCaption(ppGetLanguageText(ppTextOK));
}

// Paints from back to front, so the order of the calls matters: sky, shadow, white page, header
// band, detail lines, footer band, outline. The page leaves 16 pixels at each side, 40 above and
// 80 below; at 120 x 333 it is 88 x 213, with its top at 40 and its bottom at 252.
QImage TppAboutDialog::Picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(1, QColor(0x0b, 0x1d, 0x33));
    painter.fillRect(image.rect(), sky);
    // A receipt page: a header band, detail lines and a footer band.
    const QRect page(16, 40, width - 32, height - 120);
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(page, Qt::white);
    painter.fillRect(QRect(page.left(), page.top(), page.width(), 22), QColor(0xd9, 0xe7, 0xf5));
    painter.setPen(QColor(0x9a, 0xa8, 0xb8));
    // Each row is a long line and a short one, like a text and its amount. At the dialog's size y
    // runs from 74 in steps of 12 while below 218, so the last of the 12 rows is at 206, clear of
    // the footer band that starts at 230.
    for (int y = page.top() + 34; y < page.bottom() - 34; y += 12) {
        painter.drawLine(page.left() + 8, y, page.right() - 30, y);
        painter.drawLine(page.right() - 22, y, page.right() - 8, y);
    }
    painter.fillRect(QRect(page.left(), page.bottom() - 22, page.width(), 22),
                     QColor(0xf5, 0xe6, 0xc8));
    painter.setPen(QColor(0x1f, 0x4e, 0x79));
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's size, so the
    // rectangle is shrunk by one to keep the outline on the page.
    painter.drawRect(page.adjusted(0, 0, -1, -1));
    return image;
}

void TppAboutDialog::WindowCreated() {
    TppForm::WindowCreated();
    // Plain Qt children of the dialog's widget: Qt deletes them with it, and FindComponent doesn't
    // know them.
    auto* picture = new QLabel(Widget());
    picture->setObjectName(QStringLiteral("imgPicture"));
    picture->setGeometry(8, 8, kPictureWidth, kPictureHeight);
    picture->setPixmap(QPixmap::fromImage(Picture(kPictureWidth, kPictureHeight)));
    // Two one-pixel lines, dark over light, as a rule.
    for (const auto& [name, top, color] :
         {std::tuple{"shpRule1", 150, "#808080"}, std::tuple{"shpRule2", 151, "#ffffff"}}) {
        auto* rule = new QFrame(Widget());
        rule->setObjectName(QLatin1String(name));
        rule->setGeometry(kTextLeft, top, 262, 1);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(color)));
    }
    for (TControl* control : FormControls())
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->Widget()->setObjectName(windowed->Name());
    // OK is a speed button, which no key presses by itself: Return and Enter answer with it.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, Widget());
        QObject::connect(shortcut, &QShortcut::activated, Widget(), [this] {
            // Clicking the button, rather than setting the result here, sends the key through the
            // same OnClick as the mouse.
            if (auto* button = qobject_cast<QAbstractButton*>(ok_->Widget())) button->click();
        });
    }
}
