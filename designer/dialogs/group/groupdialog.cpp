/*
 * Edits a report's groups on working copies and carries them into the report only on OK. At first
 * show each group is copied into a TppGroupOptions held by entries_, and each list row carries the
 * address of its copy. Selecting a row loads its copy into the controls, and user actions on the
 * controls write into the copy of the selected row. The order of the rows, not of entries_, is the
 * order the groups get. Accept takes pending threshold text first and then has WriteBack create,
 * move, update and free the report's groups.
 */
#include "designer/dialogs/group/groupdialog.h"

#include "designer/dialogs/common/valuedialog.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/ui/dialogs.h"
#include "report/components/text/customtext.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/model/bands/groupbands.h"
#include "report/model/components/classutils.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"
#include "report/ui/formplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <vector>

RL_DEFINE_CLASS(TppGroupDialog) {}

namespace {
constexpr int kGroups = 204;
constexpr int kBreakOn = 201;
constexpr int kDataField = 203;
constexpr int kCustomField = 202;
constexpr int kNewColumnThreshold = 421;
constexpr int kNewPageThreshold = 205;
constexpr int kResetPageNo = 209;
constexpr int kKeepTogether = 506;
constexpr int kNewColumn = 420;
constexpr int kNewPage = 210;
constexpr int kOnGroupBreak = 206;
constexpr int kReprintOnPage = 208;
constexpr int kReprintOnColumn = 422;
constexpr int kAdd = 260;
constexpr int kDelete = 124;
constexpr int kInsert = 265;
constexpr int kNoDataFields = 329;
constexpr int kNoCustomFields = 330;
constexpr int kInvalidNumber = 332;

// DoClose writes the window's place under this section and InitialiseOnFirstShow reads it back, so
// both must use the same name.
const QString kSection = QStringLiteral("GroupDialog");

// Hands the widget back with its own type, so a control can be created, named and stored in one
// expression.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Storage objects are released through Free, so the unique_ptr needs this deleter in place of a
// plain delete.
struct TStorageFree {
    void operator()(TppIniStorage* s) const {
        if (s) s->Free();
    }
};
using TStoragePtr = std::unique_ptr<TppIniStorage, TStorageFree>;

// Callers must test the result, since a null pointer is an ordinary answer here.
TStoragePtr Storage() {
    try {
        return TStoragePtr(TppIniStoragePlugIn::CreateInstance());
    } catch (const Exception&) {
        // No storage chosen: the dialog opens at its defaults and keeps nothing.
        return nullptr;
    }
}

} // namespace

// The dialog owns the four lists. Names and descriptions are used as parallel pairs: the same
// index in both must stand for the same field.
TppGroupDialog::TppGroupDialog(TComponent* owner)
    : TppForm(owner), dataNames_(new TStringList), dataDescriptions_(new TStringList),
      customNames_(new TStringList), customDescriptions_(new TStringList) {
    SetCaption(QStringLiteral("Groups"));
    SetPosition(poScreenCenter);
    // Sizeable, yet a dialog: a close button only.
    SetBorderIcons({biSystemMenu});
}

TppGroupDialog::~TppGroupDialog() {
    delete dataNames_;
    delete dataDescriptions_;
    delete customNames_;
    delete customDescriptions_;
}

// This is the dialog's own list, not a copy; it is deleted with the dialog.
TStrings* TppGroupDialog::GetGroups() {
    return dataDescriptions_;
}

// Copies the caller's list. Descriptions set before the first show make FillFieldLists use them
// instead of collecting the report's data fields; a null list clears them.
void TppGroupDialog::SetGroups(TStrings* list) {
    if (list)
        dataDescriptions_->Assign(*list);
    else
        dataDescriptions_->Clear();
}

// The list exists only once the window was created; until then the count is 0.
int TppGroupDialog::EntryCount() const {
    return list_ ? list_->count() : 0;
}

// Reads the copy's address out of the row. The address stays good while entries_ grows, because
// the vector moves its unique_ptrs and not the objects they point to. An index outside the list,
// -1 included, gives null.
TppGroupOptions* TppGroupDialog::Entry(int index) const {
    if (!list_ || index < 0 || index >= list_->count()) return nullptr;
    return reinterpret_cast<TppGroupOptions*>(
        list_->item(index)->data(Qt::UserRole).value<quintptr>());
}

