// Every text the dialogs of the preview, the designer and its wizards show a reader comes from
// the library texts, so that a language module translates all of it: each dialog runs under a
// module in which every library text is marked, and no title, caption, list entry, tab, menu
// item, hint or message may show a word outside the marks, nor a label be left empty. The
// test's own data (field aliases, group names) carries marks of its own and its objects' names
// pass as they are; lists that show the system's data (printers, papers, fonts, label
// products) are named where a dialog is run.

#include "dialog_support.h"
#include "report/foundation/pagedef.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/support/marked_language.h"
#include "tests/support/test_pipeline.h"

#include "designer/dialogs/labelwizard/labeltemplatewizard.h"
#include "designer/dialogs/labelwizard/labelwizarddialog.h"
#include "designer/dialogs/reportwizard/reportwizard.h"
#include "designer/dialogs/reportwizard/reportwizarddialog.h"
#include "designer/tools/rtfeditor/rtfeditor.h"
#include "designer/tools/rtfeditor/rtfeditorrules.h"
#include "platform/core/lists.h"
#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "report/components/data/variable.h"
#include "report/components/text/label.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/language.h"
#include "report/foundation/librarytexts.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/settings.h"
#include "report/foundation/wizards.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/data/field.h"
#include "report/model/groups/group.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The test's own data, marked apart from the library texts.
const QChar kDataOpen(0x00AB);
const QChar kDataClose(0x00BB);

// Wraps the text in the data marks, so Data("City") gives «City» and Unmarked() drops it whole. A
// field alias or group name made this way can therefore appear in a dialog without counting as an
// untranslated word.
QString Data(const char* text) {
    return kDataOpen + QLatin1String(text) + kDataClose;
}

// The words of a text outside the marks that are not names of the test's own objects.
QStringList Unmarked(const QString& text, const QSet<QString>& names = {}) {
    // Collects what lies outside the marks. A marked character becomes a space rather than
    // vanishing, so the words on either side of a marked run stay apart: "ab«City»cd" leaves "ab"
    // and "cd", not "abcd".
    QString rest;
    // Counts the marks open at this point, library and data marks alike, so one kind may be nested
    // in the other. A closing mark without an opening one leaves the depth at 0 instead of driving
    // it negative, which would hide the words after it.
    int depth = 0;
    for (const QChar c : text) {
        if (c == kTextOpen || c == kDataOpen)
            ++depth;
        else if (c == kTextClose || c == kDataClose)
            depth = std::max(depth - 1, 0);
        else
            rest += depth == 0 ? c : QLatin1Char(' ');
    }
    // Static, so the pattern is compiled once although this runs for each text of each dialog.
    static const QRegularExpression word(QStringLiteral("\\w+"));
    QStringList words;
    for (const QRegularExpressionMatch& m : word.globalMatch(rest)) {
        const QString w = m.captured();
        // A word counts only if it has a letter, so "12" passes while "A4" does not. Names are
        // compared with single whole words: "ppLabel1" is excused, but a name with a space in it
        // would not be matched.
        if (std::any_of(w.begin(), w.end(), [](QChar c) { return c.isLetter(); }) &&
            !names.contains(w))
            words << w;
    }
    return words;
}

// Every component the owner owns, and theirs.
void ForEachComponent(TComponent* owner, const std::function<void(TComponent*)>& visit) {
    // Visits a component before the ones it owns and leaves out the owner itself. The visitor must
    // not add or free components, because the loop goes by index over the live list.
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        visit(owner->Components(i));
        ForEachComponent(owner->Components(i), visit);
    }
}

// One text and the control it was found on. Control only tells the reader of a failure where to
// look; the check itself uses Text.
struct TShown {
    QString Control;
    QString Text;
};

// Qt also marks a widget hidden before it is first shown, so the hidden state alone proves
// nothing; together with the explicit flag it means that hide() or its like was called. The
// parents are not asked, so a control on a hidden page still counts as shown unless it was hidden
// itself.
bool ExplicitlyHidden(const QWidget* w) {
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
           w->testAttribute(Qt::WA_WState_Hidden);
}

// The controls that show the system's data, named by their widgets or their components.
struct TDataControls {
    // Resolves component names to their widgets once, at construction; a control whose handle is
    // allocated later is known only by its widget's object name. Without a form, object names are
    // all there is to go by.
    TDataControls(const std::set<QString>& names, TComponent* form) : names_(names) {
        if (!form) return;
        ForEachComponent(form, [&](TComponent* c) {
            auto* control = dynamic_cast<TWinControl*>(c);
            if (control && control->HandleAllocated() && names.count(c->Name()))
                widgets_.insert(control->Widget());
        });
    }
    // Climbs from the widget to the window, so naming a composite control also covers the widgets
    // inside it, such as the list of a combo box. The window itself is not tested, so its own
    // texts can't be excluded this way.
    bool Shows(const QWidget* w, const QWidget* window) const {
        for (; w && w != window; w = w->parentWidget())
            if (names_.count(w->objectName()) || widgets_.count(w)) return true;
        return false;
    }

private:
    // A reference, not a copy: the set of names must outlive this object.
    const std::set<QString>& names_;
    std::set<const QWidget*> widgets_;
};

