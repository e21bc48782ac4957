/*
 * Lets a user choose printer, pages, copies and an optional output file for a report, checks those
 * choices and hands them to the page request, the printer setup and the dialog's own result
 * fields. Showing the dialog builds the widgets once and then loads them from the current
 * settings, with initialising_ set so that signal handlers don't mistake loading for user input.
 * Some controls write through as soon as they are used: printer, collation, odd/even pages and
 * background printing. Pages, copies and the device choice wait for OK, where the page, file and
 * printer checks must all pass before ApplyChoices runs. Text changes and layout are linked,
 * because translated captions can widen the form and move its panels.
 */
#include "report/preview/dialogs/printdialog.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogs.h"
#include "report/engine/devices/archivedevice.h"
#include "report/engine/devices/filedevice.h"
#include "report/engine/devices/reporttextfiledevice.h"
#include "report/engine/devices/textfiledevice.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/pages/pagerequest.h"
#include "report/preview/dialogwidgets.h"
#include "report/ui/updown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppPrintDialog) {}

namespace {

// These are text numbers for ppGetLanguageText and ppFormatLanguageText, so they must agree with
// the language tables and can't be renumbered freely.
enum : int {
    kNoPrinters = 8,
    kPrintDescription = 11,
    kCopiesFrame = 7,
    kAll = 3,
    kCurrentPage = 9,
    kRangeFrame = 19,
    kPages = 20,
    kPrintCaption = 22,
    kPrinterFrame = 25,
    kPrintToFile = 26,
    kNoPages = 32,
    kNoFileName = 33,
    kNotAPageRange = 69,
    kAlreadyExists = 523,
    kReplaceIt = 524,
    kCannotPrint = 459,
    kName = 1010,
    kType = 1011,
    kWhere = 1012,
    kProperties = 1013,
    kNumberOfCopies = 1014,
    kCollate = 1015,
    kPrintWhat = 1016,
    kAllPages = 1017,
    kOddPages = 1018,
    kEvenPages = 1019,
    kBackground = 1073,
};

// The three panels are stacked at this width. Their starting heights add up to a client height of
// 253 + 95 + 40 = 388, which PlacePanels recalculates once texts and options are known.
constexpr int kPrintClientWidth = 482;
constexpr int kPrinterPanelHeight = 253;
constexpr int kFilePanelHeight = 95;
constexpr int kButtonPanelHeight = 40;
// The "print what" label ends at this x whatever its text, 5 pixels before its combo box, which
// starts at 290.
constexpr int kPrintLabelRight = 285;
// Both names are compared with entries of the printer name list in FillPrinters, so they must
// match those entries exactly, including case.
const QString kScreen = QStringLiteral("Screen");
const QString kDefault = QStringLiteral("Default");

// What the dialog shows of a file device class: the statics of the nearest class it knows.
struct TFileClassInfo {
    QString Description;
    QString DefaultExt;
    QString Filter;
};

// Walks from the class up through its parents and takes the first one it knows, so a class derived
// from a known device shows that device's texts. An unknown class falls back to its class name and
// the text file settings; null gives an empty description with the same settings, which lets
// CompletedFileName call this without a selection.
TFileClassInfo FileClassInfo(TClass cls) {
    for (TClass c = cls; c; c = c->ClassParent()) {
        if (c == TppArchiveDevice::StaticClass())
            return {TppArchiveDevice::Description(), TppArchiveDevice::DefaultExt(),
                    TppArchiveDevice::FileFilter()};
        if (c == TppReportTextFileDevice::StaticClass())
            return {TppReportTextFileDevice::Description(), TppReportTextFileDevice::DefaultExt(),
                    TppReportTextFileDevice::FileFilter()};
        if (c == TppTextFileDevice::StaticClass())
            return {TppTextFileDevice::Description(), TppTextFileDevice::DefaultExt(),
                    TppTextFileDevice::FileFilter()};
    }
    return {cls ? cls->ClassName() : QString(), QStringLiteral("txt"),
            QStringLiteral("Text files|*.TXT|All files|*.*")};
}

// The test goes by class name, and null counts as no archive, so callers can pass the result of a
// failed lookup straight in.
bool IsArchiveClass(TClass cls) {
    return cls && ppClassDescendsFrom(cls, QStringLiteral("TppArchiveDevice"));
}

bool IsFileClass(TClass cls) {
    return cls && ppClassDescendsFrom(cls, QStringLiteral("TppFileDevice"));
}

// A small printer drawn by code: a network printer carries a cable below it.
QIcon PrinterTypeIcon(bool local) {
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so without this fill the area around the drawing
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // With a one-pixel pen, drawRect covers one pixel more than the given width and height. This
    // rectangle therefore reaches row 5, where the body drawn next begins, and the parts join
    // without a gap.
    painter.drawRect(4, 1, 7, 4);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRect(1, 5, 13, 5);
    painter.setBrush(Qt::white);
    painter.drawRect(3, 10, 9, 3);
    if (!local) {
        painter.drawLine(7, 13, 7, 15);
        painter.drawLine(2, 15, 13, 15);
    }
    return QIcon(QPixmap::fromImage(image));
}

// FillPages uses this with a comma for page lists and a hyphen for ranges: entries "2" and "4"
// become "2,4" or "2-4". An empty list gives an empty string.
QString JoinedPages(const TStrings* list, QChar separator) {
    QStringList pages;
    for (int i = 0; i < list->Count(); ++i)
        pages << list->Strings(i).trimmed();
    return pages.join(separator);
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int left, int top, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(left, top, width, 21);
    return edit;
}

// A label that toggles its check box when clicked, as the box's own caption would.
class TClickLabel : public QObject {
public:
    // The label is the parent, so the filter is deleted along with it and callers needn't keep the
    // pointer. The box is held weakly because it may be destroyed first.
    TClickLabel(QLabel* label, QCheckBox* box) : QObject(label), box_(box) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Acts on release, and a disabled box ignores the label just as it ignores clicks on
        // itself. Returning true ends the handling of that release; other events go on to the
        // label.
        if (event->type() == QEvent::MouseButtonRelease && box_ && box_->isEnabled()) {
            box_->toggle();
            return true;
        }
        return false;
    }

private:
    QPointer<QCheckBox> box_;
};

