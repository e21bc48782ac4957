#pragma once
// The outline settings dialog (registered for TppCustomOutlineSettingsDialog): whether the
// report builds an outline and page entries, and for which report, sub-report and group it
// makes entries, with a live preview of the resulting outline that a worker thread
// generates from the dialog's own report. The report changes only while the worker
// generates (restored after each run) and at OK.

#include "platform/ui/thread.h"
#include "platform/ui/treeview.h"
#include "report/foundation/designerdialogs.h"
#include "report/ui/ppform.h"
#include "report/ui/typedvalues.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class TButton;
class TCheckBox;
class TEdit;
class TImageList;
class TLabel;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TSplitter;
class TppDevice;
class TppOutlineSettings;
class TppOutlineSettingsDialog;
class TppOutlineViewer;
class TppPage;
class TppReport;
class TppUpDown;

// A tree whose items show a check box as their image: 0 unchecked, 1 checked, 2 and 3 the
// same greyed while the tree is disabled. A click on the box toggles it; items never fold.
class TppCheckTreeView : public TTreeView {
    RL_CLASS(TppCheckTreeView, TTreeView)
public:
    explicit TppCheckTreeView(TComponent* owner);

    bool Checked(const TTreeNode* node) const;
    void SetChecked(TTreeNode* node, bool value);
    // Adds a last child of parent (none: at the top) and expands the whole tree.
    TTreeNode* AddItem(TTreeNode* parent, const QString& text, TObject* data, bool checked);
    void SetEnabled(bool value) override;
    // Fired after each toggle by the user.
    TNotifyEvent OnCheckChanged;

    bool CanCollapse(TTreeNode* node) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void BeforeDestruction() override;
    ~TppCheckTreeView() override;

protected:
    void InitWidget(QWidget* widget) override;

private:
    TImageList* images_;
};

// One per check tree item: the participant's settings and their CreateNode when the
// dialog opened.
class TppOutlineSettingsState : public TObject {
    RL_CLASS(TppOutlineSettingsState, TObject)
public:
    TppOutlineSettingsState(TppOutlineSettings* settings, bool createNode)
        : Settings(settings), CreateNode(createNode) {}
    TppOutlineSettings* Settings;
    bool CreateNode;

protected:
    ~TppOutlineSettingsState() override = default;
};

// Generates the dialog's report for the preview. The main thread only sets the requests
// and the page limit; everything that touches a control or the report's settings runs on
// the main thread through Synchronize while the worker waits.
class TppOutlineSettingsPreviewThread : public TThread {
    RL_CLASS(TppOutlineSettingsPreviewThread, TThread)
public:
    TppOutlineSettingsPreviewThread(TppOutlineSettingsDialog* dialog, TppReport* report,
                                    TppOutlineViewer* viewer);

    // 0: the entire report.
    int PageLimit() const { return pageLimit_; }
    void SetPageLimit(int value) { pageLimit_ = value; }
    // Main thread: a new run, after the one under way is cancelled.
    void Restart();
    // Main thread: no further run; the one under way is cancelled.
    void Stop();
    // Main thread: the run under way ends at its next page.
    void CancelGeneration();
    // Forgets a restart that was asked for and not yet begun.
    void ClearRestart();
    bool Generating() const { return generating_; }
    // Runs that ended, and pages the worker received (for tests and the benchmark).
    int Runs() const { return runs_; }
    int PagesReceived() const { return pagesReceived_; }

protected:
    ~TppOutlineSettingsPreviewThread() override;
    void Execute() override;

private:
    void Generate();
    void PageReceived(TObject* sender, TppPage* page);

    TppOutlineSettingsDialog* dialog_;
    TppReport* report_;
    TppOutlineViewer* viewer_;
    TppDevice* device_ = nullptr;
    std::mutex lock_;
    std::condition_variable wake_;
    bool restart_ = true;
    bool stop_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> generating_{false};
    std::atomic<int> pageLimit_{0};
    std::atomic<int> runs_{0};
    std::atomic<int> pagesReceived_{0};
};

class TppOutlineSettingsDialog : public TppForm, public TppCustomOutlineSettingsDialog {
    RL_CLASS(TppOutlineSettingsDialog, TppForm)
public:
    explicit TppOutlineSettingsDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppOutlineSettingsDialog() override;

    // The page limit the preview takes, typed, stepped or read from the settings.
    static constexpr int LeastPageLimit = 1;
    static constexpr int MostPageLimit = 999;
    static constexpr int DefaultPageLimit = 5;
    // The least width of each panel, and the preview's own before the user widens it.
    static constexpr int PanelMinWidth = 233;
    static constexpr int DefaultPreviewWidth = 233;

