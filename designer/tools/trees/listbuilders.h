#pragma once
// The builders of report lists: the objects of a report, band or region; the variables of
// a band in calculation order; the fields of a data pipeline with sortable columns.

#include "designer/tools/trees/reportlistview.h"

#include <QHash>

class TppBand;
class TppComponent;

class TppObjectListBuilder : public TppListBuilder {
public:
    // One column of width 300, no headers, report style.
    explicit TppObjectListBuilder(TppReportListView* view);

    void Build() override;
    void AddObject(TObject* object) override;
    void Move(TObject* source, TObject* target) override;
    QString GetItemCaption(TObject* object) const override;
    virtual void AddBand(TppBand* band);
    virtual void AddComponent(TppComponent* component);
};

class TppVariableListBuilder : public TppObjectListBuilder {
public:
    explicit TppVariableListBuilder(TppReportListView* view) : TppObjectListBuilder(view) {}

    void Build() override;
    void AddObject(TObject* object) override;
    // The source takes the target's calculation order.
    void Move(TObject* source, TObject* target) override;
};

class TppFieldListBuilder : public TppListBuilder {
public:
    // Name, Type and Size columns with headers, report style, sorted by caption.
    explicit TppFieldListBuilder(TppReportListView* view);

    void Build() override;
    void AddObject(TObject* object) override;
    void Compare(TListItem* item1, TListItem* item2, int& result) override;
    void ColumnClick(int column) override;
    void GetHelpKeyword(QString& keyword) override { keyword = QStringLiteral("TppField_Object;"); }
    void RefreshCaptions() override { UpdateColumnCaptions(); }
    QString GetItemCaption(TObject* object) const override;
    // The list's title and the column captions with the sort marker.
    void UpdateColumnCaptions();

private:
    // Each field's place in its pipeline when the list was built.
    QHash<TObject*, int> positions_;
};

// The state a click on a column of a field list leads to.
int ppFieldListNextSortState(int state, int column);
