#pragma once
// TppJvInspector: the object inspector of the report tree window. It shows the published
// properties of one report object in expanded category rows (see propertycategories.h),
// one row per property whose item class (inspectoritem.h) gives its text, list, check box
// or dialog, and writes edits back through the object's setters. The inspected object is
// linked: when it is freed the inspector empties itself. The rows live in a model owned by
// the control, so they exist before and without the widget (a tree view).

#include "designer/core/designertools.h"
#include "platform/ui/controls.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class TppInspectorItem;

class TppJvInspector : public TWinControl, public IppDesignerTool {
    RL_CLASS(TppJvInspector, TWinControl)
public:
    explicit TppJvInspector(TComponent* owner);

    // Shows obj's properties; none empties the inspector. Fires OnObjectChanged.
    void SetObject(TObject* obj);
    TObject* InspectedObject() const { return object_; }
    // The width of the name column, in pixels.
    int Divider() const { return divider_; }
    void SetDivider(int value);
    // Sender is the inspector.
    TNotifyEvent OnObjectChanged;
    virtual void DoObjectChanged();

    // The captions of the category rows, in order.
    QStringList Categories() const;
    // The property names of the rows of a category, in order.
    QStringList PropertyNames(int category) const;
    // The row of a property of the inspected object (Font.Size for a sub-property), or none.
    TppInspectorItem* FindItem(const QString& path) const;
    // The value cell of an item's row.
    QModelIndex ValueIndex(const TppInspectorItem* item) const;
    QStandardItemModel* Model() const { return model_.get(); }
    QTreeView* View();

    // Writes text typed into a row; an error goes to the application's error box and the
    // property keeps its value. Every row is read again afterwards.
    void WriteText(TppInspectorItem* item, const QString& text);
    void WriteChecked(TppInspectorItem* item, bool checked);
    // The row's ellipsis button.
    void EditItem(TppInspectorItem* item);
    // Reads every row's value again (after a change made elsewhere).
    void RefreshValues();
    // The designer changed the inspected object (none: something of the design): the rows
    // are read again once the change is done, once for a whole batch of changes.
    void ObjectChanged(TObject* object) override;
    bool RefreshPending() const { return refreshPending_; }

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppJvInspector() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    // The change, made to the inspected object as the user's: an error goes to the error box.
    void EditInspected(const std::function<void()>& change);

    struct TRow {
        std::unique_ptr<TppInspectorItem> Item;
        QStandardItem* NameCell = nullptr;
        QStandardItem* ValueCell = nullptr;
        TObject* Held = nullptr; // sub-properties: the object they belong to
    };

    void Clear();
    void Link(TObject* obj, bool link);
    // prefix: the path of the row whose held object's properties these are.
    void AddRows(QStandardItem* parent, TObject* instance, const QStringList& names, int depth,
                 const QString& prefix = {});
    void AddSubRows(TRow& row, int depth);
    void ShowRow(TRow& row);
    void ExpandCategories();
    TRow* RowOf(const TppInspectorItem* item);
    void CheckStateChanged(QStandardItem* cell);

    TObject* object_ = nullptr;
    int divider_ = 120;
    bool syncing_ = false;
    bool refreshPending_ = false;
    std::unique_ptr<QStandardItemModel> model_;
    std::vector<std::unique_ptr<TRow>> rows_;
};

// Start-up and shutdown of the inspector: the item registrations and the category table.
void ppInspectorStartup();
void ppInspectorShutdown();