    void ReportAssigned() override;
    void LanguageChanged() override;

    TppCheckTreeView* CheckTree() const { return checkTree_; }
    TppOutlineViewer* OutlineViewer() const { return outlineViewer_; }
    TppOutlineSettingsPreviewThread* PreviewThread() const { return thread_; }
    TCheckBox* EnabledBox() const { return cbxEnabled_; }
    TCheckBox* CreatePageNodesBox() const { return cbxCreatePageNodes_; }
    TSpeedButton* PreviewButton() const { return spbPreview_; }
    TRadioButton* PageLimitButton() const { return rbPageLimit_; }
    TRadioButton* EntireReportButton() const { return rbEntireReport_; }
    TEdit* PagesEdit() const { return edtPages_; }
    TppUpDown* PagesUpDown() const { return udPages_; }
    TPanel* PreviewPanel() const { return pnlOutlinePreview_; }
    TPanel* SettingsPanel() const { return pnlOutlineSettings_; }
    TButton* OkButton() const { return btnOK_; }
    TButton* CancelButton() const { return btnCancel_; }

    // The two check boxes and every item's check go to the report; restoring puts back
    // what the report had when the dialog opened.
    void ApplySettings();
    void RestoreSettings();
    // The worker's run failed: one error box, and the preview is switched off for good.
    void PreviewFailed();
    void ShowPreview();
    void HidePreview();
    void RestartPreview();

    void BeforeDestruction() override;

protected:
    void DoClose(TCloseAction& action) override;
    void WindowCreated() override;
    void ModalRejected() override;

private:
    void BuildControls();
    // The typed page limit taken, or refused with the range.
    bool CommitPageLimit();
    void FillCheckTree(TObject* participant, TTreeNode* parent);
    void UpdateEnabledStates();
    void LoadSettings();
    void SaveSettings();
    void StopPreviewThread();
    void FreeStates();
    void LayoutSettingsPanel();
    void LayoutPreviewPanel();
    void LayoutCloseButtons();
    void FormClose();

    void btnOKClick(TObject* sender);
    void spbPreviewClick(TObject* sender);
    void cbxCreatePageNodesClick(TObject* sender);
    void cbxEnabledClick(TObject* sender);
    void rbEntireReportClick(TObject* sender);
    void rbPageLimitClick(TObject* sender);
    void udPagesClick(TObject* sender);
    void splSplitterMoved(TObject* sender);

    TPanel* pnlOutlineSettings_ = nullptr;
    TLabel* lblCreateNodesForComponents_ = nullptr;
    TppCheckTreeView* checkTree_ = nullptr;
    TPanel* pnlComponentControls_ = nullptr;
    TCheckBox* cbxEnabled_ = nullptr;
    TCheckBox* cbxCreatePageNodes_ = nullptr;
    TSpeedButton* spbPreview_ = nullptr;
    TSplitter* splSplitter_ = nullptr;
    TPanel* pnlOutlinePreview_ = nullptr;
    TLabel* lblOutlinePreview_ = nullptr;
    TppOutlineViewer* outlineViewer_ = nullptr;
    TPanel* pnlPreviewControls_ = nullptr;
    TRadioButton* rbPageLimit_ = nullptr;
    TRadioButton* rbEntireReport_ = nullptr;
    TEdit* edtPages_ = nullptr;
    TppUpDown* udPages_ = nullptr;
    TPanel* pnlCloseButtons_ = nullptr;
    TButton* btnOK_ = nullptr;
    TButton* btnCancel_ = nullptr;

    TppTypedValues values_{this};
    TppOutlineSettingsPreviewThread* thread_ = nullptr;
    // Preview sections opened by restarts; each is closed once the worker ended.
    int previewSections_ = 0;
    bool okPressed_ = false;
    bool closed_ = false;
    bool filling_ = false;
    bool originalCreatePageNodes_ = false;
    bool originalEnabled_ = false;
    // Unchecking Enabled for the preview hides the outline as well.
    bool originalVisible_ = false;
    int originalPassSetting_ = 0;
    // Between the tree and the settings panel's right edge: 6 while the preview is hidden.
    int settingsRightMargin_ = 0;
};

// Registers the dialog for TppCustomOutlineSettingsDialog and the outline viewer's classes;
// the preview layer's start-up calls it.
void ppOutlineSettingsStartup();
void ppOutlineSettingsShutdown();