// Answers -1 when no row is both current and selected. Entry(-1) is null, so the handlers can call
// Entry(Selected()) and test just the pointer.
int TppGroupDialog::Selected() const {
    // The current row stays when a Ctrl+click takes the selection away.
    QListWidgetItem* item = list_ ? list_->currentItem() : nullptr;
    return item && item->isSelected() ? list_->currentRow() : -1;
}

void TppGroupDialog::WindowCreated() {
    inherited::WindowCreated();
    QWidget* window = Widget();
    auto* top = new QVBoxLayout(window);
    auto* head = new QHBoxLayout;
    groupsLabel_ = Named(new QLabel(QStringLiteral("Groups")), "lblGroups");
    descriptions_ = Named(new QComboBox, "cbxBreakDescriptions");
    head->addWidget(groupsLabel_);
    head->addWidget(descriptions_, 1);
    top->addLayout(head);

    auto* middle = new QHBoxLayout;
    list_ = Named(new QListWidget, "lstGroups");
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    middle->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    add_ = Named(new QPushButton(QStringLiteral("Add")), "btnAdd");
    insert_ = Named(new QPushButton(QStringLiteral("Insert")), "btnInsert");
    delete_ = Named(new QPushButton(QStringLiteral("Delete")), "btnDelete");
    insert_->setEnabled(false);
    for (QPushButton* b : {add_.data(), insert_.data(), delete_.data()})
        buttons->addWidget(b);
    buttons->addStretch();
    middle->addLayout(buttons);
    top->addLayout(middle, 1);

    breakOn_ = Named(new QGroupBox(QStringLiteral("Break On")), "gbxBreakOn");
    auto* breakLayout = new QHBoxLayout(breakOn_);
    dataField_ = Named(new QRadioButton(QStringLiteral("Data field")), "rdbDataField");
    customField_ = Named(new QRadioButton(QStringLiteral("Custom field")), "rdbCustomField");
    breakLayout->addWidget(dataField_);
    breakLayout->addWidget(customField_);
    top->addWidget(breakOn_);

    onBreak_ = Named(new QGroupBox(QStringLiteral("On Group Break")), "gbxOnGroupBreak");
    auto* grid = new QGridLayout(onBreak_);
    newPage_ = Named(new QCheckBox(QStringLiteral("Start new page")), "cbxNewPage");
    resetPageNo_ = Named(new QCheckBox(QStringLiteral("Reset page number")), "cbxResetPageNo");
    newPageLabel_ = Named(new QLabel(QStringLiteral("New page threshold")), "lblNewPageThreshold");
    newPageThreshold_ = Named(new QLineEdit, "edtNewPageThreshold");
    newColumn_ = Named(new QCheckBox(QStringLiteral("Start new column")), "cbxNewColumn");
    newColumnLabel_ =
        Named(new QLabel(QStringLiteral("New column threshold")), "lblNewColumnThreshold");
    newColumnThreshold_ = Named(new QLineEdit, "edtNewColumnThreshold");
    grid->addWidget(newPage_, 0, 0);
    grid->addWidget(resetPageNo_, 0, 1);
    grid->addWidget(newPageLabel_, 1, 0);
    grid->addWidget(newPageThreshold_, 1, 1);
    grid->addWidget(newColumn_, 2, 0);
    grid->addWidget(newColumnLabel_, 3, 0);
    grid->addWidget(newColumnThreshold_, 3, 1);
    top->addWidget(onBreak_);

    keepTogether_ = Named(new QCheckBox(QStringLiteral("Keep group together")), "cbxKeepTogether");
    reprintOnPage_ =
        Named(new QCheckBox(QStringLiteral("Reprint group headers on subsequent pages")),
              "cbxReprintOnPage");
    reprintOnColumn_ =
        Named(new QCheckBox(QStringLiteral("Reprint group headers on subsequent columns")),
              "cbxReprintOnColumn");
    for (QCheckBox* b : {keepTogether_.data(), reprintOnPage_.data(), reprintOnColumn_.data()})
        top->addWidget(b);
    auto* bevel = Named(new QFrame, "bvlWindow");
    bevel->setFrameShape(QFrame::HLine);
    top->addWidget(bevel);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    ok_ = Named(new QPushButton(QStringLiteral("OK")), "btnOK");
    cancel_ = Named(new QPushButton(QStringLiteral("Cancel")), "btnCancel");
    ok_->setDefault(true);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel_);
    top->addLayout(bottom);

    // The boxes and edits are connected through clicked, activated and textEdited, which
    // setChecked, setCurrentIndex and setText do not send. ShowEntry can therefore load the
    // controls without writing back into an entry. currentRowChanged differs: it is sent for
    // changes made in code too.
    QObject::connect(add_, &QPushButton::clicked, window,
                     Guarded([this] { AddEntry(EntryCount()); }));
    // Insert goes in front of the selected entry; with none selected there is no place.
    QObject::connect(insert_, &QPushButton::clicked, window, Guarded([this] {
                         if (Selected() >= 0) AddEntry(Selected());
                     }));
    QObject::connect(delete_, &QPushButton::clicked, window, Guarded([this] { DeleteEntry(); }));
    QObject::connect(list_, &QListWidget::currentRowChanged, window,
                     Guarded([this](int row) { ShowEntry(row); }));
    // A drop inside the list reorders the items, which carry their entries.
    QObject::connect(list_->model(), &QAbstractItemModel::rowsMoved, window,
                     Guarded([this] { Renumber(); }));
    QObject::connect(descriptions_, &QComboBox::activated, window,
                     Guarded([this] { DescriptionChosen(); }));
    QObject::connect(dataField_, &QRadioButton::clicked, window,
                     Guarded([this] { BreakKindChosen(true); }));
    QObject::connect(customField_, &QRadioButton::clicked, window,
                     Guarded([this] { BreakKindChosen(false); }));
    QObject::connect(newPage_, &QCheckBox::clicked, window, Guarded([this] { NewPageClicked(); }));
    QObject::connect(newColumn_, &QCheckBox::clicked, window,
                     Guarded([this] { NewColumnClicked(); }));
    QObject::connect(keepTogether_, &QCheckBox::clicked, window,
                     Guarded([this] { KeepTogetherClicked(); }));
    // For the boxes whose click sets one flag and affects no other control. The entry is looked up
    // at the time of the click, because the selection changes while the connection stays.
    auto store = [this](QCheckBox* box, bool TppGroupOptions::*field) {
        QObject::connect(box, &QCheckBox::clicked, Widget(), Guarded([this, box, field] {
                             if (TppGroupOptions* e = Entry(Selected()))
                                 e->*field = box->isChecked();
                         }));
    };
    store(resetPageNo_, &TppGroupOptions::ResetPageNo);
    store(reprintOnPage_, &TppGroupOptions::ReprintOnSubsequentPage);
    store(reprintOnColumn_, &TppGroupOptions::ReprintOnSubsequentColumn);
    values_.SetButtons(ok_, cancel_);
    // A threshold is taken while it is typed, as soon as the text is a number, and again when the
    // edit is left or Enter is pressed, which is when unfinished text is refused.
    for (QLineEdit* edit : {newPageThreshold_.data(), newColumnThreshold_.data()}) {
        values_.Watch(edit, [this, edit] { return CommitThreshold(edit); });
        QObject::connect(edit, &QLineEdit::textEdited, window,
                         Guarded([this, edit] { ThresholdEdited(edit); }));
    }
    QObject::connect(ok_, &QPushButton::clicked, window, Guarded([this] { Accept(); }));
    QObject::connect(cancel_, &QPushButton::clicked, window,
                     Guarded([this] { SetModalResult(mrCancel); }));
}

