/*
 * Tests menu items alone, then popup menus through the QMenu that Popup opens and PopupWidget
 * hands back. Item builds the trees, and Entries turns the open menu's actions into strings that
 * can be compared. Triggering an action leads to the OnClick of the item behind it, with that item
 * as sender. The open QMenu has a lifetime of its own: it is deleted by a deferred event, so the
 * tests that watch it go send those events themselves.
 */
#include "platform/ui/menus.h"

#include "platform/core/exceptions.h"
#include "platform/ui/forms.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// With a parent, the result is a borrowed pointer that the parent frees. With a null parent the
// item belongs to nobody until the caller adds or inserts it somewhere.
TMenuItem* Item(const QString& caption, TMenuItem* parent) {
    auto* item = NewObject<TMenuItem>(nullptr);
    item->SetCaption(caption);
    if (parent) parent->Add(item);
    return item;
}

TEST(MenuItems, SubItemsMoveBetweenParentsAndGoWithTheirParent) {
    TOwned<TMenuItem> root(NewObject<TMenuItem>(nullptr));
    TMenuItem* file = Item("File", root.get());
    TMenuItem* edit = Item("Edit", root.get());
    TMenuItem* open = Item("Open", file);
    // Inserting at 0 pushes File from index 0 to 1 and Edit to 2, which gives the count of 3
    // below.
    root->Insert(0, Item("First", nullptr));
    EXPECT_EQ(root->Count(), 3);
    EXPECT_EQ(root->IndexOf(file), 1);
    EXPECT_EQ(open->Parent(), file);

    edit->Add(open); // taken from File
    EXPECT_EQ(file->Count(), 0);
    EXPECT_EQ(open->Parent(), edit);
    // The tree is now root, Edit, Open, so putting root under Open would close a ring, with root
    // owned by its own grandchild.
    EXPECT_THROW(open->Add(root.get()), EInvalidOperation); // a menu inside itself
    // With three items the valid indexes are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(root->Items(3), EListError);

    // First and Edit remain, hence the count of 2. The file pointer is used afterwards just as a
    // value to search for and is not dereferenced.
    file->Free(); // leaves its parent
    EXPECT_EQ(root->IndexOf(file), -1);
    EXPECT_EQ(root->Count(), 2);
    // Edit and Open go with the root (the sanitizer checks that nothing is left).
}

TEST(MenuItems, ClickRunsTheHandlerOnlyWhenEnabled) {
    TOwned<TMenuItem> item(NewObject<TMenuItem>(nullptr));
    int clicks = 0;
    TObject* sender = nullptr;
    item->OnClick = TNotifyEvent::FromFunction([&](TObject* s) {
        ++clicks;
        sender = s;
    });
    item->Click();
    // The first click has already counted, so the second must leave clicks at 1.
    item->SetEnabled(false);
    item->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, item.get());
}

// Describes the menu in its display order, one string per action: a separator becomes "-", and the
// checked and disabled states are added as suffixes. A checked "Wrap" reads "Wrap (checked)".
std::vector<std::string> Entries(QMenu* menu) {
    std::vector<std::string> entries;
    for (QAction* action : menu->actions()) {
        std::string text = action->isSeparator() ? "-" : action->text().toStdString();
        if (action->isChecked()) text += " (checked)";
        if (!action->isEnabled()) text += " (disabled)";
        entries.push_back(text);
    }
    return entries;
}

TEST(PopupMenus, OpenAskTheOwnerFirstAndRunTheChosenItem) {
    TOwned<TPopupMenu> popup(NewObject<TPopupMenu>(nullptr));
    std::vector<std::string> log;
    TMenuItem* inches = Item("&Inches", popup->Items());
    TMenuItem* mm = Item("&Millimeters", popup->Items());
    Item("-", popup->Items());
    // An invisible item gets no entry at all, so five items give four strings and the positions
    // after it move up by one.
    Item("Hidden", popup->Items())->SetVisible(false);
    Item("&Off", popup->Items())->SetEnabled(false);
    for (TMenuItem* item : {inches, mm})
        item->OnClick = TNotifyEvent::FromFunction([&log](TObject* s) {
            log.push_back(static_cast<TMenuItem*>(s)->Caption().toStdString());
        });
    // The handler changes an item to prove the order: the check mark can show in the entries, and
    // "popup" can come first in the log, if OnPopup runs before the menu is read.
    popup->OnPopup = TNotifyEvent::FromFunction([&](TObject*) {
        log.push_back("popup");
        mm->SetChecked(true);
    });

    popup->Popup(10, 10);
    QMenu* menu = popup->PopupWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"&Inches", "&Millimeters (checked)", "-",
                                                       "&Off (disabled)"}));
    // Index 1 is Millimeters. Triggering the QAction takes the same path as a user's choice, down
    // to the item's OnClick.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "&Millimeters"}));
    menu->close();
}

