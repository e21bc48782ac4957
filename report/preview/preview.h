#pragma once
// TppPreview: the preview controller with its controls. A tool bar of speed buttons (print,
// auto search, text search, three zooms, a zoom field, page navigation with a page field,
// Cancel/Close), the outline and the search panel on a left pane with a splitter, and the
// viewer. The viewer takes the keyboard focus and the mouse wheel itself. The preview owns
// its controls (on the parent control), so that they stay while the viewer goes.

#include "platform/ui/stdctrls.h"
#include "report/preview/custompreview.h"

#include <QPointer>
#include <memory>

class IppPreviewOutline;
class QObject;
class QWidget;
class TButton;
class TPanel;
class TSpeedButton;
class TSplitter;
class TppPreviewEdit;

class TppPreview : public TppCustomPreview {
    RL_CLASS(TppPreview, TppCustomPreview)
public:
    explicit TppPreview(TComponent* owner);

    TPanel* ToolbarPanel() const { return toolbarPanel_; }
    TPanel* ButtonPanel() const { return buttonPanel_; }
    TPanel* LeftPane() const { return leftPane_; }
    TPanel* SearchPanel() const { return searchPanel_; }
    TSplitter* Splitter() const { return splitter_; }
    IppPreviewOutline* OutlineViewer() const { return outline_; }
    // Tool buttons by their action number 0 to 9.
    TSpeedButton* ToolButton(int action) const;
    TButton* CancelButton() const { return cancelButton_; }
    TppPreviewEdit* ZoomField() const { return zoomField_; }
    TppPreviewEdit* PageField() const { return pageField_; }
    bool OutlineEnabled() const { return outlineEnabled_; }

    virtual void DisableButtons();
    // Keys of the fields and of the viewer.
    virtual void EditKeyDown(int key, TShiftState shift);
    // The viewer's vertical position moves by a fifth of the wheel's delta (120 a notch).
    virtual void MouseWheel(int wheelDelta);
    virtual void PageEditKeyPress();
    virtual void ZoomEditKeyPress();
    // A tool button or Cancel/Close was clicked.
    virtual void ButtonClick(TObject* sender);
    virtual void PlaceSearchPanel();
    // The viewer takes the keyboard.
    void FocusHiddenEdit();

    void SearchPaneVisibilityChanged() override;
    bool GetOutlineVisible() const override;
    void PageChanged() override;
    void PrintStateChanged() override;
    void SetOutlineVisible(bool value) override;
    void AfterPaneToggle() override;
    void ViewerReset() override;
    void ViewerMouseDown() override;
    void ToggleSearchPane() override;
    void BeforePreview() override;
    void Cancel() override;
    void LanguageChanged() override;
    void SetZoomSetting(TppZoomSettingType value) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;
    // Public, as the class registry's virtual constructor needs.
    ~TppPreview() override;

protected:
    virtual void CreateOutlineViewer();
    virtual void CreatePanels();
    virtual void CreateToolButtons();

private:
    class TInput;
    TSpeedButton* NewToolButton(int tag, const QImage& glyph, int left, int numGlyphs);
    TppPreviewEdit* NewField(int left, bool zoom);
    void UpdateSearchButtons();
    void UpdateZoomButtons();
    void RefitZoom();
    // The outline decision for the bound report: whether it may show an outline, or
    // nothing when the report has no outline properties.
    int OutlineDecision() const;
    // Keys and the wheel reach the preview from the viewer's widgets.
    void AttachInput();

    TPanel* toolbarPanel_ = nullptr;
    TPanel* buttonPanel_ = nullptr;
    TPanel* leftPane_ = nullptr;
    TPanel* searchPanel_ = nullptr;
    TSplitter* splitter_ = nullptr;
    IppPreviewOutline* outline_ = nullptr;
    TComponent* outlineComponent_ = nullptr;
    TSpeedButton* buttons_[10] = {};
    TButton* cancelButton_ = nullptr;
    TppPreviewEdit* zoomField_ = nullptr;
    TppPreviewEdit* pageField_ = nullptr;
    bool inBeforePreview_ = false;
    bool leftPaneSized_ = false;
    bool outlineEnabled_ = true;
    std::unique_ptr<TInput> input_;
};

// The zoom and page fields: digits only (the zoom field shows " %" after them); Enter
// runs OnEnter, other keys OnKeyDown.
class TppPreviewEdit : public TCustomEdit {
    RL_CLASS(TppPreviewEdit, TCustomEdit)
public:
    explicit TppPreviewEdit(TComponent* owner);

    bool Percent() const { return percent_; }
    void SetPercent(bool value) { percent_ = value; }
    // The digits typed; empty when there are none.
    QString Digits() const;
    void SetNumber(int value);

    TNotifyEvent OnEnter;
    void KeyDown(int& key, TShiftState shift) override;

protected:
    ~TppPreviewEdit() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    bool percent_ = false;
};
