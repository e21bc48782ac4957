// What the designer window keeps in the settings storage from one run to the next, and the
// close query that asks about unsaved reports before the window goes.

#include "designer/core/designerpage.h"
#include "designer/core/designerwindow.h"

#include "designer/core/datasettings.h"
#include "designer/core/designer.h"
#include "designer/core/designertoolbars.h"

#include "designer/core/undo/undomanager.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/tabs.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"
#include "report/model/template/customtemplate.h"
#include "report/ui/formplacement.h"

#include <memory>

namespace {

const QString kPreferences = QStringLiteral("Designer Preferences");
const QString kPosition = QStringLiteral("Designer Position");
const QString kGrid = QStringLiteral("Grid Options");
const QString kUndo = QStringLiteral("Undo Options");
const QString kFormat = QStringLiteral("Format");
constexpr int kMaximumFontSize = TFont::MaxSize;
const TppPlaceKeys kPositionKeys{QStringLiteral("Left"), QStringLiteral("Top"),
                                 QStringLiteral("Width"), QStringLiteral("Height")};
// The least size at which the window's menus and pages can be used.
constexpr TSizeConstraints kUsableWindow{200, 150};

struct TStorageDeleter {
    void operator()(TppIniStorage* storage) const {
        if (storage) storage->Free();
    }
};
using TStoragePtr = std::unique_ptr<TppIniStorage, TStorageDeleter>;

// The data settings of the designer component the window belongs to, kept with the window's.
TppDataSettings* DataSettingsOf(TComponent* window) {
    auto* designer = dynamic_cast<TppDesigner*>(window->Owner());
    return designer ? designer->DataSettings() : nullptr;
}

} // namespace

TppIniStorage* TppDesignerWindow::CreateSettingsStorage() const {
    return TppIniStoragePlugIn::CreateInstance();
}

void TppDesignerWindow::LoadSettings() {
    TStoragePtr storage(CreateSettingsStorage());
    if (!storage) return;
    int screenWidth = 0, screenHeight = 0;
    ppGetScreenResolution(screenWidth, screenHeight);
    int width = 790, height = 600;
    if (screenWidth != 1024) {
        width = 790 * screenWidth / 1024;
        height = Height() * screenHeight / 768;
    }
    int left = (screenWidth - width) / 2;
    int top = (screenHeight - height) / 2;

    SetShowData(storage->ReadBool(kPreferences, QStringLiteral("ShowData"), true));
    const int state = ppReadBoundedInteger(storage.get(), kPosition, QStringLiteral("WindowState"),
                                           wsNormal, wsMaximized, wsNormal);
    // A maximised window keeps the centred bounds to come back to.
    const TppStoredPlace place =
        ppReadPlace(state == wsNormal ? storage.get() : nullptr, kPosition, kPositionKeys,
                    QRect(left, top, width, height), kUsableWindow);
    SetLeft(place.Bounds.x());
    SetTop(place.Bounds.y());
    SetWidth(place.Bounds.width());
    SetHeight(place.Bounds.height());
    // Where the user left the window wins over centring it at every show.
    if (place.PlaceStored) SetPosition(poDesigned);
    // A stored minimised window opens normal.
    if (state != wsMinimized) SetWindowState(static_cast<TWindowState>(state));

    snapToGrid_ = storage->ReadBool(kGrid, QStringLiteral("SnapToGrid"), false);
    // A spacing the grid dialog would refuse keeps the workspace's own.
    auto spacing = [&storage](const QString& key, int current) {
        return ppReadBoundedInteger(storage.get(), kGrid, key, TppCustomGridDialog::MinGridSize,
                                    TppCustomGridDialog::MaxGridSize, current);
    };
    SetGrid(storage->ReadBool(kGrid, QStringLiteral("DisplayGrid"), displayGrid_),
            spacing(QStringLiteral("XGridSpace"), gridX_),
            spacing(QStringLiteral("YGridSpace"), gridY_));
    undoManager_->SetCapacity(ppReadBoundedInteger(storage.get(), kUndo, QStringLiteral("Capacity"),
                                                   0, TppUndoManager::MaxCapacity,
                                                   undoManager_->GetCapacity()));
    const QString fontName =
        storage->ReadString(kFormat, QStringLiteral("DefaultFontName"), QStringLiteral("Arial"));
    defaultFont_->SetName(fontName.trimmed().isEmpty() ? QStringLiteral("Arial") : fontName);
    // A size below 1 point, or one larger than any page, reads as the default.
    defaultFont_->SetSize(ppReadBoundedInteger(
        storage.get(), kFormat, QStringLiteral("DefaultFontSize"), 1, kMaximumFontSize, 10));
    if (TppDataSettings* data = DataSettingsOf(this))
        data->LoadFromIniStorage(storage.get(), Owner()->Owner());
    storage.reset();
    NotifyPlugInPages(ppnSettingsRead);
}