void TppGroupDialog::InitialiseOnFirstShow() {
    inherited::InitialiseOnFirstShow();
    // The result is not used: the call is there so that the window and its controls exist before
    // the steps below work on them.
    Widget();
    LanguageChanged();
    auto* report = dynamic_cast<TppCustomReport*>(Report());
    const bool columns = report && report->Columns() > 1;
    // The column options are hidden in a report with a single column. This comes before the size
    // is measured, so that hidden controls take no room in it.
    for (QWidget* w :
         {static_cast<QWidget*>(newColumnLabel_), static_cast<QWidget*>(newColumn_),
          static_cast<QWidget*>(newColumnThreshold_), static_cast<QWidget*>(reprintOnColumn_)})
        w->setVisible(columns);
    Widget()->adjustSize();
    const QSize laidOut = Widget()->sizeHint();
    // No smaller than its controls lay out in: OK and Cancel stay in reach.
    SetConstraints({Widget()->minimumSizeHint().width(), laidOut.height(), 0, 0});
    int left = 0, top = 0;
    GetCenteredPosition(left, top);
    // The stored place is set by hand, so centring is switched off first. The centred place at the
    // laid-out size serves as the default handed to ppReadPlace.
    if (TStoragePtr storage = Storage()) {
        SetPosition(poDesigned);
        const QRect bounds =
            ppReadPlace(storage.get(), kSection, TppPlaceKeys(),
                        QRect(left, top, laidOut.width(), laidOut.height()), Constraints())
                .Bounds;
        SetLeft(bounds.x());
        SetTop(bounds.y());
        SetClientWidth(bounds.width());
        SetClientHeight(bounds.height());
    } else {
        SetClientWidth(laidOut.width());
        SetClientHeight(laidOut.height());
    }
    // Without a report the window is still sized and placed, but there are no groups or fields to
    // load.
    if (!report) return;

    FillFieldLists();
    // The rows go before the copies, because each row holds the address of one.
    list_->clear();
    entries_.clear();
    for (int i = 0; i < report->GroupCount(); ++i) {
        entries_.push_back(
            std::make_unique<TppGroupOptions>(TppGroupOptions::FromGroup(report->Groups(i))));
        auto* item = new QListWidgetItem;
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(entries_.back().get())));
        list_->addItem(item);
    }
    Renumber();
    const bool groups = report->GroupCount() > 0;
    EnableOptions(groups);
    // With no groups, adding one is the only way forward, so Add is enabled here; the field checks
    // below can still turn it off.
    if (!groups) {
        add_->setEnabled(true);
        delete_->setEnabled(false);
    }
    const bool hasData = dataDescriptions_->Count() > 0;
    const bool hasCustom = customDescriptions_->Count() > 0;
    if (!hasData) {
        dataField_->setEnabled(false);
        // Qt does not let the checked button of an exclusive set be unchecked directly, so
        // exclusiveness is lifted for that one step.
        dataField_->setAutoExclusive(false);
        dataField_->setChecked(false);
        dataField_->setAutoExclusive(true);
        customField_->setEnabled(hasCustom);
        customField_->setChecked(hasCustom);
        if (hasCustom) {
            FillDescriptions(false);
        } else {
            add_->setEnabled(false);
            delete_->setEnabled(false);
        }
    } else {
        dataField_->setEnabled(true);
        dataField_->setChecked(true);
        FillDescriptions(true);
        customField_->setEnabled(hasCustom);
    }
    // What an empty dialog shows; with groups present, ShowEntry replaces both by the first
    // group's own options.
    reprintOnPage_->setChecked(true);
    reprintOnColumn_->setChecked(true);
    if (groups) {
        list_->setCurrentRow(0);
        // Called directly as well, since currentRowChanged is not sent if row 0 was already the
        // current one.
        ShowEntry(0);
    }
}

