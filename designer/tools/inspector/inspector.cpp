/*
 * Shows the properties of one object as a two-column tree grouped by category, and writes the
 * user's changes back. SetObject builds the rows: AddRows makes an item and two cells for each
 * property and goes down into held objects through AddSubRows. The cells carry a plain pointer to
 * their item, which rows_ owns, so cells and items must go together, as Clear sees to. Edits come
 * from the delegate or from a check box, pass through EditInspected and end in RefreshValues.
 * While the code itself fills cells, syncing_ keeps those changes from being taken for the user's.
 */
#include "designer/tools/inspector/inspector.h"

#include "designer/core/designeredits.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/inspector/propertycategories.h"
#include "designer/tools/inspector/reportitems.h"
#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "platform/ui/application.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <exception>

RL_DEFINE_CLASS(TppJvInspector) {}

namespace {

// Both cells of a row store their item's address under this role. Category captions store none, so
// ItemOf gives null for them.
constexpr int kRowRole = Qt::UserRole + 1;
// Rows of objects held by objects held by the inspected one, at most.
constexpr int kMaxDepth = 3;

// A row's list of values. An entry picked from the list is the user's choice, taken at once;
// letters typed and the arrow keys only move to an entry on the way, which is taken on Return
// or when the row is left: one value, as picking it would give, not one per step.
class TppValueListBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool Stepping() const { return stepping_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The combo box sends its activated signal while the key is being handled, so the flag is
        // still set when the delegate's slot asks Stepping. The rollback restores it even if
        // handling throws.
        QScopedValueRollback stepping(stepping_, true);
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override {
        QScopedValueRollback stepping(stepping_, true);
        QComboBox::wheelEvent(event);
    }

private:
    bool stepping_ = false;
};

// One editor per item class's needs: a list, a line, or either with an ellipsis button.
class TppInspectorDelegate : public QStyledItemDelegate {
public:
    TppInspectorDelegate(TppJvInspector* inspector, QObject* parent)
        : QStyledItemDelegate(parent), inspector_(inspector) {}

    static TppInspectorItem* ItemOf(const QModelIndex& index) {
        return static_cast<TppInspectorItem*>(index.data(kRowRole).value<void*>());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        TppInspectorItem* item = ItemOf(index);
        // Captions and the name column get no editor, and a check box is toggled in its cell
        // instead.
        if (!item || index.column() != 1 || item->HasFlag(iifCheckBox)) return nullptr;
        const bool button = item->HasFlag(iifEditButton);
        // A read-only value with an ellipsis button still gets an editor: the line cannot be typed
        // in, but the button can be pressed.
        if (item->HasFlag(iifReadOnly) && !button) return nullptr;
        auto* self = const_cast<TppInspectorDelegate*>(this);
        QWidget* field = nullptr;
        auto* frame = button ? new QWidget(parent) : nullptr;
        QWidget* fieldParent = frame ? frame : parent;
        if (item->HasFlag(iifValueList) && !item->HasFlag(iifReadOnly)) {
            auto* combo = new TppValueListBox(fieldParent);
            combo->setObjectName(QStringLiteral("ValueList"));
            TStringList values;
            RunGuarded(inspector_, [&] { item->GetValueList(&values); });
            // An enumeration accepts its listed names only, so its box is not editable; the other
            // kinds also take typed text. A property holding an object gets an empty first entry,
            // which lets the user pick no object.
            const bool fixed = item->Prop()->Kind() == tkEnumeration;
            if (item->Prop()->Kind() == tkClass) combo->addItem(QString());
            for (int i = 0; i < values.Count(); ++i)
                combo->addItem(values.Strings(i));
            combo->setEditable(!fixed);
            QObject::connect(combo, &QComboBox::activated, self, [self, combo] {
                if (combo->Stepping()) return;
                // The view knows the editor that createEditor returned. Inside a frame that is the
                // frame and not the combo box, so the signal has to name the frame or the view
                // would not recognise it.
                Q_EMIT self->commitData(combo->parentWidget() &&
                                                combo->parentWidget()->objectName() ==
                                                    QLatin1String("EditFrame")
                                            ? combo->parentWidget()
                                            : combo);
            });
            field = combo;
        } else {
            auto* line = new QLineEdit(fieldParent);
            line->setObjectName(QStringLiteral("ValueEdit"));
            line->setReadOnly(item->HasFlag(iifReadOnly));
            field = line;
        }
        if (!frame) return field;
        frame->setObjectName(QStringLiteral("EditFrame"));
        auto* layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(field, 1);
        auto* ellipsis = new QToolButton(frame);
        ellipsis->setObjectName(QStringLiteral("EditButton"));
        ellipsis->setText(QStringLiteral("..."));
        layout->addWidget(ellipsis);
        // Focus given to the frame goes on to the field, so typing works as soon as the editor
        // opens.
        frame->setFocusProxy(field);
        QPointer<QWidget> guard(frame);
        TppJvInspector* inspector = inspector_;
        QObject::connect(ellipsis, &QToolButton::clicked, frame, [self, guard, item, inspector] {
            // The in-place editor is closed first, without a commit signal from here, because
            // EditItem may change the value or rebuild the rows under it. The item is held as a
            // plain pointer; EditItem checks that it still has a row before using it.
            if (guard) Q_EMIT self->closeEditor(guard, QAbstractItemDelegate::NoHint);
            inspector->EditItem(item);
        });
        return frame;
    }

