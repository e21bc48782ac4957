/*
 * Lets the user pick which text components a report writes to a text file, and in what order.
 * LoadFromReport copies the state of the components into one setting each, grouped by band; the
 * two lists show one band at a time, and StoreBand writes their contents back into the settings
 * before another band is shown. The report and its components stay untouched until OkClick copies
 * the settings, file name and file type into them, so Cancel has nothing to undo. The controls are
 * made by Build on first need, which may come before the form is shown.
 */
#include "report/preview/dialogs/printtofilesetupdialog.h"

#include "platform/ui/commondialogs.h"
#include "report/components/text/customtext.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"
#include "report/preview/dialogwidgets.h"

#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppSaveSetting) {}
RL_DEFINE_CLASS(TppPrintToFileSetupDialog) {}

namespace {

// Numbers of the texts that ppGetLanguageText returns for the captions, the file types and the
// warning.
enum : int {
    kFile = 131,
    kAvailable = 249,
    kBands = 250,
    kComma = 251,
    kFileName = 252,
    kFileType = 253,
    kFixedLength = 254,
    kOrder = 255,
    kPrintToFileCaption = 256,
    kSaveLength = 257,
    kSelected = 258,
    kTab = 259,
    kInvalidValue = 377,
};

// As wide as a "%8d" key, so the two kinds compare character by character. A saved order below
// 10000000 begins with a space, which sorts before the 9.
const QString kUnsavedKey = QStringLiteral("99999999");

// Inches in screen pixels, to the nearest pixel.
int InchPixels(double inches) {
    return static_cast<int>(std::lround(inches * 96));
}

QPushButton* NewTextButton(QWidget* parent, const char* name, const char* text, int left, int top,
                           int width, int height = 23) {
    // The text is read as Latin-1, so characters outside that set have to be set on the returned
    // button afterwards.
    auto* button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, width, height);
    return button;
}

QListWidget* NewList(QWidget* parent, const char* name, int left, int top, int width) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(left, top, width, 220);
    return list;
}

// An entry of the sorted available list sorts as the user reads names: "Label171" before
// "LabReceiptDate", whatever the case.
class TCaselessItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // Names that differ only in case, such as "label1" and "Label1", fall back to an exact
    // comparison, so their order is still fixed.
    bool operator<(const QListWidgetItem& other) const override {
        const int caseless = QString::compare(text(), other.text(), Qt::CaseInsensitive);
        return caseless != 0 ? caseless < 0 : text() < other.text();
    }
};

// The list owns the new item. The available list sorts it into place; the selected list puts it at
// the end, since there the row is the save order.
void AddEntry(QListWidget* list, const QString& text) {
    list->addItem(new TCaselessItem(text));
}

// Hands drops on the selected list to the dialog, which moves the entries itself.
class TDropHandler : public QObject {
public:
    // Being a child of the list, the handler is deleted with it, so the pointer to the list stays
    // valid and the creator need not keep the handler.
    TDropHandler(QListWidget* list, std::function<void(int)> drop)
        : QObject(list), list_(list), drop_(std::move(drop)) {
        // An item view receives its drop events on the viewport, not on the list widget itself.
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Drop) return false;
        auto* dropEvent = static_cast<QDropEvent*>(event);
        // A drag that began in another widget is left to the list's own handling.
        if (dropEvent->source() != list_) return false;
        QListWidgetItem* target = list_->itemAt(dropEvent->position().toPoint());
        // A drop on empty space or on one of the dragged entries moves nothing, but is still
        // consumed below.
        if (target && !target->isSelected()) drop_(list_->row(target));
        // Reporting a move would make the view that started the drag remove the dragged rows,
        // although the dialog has already placed them.
        dropEvent->setDropAction(Qt::IgnoreAction);
        dropEvent->accept();
        return true;
    }

private:
    QListWidget* list_;
    std::function<void(int)> drop_;
};

} // namespace

// --- save setting -----------------------------------------------------------------------------

TppSaveSetting::TppSaveSetting(TComponent* owner) : TComponent(owner) {}

TppSaveSetting::~TppSaveSetting() = default;

