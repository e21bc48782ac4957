#pragma once
// Explorers: a tree pane and a list pane side by side or one above the other; selecting an
// object in the tree shows its contents in the list. The data explorer lists a report's
// pipelines and the fields of the selected one, and keeps the order fields were selected in.

#include "designer/tools/trees/listbuilders.h"
#include "designer/tools/trees/treebuilders.h"

#include <memory>
#include <vector>

class TPanel;
class TSplitter;
class TppBevel;
class TppClassImageList;
class TWinControl;

using TppTreeChangeEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;

class TppCustomReportExplorer : public TComponent {
    RL_CLASS(TppCustomReportExplorer, TComponent)
public:
    // The controls are made inside parent; the explorer is owned by owner.
    TppCustomReportExplorer(TComponent* owner, TWinControl* parent, bool vertical);

    TppReportTreeView* TreeView() const { return treeView_; }
    TppReportListView* ListView() const { return listView_; }
    TPanel* TreePane() const { return treePane_; }
    TPanel* ListPane() const { return listPane_; }
    TSplitter* Splitter() const { return splitter_; }
    TppBevel* TreeTitle() const { return treeTitle_; }
    TppBevel* ListTitle() const { return listTitle_; }
    TppClassImageList* Images() const { return images_; }
    TppTreeBuilder* TreeBuilder() const { return treeBuilder_.get(); }
    TppListBuilder* ListBuilder() const { return listBuilder_.get(); }
    // Owned; the view is linked to it.
    void SetTreeBuilder(std::unique_ptr<TppTreeBuilder> builder);
    void SetListBuilder(std::unique_ptr<TppListBuilder> builder);

    TComponent* Report() const { return report_; }
    virtual void SetReport(TComponent* report);
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    bool ShowTitles() const { return showTitles_; }
    void SetShowTitles(bool value);
    void SetTreeTitle(const QString& text);
    void SetListTitle(const QString& text);

    virtual void RefreshList();
    virtual void UpdateListTitle();

    TppHelpRequestEvent OnHelp;
    TppTreeMessageEvent OnMessage;
    TNotifyEvent OnBeforeRename;
    TNotifyEvent OnAfterRename;
    TppTreeChangeEvent OnTreeChange;

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppCustomReportExplorer() override;
    virtual void DoHelp(TObject* sender, QString& helpFile, bool& callHelp, QString& keyword);
    virtual void DoShowMessage(const QString& text);
    virtual void DoBeforeRename();
    virtual void DoAfterRename();
    virtual void TreeRebuilt(TObject* sender);
    virtual void TreeChange(TObject* sender, TTreeNode* node);
    virtual void TreeEditing(TObject* sender, TTreeNode* node, bool& allowEdit);
    virtual void TreeEdited(TObject* sender, TTreeNode* node, QString& text);
    virtual void ListEditing(TObject* sender, TListItem* item, bool& allowEdit);
    virtual void ListEdited(TObject* sender, TListItem* item, QString& text);

private:
    void Rename(TObject* object, QString& text);

    TppClassImageList* images_ = nullptr;
    TPanel* treePane_ = nullptr;
    TppBevel* treeTitle_ = nullptr;
    TppReportTreeView* treeView_ = nullptr;
    TSplitter* splitter_ = nullptr;
    TPanel* listPane_ = nullptr;
    TppBevel* listTitle_ = nullptr;
    TppReportListView* listView_ = nullptr;
    std::unique_ptr<TppTreeBuilder> treeBuilder_;
    std::unique_ptr<TppListBuilder> listBuilder_;
    TComponent* report_ = nullptr;
    int languageIndex_ = 0;
    bool showTitles_ = true;
};

class TppDataExplorer : public TppCustomReportExplorer {
    RL_CLASS(TppDataExplorer, TppCustomReportExplorer)
public:
    TppDataExplorer(TComponent* owner, TWinControl* parent, bool vertical);

    // The fields in the order the user selected them that are still selected.
    void GetSelectedFields(std::vector<TObject*>& list) const;
    // Kept as objects, so a rebuilt list leaves nothing dangling; emptied on every rebuild.
    const std::vector<TObject*>& SelectionOrder() const { return selectionOrder_; }

    void BeforeDestruction() override;

protected:
    ~TppDataExplorer() override;

private:
    void ListChanging(TObject* sender, TListItem* item, TItemChange change, bool& allow);
    void ListChange(TObject* sender, TListItem* item, TItemChange change);
    void ListRebuilding(TObject* sender);

    std::vector<TObject*> selectionOrder_;
    bool itemWasSelected_ = false;
};

// Sets the object's user name to text and reads it back; on a refusal (also a name the
// report made unique) the old name stays, text becomes it and message gives the reason ("<name> is
// not a unique identifier." or "... valid identifier."). False when refused.
bool ppRenameReportObject(TObject* object, QString& text, QString& message);
