// What the designer window shows around the workspace, on the receipt of the real main
// window: the docks' Toolbars menu, the View menu after a language change, the Data Tree's
// tabs and its Layout tab, the horizontal ruler's length and the preview's text at each zoom.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/ruler.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/autolayoutmanager.h"
#include "designer/tools/trees/datatreewindow.h"
#include "platform/core/classes.h"
#include "platform/core/rounding.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "report/engine/devices/screendevice.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/preview.h"
#include "report/preview/viewer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace designer_views_test {

TppToolbarManager* ViewsToolsOf(TppDesignerWindow* window) {
    auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
    return link ? link->Manager() : nullptr;
}

// The texts of the open popup menu's entries, separators left out; "*" marks a checked one.
QStringList OpenMenuEntries(TPopupMenu* menu) {
    QStringList entries;
    QMenu* open = menu->PopupWidget();
    if (!open || !open->isVisible()) return entries;
    for (QAction* action : open->actions())
        if (!action->isSeparator())
            entries << (action->isChecked() ? QStringLiteral("*") : QString()) + action->text();
    return entries;
}

// A right click (press, then release) at a point of a widget, as the mouse gives it.
void RightClickOn(QWidget* widget, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

using DesignerViews = MainWindowTest;

// --- docks ---------------------------------------------------------------------------------------

// Every dock gives the Toolbars menu; a right click on the empty part of the top dock, on a
// docked toolbar or on one of its buttons opens it with the View menu's entries, each checked
// as its toolbar or window shows, and an entry chosen there shows its toolbar.
TEST_F(DesignerViews, TheDocksAndTheirToolbarsOpenTheToolbarsMenu) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppToolbarManager* tools = ViewsToolsOf(window);
        ASSERT_NE(tools, nullptr);
        TPopupMenu* menu = tools->ToolbarsPopup();
        for (const char* name :
             {"dckDesignTop", "dckDesignBottom", "dckDesignLeft", "dckDesignRight"}) {
            auto* dock = dynamic_cast<TWinControl*>(window->FindComponent(QLatin1String(name)));
            ASSERT_NE(dock, nullptr) << name;
            EXPECT_EQ(dock->PopupMenu(), menu) << name;
        }
        QStringList viewEntries;
        TMenuItem* toolbars = window->FindMenuItem(QStringLiteral("mniViewToolbars"));
        ASSERT_NE(toolbars, nullptr);
        for (int i = 0; i < toolbars->Count(); ++i)
            if (toolbars->Items(i)->Caption() != QLatin1String("-"))
                viewEntries << toolbars->Items(i)->Caption();
        ASSERT_EQ(viewEntries.size(), 12);

        auto* top =
            dynamic_cast<TWinControl*>(window->FindComponent(QStringLiteral("dckDesignTop")));
        TppToolbar* palette = tools->FindToolbar(QStringLiteral("Standard Components"));
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(palette->HostDockSite(), top);
        TControl* button = palette->Controls(0);
        struct Row {
            const char* What;
            QWidget* Widget;
            QPoint At;
        };
        const Row rows[] = {
            {"the dock's empty part", top->Widget(), QPoint(top->Width() - 5, 5)},
            {"the docked toolbar", palette->Widget(), QPoint(palette->Width() - 3, 3)},
            {"a button of the toolbar", dynamic_cast<TWinControl*>(button)->Widget(), QPoint(5, 5)},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.What);
            RightClickOn(row.Widget, row.At);
            QStringList shown = OpenMenuEntries(menu);
            ASSERT_EQ(shown.size(), viewEntries.size())
                << shown.join(QLatin1Char('|')).toStdString();
            for (int i = 0; i < shown.size(); ++i) {
                const bool checked = shown[i].startsWith(QLatin1Char('*'));
                EXPECT_EQ(checked ? shown[i].mid(1) : shown[i], viewEntries[i]);
                // Only the palette toolbars show on a fresh start.
                EXPECT_EQ(checked, viewEntries[i].endsWith(QLatin1String("Components")))
                    << viewEntries[i].toStdString();
            }
            menu->PopupWidget()->hide();
        }

        // "Format", chosen in the dock's menu, shows the Format toolbar.
        TppToolbar* format = tools->FindToolbar(QStringLiteral("Format"));
        ASSERT_FALSE(format->Visible());
        RightClickOn(top->Widget(), QPoint(top->Width() - 5, 5));
        ASSERT_NE(menu->PopupWidget(), nullptr);
        QAction* entry = nullptr;
        for (QAction* action : menu->PopupWidget()->actions())
            if (action->text() == format->Caption()) entry = action;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        menu->PopupWidget()->hide();
        EXPECT_TRUE(format->Visible());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// --- language ------------------------------------------------------------------------------------