// The padding makes text order equal number order: 2 becomes seven spaces and "2", 10 becomes six
// spaces and "10", and the space sorts before the "1". Without it "10" would come before "2".
QString TppSaveSetting::Key() const {
    return Save ? QString::asprintf("%8d", SaveOrder) : kUnsavedKey;
}

// --- dialog -----------------------------------------------------------------------------------

TppPrintToFileSetupDialog::TppPrintToFileSetupDialog(TComponent* owner)
    : TppForm(owner), saveDialog_(NewObject<TSaveDialog>(this)) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(470);
    SetClientHeight(403);
    saveDialog_->SetDefaultExt(QStringLiteral("txt"));
    saveDialog_->SetFilter(QStringLiteral("Text files|*.TXT|All files|*.*"));
    saveDialog_->SetOptions(TOpenOptions{ofHideReadOnly, ofOverwritePrompt, ofPathMustExist});
    // The other texts wait for LanguageChanged at the end of Build, because their controls do not
    // exist yet.
    SetCaption(ppGetLanguageText(kPrintToFileCaption));
}

TppPrintToFileSetupDialog::~TppPrintToFileSetupDialog() = default;

void TppPrintToFileSetupDialog::BeforeDestruction() {
    settings_.clear(); // the settings are owned by the form and go with it
    inherited::BeforeDestruction();
}

// The inherited handler runs first so that its action can be replaced. A form shown without being
// modal frees itself on closing; a modal one keeps the inherited action.
void TppPrintToFileSetupDialog::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    if (!Modal()) action = caFree;
}

