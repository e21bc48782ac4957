#pragma once
// TppOutlineViewer: the tree beside the preview's pages (and in the outline settings
// dialog) that shows the outline carried by the page the viewer shows. A click on an entry
// shows its page; a popup menu on the tree and on the viewer hides, expands and collapses
// the outline. Showing or hiding is announced through the embedded walkie talkie (event
// 101, "Visible"), to which the preview subscribes.

#include "platform/graphics/colors.h"
#include "platform/ui/treeview.h"

#include <QPointer>
#include <unordered_map>

class QObject;
class TPopupMenu;
class TppCommunicator;
class TppOutlineDrawCommand;
class TppPage;
class TppViewer;
struct TppOutlineEntry;

class TppOutlineViewer : public TTreeView {
    RL_CLASS(TppOutlineViewer, TTreeView)
public:
    explicit TppOutlineViewer(TComponent* owner);

    TppViewer* Viewer() const { return viewer_; }
    void SetViewer(TppViewer* viewer);
    // Owned; freeing it from outside is refused.
    TppCommunicator* WalkieTalkie() const { return walkieTalkie_; }
    // Made the first time the outline shows; none before.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    // Descendants of the outline last loaded.
    int NodeCount() const { return nodeCount_; }
    // The outline last loaded will not grow any more.
    bool Complete() const { return complete_; }
    bool HotTrack() const { return hotTrack_; }
    bool ShowHint() const { return showHint_; }
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // The page an entry points at; 0 for the filler entries.
    int PageOf(const TTreeNode* node) const;

    // Shows the outline the page carries: loaded again only when it grew, so the user's
    // expansion survives moving between pages already generated.
    void UpdateFromPage(TppPage* page);
    // With nothing selected, the first entry of the page becomes the top item.
    void ScrollToPage(int pageNo);
    void Clear();
    bool GetShowOutline() const { return Visible(); }
    void SetShowOutline(bool value);
    // Makes the popup menu when there is none and sets it on the tree and the viewer, as
    // showing the outline does: for a preview whose outline stays shown after a Clear.
    void AttachPopupMenu();
    void ToggleOutline();
    void ExpandOutline();
    void CollapseOutline();
    void LanguageChanged(TppOutlineDrawCommand* command);

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Change(TTreeNode* node) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;
    // Public, as the class registry's virtual constructor needs.
    ~TppOutlineViewer() override;

    // The widget's and the viewer's right clicks come here (screen pixels).
    void ContextMenuAt(int screenX, int screenY);

protected:
    void InitWidget(QWidget* widget) override;

private:
    void Reload(const TppOutlineEntry& root, bool completed);
    void AddItems(const TppOutlineEntry& entry, TTreeNode* parent);
    TTreeNode* AddItem(TTreeNode* parent, const QString& caption, int page);
    void MarkComplete();
    void SetHotTrack(bool value);
    void CreatePopupMenu();
    void FreePopupMenu();
    void CaptionPopupMenu();
    void ListenToViewer();
    void GotoNodePage(TTreeNode* node);
    void NodeDeleted(TObject* sender, TTreeNode* node);

    TppViewer* viewer_ = nullptr;
    TppCommunicator* walkieTalkie_ = nullptr;
    TPopupMenu* popupMenu_ = nullptr;
    int nodeCount_ = 0;
    bool complete_ = false;
    int updating_ = 0;
    bool hotTrack_ = true;
    bool showHint_ = true;
    TColor color_ = clWindow;
    std::unordered_map<const TTreeNode*, int> pages_;
    // Right clicks on the viewer's widget (and the controls inside it, whose unused
    // context-menu events reach it) open the popup menu.
    QPointer<QObject> viewerFilter_;
};