// A click into the page list edit chooses "Pages".
class TFocusPages : public QObject {
public:
    TFocusPages(QLineEdit* edit, QRadioButton* pages) : QObject(edit), pages_(pages) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The event is passed on in either case, so the click still gives the edit focus and
        // places the cursor.
        if (event->type() == QEvent::MouseButtonPress && pages_) pages_->setChecked(true);
        return false;
    }

private:
    QPointer<QRadioButton> pages_;
};

} // namespace

// --- widget-free helpers --------------------------------------------------------------------

QImage ppCollationPicture(bool collated) {
    // The drawing area is 102 by 53 pixels, and the coordinates below are laid out for that size.
    // CollateChanged calls this again for each change of state.
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetSize(102, 53);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(TRect{0, 0, 102, 53});
    canvas->Font()->SetName(QStringLiteral("Small Fonts"));
    canvas->Font()->SetSize(7);
    canvas->Font()->SetColor(clBlack);
    // FrameRect draws its border with the brush rather than a pen, hence the switch to black
    // between the fill and the frame.
    auto sheet = [&](int left, int top, int right, int bottom) {
        canvas->Brush()->SetColor(clWindow);
        canvas->FillRect(TRect{left, top, right, bottom});
        canvas->Brush()->SetColor(clBlack);
        canvas->FrameRect(TRect{left, top, right, bottom});
    };
    // The brush is cleared so the text doesn't paint a box over the sheet, then made solid again
    // for the sheets filled afterwards.
    auto digit = [&](const char* text, int x, int y) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(x - 1, y - 2, QLatin1String(text));
        canvas->Brush()->SetStyle(bsSolid);
    };
    if (collated) {
        // Draws two complete sets side by side. In the first, the sheets start at (18,0), (11,13)
        // and (4,26), so the front one is lowest and furthest left. It carries the 1, while the 2
        // and 3 sit on the strips of the rear sheets that stay uncovered.
        for (int left : {18, 75}) {
            const int right = left + 20;
            // Each sheet lies in front of the one before.
            for (int i = 0; i < 3; ++i)
                sheet(left - 7 * i, 13 * i, right - 7 * i, 13 * i + 25);
            digit("1", left, 41);
            digit("2", left + 8, 28);
            digit("3", left + 15, 15);
        }
    } else {
        // Draws three pairs, 36 pixels apart, with the same digit on both sheets of a pair: 1 1, 2
        // 2, 3 3.
        for (int i = 0; i < 3; ++i) {
            const int a = 36 * i;
            sheet(a + 8, 7, a + 28, 32);
            sheet(a + 1, 20, a + 21, 45);
        }
        digit("1", 15, 35);
        digit("1", 23, 22);
        digit("2", 52, 35);
        digit("2", 59, 22);
        digit("3", 88, 35);
        digit("3", 95, 22);
    }
    return bitmap->ToImage();
}

QString ppInvalidPageListPiece(const QString& text) {
    // A piece may be blank, a number, or two numbers joined by a hyphen, with spaces around any
    // part. So "1, 3 - 5,,7" passes, while "1,2-,x" returns "2-", the first piece that fails.
    // CheckPages treats an empty result as valid. The pattern tests the form only, not whether the
    // pages exist or a range runs upwards.
    static const QRegularExpression piece(QStringLiteral("^\\s*(\\d+(\\s*-\\s*\\d+)?)?\\s*$"));
    for (const QString& part : text.split(QLatin1Char(',')))
        if (!piece.match(part).hasMatch()) return part.trimmed();
    return {};
}

// --- the dialog -----------------------------------------------------------------------------

TppPrintDialog::TppPrintDialog(TComponent* owner)
    : TppForm(owner), ownRequest_(NewObject<TppPageRequest>()),
      background_(NewObject<TppBackgroundPrintSettings>()),
      saveDialog_(NewObject<TSaveDialog>(this)), pageList_(NewObject<TStringList>()) {
    // Only form properties and the save dialog are set up here. The panels come later in Build, so
    // methods that may run before then, such as SetBackgroundPrintActive and LanguageChanged, test
    // whether the controls exist.
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(kPrintClientWidth);
    SetClientHeight(kPrinterPanelHeight + kFilePanelHeight + kButtonPanelHeight);
    saveDialog_->SetDefaultExt(QStringLiteral("txt"));
    saveDialog_->SetFilter(QStringLiteral("Text files|*.TXT|All files|*.*"));
    saveDialog_->SetOptions(TOpenOptions{ofHideReadOnly, ofPathMustExist});
    // Installs the dialog's own request so there is one to work on before a caller supplies any.
    // The qualified call goes past this class's override and so leaves givenRequest_ alone.
    TppCustomPrintDialog::SetPageRequest(ownRequest_);
    SetCaption(ppGetLanguageText(kPrintCaption));
}

TppPrintDialog::~TppPrintDialog() = default;

void TppPrintDialog::BeforeDestruction() {
    // The up-down belongs to the form; it goes with the other components.
    upDown_ = nullptr;
    inherited::BeforeDestruction();
    // These three objects were created without an owner, so they must be freed here; saveDialog_
    // was given this form as owner. They go after the inherited step, which can therefore still
    // use them.
    FreeAndNil(ownRequest_);
    FreeAndNil(background_);
    FreeAndNil(pageList_);
}