void TppGroupDialog::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    // A refused close leaves the dialog open, so its place is not stored yet. The client size is
    // written, matching the SetClientWidth and SetClientHeight calls that use it at the next first
    // show.
    if (action == caNone) return;
    ppWriteSettings([this] {
        if (TStoragePtr storage = Storage()) {
            ppWritePlace(storage.get(), kSection, TppPlaceKeys(),
                         QRect(Left(), Top(), ClientWidth(), ClientHeight()));
        }
    });
}

// Fills the paired lists, with the last argument choosing names (false) or descriptions (true).
// Whether the caller supplied fields is judged by dataDescriptions_ being filled already, and the
// last step fills that list too, so the method expects to run once per dialog.
void TppGroupDialog::FillFieldLists() {
    customNames_->Clear();
    customDescriptions_->Clear();
    ppGetTextComponentNames(Report(), customNames_, false);
    ppGetTextComponentNames(Report(), customDescriptions_, true);
    dataNames_->Clear();
    if (dataDescriptions_->Count() > 0) {
        // The caller's own fields, in the caller's order.
        sortedDescriptions_ = false;
        for (int i = 0; i < dataDescriptions_->Count(); ++i) {
            TComponent* pipeline = nullptr;
            QString breakName;
            DoGetGroupField(dataDescriptions_->Get(i), pipeline, breakName);
            // The pipeline travels as the name's object, which is where TakeBreakField picks it
            // up. If DoGetGroupField sets nothing, the name is empty and the pipeline null.
            dataNames_->AddObject(breakName, pipeline);
        }
        return;
    }
    sortedDescriptions_ = true;
    ppGetDataFieldNames(Report(), dataNames_, false);
    ppGetDataFieldNames(Report(), dataDescriptions_, true);
}