// Called by whatever needs the controls first: showing, loading, or setting the name or type. The
// flag has to be set before LanguageChanged runs at the end, since that returns early while it is
// false.
void TppPrintToFileSetupDialog::Build() {
    if (built_) return;
    built_ = true;
    QWidget* window = Widget();
    panel_ = new QWidget(window);
    panel_->setObjectName(QStringLiteral("pnlSetup"));
    panel_->setGeometry(0, 0, 470, 338);
    fileNameLabel_ = ppNewLabel(panel_, "lblFileName", 8, 8);
    fileNameEdit_ = new QLineEdit(panel_);
    fileNameEdit_->setObjectName(QStringLiteral("edtTextFileName"));
    fileNameEdit_->setGeometry(8, 24, 370, 21);
    // The edit only displays the name; the user changes it through the file button, which goes
    // through SetTextFileName.
    fileNameEdit_->setEnabled(false);
    fileButton_ = NewTextButton(panel_, "btnFile", "", 386, 23, 75);
    fileTypeLabel_ = ppNewLabel(panel_, "lblFileType", 8, 52);
    fileTypes_ = new QComboBox(panel_);
    fileTypes_->setObjectName(QStringLiteral("cbxTextFileType"));
    fileTypes_->setGeometry(8, 68, 180, 22);
    bandsLabel_ = ppNewLabel(panel_, "lblBands", 8, 98);
    bandList_ = NewList(panel_, "lbxBands", 8, 114, 130);
    availableLabel_ = ppNewLabel(panel_, "lblAvailable", 146, 98);
    available_ = NewList(panel_, "lbxItemsAvailable", 146, 114, 125);
    available_->setSortingEnabled(true);
    selectedLabel_ = ppNewLabel(panel_, "lblSelected", 313, 98);
    selected_ = NewList(panel_, "lbxItemsSelected", 313, 114, 110);
    // Several entries can be dragged together; DropOnSelected then moves them as a group.
    selected_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    selected_->setDragEnabled(true);
    selected_->setAcceptDrops(true);
    selected_->setDragDropMode(QAbstractItemView::DragDrop);
    new TDropHandler(selected_, [this](int row) { DropOnSelected(row); });
    selectOne_ = NewTextButton(panel_, "btnSelectOne", ">", 277, 150, 30);
    selectAll_ = NewTextButton(panel_, "btnSelectAll", ">>", 277, 180, 30);
    deselectOne_ = NewTextButton(panel_, "btnDeselectOne", "<", 277, 210, 30);
    deselectAll_ = NewTextButton(panel_, "btnDeselectAll", "<<", 277, 240, 30);
    deselectOne_->setEnabled(false);
    deselectAll_->setEnabled(false);
    orderLabel_ = ppNewLabel(panel_, "lblOrder", 429, 160);
    up_ = NewTextButton(panel_, "btnUp", "\u25B2", 432, 180, 22);
    down_ = NewTextButton(panel_, "btnDown", "\u25BC", 432, 210, 22);
    // The arrows are not Latin-1 characters, so the text given to NewTextButton above cannot show
    // them.
    up_->setText(QStringLiteral("\u25B2"));
    down_->setText(QStringLiteral("\u25BC"));
    saveLengthLabel_ = ppNewLabel(panel_, "lblSaveLength", 313, 342);
    saveLength_ = new QLineEdit(panel_);
    saveLength_->setObjectName(QStringLiteral("edtSaveLength"));
    saveLength_->setGeometry(400, 338, 60, 21);
    // Hidden until ApplyLayout finds the fixed-length type.
    saveLengthLabel_->hide();
    saveLength_->hide();
    ok_ = NewTextButton(window, "btnOK", "", 306, 346, 75);
    ok_->setDefault(true);
    cancel_ = NewTextButton(window, "btnCancel", "", 387, 346, 75);

    QObject::connect(fileButton_, &QPushButton::clicked, window, Guarded([this] { FileClick(); }));
    // The signal comes only from a choice by the user, so the setCurrentIndex calls in this class
    // do not lead back here. The row is taken as the file type, so the entries must stand in the
    // order of the enum.
    QObject::connect(fileTypes_, &QComboBox::activated, window,
                     [this](int index) { SetTextFileType(TppFileType(index)); });
    // This signal also comes when code changes the list. While LoadFromReport refills it,
    // updating_ keeps half-loaded bands from being shown.
    QObject::connect(bandList_, &QListWidget::currentRowChanged, window, [this](int row) {
        if (!updating_) ShowBand(row);
    });
    QObject::connect(selectOne_, &QPushButton::clicked, window,
                     [this] { MoveEntries(available_, selected_, false); });
    QObject::connect(selectAll_, &QPushButton::clicked, window,
                     [this] { MoveEntries(available_, selected_, true); });
    QObject::connect(deselectOne_, &QPushButton::clicked, window,
                     [this] { MoveEntries(selected_, available_, false); });
    QObject::connect(deselectAll_, &QPushButton::clicked, window,
                     [this] { MoveEntries(selected_, available_, true); });
    QObject::connect(up_, &QPushButton::clicked, window, [this] { MoveSelected(-1); });
    QObject::connect(down_, &QPushButton::clicked, window, [this] { MoveSelected(1); });
    QObject::connect(selected_, &QListWidget::itemClicked, window, [this] {
        ShowSaveLength();
        if (fileType_ == ftFixedLength && Visible()) saveLength_->setFocus();
    });
    // Comes on Return and when the edit loses the focus, so a typed length is stored without a
    // button of its own.
    QObject::connect(saveLength_, &QLineEdit::editingFinished, window,
                     Guarded([this] { SaveLengthEdited(); }));
    QObject::connect(ok_, &QPushButton::clicked, window, Guarded([this] { OkClick(); }));
    QObject::connect(cancel_, &QPushButton::clicked, window, [this] { SetModalResult(mrCancel); });
    LanguageChanged();
}

void TppPrintToFileSetupDialog::DoShow() {
    Build();
    inherited::DoShow();
}

// The assigned report comes first here and the file report second; LoadFromReport asks in the
// opposite order for the bands. A producer that is not a TppCustomReport is returned as it is, and
// the result is null when neither is a producer.
TppProducer* TppPrintToFileSetupDialog::PrintingReport() const {
    TComponent* given = Report() ? Report() : FileReport();
    if (auto* report = dynamic_cast<TppCustomReport*>(given)) return report->GetMainReport();
    return dynamic_cast<TppProducer*>(given);
}

void TppPrintToFileSetupDialog::ShowFileSettings() {
    // Only a TppReport supplies a name and type here; with anything else the dialog keeps the ones
    // it has.
    if (auto* report = dynamic_cast<TppReport*>(PrintingReport())) {
        SetTextFileName(report->TextFileName());
        SetTextFileType(report->TextFileType());
    }
}

