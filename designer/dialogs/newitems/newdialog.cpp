/*
 * Shows two lists of classes as icons and reports the one picked. The caller hands over the lists
 * before the first show, because only InitialiseOnFirstShow turns them into items. Each item
 * carries its class pointer, which GetSelectedItem reads back from the page in front. The button
 * and a double click both go through OkClick, which sets mrOk only when a class is selected. The
 * views exist only once the window has been created, so methods that may run earlier test for
 * them.
 */
#include "designer/dialogs/newitems/newdialog.h"

#include "platform/ui/buttons.h"
#include "report/foundation/language.h"
#include "report/foundation/wizards.h"

#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>

RL_DEFINE_CLASS(TppNewDialog) {}

namespace {
constexpr int kNewCaption = 690;
constexpr int kNewTab = 668;
constexpr int kTemplatesTab = 669;
constexpr int kIconSize = 32;

// The view has no parent yet; the tab widget takes ownership when WindowCreated adds it as a page.
QListWidget* NewIconView(const char* name) {
    auto* view = new QListWidget;
    view->setObjectName(QLatin1String(name));
    view->setViewMode(QListView::IconMode);
    view->setIconSize(QSize(kIconSize, kIconSize));
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setWordWrap(true);
    view->setGridSize(QSize(80, 64));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

TButton* NewButton(TForm* form, const char* name, int left, int tab) {
    auto* button = NewObject<TButton>(form);
    button->SetName(QLatin1String(name));
    button->SetParentForm(form);
    button->SetBounds(left, 245, 75, 23);
    button->SetTabOrder(tab);
    return button;
}
} // namespace

TppNewDialog::TppNewDialog(TComponent* owner) : TppForm(owner) {
    SetCaption(QStringLiteral("New Items"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(398);
    SetClientHeight(276);
    ok_ = NewButton(this, "btnOK", 234, 1);
    ok_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { OkClick(); }, this);
    ok_->SetDefault(true);
    cancel_ = NewButton(this, "btnCancel", 315, 2);
    cancel_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SetModalResult(mrCancel); }, this);
    // Needs both buttons, which it dereferences; pages_ is still null here, so the tab texts are
    // left to WindowCreated.
    LanguageChanged();
}

TppNewDialog::~TppNewDialog() = default;

QImage TppNewDialog::ItemPicture(TClass cls) {
    QImage picture = cls ? ppLoadBitmap(cls->ClassName()) : QImage();
    if (picture.isNull() && cls) picture = TppWizard::GetBitmap(cls);
    if (picture.isNull()) picture = ppLoadBitmap(QStringLiteral("PPNOWIZARDBITMAP"));
    if (picture.isNull()) {
        picture = QImage(kIconSize, kIconSize, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
    }
    if (picture.size() != QSize(kIconSize, kIconSize))
        picture =
            picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

void TppNewDialog::WindowCreated() {
    TppForm::WindowCreated();
    pages_ = new QTabWidget(Widget());
    pages_->setObjectName(QStringLiteral("nbkNew"));
    pages_->setGeometry(8, 8, 382, 229);
    wizardView_ = NewIconView("lvwWizards");
    templateView_ = NewIconView("lvwTemplates");
    // The order of the pages matters: LanguageChanged addresses the wizards as tab 0 and the
    // templates as tab 1.
    pages_->addTab(wizardView_, ppGetLanguageText(kNewTab));
    pages_->addTab(templateView_, ppGetLanguageText(kTemplatesTab));
    // Hidden until InitialiseOnFirstShow knows whether both pages have items.
    pages_->tabBar()->hide();
    for (QListWidget* view : {wizardView_.data(), templateView_.data()})
        QObject::connect(view, &QListWidget::itemDoubleClicked, Widget(),
                         Guarded([this] { OkClick(); }));
    for (TControl* control : FormControls())
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->Widget()->setObjectName(windowed->Name());
}

void TppNewDialog::Fill(QListWidget* view, const TppClassEntries& list) {
    view->clear();
    for (const TppClassEntry& entry : list) {
        // An entry without a class could never be returned as a selection, so it gets no item.
        if (!entry.Class) continue;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(ItemPicture(entry.Class))),
                                         TppWizard::GetDescription(entry.Class), view);
        // Stored as const void*, the exact type GetSelectedItem asks the variant for; another type
        // on either side would read back as null.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(entry.Class)));
    }
}

void TppNewDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    // Called for its effect: the window must exist, and with it the views from WindowCreated,
    // before Fill dereferences them.
    Widget();
    Fill(wizardView_, wizards_);
    Fill(templateView_, templates_);
    const bool both = wizardView_->count() > 0 && templateView_->count() > 0;
    pages_->tabBar()->setVisible(both);
    // The wizards come first unless only the templates have items: 0 wizards and 3 templates open
    // the templates, while 0 and 0 open the empty wizards page.
    QListWidget* active = wizardView_->count() > 0 || templateView_->count() == 0
                              ? wizardView_.data()
                              : templateView_.data();
    pages_->setCurrentWidget(active);
    // Selects the first item, so OK has an answer at once.
    if (active->count() > 0) active->setCurrentRow(0);
    SetActiveControl(active);
    TppForm::InitialiseOnFirstShow();
}

QListWidget* TppNewDialog::ActiveView() const {
    return pages_ ? qobject_cast<QListWidget*>(pages_->currentWidget()) : nullptr;
}

// Null means no choice: there is no window yet, or the page in front has nothing selected. A
// selection on the hidden page doesn't count.
TClass TppNewDialog::GetSelectedItem() {
    QListWidget* view = ActiveView();
    if (!view) return nullptr;
    const QList<QListWidgetItem*> selected = view->selectedItems();
    if (selected.isEmpty()) return nullptr;
    return static_cast<TClass>(selected.first()->data(Qt::UserRole).value<const void*>());
}

void TppNewDialog::OkClick() {
    if (GetSelectedItem()) SetModalResult(mrOk);
}

void TppNewDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kNewCaption));
    ok_->SetCaption(ppGetLanguageText(17));
    cancel_->SetCaption(ppGetLanguageText(5));
    if (pages_) {
        pages_->setTabText(0, ppGetLanguageText(kNewTab));
        pages_->setTabText(1, ppGetLanguageText(kTemplatesTab));
    }
}