// Refills the box with one kind of field, sorted unless the caller gave its own order. For a
// source of "City", "Area" the order becomes 1, 0: the box shows "Area" with data 1 and then
// "City" with data 0. Code that needs the field must read the item's data, not its row in the box.
void TppGroupDialog::FillDescriptions(bool dataFields) {
    TStrings* source = dataFields ? dataDescriptions_ : customDescriptions_;
    descriptions_->clear();
    // Each item keeps its index in the lists, whatever order the box shows; a sorted box
    // sorts as the user reads names, "Label171" before "LabReceiptDate".
    std::vector<int> order(static_cast<size_t>(source->Count()));
    std::iota(order.begin(), order.end(), 0);
    if (sortedDescriptions_ || !dataFields)
        std::stable_sort(order.begin(), order.end(), [source](int a, int b) {
            return QString::compare(source->Get(a), source->Get(b), Qt::CaseInsensitive) < 0;
        });
    for (int i : order)
        descriptions_->addItem(source->Get(i), i);
    // Preselects the first item, or none in an empty box, without touching the selected entry:
    // that happens only in DescriptionChosen.
    descriptions_->setCurrentIndex(source->Count() == 0 ? -1 : 0);
}

// Switches all the option controls together. ShowEntry then narrows this by the entry's own state,
// such as a threshold disabled under a new page, so this call has to come before it.
void TppGroupDialog::EnableOptions(bool on) {
    for (QWidget* w :
         {static_cast<QWidget*>(newPageThreshold_), static_cast<QWidget*>(newColumnThreshold_),
          static_cast<QWidget*>(newPageLabel_), static_cast<QWidget*>(newColumnLabel_),
          static_cast<QWidget*>(newPage_), static_cast<QWidget*>(newColumn_),
          static_cast<QWidget*>(keepTogether_), static_cast<QWidget*>(reprintOnPage_),
          static_cast<QWidget*>(reprintOnColumn_)})
        w->setEnabled(on);
    // Resetting the page number makes sense only with a new page, so ShowEntry or NewPageClicked
    // enables the box when that option is on.
    resetPageNo_->setEnabled(false);
    // With neither data nor custom fields a new group would have nothing to break on.
    if (dataNames_->Count() == 0 && customNames_->Count() == 0) {
        add_->setEnabled(false);
        insert_->setEnabled(false);
    } else {
        insert_->setEnabled(on);
        delete_->setEnabled(on);
    }
}

// Finds the text the box shows for an entry's break field. A data field is looked up by pipeline
// and name together first, for instance "Orders.City", because two pipelines can have a field of
// the same name; then by its name alone. A field that is in no list is shown by its bare break
// name.
QString TppGroupDialog::DescriptionOf(const TppGroupOptions& o) const {
    if (o.BreakType == btCustomField) {
        const int at = customNames_->IndexOf(o.BreakName);
        return at >= 0 && at < customDescriptions_->Count() ? customDescriptions_->Get(at)
                                                            : o.BreakName;
    }
    int at = -1;
    // A group loaded without its pipeline has none: its break name is looked up alone.
    if (o.DataPipeline)
        at = dataDescriptions_->IndexOf(o.DataPipeline->GetUserName() + QLatin1Char('.') +
                                        o.BreakName);
    if (at < 0) at = dataNames_->IndexOf(o.BreakName);
    return at >= 0 && at < dataDescriptions_->Count() ? dataDescriptions_->Get(at) : o.BreakName;
}

// Rewrites the text of each row after any change of order or count; a row at index 2 breaking on
// City ends in "[2]:City". Each row must already carry its entry, as the pointer is used without a
// test.
void TppGroupDialog::Renumber() {
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setText(ppGetLanguageText(ppTextGroup) + QLatin1Char('[') +
                                QString::number(i) + QStringLiteral("]:") +
                                DescriptionOf(*Entry(i)));
}

// Loads an entry into the controls. A row without an entry, such as the -1 sent when the list
// empties, changes nothing.
void TppGroupDialog::ShowEntry(int index) {
    TppGroupOptions* e = Entry(index);
    if (!e) return;
    const bool data = e->BreakType == btDataField;
    dataField_->setChecked(data);
    customField_->setChecked(!data);
    // The box must hold the right kind of field before its text is searched below. A description
    // it lacks gives index -1: the box shows no choice and the entry keeps its field.
    FillDescriptions(data);
    descriptions_->setCurrentIndex(descriptions_->findText(DescriptionOf(*e)));
    newColumn_->setChecked(e->NewColumn);
    newColumnThreshold_->setText(ppValueText(e->NewColumnThreshold));
    newPage_->setChecked(e->NewPage);
    newPageThreshold_->setText(ppValueText(e->NewPageThreshold));
    reprintOnPage_->setChecked(e->ReprintOnSubsequentPage);
    reprintOnColumn_->setChecked(e->ReprintOnSubsequentColumn);
    resetPageNo_->setChecked(e->ResetPageNo);
    resetPageNo_->setEnabled(e->NewPage);
    keepTogether_->setChecked(e->KeepTogether);
    keepTogether_->setEnabled(!e->NewPage && !e->NewColumn);
    // A new page or column makes its threshold pointless, so the edit and its label are enabled
    // only while that option is off.
    newPageThreshold_->setEnabled(!e->NewPage);
    newPageLabel_->setEnabled(!e->NewPage);
    newColumnThreshold_->setEnabled(!e->NewColumn);
    newColumnLabel_->setEnabled(!e->NewColumn);
}

