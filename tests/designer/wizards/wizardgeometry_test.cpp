// Every layout in every style over 200 fields and 3 groups, saved as templates and checked by
// a Python model of the placement rules that reads the files with a stream reader of its own
// (check_wizard_layout.py).

#include "wizard_fixtures.h"

#include "platform/core/streams.h"
#include "report/model/bands/band.h"
#include "report/model/data/field.h"
#include "report/templates/template.h"

#include "rl_test_data.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class WizardGeometry : public WizardTest {};

// Each layout and style pair is built, saved to its own template file and listed in a manifest,
// and the Python script then judges the whole batch in one run. The C++ side only checks the
// script's exit code and summary line.
TEST_F(WizardGeometry, EveryLayoutAndStyleFollowsThePlacementRules) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile manifest(dir.filePath(QStringLiteral("builds.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    for (int layout = 0; layout < ppReportLayoutCount; ++layout) {
        for (int style = 0; style < ppReportStyleCount; ++style) {
            // GoogleTest runs SetUp once before the body, so the loop calls it again for each
            // build.
            SetUp();
            std::vector<TppField*> fields;
            for (int i = 0; i < 200; ++i) {
                // Texts, numbers right-aligned, and now and then a memo, of varied widths.
                const bool number = i % 7 == 3;
                // The memo test comes first, so F199, where 199 % 50 is 49 and 199 % 7 is 3, is a
                // memo that is still right-aligned.
                const TppDataType type = i % 50 == 49 ? dtMemo : number ? dtInteger : dtString;
                // Widths run from 1 to 30; F003 gets 1 + 39 % 30 = 10.
                TppField* f = AddField(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), type,
                                       1 + (i * 13) % 30, number ? taRightJustify : taLeftJustify);
                f->SetFieldAlias(QStringLiteral("Field %1").arg(i));
                fields.push_back(f);
            }
            // The groups are deliberately out of field order, and the manifest line below spells
            // out the same three names, so the two must change together.
            const std::vector<TppField*> groups = {fields[20], fields[10], fields[30]};
            Build(static_cast<TppReportLayoutType>(layout), fields, groups,
                  static_cast<TppReportStyleType>(style), (layout + style) % 2 == 0);
            auto* store = dynamic_cast<TppTemplate*>(report->Template());
            ASSERT_NE(store, nullptr);
            const QString name = QStringLiteral("%1-%2.rtm").arg(layout).arg(style);
            TFileStream file(dir.filePath(name), fmCreate);
            store->SaveToStream(file);
            manifest.write(QStringLiteral("%1 %2 %3 %4 %5 F020,F010,F030\n")
                               .arg(name)
                               .arg(layout)
                               .arg(style)
                               .arg((layout + style) % 2 == 0 ? 1 : 0)
                               .arg(report->DetailBand()->spWidth())
                               .toUtf8());
        }
    }
    // Closing flushes the buffered lines, which the script could otherwise miss.
    manifest.close();
    QProcess check;
    // Merging the channels puts a Python traceback into the failure text too.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("python3"),
                {QStringLiteral(RL_TEST_DATA "/../designer/wizards/check_wizard_layout.py"),
                 manifest.fileName()});
    // The limit is five minutes, in milliseconds; a process that cannot start also fails here.
    ASSERT_TRUE(check.waitForFinished(300000));
    const QString output = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("48 builds checked"))) << output.toStdString();
}

} // namespace