// The base class gets the caller's request itself, so edits reach it directly, and ownRequest_
// only receives a copy. Passing null makes ownRequest_ current again with the values last copied
// or edited into it.
void TppPrintDialog::SetPageRequest(TppPageRequest* request) {
    givenRequest_ = request;
    if (request) ownRequest_->Assign(request);
    TppCustomPrintDialog::SetPageRequest(request ? request : ownRequest_);
}

void TppPrintDialog::SetBackgroundPrintActive(bool value) {
    background_->SetActive(value);
    // Reads the state back from the settings instead of using the argument, so the box shows what
    // the settings really hold.
    if (backgroundBox_) backgroundBox_->setChecked(background_->Active());
}

// Takes over the values and doesn't keep the pointer; null leaves the present settings as they
// are. The check box follows at the next LoadControls.
void TppPrintDialog::SetBackgroundPrintSettings(TppBackgroundPrintSettings* settings) {
    if (settings) background_->Assign(settings);
}

void TppPrintDialog::Build() {
    if (built_) return;
    // Set before the controls exist, because LanguageChanged at the end of this method returns
    // early while built_ is false and the captions would stay empty.
    built_ = true;
    QWidget* window = Widget();
    printerPanel_ = new QWidget(window);
    printerPanel_->setObjectName(QStringLiteral("pnlPrinter"));
    printerPanel_->setGeometry(0, 0, kPrintClientWidth, kPrinterPanelHeight);
    filePanel_ = new QWidget(window);
    filePanel_->setObjectName(QStringLiteral("pnlPrintToFile"));
    filePanel_->setGeometry(0, kPrinterPanelHeight, kPrintClientWidth, kFilePanelHeight);
    filePanel_->hide();
    buttonPanel_ = new QWidget(window);
    buttonPanel_->setObjectName(QStringLiteral("pnlButtons"));
    buttonPanel_->setGeometry(0, kPrinterPanelHeight + kFilePanelHeight, kPrintClientWidth,
                              kButtonPanelHeight);
    BuildPrinterPanel(printerPanel_);
    BuildFilePanel(filePanel_);
    ok_ = ppNewButton(buttonPanel_, "btnOK", 318, 8);
    ok_->setDefault(true);
    cancel_ = ppNewButton(buttonPanel_, "btnCancel", 399, 8);
    QObject::connect(ok_, &QPushButton::clicked, window, Guarded([this] { OkClick(); }));
    QObject::connect(cancel_, &QPushButton::clicked, window,
                     Guarded([this] { SetModalResult(mrCancel); }));
    // Must come after both panels and both buttons are made, as it writes to all of them and then
    // lays them out by the width of their texts.
    LanguageChanged();
    // The up-down sits on the form rather than on the printer panel, so it has to be raised or the
    // panel would cover it.
    upDown_->Widget()->raise();
}