// Copies field number at of the name lists into o. BreakType must be set beforehand, as it decides
// which list is read. An index outside that list returns false and leaves o unchanged; a custom
// field clears the pipeline, since it belongs to none.
bool TppGroupDialog::TakeBreakField(TppGroupOptions& o, int at) const {
    if (o.BreakType == btDataField) {
        if (at < 0 || at >= dataNames_->Count()) return false;
        o.BreakName = dataNames_->Get(at);
        o.DataPipeline = dynamic_cast<TppDataPipeline*>(dataNames_->Objects(at));
    } else {
        if (at < 0 || at >= customNames_->Count()) return false;
        o.BreakName = customNames_->Get(at);
        o.DataPipeline = nullptr;
    }
    return true;
}

// Adds an entry in front of row at, or behind the last one when at equals the count. Its field
// comes from the radio buttons and the box as they stand, and no report group is created until
// WriteBack.
void TppGroupDialog::AddEntry(int at) {
    EnableOptions(true);
    TppGroupOptions o;
    o.BreakType = customField_->isChecked() ? btCustomField : btDataField;
    if (descriptions_->count() == 0 || !TakeBreakField(o, descriptions_->currentData().toInt())) {
        MessageDlg(ppGetLanguageText(dataField_->isChecked() ? kNoDataFields : kNoCustomFields),
                   mtInformation, TMsgDlgButtons{mbOK});
        // The options were enabled at the start of the method; with no entry to apply them to,
        // they are disabled again.
        if (EntryCount() == 0) EnableOptions(false);
        return;
    }
    // The copy goes to the end of entries_ whatever its row, since only the list's order counts.
    entries_.push_back(std::make_unique<TppGroupOptions>(o));
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(entries_.back().get())));
    // The new row is not counted yet, so with three entries the highest allowed value is 3, which
    // appends.
    at = std::clamp(at, 0, EntryCount());
    list_->insertItem(at, item);
    Renumber();
    list_->setCurrentRow(at);
    ShowEntry(at);
}

// Removes the selected row and its copy. The report's own group stays until OK, so a rejection
// loses nothing.
void TppGroupDialog::DeleteEntry() {
    const int at = Selected();
    TppGroupOptions* e = Entry(at);
    if (!e) return;
    // takeItem hands the row over to the caller, who must delete it. It goes before its copy
    // because removing it can change the current row and run ShowEntry, which needs the addresses
    // in the rows to be live.
    delete list_->takeItem(at);
    std::erase_if(entries_, [e](const auto& p) { return p.get() == e; });
    Renumber();
    if (EntryCount() > 0) {
        // The row that moves up is selected, or the new last one: deleting row 2 of three gives
        // min(2, 1) = 1.
        const int next = std::min(at, EntryCount() - 1);
        list_->setCurrentRow(next);
        ShowEntry(next);
    } else {
        list_->setCurrentRow(-1);
        EnableOptions(false);
    }
}

// The target is the row's index after the move: taking row 0 of A, B, C to 2 gives B, C, A.
// Removing and inserting a row does not send rowsMoved, so the numbering is redone here.
void TppGroupDialog::MoveEntry(int from, int to) {
    if (from < 0 || from >= EntryCount() || to < 0 || to >= EntryCount() || from == to) return;
    QListWidgetItem* item = list_->takeItem(from);
    list_->insertItem(to, item);
    Renumber();
    list_->setCurrentRow(to);
}

void TppGroupDialog::DescriptionChosen() {
    TppGroupOptions* e = Entry(Selected());
    if (!e) return;
    TakeBreakField(*e, descriptions_->currentData().toInt());
    QListWidgetItem* item = list_->item(Selected());
    const QString text = item->text();
    // Keeps the row's text up to and including the first colon, thus the group word and its
    // number, and replaces only the description behind it. This relies on the format Renumber
    // writes.
    item->setText(text.left(text.indexOf(QLatin1Char(':')) + 1) + descriptions_->currentText());
}