void TppPrintToFileSetupDialog::ReportAssigned() {
    // Only the file name and type are shown on assignment; the bands wait for LoadFromReport.
    ShowFileSettings();
}

void TppPrintToFileSetupDialog::SetTextFileName(const QString& name) {
    QString completed = name;
    if (!completed.isEmpty() && !completed.contains(QLatin1Char('.')))
        completed += QStringLiteral(".txt");
    else if (completed.endsWith(QLatin1Char('.')))
        completed += QStringLiteral("txt");
    fileName_ = completed;
    // The save dialog follows the name, so the file button opens it in the folder of the current
    // file.
    saveDialog_->SetFileName(completed);
    saveDialog_->SetInitialDir(ppExtractPath(completed));
    Build();
    fileNameEdit_->setText(completed);
}

void TppPrintToFileSetupDialog::SetTextFileType(TppFileType value) {
    // Stored before Build, because the first LanguageChanged selects the list entry and lays out
    // the form from this field.
    fileType_ = value;
    Build();
    // A type the list does not hold (custom) selects nothing, so OK leaves it as it is.
    fileTypes_->setCurrentIndex(int(value) < fileTypes_->count() ? int(value) : -1);
    ApplyLayout();
    ShowSaveLength();
}

void TppPrintToFileSetupDialog::FileClick() {
    // A name picked without an extension is completed like any other; cancelling leaves the old
    // name.
    if (saveDialog_->Execute()) SetTextFileName(saveDialog_->FileName());
}

// Needs the controls, so Build must have run. It runs again after each change of type or language,
// as both can change the size of the form.
void TppPrintToFileSetupDialog::ApplyLayout() {
    const bool fixed = fileType_ == ftFixedLength;
    saveLength_->setVisible(fixed);
    saveLengthLabel_->setVisible(fixed);
    // The fixed-length type makes room for the length edit: 338 + 21 + 8 = 367 pixels, against 338
    // for the others. The buttons then start at 375 or 346.
    const int panelHeight =
        fixed ? saveLength_->y() + saveLength_->height() + InchPixels(0.08) : saveLength_->y();
    // The arrows' caption stands centred above them; one wider than the room right of the
    // selected list (a translation, a larger font) widens the form rather than being cut.
    const int captionLeft = std::max(selected_->geometry().right() + 4,
                                     up_->geometry().center().x() - orderLabel_->width() / 2);
    // The list ends at pixel 422 and the arrows' centre is 442, so the caption starts at 426 or
    // further right. A caption 40 pixels wide needs 426 + 40 + 8 = 474, which widens the form by
    // 4.
    orderLabel_->move(captionLeft, orderLabel_->y());
    const int width = std::max(470, captionLeft + orderLabel_->width() + 8);
    panel_->resize(width, panelHeight);
    const int buttonTop = panelHeight + InchPixels(0.08);
    // Measured from the right edge, so the buttons follow a widened form: at 470 they stand at 306
    // and 387, with 8 pixels left over.
    ok_->move(width - 164, buttonTop);
    cancel_->move(width - 83, buttonTop);
    SetClientWidth(width);
    SetClientHeight(buttonTop + InchPixels(0.45));
}

// --- lists ------------------------------------------------------------------------------------

void TppPrintToFileSetupDialog::FreeSettings() {
    // The form owns the settings and would free them only at its own end; freeing them here keeps
    // repeated loads from piling them up.
    for (auto& band : settings_)
        for (TppSaveSetting* setting : band)
            setting->Free();
    settings_.clear();
    bands_.clear();
    // Without this the next ShowBand would let StoreBand write the old list contents into the
    // newly loaded settings.
    shownBand_ = -1;
}

void TppPrintToFileSetupDialog::SortBand(std::vector<TppSaveSetting*>& settings) {
    // Settings left out share one key, so the stable sort keeps them in the order they had.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const TppSaveSetting* a, const TppSaveSetting* b) {
                         return QString::compare(a->Key(), b->Key(), Qt::CaseSensitive) < 0;
                     });
}