// Lists the display text and the hint of each cell, then goes down into the children of column 0,
// where tree models hang them by convention. A role without data gives an empty string, which
// passes the check.
void ModelTexts(const QAbstractItemModel* model, const QModelIndex& parent, const QString& control,
                std::vector<TShown>& shown) {
    for (int row = 0; row < model->rowCount(parent); ++row)
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            shown.push_back({control, model->data(index, Qt::DisplayRole).toString()});
            shown.push_back({control, model->data(index, Qt::ToolTipRole).toString()});
            if (column == 0) ModelTexts(model, index, control, shown);
        }
}

void ActionTexts(const QWidget* w, const QString& control, std::vector<TShown>& shown) {
    for (const QAction* action : w->actions()) {
        shown.push_back({control, action->text()});
        // QAction derives a hint from its text when none was set, dropping the mnemonic's
        // ampersand: "&Print" gives "Print". Such a hint is recorded as empty, so that the same
        // text is not reported twice.
        shown.push_back({control, action->toolTip() == QString(action->text()).remove('&')
                                      ? QString()
                                      : action->toolTip()});
    }
}

// Every text the window shows a reader: its title, the captions of its controls, list, tab and
// menu entries, hints and status texts. Controls hidden on purpose are left out; the pages a
// wizard has not reached yet are not.
std::vector<TShown> ShownTexts(QWidget* window, TComponent* form,
                               const std::set<QString>& dataNames = {}) {
    // Keeps a reference to dataNames, which is fine here because the parameter lives until this
    // function returns.
    const TDataControls data(dataNames, form);
    // A label or title left empty shows a text number the library lacks.
    const auto caption = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("(empty)") : text;
    };
    std::vector<TShown> shown{{QStringLiteral("(title)"), caption(window->windowTitle())}};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren() does not return the window itself, so it is added here for its own hint and
    // for the case that it is itself one of the kinds tested below.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (ExplicitlyHidden(w) || data.Shows(w, window)) continue;
        // Unnamed widgets are reported by their class, for instance "QLabel", so that a failure
        // still gives a clue.
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        shown.push_back({name, w->toolTip()});
        // A label that shows a picture has no text to translate and would otherwise be reported as
        // empty.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull())
            shown.push_back({name, caption(label->text())});
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown.push_back({name, button->text()});
        if (auto* box = qobject_cast<QGroupBox*>(w)) shown.push_back({name, box->title()});
        // A tab needs a caption, so an empty one is reported; an empty hint on it is allowed.
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                shown.push_back({name, caption(tabs->tabText(i))});
                shown.push_back({name, tabs->tabToolTip(i)});
            }
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                shown.push_back({name, combo->itemText(i)});
        // Starts at the view's root index, so a view set to part of a model is read for that part
        // only.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            ModelTexts(view->model(), view->rootIndex(), name, shown);
            // A header is an item view too, which is why it is handled inside this branch. Its
            // section titles come from headerData() and are not among the cells that ModelTexts()
            // reads.
            if (auto* header = qobject_cast<QHeaderView*>(w))
                for (int i = 0; i < header->count(); ++i)
                    shown.push_back(
                        {name, header->model()->headerData(i, header->orientation()).toString()});
        }
        // Only the placeholder is read, not the content, since a line edit holds a value. Where a
        // dialog fills one with a library text, its run has to check that itself, as the report
        // wizard's does with its title.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            shown.push_back({name, edit->placeholderText()});
        if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            shown.push_back({name, text->toPlainText()});
        if (auto* text = qobject_cast<QTextEdit*>(w)) shown.push_back({name, text->toPlainText()});
        if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) ActionTexts(w, name, shown);
    }
    // Captions and hints the platform's controls paint themselves, and menu items.
    if (!form) return shown;
    // Second pass, over components instead of widgets: it reaches controls without a widget of
    // their own and components that are no controls at all. Texts already found through a widget
    // may turn up again; UnmarkedTexts() drops repeated lines.
    ForEachComponent(form, [&](TComponent* c) {
        if (auto* control = dynamic_cast<TControl*>(c)) {
            auto* windowed = dynamic_cast<TWinControl*>(control);
            // Widget() is asked for only once the handle is allocated. With no widget, the
            // control's own visibility and name decide whether it is skipped.
            QWidget* w = windowed && windowed->HandleAllocated() ? windowed->Widget() : nullptr;
            if (!control->Visible() || dataNames.count(c->Name()) || (w && data.Shows(w, window)))
                return;
        }
        // The properties are looked up by name at run time, so any component class that publishes
        // a Caption or a Hint is covered without being listed here, and one that lacks them is
        // passed over.
        for (const char* property : {"Caption", "Hint"})
            if (const TPropInfo* info = GetPropInfo(c, QLatin1String(property)))
                shown.push_back({c->Name(), GetStrProp(c, info)});
        if (auto* bar = dynamic_cast<TStatusBar*>(c)) {
            shown.push_back({c->Name(), bar->SimpleText()});
            for (int p = 0; p < bar->Panels().Count(); ++p)
                shown.push_back({c->Name(), bar->Panels().Items(p).Text});
        }
    });
    return shown;
}

