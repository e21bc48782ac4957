// Open and Save on "Vantorin.rtm" in the current directory, their failures, and the
// question about unsaved changes when the window closes or Open would replace them.

#include "app_fixtures.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "report/components/text/customtext.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"
#include "report/model/template/customtemplate.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

int ToScreen(int thousandths, int axis) {
    return static_cast<int>(ppMMThousandthsToUnits(thousandths, utScreenPixels, axis, nullptr));
}

const QString kStoredTemplate = QStringLiteral("C:\\Receipts\\Layouts\\rptReceipt01.rtm");

class OpenAndSave : public MainWindowTest {
protected:
    TppComponent* Part(const char* name) const {
        return dynamic_cast<TppComponent*>(form->FindComponent(QLatin1String(name)));
    }
    QString TemplateName() const { return Receipt()->Template()->FileName(); }
    static void MakeReadOnly(const QString& path) {
        ASSERT_TRUE(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
};

TEST_F(OpenAndSave, OpenWithoutAFileShowsTheBuiltInLayoutInTheDesigner) {
    ASSERT_FALSE(QFile::exists(TemplateFile()));
    const QByteArray before = LayoutBytes();
    int shown = 0;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        EXPECT_EQ(window->MainReport(), Receipt());
        TppBand* header = Receipt()->Bands(0);
        // Every component stands on the workspace where its bounds say; an auto-sized text
        // at the size it measures itself to here, as it prints.
        for (int i = 0; i < header->GetObjectCount(); ++i) {
            TppComponent* component = header->GetObjects(i);
            TppDesignControl* control = window->ControlManager()->FindDesignControl(component);
            ASSERT_NE(control, nullptr) << component->Name().toStdString();
            int left = component->mmLeft(), width = component->mmWidth();
            TRect measured;
            auto* text = dynamic_cast<TppCustomText*>(component);
            if (text && text->CalcAutoSizeBounds(measured)) {
                left = measured.Left;
                width = measured.Right;
            }
            EXPECT_EQ(control->Left(), ToScreen(left, 0)) << component->Name().toStdString();
            EXPECT_EQ(control->Width(), ToScreen(width, 0)) << component->Name().toStdString();
            ++shown;
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(shown, 41);
    // Nothing was loaded: the layout and its template name are the built-in ones.
    EXPECT_TRUE(LayoutBytes() == before);
    EXPECT_EQ(TemplateName(), kStoredTemplate);
}

TEST_F(OpenAndSave, SaveWritesTheLayoutEvenUnchangedAndItLoadsBackEqual) {
    ClickSave();
    ASSERT_TRUE(QFile::exists(TemplateFile()));
    EXPECT_EQ(TemplateName(), ".\\Vantorin.rtm");
    EXPECT_TRUE(ReadAll(TemplateFile()) == LayoutBytes());

    // Moved and saved, moved again and not saved: Open (dropping the unsaved move) brings
    // back exactly the saved layout.
    TppComponent* amount = Part("ppLabReceiptAmount");
    amount->SetBounds(50000, 100000, amount->mmWidth(), amount->mmHeight());
    ClickSave();
    EXPECT_FALSE(Receipt()->Modified());
    const QByteArray saved = LayoutBytes();
    EXPECT_TRUE(ReadAll(TemplateFile()) == saved);
    amount->SetBounds(1000, 2000, amount->mmWidth(), amount->mmHeight());
    Receipt()->SetModified(true);

    QString question;
    ModalDriver user({Answer(mbNo, &question), InDesigner(form, [&](TppDesignerWindow*) {
                          EXPECT_EQ(Part("ppLabReceiptAmount")->mmLeft(), 50000);
                      })});
    ClickOpen();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(question, "Save changes to .\\Vantorin.rtm ?");
    EXPECT_TRUE(LayoutBytes() == saved);
    EXPECT_EQ(Part("ppLabReceiptAmount")->mmTop(), 100000);
    EXPECT_FALSE(Receipt()->Modified());
}

TEST_F(OpenAndSave, OpenAndSaveUseTheFileOfTheCurrentDirectory) {
    ClickSave();
    const QByteArray first = ReadAll(TemplateFile());
    QTemporaryDir other;
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    // Another layout saved in the other directory leaves the first file alone.
    Part("ppLabel210")->SetCaption(QStringLiteral("Copy"));
    ClickSave();
    EXPECT_TRUE(ReadAll(TemplateFile()) == first);
    EXPECT_TRUE(ReadAll(other.path() + QStringLiteral("/Vantorin.rtm")).contains("Copy"));
}

// A file that cannot be read as a template: Open names the file and says why in the
// standard error box, the designer stays closed, and the layout in memory stays as it was,
// its modified mark included: unsaved edits stay marked, an unchanged layout stays
// unchanged (closing then asks nothing and leaves the damaged file alone).
TEST_F(OpenAndSave, ADamagedFileReachesTheErrorBoxAndChangesNothing) {
    ClickSave();
    const QByteArray good = ReadAll(TemplateFile());
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Message;
    };
    const Case files[] = {
        {"not a template", QByteArray("receipt layout, handwritten\n"), "Invalid Template Format"},
        {"cut short", good.left(good.size() / 2), "Stream read error"},
    };
    enum class Before {
        Edited,
        Unchanged,
        UnchangedAfterTheDesigner
    };
    for (Before before : {Before::Edited, Before::Unchanged, Before::UnchangedAfterTheDesigner}) {
        SCOPED_TRACE(static_cast<int>(before));
        if (before == Before::Edited) {
            Part("ppLabel192")->SetCaption(QStringLiteral("Duplicate copy"));
            Receipt()->SetModified(true);
        } else {
            Receipt()->SetModified(false);
        }
        if (before == Before::UnchangedAfterTheDesigner) {
            WriteAll(TemplateFile(), good);
            ModalDriver user(InDesigner(form, nullptr));
            ClickOpen();
            ASSERT_TRUE(user.Done());
            ASSERT_FALSE(Receipt()->Modified());
        }
        const bool designerBefore = DesignerWindow() != nullptr;
        const QByteArray layout = LayoutBytes();
        for (const Case& c : files) {
            SCOPED_TRACE(c.Name);
            WriteAll(TemplateFile(), c.Bytes);
            QString error;
            std::vector<ModalDriver::Step> steps;
            if (before == Before::Edited) steps.push_back(Answer(mbNo));
            steps.push_back(Answer(mbOK, &error));
            ModalDriver user(steps);
            ClickOpen();
            EXPECT_TRUE(user.Done());
            EXPECT_TRUE(error.startsWith(QStringLiteral(".\\Vantorin.rtm: ")))
                << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String(c.Message))) << error.toStdString();
            EXPECT_FALSE(error.contains(QStringLiteral("Tpp"))) << error.toStdString();
            EXPECT_EQ(DesignerWindow() != nullptr, designerBefore);
            if (DesignerWindow()) {
                EXPECT_FALSE(DesignerWindow()->Visible());
            }
            EXPECT_TRUE(LayoutBytes() == layout);
            EXPECT_EQ(Receipt()->Modified(), before == Before::Edited);
        }
    }
    // Unchanged: the window closes without a question, and the damaged file stays.
    const QByteArray damaged = ReadAll(TemplateFile());
    form->Widget()->close();
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(ReadAll(TemplateFile()) == damaged);
}

