/*
 * Builds a fresh form and report for a test and drives the menus on it. A test adds components,
 * opens the shared menu for one, clicks an item and closes it; Choose does the last three in one
 * call. Dialogs are answered through static members of TPopupTestForm, which SetUp resets because
 * they outlast a test.
 */
#include "popups_fixtures.h"

#include "platform/ui/menus.h"

#include "report/foundation/dialogforms.h"
#include "report/model/bands/band.h"
#include <QCoreApplication>
#include <QMenu>

RL_DEFINE_CLASS(TPopupTestForm) {}
RL_DEFINE_CLASS(TPopupPositionForm) {}
RL_DEFINE_CLASS(TPopupShiftForm) {}
RL_DEFINE_CLASS(TPopupBandPositionForm) {}
RL_DEFINE_CLASS(TPopupDBTextForm) {}
RL_DEFINE_CLASS(TPopupFormatForm) {}

std::function<void(TPopupTestForm*)> TPopupTestForm::Answer;
TModalResult TPopupTestForm::Result = mrOk;
int TPopupTestForm::Shown = 0;

TModalResult TPopupTestForm::ShowModal() {
    // Answer runs before Result is read, so it may still change Result; a modal result it sets on
    // the form itself is overwritten.
    ++Shown;
    if (Answer) Answer(this);
    result_ = Result;
    return result_;
}

RegisteredForm::RegisteredForm(TClass abstractClass, TClass formClass) : abstract_(abstractClass) {
    ppRegisterDialogForm(abstractClass, formClass);
}

RegisteredForm::~RegisteredForm() {
    ppUnRegisterDialogForm(abstract_);
}

void PopupsTest::SetUp() {
    form.reset(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptPopups"));
    report->EnsureDefaultBands();
    TPopupTestForm::Answer = nullptr;
    TPopupTestForm::Result = mrOk;
    TPopupTestForm::Shown = 0;
}

void PopupsTest::TearDown() {
    TPopupTestForm::Answer = nullptr;
    // Frees the report and the added components too, since the form owns them.
    form.reset();
}

TppBand* PopupsTest::Detail() const {
    return report->GetBand(ppbtDetail, 0);
}

TppPopupMenu* PopupsTest::Opened(TComponent* object) {
    TppPopupMenu* menu = TppPopupMenuManager::GetPopupMenu(object);
    // The object is set from the handler, during Popup, because a shared menu forgets it on
    // closing. The handler stays on the menu until replaced.
    menu->OnPopup =
        TNotifyEvent::FromFunction([menu, object](TObject*) { menu->SetComponent(object); });
    menu->Popup(0, 0);
    return menu;
}

void PopupsTest::Close(TppPopupMenu* menu) {
    if (QMenu* shown = menu->PopupWidget()) shown->hide();
    // Closing leaves work in the event queue, and that work may queue more, hence several rounds.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QStringList PopupsTest::Names(TppPopupMenu* menu, bool visibleOnly) {
    QStringList names;
    for (int i = 0; i < menu->Items()->Count(); ++i)
        if (!visibleOnly || menu->Items()->Items(i)->Visible())
            names << menu->Items()->Items(i)->Name();
    return names;
}

QStringList PopupsTest::Captions(TppPopupMenu* menu) {
    QStringList captions;
    for (int i = 0; i < menu->Items()->Count(); ++i)
        if (menu->Items()->Items(i)->Visible()) captions << menu->Items()->Items(i)->Caption();
    return captions;
}

void PopupsTest::Choose(TComponent* object, const QString& item) {
    TppPopupMenu* menu = Opened(object);
    TMenuItem* entry = menu->ItemByName(item);
    ASSERT_NE(entry, nullptr) << item.toStdString();
    entry->Click();
    Close(menu);
}