    // Finds the input inside an editor: a bare editor is its own field, and a frame is searched
    // for its combo box and then for its line.
    static QWidget* Field(QWidget* editor) {
        if (editor->objectName() != QLatin1String("EditFrame")) return editor;
        if (auto* combo = editor->findChild<QComboBox*>()) return combo;
        return editor->findChild<QLineEdit*>();
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        TppInspectorItem* item = ItemOf(index);
        if (!item) return;
        QString text;
        RunGuarded(inspector_, [&] { text = item->DisplayValue(); });
        QWidget* field = Field(editor);
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            // The match ignores case. Text not in the list is shown as it is in an editable box,
            // while a fixed list keeps its current entry.
            const int at = combo->findText(text, Qt::MatchFixedString);
            if (at >= 0)
                combo->setCurrentIndex(at);
            else if (combo->isEditable())
                combo->setEditText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->setText(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        TppInspectorItem* item = ItemOf(index);
        if (!item || item->HasFlag(iifReadOnly)) return;
        QWidget* field = Field(editor);
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(field))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(field))
            text = line->text();
        else
            return;
        QString shown;
        RunGuarded(inspector_, [&] { shown = item->DisplayValue(); });
        // Leaving a row commits its editor even if nothing was typed. Unchanged text stops here,
        // so merely walking through the rows makes no edit and no undo step.
        if (text == shown) return;
        // The model is bypassed: the text goes to the property, and the refresh afterwards shows
        // what the property made of it.
        inspector_->WriteText(item, text);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

private:
    TppJvInspector* inspector_;
};

} // namespace

TppJvInspector::TppJvInspector(TComponent* owner)
    : TWinControl(owner), model_(std::make_unique<QStandardItemModel>()) {
    model_->setColumnCount(2);
    // The model is also the connection's context, so the connection ends with the model, which the
    // inspector owns.
    QObject::connect(model_.get(), &QStandardItemModel::itemChanged, model_.get(),
                     [this](QStandardItem* cell) { CheckStateChanged(cell); });
}

TppJvInspector::~TppJvInspector() = default;

void TppJvInspector::BeforeDestruction() {
    // The link and object_ are dropped before the base class runs, so a removal announced during
    // destruction no longer matches and does not start building rows.
    Link(object_, false);
    object_ = nullptr;
    inherited::BeforeDestruction();
    Clear();
}

void TppJvInspector::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // The object is on its way out, so the rows that point to it are removed now, before anything
    // can read a property through them.
    if (operation == opRemove && component && static_cast<TObject*>(component) == object_)
        SetObject(nullptr);
}

void TppJvInspector::Link(TObject* obj, bool link) {
    // Only a component can announce its removal. Null fails the cast too, so SetObject can pass
    // the old and the new object without testing them.
    auto* component = dynamic_cast<TComponent*>(obj);
    if (!component) return;
    if (link)
        component->FreeNotification(this);
    else
        component->RemoveFreeNotification(this);
}