// A faulty property in the file: Open offers to skip it (nothing else works in the
// background), and either skips it and shows the designer, or fails and changes nothing.
TEST_F(OpenAndSave, AFaultyPropertyIsOfferedToBeSkipped) {
    ClickSave();
    QByteArray bytes = ReadAll(TemplateFile());
    // The first label's caption under a name no class knows.
    const qsizetype at = bytes.indexOf(QByteArray("\x07"
                                                  "Caption"));
    ASSERT_GT(at, 0);
    bytes.replace(at, 8,
                  QByteArray("\x07"
                             "Captiox"));
    WriteAll(TemplateFile(), bytes);
    TppComponent* first = Receipt()->Bands(0)->GetObjects(0);
    const QString name = first->Name();
    const QString caption = PropText(first, QStringLiteral("Caption"));
    const QByteArray layout = LayoutBytes();
    ASSERT_FALSE(Receipt()->Modified());

    struct Case {
        const char* Button;
        bool Loads;
    };
    for (const Case& c : {Case{"btnCancel", false}, Case{"btnIgnore", true}}) {
        SCOPED_TRACE(c.Button);
        QString asked;
        QString error;
        int labels = 0;
        std::vector<ModalDriver::Step> steps{PressInDialog(c.Button, &asked)};
        if (c.Loads)
            steps.push_back(InDesigner(form, [&](TppDesignerWindow* window) {
                labels = window->MainReport()->Bands(0)->GetObjectCount();
            }));
        else
            steps.push_back(Answer(mbOK, &error));
        ModalDriver user(steps);
        ClickOpen();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(asked.contains(QStringLiteral("Property Captiox does not exist")))
            << asked.toStdString();
        EXPECT_TRUE(asked.endsWith(QStringLiteral("Ignore the error and continue?")));
        EXPECT_FALSE(Receipt()->Modified());
        TppComponent* now = Receipt()->Bands(0)->GetObjects(0);
        if (c.Loads) {
            EXPECT_EQ(labels, 41);
            EXPECT_EQ(now->Name(), name);
            EXPECT_NE(PropText(now, QStringLiteral("Caption")), caption);
        } else {
            EXPECT_TRUE(error.startsWith(QStringLiteral(".\\Vantorin.rtm: ")))
                << error.toStdString();
            EXPECT_TRUE(LayoutBytes() == layout);
            EXPECT_EQ(now, first) << "the same objects";
        }
    }
}

