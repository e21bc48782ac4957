// The auto-search dialog of a real report on a real X server, for drive_autosearch.py, which
// types and clicks with xdotool. The report asks for its values as it does before printing;
// while the dialog is up the program prints the screen points of its controls and every
// error shown, and once it closes the result and each criterion's stored values.
//     autosearch_underx

#include "platform/core/classes.h"
#include "platform/ui/application.h"
#include "report/components/componentsstartup.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "report/preview/previewstartup.h"
#include "report/templates/templatesstartup.h"
#include "report/ui/reportui.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int Run(TComponent* owner) {
    auto* pipeline = NewObject<TppTestPipeline>(owner);
    pipeline->SetName(QStringLiteral("plOrders"));
    pipeline->AddField(QStringLiteral("Amount"), dtInteger);
    pipeline->AddField(QStringLiteral("Region"));
    auto* report = NewObject<TppReport>(owner);
    report->SetName(QStringLiteral("rptOrders"));
    report->SetDataPipeline(pipeline);
    report->SetShowAutoSearchDialog(true);
    report->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Amount"),
                                     soBetween, QString(), true);
    dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(0))->SetDataType(dtInteger);
    report->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Region"), soInList,
                                     QStringLiteral("North"), false);

    QTimer places;
    QStringList said;
    QObject::connect(&places, &QTimer::timeout, [&said] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) return;
        QStringList lines;
        for (const char* name :
             {"edtFirst", "edtSecond", "edtItem", "btnAdd", "btnOK", "btnCancel"}) {
            auto* widget = window->findChild<QWidget*>(QLatin1String(name));
            if (!widget || !widget->isVisible()) continue;
            const QPoint p = widget->mapToGlobal(widget->rect().center());
            lines << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(p.x()).arg(p.y());
        }
        for (auto* label : window->findChildren<QLabel*>(QStringLiteral("lblError")))
            if (label->isVisible()) lines << QStringLiteral("ERROR ") + label->text();
        for (const QString& line : lines)
            if (!said.contains(line)) Say(line);
        if (said.isEmpty() && !lines.isEmpty()) Say(QStringLiteral("READY"));
        said = lines;
    });
    places.start(200);
    const bool ok = report->DisplayAutoSearchDialog();
    Say(QStringLiteral("RESULT %1").arg(ok ? QStringLiteral("OK") : QStringLiteral("Cancel")));
    for (int i = 0; i < report->AutoSearchFieldCount(); ++i) {
        auto* c = dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(i));
        QStringList values;
        for (int v = 0; v < c->GetValueCount(); ++v)
            values << c->GetValues(v).AsString();
        Say(QStringLiteral("VALUES %1 %2").arg(c->FieldName(), values.join(u'|')));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ppFoundationStartup();
    ppReportUIStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppTemplatesStartup();
    ppEngineStartup();
    ppPreviewStartup();
    RegisterClass(TppTestPipeline::StaticClass());
    int code = 0;
    {
        TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
        code = Run(owner.get());
    }
    FreeApplication();
    return code;
}