void TppPrintToFileSetupDialog::LoadFromReport() {
    Build();
    FreeSettings();
    // Covers the clearing and refilling of the band list and the setCurrentRow call below, which
    // would otherwise call ShowBand through the signal.
    QScopedValueRollback<bool> guard(updating_, true);
    bandList_->clear();
    ShowFileSettings();
    // The file report, when given, supplies the bands, even though the name and type come from the
    // main report.
    auto* report = dynamic_cast<TppCustomReport*>(FileReport() ? FileReport() : Report());
    if (!report) return;
    for (int b = 0; b < report->BandCount(); ++b) {
        TppBand* band = report->Bands(b);
        std::vector<TppSaveSetting*> settings;
        for (int i = 0; i < band->GetObjectCount(); ++i) {
            auto* text = dynamic_cast<TppCustomText*>(band->GetObjects(i));
            // Objects that are not text components get no setting and do not appear in the lists.
            if (!text) continue;
            auto* setting = NewObject<TppSaveSetting>(this);
            setting->Band = band;
            setting->Component = text;
            setting->UserName = text->GetUserName();
            setting->Save = text->Save();
            setting->SaveOrder = text->Save() ? text->GetSaveOrder() : -1;
            setting->SaveLength = text->SaveLength();
            settings.push_back(setting);
        }
        // ShowBand fills the selected list in this order, so its rows start out in save order.
        SortBand(settings);
        // A band's position in bands_, in settings_ and in the band list must be the same. A band
        // without text components is therefore added too, with no settings.
        bands_.push_back(band);
        settings_.push_back(std::move(settings));
        bandList_->addItem(band->GetDefaultCaption());
    }
    if (!bands_.empty()) {
        bandList_->setCurrentRow(0);
        // Called directly, because the guard silences the signal of the line above.
        ShowBand(0);
    }
}

const std::vector<TppSaveSetting*>& TppPrintToFileSetupDialog::BandSettings(int band) const {
    // A band out of range makes at() throw. Moves made in the lists for the shown band appear here
    // only after StoreBand has run.
    return settings_.at(static_cast<size_t>(band));
}

// List entries carry just the user name, so it is the link back to the setting. Only the shown
// band is searched, and the first match wins.
TppSaveSetting* TppPrintToFileSetupDialog::SettingOf(const QString& userName) const {
    if (shownBand_ < 0) return nullptr;
    for (TppSaveSetting* setting : settings_[static_cast<size_t>(shownBand_)])
        if (setting->UserName == userName) return setting;
    return nullptr;
}

// The rows of the selected list become the save order. With B and A selected and C available, B
// gets 0, A gets 1 and C gets -1; the sort then leaves them as B, A, C.
void TppPrintToFileSetupDialog::StoreBand() {
    if (shownBand_ < 0 || shownBand_ >= int(settings_.size())) return;
    auto& settings = settings_[static_cast<size_t>(shownBand_)];
    for (TppSaveSetting* setting : settings) {
        int index = -1;
        for (int row = 0; row < selected_->count(); ++row)
            if (selected_->item(row)->text() == setting->UserName) index = row;
        setting->Save = index >= 0;
        setting->SaveOrder = index;
    }
    SortBand(settings);
}

void TppPrintToFileSetupDialog::ShowBand(int band) {
    // Has to come before shownBand_ changes and the lists are cleared, or the moves made in the
    // band being left would be lost.
    StoreBand();
    shownBand_ = band;
    QScopedValueRollback<bool> guard(updating_, true);
    selected_->clear();
    available_->clear();
    if (band < 0 || band >= int(settings_.size())) return;
    for (TppSaveSetting* setting : settings_[static_cast<size_t>(band)])
        AddEntry(setting->Save ? selected_ : available_, setting->UserName);
    for (QListWidget* list : {available_.data(), selected_.data()})
        if (list->count() > 0) list->setCurrentRow(0);
    ShowSaveLength();
    EnableButtons();
}