void TppJvInspector::Clear() {
    if (QTreeView* view = qobject_cast<QTreeView*>(ExistingWidget())) {
        // An open editor's row is about to go, maybe with its object: closed unwritten (a
        // user's click elsewhere has written it already, when it took the focus).
        if (QWidget* editor = view->indexWidget(view->currentIndex()))
            Q_EMIT view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        view->setCurrentIndex(QModelIndex());
    }
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    // The cells go before the items they point to; the other order would leave the model holding
    // dead pointers for a moment.
    model_->removeRows(0, model_->rowCount());
    rows_.clear();
}

void TppJvInspector::SetObject(TObject* obj) {
    // Clears even when obj is the object already shown, because RefreshValues calls SetObject with
    // the same object to have its rows rebuilt. In that case the link is left as it is.
    Clear();
    if (object_ != obj) {
        Link(object_, false);
        object_ = obj;
        Link(object_, true);
    }
    if (object_) {
        // The collection is freed at the end of this block, which is fine for the rows, as a
        // caption takes only the category's name.
        TOwned<TppPropertyCategoryCollection> categories(
            TppPropertyCategoryManager::GetCategories(object_));
        const QStringList names = ppInspectedPropNames(object_);
        for (int i = 0; i < categories->Count(); ++i) {
            TppPropertyCategory* category = categories->Items(i);
            auto* caption = new QStandardItem(category->Name());
            caption->setEditable(false);
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            auto* blank = new QStandardItem();
            blank->setEditable(false);
            model_->appendRow({caption, blank});
            QStringList own;
            // Each category is asked about each name: a property claimed by two categories gets a
            // row in both, and one claimed by none gets no row.
            for (const QString& name : names)
                if (category->HasProperty(name)) own << name;
            AddRows(caption, object_, own, 0);
        }
    }
    ExpandCategories();
    DoObjectChanged();
}

// Adds one row for each name that instance has as a property and goes on into held objects. The
// item is given both object_, the object inspected, and instance, the one that has the property;
// they differ below the first level.
void TppJvInspector::AddRows(QStandardItem* parent, TObject* instance, const QStringList& names,
                             int depth, const QString& prefix) {
    for (const QString& name : names) {
        const TPropInfo* prop = instance->ClassType()->FindProperty(name);
        if (!prop) continue;
        auto row = std::make_unique<TRow>();
        row->Item.reset(ppCreateInspectorItem(object_, instance, prop));
        // Below the first level the path is built from the row above: prefix "Font" and property
        // "Color" give "Font.Color".
        if (!prefix.isEmpty()) row->Item->SetPath(prefix + QLatin1Char('.') + prop->Name);
        row->NameCell = new QStandardItem(prop->Name);
        row->NameCell->setEditable(false);
        row->ValueCell = new QStandardItem();
        // The row moves into rows_ below and leaves the local pointer empty. The row itself stays
        // at its address, so r remains valid while deeper calls add more rows.
        TRow* r = row.get();
        for (QStandardItem* cell : {r->NameCell, r->ValueCell})
            cell->setData(QVariant::fromValue(static_cast<void*>(r->Item.get())), kRowRole);
        rows_.push_back(std::move(row));
        parent->appendRow({r->NameCell, r->ValueCell});
        ShowRow(*r);
        if (r->Item->HasFlag(iifSubProperties)) AddSubRows(*r, depth + 1);
    }
}

void TppJvInspector::AddSubRows(TRow& row, int depth) {
    TObject* held = nullptr;
    RunGuarded(this, [&] { held = GetObjectProp(row.Item->Instance(), row.Item->Prop()); });
    // Remembered so that RefreshValues can tell when the property has come to hold another object.
    row.Held = held;
    // Rows under a category have depth 0, so sub-rows are made at depths 1, 2 and 3. A row at
    // depth 3 asks for depth 4 and gets none, which also ends the descent when objects hold each
    // other.
    if (held && depth <= kMaxDepth)
        AddRows(row.NameCell, held, ppInspectedPropNames(held), depth, row.Item->Path());
}

