#pragma once
// TppNewDialog (registered for TppCustomNewDialog): the designer's File > New. Two pages of
// icons, the wizards and the templates; the tabs show only when both have items. Every item
// has a picture of its own (its class's 32 x 32 picture, a picture of another size scaled to
// it, or the stand-in), so no picture can belong to another item. OK and a double click
// close only when the active page has a selected item. Controls: nbkNew (a QTabWidget) with
// tbsNew/lvwWizards and tbsTemplates/lvwTemplates (QListWidgets), btnOK, btnCancel.

#include "report/foundation/designerdialogs.h"
#include "report/ui/ppform.h"

#include <QImage>
#include <QPointer>

class QListWidget;
class QTabWidget;
class TButton;

class TppNewDialog : public TppForm, public TppCustomNewDialog {
    RL_CLASS(TppNewDialog, TppForm)
public:
    explicit TppNewDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppNewDialog() override;

    TClass GetSelectedItem() override;
    const TppClassEntries& GetWizards() override { return wizards_; }
    const TppClassEntries& GetTemplates() override { return templates_; }
    void SetWizards(const TppClassEntries& list) override { wizards_ = list; }
    void SetTemplates(const TppClassEntries& list) override { templates_ = list; }
    void LanguageChanged() override;

    // The picture of a class's item: the picture named like the class, else its own, else
    // the stand-in; always 32 x 32.
    static QImage ItemPicture(TClass cls);

protected:
    void WindowCreated() override;
    void InitialiseOnFirstShow() override;

private:
    void Fill(QListWidget* view, const TppClassEntries& list);
    QListWidget* ActiveView() const;
    void OkClick();

    TppClassEntries wizards_;
    TppClassEntries templates_;
    QPointer<QTabWidget> pages_;
    QPointer<QListWidget> wizardView_;
    QPointer<QListWidget> templateView_;
    TButton* ok_;
    TButton* cancel_;
};
