/*
 * Builds a font form from Qt widgets on each Execute, runs it modally and changes the dialog's own
 * font on OK. Three local functions share the boxes: one checks and respells the input, one writes
 * the choices onto a given font, and one applies them to a throwaway copy for the sample. OK
 * closes the form only when the check passes, and the choices then go onto the dialog's font.
 * Until then that font is the starting point for the boxes and the previews, so it must not change
 * while the form is open.
 */
#include "report/ui/printerfontdialog.h"

#include "platform/core/format.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "report/foundation/fonts.h"
#include "report/foundation/language.h"
#include "report/foundation/valuerange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <initializer_list>

RL_DEFINE_CLASS(TppPrinterFontDialog) {}

namespace {

// The colours the platform's font dialog offers.
const struct {
    const char* Name;
    TColor Color;
} kColors[] = {
    {"Black", clBlack},   {"Maroon", clMaroon},   {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},     {"Purple", clPurple},   {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},         {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua},   {"White", clWhite}};

constexpr int kInvalidValue = 377;
constexpr int kFontSize = 169; // "Font Size"

const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Once added to the layout, the widget belongs to the window the layout sits on and is freed with
// the form.
template <class W> W* Add(QFormLayout* layout, const QString& label, const char* name) {
    auto* widget = new W;
    widget->setObjectName(QLatin1String(name));
    layout->addRow(label, widget);
    return widget;
}

// Centred across the screen of the active form (else the main form, else the first
// screen), a third of the way down the free height.
void Place(TForm* dialog) {
    TForm* anchor = Screen()->ActiveForm();
    if (!anchor) anchor = Application()->MainForm();
    QScreen* screen = anchor && anchor->HasWidget() ? anchor->Widget()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // In a free area of 1920 by 1050, a dialog of 380 by 300 goes 770 from the left and 250 from
    // the top.
    dialog->SetLeft(area.left() + (area.width() - dialog->Width()) / 2);
    dialog->SetTop(area.top() + (area.height() - dialog->Height()) / 3);
}

} // namespace

TppPrinterFontDialog::TppPrinterFontDialog(TComponent* owner)
    : TCommonDialog(owner), font_(NewObject<TFont>()) {}

void TppPrinterFontDialog::BeforeDestruction() {
    FreeAndNil(font_);
    inherited::BeforeDestruction();
}

void TppPrinterFontDialog::SetFont(TFont* font) {
    font_->Assign(font);
}