// The texts that hold words outside the marks, one per line, for the failure's message.
QString UnmarkedTexts(const std::vector<TShown>& shown, const QSet<QString>& names) {
    // An empty result means that nothing was found. The test compares it with an empty string, so
    // that a failure prints the control and text of each offender at once.
    QStringList found;
    for (const TShown& s : shown)
        if (!Unmarked(s.Text, names).isEmpty()) found << s.Control + QStringLiteral(": ") + s.Text;
    found.removeDuplicates();
    return found.join(QLatin1Char('\n'));
}

// A report with what the dialogs list: two pipelines, a group, a label, a variable and auto
// search criteria; names a reader sees carry the data marks.
struct TTextsReport {
    TTextsReport() {
        // Owns the components made below, so freeing it in the destructor releases them together.
        form = NewObject<TComponent>(nullptr);
        form->SetName(QStringLiteral("Form1"));
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        report->SetUnits(utInches);
        // The component name stays plain, and Names() excuses it; the user name and the field
        // aliases get data marks from Pipeline().
        customers = Pipeline("plCustomers", "Customers", {"Company", "City"});
        orders = Pipeline("plOrders", "Orders", {"Amount"});
        report->SetDataPipeline(customers);
        auto* header = NewObject<TppHeaderBand>(form);
        header->SetName(QStringLiteral("ppHeaderBand1"));
        header->SetReport(report);
        detail = report->DetailBand();
        detail->SetName(QStringLiteral("ppDetailBand1"));
        label = NewObject<TppLabel>(form);
        label->SetName(QStringLiteral("ppLabel1"));
        label->SetBand(detail);
        auto* variable = NewObject<TppVariable>(form);
        variable->SetName(QStringLiteral("ppVariable1"));
        variable->SetBand(detail);
        group = NewObject<TppGroup>(form);
        group->SetName(QStringLiteral("ppGroup1"));
        auto* groupHeader = NewObject<TppGroupHeaderBand>(form);
        groupHeader->SetName(QStringLiteral("ppGroupHeaderBand1"));
        groupHeader->SetGroup(group);
        auto* groupFooter = NewObject<TppGroupFooterBand>(form);
        groupFooter->SetName(QStringLiteral("ppGroupFooterBand1"));
        groupFooter->SetGroup(group);
        group->SetReport(report);
        group->SetDataPipeline(customers);
        // Must equal the alias of a field in the group's pipeline, marks included; Pipeline()
        // wraps "City" in the same way.
        group->SetBreakName(Data("City"));
    }
    ~TTextsReport() { form->Free(); }
    // A copy would share the form and free it a second time.
    TTextsReport(const TTextsReport&) = delete;
    TTextsReport& operator=(const TTextsReport&) = delete;

    TppTestPipeline* Pipeline(const char* name, const char* userName,
                              std::initializer_list<const char*> fields) {
        auto* pipeline = NewObject<TppTestPipeline>(form);
        pipeline->SetName(QLatin1String(name));
        pipeline->SetUserName(Data(userName));
        for (const char* field : fields)
            pipeline->AddField(Data(field));
        return pipeline;
    }
    // The names and user names of the report's objects, and the type names of the fields, which
    // the dialogs show as they are.
    QSet<QString> Names() const {
        // Gathered when asked, not kept, so components added to the form by a dialog's run are
        // included.
        QSet<QString> names;
        ForEachComponent(form, [&](TComponent* c) {
            names << c->Name();
            // A communicator's user name can differ from its component name, and dialogs may show
            // either.
            if (auto* communicator = dynamic_cast<TppCommunicator*>(c))
                names << communicator->GetUserName();
            // Enumerator names begin with a two-letter prefix that the dialogs leave out, so
            // mid(2) drops it before the name is excused.
            if (auto* pipeline = dynamic_cast<TppDataPipeline*>(c))
                for (int f = 0; f < pipeline->GetFieldCount(); ++f)
                    names << TypeInfoTraits<TppDataType>::Get()
                                 ->EnumName(pipeline->Fields(f)->DataType())
                                 .mid(2);
        });
        return names;
    }
    // Makes a string list that this report keeps, so a dialog can be handed the bare pointer and
    // the caller has nothing to free.
    TStringList* List(std::initializer_list<std::pair<QString, TObject*>> items) {
        auto* list = NewObject<TStringList>();
        lists.emplace_back(list);
        for (const auto& [text, object] : items)
            list->AddObject(text, object);
        return list;
    }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppTestPipeline* customers = nullptr;
    TppTestPipeline* orders = nullptr;
    TppDetailBand* detail = nullptr;
    TppLabel* label = nullptr;
    TppGroup* group = nullptr;
    // Released after the destructor's body has run, and so after the form is gone: a dialog shown
    // during a run never outlives the lists it was given.
    std::vector<TOwned<TStringList>> lists;
};

