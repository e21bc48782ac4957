#pragma once
// The builders of report trees: the object outline (report, groups, bands, components with
// regions as sub-trees), its variant without components, the report outline (main report
// and child reports) and the data tree (pipelines and, on request, their fields).

#include "designer/tools/trees/reporttreeview.h"

class TppBand;
class TppComponent;
class TppCustomReport;
class TppDataPipeline;
class TppDataPipelineList;
class TppField;
class TppGroup;

class TppReportObjectTreeBuilder : public TppTreeBuilder {
public:
    explicit TppReportObjectTreeBuilder(TppReportTreeView* view) : TppTreeBuilder(view) {}

    // Groups appear as nodes holding their header and footer bands.
    bool ShowGroups() const { return showGroups_; }
    void SetShowGroups(bool value) { showGroups_ = value; }
    // Bands by caption and groups by description instead of user names.
    bool UseCaptions() const { return useCaptions_; }
    void SetUseCaptions(bool value) { useCaptions_ = value; }

    void Build() override;
    void AddObject(TObject* object) override;
    QString GetNodeCaption(TObject* object) const override;

    virtual void AddGroup(TTreeNode* parent, TppGroup* group);
    virtual void AddBand(TTreeNode* parent, TppBand* band);
    virtual void AddComponent(TTreeNode* parent, TppComponent* component);

protected:
    TppCustomReport* Report() const;
    // True while Build adds objects in their order: no later sibling has a node yet.
    bool Building() const { return building_; }

private:
    TTreeNode* SuccessorNode(TppBand* band) const;
    TTreeNode* PriorNode(TppBand* band) const;

    bool showGroups_ = false;
    bool useCaptions_ = false;
    bool building_ = false;
};

// Report, groups and bands only.
class TppReportBandTreeBuilder : public TppReportObjectTreeBuilder {
public:
    explicit TppReportBandTreeBuilder(TppReportTreeView* view) : TppReportObjectTreeBuilder(view) {}
    void AddComponent(TTreeNode*, TppComponent*) override {}
};

class TppReportOutlineTreeBuilder : public TppTreeBuilder {
public:
    explicit TppReportOutlineTreeBuilder(TppReportTreeView* view) : TppTreeBuilder(view) {}

    void Build() override;
    void AddObject(TObject* object) override;
    void GetHelpKeyword(QString& keyword) override;
    QString GetNodeCaption(TObject* object) const override;
    void AddChildReport(const QString& caption, TppCustomReport* childReport);
};

class TppDataTreeBuilder : public TppTreeBuilder {
public:
    explicit TppDataTreeBuilder(TppReportTreeView* view);
    ~TppDataTreeBuilder() override;

    bool ShowFields() const { return showFields_; }
    void SetShowFields(bool value) { showFields_ = value; }
    TppDataPipelineList* PipelineList() const { return pipelines_; }

    void Build() override;
    void AddObject(TObject* object) override;
    void GetHelpKeyword(QString& keyword) override;
    QString GetNodeCaption(TObject* object) const override;
    void AddPipeline(TppDataPipeline* pipeline);
    void AddField(TppField* field);

private:
    TppDataPipelineList* pipelines_;
    bool showFields_ = false;
};
