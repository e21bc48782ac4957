/*
 * Edits a report's printer setup, columns, row spacing and margins, writing accepted values to the
 * report at once so that the preview can follow. ReportAssigned has to come before the values are
 * shown: it finds the objects to edit and saves their state, from which ModalRejected undoes the
 * changes. A typed or stepped number goes through Commit to the function AddNumber stored for it,
 * which checks the value, sets it and, where other controls depend on it, shows the values again.
 * While the Show methods fill the controls, showing_ keeps Commit from taking that for input.
 */
#include "designer/dialogs/pagesetup/pagesetupdialog.h"

#include "designer/dialogs/common/valuedialog.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/bandedreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

RL_DEFINE_CLASS(TppPageSetupDialog) {}

namespace {

// The form's width when its captions need no more.
constexpr int kClientWidth = 560;

// The form as wide as its tabs' captions need to stand side by side.
void WidenToLayout(TForm* form) {
    // Before the window is made there is nothing to measure, and the width is left alone.
    QLayout* layout = form->HasWidget() ? form->Widget()->layout() : nullptr;
    if (!layout) return;
    // A new tab text does not reach the form's layout while the form is hidden.
    layout->invalidate();
    // A layout that needs 610 gives 610, one that needs 480 still gives 560. A change to a
    // language with shorter captions can therefore narrow the form again.
    form->SetClientWidth(std::max(kClientWidth, layout->minimumSize().width()));
}

// Hands back the widget it was given, so it can wrap a new expression. The names matter beyond
// debugging: EnableNumber finds a number's label and arrows by them.
template <class W> W* NamedWidget(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Both sizes are needed: the layout takes the sheet's proportions from the mm values and scales
// the margins against the sp values.
TppPreviewPage PreviewPage(const TppPageDef* def) {
    TppPreviewPage p;
    p.mmWidth = def->mmWidth();
    p.mmHeight = def->mmHeight();
    p.spWidth = def->GetSpWidth();
    p.spHeight = def->GetSpHeight();
    p.spMarginLeft = def->GetSpMarginLeft();
    p.spMarginRight = def->GetSpMarginRight();
    p.spMarginTop = def->GetSpMarginTop();
    p.spMarginBottom = def->GetSpMarginBottom();
    return p;
}

// The match ignores case. If neither text is in the list, the index is -1 and the box shows no
// choice.
void SelectText(QComboBox* box, const QString& text, const QString& otherwise) {
    int at = box->findText(text, Qt::MatchFixedString);
    if (at < 0) at = box->findText(otherwise, Qt::MatchFixedString);
    box->setCurrentIndex(at);
}

} // namespace

// --- preview ------------------------------------------------------------------------------------

TppPageImage::TppPageImage(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 150);
}

// The page and the columns arrive separately, from ShowPrinterValues and ShowLayoutValues; each
// call keeps the other half as it was last set.
void TppPageImage::SetPage(const TppPreviewPage& page) {
    page_ = page;
    Relayout();
}

void TppPageImage::SetColumns(int columns, float rowSpacing) {
    columns_ = columns;
    rowSpacing_ = rowSpacing;
    Relayout();
}

// The geometry is worked out here, on a change or a resize, so that painting only draws what
// layout_ holds.
void TppPageImage::Relayout() {
    layout_ = ppLayoutPagePreview(size(), page_, columns_, rowSpacing_);
    update();
}

void TppPageImage::resizeEvent(QResizeEvent*) {
    Relayout();
}

void TppPageImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    if (layout_.Empty) return;
    const QRect& p = layout_.Page;
    // The shadow: two strips, each 2 pixels thick, just outside the sheet's right and bottom edges
    // and shifted 3 pixels along them. The layout ends the sheet short of its full size to make
    // room for them.
    painter.fillRect(p.right() + 1, p.top() + 3, 2, p.height() - 1, Qt::black);
    painter.fillRect(p.left() + 3, p.bottom() + 1, p.width() - 1, 2, Qt::black);
    painter.setPen(Qt::black);
    painter.setBrush(palette().base());
    // With a one pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // hence the -1; otherwise the outline would run into the shadow.
    painter.drawRect(p.adjusted(0, 0, -1, -1));
    for (const QRect& dash : layout_.Dashes)
        painter.fillRect(dash, Qt::black);
}

// --- dialog -------------------------------------------------------------------------------------