// Looks at the window while it is up; the dialog is closed afterwards.
using TLook = std::function<void(QWidget* window, TComponent* form)>;

// Shows the dialog modally in the library's language, as its openers do, looks at it and
// closes it as Escape does.
template <class D> void ShowAndLook(D* dialog, const TLook& look) {
    // Returns from this function only. Nothing is then looked at, which the test also notices
    // through its own flag.
    ASSERT_NE(dialog, nullptr);
    // Set before the dialog is shown, so that its texts are already in the marked language when
    // the look takes place.
    dialog->SetLanguageIndex(ppResourceManager()->Language());
    TComponent* form = dialog->FormComponent();
    // Set up before ShowModal(), which does not return while the dialog is open; the look runs
    // from inside the modal loop. Escape comes after it and ends the loop.
    ModalDriver driver([&](QWidget* w) {
        look(w, form);
        Escape(w);
    });
    dialog->ShowModal();
    // Fails if the dialog closed, or never opened, without the driver having reached it.
    EXPECT_TRUE(driver.Done());
    // Frees the dialog along with its form, so neither pointer may be used by the caller
    // afterwards.
    dialog->FreeForm();
}

// May return null when no dialog can be made for the class. ShowAndLook() checks for that, but a
// run that sets properties first uses the pointer before the check.
template <class D> D* Make(TTextsReport& r) {
    D* dialog = ppCreateDialog<D>(Application());
    if (dialog) dialog->SetReport(r.report);
    return dialog;
}

// The print dialog as a report makes it, printing to the device type given.
struct TPrintDialogOf {
    TPrintDialogOf(TTextsReport& r, const QString& deviceType, const QString& fileName = {})
        : dialog(Make<TppCustomPrintDialog>(r)) {
        dialog->Printer = printer.get();
        dialog->AllowPrintToFile = true;
        dialog->AllowPrintToArchive = true;
        dialog->DeviceType = deviceType;
        dialog->TextFileName = fileName;
        dialog->SetBackgroundPrintSettings(background.get());
        dialog->SetPageRequest(request.get());
        // Comes after the printer, device type, file name and settings have been handed over, so
        // that the dialog is initialised from them.
        dialog->InitDialog();
    }
    // The dialog gets bare pointers to these three. They must outlive it, and they do:
    // ShowAndLook() frees the dialog while this object is still in scope in the caller.
    TOwned<TppPrinter> printer{NewObject<TppPrinter>()};
    TOwned<TppPageRequest> request{NewObject<TppPageRequest>()};
    TOwned<TppBackgroundPrintSettings> background{NewObject<TppBackgroundPrintSettings>()};
    // Not owned here; ShowAndLook() frees it.
    TppCustomPrintDialog* dialog;
};

// One dialog to show. The run is a plain function pointer, so its lambda can capture nothing:
// whatever it needs comes from the report, and it must call the look exactly while the window is
// up.
struct TDialogRun {
    const char* name;
    std::set<QString> data; // controls that show the system's data
    void (*run)(TTextsReport& r, const TLook& look);
};

