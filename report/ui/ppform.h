#pragma once
// TppForm: the widget form behind every library form. It supplies the window side of
// TppCustomForm, so that a form registered for an abstract dialog class derives from
// TppForm and from that class:
//     class TppPrintDialog : public TppForm, public TppCustomPrintDialog { ... };

#include "platform/ui/forms.h"
#include "report/foundation/dialogforms.h"

#include <QString>

class TppForm : public TForm, public virtual TppCustomForm {
    RL_CLASS(TppForm, TForm)
public:
    explicit TppForm(TComponent* owner);

    // Left and top that centre the form on the screen.
    void GetCenteredPosition(int& left, int& top) const;
    // Clears the modal result, so a modal dialog stays open, and shows a warning box.
    void ShowWarning(const QString& text);
    // Takes a value typed into the focused edit box but not yet left.
    void ExitActiveEdit();
    // Sizes between the form's designed pixels per inch and the screen's.
    int ScaleToScreen(int size) const;
    int ScaleToForm(int size) const;
    // The factor ScaleToScreen multiplies by.
    double ScreenScale() const;

    TComponent* FormComponent() override { return this; }
    TModalResult ShowModal() override { return TForm::ShowModal(); }
    void Show() override { TForm::Show(); }
    void Hide() override { TForm::Hide(); }
    void Close() override { TForm::Close(); }
    bool Visible() const override { return TForm::Visible(); }
    bool Modal() const override { return TForm::Modal(); }
    TModalResult ModalResult() const override { return TForm::ModalResult(); }
    void SetModalResult(TModalResult value) override { TForm::SetModalResult(value); }
    QString Caption() const override { return TForm::Caption(); }
    void SetCaption(const QString& value) override { TForm::SetCaption(value); }
    TWindowState WindowState() const override { return TForm::WindowState(); }
    void SetWindowState(TWindowState value) override { TForm::SetWindowState(value); }

    bool CloseQuery() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TppForm() override;
    void DoActivate() override;
    void DoClose(TCloseAction& action) override;
    void DoDestroy() override;
    void DoShow() override;
};

// A control made by a form's code: owned by owner, named, on parent, at the given bounds.
template <class T>
T* ppPlaceControl(TComponent* owner, TWinControl* parent, const QString& name, int left, int top,
                  int width, int height) {
    auto* control = NewObject<T>(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}
template <class T>
T* ppPlaceControl(TComponent* owner, TWinControl* parent, const char* name, int left, int top,
                  int width, int height) {
    return ppPlaceControl<T>(owner, parent, QString::fromLatin1(name), left, top, width, height);
}
