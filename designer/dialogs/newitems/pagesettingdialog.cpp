/*
 * Lets the user choose all pages, the first, the last or a typed list. PageSetting and
 * PageListText carry the choice in and out: InitialiseOnFirstShow sets the controls from them and
 * Accept writes them back. In between, Choose keeps exactly one radio button checked and the edit
 * in step with it, whether the change came from a button or from focus entering the edit. Typing
 * reaches the same state by checking the page list button directly. Accept stores a page list only
 * after it has parsed and proved not to be empty.
 */
#include "designer/dialogs/newitems/pagesettingdialog.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/foundation/types.h"
#include "report/foundation/utils.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

RL_DEFINE_CLASS(TppPageSettingDialog) {}

namespace {
constexpr int kPageSettingCaption = 1117;
constexpr int kPageRange = 19;
constexpr int kAll = 3;
constexpr int kFirstPage = 13;
constexpr int kLastPage = 14;
constexpr int kPages = 20;
constexpr int kPageSettingDescription = 11;
constexpr int kNoPages = 32;
constexpr int kPageSettingInvalidValue = 377;
// The bevel ends this far below the description (thousandths of a millimetre).
constexpr int kBevelGap = 2381;
} // namespace

TppPageSettingDialog::TppPageSettingDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Page Setting"));
    SetClientWidth(330);
    SetClientHeight(163);
    bevel_ = NewObject<TBevel>(this);
    bevel_->SetName(QStringLiteral("bvlPageRange"));
    bevel_->SetParentForm(this);
    bevel_->SetBounds(8, 14, 230, 140);
    pageRange_ = AddLabel(QStringLiteral("lblPageRange"), QStringLiteral("Page Range"), 16, 7);
    pageRange_->SetTransparent(false);
    // Each button's handler passes the button itself to Choose, so one method serves all four.
    auto radio = [this](const char* name, const char* caption, int top, int tab) {
        auto* button = NewObject<TRadioButton>(this);
        button->SetName(QLatin1String(name));
        button->SetParentForm(this);
        button->SetCaption(QLatin1String(caption));
        button->SetBounds(20, top, 120, 17);
        button->SetTabOrder(tab);
        button->OnClick =
            TNotifyEvent::FromFunction([this, button](TObject*) { Choose(button); }, this);
        return button;
    };
    all_ = radio("rdbAll", "&All", 26, 0);
    firstPage_ = radio("rdbFirstPage", "&First Page", 46, 1);
    lastPage_ = radio("rdbLastPage", "&Last Page", 66, 2);
    pages_ = radio("rdbPages", "Pa&ges", 86, 3);
    edit_ = AddEdit(QStringLiteral("edtPages"), 86, 84, 140, 4);
    // Comes after the four buttons and the edit exist, because Choose, their click handler, uses
    // them all.
    all_->SetChecked(true);
    edit_->OnChange = TNotifyEvent::FromFunction(
        [this](TObject*) {
            // Only a text that isn't empty selects the page list. Choose empties the edit for the
            // other three choices, and without this test that clearing could switch the choice
            // back.
            if (!edit_->Text().isEmpty() && !pages_->Checked()) pages_->SetChecked(true);
        },
        this);
    description_ = AddLabel(QStringLiteral("lblDescription"), QString(), 20, 110);
    description_->SetAutoSize(false);
    description_->SetWordWrap(true);
    description_->SetBounds(20, 110, 210, 42);
    AddOkCancel(
        247, 14, 247, 44, 5, 6, [this] { Accept(); }, false);
    // Runs after AddOkCancel, since it sets the captions of both buttons, and after the
    // description has its bounds, from which it works out the bevel's height.
    LanguageChanged();
}

TppPageSettingDialog::~TppPageSettingDialog() = default;

void TppPageSettingDialog::WindowCreated() {
    // The signal reports each focus change in the application, so the handler compares the new
    // widget with the edit; it is null when no widget gains the focus. Widget() as the context
    // ends the connection together with the window.
    inherited::WindowCreated();
    // Entering the edit (by click or by Tab) means a page list.
    QObject::connect(qApp, &QApplication::focusChanged, Widget(),
                     Guarded([this](QWidget*, QWidget* now) {
                         if (now && now == edit_->Widget() && !pages_->Checked()) Choose(pages_);
                     }));
}