// To cover another dialog, add an entry that opens it with enough data to fill its lists, and name
// only those controls whose content is not the library's. A name listed here takes the control and
// its children out of the check altogether.
const TDialogRun kDialogs[] = {
    {"grid",
     {},
     [](TTextsReport& r, const TLook& look) { ShowAndLook(Make<TppCustomGridDialog>(r), look); }},
    {"position",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomPositionDialog>(r);
         d->Component = r.label;
         d->Units = utInches;
         // Called after the component and the units are set, since the values shown depend on
         // both.
         d->ShowValues();
         ShowAndLook(d, look);
     }},
    {"band position",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomBandPositionDialog>(r);
         d->Band = r.detail;
         d->Units = utInches;
         d->ShowValues();
         ShowAndLook(d, look);
     }},
    {"shift",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomShiftDialog>(r);
         d->SetSelectionList(r.List({{Data("Label1"), nullptr}}));
         ShowAndLook(d, look);
     }},
    {"data",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomDataDialog>(r);
         d->DataPipeline = r.customers;
         d->DetailDataPipeline = r.orders;
         d->LoadFromComponent();
         ShowAndLook(d, look);
     }},
    // Symbology names are names in every language.
    {"bar code",
     {"cbxBarCodeType"},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomBarCodeDialog>(r);
         d->BarCodeType = bcEAN_13;
         d->Units = utInches;
         d->BarWidth = 0.013f;
         d->WideBarRatio = 3;
         ShowAndLook(d, look);
     }},
    {"group",
     {},
     [](TTextsReport& r, const TLook& look) { ShowAndLook(Make<TppCustomGroupDialog>(r), look); }},
    {"page setup",
     {"cbxPrinterNames", "cbxPaperNames", "lbxBinNames"},
     [](TTextsReport& r, const TLook& look) {
         ShowAndLook(Make<TppCustomPageSetupDialog>(r), look);
     }},
    // Samples of dates and numbers in the user's own settings.
    {"format",
     {"lbxDisplayFormats"},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomFormatDialog>(r);
         // A sample and its format, parted by the character with value 1. The literal is split
         // because a hex escape takes every hex digit after it: in one piece, the d's of "dddd"
         // would become part of the escape.
         d->SetDisplayFormats(r.List({{QStringLiteral("Monday\x01"
                                                      "dddd"),
                                       nullptr}}));
         ShowAndLook(d, look);
     }},
    {"memo",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomMemoDialog>(r);
         d->SetLines(r.List({{Data("Received from"), nullptr}}));
         ShowAndLook(d, look);
     }},
    {"reset group",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomDBTextDialog>(r);
         d->SetResetGroups(r.List({{Data("City"), nullptr}}));
         ShowAndLook(d, look);
     }},
    {"calculations",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomDBCalcDialog>(r);
         d->SetResetGroups(r.List({{Data("City"), nullptr}}));
         ShowAndLook(d, look);
     }},
    {"drill-down",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomDrillDownDialog>(r);
         // The first entry is a library text and must come out marked like any other; the second
         // is the test's data.
         d->SetSelectionList(
             r.List({{ppGetLanguageText(ppTextNone), nullptr}, {Data("Label1"), nullptr}}));
         ShowAndLook(d, look);
     }},
    {"calculation timing",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomCalcTimingDialog>(r);
         d->SetDataPipelineList(r.List({{r.customers->GetUserName(), r.customers}}));
         d->SetGroupList(r.List({{Data("City"), r.group}}));
         d->CalcType = veDataPipelineTraversal;
         d->ResetType = veGroupEnd;
         ShowAndLook(d, look);
     }},
    {"calculation order",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomCalcOrderDialog>(r);
         d->SelectObject(r.detail);
         ShowAndLook(d, look);
     }},
    {"new items",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomNewDialog>(r);
         TppClassEntries wizards;
         ppGetReportWizardList(wizards);
         d->SetWizards(wizards);
         ShowAndLook(d, look);
     }},
    {"page setting",
     {},
     [](TTextsReport& r, const TLook& look) {
         ShowAndLook(Make<TppCustomPageSettingDialog>(r), look);
     }},
    // The product's name is a name in every language.
    {"about",
     {"lblProductName"},
     [](TTextsReport& r, const TLook& look) { ShowAndLook(Make<TppCustomAboutDialog>(r), look); }},
    // Font names, and samples of formats in the user's own settings.
    {"rich text editor",
     {"FontName", "lbxDisplayFormats"},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomRTFEditor>(r);
         d->MailMerge = true;
         ShowAndLook(d, look);
     }},
    {"print",
     {"cbxPrinters", "lblTypeValue", "lblWhereValue"},
     [](TTextsReport& r, const TLook& look) {
         TPrintDialogOf print(r, QStringLiteral("Printer"));
         ShowAndLook(print.dialog, look);
     }},
    // The report's own window for its pages, in the report's language.
    {"print preview",
     {},
     [](TTextsReport& r, const TLook& look) {
         // The preview is opened by the report and not by ShowAndLook(), so the language has to be
         // set on the report itself.
         r.report->SetLanguage(lgCustom);
         r.report->SetDeviceType(QStringLiteral("Screen"));
         // Makes Print() wait in a modal loop, which is what lets the driver find the window and
         // close it.
         r.report->SetModalPreview(true);
         ModalDriver driver([&](QWidget* w) {
             // The preview form is asked for inside the look, when Print() has brought its window
             // up.
             look(w, r.report->PreviewForm()->FormComponent());
             Escape(w);
         });
         r.report->Print();
         EXPECT_TRUE(driver.Done());
     }},
    {"print to file setup",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomPrintToFileSetupDialog>(r);
         d->SetReportAndRefresh(r.report);
         ShowAndLook(d, look);
     }},
    {"cancel",
     {},
     [](TTextsReport& r, const TLook& look) {
         auto* d = Make<TppCustomCancelDialog>(r);
         // As the report makes it: Escape is its Cancel only where cancelling is allowed.
         d->AllowPrintCancel = true;
         // Library text number 4 filled in with a page number and the report's name. The number
         // has no letter and "ppReport1" is among the names, so only the text around them has to
         // be marked.
         d->SetPrintProgress(ppFormatLanguageText(4, {QStringLiteral("1"), r.report->Name()}));
         ShowAndLook(d, look);
     }},
    {"no data",
     {},
     [](TTextsReport& r, const TLook& look) { ShowAndLook(Make<TppCustomNoDataDialog>(r), look); }},
    {"outline settings",
     {},
     [](TTextsReport& r, const TLook& look) {
         ShowAndLook(Make<TppCustomOutlineSettingsDialog>(r), look);
     }},
    {"text search settings",
     {"edtSearchString"},
     [](TTextsReport& r, const TLook& look) {
         ShowAndLook(Make<TppCustomTextSearchSettingsDialog>(r), look);
     }},
    {"auto search",
     {},
     [](TTextsReport& r, const TLook& look) {
         // Four different search operators, one of them on a mandatory field, so that the look
         // covers more than one kind of search panel.
         for (auto [field, op, mandatory] :
              {std::tuple{"Company", soLike, false}, std::tuple{"City", soInList, true},
               std::tuple{"Amount", soBetween, false}, std::tuple{"Region", soNotBlank, false}})
             r.report->CreateAutoSearchCriteria(QStringLiteral("plCustomers"), Data(field), op, {},
                                                mandatory);
         auto* d = Make<TppCustomAutoSearchDialog>(r);
         d->AutoSearchReport = r.report;
         // The fields are collected from the report set just above, and the panels are then built
         // from those fields; the order matters.
         d->AddAutoSearchFields();
         d->CreateSearchPanels();
         ShowAndLook(d, look);
     }},
    {"report wizard",
     {},
     [](TTextsReport& r, const TLook& look) {
         TOwned<TppReportWizard> wizard(NewObject<TppReportWizard>(nullptr));
         // The wizard gets its data through events. Both handlers answer from the customers
         // pipeline whatever name is asked for, and they hold the report by reference, which
         // outlives the wizard.
         wizard->OnGetDataNames = TppGetDataNamesEvent::FromFunction(
             [&r](TObject*, TStrings* list) { list->Add(r.customers->GetUserName()); });
         wizard->OnGetFields =
             TppGetFieldsEvent::FromFunction([&r](TObject*, const QString&, TStrings* list) {
                 for (int i = 0; i < r.customers->GetFieldCount(); ++i)
                     list->AddObject(r.customers->Fields(i)->FieldAlias(), r.customers->Fields(i));
             });
         wizard->SetActive(ppResourceManager()->Language());
         ModalDriver driver([&](QWidget* w) {
             // One look before any click is enough for the captions, because ShownTexts() also
             // reads pages the wizard has not reached.
             look(w, wizard->Dialog());
             // The title the finish page offers.
             Click(w, "spbSelectAllFields");
             // Four steps forward lead to the finish page. A page added to or taken from the
             // wizard changes this number.
             for (int page = 0; page < 4; ++page)
                 Click(w, "btnNext");
             // The offered title is the content of a line edit, which ShownTexts() does not read,
             // so it gets its own check: it must not be empty, and its words must be marked or be
             // names of the report's objects.
             const QString title = TextOf(w, "edtDescription");
             EXPECT_FALSE(title.isEmpty());
             EXPECT_EQ(Unmarked(title, r.Names()), QStringList()) << qPrintable(title);
             Escape(w);
         });
         // False because Escape left the wizard before it was finished.
         EXPECT_FALSE(wizard->Execute());
         EXPECT_TRUE(driver.Done());
     }},
    // Label products, their sizes and the printer's trays are data.
    {"label wizard",
     {"cbxFamilies", "lbxLabels", "cbxPaperTray", "lblTypeValue", "lblHeightValue", "lblWidthValue",
      "lblPaperSizeValue", "vwrSample"},
     [](TTextsReport&, const TLook& look) {
         TOwned<TppLabelTemplateWizard> wizard(NewObject<TppLabelTemplateWizard>(nullptr));
         wizard->SetActive(ppResourceManager()->Language());
         ModalDriver driver([&](QWidget* w) {
             look(w, wizard->Dialog());
             Escape(w);
         });
         EXPECT_FALSE(wizard->Execute());
         EXPECT_TRUE(driver.Done());
     }},
};