// Language modules of the German code holding the View menu's captions.
class GermanModules {
public:
    GermanModules() {
        hadDir_ = qEnvironmentVariableIsSet("RL_LANGUAGE_DIR");
        savedDir_ = qgetenv("RL_LANGUAGE_DIR");
        const QByteArray texts = "155\tAnsicht\n499\tSymbolleisten\n158\t&Lineale\n";
        for (const char* name : {"qxPrint.deu", "qxIDE.deu"}) {
            QFile file(dir_.filePath(QLatin1String(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(texts);
        }
        qputenv("RL_LANGUAGE_DIR", dir_.path().toUtf8());
    }
    ~GermanModules() {
        ppResourceManager()->SetLanguage(lgDefault);
        if (hadDir_)
            qputenv("RL_LANGUAGE_DIR", savedDir_);
        else
            qunsetenv("RL_LANGUAGE_DIR");
    }
    GermanModules(const GermanModules&) = delete;
    GermanModules& operator=(const GermanModules&) = delete;

private:
    QTemporaryDir dir_;
    QByteArray savedDir_;
    bool hadDir_ = false;
};

// The View menu on the menu bar: its title and the texts of its entries as the user sees them.
QStringList ViewMenuTexts(TppDesignerWindow* window) {
    QStringList texts;
    QMenuBar* bar = window->MenuBar();
    if (!bar || bar->actions().size() < 3) return texts;
    QAction* view = bar->actions().at(2);
    texts << view->text();
    if (QMenu* menu = view->menu()) {
        // Filled as it opens.
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) texts << action->text();
    }
    return texts;
}

// The report's language changes the whole View menu, its Toolbars entry too, and back.
TEST_F(DesignerViews, ViewToolbarsTakesTheReportsLanguage) {
    GermanModules modules;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        QStringList english = ViewMenuTexts(window);
        ASSERT_GE(english.size(), 3);
        EXPECT_EQ(english.mid(0, 3), (QStringList{"&View", "Toolbars", "&Rulers"}));
        Receipt()->SetLanguage(lgGerman);
        QApplication::processEvents();
        EXPECT_EQ(ViewMenuTexts(window).mid(0, 3),
                  (QStringList{"Ansicht", "Symbolleisten", "&Lineale"}));
        EXPECT_EQ(window->FindMenuItem(QStringLiteral("mniViewToolbars"))->Caption(),
                  QStringLiteral("Symbolleisten"));
        Receipt()->SetLanguage(lgDefault);
        QApplication::processEvents();
        EXPECT_EQ(ViewMenuTexts(window), english);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    Receipt()->SetLanguage(lgDefault);
}

// --- the Data Tree ------------------------------------------------------------------------------

TControlRect ViewsBounds(const TControl* c) {
    return c->BoundsRect();
}

bool ViewsOverlap(const TControlRect& a, const TControlRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Pixels of a row of the picture, from left to right (right excluded), in the line's colour.
int LinePixels(const QImage& image, int y, int left, int right, QRgb line) {
    int count = 0;
    for (int x = left; x < right; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (line & 0xFFFFFF)) ++count;
    return count;
}

// The Data Tree's tabs run along its bottom; its Layout tab, chosen as the user does, places
// its controls as laid out: each caption whole in its own bounds, the font captions clear of
// the grid boxes and of the font buttons, and the titles standing on the frame lines, which
// stop at their text.
TEST_F(DesignerViews, TheDataTreeHasItsTabsBelowAndItsLayoutTabInItsFrames) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        auto* tree = dynamic_cast<TppDataTreeWindow*>(
            ViewsToolsOf(window)->FindToolWindow(QStringLiteral("DataTree")));
        ASSERT_NE(tree, nullptr);
        tree->Show();
        QApplication::processEvents();
        TPageControl* pages = nullptr;
        for (TControl* c : tree->FormControls())
            if (auto* p = dynamic_cast<TPageControl*>(c)) pages = p;
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->TabPosition(), tpBottom);
        QTabBar* bar = pages->Widget()->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->shape(), QTabBar::RoundedSouth);
        EXPECT_EQ(bar->geometry().bottom(), pages->Widget()->height() - 1);
        // The sheets fill the rest, above the tabs.
        TTabSheet* data = pages->Pages(0);
        EXPECT_EQ(data->Top(), 0);
        EXPECT_LT(data->Top() + data->Height(), bar->geometry().center().y());
        EXPECT_GT(data->Height(), pages->Height() - bar->height() - 4);