// Unchecks the others before checking the chosen button, and touches only those whose state
// differs. By the time the edit gets the focus, pages_ is already checked, so the focus handler
// doesn't call back into this method.
void TppPageSettingDialog::Choose(TRadioButton* button) {
    for (TRadioButton* other : {all_, firstPage_, lastPage_, pages_})
        if (other != button && other->Checked()) other->SetChecked(false);
    if (!button->Checked()) button->SetChecked(true);
    if (button == pages_) {
        if (HasWidget()) SetActiveControl(edit_->Widget());
    } else {
        // A text left here would look like a page list that still counts.
        edit_->SetText(QString());
    }
}

void TppPageSettingDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    // The constructor checked all_, so each button is cleared before the stored setting picks one.
    for (TRadioButton* button : {all_, firstPage_, lastPage_, pages_})
        button->SetChecked(false);
    switch (PageSetting) {
    case psPageList:
        pages_->SetChecked(true);
        edit_->SetText(PageListText);
        break;
    case psFirstPage:
        firstPage_->SetChecked(true);
        break;
    case psLastPage:
        lastPage_->SetChecked(true);
        break;
    default:
        all_->SetChecked(true);
        break;
    }
    // Fits the window to the bevel, whose height LanguageChanged has just set, plus a sixteenth of
    // an inch: 6 pixels at 96 per inch, and 7.5 rounded to 8 at 120.
    SetClientHeight(bevel_->Top() + bevel_->Height() +
                    static_cast<int>(std::lround(Screen()->PixelsPerInch() * 0.0625)));
    inherited::InitialiseOnFirstShow();
}

// On a bad or empty list it warns, puts the focus back in the edit and returns with PageSetting,
// PageListText and PageList() as they were.
void TppPageSettingDialog::Accept() {
    if (!pages_->Checked()) {
        PageSetting = firstPage_->Checked()  ? psFirstPage
                      : lastPage_->Checked() ? psLastPage
                                             : psAll;
        // The stored list and its text stay untouched here, so PageSetting must be read first to
        // know whether they apply.
        return;
    }
    const QString text = edit_->Text();
    // Parsed into a local list, so that a text that fails halfway can't spoil the stored one.
    TStringList parsed;
    try {
        ppParsePageList(text, &parsed, true);
    } catch (const EConvertError&) {
        ShowWarning(ppGetLanguageText(kPageSettingInvalidValue));
        if (HasWidget()) SetActiveControl(edit_->Widget());
        return;
    }
    // A text can parse without error and still name no page, which gets a warning of its own.
    if (parsed.Count() == 0) {
        ShowWarning(ppGetLanguageText(kNoPages));
        if (HasWidget()) SetActiveControl(edit_->Widget());
        return;
    }
    PageList()->Assign(&parsed);
    PageSetting = psPageList;
    // Keeps the text as typed, so a later dialog given it shows the same wording rather than the
    // expanded list.
    PageListText = text;
}

void TppPageSettingDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kPageSettingCaption));
    pageRange_->SetCaption(ppGetLanguageText(kPageRange));
    all_->SetCaption(ppGetLanguageText(kAll));
    firstPage_->SetCaption(QStringLiteral("&") + ppGetLanguageText(kFirstPage));
    lastPage_->SetCaption(QStringLiteral("&") + ppGetLanguageText(kLastPage));
    pages_->SetCaption(ppGetLanguageText(kPages));
    description_->SetCaption(ppGetLanguageText(kPageSettingDescription));
    // 25400 thousandths of a millimetre make an inch. At 96 pixels per inch the gap is 2381 /
    // 25400 * 96 = 8.999, which the cast cuts to 8; with the description at 110 and 42 high and
    // the bevel at 14, the bevel becomes 110 + 42 + 8 - 14 = 146 high.
    const int gap = static_cast<int>(kBevelGap / 25400.0 * Screen()->PixelsPerInch());
    bevel_->SetHeight(description_->Top() + description_->Height() + gap - bevel_->Top());
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}