void TppPrintDialog::BuildPrinterPanel(QWidget* panel) {
    // The group boxes are siblings of the controls that appear inside them, not their parents. All
    // coordinates are therefore relative to the panel, and each frame is created before its
    // controls so that it lies behind them.
    printerFrame_ = new QGroupBox(panel);
    printerFrame_->setObjectName(QStringLiteral("grpPrinter"));
    printerFrame_->setGeometry(8, 4, 466, 84);
    nameLabel_ = ppNewLabel(panel, "lblName", 20, 29);
    printers_ = new QComboBox(panel);
    printers_->setObjectName(QStringLiteral("cbxPrinters"));
    printers_->setGeometry(84, 25, 300, 22);
    properties_ = ppNewButton(panel, "btnProperties", 392, 24);
    // Occupies the same place as the printer combo box; FillPrinters shows one or the other.
    noPrinters_ = ppNewLabel(panel, "lblNoPrinters", 84, 29);
    noPrinters_->hide();
    typeLabel_ = ppNewLabel(panel, "lblType", 20, 54);
    typeValue_ = ppNewLabel(panel, "lblTypeValue", 84, 54);
    whereLabel_ = ppNewLabel(panel, "lblWhere", 20, 72);
    whereValue_ = ppNewLabel(panel, "lblWhereValue", 84, 72);
    nameLabel_->setBuddy(printers_);
    // QComboBox::activated is sent for a user's choice and not for setCurrentIndex, so filling the
    // list doesn't select a printer by this route.
    QObject::connect(printers_, &QComboBox::activated, panel,
                     Guarded([this](int index) { PrinterChosen(index); }));
    QObject::connect(properties_, &QPushButton::clicked, panel,
                     Guarded([this] { PropertiesClick(); }));

    rangeFrame_ = new QGroupBox(panel);
    rangeFrame_->setObjectName(QStringLiteral("grpPageRange"));
    rangeFrame_->setGeometry(8, 92, 230, 125);
    // The three radio buttons exclude one another because they share this panel as parent. Moving
    // one into the group box would break that.
    all_ = new QRadioButton(panel);
    all_->setObjectName(QStringLiteral("rbAll"));
    all_->move(18, 108);
    current_ = new QRadioButton(panel);
    current_->setObjectName(QStringLiteral("rbCurrentPage"));
    current_->move(18, 126);
    pages_ = new QRadioButton(panel);
    pages_->setObjectName(QStringLiteral("rbPages"));
    pages_->move(18, 144);
    pageRange_ = NewEdit(panel, "edtPageRange", 100, 142, 130);
    description_ = ppNewLabel(panel, "lblDescription", 18, 166);
    description_->setWordWrap(true);
    description_->setFixedWidth(212);
    // Choosing all pages or the current page discards a typed list. The signal also comes with
    // false when an option is switched off, hence the test of on; otherwise choosing "Pages" would
    // clear the edit too.
    for (QRadioButton* option : {all_.data(), current_.data()})
        QObject::connect(option, &QRadioButton::toggled, panel, [this](bool on) {
            if (on && !initialising_) pageRange_->clear();
        });
    // textEdited comes from typing and not from setText, so neither loading nor clearing the edit
    // selects "Pages".
    QObject::connect(pageRange_, &QLineEdit::textEdited, panel,
                     [this] { pages_->setChecked(true); });
    new TFocusPages(pageRange_, pages_);

    copiesFrame_ = new QGroupBox(panel);
    copiesFrame_->setObjectName(QStringLiteral("grpCopies"));
    copiesFrame_->setGeometry(246, 92, 228, 125);
    copiesLabel_ = ppNewLabel(panel, "lblCopies", 256, 114);
    copies_ = NewEdit(panel, "edtCopies", 400, 110, 50);
    // Three characters match the upper limit of 999 in StepCopies and ApplyChoices.
    copies_->setMaxLength(3);
    copies_->setText(QStringLiteral("1"));
    collatePicture_ = ppNewLabel(panel, "imgCollate", 254, 140);
    collatePicture_->resize(103, 53);
    collate_ = new QCheckBox(panel);
    collate_->setObjectName(QStringLiteral("chkCollate"));
    collate_->move(366, 158);
    collateLabel_ = ppNewLabel(panel, "lblCollate", 384, 159);
    new TClickLabel(collateLabel_, collate_);
    collateLabel_->setBuddy(collate_);
    copiesLabel_->setBuddy(copies_);
    QObject::connect(collate_, &QCheckBox::toggled, panel,
                     Guarded([this](bool on) { CollateChanged(on); }));
    upDown_ = NewObject<TppUpDown>(this);
    upDown_->SetName(QStringLiteral("udnCopies"));
    upDown_->SetParentForm(this);
    // Panel coordinates can be used for a control on the form because the printer panel lies at
    // (0,0). If the panel moves, this needs an offset.
    upDown_->SetBounds(copies_->x() + copies_->width(), copies_->y(), 17, copies_->height());
    upDown_->SetPosition(0);
    // The up-down serves as a pair of buttons: the count lives in the text of copies_, and its own
    // position goes back to 0 at each click.
    upDown_->OnClick = TUDClickEvent::FromFunction(
        [this](TObject*, TUDBtnType button) {
            upDown_->SetPosition(0);
            StepCopies(button == btNext ? 1 : -1);
        },
        this);
    // Replaces text that isn't a number, including empty text, by 1. A number outside the range,
    // such as 0, stays visible and is limited in ApplyChoices.
    QObject::connect(copies_, &QLineEdit::editingFinished, panel, [this] {
        bool ok = false;
        copies_->text().toInt(&ok);
        if (!ok) copies_->setText(QStringLiteral("1"));
    });

    printWhatLabel_ = ppNewLabel(panel, "lblPrintWhat", 250, 228);
    printWhat_ = new QComboBox(panel);
    printWhat_->setObjectName(QStringLiteral("cbxPrintWhat"));
    printWhat_->setGeometry(290, 224, 184, 22);
    printWhatLabel_->setBuddy(printWhat_);
    // Writes to the request at once instead of waiting for OK. The index is cast directly to
    // TppPageRangeType, so the order of the items added in LanguageChanged must follow the values
    // 0 to 2 of that type.
    QObject::connect(printWhat_, &QComboBox::activated, panel, [this](int index) {
        if (!initialising_ && PageRequest())
            PageRequest()->SetPageRange(TppPageRangeType(std::clamp(index, 0, 2)));
    });
    backgroundBox_ = new QCheckBox(panel);
    backgroundBox_->setObjectName(QStringLiteral("chkBackground"));
    backgroundBox_->move(10, 226);
    QObject::connect(backgroundBox_, &QCheckBox::toggled, panel, [this](bool on) {
        if (!initialising_) background_->SetActive(on);
    });
}

void TppPrintDialog::BuildFilePanel(QWidget* panel) {
    toFile_ = new QCheckBox(panel);
    toFile_->setObjectName(QStringLiteral("chkPrintToFile"));
    toFile_->move(10, 6);
    toFileLabel_ = ppNewLabel(panel, "lblPrintToFile", 28, 7);
    new TClickLabel(toFileLabel_, toFile_);
    fileTypeLabel_ = ppNewLabel(panel, "lblFileType", 28, 34);
    fileTypes_ = new QComboBox(panel);
    fileTypes_->setObjectName(QStringLiteral("cbxPrintToFileTypes"));
    fileTypes_->setGeometry(84, 30, 300, 22);
    fileWhereLabel_ = ppNewLabel(panel, "lblFileWhere", 28, 62);
    fileName_ = NewEdit(panel, "edtPrintToFileName", 84, 58, 300);
    fileButton_ = ppNewButton(panel, "btnPrintToFileName", 392, 57, 25);
    fileButton_->setText(QStringLiteral("..."));
    // The file controls start disabled to match the unticked box; RefreshFileControls keeps them
    // in step from then on.
    for (QWidget* control : std::initializer_list<QWidget*>{fileTypes_, fileName_, fileButton_})
        control->setEnabled(false);
    QObject::connect(toFile_, &QCheckBox::toggled, panel, [this] {
        if (!initialising_) RefreshFileControls();
    });
    QObject::connect(fileTypes_, &QComboBox::activated, panel, [this] {
        if (!initialising_) RefreshFileControls();
    });
    // The name must be stored before the refresh, because RefreshFileControls writes the stored
    // name back into the edit and would otherwise undo what was just typed.
    QObject::connect(fileName_, &QLineEdit::textEdited, panel, [this](const QString& text) {
        if (initialising_) return;
        RememberFileName(text);
        RefreshFileControls();
    });
    QObject::connect(fileButton_, &QPushButton::clicked, panel,
                     Guarded([this] { FileNameButtonClick(); }));
}