void TppJvInspector::ShowRow(TRow& row) {
    // Changing a cell's flags, check state or text makes the model report itemChanged; without the
    // flag CheckStateChanged would write the value just read back to the object.
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    TppInspectorItem* item = row.Item.get();
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (item->HasFlag(iifCheckBox)) {
        bool checked = false;
        RunGuarded(this, [&] { checked = item->Checked(); });
        // A read-only check box still shows its state but cannot be clicked.
        if (!item->HasFlag(iifReadOnly)) flags |= Qt::ItemIsUserCheckable;
        row.ValueCell->setFlags(flags);
        row.ValueCell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        row.ValueCell->setText(QString());
        return;
    }
    // Editable here means that the view may open an editor. A read-only value with an edit button
    // needs one for the button's sake.
    if (!item->HasFlag(iifReadOnly) || item->HasFlag(iifEditButton)) flags |= Qt::ItemIsEditable;
    row.ValueCell->setFlags(flags);
    QString text;
    RunGuarded(this, [&] { text = item->DisplayValue(); });
    row.ValueCell->setText(text);
}

void TppJvInspector::RefreshValues() {
    // Held objects are checked before any row is read, since rows below a replaced object have
    // items that point to the old one. One difference is enough to leave the values alone and
    // rebuild everything.
    for (const auto& row : rows_)
        if (row->Item->HasFlag(iifSubProperties)) {
            TObject* held = nullptr;
            RunGuarded(this,
                       [&] { held = GetObjectProp(row->Item->Instance(), row->Item->Prop()); });
            if (held != row->Held) {
                // Rows of an object the property no longer holds: build them all again,
                // once the edit that replaced it has returned.
                QMetaObject::invokeMethod(
                    model_.get(), [this] { SetObject(object_); }, Qt::QueuedConnection);
                return;
            }
        }
    for (const auto& row : rows_)
        ShowRow(*row);
}

void TppJvInspector::ObjectChanged(TObject* object) {
    // Null stands for a change in no particular object and also refreshes. Further reports are
    // dropped while a refresh is waiting, so ten setters run in a row cause one refresh.
    if (!object_ || (object && object != object_) || refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        model_.get(),
        [this] {
            // Reset before the refresh, so a change reported while the values are being read
            // queues another one instead of being lost.
            refreshPending_ = false;
            RefreshValues();
        },
        Qt::QueuedConnection);
}

void TppJvInspector::ExpandCategories() {
    // The rows can be built before there is a view. Nothing is expanded then, and InitWidget calls
    // this again once the view exists.
    auto* view = qobject_cast<QTreeView*>(ExistingWidget());
    if (!view) return;
    for (int i = 0; i < model_->rowCount(); ++i) {
        // A category's caption is wider than the name column.
        view->setFirstColumnSpanned(i, QModelIndex(), true);
        view->expand(model_->index(i, 0));
    }
}

void TppJvInspector::DoObjectChanged() {
    if (OnObjectChanged) OnObjectChanged(this);
}

void TppJvInspector::SetDivider(int value) {
    // Kept even without a view, as InitWidget applies it later. A negative value becomes 0.
    divider_ = std::max(0, value);
    if (auto* view = qobject_cast<QTreeView*>(ExistingWidget())) view->setColumnWidth(0, divider_);
}

QStringList TppJvInspector::Categories() const {
    QStringList captions;
    for (int i = 0; i < model_->rowCount(); ++i)
        captions << model_->item(i, 0)->text();
    return captions;
}

QStringList TppJvInspector::PropertyNames(int category) const {
    QStringList names;
    QStandardItem* caption = model_->item(category, 0);
    // An index outside the categories finds no caption and gives an empty list.
    if (!caption) return names;
    for (int i = 0; i < caption->rowCount(); ++i)
        names << caption->child(i, 0)->text();
    return names;
}

TppInspectorItem* TppJvInspector::FindItem(const QString& path) const {
    const QStringList parts = path.split(QLatin1Char('.'));
    for (const auto& row : rows_) {
        // The path of a row: the names of the rows above it up to the category.
        QStringList rowPath;
        // Climbs from the name cell and stops at the caption, which has no parent, so the category
        // is not part of the path. For "font.color" the row Color below Font gives "Font",
        // "Color", and both parts match without regard to case. If several categories show the
        // property, the row built first is returned.
        for (QStandardItem* cell = row->NameCell; cell && cell->parent(); cell = cell->parent())
            rowPath.prepend(cell->text());
        if (rowPath.size() != parts.size()) continue;
        bool same = true;
        for (int i = 0; i < parts.size() && same; ++i)
            same = rowPath.at(i).compare(parts.at(i), Qt::CaseInsensitive) == 0;
        if (same) return row->Item.get();
    }
    return nullptr;
}