void TppGroupDialog::BreakKindChosen(bool dataFields) {
    // Refilled even with no entry selected, because AddEntry takes the next group's field from
    // this box.
    FillDescriptions(dataFields);
    TppGroupOptions* e = Entry(Selected());
    const int type = dataFields ? btDataField : btCustomField;
    if (!e || e->BreakType == type) return;
    e->BreakType = type;
    // The refill preselected the first field of the new kind, and that field becomes the entry's
    // break field at once.
    if (descriptions_->count() > 0) DescriptionChosen();
}

// Brings the dependent controls in line with the box, and then the entry if one is selected. With
// none selected only the display changes.
void TppGroupDialog::NewPageClicked() {
    const bool on = newPage_->isChecked();
    TppGroupOptions* e = Entry(Selected());
    resetPageNo_->setEnabled(on);
    if (on) {
        keepTogether_->setEnabled(false);
        keepTogether_->setChecked(false);
        // Changing the text in code does not run ThresholdEdited, so the entry's threshold is
        // cleared separately below.
        newPageThreshold_->setText(QStringLiteral("0"));
    } else {
        resetPageNo_->setChecked(false);
        // Keep-together comes back only if the new column option is off too, since either one
        // overrides it.
        if (!newColumn_->isChecked()) {
            keepTogether_->setEnabled(true);
            keepTogether_->setChecked(e ? e->KeepTogether : true);
        }
    }
    newPageLabel_->setEnabled(!on);
    newPageThreshold_->setEnabled(!on);
    if (!e) return;
    // The box only shows that a new page overrides keep-together: the group's own option
    // stays, and comes back into the box when the new page is unticked.
    e->NewPage = on;
    // Unlike keep-together, the threshold is not remembered: 2.5 becomes 0 on ticking and is still
    // 0 after unticking. The page number reset goes with the new page it depends on.
    if (on)
        e->NewPageThreshold = 0;
    else
        e->ResetPageNo = false;
}

// Follows the same pattern as NewPageClicked, with the roles of page and column exchanged, and
// without a dependent box to reset.
void TppGroupDialog::NewColumnClicked() {
    const bool on = newColumn_->isChecked();
    TppGroupOptions* e = Entry(Selected());
    if (on) {
        keepTogether_->setEnabled(false);
        keepTogether_->setChecked(false);
        newColumnThreshold_->setText(QStringLiteral("0"));
    } else if (!newPage_->isChecked()) {
        keepTogether_->setEnabled(true);
        keepTogether_->setChecked(e ? e->KeepTogether : true);
    }
    newColumnLabel_->setEnabled(!on);
    newColumnThreshold_->setEnabled(!on);
    if (!e) return;
    // As for a new page: the group's keep-together option stays as it was.
    e->NewColumn = on;
    if (on) e->NewColumnThreshold = 0;
}

void TppGroupDialog::KeepTogetherClicked() {
    const int at = Selected();
    TppGroupOptions* e = Entry(at);
    if (!e) return;
    // A lower row index means an outer group. Ticking the box on row 2 clears the option in rows 0
    // and 1 and leaves the rows after it as they are.
    e->KeepTogether = keepTogether_->isChecked();
    // Only one group keeps its instances together: the outer ones let go.
    if (e->KeepTogether)
        for (int i = 0; i < at; ++i)
            Entry(i)->KeepTogether = false;
}

// Takes an edit's text into the selected entry and answers false only for text it refused. With no
// entry, or with the edit disabled by a new page or column, there is nothing to take and the
// answer is true.
bool TppGroupDialog::CommitThreshold(QLineEdit* edit) {
    TppGroupOptions* e = Entry(Selected());
    if (!e || !edit->isEnabled()) return true;
    // A reference, so one path below both stores a new value and reads back the old one for either
    // edit.
    float& stored = edit == newPageThreshold_ ? e->NewPageThreshold : e->NewColumnThreshold;
    const QString text = edit->text().trimmed();
    float value = 0;
    // Empty text skips the parsing and is stored as 0, the value the variable starts with.
    if (text.isEmpty() || ppParseValue(text, value)) {
        stored = value;
        return true;
    }
    ShowWarning(ppGetLanguageText(kInvalidNumber));
    // The last stored number goes back into the edit, selected as a whole, so that the next key
    // typed replaces it.
    edit->setText(ppValueText(stored));
    SetActiveControl(edit);
    edit->selectAll();
    return false;
}