TEST_F(OpenAndSave, AReadOnlyFileReachesTheErrorBoxAndLosesNothing) {
    ClickSave();
    const QByteArray saved = ReadAll(TemplateFile());
    MakeReadOnly(TemplateFile());
    Part("ppLabel192")->SetCaption(QStringLiteral("Duplicate copy"));
    Receipt()->SetModified(true);
    const QByteArray edited = LayoutBytes();

    QString error;
    ModalDriver user(Answer(mbOK, &error));
    ClickSave();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(error, ".\\Vantorin.rtm: File is read-only.");
    EXPECT_TRUE(ReadAll(TemplateFile()) == saved);
    EXPECT_TRUE(LayoutBytes() == edited);
    EXPECT_TRUE(Receipt()->Modified());
}

// A Save that fails on a layout nobody changed leaves it unchanged: closing asks nothing.
TEST_F(OpenAndSave, ASaveThatFailsLeavesAnUnchangedLayoutUnchanged) {
    ClickSave();
    MakeReadOnly(TemplateFile());
    // The designer once shown, and closed with nothing done; Open loaded the file.
    ModalDriver look(InDesigner(form, nullptr));
    ClickOpen();
    ASSERT_TRUE(look.Done());
    ASSERT_FALSE(Receipt()->Modified());

    QString error;
    ModalDriver failed(Answer(mbOK, &error));
    ClickSave();
    EXPECT_TRUE(failed.Done());
    EXPECT_EQ(error, ".\\Vantorin.rtm: File is read-only.");
    EXPECT_FALSE(Receipt()->Modified());

    QString question;
    ModalDriver asked(Answer(mbCancel, &question));
    form->Widget()->close();
    EXPECT_EQ(question, QString());
    EXPECT_FALSE(form->Visible());
}