void TppPrintDialog::DoShow() {
    // Loading comes before the inherited step and runs at each showing, so changes made to the
    // settings between two showings appear.
    LoadControls();
    inherited::DoShow();
}

void TppPrintDialog::LoadControls() {
    Build();
    // Without a printer object or a request there is nothing to load, and the controls keep their
    // built state. OkClick has the matching test and accepts without checks.
    if (!Printer || !PageRequest()) return;
    // Restores the flag on leaving the scope, even by an exception; a flag left set would make the
    // handlers ignore the user.
    QScopedValueRollback<bool> guard(initialising_, true);
    FillPrinters();
    FillPages();
    FillFileTypes();
    backgroundBox_->setVisible(!Designing && background_->Enabled());
    backgroundBox_->setChecked(background_->Active());
}

// Offers the names known to the printer setup, sorted without regard to case and without the
// screen entry. If the printer set at present isn't among them, the first one shown is selected
// and written to the setup, so the combo box and the setup agree.
void TppPrintDialog::FillPrinters() {
    TppPrinterSetup* setup = Printer->GetPrinterSetup();
    TOwned<TStringList> names(NewObject<TStringList>());
    setup->GetPrinterNames(names.get());
    TppPrinterList* list = ppGetPrinterList();
    QStringList shown;
    for (int i = 0; i < names->Count(); ++i) {
        const QString name = names->Strings(i);
        if (name == kScreen) continue;
        // "Default" stands for a printer only while there is one.
        TppPrinterInfo* info = list->FindPrinterInfo(name);
        if (name == kDefault && (!info || info->IsScreen())) continue;
        shown << name;
    }
    shown.sort(Qt::CaseInsensitive);
    printers_->clear();
    const bool any = !shown.isEmpty();
    printers_->setVisible(any);
    properties_->setVisible(any);
    noPrinters_->setVisible(!any);
    if (any) {
        for (const QString& name : shown) {
            TppPrinterInfo* info = list->FindPrinterInfo(name);
            // A name for which no printer info is found gets the network icon.
            printers_->addItem(PrinterTypeIcon(info && info->Local()), name);
        }
        int index = printers_->findText(setup->PrinterName());
        if (index < 0) {
            index = 0;
            setup->SetPrinterName(shown.first());
        }
        printers_->setCurrentIndex(index);
    }
    ShowPrinterInfo();
}

void TppPrintDialog::ShowPrinterInfo() {
    // An empty combo box blanks both values, even if the printer object could still report
    // something.
    TppPrinterInfo* info = printers_->count() > 0 ? Printer->GetPrinterInfo() : nullptr;
    ppSetLabelText(typeValue_, info ? info->DeviceName() : QString());
    ppSetLabelText(whereValue_, info ? info->PortName() : QString());
}

void TppPrintDialog::PrinterChosen(int index) {
    if (initialising_ || index < 0) return;
    Printer->GetPrinterSetup()->SetPrinterName(printers_->itemText(index));
    ShowPrinterInfo();
}

void TppPrintDialog::PropertiesClick() {
    // A false result leaves the display as it was. Otherwise type and port are read again, since
    // the properties dialog may have changed them.
    if (!Printer || !Printer->ShowPropertiesDialog()) return;
    propertiesChanged_ = true;
    ShowPrinterInfo();
}

// Turns the request back into radio buttons and text. A list of 1, 3, 5 shows as "1,3,5" and a
// range holding 2 and 4 as "2-4"; both select "Pages", and on OK both are written back as
// psPageList. Other settings fall to "All".
void TppPrintDialog::FillPages() {
    TppPageRequest* request = PageRequest();
    pageRange_->clear();
    switch (request->PageSetting()) {
    case psPageList:
        pages_->setChecked(true);
        pageRange_->setText(JoinedPages(request->PageList(), QLatin1Char(',')));
        break;
    case psSinglePage:
        current_->setChecked(true);
        break;
    case psPageRange:
        pages_->setChecked(true);
        pageRange_->setText(JoinedPages(request->PageList(), QLatin1Char('-')));
        break;
    default:
        all_->setChecked(true);
        break;
    }
    printWhat_->setCurrentIndex(std::clamp(int(request->PageRange()), 0, 2));
    TppPrinterSetup* setup = Printer->GetPrinterSetup();
    copies_->setText(QString::number(setup->Copies()));
    collate_->setChecked(setup->Collation());
    // Called directly because setChecked sends toggled only when the state changes. If the box
    // already had the right state, for instance unticked at the first showing, no picture would be
    // set.
    CollateChanged(setup->Collation());
}

void TppPrintDialog::CollateChanged(bool checked) {
    // While loading, only the picture is updated, as the setup is where the value came from.
    if (!initialising_ && Printer) Printer->GetPrinterSetup()->SetCollation(checked);
    collatePicture_->setPixmap(QPixmap::fromImage(ppCollationPicture(checked)));
}

// Text that isn't a number counts as 1 before the step, so an empty edit goes to 2 on up and stays
// at 1 on down. The final clamp catches other values: 0 stepped down gives -1, which becomes 1.
void TppPrintDialog::StepCopies(int direction) {
    bool ok = false;
    int value = copies_->text().toInt(&ok);
    if (!ok) value = 1;
    if (direction > 0 && copies_->text() != QLatin1String("999")) ++value;
    if (direction < 0 && copies_->text() != QLatin1String("1")) --value;
    copies_->setText(QString::number(std::clamp(value, 1, 999)));
}