// Compares addresses only and does not look into item, so it can be asked about an item that may
// already be gone. The writing methods rely on this.
TppJvInspector::TRow* TppJvInspector::RowOf(const TppInspectorItem* item) {
    for (const auto& row : rows_)
        if (row->Item.get() == item) return row.get();
    return nullptr;
}

QModelIndex TppJvInspector::ValueIndex(const TppInspectorItem* item) const {
    for (const auto& row : rows_)
        if (row->Item.get() == item) return row->ValueCell->index();
    return {};
}

void TppJvInspector::CheckStateChanged(QStandardItem* cell) {
    // Filling the cells ends up here too; only changes made outside ShowRow and Clear are the
    // user's.
    if (syncing_) return;
    auto* item = static_cast<TppInspectorItem*>(cell->data(kRowRole).value<void*>());
    if (!item || !item->HasFlag(iifCheckBox) || cell->column() != 1) return;
    WriteChecked(item, cell->checkState() == Qt::Checked);
}

void TppJvInspector::EditInspected(const std::function<void()>& change) {
    // Every edit is one undo step of the object inspected, however its setters report it. A
    // value a setter refuses part way (after announcing itself) is given back whole and
    // leaves no step; then the refusal is said.
    RunGuarded(this, [&] {
        // The exception is caught inside the edit, so that ppEditOrCancel gets false as its
        // answer, and is kept here. Thrown again after the edit has ended, it reaches RunGuarded
        // with the object already restored.
        std::exception_ptr refused;
        ppEditOrCancel(dynamic_cast<TComponent*>(object_), [&] {
            try {
                change();
                return true;
            } catch (...) {
                refused = std::current_exception();
                return false;
            }
        });
        if (refused) std::rethrow_exception(refused);
    });
}

void TppJvInspector::WriteText(TppInspectorItem* item, const QString& text) {
    // An editor may deliver its text after the rows were rebuilt; an item without a row is
    // ignored.
    if (!RowOf(item)) return;
    EditInspected([&] { item->SetDisplayValue(text); });
    // All rows are read again, not just this one, because a setter may change other properties or
    // adjust the value it was given.
    RefreshValues();
}

void TppJvInspector::WriteChecked(TppInspectorItem* item, bool checked) {
    if (!RowOf(item)) return;
    EditInspected([&] { item->SetChecked(checked); });
    RefreshValues();
}

void TppJvInspector::EditItem(TppInspectorItem* item) {
    if (!RowOf(item) || !item->HasFlag(iifEditButton)) return;
    EditInspected([&] { item->Edit(); });
    // Edit can lead to the rows being cleared or rebuilt before it returns, so the item is looked
    // up again and the refresh is skipped if its row is gone.
    if (RowOf(item)) RefreshValues();
}

// Widget is asked for here, while the other methods use ExistingWidget and do without a view until
// there is one.
QTreeView* TppJvInspector::View() {
    return qobject_cast<QTreeView*>(Widget());
}

QWidget* TppJvInspector::CreateWidget(QWidget* parentWidget) {
    auto* view = new QTreeView(parentWidget);
    view->setModel(model_.get());
    // The delegate is the view's child and goes with it. The model stays with the inspector, so
    // the rows do not depend on the view.
    view->setItemDelegate(new TppInspectorDelegate(this, view));
    view->header()->hide();
    view->setUniformRowHeights(true);
    // CurrentChanged opens the editor as soon as a row becomes current, so moving through the rows
    // with the arrow keys needs no extra key or click to edit.
    view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    return view;
}

void TppJvInspector::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    // Brings a new view up to date with what was set before it existed: the divider's place and
    // the open categories.
    static_cast<QTreeView*>(widget)->setColumnWidth(0, divider_);
    ExpandCategories();
}

void ppInspectorStartup() {
    RegisterClass(TppJvInspector::StaticClass());
    ppRegisterReportInspectorItems();
}

// Undoes ppInspectorStartup from the end: the registered items go first and the inspector's class
// last, with the category table freed in between.
void ppInspectorShutdown() {
    ppClearInspectorItems();
    ppFreePropertyCategoryTable();
    UnRegisterClass(TppJvInspector::StaticClass());
}
