#pragma once
// The rich edit on screen: a text edit control showing the document of a rich edit
// (platform/richtext), so that what the user types is read and written through the same
// RTF codec and measured by the same layout as the rich text of reports. Selection,
// formats and lines are the rich edit's; the widget follows them and reports the user's
// changes back.

#include "platform/richtext/richedit.h"
#include "platform/ui/controls.h"

class TFont;
class TParaAttributes;
class TTextAttributes;

enum TScrollStyle {
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};
RL_ENUM_TYPE(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth");

class TRichEditControl : public TWinControl {
    RL_CLASS(TRichEditControl, TWinControl)
public:
    explicit TRichEditControl(TComponent* owner);

    // The rich edit behind the control.
    TRichEdit* Edit() const { return edit_; }
    TStrings* Lines() const { return edit_->Lines(); }
    void SetLines(TStrings* value) { edit_->SetLines(value); }
    TTextAttributes* SelAttributes() const { return edit_->SelAttributes(); }
    TTextAttributes* DefAttributes() const { return edit_->DefAttributes(); }
    TParaAttributes* Paragraph() const { return edit_->Paragraph(); }

    // The format of text without one of its own.
    TFont* Font() const { return font_; }
    void SetFont(TFont* value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool PlainText() const { return edit_->PlainText(); }
    void SetPlainText(bool value) { edit_->SetPlainText(value); }
    int MaxLength() const { return edit_->MaxLength(); }
    void SetMaxLength(int value) { edit_->SetMaxLength(value); }

    int SelStart() const { return edit_->SelStart(); }
    void SetSelStart(int value) { edit_->SetSelStart(value); }
    int SelLength() const { return edit_->SelLength(); }
    void SetSelLength(int value) { edit_->SetSelLength(value); }
    QString SelText() const { return edit_->SelText(); }
    void SetSelText(const QString& value) { edit_->SetSelText(value); }
    void SelectAll() { edit_->SelectAll(); }
    void Clear() { edit_->Clear(); }
    bool Modified() const { return edit_->Modified(); }
    void SetModified(bool value) { edit_->SetModified(value); }

    bool CanUndo() const { return edit_->CanUndo(); }
    void Undo();
    // The clipboard goes through the widget (made when there is none yet). RTF offered as
    // "text/rtf" or "application/rtf" is pasted as rich text, read as files are; it goes
    // before HTML and plain text.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Whether the clipboard holds something the control can paste.
    bool CanPaste();
    void SetFocus();

    TNotifyEvent OnChange;
    TNotifyEvent OnSelectionChange;

    void BeforeDestruction() override;

protected:
    ~TRichEditControl() override;
    virtual void Change();
    virtual void SelectionChange();
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    void EditChanged(TObject* sender);
    void EditSelectionChanged(TObject* sender);
    void ShowEditCursor(TObject* sender);
    void FontChanged(TObject* sender);
    void WidgetSelectionChanged();
    void UpdateWidgetOptions();

    TRichEdit* edit_;
    TFont* font_;
    TScrollStyle scrollBars_ = ssBoth;
    bool wantTabs_ = false;
    bool readOnly_ = false;
    bool wordWrap_ = true;
    bool syncing_ = false; // the selection is being handed between edit and widget
};