// Stacks the panels by the printer panel's current height, so it must run after any change to that
// height. With the starting height of 253 the form is 388 high with the file panel and 293
// without. The choice comes from fileSpace_ because a child widget doesn't report itself visible
// until its window is shown.
void TppPrintDialog::PlacePanels() {
    filePanel_->move(0, printerPanel_->height());
    const int fileHeight = fileSpace_ ? kFilePanelHeight : 0;
    buttonPanel_->move(0, printerPanel_->height() + fileHeight);
    SetClientHeight(printerPanel_->height() + fileHeight + kButtonPanelHeight);
}

void TppPrintDialog::FillFileTypes() {
    fileTypes_->clear();
    const bool shown = AllowPrintToArchive || AllowPrintToFile;
    filePanel_->setVisible(shown);
    fileSpace_ = shown;
    PlacePanels();
    if (!shown) return;
    TOwned<TStringList> names(NewObject<TStringList>());
    ppGetDeviceNames(names.get());
    // The archive types first, then the other file types.
    for (const bool archives : {true, false}) {
        // Each pass is skipped if its kind of output isn't allowed, so the list offers no type the
        // caller has ruled out.
        if (!(archives ? AllowPrintToArchive : AllowPrintToFile)) continue;
        for (int i = 0; i < names->Count(); ++i) {
            TClass cls = ppFindDeviceClass(names->Strings(i));
            // The description is what the user sees; the device name goes along as item data, from
            // which SelectedFileClass finds the class again.
            if (IsFileClass(cls) && IsArchiveClass(cls) == archives)
                fileTypes_->addItem(FileClassInfo(cls).Description, names->Strings(i));
        }
    }
    fileTypes_->setCurrentIndex(fileTypes_->count() > 0 ? 0 : -1);
    TClass current = ppFindDeviceClass(DeviceType);
    // If DeviceType already names a file device in the list, it is selected and the box ticked.
    // MatchFixedString compares without regard to case.
    if (IsFileClass(current)) {
        const int index =
            fileTypes_->findData(ppDeviceClassName(current), Qt::UserRole, Qt::MatchFixedString);
        if (index >= 0) {
            fileTypes_->setCurrentIndex(index);
            toFile_->setChecked(true);
        }
    }
    // The handlers are silent during loading, so the enabled states, file name and filter have to
    // be brought up to date by hand.
    RefreshFileControls();
}

TClass TppPrintDialog::SelectedFileClass() const {
    // Null means that the panel isn't built yet or that no type is selected, for example because
    // the list is empty.
    if (!fileTypes_ || fileTypes_->currentIndex() < 0) return nullptr;
    return ppFindDeviceClass(fileTypes_->currentData().toString());
}

bool TppPrintDialog::SelectedIsArchive() const {
    return IsArchiveClass(SelectedFileClass());
}

// Takes the file name, extension and filter from the selected type. Switching between archive and
// text types thus swaps in the name remembered for that kind. Without a selected class the save
// dialog keeps its earlier values.
void TppPrintDialog::RefreshFileControls() {
    const bool on = toFile_->isChecked();
    fileButton_->setEnabled(on);
    fileTypes_->setEnabled(on);
    fileName_->setEnabled(on);
    if (TClass cls = SelectedFileClass()) {
        const TFileClassInfo info = FileClassInfo(cls);
        saveDialog_->SetFileName(SelectedIsArchive() ? ArchiveFileName : TextFileName);
        saveDialog_->SetDefaultExt(info.DefaultExt);
        saveDialog_->SetFilter(info.Filter);
    }
    saveDialog_->SetInitialDir(ppExtractPath(saveDialog_->FileName()));
    // Sets the text only if it differs, because setText moves the cursor to the end and would
    // disturb typing in the middle of a name.
    if (fileName_->text() != saveDialog_->FileName()) fileName_->setText(saveDialog_->FileName());
}

// One name is kept for archives and another for everything else, so all text types share
// TextFileName, as does the case where no type is selected.
void TppPrintDialog::RememberFileName(const QString& name) {
    saveDialog_->SetFileName(name);
    if (SelectedIsArchive())
        ArchiveFileName = name;
    else
        TextFileName = name;
}

void TppPrintDialog::FileNameButtonClick() {
    if (!saveDialog_->Execute()) return;
    fileName_->setText(saveDialog_->FileName());
    // setText doesn't send textEdited, so the chosen name must be stored explicitly.
    RememberFileName(saveDialog_->FileName());
}

// With a default extension of "txt", "report" and "report." both become "report.txt", while
// "report.csv" is kept. Only the last path part is searched for a dot, so "a.b/report" still gets
// its extension. An empty name stays empty for CheckFile to refuse.
QString TppPrintDialog::CompletedFileName(const QString& name) const {
    if (name.isEmpty()) return name;
    const QString ext = FileClassInfo(SelectedFileClass()).DefaultExt;
    if (name.endsWith(QLatin1Char('.'))) return name + ext;
    if (QFileInfo(name).fileName().contains(QLatin1Char('.'))) return name;
    return name + QLatin1Char('.') + ext;
}

// --- OK ---------------------------------------------------------------------------------------

void TppPrintDialog::OkClick() {
    if (!Printer || !PageRequest()) {
        SetModalResult(mrOk);
        return;
    }
    // Evaluation stops at the first failed check, so the user gets one message at a time and the
    // dialog stays open. ApplyChoices relies on CheckPages having filled pageList_.
    if (!CheckPages() || !CheckFile() || !CheckPrinter()) return;
    ApplyChoices();
    SetModalResult(mrOk);
}