bool TppPrinterFontDialog::Execute() {
    if (!Printer) return false;
    // The form has no owner, so this holder frees it on each way out.
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    form->SetCaption(QStringLiteral("Font"));
    form->SetBorderStyle(bsDialog);
    form->SetClientWidth(380);
    form->SetClientHeight(300);
    Place(form.get());

    QWidget* window = form->Widget();
    auto* layout = new QFormLayout(window);
    auto* name = Add<QComboBox>(layout, QStringLiteral("&Font:"), "cbxFontName");
    auto* style = Add<QComboBox>(layout, QStringLiteral("Font st&yle:"), "cbxFontStyle");
    auto* size = Add<QComboBox>(layout, QStringLiteral("&Size:"), "cbxFontSize");
    auto* strikeOut = Add<QCheckBox>(layout, QString(), "chkStrikeOut");
    auto* underline = Add<QCheckBox>(layout, QString(), "chkUnderline");
    auto* color = Add<QComboBox>(layout, QStringLiteral("&Color:"), "cbxColor");
    auto* sample = Add<QLabel>(layout, QStringLiteral("Sample:"), "lblSample");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    layout->addRow(buttons);
    strikeOut->setText(QStringLiteral("Stri&keout"));
    underline->setText(QStringLiteral("&Underline"));
    sample->setText(QStringLiteral("AaBbYyZz"));
    sample->setMinimumHeight(48);

    TOwned<TppFontList> fonts(NewObject<TppFontList>());
    name->setEditable(true);
    // Each name carries its character set as item data, read back when the user picks another
    // family.
    for (int i = 0; i < fonts->Count(); ++i)
        name->addItem(fonts->Get(i), fonts->GetFontInfo(i)->CharSet);
    name->setCurrentText(font_->Name());
    for (const char* s : kStyles)
        style->addItem(QLatin1String(s));
    const TFontStyles styles = font_->Style();
    // The index follows the order of kStyles: bold adds 2 and italic 1, so bold italic is 3 and
    // regular 0. Reading the choice back undoes the same sum.
    style->setCurrentIndex((styles.Contains(fsBold) ? 2 : 0) + (styles.Contains(fsItalic) ? 1 : 0));
    size->setEditable(true);
    for (int s : kSizes)
        size->addItem(QString::number(s));
    size->setCurrentText(QString::number(font_->Size()));
    strikeOut->setChecked(styles.Contains(fsStrikeOut));
    underline->setChecked(styles.Contains(fsUnderline));
    const TColor initialColor = font_->Color();
    for (const auto& c : kColors)
        color->addItem(QLatin1String(c.Name), static_cast<int>(c.Color));
    // A colour outside the table gets an entry of its own, so that findData below finds it and OK
    // without a new choice keeps it.
    if (color->findData(static_cast<int>(initialColor)) < 0)
        color->addItem(QStringLiteral("Custom"), static_cast<int>(initialColor));
    color->setCurrentIndex(color->findData(static_cast<int>(initialColor)));

    // Whether the boxes hold what a font takes, the name then spelled as listed: a family
    // listed (or the font's own name, which a layout may give a family this machine lacks)
    // and a number the font's Size takes. Else refusal says why and the box that holds the
    // fault has the focus.
    auto takes = [&](QString* refusal) {
        const QString typedName = name->currentText().trimmed();
        // MatchFixedString ignores case, so a name typed in lower case still finds its entry.
        const int at = name->findText(typedName, Qt::MatchFixedString);
        const bool own = typedName.compare(font_->Name(), Qt::CaseInsensitive) == 0;
        double points = 0;
        QWidget* fault = nullptr;
        if (at < 0 && !own) {
            *refusal = ppNoSuchFontText(name->currentText());
            fault = name;
        } else if (!TryStrToFloat(size->currentText().trimmed(), points)) {
            *refusal = ppGetLanguageText(kInvalidValue);
            fault = size;
        } else if (const TPropInfo* prop = font_->ClassType()->FindProperty(QStringLiteral("Size"));
                   prop &&
                   !ppPropertyTakes(font_, *prop, points, refusal, ppGetLanguageText(kFontSize))) {
            fault = size;
        }
        if (fault) {
            fault->setFocus();
            return false;
        }
        // Respelled now, because the text of this box is later copied straight into the font's
        // name.
        name->setEditText(at >= 0 ? name->itemText(at) : font_->Name());
        return true;
    };
    // The chosen font, at the font's own resolution.
    auto chosen = [&](TFont* font) {
        // An unchanged name leaves the character set alone too. A half-typed name that matches no
        // entry sets just the name, for the sample.
        if (name->currentText().compare(font->Name(), Qt::CaseInsensitive) != 0) {
            const int at = name->findText(name->currentText(), Qt::MatchFixedString);
            if (at >= 0) font->SetCharset(static_cast<TFontCharset>(name->itemData(at).toInt()));
            font->SetName(name->currentText());
        }
        const auto picked = static_cast<TColor>(color->currentData().toInt());
        if (picked != initialColor) font->SetColor(picked);
        double points = 0;
        // The sample calls this as the user types, so text that is no number, or is zero or below,
        // keeps the height the font has. Otherwise 12 points at 600 pixels per inch give 12 * 600
        // / 72 = 100, stored as -100: a negative height measures the characters without their
        // internal leading.
        if (TryStrToFloat(size->currentText().trimmed(), points) && points > 0)
            font->SetHeight(-static_cast<int>(std::lround(points * font->PixelsPerInch() / 72)));
        TFontStyles result;
        // Bold holds for 2 and 3, italic for 1 and 3. The set starts empty, so effects that are
        // not ticked are dropped.
        if (style->currentIndex() >= 2) result.Include(fsBold);
        if (style->currentIndex() % 2 == 1) result.Include(fsItalic);
        if (underline->isChecked()) result.Include(fsUnderline);
        if (strikeOut->isChecked()) result.Include(fsStrikeOut);
        font->SetStyle(result);
    };
    auto showSample = [&] {
        TOwned<TFont> preview(NewObject<TFont>());
        preview->Assign(font_);
        chosen(preview.get());
        // Converted with the window's resolution instead of the font's own, so that the point size
        // looks right on screen.
        sample->setFont(preview->ToQFont(window->logicalDpiY()));
        QPalette palette = sample->palette();
        palette.setColor(QPalette::WindowText, ColorToQColor(preview->Color()));
        sample->setPalette(palette);
    };
    // Connected after the boxes are filled, so filling them does not redraw the sample; the direct
    // call below draws the first one.
    for (QComboBox* box : {name, style, size, color})
        QObject::connect(box, &QComboBox::currentTextChanged, window, showSample);
    for (QCheckBox* box : {strikeOut, underline})
        QObject::connect(box, &QCheckBox::toggled, window, showSample);
    showSample();
    // The handlers go before the locals they use.
    const auto unhook = qScopeGuard([&] {
        // The form is declared before the lambdas and so outlives them; a signal sent while its
        // widgets are destroyed would otherwise reach captured locals that are gone.
        for (QObject* o : std::initializer_list<QObject*>{name, style, size, color, strikeOut,
                                                          underline, buttons})
            o->disconnect();
    });
    // A refusal keeps the dialog open, its font as it was.
    QObject::connect(buttons, &QDialogButtonBox::accepted, window, [&] {
        QString refusal;
        if (takes(&refusal))
            form->SetModalResult(mrOk);
        else
            MessageDlg(refusal, mtWarning, TMsgDlgButtons{mbOK});
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, window,
                     [&] { form->SetModalResult(mrCancel); });

    if (form->ShowModal() != mrOk) return false;
    // The boxes are still alive here, as the form is freed only on return, so the choices can be
    // read once more.
    chosen(font_);
    return true;
}