        ASSERT_TRUE(pages->SelectPage(pages->Pages(1)));
        QApplication::processEvents();
        TppAutoLayoutManager* layout = tree->LayoutManager();
        ASSERT_NE(layout, nullptr);
        std::vector<TWinControl*> captioned{layout->AllButton(), layout->LabelsButton(),
                                            layout->FieldsButton(), layout->LabelGridBox(),
                                            layout->FieldGridBox()};
        for (TWinControl* c : captioned)
            EXPECT_LE(c->Widget()->sizeHint().width(), c->Width()) << c->ClassName().toStdString();
        struct Pair {
            TLabel* Caption;
            TCheckBox* Grid;
            TControl* Button;
        };
        for (const Pair& p :
             {Pair{layout->LabelFontCaption(), layout->LabelGridBox(), layout->LabelFontButton()},
              Pair{layout->FieldFontCaption(), layout->FieldGridBox(),
                   layout->FieldFontButton()}}) {
            EXPECT_EQ(p.Caption->Left(), 112);
            EXPECT_FALSE(ViewsOverlap(ViewsBounds(p.Caption), ViewsBounds(p.Grid)));
            EXPECT_LE(p.Caption->Left() + p.Caption->Width(), p.Button->Left());
        }

        // The sheet as painted: the frame's top line (y 5) and the separators (y 51, 85) run
        // across the sheet but stop at the titles standing on them.
        TWinControl* sheet = pages->Pages(1);
        const QImage image = sheet->Widget()->grab().toImage();
        const QRgb line = image.pixel(150, 51);
        ASSERT_NE(line & 0xFFFFFF, image.pixel(150, 40) & 0xFFFFFF) << "no separator at y 51";
        struct Title {
            const char* What;
            int Y;
            TWinControl* Control;
        };
        const Title titles[] = {{"Create", 5, tree->LayoutManager()->AllButton()->Parent()},
                                {"Labels", 51, layout->LabelsButton()},
                                {"Fields", 85, layout->FieldsButton()}};
        for (const Title& t : titles) {
            SCOPED_TRACE(t.What);
            EXPECT_GT(LinePixels(image, t.Y, 120, 160, line), 30) << "the line is not drawn";
        }
        for (const Title& t : {titles[1], titles[2]}) {
            const TControlRect r = ViewsBounds(t.Control);
            EXPECT_LT(LinePixels(image, t.Y, r.Left + 2, r.Right, line), 3)
                << t.What << ": the line runs through the title";
        }
        EXPECT_LT(LinePixels(image, 5, 12, 30, line), 3) << "the frame runs through \"Create\"";
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// --- the ruler -----------------------------------------------------------------------------------

// How far the horizontal ruler's scale reaches from the page's left edge, in pixels.
int RulerReach(TppDesignerWindow* window) {
    TppRuler* ruler = window->HorizontalRuler();
    return ruler->ScrollOffset() + ruler->Width();
}

// The ruler ends where the workspace's scroll range ends (less the scroll bar), a little
// beyond the page: so on opening, after a band is added, after Rulers off and on and after
// a cancelled wizard, whatever the window's width.
TEST_F(DesignerViews, TheHorizontalRulerEndsBesideThePageAfterEachStep) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        QApplication::processEvents();
        const int page = window->Workspace()->Width();
        const int ppi = Screen()->PixelsPerInch();
        const int reach = RulerReach(window);
        EXPECT_GE(reach, page);
        EXPECT_LE(reach, page + ppi)
            << "the ruler reaches " << reach << " pixels, the page " << page;
        auto step = [&](const char* what, const std::function<void()>& act) {
            act();
            QApplication::processEvents();
            EXPECT_EQ(RulerReach(window), reach) << "after " << what;
        };
        step("a wider window", [&] { window->SetWidth(window->Width() + 400); });
        step("Report > Title",
             [&] { window->FindMenuItem(QStringLiteral("mniReportTitle"))->Click(); });
        step("Rulers off and on", [&] {
            TMenuItem* rulers = window->FindMenuItem(QStringLiteral("mniViewRulers"));
            rulers->Click();
            ASSERT_FALSE(window->HorizontalRulerPanel()->Visible());
            rulers->Click();
            ASSERT_TRUE(window->HorizontalRulerPanel()->Visible());
        });
        step("a cancelled report wizard", [&] {
            ModalDriver answers(QStringLiteral("Report Wizard"), {[](QWidget* dialog) {
                                    auto* cancel = dialog->findChild<QAbstractButton*>(
                                        QStringLiteral("btnCancel"));
                                    ASSERT_NE(cancel, nullptr);
                                    QTest::mouseClick(cancel, Qt::LeftButton);
                                }});
            window->RunNewReportWizard(GetClass(QStringLiteral("TppReportWizard")));
            EXPECT_TRUE(answers.Done());
        });
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// --- the preview ---------------------------------------------------------------------------------

// Rows of the page bitmap inside the rectangle that hold dark pixels.
int InkRows(const QImage& image, const TRect& r) {
    int rows = 0;
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, image.height()); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

// A receipt whose texts all use one font (Arial 10, the designer's default), shown at whole
// page, 100 % and page width in a row by the preview's buttons: each zoom draws the text at
// its own scale. The label "Original" is as tall on the page as the zoom makes it, and every
// text of the page is drawn with its font height times the zoom.
TEST_F(DesignerViews, ThePreviewDrawsTextAtEveryZoomsScale) {
    TOwned<TFont> common(NewObject<TFont>());
    common->SetName(QStringLiteral("Arial"));
    common->SetSize(10);
    for (int b = 0; b < Receipt()->BandCount(); ++b)
        for (int i = 0; i < Receipt()->Bands(b)->GetObjectCount(); ++i)
            if (TppComponent* c = Receipt()->Bands(b)->GetObjects(i); c->HasFont())
                c->SetFont(common.get());
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        // Tall enough for the whole page at about three quarters.
        window->SetWidth(1100);
        window->SetHeight(1000);
        window->PageControl()->SelectPage(window->PreviewSheet());
        ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
        auto* preview = dynamic_cast<TppPreview*>(window->Preview());
        ASSERT_NE(preview, nullptr);
        TppViewer* viewer = preview->Viewer();
        ASSERT_NE(viewer, nullptr);
        TppScreenDevice* device = viewer->ScreenDevice();
        ASSERT_TRUE(QTest::qWaitFor([&] { return device->GetPage()->GetDrawCommandCount() > 0; }));

        struct Zoom {
            const char* What;
            int Button;
        };
        // The preview's tool buttons: 3 whole page, 5 100 %, 4 page width.
        const Zoom zooms[] = {{"whole page", 3}, {"100 %", 5}, {"page width", 4}};
        double inkAt100 = 0;
        std::vector<std::pair<double, int>> seen;
        for (const Zoom& zoom : zooms) {
            SCOPED_TRACE(zoom.What);
            preview->ToolButton(zoom.Button)->Click();
            QApplication::processEvents();
            const double scale = device->VerticalZoom();
            TppPage* page = device->GetPage();
            TppDrawText* original = nullptr;
            int texts = 0;
            for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
                auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i));
                if (!text || text->Angle() != 0) continue;
                ++texts;
                if (text->Text() == QLatin1String("Original") && !original) original = text;
                const int want = RoundHalfEven(text->Font()->Height() * scale);
                EXPECT_EQ(text->ScreenFontHeight(), want == 0 ? -1 : want)
                    << text->Text().toStdString() << " at " << scale;
            }
            ASSERT_GT(texts, 30);
            ASSERT_NE(original, nullptr);
            const int ink = InkRows(device->PageBitmap()->Image(), original->GetDrawRect());
            seen.emplace_back(scale, ink);
            if (zoom.Button == 5) inkAt100 = ink;
        }
        ASSERT_GT(inkAt100, 5);
        ASSERT_NE(seen[0].first, seen[2].first);
        for (const auto& [scale, ink] : seen)
            EXPECT_NEAR(ink, inkAt100 * scale, 2.0) << "at " << scale << " the text is " << ink
                                                    << " pixels high, " << inkAt100 << " at 100 %";
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

} // namespace designer_views_test