void TppPrintToFileSetupDialog::EnableButtons() {
    // Only the number of entries counts, so reordering the selected list needs no call here.
    const bool anyAvailable = available_->count() > 0;
    const bool anySelected = selected_->count() > 0;
    selectOne_->setEnabled(anyAvailable);
    selectAll_->setEnabled(anyAvailable);
    deselectOne_->setEnabled(anySelected);
    deselectAll_->setEnabled(anySelected);
}

void TppPrintToFileSetupDialog::MoveEntries(QListWidget* from, QListWidget* to, bool all) {
    // Kept for choosing the next entry of the source list. Of five entries, taking row 3 selects
    // the one that moves up to row 3; taking row 4 selects row 3, the new last.
    const int current = from->currentRow();
    if (from->count() == 0 || (!all && current < 0)) return;
    QString last;
    if (all) {
        // Taken from the top, so the entries arrive in the order they had.
        while (from->count() > 0) {
            last = from->item(0)->text();
            // takeItem hands the item to the caller, which must delete it; AddEntry makes a new
            // one.
            delete from->takeItem(0);
            AddEntry(to, last);
        }
    } else {
        last = from->item(current)->text();
        delete from->takeItem(current);
        AddEntry(to, last);
    }
    // The target list may have sorted the entry anywhere, so it is looked up by its text instead
    // of assumed to be last.
    const QList<QListWidgetItem*> moved = to->findItems(last, Qt::MatchExactly);
    if (!moved.isEmpty()) {
        to->clearSelection();
        to->setCurrentItem(moved.last());
    }
    // The selection stays at its place, or on the new last entry.
    if (from->count() > 0) from->setCurrentRow(std::min(std::max(current, 0), from->count() - 1));
    from->setFocus();
    EnableButtons();
    // The length is found by name whether or not StoreBand has marked the entry as saved, so an
    // entry just moved over shows its own.
    ShowSaveLength();
}

void TppPrintToFileSetupDialog::MoveSelected(int step) {
    const int row = selected_->currentRow();
    const int target = row + step;
    // With no current entry, or at the end towards which it would move, nothing happens.
    if (row < 0 || target < 0 || target >= selected_->count()) return;
    QListWidgetItem* item = selected_->takeItem(row);
    // The target row holds in both directions once the item is out: in A B C D, B moved down
    // leaves A C D and goes in at row 2, giving A C B D.
    selected_->insertItem(target, item);
    selected_->clearSelection();
    selected_->setCurrentRow(target);
}

// The first selected entry decides the side. In A B C D E, dropping A and C on D gives B D A C E;
// dropping D on B gives A D B C E.
void TppPrintToFileSetupDialog::DropOnSelected(int row) {
    if (row < 0 || row >= selected_->count()) return;
    QListWidgetItem* target = selected_->item(row);
    // A selected target would be taken out with the others and could no longer mark the place.
    if (target->isSelected()) return;
    QList<QListWidgetItem*> moving;
    for (int i = 0; i < selected_->count(); ++i)
        if (selected_->item(i)->isSelected()) moving << selected_->item(i);
    if (moving.isEmpty()) return;
    // Dropped below its place, the entries go after the target; above it, before.
    const bool after = selected_->row(moving.first()) < row;
    for (QListWidgetItem* item : moving)
        selected_->takeItem(selected_->row(item));
    // The target's row is read again, because taking out entries above it has moved it up.
    int at = selected_->row(target) + (after ? 1 : 0);
    selected_->clearSelection();
    for (QListWidgetItem* item : moving) {
        selected_->insertItem(at++, item);
        item->setSelected(true);
    }
    // NoUpdate changes the current entry without reducing the selection to it, so the group stays
    // selected.
    selected_->setCurrentItem(moving.last(), QItemSelectionModel::NoUpdate);
}

void TppPrintToFileSetupDialog::ShowSaveLength() {
    if (fileType_ != ftFixedLength || !selected_) return;
    QListWidgetItem* item = selected_->currentItem();
    TppSaveSetting* setting = item ? SettingOf(item->text()) : nullptr;
    // With no current entry the edit is emptied.
    saveLength_->setText(setting ? QString::number(setting->SaveLength) : QString());
}