void TppDesignerWindow::SaveSettings() {
    TStoragePtr storage(CreateSettingsStorage());
    if (!storage) return;
    storage->WriteBool(kPreferences, QStringLiteral("ShowData"), showData_);
    storage->WriteInteger(kPosition, QStringLiteral("WindowState"), WindowState());
    ppWritePlace(storage.get(), kPosition, kPositionKeys, QRect(Left(), Top(), Width(), Height()));
    storage->EraseSection(kGrid);
    storage->WriteBool(kGrid, QStringLiteral("SnapToGrid"), snapToGrid_);
    storage->WriteBool(kGrid, QStringLiteral("DisplayGrid"), displayGrid_);
    storage->WriteInteger(kGrid, QStringLiteral("XGridSpace"), gridX_);
    storage->WriteInteger(kGrid, QStringLiteral("YGridSpace"), gridY_);
    if (undoManager_)
        storage->WriteInteger(kUndo, QStringLiteral("Capacity"), undoManager_->GetCapacity());
    if (TppDataSettings* data = DataSettingsOf(this)) data->SaveToIniStorage(storage.get());
    storage.reset();
    NotifyPlugInPages(ppnSettingsSaved);
    if (toolbars_ && pgcDesigner_->ActivePage() == tshDesign_) toolbars_->SaveState();
}

void TppDesignerWindow::SaveSettingsWhileDestroying() {
    try {
        SaveSettings();
    } catch (const Exception&) {
        // No box while the window goes; a close before has said why, if it could.
    }
}

// --- closing -------------------------------------------------------------------------------------

bool TppDesignerWindow::QuerySaveChanges(TppCustomReport* report) {
    if (!report || !report->SaveAsTemplate() || !report->Modified()) return true;
    const QString message = ppPlaceholdersToFormat(ppGetLanguageText(357));
    QString name;
    const int tab = ReportTabOf(report);
    if (tbsReport_->Visible() && tab > 0)
        name = tbsReport_->Tabs()->Get(tab) + QStringLiteral(": ");
    TppCustomTemplate* tmpl = report->Template();
    if (tmpl && tmpl->GetDescription().isEmpty()) tmpl->SetDescription(untitledName_);
    if (tmpl) name += tmpl->GetDescription();
    switch (MessageDlg(Format(message, {name}), mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        return SaveReport(report);
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TppDesignerWindow::CanCloseDesigner() {
    if (!mainReport_) return true;
    if (mainReport_->Printing()) return false;
    // The question below must be about the report as the user left it, not as the
    // preview's code changed it.
    if (SnapshotPending()) {
        NotifyPlugInPages(ppnPreviewLeft);
        RestoreCodeModuleSnapshot();
    }
    bool result = NotifyPlugInPages(ppnCloseQuery);
    // The child reports first, the main report last.
    TStringList reports;
    mainReport_->GetChildReports(&reports);
    reports.InsertObject(0, QStringLiteral("Main"), mainReport_);
    for (int i = reports.Count() - 1; i >= 0 && result; --i)
        result = QuerySaveChanges(dynamic_cast<TppCustomReport*>(reports.GetObject(i)));
    if (result) CloseDesigner();
    return result;
}

void TppDesignerWindow::CloseDesigner() {
    EndDrag();
    // Settings that cannot be written never keep the designer open.
    ppWriteSettings([this] { SaveSettings(); });
    NotifyPlugInPages(ppnDesignerClosed);
    if (auto* report = dynamic_cast<TppReport*>(mainReport_)) report->CloseDataPipelines();
}

void TppDesignerWindow::WindowCloseRequested() {
    RunCommand([this] {
        if (CanCloseDesigner()) inherited::WindowCloseRequested();
    });
}