// A printer with papers and trays for the dialogs that list them.
struct LibraryTexts : ConfigDirTest {
    void SetUp() override {
        ConfigDirTest::SetUp();
        TFakePrinter& p = spooler.AddPrinter(QStringLiteral("Office"));
        p.PaperNames = {"Letter", "A4"};
        // The lists run in parallel: entry 1 is "A4", number 9, 2100 by 2970 in tenths of a
        // millimetre. A paper or bin needs its entry at the same position in each of its lists.
        p.PaperNumbers = {1, 9};
        p.PaperSizes = {{2159, 2794}, {2100, 2970}};
        p.BinNames = {"Upper", "Manual Feed"};
        p.BinNumbers = {1, 2};
        spooler.SetDefaultPrinter(QStringLiteral("Office"));
        // The fake spooler must be in place before the printer list is refreshed, or the list
        // would go on describing the machine's own printers.
        swap = std::make_unique<TSpoolerOverride>(spooler);
        ppGetPrinterList()->Refresh();
    }
    void TearDown() override {
        // The same order in reverse: first the real spooler returns, then the list is read again,
        // so later tests don't see the fake printer.
        swap.reset();
        ppGetPrinterList()->Refresh();
        ConfigDirTest::TearDown();
    }
    // Declared before the override that refers to it, so it is destroyed after it.
    TFakeSpooler spooler;
    std::unique_ptr<TSpoolerOverride> swap;
    // Answers No to messages a dialog raises while it is being looked at, so that none waits for a
    // user.
    AnsweringMessages answers{mrNo};
};