bool TppPrintDialog::CheckPages() {
    if (!pages_->isChecked()) return true;
    // Returns false so that each check can show its message, select the faulty text and leave in
    // one statement.
    auto refuse = [this](const QString& text) {
        ShowWarning(text);
        pageRange_->setFocus();
        pageRange_->selectAll();
        return false;
    };
    const QString text = pageRange_->text();
    static const QRegularExpression digit(QStringLiteral("\\d"));
    // Text without any digit, such as "" or ", ,", would partly pass the piece check, so it is
    // caught first with the message that no pages were given.
    if (!text.contains(digit)) return refuse(ppGetLanguageText(kNoPages));
    const QString bad = ppInvalidPageListPiece(text);
    if (!bad.isEmpty())
        return refuse(ppFormatLanguageText(kNotAPageRange, {bad}) + QLatin1Char('\n') +
                      ppGetLanguageText(kPrintDescription));
    TOwned<TStringList> list(NewObject<TStringList>());
    try {
        // "2 - 4" is the range its pieces allow, not the pages 2 and 4.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        ppParsePageList(QString(text).remove(blanks), list.get(), true);
    } catch (const EConvertError& error) {
        // The piece check covers only the form of the text; what the parser itself rejects is
        // reported with the parser's own message.
        return refuse(error.Message());
    }
    if (list->Count() == 0) return refuse(ppGetLanguageText(kNoPages));
    // The request changes only once every check passed.
    pageList_->Assign(list.get());
    return true;
}

bool TppPrintDialog::CheckFile() {
    // An unticked box, or a caller that allows no file output, leaves nothing to check.
    if (!(AllowPrintToArchive || AllowPrintToFile) || !toFile_->isChecked()) return true;
    // The name is checked as it will be written: "report" stands for "report.txt".
    const QString name = CompletedFileName(fileName_->text().trimmed());
    if (name.isEmpty()) {
        ShowWarning(ppGetLanguageText(kNoFileName));
        fileName_->setFocus();
        return false;
    }
    if (name != fileName_->text()) fileName_->setText(name);
    // Stores the completed name, so the result field holds the same name that is tested for
    // existence next.
    RememberFileName(name);
    if (QFileInfo::exists(name)) {
        QApplication::beep();
        const QString question = ppFormatLanguageText(kAlreadyExists, {name}) + QLatin1Char('\n') +
                                 ppGetLanguageText(kReplaceIt);
        // Any answer but Yes keeps the dialog open, including closing the question.
        if (MessageDlg(question, mtWarning, TMsgDlgButtons{mbYes, mbNo}) != mrYes) {
            SetModalResult(mrNone);
            return false;
        }
    }
    return true;
}

bool TppPrintDialog::CheckPrinter() {
    // File output needs no printer, so the dialog can be accepted on a machine that has none.
    if ((AllowPrintToArchive || AllowPrintToFile) && toFile_->isChecked()) return true;
    if (printers_->count() == 0) {
        ShowWarning(ppGetLanguageText(kNoPrinters));
        return false;
    }
    TppPrinterInfo* info = Printer->GetPrinterInfo();
    // A printer can be listed and still be unusable, so the current one must be known, valid and
    // not the screen.
    if (!info || !info->Valid() || info->IsScreen()) {
        ShowWarning(ppGetLanguageText(kCannotPrint));
        return false;
    }
    return true;
}

void TppPrintDialog::ApplyChoices() {
    TppPageRequest* request = PageRequest();
    if (pages_->isChecked()) {
        // CheckPages filled pageList_ from the same text just before; it holds the parsed pages,
        // not what was typed.
        request->SetPageList(pageList_);
        request->SetPageSetting(psPageList);
    }
    if (current_->isChecked()) request->SetPageSetting(psSinglePage);
    if (all_->isChecked()) request->SetPageSetting(psAll);
    bool ok = false;
    const int copies = copies_->text().toInt(&ok);
    // Limits the count to 1 to 999: "0" gives 1, and so does text that isn't a number.
    Printer->GetPrinterSetup()->SetCopies(ok ? std::clamp(copies, 1, 999) : 1);
    // Both flags are cleared first, so a choice made at an earlier showing doesn't survive when
    // the box is now unticked.
    PrintToFile = false;
    PrintToArchive = false;
    if ((AllowPrintToArchive || AllowPrintToFile) && toFile_->isChecked()) {
        if (TClass cls = SelectedFileClass()) {
            // DeviceType changes only for file output; when printing to a printer it keeps the
            // value the caller set. Just one of the two flags ends up true.
            DeviceType = ppDeviceClassName(cls);
            PrintToArchive = IsArchiveClass(cls);
            PrintToFile = !PrintToArchive;
        }
    }
    BackgroundPrint = background_->Active();
    // Normally the current request is the given one and nothing needs copying. The copy covers the
    // case where another request has been installed since.
    if (givenRequest_ && givenRequest_ != request) givenRequest_->Assign(request);
}

// --- texts and layout ---------------------------------------------------------------------

void TppPrintDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kPrintCaption));
    if (!built_) return;
    QScopedValueRollback<bool> guard(initialising_, true);
    const QString colon = QStringLiteral(":");
    printerFrame_->setTitle(ppGetLanguageText(kPrinterFrame));
    ppSetLabelText(nameLabel_, ppGetLanguageText(kName) + colon);
    ppSetLabelText(typeLabel_, ppGetLanguageText(kType) + colon);
    ppSetLabelText(whereLabel_, ppGetLanguageText(kWhere) + colon);
    ppSetLabelText(noPrinters_, ppGetLanguageText(kNoPrinters));
    properties_->setText(ppGetLanguageText(kProperties));
    ppSetLabelText(collateLabel_, ppGetLanguageText(kCollate));
    rangeFrame_->setTitle(ppGetLanguageText(kRangeFrame));
    all_->setText(ppGetLanguageText(kAll));
    all_->adjustSize();
    current_->setText(ppGetLanguageText(kCurrentPage));
    current_->adjustSize();
    pages_->setText(ppGetLanguageText(kPages));
    pages_->adjustSize();
    description_->setText(ppGetLanguageText(kPrintDescription));
    copiesFrame_->setTitle(ppGetLanguageText(kCopiesFrame));
    ppSetLabelText(copiesLabel_, ppGetLanguageText(kNumberOfCopies) + colon);
    ppSetLabelText(printWhatLabel_, ppGetLanguageText(kPrintWhat));
    // clear() loses the selection, so the index is saved and set again after the new texts are
    // added. At the first call nothing is selected, and -1 becomes 0.
    const int what = std::max(printWhat_->currentIndex(), 0);
    printWhat_->clear();
    printWhat_->addItems({ppGetLanguageText(kAllPages), ppGetLanguageText(kOddPages),
                          ppGetLanguageText(kEvenPages)});
    printWhat_->setCurrentIndex(what);
    ppSetLabelText(toFileLabel_, ppGetLanguageText(kPrintToFile));
    ppSetLabelText(fileTypeLabel_, ppGetLanguageText(kType) + colon);
    ppSetLabelText(fileWhereLabel_, ppGetLanguageText(kWhere) + colon);
    ok_->setText(ppGetLanguageText(ppTextOK));
    cancel_->setText(ppGetLanguageText(ppTextCancel));
    backgroundBox_->setText(ppGetLanguageText(kBackground));
    backgroundBox_->adjustSize();
    // Comes last because it measures the label and button texts set above.
    ApplyLayout();
}

void TppPrintDialog::ApplyLayout() {
    // Undo the widening of the texts before, so a shorter text narrows the form again.
    auto widenPrinterSide = [this](int growth) {
        // Each growth is also added to layoutWidthGrowth_, so a call with the negative total
        // brings all widths back and the total to 0.
        printerFrame_->resize(printerFrame_->width() + growth, printerFrame_->height());
        printerPanel_->resize(printerPanel_->width() + growth, printerPanel_->height());
        for (QWidget* panel : {filePanel_.data(), buttonPanel_.data()})
            panel->resize(panel->width() + growth, panel->height());
        SetClientWidth(ClientWidth() + growth);
        layoutWidthGrowth_ += growth;
    };
    widenPrinterSide(-layoutWidthGrowth_);
    // Returns the frames and the button to the geometry of BuildPrinterPanel, so that the
    // measurements below start from the same place at each language change.
    printerFrame_->setGeometry(8, 4, 466, 84);
    copiesFrame_->setGeometry(246, 92, 228, copiesFrame_->height());
    properties_->setGeometry(392, 24, 75, 23);

    const QFontMetrics metrics(properties_->font());
    // The ampersand marks the shortcut key and isn't drawn, so it is left out of the width.
    const int textWidth =
        metrics.horizontalAdvance(QString(properties_->text()).remove(QLatin1Char('&')));
    // A text 90 wide gives a button of 105, which is 30 more than its normal 75, and the form
    // grows by the same 90 - 60 = 30. The margin to the right of the button is thereby kept.
    if (textWidth > 75) {
        properties_->resize(textWidth + 15, properties_->height());
        widenPrinterSide(textWidth - 60);
    }
    // Makes room for a long collate text and then lines up the right edges of the two frames. A
    // label 90 wide at x 384 needs the copies frame to reach 482; if the printer frame ends at
    // 474, it, the button and the form all shift by 8. If the printer frame already reaches
    // further, the copies frame is stretched to it instead.
    if (collateLabel_->width() >= 60) {
        const int copiesRight = collateLabel_->x() + collateLabel_->width() + 8;
        // QRect::right() is x + width - 1, so 1 is added to get the true edge.
        if (copiesRight > copiesFrame_->geometry().right() + 1)
            copiesFrame_->resize(copiesRight - copiesFrame_->x(), copiesFrame_->height());
        const int printerRight = printerFrame_->x() + printerFrame_->width();
        const int copiesEnd = copiesFrame_->x() + copiesFrame_->width();
        if (copiesEnd > printerRight) {
            properties_->move(properties_->x() + copiesEnd - printerRight, properties_->y());
            widenPrinterSide(copiesEnd - printerRight);
        } else if (printerRight > copiesEnd) {
            copiesFrame_->resize(copiesFrame_->width() + printerRight - copiesEnd,
                                 copiesFrame_->height());
        }
    }

    // The frames end 2.381 mm below the description's wrapped lines.
    description_->adjustSize();
    // Converts at 96 dots per inch: 2.381 / 25.4 * 96 is about 8.999. It is rounded to 9, where a
    // plain cast would give 8.
    const int gap = static_cast<int>(std::lround(2.381 / 25.4 * 96));
    const int frameHeight = description_->y() + description_->height() + gap - rangeFrame_->y();
    // The difference is taken from the present height, so a second call with the same text gives 0
    // and the controls below don't drift. With the description at y 166 and 52 high, the frame
    // becomes 166 + 52 + 9 - 92 = 135, and from 125 everything below moves down 10.
    const int change = frameHeight - rangeFrame_->height();
    rangeFrame_->resize(rangeFrame_->width(), frameHeight);
    copiesFrame_->resize(copiesFrame_->width(), frameHeight);
    for (QWidget* below :
         std::initializer_list<QWidget*>{printWhatLabel_, printWhat_, backgroundBox_})
        below->move(below->x(), below->y() + change);
    printWhatLabel_->move(kPrintLabelRight - printWhatLabel_->width(), printWhatLabel_->y());
    // The panel has to take its new height before PlacePanels, which reads it to position the
    // panels below and to set the form's height.
    printerPanel_->resize(printerPanel_->width(), printerPanel_->height() + change);
    PlacePanels();
}