void TppGroupDialog::ThresholdEdited(QLineEdit* edit) {
    // A number half typed ("-", "1e") waits for the rest; leaving the edit or OK takes it.
    float value = 0;
    const QString text = edit->text().trimmed();
    // A trailing 0 tells unfinished text from wrong text. "1e" fails but "1e0" is a number, so it
    // waits; "abc" fails with the 0 as well and goes on to CommitThreshold, which refuses it at
    // once. "12" parses directly and is stored with this keystroke.
    if (!text.isEmpty() && !ppParseValue(text, value) &&
        ppParseValue(text + QLatin1Char('0'), value))
        return;
    CommitThreshold(edit);
}

void TppGroupDialog::Accept() {
    // Comes first so that the threshold still being typed reaches its entry before WriteBack reads
    // it; refused text leaves the dialog open and the report unchanged.
    if (!values_.TakeForOk()) return;
    SetModalResult(mrOk);
    WriteBack();
}

// Makes the report's groups match the rows. With groups A, B, C, where B was deleted and D added
// in front, the rows are D, A, C. Moving each to its row's index leaves D, A, C, B, and the last
// loop frees index 3, which is B. That loop runs downwards, so freeing a group does not shift
// those still to be freed.
void TppGroupDialog::WriteBack() {
    auto* report = dynamic_cast<TppCustomReport*>(Report());
    if (!report) return;
    const int count = EntryCount();
    for (int i = 0; i < count; ++i) {
        TppGroupOptions* e = Entry(i);
        // An entry without a group was added in this dialog. It gets a group with its break field
        // and a header and footer band, and is then moved and updated like the existing ones.
        if (!e->Group) {
            auto* group =
                static_cast<TppGroup*>(ppCreateReportComponent(report, TppGroup::StaticClass()));
            group->SetReport(report);
            group->SetBreakType(static_cast<TppBreakType>(e->BreakType));
            group->SetBreakName(e->BreakName);
            group->SetDataPipeline(e->DataPipeline);
            auto* header = static_cast<TppGroupBand*>(
                ppCreateReportComponent(report, TppGroupHeaderBand::StaticClass()));
            header->SetGroup(group);
            auto* footer = static_cast<TppGroupBand*>(
                ppCreateReportComponent(report, TppGroupFooterBand::StaticClass()));
            footer->SetGroup(group);
            e->Group = group;
        }
        // Rows are handled from 0 upwards, so those already placed stay in front and the groups
        // without a row collect at the end.
        report->MoveGroup(e->Group, i);
        e->Apply(e->Group);
    }
    // What is left past the entries are the groups whose entries were deleted.
    for (int i = report->GroupCount() - 1; i >= count; --i)
        report->Groups(i)->Free();
}

void TppGroupDialog::LanguageChanged() {
    // Before the window exists there are no controls to caption; InitialiseOnFirstShow calls this
    // again once they are there.
    if (!HasWidget()) return;
    SetCaption(ppGetLanguageText(kGroups));
    groupsLabel_->setText(ppGetLanguageText(kGroups));
    breakOn_->setTitle(ppGetLanguageText(kBreakOn));
    dataField_->setText(ppGetLanguageText(kDataField));
    customField_->setText(ppGetLanguageText(kCustomField));
    newColumnLabel_->setText(ppGetLanguageText(kNewColumnThreshold));
    newPageLabel_->setText(ppGetLanguageText(kNewPageThreshold));
    resetPageNo_->setText(ppGetLanguageText(kResetPageNo));
    keepTogether_->setText(ppGetLanguageText(kKeepTogether));
    newColumn_->setText(ppGetLanguageText(kNewColumn));
    newPage_->setText(ppGetLanguageText(kNewPage));
    onBreak_->setTitle(ppGetLanguageText(kOnGroupBreak));
    reprintOnPage_->setText(ppGetLanguageText(kReprintOnPage));
    reprintOnColumn_->setText(ppGetLanguageText(kReprintOnColumn));
    add_->setText(ppGetLanguageText(kAdd));
    delete_->setText(ppGetLanguageText(kDelete));
    insert_->setText(ppGetLanguageText(kInsert));
    ok_->setText(ppGetLanguageText(ppTextOK));
    cancel_->setText(ppGetLanguageText(ppTextCancel));
}
