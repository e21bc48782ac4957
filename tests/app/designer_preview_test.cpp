// The designer's Preview tab on the receipt of the real main window, as the user sees it: a
// bar code whose data is too wide says so while it is designed and not again over the
// preview's progress; the outline's right-click menu comes up on the outline and on the
// page, and its entries work; the disabled page buttons show their own grey glyphs.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "platform/ui/buttons.h"
#include "platform/ui/tabs.h"
#include "report/components/barcode/barcode.h"
#include "report/engine/devices/screendevice.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"
#include "report/preview/outlineviewer.h"
#include "report/preview/preview.h"
#include "report/preview/previewoutline.h"
#include "report/preview/viewer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class DesignerPreview : public MainWindowTest {
protected:
    // act runs in the designer that Open shows, which closes afterwards; act ran to its end.
    void InOpenedDesigner(const std::function<void(TppDesignerWindow*)>& act) {
        bool ran = false;
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            act(window);
            ran = !HasFatalFailure();
        }));
        ClickOpen();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(ran);
    }
};

// Whether the preview's page is drawn and nothing generates any more.
bool PageShown(TppPreview* preview) {
    return QTest::qWaitFor([preview] {
        return preview->Viewer()->ScreenDevice()->GetPage()->GetDrawCommandCount() > 0 &&
               !preview->Viewer()->Busy();
    });
}

// The Preview tab chosen, its first page drawn: the preview, none after a failure noted.
TppPreview* ShowPreviewTab(TppDesignerWindow* window) {
    window->PageControl()->SelectPage(window->PreviewSheet());
    auto* preview = dynamic_cast<TppPreview*>(window->Preview());
    if (!preview || !PageShown(preview)) {
        ADD_FAILURE() << "no preview page shown";
        return nullptr;
    }
    return preview;
}

// The right-click menu at point of widget (its own pixels), as the window system gives it:
// the press, then the context menu event, to the widget under the point.
QMenu* OpenMenuAt(QWidget* widget, QPoint point) {
    QWidget* under = widget->childAt(point);
    QWidget* target = under ? under : widget;
    const QPoint local = target->mapFrom(widget, point);
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, local);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, local);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList MenuEntryTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text().remove(QLatin1Char('&'));
    return texts;
}