TEST_F(LibraryTexts, EveryTextADialogShowsComesFromTheLibrary) {
    TMarkedLanguage marked;
    ASSERT_TRUE(TMarkedLanguage::Use());
    // Shows that the marks are really in force. Without them the checks below would fail for every
    // text and hide the true cause.
    ASSERT_EQ(ppGetLanguageText(ppTextOK), QString(kTextOpen + QStringLiteral("OK") + kTextClose));
    for (const TDialogRun& dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        // A new report for each dialog, because some runs change it: the preview sets its device
        // type and the auto search adds criteria.
        TTextsReport report;
        // A dialog that never came up would raise no complaint about its texts; this flag turns
        // that into a failure.
        bool looked = false;
        dialog.run(report, [&](QWidget* window, TComponent* form) {
            looked = true;
            const std::vector<TShown> shown = ShownTexts(window, form, dialog.data);
            EXPECT_EQ(UnmarkedTexts(shown, report.Names()), QString());
        });
        EXPECT_TRUE(looked);
    }
}

// What a dialog says when it refuses or asks, each case up to the message it must give.
struct TMessageRun {
    // One way to make a dialog speak. The number of messages is exact, so a refusal that no longer
    // happens fails the test just as an untranslated one does.
    const char* name;
    int messages;
    // The last line of each message is the system's reason for a failure.
    bool systemReason;
    void (*run)(TTextsReport& r, const QString& scratch);
};

const TMessageRun kMessages[] = {
    {"calculation timing: a group event without its group", 1, false,
     [](TTextsReport& r, const QString&) {
         auto* d = Make<TppCustomCalcTimingDialog>(r);
         // The list offers a group but none is chosen, so OK is refused and the dialog stays open
         // for ShowAndLook() to close.
         d->SetGroupList(r.List({{Data("City"), r.group}}));
         d->CalcType = veGroupEnd;
         ShowAndLook(d, [](QWidget* w, TComponent*) { Click(w, "btnOK"); });
     }},
    {"memo: a file that cannot be opened, and one that cannot be written", 2, true,
     [](TTextsReport& r, const QString& scratch) {
         // A folder in place of the file: there, so the file dialogs take it, but no file.
         QDir(scratch).mkpath(QStringLiteral("folder.txt"));
         // The handler is shared by all open dialogs and captures this function's scratch path by
         // reference, so the previous one is put back before returning.
         const TOpenDialog::THandler previous = TOpenDialog::SetHandler([&](TOpenDialog& dialog) {
             return dialog.Accept({scratch + QStringLiteral("/folder.txt")}, 1);
         });
         auto* d = Make<TppCustomMemoDialog>(r);
         ShowAndLook(d, [](QWidget* w, TComponent*) {
             // Load and Save are each given the folder's path and each must fail with one message,
             // which makes the two expected.
             Click(w, "btnLoad");
             Click(w, "btnSave");
         });
         TOpenDialog::SetHandler(previous);
     }},
    {"rich text editor: a font size that is no number", 1, false,
     [](TTextsReport& r, const QString&) {
         ShowAndLook(Make<TppCustomRTFEditor>(r), [](QWidget*, TComponent* form) {
             auto* edit =
                 qobject_cast<QLineEdit*>(dynamic_cast<TppRTFEditor*>(form)->FontSize()->Widget());
             ASSERT_NE(edit, nullptr);
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("big"));
             QTest::keyClick(edit, Qt::Key_Return);
         });
     }},
    {"rich text editor: fields a mail-merge tag cannot carry", 3, false,
     [](TTextsReport&, const QString&) {
         // Three fields that are refused for different reasons, the last one entirely empty. No
         // dialog is opened: the text of each problem goes straight to a message, where the test
         // reads it.
         for (const TppMergeTagField& field :
              {TppMergeTagField{{}, {}, Data("Company"), QStringLiteral("'x'")},
               TppMergeTagField{{}, {}, Data("a<b"), {}}, TppMergeTagField{}})
             MessageDlg(ppMergeTagProblem(field), mtError, TMsgDlgButtons{mbOK});
     }},
    {"print: a page range that is none, and a file that exists", 2, false,
     [](TTextsReport& r, const QString& scratch) {
         const QString existing = scratch + QStringLiteral("/report.txt");
         // Opening the temporary for writing creates an empty file, and its destruction at the end
         // of the statement closes it again.
         QFile(existing).open(QIODevice::WriteOnly);
         TPrintDialogOf print(r, QStringLiteral("TextFile"), existing);
         ShowAndLook(print.dialog, [](QWidget* w, TComponent*) {
             // Typing into the page list chooses "Pages".
             auto* pages = Child<QLineEdit>(w, "edtPageRange");
             pages->setFocus();
             // First round: "7-x" is no page range, so OK gives the first message and the dialog
             // stays open.
             QTest::keyClicks(pages, QStringLiteral("7-x"));
             Click(w, "btnOK");
             pages->clear();
             // Second round: "1" is a valid page, so OK gets as far as the file that exists and
             // asks about it. The answer No keeps the dialog open, which leaves it to be closed by
             // Escape.
             QTest::keyClicks(pages, QStringLiteral("1"));
             Click(w, "btnOK");
         });
     }},
};