// Closing the window with a layout edited in the designer and not saved.
// A layout that the designer's File menu put into the receipt (a wizard from File > New,
// New Report, a template read by File > Open) lives only in the main window until Save: it
// counts as a change, and closing the main window asks about it.
TEST_F(OpenAndSave, ALayoutMadeOrOpenedInTheDesignerIsAskedAboutOnClose) {
    ClickSave();
    // Another layout to open: the receipt with one caption changed.
    const QString other = QDir::current().filePath(QStringLiteral("other.rtm"));
    Part("ppLabel192")->SetCaption(QStringLiteral("Second copy"));
    WriteAll(other, LayoutBytes());
    {
        // The saved receipt again.
        ModalDriver reopen(InDesigner(form, nullptr));
        ClickOpen();
        ASSERT_TRUE(reopen.Done());
    }
    const auto wizard = [](const char* description) -> ModalDriver::Step {
        return [description](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lvwWizards"));
            ASSERT_NE(list, nullptr) << dialog->windowTitle().toStdString();
            const QList<QListWidgetItem*> found =
                list->findItems(QLatin1String(description), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << description;
            list->setCurrentItem(found.first());
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        };
    };
    const auto press = [](const char* name) -> ModalDriver::Step {
        return [name](QWidget* dialog) {
            auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            QTest::mouseClick(button, Qt::LeftButton);
        };
    };
    const ModalDriver::Step firstLabel = [](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbxLabels"));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
    };
    struct Case {
        const char* What;
        QStringList Menu;
        std::vector<ModalDriver::Step> Steps;
        std::function<bool()> Shown; // the new layout is the receipt's now
    };
    // The template's Open dialog holds the file chooser.
    const ModalDriver::Step chooseOther = [other](QWidget* window) {
        auto* chooser = window->findChild<QFileDialog*>(QStringLiteral("fileChooser"));
        ASSERT_NE(chooser, nullptr) << window->windowTitle().toStdString();
        if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->clearFocus();
        chooser->selectFile(other);
        static_cast<QDialog*>(chooser)->accept();
    };
    const auto receiptGone = [this] { return Part("ppLabel210") == nullptr; };
    const Case cases[] = {
        {"File, New..., Report Wizard",
         {"File", "New"},
         {wizard("Report Wizard"), press("btnFinish")},
         receiptGone},
        {"File, New..., Label Templates",
         {"File", "New"},
         {wizard("Label Templates"), firstLabel, press("btnOK")},
         receiptGone},
        {"File, New..., Report", {"File", "New"}, {wizard("Report")}, receiptGone},
        {"File, New Report", {"File", "New Report"}, {}, receiptGone},
        {"File, Open...",
         {"File", "Open"},
         {chooseOther},
         [this] { return Part("ppLabel192")->Caption() == QStringLiteral("Second copy"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_FALSE(Receipt()->Modified());
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            if (c.Steps.empty())
                ChooseFromMenu(window, c.Menu);
            else
                FromMenu(window, c.Menu, c.Steps);
        }));
        ClickOpen();
        ASSERT_TRUE(user.Done());
        EXPECT_TRUE(c.Shown());
        EXPECT_TRUE(Receipt()->Modified());
        // Closing the main window asks; Cancel keeps it open with nothing written.
        CloseAskedAndCancelled(ReadAll(TemplateFile()));
        // Saved, it is the layout Open shows the next time.
        ClickSave();
        EXPECT_TRUE(ReadAll(TemplateFile()) == LayoutBytes());
    }
}

struct CloseCase {
    const char* Name;
    bool Edit;
    bool ReadOnly;
    std::vector<TMsgDlgBtn> Answers; // the question, then the error box when one comes
    bool Closes;
    bool Written;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.Name;
}

class ClosingTheWindow : public OpenAndSave, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheWindow, AsksAboutUnsavedEditsFirst) {
    const CloseCase& c = GetParam();
    // Saved once: the file is there, and the layout names it.
    ClickSave();
    if (c.ReadOnly) MakeReadOnly(TemplateFile());
    const QByteArray fileBefore = ReadAll(TemplateFile());
    if (c.Edit) {
        MoveOriginalInDesigner(*this);
        ASSERT_TRUE(Receipt()->Modified());
    }
    const QByteArray layout = LayoutBytes();
    std::vector<ModalDriver::Step> steps;
    QString question;
    for (TMsgDlgBtn answer : c.Answers)
        steps.push_back(Answer(answer, steps.empty() ? &question : nullptr));
    std::unique_ptr<ModalDriver> user;
    if (!steps.empty()) user = std::make_unique<ModalDriver>(steps);
    form->Widget()->close();
    if (user) {
        EXPECT_TRUE(user->Done());
    }
    if (c.Edit) {
        EXPECT_EQ(question, "Save changes to .\\Vantorin.rtm ?");
    }
    EXPECT_EQ(form->Visible(), !c.Closes);
    EXPECT_TRUE(ReadAll(TemplateFile()) == (c.Written ? layout : fileBefore));
    // Whatever happened, the layout in memory is the edited one.
    EXPECT_TRUE(LayoutBytes() == layout);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingTheWindow,
    ::testing::Values(CloseCase{"NothingEdited", false, false, {}, true, false},
                      CloseCase{"Save", true, false, {mbYes}, true, true},
                      CloseCase{"DoNotSave", true, false, {mbNo}, true, false},
                      CloseCase{"Cancel", true, false, {mbCancel}, false, false},
                      CloseCase{"SaveFails", true, true, {mbYes, mbOK}, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
