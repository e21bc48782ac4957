// The report in the component stream: the values older layouts wrote, loading, their
// conversion, and taking over another report's content.

#include "platform/streaming/filer.h"
#include "report/foundation/parameters.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/report/report.h"

// Each entry here has a reader, no writer and false for having data, so these names are accepted
// on loading and not written on saving.
void TppReport::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // A reader has to consume its value even when nothing keeps it, otherwise the stream would
    // stand in the middle of it when the next property is read. Identifiers and handler names go
    // through ReadIdent, values of other kinds through SkipValue.
    auto dropIdent = [](TReader& reader) { reader.ReadIdent(); };
    auto dropValue = [](TReader& reader) { reader.SkipValue(); };
    filer->DefineProperty(QStringLiteral("AllowPrintCancel"), dropValue, nullptr, false);
    filer->DefineProperty(QStringLiteral("DataSource"), dropIdent, nullptr, false);
    filer->DefineProperty(QStringLiteral("OnPrintingComplete"), dropIdent, nullptr, false);
    // Kept aside until ConvertFromVersion, which alone decides whether the layout is old enough to
    // use it. poLandscape is at index 1 and gives true; poPortrait at index 0 gives false.
    filer->DefineProperty(
        QStringLiteral("Orientation"),
        [this](TReader& reader) {
            legacyLandscape_ = reader.ReadIdentOf({"poPortrait", "poLandscape"}) == 1;
        },
        nullptr, false);
    filer->DefineProperty(
        QStringLiteral("NoDataPages"),
        [this](TReader& reader) { SetPageLimit(reader.ReadInteger()); }, nullptr, false);
    filer->DefineProperty(QStringLiteral("PreviewPages"), dropValue, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("RowSpacing"),
        [this](TReader& reader) { legacyRowSpacing_ = static_cast<float>(reader.ReadFloat()); },
        nullptr, false);
    filer->DefineProperty(QStringLiteral("SuppressFormFeed"), dropValue, nullptr, false);
    filer->DefineProperty(QStringLiteral("Viewer"), dropIdent, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("OnAutoSearchDialogCreate"),
        [this](TReader& reader) {
            // The name is read before the root is tested, so it is consumed even when there is no
            // root to search.
            const QString name = reader.ReadIdent();
            TComponent* root = reader.Root();
            if (!root) return;
            TMethod method = root->ClassType()->MethodAddress(root, name);
            bool error = !method.Assigned();
            // The root's own methods come first. OnFindMethod is asked after a miss and gets error
            // as true; it has to clear error and supply a method for the handler to be attached.
            if (error && reader.OnFindMethod) reader.OnFindMethod(reader, name, method, error);
            if (!error && method.Assigned())
                BeforeAutoSearchDialogCreate = TNotifyEvent::FromMethod(method);
        },
        nullptr, false);
}

void TppReport::Loaded() {
    inherited::Loaded();
    LanguageChanged();
}

void TppReport::ConvertFromVersion(int version) {
    inherited::ConvertFromVersion(version);
    // Both limits are exclusive: version 1200 takes the old orientation and loses its outline,
    // 5000 loses the outline alone, 6100 keeps everything as loaded.
    if (version < 1270) PrinterSetup()->SetOrientation(legacyLandscape_ ? poLandscape : poPortrait);
    if (version < 6100) outlineSettings_->SetEnabled(false);
}

void TppReport::AssignRelatives(TppRelative* other) {
    inherited::AssignRelatives(other);
    auto* source = dynamic_cast<TppReport*>(other);
    if (!source || source == this) return;
    // The cacheables just taken over register with the cache.
    cacheManager_->Reset();
    cachePages_ = source->cachePages_;
    SetShowAutoSearchDialog(source->ShowAutoSearchDialog());
    outlineSettings_->Assign(source->outlineSettings_);
    // The parameter list itself moves here, not a copy. An empty list stays with the source, and
    // the owner changes only when this report has one and it differs.
    TppParameterList* list = source->parameterList_;
    if (!list || list->Count() == 0) return;
    list->SetParent(this);
    if (Owner() && list->Owner() != Owner()) list->ChangeOwner(Owner());
}