void ChooseFromOpenMenu(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')) == text) {
            ASSERT_TRUE(action->isEnabled()) << text.toStdString();
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

// 2,000 "A"s in a Code 39 bar code are wider than any device draws. Typed in the designer
// the bar code says so once; the preview that follows prints the report, and a printing
// report shows no message: no box over "Drawing page 1 of ...".
TEST_F(DesignerPreview, ABarCodeTooWideSaysSoWhenTypedAndNotInThePreview) {
    QStringList said;
    const TMessageHandler before = TMessageService::SetHandler([&](const TMessageRequest& r) {
        said << r.Text;
        return static_cast<int>(mrOk);
    });
    const auto restore = qScopeGuard([&] { TMessageService::SetHandler(before); });
    InOpenedDesigner([&](TppDesignerWindow* window) {
        auto* barCode =
            dynamic_cast<TppBarCode*>(PlaceFromPalette(window, "TppBarCode", QPoint(40, 40)));
        ASSERT_NE(barCode, nullptr);
        barCode->SetData(QString(2000, QLatin1Char('A')));
        ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(said.first().startsWith(QStringLiteral("The bar code is too wide: at ")))
            << said.first().toStdString();
        said.clear();

        TppPreview* preview = ShowPreviewTab(window);
        ASSERT_NE(preview, nullptr);
        TppPage* page = preview->Viewer()->ScreenDevice()->GetPage();
        bool drawn = false;
        for (int i = 0; i < page->GetDrawCommandCount(); ++i)
            drawn =
                drawn || page->GetDrawCommand(i)->ClassName() == QLatin1String("TppDrawBarCode");
        EXPECT_TRUE(drawn) << "the page holds no bar code";
        // Pages drawn again (another zoom) stay as quiet.
        preview->ToolButton(5)->Click();
        QTest::qWait(100);
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
    });
}

// The receipt builds an outline: the preview shows it, also after its pages were made
// afresh, and a right click on it, or on the page, brings the outline's menu. Collapse and
// Expand fold and open its entries, Hide hides it, and the menu on the page then offers
// Show, which brings it back.
TEST_F(DesignerPreview, TheOutlinesMenuComesUpOnTheOutlineAndOnThePageAndItsEntriesWork) {
    InOpenedDesigner([&](TppDesignerWindow* window) {
        TppPreview* preview = ShowPreviewTab(window);
        ASSERT_NE(preview, nullptr);
        // The pages made afresh, as the preview's Search Data does after its dialog: the
        // viewer's reset clears the outline, which stays shown.
        preview->Viewer()->RegenerateReport();
        ASSERT_TRUE(PageShown(preview));
        auto* outline = dynamic_cast<TppOutlineViewer*>(preview->OutlineViewer()->OutlineControl());
        ASSERT_NE(outline, nullptr);
        ASSERT_TRUE(outline->GetShowOutline());
        auto* tree = static_cast<QTreeWidget*>(outline->Widget());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->topLevelItemCount() > 0; }));
        QTreeWidgetItem* top = tree->topLevelItem(0);
        ASSERT_GT(top->childCount(), 0) << "the outline has no entries under its report";
        const QPoint onEntry = tree->visualItemRect(top).center();

        QMenu* menu = OpenMenuAt(tree->viewport(), onEntry);
        ASSERT_NE(menu, nullptr) << "no menu on the outline";
        EXPECT_EQ(MenuEntryTexts(menu),
                  (QStringList{QStringLiteral("Hide Outline"), QStringLiteral("Expand Outline"),
                               QStringLiteral("Collapse Outline")}));
        menu->close();
        QApplication::processEvents();

        // One report entry at the top: its children fold, and Expand opens everything.
        top->child(0)->setExpanded(true);
        menu = OpenMenuAt(tree->viewport(), onEntry);
        ASSERT_NE(menu, nullptr);
        ChooseFromOpenMenu(menu, QStringLiteral("Collapse Outline"));
        tree->collapseItem(top);
        menu = OpenMenuAt(tree->viewport(), tree->visualItemRect(top).center());
        ASSERT_NE(menu, nullptr);
        ChooseFromOpenMenu(menu, QStringLiteral("Expand Outline"));
        EXPECT_TRUE(top->isExpanded());

        menu = OpenMenuAt(tree->viewport(), tree->visualItemRect(top).center());
        ASSERT_NE(menu, nullptr);
        ChooseFromOpenMenu(menu, QStringLiteral("Hide Outline"));
        EXPECT_FALSE(outline->GetShowOutline());
        EXPECT_FALSE(tree->isVisible());

        QWidget* page = preview->Viewer()->Widget();
        menu = OpenMenuAt(page, page->rect().center());
        ASSERT_NE(menu, nullptr) << "no menu on the page";
        const QList<QAction*> entries = menu->actions();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0]->text().remove(QLatin1Char('&')), QStringLiteral("Show Outline"));
        EXPECT_FALSE(entries[1]->isEnabled());
        EXPECT_FALSE(entries[2]->isEnabled());
        ChooseFromOpenMenu(menu, QStringLiteral("Show Outline"));
        EXPECT_TRUE(outline->GetShowOutline());
        EXPECT_TRUE(tree->isVisible());
    });
}

// The receipt has one page: the four page buttons are disabled, and each shows the right
// half of its glyph as drawn, grey 8421504 ($808080), not a picture the toolkit washed out.
TEST_F(DesignerPreview, DisabledPageButtonsShowTheirOwnGreyGlyph) {
    InOpenedDesigner([&](TppDesignerWindow* window) {
        TppPreview* preview = ShowPreviewTab(window);
        ASSERT_NE(preview, nullptr);
        for (int action : {6, 7, 8, 9}) {
            SCOPED_TRACE(action);
            TSpeedButton* button = preview->ToolButton(action);
            ASSERT_FALSE(button->Enabled());
            const QImage shown = button->Widget()->grab().toImage();
            int grey = 0;
            int washed = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb c = shown.pixel(x, y) & 0xFFFFFF;
                    grey += c == 0x808080;
                    washed += c == 0xADADAD;
                }
            EXPECT_GT(grey, 10);
            EXPECT_EQ(washed, 0);
        }
    });
}

} // namespace