void TppPrintToFileSetupDialog::SaveLengthEdited() {
    QListWidgetItem* item = selected_->currentItem();
    TppSaveSetting* setting = item ? SettingOf(item->text()) : nullptr;
    if (!setting) return;
    bool ok = false;
    const int value = saveLength_->text().trimmed().toInt(&ok);
    // Empty text, letters and numbers too large for an int fail the conversion and are refused
    // like negative ones; 0 is accepted.
    if (!ok || value < 0) {
        // A typo must not empty a fixed-length column: the stored length stays.
        saveLength_->setText(QString::number(setting->SaveLength));
        ShowWarning(ppGetLanguageText(kInvalidValue));
        return;
    }
    // Goes straight into the setting, unlike the order, which waits for StoreBand.
    setting->SaveLength = value;
}

void TppPrintToFileSetupDialog::OkClick() {
    // OK can run while a typed length has not been taken over yet. A refused text is replaced by
    // the stored number, so a changed text means refusal: with 10 stored, "1x" turns into "10" and
    // the dialog stays open, while "12" stays and OK goes on.
    if (fileType_ == ftFixedLength && saveLength_->hasFocus()) {
        const QString typed = saveLength_->text();
        SaveLengthEdited();
        if (saveLength_->text() != typed) {
            SetModalResult(mrNone);
            return;
        }
    }
    // The shown band's lists have not been stored since it was opened, as only a change of band
    // does that.
    StoreBand();
    TppProducer* report = PrintingReport();
    bool anySaved = false;
    for (size_t b = 0; b < bands_.size(); ++b) {
        bool bandSaved = false;
        // The ones left out go first, so the others' places count without them; then in
        // save order, so each takes its place behind the ones before.
        for (TppSaveSetting* setting : settings_[b])
            if (!setting->Save) setting->Component->SetSave(false);
        for (TppSaveSetting* setting : settings_[b]) {
            if (!setting->Save) continue;
            setting->Component->SetSave(true);
            setting->Component->SetSaveOrder(setting->SaveOrder);
            setting->Component->SetSaveLength(setting->SaveLength);
            bandSaved = true;
        }
        // A band without text components keeps its own setting, since the user had nothing to
        // choose there.
        if (!settings_[b].empty()) bands_[b]->SetSave(bandSaved);
        anySaved = anySaved || bandSaved;
    }
    if (report) {
        // Turned on when something is saved, but not turned off when nothing is.
        if (!report->AllowPrintToFile() && anySaved) report->SetAllowPrintToFile(true);
        report->SetTextFileName(fileName_);
        if (fileTypes_->currentIndex() >= 0)
            report->SetTextFileType(TppFileType(fileTypes_->currentIndex()));
    }
    SetModalResult(mrOk);
}

void TppPrintToFileSetupDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kPrintToFileCaption));
    if (!built_) return;
    ppSetLabelText(availableLabel_, ppGetLanguageText(kAvailable));
    ppSetLabelText(bandsLabel_, ppGetLanguageText(kBands));
    ppSetLabelText(fileNameLabel_, ppGetLanguageText(kFileName));
    fileButton_->setText(ppGetLanguageText(kFile));
    ppSetLabelText(fileTypeLabel_, ppGetLanguageText(kFileType));
    ppSetLabelText(orderLabel_, ppGetLanguageText(kOrder));
    ppSetLabelText(saveLengthLabel_, ppGetLanguageText(kSaveLength));
    ppSetLabelText(selectedLabel_, ppGetLanguageText(kSelected));
    // Read before clear() drops the choice. On the first call, from Build, the list is still
    // empty, so fileType_ decides; a selection of -1 stays -1.
    const int type = fileTypes_->count() > 0 ? fileTypes_->currentIndex() : int(fileType_);
    fileTypes_->clear();
    fileTypes_->addItems(
        {ppGetLanguageText(kComma), ppGetLanguageText(kTab), ppGetLanguageText(kFixedLength)});
    fileTypes_->setCurrentIndex(type >= 0 && type < fileTypes_->count() ? type : -1);
    ok_->setText(ppGetLanguageText(ppTextOK));
    cancel_->setText(ppGetLanguageText(ppTextCancel));
    // New captions can change the width of the order label, on which the width of the form
    // depends.
    ApplyLayout();
}
