/*
 * Fills the report trees with nodes for reports, groups, bands, components, child reports and data
 * pipelines. Build runs the base Build, reads the view's report and adds nodes from the top down,
 * because a child finds its parent's node through NodeOf. AddObject puts a single object into a
 * tree that already stands and uses the same adding methods, which therefore have to find the
 * right place among existing nodes. In the object outline these methods work downwards: a group
 * brings its bands, a band its components, a region its contents.
 */
#include "designer/tools/trees/treebuilders.h"

#include "report/components/layout/customregion.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/groups/group.h"
#include "report/model/report/childreport.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"

#include <QScopedValueRollback>

namespace {

// Takes null as well, so a caller can pass the result of a failed cast straight in.
TppComponent* SubReportOf(TppChildReport* child) {
    return child ? dynamic_cast<TppComponent*>(child->SubReport()) : nullptr;
}

// The report whose band holds the child report's sub-report.
TObject* ParentReportOf(TppCustomReport* report) {
    // The cast gives null for a report that is not a child report, and the owner is then sought
    // through Parent below.
    if (TppComponent* subReport = SubReportOf(dynamic_cast<TppChildReport*>(report)))
        return subReport->GetReport();
    return report ? report->Parent() : nullptr;
}

// A band of a class derived from T counts too. The report must not be null.
template <class T> TppBand* FirstBandOf(TppCustomReport* report) {
    for (int i = 0; i < report->BandCount(); ++i)
        if (dynamic_cast<T*>(report->Bands(i))) return report->Bands(i);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TppReportObjectTreeBuilder

TppCustomReport* TppReportObjectTreeBuilder::Report() const {
    // Null without a view or when the view shows something other than a report; Build then stops
    // after the base part.
    return View() ? dynamic_cast<TppCustomReport*>(View()->Report()) : nullptr;
}

QString TppReportObjectTreeBuilder::GetNodeCaption(TObject* object) const {
    // Captions win over the short group names: with both options on, a group header shows its own
    // caption, not "Header".
    if (auto* band = dynamic_cast<TppBand*>(object)) {
        if (useCaptions_) return band->Caption();
        // "Header" and "Footer" are enough here, as the group node above them tells which group is
        // meant.
        if (showGroups_ && dynamic_cast<TppGroupHeaderBand*>(band)) return QStringLiteral("Header");
        if (showGroups_ && dynamic_cast<TppGroupFooterBand*>(band)) return QStringLiteral("Footer");
        return band->GetUserName();
    }
    if (auto* group = dynamic_cast<TppGroup*>(object)) {
        if (useCaptions_) return group->GetDescription();
        // The caption carries the group's place in the report, so the third group reads Groups[2];
        // a group without a report reads Groups[-1]. The text is fixed when the node is made and
        // does not follow later moves by itself.
        const int index = group->Report() ? group->Report()->IndexOfGroup(group) : -1;
        return QStringLiteral("Groups[%1]").arg(index);
    }
    if (dynamic_cast<TppCustomReport*>(object)) return QStringLiteral("Report");
    return TppTreeBuilder::GetNodeCaption(object);
}

void TppReportObjectTreeBuilder::Build() {
    TppTreeBuilder::Build();
    TppCustomReport* report = Report();
    if (!report) return;
    // Set back on every way out. While it is set, AddComponent appends and does not look for a
    // later sibling's node.
    QScopedValueRollback building(building_, true);
    TTreeNode* reportNode = nullptr;
    if (View()->ShowRootNode()) {
        TTreeNode* parent = nullptr;
        // For a child report the sub-report that holds it becomes the top node, with the report
        // node below it; otherwise parent stays null and the report node is a root.
        auto* child = dynamic_cast<TppChildReport*>(report);
        if (TppComponent* subReport = SubReportOf(child))
            parent =
                AddNode(nullptr, subReport->GetUserName(), subReport, QStringLiteral("Continue"));
        reportNode = AddNode(parent, QStringLiteral("Report"), report, report->ClassName());
    }
    // Groups go in before the bands, because placing a band looks up group nodes. If the root node
    // is hidden, reportNode is null and groups and bands become top-level nodes.
    if (showGroups_)
        for (int i = 0; i < report->GroupCount(); ++i)
            AddGroup(reportNode, report->Groups(i));
    for (int i = 0; i < report->BandCount(); ++i) {
        TppBand* band = report->Bands(i);
        // Already added under its group's node by AddGroup; adding it again would list it twice.
        if (showGroups_ && band->IsGroupBand()) continue;
        AddBand(reportNode, band);
    }
    SelectFirstNode();
}

void TppReportObjectTreeBuilder::AddObject(TObject* object) {
    if (!object) return;
    TTreeNode* parent = nullptr;
    if (auto* component = dynamic_cast<TComponent*>(object))
        if (TComponent* parentComponent = component->GetParentComponent())
            parent = NodeOf(parentComponent);
    // AddGroup also adds the group's header and footer, so one call brings back the whole group.
    if (auto* group = dynamic_cast<TppGroup*>(object)) {
        AddGroup(parent, group);
    } else if (auto* band = dynamic_cast<TppBand*>(object)) {
        // With groups shown, a group band hangs under its group and not under the report, its
        // parent component.
        if (showGroups_ && band->IsGroupBand() && band->GetGroup())
            parent = NodeOf(band->GetGroup());
        AddBand(parent, band);
    } else if (auto* component = dynamic_cast<TppComponent*>(object)) {
        // A band left empty shows collapsed: the first component that comes back to it (by
        // Undo, say) would otherwise stay out of sight.
        const bool first = parent && !parent->HasChildren();
        // Nothing is added when the parent has no node. Whether the parent was empty had to be
        // read before this call, since afterwards it has a child.
        AddComponent(parent, component);
        if (first) parent->Expand(false);
    }
}

// The node is added first and then moved to its place among the other groups, so the group must
// already be in the report's list for its index to count.
void TppReportObjectTreeBuilder::AddGroup(TTreeNode* parent, TppGroup* group) {
    TppCustomReport* report = group ? group->Report() : nullptr;
    if (!report) return;
    TTreeNode* node = AddNode(parent, GetNodeCaption(group), group, QStringLiteral("TppGroup"));
    const int index = report->IndexOfGroup(group);
    // During Build the groups arrive in order under a new report node, so index and node position
    // agree and nothing moves. A group put back later as number 1 of 3 lands behind the other
    // nodes and is moved in front of group 2.
    if (index != report->GroupCount() - 1 && index != node->Index()) {
        if (TTreeNode* next = NodeOf(report->Groups(index + 1))) {
            node->MoveTo(next, naInsert);
        } else if (index > 0) {
            // The next group has no node yet, so the place is taken from the previous one: in
            // front of whatever follows it, unless that is this node itself.
            TTreeNode* previous = NodeOf(report->Groups(index - 1));
            if (TTreeNode* after = previous ? previous->GetNextSibling() : nullptr)
                if (after != node) node->MoveTo(after, naInsert);
        }
    }
    // AddBand does not reorder group bands, so the order of these two calls is what puts the
    // header above the footer.
    if (group->HeaderBand()) AddBand(node, group->HeaderBand());
    if (group->FooterBand()) AddBand(node, group->FooterBand());
    node->Expand(false);
}

// AddBand only asks whether there is a node before the band. With groups shown, the last group
// stands in for a detail band's predecessor, since group headers are nested one level deeper.
TTreeNode* TppReportObjectTreeBuilder::PriorNode(TppBand* band) const {
    TppCustomReport* report = band->Report();
    if (showGroups_ && report->GroupCount() > 0 && dynamic_cast<TppDetailBand*>(band))
        return NodeOf(report->Groups(report->GroupCount() - 1));
    const int index = report->IndexOfBand(band);
    return index > 0 ? NodeOf(report->Bands(index - 1)) : nullptr;
}

// Finds the node a band has to be inserted in front of, or null if the band can stay where it was
// appended.
TTreeNode* TppReportObjectTreeBuilder::SuccessorNode(TppBand* band) const {
    TppCustomReport* report = band->Report();
    if (showGroups_ && report->GroupCount() > 0) {
        // The band after the detail band may be a group footer, whose group node belongs above the
        // detail band. So the bands that can follow at the same level are tried in turn, and the
        // first one with a node is taken.
        if (dynamic_cast<TppDetailBand*>(band)) {
            for (TppBand* next :
                 {FirstBandOf<TppColumnFooterBand>(report), FirstBandOf<TppFooterBand>(report),
                  FirstBandOf<TppSummaryBand>(report)})
                if (TTreeNode* node = next ? NodeOf(next) : nullptr) return node;
            return nullptr;
        }
        if (dynamic_cast<TppColumnHeaderBand*>(band) ||
            (dynamic_cast<TppHeaderBand*>(band) && !FirstBandOf<TppColumnHeaderBand>(report)))
            return NodeOf(report->Groups(0));
    }
    // Every band but the last has a successor, the one before the last too.
    const int index = report->IndexOfBand(band);
    // Covers a band that is not in the report (-1) and the last one: with five bands, index 4 has
    // no successor and index 3 has band 4.
    if (index < 0 || index >= report->BandCount() - 1) return nullptr;
    TppBand* next = report->Bands(index + 1);
    // A group band's own node lies inside the group, so the group's node is the sibling to insert
    // before.
    if (showGroups_ && next->IsGroupBand() && next->GetGroup()) return NodeOf(next->GetGroup());
    return NodeOf(next);
}

// Adds the node, then puts it in report order, then adds what the band holds. Bands without a
// report are ignored, as their order could not be found.
void TppReportObjectTreeBuilder::AddBand(TTreeNode* parent, TppBand* band) {
    if (!band || !band->Report()) return;
    TTreeNode* node = AddNode(parent, GetNodeCaption(band), band, QStringLiteral("TppBand"));
    if (!(showGroups_ && band->IsGroupBand())) {
        if (PriorNode(band)) {
            if (TTreeNode* successor = SuccessorNode(band)) node->MoveTo(successor, naInsert);
        } else {
            // No node comes before this band, so it goes first: under the parent given, else under
            // the report's node, else at the top of the tree.
            TTreeNode* home = parent ? parent : NodeOf(band->Report());
            if (home)
                node->MoveTo(home, naAddChildFirst);
            else if (TTreeNode* first = View()->Items()->GetFirstNode(); first && first != node)
                node->MoveTo(first, naAddFirst);
        }
    }
    for (int i = 0; i < band->GetObjectCount(); ++i) {
        TppComponent* component = band->GetObjects(i);
        // Components inside a region are added by AddComponent below the region's node; without
        // this check they would appear twice.
        if (!component->Region()) AddComponent(node, component);
    }
    node->Expand(false);
}

void TppReportObjectTreeBuilder::AddComponent(TTreeNode* parent, TppComponent* component) {
    if (!parent || !component) return;
    // In Build no later sibling has a node yet. Afterwards the component is inserted in front of
    // its next sibling, which keeps the tree in the band's order.
    TTreeNode* next = building_ ? nullptr : NodeOf(component->GetNextSibling());
    const QString caption = GetNodeCaption(component);
    TTreeNode* node = next ? View()->Items()->InsertObject(next, caption, component)
                           : View()->Items()->AddChildObject(parent, caption, component);
    const int image = GetImageIndex(component->ClassName());
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    // The node was not made through AddNode, so its image and its registration are set here; later
    // NodeOf calls depend on the latter.
    Register(component, node);
    if (auto* region = dynamic_cast<TppCustomRegion*>(component)) {
        // Calls itself, so regions within regions become nested sub-trees.
        for (int i = 0; i < region->GetObjectCount(); ++i)
            AddComponent(node, region->GetObject(i));
        node->Expand(false);
    }
}

// ---------------------------------------------------------------------------------------------
// TppReportOutlineTreeBuilder

QString TppReportOutlineTreeBuilder::GetNodeCaption(TObject* object) const {
    if (auto* report = dynamic_cast<TppCustomReport*>(object)) return report->GetDescription();
    return TppTreeBuilder::GetNodeCaption(object);
}

void TppReportOutlineTreeBuilder::Build() {
    TppTreeBuilder::Build();
    auto* report = View() ? dynamic_cast<TppCustomReport*>(View()->Report()) : nullptr;
    // The outline starts at the main report even if the view shows one of its child reports.
    TppCustomReport* main = report ? report->GetMainReport() : nullptr;
    if (!main) return;
    AddNode(nullptr, main->GetDescription(), main, main->ClassName());
    TOwned<TStringList> children(NewObject<TStringList>());
    // A child is placed under its parent's node and skipped if there is none, so parents have to
    // come before their children in this list.
    main->GetChildReports(children.get());
    for (int i = 0; i < children->Count(); ++i)
        if (auto* child = dynamic_cast<TppCustomReport*>(children->Objects(i)))
            AddChildReport(children->Strings(i), child);
    View()->FullExpand();
    SelectFirstNode();
}

void TppReportOutlineTreeBuilder::AddObject(TObject* object) {
    auto* child = dynamic_cast<TppChildReport*>(object);
    if (!child) return;
    // Also serves as a refresh: a child report that already has a node gets its current
    // description instead of a second node.
    if (TTreeNode* node = NodeOf(child))
        node->SetText(child->GetDescription());
    else
        AddChildReport(child->GetDescription(), child);
}

void TppReportOutlineTreeBuilder::AddChildReport(const QString& caption,
                                                 TppCustomReport* childReport) {
    TTreeNode* parent = NodeOf(ParentReportOf(childReport));
    if (!parent) return;
    TTreeNode* node = AddNode(parent, caption, childReport, childReport->ClassName());
    node->Expand(false);
    // Opens the whole tree, including branches the user had collapsed.
    View()->FullExpand();
}

void TppReportOutlineTreeBuilder::GetHelpKeyword(QString& keyword) {
    TObject* object = View() ? GetObjectOfNode(View()->Selected()) : nullptr;
    if (dynamic_cast<TppReport*>(object))
        keyword = object->ClassName() + QStringLiteral("_Object;");
    else if (dynamic_cast<TppChildReport*>(object))
        keyword = QStringLiteral("TppSubReport_Object");
    else
        keyword.clear();
}

// ---------------------------------------------------------------------------------------------
// TppDataTreeBuilder

TppDataTreeBuilder::TppDataTreeBuilder(TppReportTreeView* view)
    : TppTreeBuilder(view),
      pipelines_(NewObject<TppDataPipelineList>(view ? view->Report() : nullptr)) {}

// The list was made by the constructor for this builder alone and has no other owner here.
TppDataTreeBuilder::~TppDataTreeBuilder() {
    pipelines_->Free();
}

QString TppDataTreeBuilder::GetNodeCaption(TObject* object) const {
    if (auto* field = dynamic_cast<TppField*>(object)) return field->FieldAlias();
    return TppTreeBuilder::GetNodeCaption(object);
}

void TppDataTreeBuilder::Build() {
    TppTreeBuilder::Build();
    TComponent* report = View() ? View()->Report() : nullptr;
    // The same report may have other pipelines by now, so its list is read again; a different
    // report is set as the new root.
    if (pipelines_->Root() == report)
        pipelines_->Refresh();
    else
        pipelines_->SetRoot(report);
    for (int i = 0; i < pipelines_->Count(); ++i)
        AddPipeline(pipelines_->GetPipeline(i));
    SelectFirstNode();
}

void TppDataTreeBuilder::AddObject(TObject* object) {
    AddPipeline(dynamic_cast<TppDataPipeline*>(object));
}

void TppDataTreeBuilder::AddPipeline(TppDataPipeline* pipeline) {
    // A pipeline that already has a node is left alone, so repeated calls add no duplicates; null
    // comes from AddObject when the object is no pipeline.
    if (!pipeline || !View() || NodeOf(pipeline)) return;
    // Data views are not grouped: nothing here makes them.
    TTreeNode* parent =
        pipeline->MasterDataPipeline() ? NodeOf(pipeline->MasterDataPipeline()) : nullptr;
    TTreeNode* node =
        AddNode(parent, pipeline->GetUserName(), pipeline, QStringLiteral("TppDataPipeline"));
    // Pipelines belong to data modules, not to the report: the view hears when one goes.
    pipeline->FreeNotification(View());
    if (showFields_)
        for (int i = 0; i < pipeline->GetFieldCount(); ++i)
            AddField(pipeline->Fields(i));
    // Details listed before their master move under it.
    for (int i = 0; i < pipelines_->Count(); ++i) {
        TppDataPipeline* other = pipelines_->GetPipeline(i);
        TTreeNode* otherNode = other ? NodeOf(other) : nullptr;
        // A detail whose master has no node yet starts at the top level. If Orders comes before
        // its master Customers, Orders is moved below Customers here, when Customers is added.
        if (otherNode && other != pipeline && other->MasterDataPipeline() == pipeline)
            otherNode->MoveTo(node, naAddChild);
    }
    if (parent) parent->Expand(false);
}

void TppDataTreeBuilder::AddField(TppField* field) {
    TTreeNode* pipelineNode = field ? NodeOf(field->GetDataPipeline()) : nullptr;
    // Fields need their pipeline's node first, which AddPipeline provides.
    if (!pipelineNode) return;
    AddNode(pipelineNode, field->FieldAlias(), field, QStringLiteral("TppField"));
}

void TppDataTreeBuilder::GetHelpKeyword(QString& keyword) {
    TObject* object = View() ? GetObjectOfNode(View()->Selected()) : nullptr;
    if (!object) {
        keyword.clear();
        return;
    }
    const QString name = object->ClassName();
    // A class with "Child" in its name uses its parent class's name, without the suffix added
    // below.
    if (name.contains(QLatin1String("Child")) && object->ClassType()->ClassParent())
        keyword = object->ClassType()->ClassParent()->ClassName();
    else
        keyword = name + QStringLiteral("_Object;");
}