// Items changed while the popup is open show their change there at once; an entry of a
// sub-menu disabled meanwhile does not run.
TEST(PopupMenus, AnOpenPopupFollowsItsItems) {
    TOwned<TPopupMenu> popup(NewObject<TPopupMenu>(nullptr));
    int deep = 0;
    TMenuItem* wrap = Item("&Wrap", popup->Items());
    TMenuItem* more = Item("&More", popup->Items());
    Item("&Deep", more)->OnClick = TNotifyEvent::FromFunction([&deep](TObject*) { ++deep; });
    popup->Popup(10, 10);
    QMenu* menu = popup->PopupWidget();
    ASSERT_NE(menu, nullptr);
    wrap->SetChecked(true);
    wrap->SetCaption(QStringLiteral("&Word Wrap"));
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"&Word Wrap (checked)", "&More"}));
    QMenu* sub = menu->actions().at(1)->menu();
    ASSERT_NE(sub, nullptr);
    // Emits by hand what Qt emits when the user opens the sub-menu, so that its entry can be
    // looked at without moving a mouse.
    Q_EMIT sub->aboutToShow();
    ASSERT_EQ(sub->actions().size(), 1);
    // The parent item is disabled while the sub-menu's own action still exists. Triggering that
    // action must therefore check the state again, and deep stays 0.
    more->SetEnabled(false);
    EXPECT_EQ(Entries(menu).at(1), "&More (disabled)");
    sub->actions().at(0)->trigger();
    EXPECT_EQ(deep, 0);
    menu->close();
}

TEST(PopupMenus, FreedWhileOpenLeavesNoActionBehind) {
    // A plain pointer rather than TOwned, because the test frees the popup itself halfway through.
    auto* popup = NewObject<TPopupMenu>(nullptr);
    int clicks = 0;
    Item("One", popup->Items())->OnClick =
        TNotifyEvent::FromFunction([&clicks](TObject*) { ++clicks; });
    popup->Popup(0, 0);
    QPointer<QMenu> menu = popup->PopupWidget();
    // Fetched before the Free below, since the popup cannot be asked for its widget afterwards.
    QAction* action = menu->actions().at(0);
    popup->Free();
    action->trigger(); // the menu is still there until its events are done
    EXPECT_EQ(clicks, 0);
    // Deferred deletions are sent explicitly because no event loop is running here to deliver
    // them. The QPointer turns null once the QMenu is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
}

// A dialog chosen from a menu runs its own event loop while Qt is still inside the menu's
// signal; the menu must outlive it, and go once the choice is done.
TEST(PopupMenus, AChosenItemsDialogCannotFreeTheMenuItRunsIn) {
    TOwned<TPopupMenu> popup(NewObject<TPopupMenu>(nullptr));
    QPointer<QMenu> shown;
    std::vector<bool> aliveAfterDialog;
    Item("Position...", popup->Items())->OnClick = TNotifyEvent::FromFunction([&](TObject*) {
        TOwned<TForm> dialog(NewObject<TForm>(nullptr));
        // Fires inside the loop that ShowModal runs. Capturing dialog by reference holds because
        // ShowModal returns after this has set the modal result.
        QTimer::singleShot(30, [&dialog] {
            QTest::mouseClick(dialog->Widget(), Qt::LeftButton); // the user clicks OK
            dialog->SetModalResult(mrOk);
        });
        dialog->ShowModal();
        aliveAfterDialog.push_back(!shown.isNull());
    });
    // Three rounds show that the popup can open again after its earlier menu was deleted. Each
    // round adds one entry to aliveAfterDialog.
    for (int round = 0; round < 3; ++round) {
        popup->Popup(10, 10);
        shown = popup->PopupWidget();
        ASSERT_NE(shown, nullptr);
        // Return chooses the active action, so one has to be made active first.
        shown->setActiveAction(shown->actions().at(0));
        QTest::keyClick(shown, Qt::Key_Return); // chosen as the user does: the menu hides first
        QCoreApplication::processEvents();
        // By now the handler and its dialog have returned, so the deletion that had to wait can go
        // through.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown.isNull()) << "the menu stays after its choice";
    }
    EXPECT_EQ(aliveAfterDialog, std::vector<bool>(3, true));
}

} // namespace
