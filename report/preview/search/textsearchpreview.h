#pragma once
// TppTextSearchPreview: the text search pane's controls on the preview's search panel. An
// edit for the text (Enter finds), four buttons that step through the occurrences, Find,
// Done (Cancel while a search runs), an options menu on the panel's right click and the
// occurrence count with the options in force on the status bar.

#include "report/preview/customsearchpreview.h"

#include <QPointer>
#include <memory>

class QObject;
class QWidget;
class TButton;
class TEdit;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;

class TppTextSearchPreview : public TppCustomSearchPreview {
    RL_CLASS(TppTextSearchPreview, TppCustomSearchPreview)
public:
    // The options menu's items, in their order.
    enum TOption {
        opShowAll,
        opCaseSensitive,
        opWholeWord,
        opLine,
        opFirstPage,
        opCurrentPage,
        opCount
    };

    explicit TppTextSearchPreview(TComponent* owner);

    TEdit* SearchEdit() const { return edit_; }
    TSpeedButton* FirstButton() const { return buttons_[0]; }
    TSpeedButton* PriorButton() const { return buttons_[1]; }
    TSpeedButton* NextButton() const { return buttons_[2]; }
    TSpeedButton* LastButton() const { return buttons_[3]; }
    TButton* FindButton() const { return find_; }
    TButton* DoneButton() const { return done_; }
    TPopupMenu* OptionsMenu() const { return menu_; }
    TMenuItem* OptionItem(TOption option) const;

    // The text status panel 1 shows, before AdjustStatusText.
    QString OccurrenceText() const;
    QString OptionsText() const;
    // An option of the menu chosen: its check toggles and the next Find searches again.
    void OptionClick(TObject* sender);
    void FindClick(TObject* sender);
    void DoneClick(TObject* sender);
    void OccurrenceButtonClick(TObject* sender);

    virtual void AdjustStatusText(QString& text) { (void)text; }
    virtual void SyncOptionsMenu();
    virtual void CreateOptionsMenu();

    void ApplySearchOptions() override;
    void ClearSearch() override;
    void HandleSearchError(const ESearchError& error) override;
    void ResetPane() override;
    bool NeedsNewSearch() override;
    void SetBusy(bool value) override;
    void UpdateStatus() override;
    void AfterPreview() override;
    void ArrangeVertical() override;
    void ArrangeHorizontal() override;
    void BeforePreview() override;
    void CreateControls(TWinControl* hostControl) override;
    void LanguageChanged() override;
    void StatusChange() override;

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;
    // Public, as the class registry's virtual constructor needs.
    ~TppTextSearchPreview() override;

private:
    class TMenuOpener;
    void UpdateButtons();
    void WriteStatusText();
    void EditKeyDown(TObject* sender, int& key, TShiftState shift);
    // Once the panel has a window: it opens the options menu on a right click, and the
    // controls take the focus as they should.
    void AttachMenu();

    TEdit* edit_ = nullptr;
    TSpeedButton* buttons_[4] = {};
    TButton* find_ = nullptr;
    TButton* done_ = nullptr;
    TPopupMenu* menu_ = nullptr;
    std::unique_ptr<TMenuOpener> opener_;
};
