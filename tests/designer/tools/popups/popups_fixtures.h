#pragma once
// A report on a form with its default bands and components of each kind, the menus the
// registry gives them, and dialog forms without a window that answer as a user would.

#include "designer/tools/popups/bandpopups.h"
#include "platform/core/component.h"
#include "platform/core/lists.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/report/report.h"
#include "tests/support/no_printers.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class TppBand;
class TppComponent;

// The window side of a form, without a window: ShowModal runs answer, then gives result.
class TPopupTestForm : public TComponent, public virtual TppCustomForm {
    RL_CLASS(TPopupTestForm, TComponent)
public:
    explicit TPopupTestForm(TComponent* owner) : TComponent(owner) {}
    TComponent* FormComponent() override { return this; }
    TModalResult ShowModal() override;
    void Show() override {}
    void Hide() override {}
    void Close() override {}
    bool Visible() const override { return false; }
    bool Modal() const override { return false; }
    TModalResult ModalResult() const override { return result_; }
    void SetModalResult(TModalResult value) override { result_ = value; }
    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    TWindowState WindowState() const override { return wsNormal; }
    void SetWindowState(TWindowState) override {}
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove) FormComponentRemoved(component);
    }

    // What the next dialog shown does with itself, and how it ends.
    static std::function<void(TPopupTestForm* form)> Answer;
    static TModalResult Result;
    static int Shown;

private:
    TModalResult result_ = mrNone;
};

class TPopupPositionForm : public TPopupTestForm, public TppCustomPositionDialog {
    RL_CLASS(TPopupPositionForm, TPopupTestForm)
public:
    explicit TPopupPositionForm(TComponent* owner) : TPopupTestForm(owner) {}
    void ShowValues() override {}
};

class TPopupShiftForm : public TPopupTestForm, public TppCustomShiftDialog {
    RL_CLASS(TPopupShiftForm, TPopupTestForm)
public:
    explicit TPopupShiftForm(TComponent* owner)
        : TPopupTestForm(owner), list_(NewObject<TStringList>()) {}
    void SetSelectionList(TStrings* list) override { list_->Assign(*list); }
    TStrings* GetSelectionList() override { return list_.get(); }

private:
    TOwned<TStringList> list_;
};

class TPopupBandPositionForm : public TPopupTestForm, public TppCustomBandPositionDialog {
    RL_CLASS(TPopupBandPositionForm, TPopupTestForm)
public:
    explicit TPopupBandPositionForm(TComponent* owner) : TPopupTestForm(owner) {}
    void ShowValues() override {}
};

class TPopupDBTextForm : public TPopupTestForm, public TppCustomDBTextDialog {
    RL_CLASS(TPopupDBTextForm, TPopupTestForm)
public:
    explicit TPopupDBTextForm(TComponent* owner)
        : TPopupTestForm(owner), groups_(NewObject<TStringList>()) {}
    void SetResetGroups(TStrings* groups) override { groups_->Assign(*groups); }
    TStrings* GetResetGroups() override { return groups_.get(); }

private:
    TOwned<TStringList> groups_;
};

class TPopupFormatForm : public TPopupTestForm, public TppCustomFormatDialog {
    RL_CLASS(TPopupFormatForm, TPopupTestForm)
public:
    explicit TPopupFormatForm(TComponent* owner)
        : TPopupTestForm(owner), formats_(NewObject<TStringList>()) {}
    QString GetDisplayFormat() override { return format_; }
    TStrings* GetDisplayFormats() override { return formats_.get(); }
    void SetDisplayFormat(const QString& format) override { format_ = format; }
    void SetDisplayFormats(TStrings* formats) override { formats_->Assign(*formats); }

private:
    QString format_;
    TOwned<TStringList> formats_;
};

class PopupsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A component of that class on the band, named.
    template <class T> T* Add(TppBand* band, const char* name) {
        auto* component = NewObject<T>(form.get());
        component->SetName(QString::fromLatin1(name));
        component->SetBand(band);
        return component;
    }
    TppBand* Detail() const;
    // The registry's menu for the object, opened for it (and left open): the states and
    // handlers as the menu shows them.
    TppPopupMenu* Opened(TComponent* object);
    // Closes the open menu and lets its closing run.
    static void Close(TppPopupMenu* menu);
    // Item names in menu order; visible ones only when asked.
    static QStringList Names(TppPopupMenu* menu, bool visibleOnly = false);
    static QStringList Captions(TppPopupMenu* menu);
    // Opens the menu for the object, clicks the item and closes the menu.
    void Choose(TComponent* object, const QString& item);

    TNoPrinters noPrinters;
    TOwned<TComponent> form;
    TppReport* report = nullptr;
};

// Registers the form class for the abstract class for the life of the object.
class RegisteredForm {
public:
    RegisteredForm(TClass abstractClass, TClass formClass);
    ~RegisteredForm();
    RegisteredForm(const RegisteredForm&) = delete;
    RegisteredForm& operator=(const RegisteredForm&) = delete;

private:
    TClass abstract_;
};