TEST_F(LibraryTexts, EveryMessageADialogGivesComesFromTheLibrary) {
    TMarkedLanguage marked;
    ASSERT_TRUE(TMarkedLanguage::Use());
    for (const TMessageRun& c : kMessages) {
        SCOPED_TRACE(c.name);
        TTextsReport report;
        QTemporaryDir scratch;
        // Takes over from the fixture's answers for this case alone, so the count starts from zero
        // each time.
        AnsweringMessages messages{mrNo};
        c.run(report, scratch.path());
        EXPECT_EQ(messages.requests.size(), size_t(c.messages));
        for (const QString& text : messages.Texts()) {
            // Cuts the text at its last line break: "Cannot open.\nDenied" is checked as "Cannot
            // open." Without a line break the position is -1, for which left() returns the whole
            // text.
            const QString said =
                c.systemReason ? text.left(text.lastIndexOf(QLatin1Char('\n'))) : text;
            EXPECT_EQ(Unmarked(said, report.Names()), QStringList()) << qPrintable(text);
        }
    }
}

// The platform's file dialogs refuse a choice, or ask about it, in the library's words: every
// word but the file's name is a library text.
TEST_F(LibraryTexts, FileDialogsRefuseAndAskInTheLibrarysLanguage) {
    TMarkedLanguage marked;
    ASSERT_TRUE(TMarkedLanguage::Use());
    QTemporaryDir scratch;
    const QString existing = scratch.filePath(QStringLiteral("receipt.rtm"));
    QFile(existing).open(QIODevice::WriteOnly);
    const QString readOnly = scratch.filePath(QStringLiteral("locked.rtm"));
    QFile(readOnly).open(QIODevice::WriteOnly);
    // Leaves only the owner's right to read, which is what makes the file read-only for the case
    // below.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    // Each case sets a single option, so that exactly one refusal or question can arise from it.
    // The last member tells a save from an open.
    const struct {
        const char* name;
        QString file;
        TOpenOptions options;
        bool save;
    } cases[] = {
        {"a folder that is not there",
         scratch.filePath(QStringLiteral("none/x.rtm")),
         {ofPathMustExist},
         false},
        {"a file that is not there",
         scratch.filePath(QStringLiteral("x.rtm")),
         {ofFileMustExist},
         false},
        {"a file to make", scratch.filePath(QStringLiteral("x.rtm")), {ofCreatePrompt}, false},
        {"a read-only file", readOnly, {ofNoReadOnlyReturn}, true},
        {"a file to replace", existing, {ofOverwritePrompt}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root writes any file: nothing to refuse there.
        if (c.file == readOnly && QFileInfo(readOnly).isWritable()) continue;
        // Made anew for each case, so that exactly one message can be expected. No to a question
        // has the same outcome as a refusal: the choice does not hold.
        AnsweringMessages answers{mrNo};
        EXPECT_FALSE(FileChoiceHolds(c.file, c.options, c.save));
        ASSERT_EQ(answers.requests.size(), 1u);
        // The message gives the file as an absolute path with the platform's separators, so the
        // expected name is built in that form.
        const QString name = QDir::toNativeSeparators(QFileInfo(c.file).absoluteFilePath());
        QString text = answers.Texts().front();
        EXPECT_TRUE(text.contains(name)) << qPrintable(text);
        // The message must begin with library words, not with the file's name.
        EXPECT_TRUE(text.startsWith(kTextOpen)) << qPrintable(text);
        // remove() changes the text itself, so this check comes last. The words of the path carry
        // no marks and would be reported if they were left in.
        EXPECT_EQ(Unmarked(text.remove(name)), QStringList()) << qPrintable(text);
    }
}

} // namespace