TppPageSetupDialog::TppPageSetupDialog(TComponent* owner)
    : TppForm(owner), savedSetup_(new TppPrinterSetup), savedPositions_(new TStringList),
      positions_(new TStringList) {
    // Stands until LanguageChanged sets the caption in the current language.
    SetCaption(QStringLiteral("Page Setup"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
}

// Only the three objects made by the constructor are freed. The report, its setup and its detail
// band are merely borrowed from the report.
TppPageSetupDialog::~TppPageSetupDialog() {
    delete savedSetup_;
    delete savedPositions_;
    delete positions_;
}

// How far one arrow click moves the paper width or height, in the report's units: 5 in millimetres
// and 5000 in thousandths are the same length. Without a report the -1 matches no case and the
// default applies.
float TppPageSetupDialog::PaperStep() const {
    switch (report_ ? report_->Units() : -1) {
    case utScreenPixels:
        return 50;
    case utInches:
        return 0.5f;
    case utMillimeters:
        return 5;
    case utPrinterPixels:
        return 300;
    case utMMThousandths:
        return 5000;
    default:
        return 0.1f;
    }
}

// A finer step than the paper's, used for the margins and also for column width and row spacing.
float TppPageSetupDialog::MarginStep() const {
    return report_ ? ppUnitStep(report_->Units()) : 0.1f;
}

// Asks whether the property would accept the value, without setting it; on a refusal the text for
// the warning goes to refusal. A property that is not found counts as having no limit, so the name
// passed in must be spelt exactly as the class has it.
bool TppPageSetupDialog::Takes(const TObject* obj, const char* property, double value,
                               const QString& name, QString& refusal) {
    const TPropInfo* prop = obj->ClassType()->FindProperty(QLatin1String(property));
    return !prop || ppPropertyTakes(obj, *prop, value, &refusal, name);
}

// The accelerator mark is dropped because these captions go into warning texts and messages, where
// it would show as a plain character.
QString TppPageSetupDialog::Caption(int text) {
    return ppGetLanguageText(text).remove(QLatin1Char('&'));
}

// Adds one row: label, edit and, if step is given, two arrows. The first three characters of the
// name are a prefix that is swapped for the other parts: edtPaperWidth gets lblPaperWidth,
// udnPaperWidthUp and udnPaperWidthDown. The page must already have a grid layout, because the
// cast does not check it. The commit function returns whether the value was taken and may leave a
// reason in its second argument.
QLineEdit* TppPageSetupDialog::AddNumber(QWidget* page, int row, const char* name, int text,
                                         TNumberCommit commit, std::function<void(int)> step) {
    auto* grid = static_cast<QGridLayout*>(page->layout());
    auto* edit = NamedWidget(new QLineEdit, name);
    QLabel* label = Label(text);
    label->setObjectName(QStringLiteral("lbl") + QLatin1String(name + 3));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    if (step) {
        for (int direction : {1, -1}) {
            auto* arrow = new QToolButton;
            arrow->setObjectName(QStringLiteral("udn") + QLatin1String(name + 3) +
                                 (direction > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
            arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
            grid->addWidget(arrow, row, direction > 0 ? 2 : 3);
            QObject::connect(arrow, &QToolButton::clicked, Widget(),
                             Guarded([step, direction] { step(direction); }));
        }
    }
    // Commit finds the function again by the edit's pointer, so an edit is registered once and
    // must live as long as the dialog uses this list.
    numbers_.emplace_back(edit, std::move(commit));
    values_.Watch(edit, [this, edit] { return Commit(edit); });
    return edit;
}

void TppPageSetupDialog::EnableNumber(QLineEdit* edit, bool on) {
    // Its label and arrows go with it: an arrow would change a value that does not apply.
    const QString name = edit->objectName().mid(3);
    for (const QString& part :
         {QStringLiteral("lbl") + name, QStringLiteral("udn") + name + QStringLiteral("Up"),
          QStringLiteral("udn") + name + QStringLiteral("Down")})
        if (QWidget* w = Widget()->findChild<QWidget*>(part)) w->setEnabled(on);
    edit->setEnabled(on);
}

// Number edits are filled through here, so that Commit can tell an untouched text from a changed
// one. The arrows call setText directly for the opposite reason: their text has to differ from the
// one recorded.
void TppPageSetupDialog::Show(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    shown_[edit] = text;
}

// Returns false only when the value was refused, which is what keeps OK from closing the dialog.
bool TppPageSetupDialog::Commit(QLineEdit* edit) {
    if (showing_ || !report_) return true;
    // Leaving a value as it was is no change: the columns set again would work their width
    // out anew.
    if (auto at = shown_.find(edit); at != shown_.end() && at->second == edit->text()) return true;
    for (auto& [e, commit] : numbers_) {
        if (e != edit) continue;
        // A length too long to be held at all is refused as any other value that cannot be.
        bool taken = false;
        // Stays empty when the text is no number at all; the general message is then shown instead
        // of one about a range.
        QString refusal;
        try {
            taken = commit(edit->text().trimmed(), refusal);
        } catch (const EConvertError&) {
            taken = false;
        }
        if (taken) continue;
        ShowWarning(refusal.isEmpty() ? ppGetLanguageText(377) : refusal);
        // The value stays as it was, and so does its edit.
        ShowPrinterValues();
        // Both groups are shown again because the edit alone does not tell which of them it
        // belongs to. This has to come before selectAll, since it replaces the text.
        ShowLayoutValues();
        SetActiveControl(edit);
        edit->selectAll();
        return false;
    }
    return true;
}

// Text that is no number counts as 0, so stepping up by 0.5 from it gives 0.5, and from 8.5 it
// gives 9. The result goes through values_ like typed input and so meets the same checks.
void TppPageSetupDialog::StepEdit(QLineEdit* edit, float step, int direction) {
    float value = 0;
    if (!ppParseValue(edit->text(), value)) value = 0;
    edit->setText(ppValueText(value + direction * step));
    values_.Commit(edit);
}

void TppPageSetupDialog::WindowCreated() {
    inherited::WindowCreated();
    QWidget* window = Widget();
    auto* top = new QHBoxLayout(window);
    tabs_ = NamedWidget(new QTabWidget, "nbkPageSetup");
    // All five tabs side by side, none behind scroll arrows: the form is as wide as they are.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    top->addWidget(tabs_, 1);
    // Adds an empty tab and its grid. The text is set through Captioned, which also looks the
    // tab's index up afresh on each language change.
    auto newPage = [this](const char* name, int text) {
        auto* page = NamedWidget(new QWidget, name);
        new QGridLayout(page);
        tabs_->addTab(page, QString());
        Captioned([this, page, text] {
            tabs_->setTabText(tabs_->indexOf(page), ppGetLanguageText(text));
        });
        return page;
    };
    // This helper and the next are copied into the commit functions, not captured by reference:
    // those functions are called long after WindowCreated has returned.
    auto number = [](const QString& text, float& value) { return ppParseValue(text, value); };
    // A length of the printer setup, in its Units.
    auto length = [this, number](const char* property, int caption, const QString& text,
                                 QString& refusal, const std::function<void(float)>& set) {
        float v = 0;
        // The property name and the setter passed in must belong together: the check is made on
        // the one and the value is stored by the other.
        if (!number(text, v) || !Takes(setup_, property, v, Caption(caption), refusal))
            return false;
        set(v);
        // Everything is shown again, since the paper name, the orientation and the preview are
        // read from the same setup.
        ShowPrinterValues();
        return true;
    };

    // Printer.
    QWidget* printer = newPage("tsPrinter", 25);
    auto* pg = static_cast<QGridLayout*>(printer->layout());
    printers_ = NamedWidget(new QComboBox, "cbxPrinterNames");
    pg->addWidget(Label(25), 0, 0);
    pg->addWidget(printers_, 0, 1, 1, 3);
    documentName_ = NamedWidget(new QLineEdit, "edtDocumentName");
    pg->addWidget(Label(1127), 1, 0);
    pg->addWidget(documentName_, 1, 1, 1, 3);
    copies_ = AddNumber(
        printer, 2, "edtCopies", 7,
        [this](const QString& text, QString&) {
            int n = 0;
            if (!ppParseInteger(text, n)) return false;
            if (n > 0) setup_->SetCopies(n);
            return true;
        },
        [this](int d) {
            // Text that is no number reads as 0, so an up click gives 1, and a down click at 1
            // stays at 1.
            copies_->setText(QString::number(std::max(1, copies_->text().toInt() + d)));
            values_.Commit(copies_);
        });
    collate_ = NamedWidget(new QCheckBox, "cbxCollate");
    Captioned([this] { collate_->setText(ppGetLanguageText(1015).remove(QLatin1Char('&'))); });
    pg->addWidget(collate_, 3, 1);
    duplex_ = NamedWidget(new QComboBox, "cbxDuplex");
    // The order of these texts is the order of TppDuplexType: the index is cast to that type when
    // the user chooses, and the setup's value is used as the index when shown.
    Captioned([this] {
        Refill(duplex_, {ppGetLanguageText(474), ppGetLanguageText(1129), ppGetLanguageText(626)});
    });
    pg->addWidget(Label(1128), 4, 0);
    pg->addWidget(duplex_, 4, 1, 1, 3);
    pg->setRowStretch(5, 1);

    // Paper size.
    QWidget* paper = newPage("tsPaperSize", 219);
    auto* sg = static_cast<QGridLayout*>(paper->layout());
    papers_ = NamedWidget(new QComboBox, "cbxPaperNames");
    sg->addWidget(Label(219), 0, 0);
    sg->addWidget(papers_, 0, 1, 1, 3);
    paperWidth_ = AddNumber(
        paper, 1, "edtPaperWidth", 183,
        [this, length](const QString& text, QString& refusal) {
            return length("PaperWidth", 183, text, refusal,
                          [this](float v) { setup_->SetPaperWidth(v); });
        },
        [this](int d) { StepEdit(paperWidth_, PaperStep(), d); });
    paperHeight_ = AddNumber(
        paper, 2, "edtPaperHeight", 184,
        [this, length](const QString& text, QString& refusal) {
            return length("PaperHeight", 184, text, refusal,
                          [this](float v) { setup_->SetPaperHeight(v); });
        },
        [this](int d) { StepEdit(paperHeight_, PaperStep(), d); });
    // The orientation: two buttons and the picture of the one chosen.
    auto* orientation = NamedWidget(new QGroupBox, "gbxOrientation");
    Captioned([orientation] { orientation->setTitle(ppGetLanguageText(217)); });
    auto* og = new QGridLayout(orientation);
    portrait_ = NamedWidget(new QRadioButton, "rdbPortrait");
    landscape_ = NamedWidget(new QRadioButton, "rdbLandscape");
    Captioned([this] {
        portrait_->setText(ppGetLanguageText(148));
        landscape_->setText(ppGetLanguageText(147));
    });
    portraitPicture_ = NamedWidget(new QLabel, "imgPortrait");
    portraitPicture_->setPixmap(QPixmap::fromImage(ppOrientationPicture(false)));
    landscapePicture_ = NamedWidget(new QLabel, "imgLandScape");
    landscapePicture_->setPixmap(QPixmap::fromImage(ppOrientationPicture(true)));
    og->addWidget(portrait_, 0, 0);
    og->addWidget(landscape_, 1, 0);
    // Both pictures share one cell; ShowPrinterValues makes only the one for the current
    // orientation visible.
    og->addWidget(portraitPicture_, 0, 1, 2, 1, Qt::AlignCenter);
    og->addWidget(landscapePicture_, 0, 1, 2, 1, Qt::AlignCenter);
    sg->addWidget(orientation, 3, 0, 1, 4);
    sg->setRowStretch(4, 1);

    // Paper source.
    QWidget* source = newPage("tsPaperSource", 220);
    bins_ = NamedWidget(new QListWidget, "lbxBinNames");
    static_cast<QGridLayout*>(source->layout())->addWidget(Label(221), 0, 0);
    static_cast<QGridLayout*>(source->layout())->addWidget(bins_, 1, 0);

    // Layout.
    QWidget* layout = newPage("tsLayout", 216);
    auto* lg = static_cast<QGridLayout*>(layout->layout());
    columns_ = AddNumber(
        layout, 0, "edtColumns", 214,
        [this](const QString& text, QString& refusal) {
            int n = 0;
            // The checks and everything that follows from a new count are in SetColumns.
            return ppParseInteger(text, n) && SetColumns(n, refusal);
        },
        [this](int d) {
            // From what the edit shows; text that is no number steps the columns held.
            int shown = 0;
            if (!ppParseInteger(columns_->text(), shown)) shown = report_->Columns();
            columns_->setText(QString::number(std::max(1, shown + d)));
            values_.Commit(columns_);
        });
    columnWidth_ = AddNumber(
        layout, 1, "edtColumnWidth", 213,
        [this, number](const QString& text, QString& refusal) {
            float v = 0;
            if (!number(text, v) || !Takes(report_, "ColumnWidth", v, Caption(213), refusal))
                return false;
            // The width has to be set first, because RecomputePositions reads it back from the
            // report. Positions typed into the grid are replaced by evenly spaced ones.
            report_->SetColumnWidth(v);
            RecomputePositions();
            ShowLayoutValues();
            return true;
        },
        [this](int d) { StepEdit(columnWidth_, MarginStep(), d); });
    rowSpacing_ = AddNumber(
        layout, 2, "edtRowSpacing", 222,
        [this, number](const QString& text, QString& refusal) {
            float v = 0;
            if (!number(text, v)) return false;
            if (!detail_) return true;
            // The band keeps the report's units.
            if (!Takes(detail_, "BottomOffset", v, Caption(222), refusal)) return false;
            // Row spacing has no property of its own here: it is the detail band's bottom offset,
            // held in thousandths of a millimetre. With millimetres as units, 2.5 is stored as
            // 2500.
            detail_->SetmmBottomOffset(
                ppUnitsToMMThousandths(report_->Units(), ppAxisVertical, report_->GetPrinter(), v));
            ShowLayoutValues();
            return true;
        },
        [this](int d) { StepEdit(rowSpacing_, MarginStep(), d); });
    // Row 0 holds the headings and row 1 the positions, in place of the table's own hidden
    // headers. Column 0 is a narrow spacer, so position n of the list sits in grid column n + 1.
    grid_ = NamedWidget(new QTableWidget(2, 5), "grdColPositions");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setFixedHeight(72);
    gridLabel_ = NamedWidget(Label(212), "lblColumnPositions");
    lg->addWidget(gridLabel_, 3, 0);
    lg->addWidget(grid_, 4, 0, 1, 4);
    traversal_ = NamedWidget(new QComboBox, "cbxColumnTraversal");
    // As with duplex, the order of the texts has to follow the values of TppColumnTraversalType.
    Captioned([this] { Refill(traversal_, {ppGetLanguageText(1136), ppGetLanguageText(1137)}); });
    lg->addWidget(Label(1135), 5, 0);
    lg->addWidget(traversal_, 5, 1, 1, 3);

    // Margins.
    QWidget* margins = newPage("tsMargins", 376);
    // The order top, bottom, left, right is shared by margins_, the index given to SetMargin and
    // the lines in ShowPrinterValues; a change to one needs the same change in the others.
    const char* names[] = {"edtMarginTop", "edtMarginBottom", "edtMarginLeft", "edtMarginRight"};
    const int captions[] = {182, 325, 181, 327};
    for (int i = 0; i < 4; ++i)
        margins_[i] = AddNumber(
            margins, i, names[i], captions[i],
            [this, i, number](const QString& text, QString& refusal) {
                float v = 0;
                return number(text, v) && SetMargin(i, v, refusal);
            },
            [this, i](int d) { StepEdit(margins_[i], MarginStep(), d); });
    static_cast<QGridLayout*>(margins->layout())->setRowStretch(4, 1);

    auto* side = new QVBoxLayout;
    preview_ = NamedWidget(new TppPageImage, "imgPreview");
    side->addWidget(Label(186));
    side->addWidget(preview_, 1);
    ok_ = NamedWidget(new QPushButton, "btnOK");
    cancel_ = NamedWidget(new QPushButton, "btnCancel");
    Captioned([this] {
        ok_->setText(ppGetLanguageText(17));
        cancel_->setText(ppGetLanguageText(5));
    });
    ok_->setDefault(true);
    values_.SetButtons(ok_, cancel_);
    side->addWidget(ok_);
    side->addWidget(cancel_);
    top->addLayout(side);
    // Comes after all tabs, labels and buttons have their texts, since these decide the width
    // needed.
    WidenToLayout(this);
    SetClientHeight(330);

    // The activated signal comes from the user's choice only, not from code that fills or selects,
    // so showing the values never writes them back. The paper and bin names are read from the
    // setup again after the printer has changed.
    QObject::connect(printers_, &QComboBox::activated, window, Guarded([this] {
                         setup_->SetPrinterName(printers_->currentText());
                         FillPrinterLists();
                     }));
    // The document name is no number and is not watched by values_; it is stored when the user
    // presses Enter or leaves the edit.
    QObject::connect(documentName_, &QLineEdit::editingFinished, window, Guarded([this] {
                         if (setup_) setup_->SetDocumentName(documentName_->text());
                     }));
    QObject::connect(collate_, &QCheckBox::clicked, window,
                     Guarded([this] { setup_->SetCollation(collate_->isChecked()); }));
    QObject::connect(duplex_, &QComboBox::activated, window,
                     Guarded([this](int i) { setup_->SetDuplex(static_cast<TppDuplexType>(i)); }));
    QObject::connect(papers_, &QComboBox::activated, window, Guarded([this] {
                         setup_->SetPaperName(papers_->currentText());
                         ShowPrinterValues();
                     }));
    // One handler serves both buttons, as the state of the landscape button alone decides. Like
    // activated, clicked is not sent when code sets the checked state.
    for (QRadioButton* b : {portrait_.data(), landscape_.data()})
        QObject::connect(b, &QRadioButton::clicked, window, Guarded([this] {
                             setup_->SetOrientation(landscape_->isChecked() ? poLandscape
                                                                            : poPortrait);
                             ShowPrinterValues();
                         }));
    QObject::connect(bins_, &QListWidget::itemClicked, window, Guarded([this] {
                         if (bins_->currentItem()) setup_->SetBinName(bins_->currentItem()->text());
                     }));
    QObject::connect(traversal_, &QComboBox::activated, window, Guarded([this](int i) {
                         if (detail_)
                             detail_->SetColumnTraversal(static_cast<TppColumnTraversalType>(i));
                     }));
    // Unlike the signals above, cellChanged is also sent when code changes a cell, so the methods
    // that write to the grid block its signals.
    QObject::connect(grid_, &QTableWidget::cellChanged, window,
                     Guarded([this](int row, int column) { PositionEdited(row, column); }));
    QObject::connect(ok_, &QPushButton::clicked, window, Guarded([this] { Accept(); }));
    QObject::connect(cancel_, &QPushButton::clicked, window,
                     Guarded([this] { SetModalResult(mrCancel); }));
}

void TppPageSetupDialog::ReportAssigned() {
    report_ = dynamic_cast<TppCustomReport*>(Report());
    if (!report_) return;
    setup_ = report_->PrinterSetup();
    auto* banded = dynamic_cast<TppBandedReport*>(report_);
    detail_ = banded ? banded->DetailBand() : nullptr;
    // Must come before the positions are recomputed below: that call already changes the report,
    // and Cancel has to bring back what was there before the dialog.
    SaveValues();
    positions_->Assign(*report_->ColumnPositions());
    // Positions belong to a report with more than one column. Two columns without a list get one
    // worked out, and a single column with a leftover list has it cleared; a list that exists is
    // otherwise kept, even with uneven positions.
    if ((report_->Columns() > 1) != (positions_->Count() > 0)) RecomputePositions();
}

// Width and offset are saved in thousandths of a millimetre rather than in the report's units, so
// that undoing does not pass them through a conversion. The strings and the setup are copied,
// since the originals are edited in place.
void TppPageSetupDialog::SaveValues() {
    savedSetup_->Assign(setup_);
    savedColumns_ = report_->Columns();
    savedPositions_->Assign(*report_->ColumnPositions());
    savedColumnWidth_ = report_->mmColumnWidth();
    if (detail_) {
        savedBottomOffset_ = detail_->mmBottomOffset();
        savedTraversal_ = detail_->ColumnTraversal();
    }
    saved_ = true;
}

void TppPageSetupDialog::InitialiseOnFirstShow() {
    inherited::InitialiseOnFirstShow();
    // Called for its effect: the controls must exist before the lines below fill them.
    Widget();
    if (!report_) return;
    ShowLayoutValues();
    FillPrinterLists();
}

void TppPageSetupDialog::ModalRejected() {
    inherited::ModalRejected();
    values_.Reset();
    if (!saved_ || !report_) return;
    // Only what differs, each as it was: setting the columns again would work their width
    // out anew. The setup through the report, which passes it on to the child reports that
    // print on its page.
    if (!setup_->IsEqual(savedSetup_) || !setup_->IsPageEqual(savedSetup_))
        report_->SetPrinterSetup(savedSetup_);
    // The count goes back before the width and the positions: setting it can change the width, and
    // the comparisons after it then see the changed values and correct them.
    if (report_->Columns() != savedColumns_) report_->SetColumns(savedColumns_);
    if (report_->mmColumnWidth() != savedColumnWidth_) report_->SetmmColumnWidth(savedColumnWidth_);
    if (!report_->ColumnPositions()->Equals(*savedPositions_))
        report_->SetColumnPositions(savedPositions_);
    if (detail_) {
        if (detail_->mmBottomOffset() != savedBottomOffset_)
            detail_->SetmmBottomOffset(savedBottomOffset_);
        if (detail_->ColumnTraversal() != savedTraversal_)
            detail_->SetColumnTraversal(static_cast<TppColumnTraversalType>(savedTraversal_));
    }
}

void TppPageSetupDialog::Accept() {
    // The numbers still pending are taken first. If one is refused the result is mrNone, which
    // leaves the dialog open at that edit; otherwise the report already has the values and nothing
    // is left to write.
    SetModalResult(values_.TakeForOk() ? mrOk : mrNone);
}

// Reads the three lists from the setup, for the printer it now names. The one string list is
// emptied before each reuse, so that names of one kind do not turn up among the next.
void TppPageSetupDialog::FillPrinterLists() {
    TStringList names;
    setup_->GetPrinterNames(&names);
    printers_->clear();
    for (int i = 0; i < names.Count(); ++i)
        printers_->addItem(names.Get(i));
    // A printer name that is not in the list is shown as the default printer; the setup itself is
    // not changed by this.
    SelectText(printers_, setup_->PrinterName(), QStringLiteral("Default"));
    names.Clear();
    setup_->GetPaperNames(&names);
    papers_->clear();
    for (int i = 0; i < names.Count(); ++i)
        papers_->addItem(names.Get(i));
    names.Clear();
    setup_->GetBinNames(&names);
    bins_->clear();
    for (int i = 0; i < names.Count(); ++i)
        bins_->addItem(names.Get(i));
    // Refilling has lost the chosen paper and bin; this selects them again.
    ShowPrinterValues();
}

void TppPageSetupDialog::ShowPrinterValues() {
    // Set until the method returns, and then put back to its former value rather than to false, so
    // that one Show method may run inside another.
    QScopedValueRollback<bool> guard(showing_, true);
    documentName_->setText(setup_->DocumentName());
    Show(copies_, QString::number(setup_->Copies()));
    duplex_->setCurrentIndex(setup_->Duplex());
    collate_->setChecked(setup_->Collation());
    // A paper whose name is not in the list is shown as Custom.
    SelectText(papers_, setup_->PaperName(), QStringLiteral("Custom"));
    Show(paperWidth_, ppValueText(setup_->PaperWidth()));
    Show(paperHeight_, ppValueText(setup_->PaperHeight()));
    Show(margins_[0], ppValueText(setup_->MarginTop()));
    Show(margins_[1], ppValueText(setup_->MarginBottom()));
    Show(margins_[2], ppValueText(setup_->MarginLeft()));
    Show(margins_[3], ppValueText(setup_->MarginRight()));
    preview_->SetPage(PreviewPage(setup_->PageDef()));
    portrait_->setChecked(setup_->Orientation() == poPortrait);
    landscape_->setChecked(setup_->Orientation() == poLandscape);
    portraitPicture_->setVisible(setup_->Orientation() != poLandscape);
    landscapePicture_->setVisible(setup_->Orientation() == poLandscape);
    // A bin that the list does not have leaves no item current, rather than one the setup does not
    // name.
    const auto found = bins_->findItems(setup_->BinName(), Qt::MatchFixedString);
    bins_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

void TppPageSetupDialog::ShowLayoutValues() {
    QScopedValueRollback<bool> guard(showing_, true);
    const int columns = report_->Columns();
    Show(columns_, QString::number(columns));
    Show(columnWidth_, ppValueText(report_->GetColumnWidth()));
    // Without a detail band this stays 0, and the preview draws its rows at the normal distance.
    float spacing = 0;
    if (detail_) {
        spacing = ppMMThousandthsToUnits(detail_->mmBottomOffset(), report_->Units(),
                                         ppAxisVertical, report_->GetPrinter());
        Show(rowSpacing_, ppValueText(spacing));
        traversal_->setCurrentIndex(detail_->ColumnTraversal());
    }
    EnableNumber(rowSpacing_, detail_ != nullptr);
    traversal_->setEnabled(detail_ != nullptr);
    // A single column takes the whole width, so its width and positions do not apply and cannot be
    // edited.
    EnableNumber(columnWidth_, columns > 1);
    grid_->setEnabled(columns > 1);
    gridLabel_->setEnabled(columns > 1);
    preview_->SetColumns(columns, spacing);
    // Clearing and filling the grid would otherwise reach PositionEdited as if the user had typed.
    const QSignalBlocker blocker(grid_);
    grid_->clear();
    // One column shows the grid blank with its usual five columns; three columns need four,
    // counting the spacer.
    grid_->setColumnCount(columns == 1 ? 5 : columns + 1);
    grid_->setColumnWidth(0, 5);
    for (int c = 1; c < grid_->columnCount(); ++c) {
        grid_->setColumnWidth(c, 72);
        auto* head = new QTableWidgetItem(columns == 1 ? QString()
                                                       : ppGetLanguageText(372) + QLatin1Char(' ') +
                                                             QString::number(c));
        // Enabled alone, without the editable flag, makes the heading read-only; the blank cells
        // of a single column are treated the same below.
        head->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(0, c, head);
        // The list may be shorter than the number of columns; the cells beyond its end stay empty.
        auto* cell = new QTableWidgetItem(
            columns > 1 && c - 1 < positions_->Count() ? positions_->Get(c - 1) : QString());
        if (columns == 1) cell->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(1, c, cell);
    }
}

// Places the columns side by side from the left margin: a margin of 10 and a width of 60 give 10,
// 70 and 130 for three columns. Needs the report's column count and width to be up to date. With
// one column the report is given an empty list.
void TppPageSetupDialog::RecomputePositions() {
    positions_->Clear();
    if (report_->Columns() > 1) {
        float x = setup_->MarginLeft();
        for (int i = 0; i < report_->Columns(); ++i) {
            positions_->Add(ppValueText(x));
            x += report_->GetColumnWidth();
        }
    }
    report_->SetColumnPositions(positions_);
}

void TppPageSetupDialog::PositionEdited(int row, int column) {
    // Leaves out the headings, the spacer and the cells that have no entry in the list.
    if (row != 1 || column < 1 || column - 1 >= positions_->Count()) return;
    QTableWidgetItem* cell = grid_->item(row, column);
    if (cell->text() == positions_->Get(column - 1)) return;
    float v = 0;
    QString refusal;
    if (!ppParseValue(cell->text(), v) ||
        !Takes(report_, "ColumnPositions", v,
               Caption(372) + QLatin1Char(' ') + QString::number(column), refusal)) {
        // Puts the old text back without sending a second cellChanged, then returns the user to
        // the cell after the warning.
        const QSignalBlocker blocker(grid_);
        cell->setText(positions_->Get(column - 1));
        ShowWarning(refusal.isEmpty() ? ppGetLanguageText(377) : refusal);
        grid_->setCurrentCell(row, column);
        return;
    }
    // Stored in the form ppValueText gives, as RecomputePositions does. The report is then handed
    // the whole list, since it has no call here for a single position.
    positions_->Put(column - 1, ppValueText(v));
    report_->SetColumnPositions(positions_);
}

bool TppPageSetupDialog::SetColumns(int value, QString& refusal) {
    if (!Takes(report_, "Columns", value, Caption(214), refusal)) return false;
    // Setting the same count again would replace positions the user has typed with computed ones.
    if (value == report_->Columns()) return true;
    report_->SetColumns(value);
    // Only after the new count is set, because both the count and the width are read back from the
    // report; the grid is then rebuilt from the new list.
    RecomputePositions();
    ShowLayoutValues();
    return true;
}

bool TppPageSetupDialog::SetMargin(int which, float value, QString& refusal) {
    static const char* const properties[] = {"MarginTop", "MarginBottom", "MarginLeft",
                                             "MarginRight"};
    static const int captions[] = {182, 325, 181, 327};
    // Margins that meet or cross leave no page to print on.
    if (!Takes(setup_, properties[which], value, Caption(captions[which]), refusal)) return false;
    // The index is the one from the loop in WindowCreated, 0 to 3, so the default case is the
    // right margin.
    switch (which) {
    case 0:
        setup_->SetMarginTop(value);
        break;
    case 1:
        setup_->SetMarginBottom(value);
        break;
    case 2:
        setup_->SetMarginLeft(value);
        break;
    default:
        setup_->SetMarginRight(value);
        break;
    }
    // Refreshes the preview as well, whose text area is derived from the margins.
    ShowPrinterValues();
    return true;
}

void TppPageSetupDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(218));
    // Runs each stored function once more; the width is measured afterwards, when the new texts
    // are in place.
    for (const auto& caption : captions_)
        caption();
    WidenToLayout(this);
}

void TppPageSetupDialog::Captioned(std::function<void()> set) {
    set();
    // Stored only after it has run, since the move leaves set empty. Whatever the function
    // captures has to live as long as the dialog, because each language change calls it again.
    captions_.push_back(std::move(set));
}

// The label has no parent yet; the caller's layout gives it one, and with it an owner.
QLabel* TppPageSetupDialog::Label(int text) {
    auto* label = new QLabel;
    Captioned([label, text] { label->setText(ppGetLanguageText(text)); });
    return label;
}

// Replaces the texts but keeps the choice by its index, so it suits only lists whose order is the
// same in every language. On the first call the index is -1, which leaves nothing chosen until the
// values are shown.
void TppPageSetupDialog::Refill(QComboBox* box, const QStringList& items) {
    const QSignalBlocker blocker(box);
    const int index = box->currentIndex();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(index);
}
