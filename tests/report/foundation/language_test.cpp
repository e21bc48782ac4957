/*
 * Checks how numbered texts and named bitmaps are looked up. A text comes from the first loaded
 * translation module that holds a non-empty wording for it, and otherwise from the program's
 * built-in table. Modules are files named by module and language code, with lines of number, tab
 * and text. The fixture points the data folder at a temporary one, and its tests write modules
 * there, add their names to a manager, choose a language and read texts back. The free functions
 * go through a shared manager instead, which has to be released after use so that its language
 * does not reach the next test.
 */
#include "report/foundation/language.h"
#include "report/foundation/librarytexts.h"

#include "platform/core/exceptions.h"

#include "rl_test_data.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString sampleDir = QStringLiteral(RL_TEST_DATA "/language");

// Points the data folder at a folder of the test's choosing for the test's lifetime.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved = qgetenv("RL_LANGUAGE_DIR");
        // The flag tells a variable that was set to nothing from one that was not set, so TearDown
        // can restore either state.
        hadSaved = qEnvironmentVariableIsSet("RL_LANGUAGE_DIR");
        // The variable has to be in place before a manager is created or searches for modules, or
        // the real data folder could be read.
        qputenv("RL_LANGUAGE_DIR", dir.path().toUtf8());
        manager = NewObject<TppResourceManager>();
    }
    void TearDown() override {
        manager->Free();
        // Drops the shared manager too: a test may have switched it to German, and later tests
        // expect the built-in wording from it.
        ppFreeResourceManager();
        for (const QString& path : programFiles)
            QFile::remove(path);
        if (hadSaved)
            qputenv("RL_LANGUAGE_DIR", saved);
        else
            qunsetenv("RL_LANGUAGE_DIR");
    }
    // The QFile closes as it leaves scope, so the content is on disk when the helper returns. A
    // failed open ends the helper alone; the calling test is marked failed but runs on.
    void Write(const QString& folder, const QString& name, const QByteArray& content) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void WriteData(const QString& name, const QByteArray& content) {
        Write(dir.path(), name, content);
    }
    // A module next to the program, removed again after the test.
    void WriteProgram(const QString& name, const QByteArray& content) {
        const QString folder = TppResourceManager::SearchFolders().front();
        // Noted before the write, so that TearDown removes the file even when writing it fails.
        programFiles += folder + QLatin1Char('/') + name;
        Write(folder, name, content);
    }
    // Provides qxPrint in German and nothing else. QFile::copy does not overwrite, so a second
    // call in the same test would fail.
    void UseSample() {
        ASSERT_TRUE(QFile::copy(sampleDir + QStringLiteral("/qxPrint.deu"),
                                dir.path() + QStringLiteral("/qxPrint.deu")));
    }
    // GetString takes the text number shifted by ppLanguageTextBase, while ppGetLanguageText takes
    // the bare number.
    QString Text(int n) const { return manager->GetString(ppLanguageTextBase + n); }

    QTemporaryDir dir;
    QByteArray saved;
    bool hadSaved = false;
    QStringList programFiles;
    TppResourceManager* manager = nullptr;
};

TEST(LanguageTextsTest, ProgramTextsFromTheLibraryTable) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {
        {4, "Calculating page <page> for report <documentname>"},
        {16, "of"},
        {17, "OK"},
        {18, "Page"},
        {189, "Detail"},
        {274, ""}, // its wording is not known
        {342, "Cyclic assignment of ShiftRelativeTo property."},
        {1149, "Can't generate report. Preview is not available."},
        {1155, "All"},
        {0, ""},
        {5000, ""},
        {-43000, ""},
    };
    // Empties the note first, since texts asked for by earlier tests in the same process may be in
    // it.
    ppTakeMissingLanguageTexts();
    for (const Case& c : cases)
        EXPECT_EQ(ppGetLanguageText(c.n), QString::fromUtf8(c.text)) << c.n;
    // The numbers the table lacks are noted, each once, and the note starts afresh.
    EXPECT_EQ(ppTakeMissingLanguageTexts(), (std::vector<int>{-43000, 0, 274, 5000}));
    // Asking again after the note was taken enters 274 again: "once" holds between two takes, not
    // for the whole run.
    EXPECT_EQ(ppGetLanguageText(274), QString());
    EXPECT_EQ(ppTakeMissingLanguageTexts(), std::vector<int>{274});
    EXPECT_TRUE(ppTakeMissingLanguageTexts().empty());
    // There is no fixture here to release the shared manager, so the test does it.
    ppFreeResourceManager();
}

TEST(LanguageTextsTest, LanguageCodes) {
    // Indexed by the value of TppLanguageType up to and including lgCustom. A language added to
    // the enumeration needs its code at the same position here, or the loop compares wrong codes
    // and runs past the end.
    const char* const codes[] = {"dft", "dan", "nld", "eng", "fra", "deu", "ita",
                                 "ptb", "ptg", "esp", "esm", "sve", "nor", "cst"};
    for (int i = 0; i <= lgCustom; ++i) {
        // The starting "x" would show a language for which no code was written.
        QString code = QStringLiteral("x");
        ppLanguageCode(static_cast<TppLanguageType>(i), code);
        EXPECT_EQ(code, QLatin1String(codes[i]));
    }
    QString code = QStringLiteral("kept");
    // A value past the last language leaves the caller's string as it was.
    ppLanguageCode(static_cast<TppLanguageType>(lgCustom + 1), code);
    EXPECT_EQ(code, QStringLiteral("kept"));
}

TEST(LanguageTextsTest, PlaceholdersBecomeFormatFields) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Matching is exact and case-sensitive, and a repeated token is replaced each time. In
    // "<no<page>>" the inner <page> becomes %s, and what remains, "<no%s>", is no token, so its
    // brackets stay.
    const Case cases[] = {
        {"Calculating page <page> for report <documentname>", "Calculating page %s for report %s"},
        {"<page><pagecount><documentname><printername><columnno>", "%s%s%s%s%s"},
        {"<filename><minbarwidth><maxbarwidth><character><identifier>", "%s%s%s%s%s"},
        {"<name><count><message><length><no>", "%s%s%s%s%s"},
        {"<page> and <page>", "%s and %s"},
        // Unknown tokens and other cases stay.
        {"Save <reportname> as <Page>", "Save <reportname> as <Page>"},
        {"<no<page>>", "<no%s>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ppPlaceholdersToFormat(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(LanguageTextsTest, FormatLanguageText) {
    // Arguments fill the placeholders by position, not by name: "3" goes to <page> and "Invoice"
    // to <documentname>.
    EXPECT_EQ(ppFormatLanguageText(4, {QStringLiteral("3"), QStringLiteral("Invoice")}),
              QStringLiteral("Calculating page 3 for report Invoice"));
    EXPECT_EQ(ppFormatLanguageText(453, {QStringLiteral("#")}),
              QStringLiteral("Only Code B can contain the character #"));
    // Too few arguments is the platform's format error.
    EXPECT_THROW(ppFormatLanguageText(4, {QStringLiteral("3")}), EConvertError);
    ppFreeResourceManager();
}

TEST_F(LanguageTest, ModuleTextWinsAndEmptyTextDoesNotHide) {
    UseSample();
    manager->AddModule(QStringLiteral("qxPrint"));
    EXPECT_EQ(manager->LoadedCount(), 0); // no qxPrint.dft
    EXPECT_EQ(Text(16), QStringLiteral("of"));

    // Changing the language loads files for the names already added; no second AddModule is
    // needed.
    ASSERT_TRUE(manager->SetLanguage(lgGerman));
    EXPECT_EQ(manager->Language(), lgGerman);
    EXPECT_EQ(manager->LoadedCount(), 1);
    EXPECT_EQ(Text(16), QStringLiteral("von"));
    EXPECT_EQ(Text(18), QStringLiteral("Seite"));
    EXPECT_EQ(Text(22), QStringLiteral("Print")); // empty in the module
    EXPECT_EQ(Text(17), QStringLiteral("OK"));    // not in the module
    // GetString returns the wording as stored, angle brackets included; placeholders are turned
    // into fields when a text is formatted.
    EXPECT_EQ(Text(1069), QStringLiteral("<Suchtext>"));
    EXPECT_EQ(Text(3000), QString());

    // The default language succeeds without any .dft file, because the built-in table serves it,
    // and the German texts are dropped.
    ASSERT_TRUE(manager->SetLanguage(lgDefault));
    EXPECT_EQ(manager->LoadedCount(), 0);
    EXPECT_EQ(Text(16), QStringLiteral("of"));
}

TEST_F(LanguageTest, GlobalManagerFormatsTranslatedText) {
    UseSample();
    // The module and language are set on the shared manager because ppFormatLanguageText and
    // ppGetLanguageText do not see the fixture's own one.
    ppResourceManager()->AddModule(QStringLiteral("qxPrint"));
    ASSERT_TRUE(ppResourceManager()->SetLanguage(lgGerman));
    EXPECT_EQ(ppFormatLanguageText(4, {QStringLiteral("3"), QStringLiteral("Rechnung")}),
              QString::fromUtf8("Berechne Seite 3 für Bericht Rechnung"));
    EXPECT_EQ(ppGetLanguageText(16), QStringLiteral("von"));
}

TEST_F(LanguageTest, ModulesAreSearchedInListOrder) {
    WriteData(QStringLiteral("qxPrint.fra"), "16\tde\n");
    WriteData(QStringLiteral("qxIDE.fra"), "16\tsur\n18\tPage FR\n");
    manager->AddModule(QStringLiteral("qxPrint"));
    manager->AddModule(QStringLiteral("qxIDE"));
    // Adding a name twice keeps its first position and loads nothing more.
    manager->AddModule(QStringLiteral("qxPrint"));
    EXPECT_EQ(manager->Modules(), QStringList({"qxPrint", "qxIDE"}));
    ASSERT_TRUE(manager->SetLanguage(lgFrench));
    EXPECT_EQ(manager->LoadedCount(), 2);
    EXPECT_EQ(Text(16), QStringLiteral("de"));
    EXPECT_EQ(Text(18), QStringLiteral("Page FR"));

    // Removal takes effect at once: text 16 passes from "de" in qxPrint to "sur" in qxIDE, with no
    // new SetLanguage. Removing a name that is no longer listed does nothing.
    manager->RemoveModule(QStringLiteral("qxPrint"));
    EXPECT_EQ(manager->LoadedCount(), 1);
    EXPECT_EQ(Text(16), QStringLiteral("sur"));
    manager->RemoveModule(QStringLiteral("qxPrint"));
    EXPECT_EQ(manager->Modules(), QStringList({"qxIDE"}));
}

TEST_F(LanguageTest, AddingAModuleLoadsItForTheLanguageInForce) {
    WriteData(QStringLiteral("qxIDE.ita"), "18\tPagina\n");
    WriteData(QStringLiteral("qxPrint.ita"), "16\tdi\n");
    manager->AddModule(QStringLiteral("qxIDE"));
    ASSERT_TRUE(manager->SetLanguage(lgItalian));
    manager->AddModule(QStringLiteral("qxPrint"));
    // The repeated name must not load a second copy, so the count stays at 2.
    manager->AddModule(QStringLiteral("qxPrint"));
    EXPECT_EQ(manager->LoadedCount(), 2);
    EXPECT_EQ(Text(16), QStringLiteral("di"));
}

TEST_F(LanguageTest, ProgramFolderComesBeforeDataFolder) {
    // The name must not belong to a real module beside the program, since the write replaces such
    // a file and TearDown deletes it.
    WriteProgram(QStringLiteral("rlOrderTest.sve"), "16\tav\n");
    WriteData(QStringLiteral("rlOrderTest.sve"), "16\tdata\n18\tSida\n");
    manager->AddModule(QStringLiteral("rlOrderTest"));
    ASSERT_TRUE(manager->SetLanguage(lgSwedish));
    EXPECT_EQ(manager->LoadedCount(), 1);
    EXPECT_EQ(Text(16), QStringLiteral("av"));
    // Only the first module found is used.
    EXPECT_EQ(Text(18), QStringLiteral("Page"));
}

TEST_F(LanguageTest, DefaultLanguageLoadsDftModules) {
    WriteData(QStringLiteral("qxPrint.dft"), "16\tof (dft)\n");
    manager->AddModule(QStringLiteral("qxPrint"));
    // A new manager starts in the default language, so adding the name loads the .dft file without
    // a SetLanguage call.
    EXPECT_EQ(manager->LoadedCount(), 1);
    EXPECT_EQ(Text(16), QStringLiteral("of (dft)"));
}

TEST_F(LanguageTest, FailedLanguageChangeKeepsThePreviousTranslations) {
    UseSample();
    manager->AddModule(QStringLiteral("qxPrint"));
    // qxIDE has no German file. One module that loads is enough for SetLanguage to succeed, hence
    // the count of 1 below.
    manager->AddModule(QStringLiteral("qxIDE"));
    ASSERT_TRUE(manager->SetLanguage(lgGerman));

    // No module has a Spanish file, so the change is refused as a whole and language, modules and
    // texts stay German.
    EXPECT_FALSE(manager->SetLanguage(lgSpanish));
    EXPECT_EQ(manager->Language(), lgGerman);
    EXPECT_TRUE(manager->ModulesLoaded());
    EXPECT_EQ(manager->LoadedCount(), 1);
    EXPECT_EQ(Text(16), QStringLiteral("von"));

    // The language in force again is not reloaded.
    ASSERT_TRUE(manager->SetLanguage(lgGerman));
    EXPECT_EQ(Text(18), QStringLiteral("Seite"));
}

TEST_F(LanguageTest, LanguageWithoutModules) {
    manager->AddModule(QStringLiteral("qxPrint"));
    manager->AddModule(QStringLiteral("qxIDE"));
    // A language other than the default needs at least one module that loads; the default needs
    // none.
    EXPECT_FALSE(manager->SetLanguage(lgGerman));
    EXPECT_EQ(manager->Language(), lgDefault);
    EXPECT_TRUE(manager->SetLanguage(lgDefault));
    // Without a single module name nothing can load either.
    TppResourceManager* bare = NewObject<TppResourceManager>();
    EXPECT_FALSE(bare->SetLanguage(lgGerman));
    EXPECT_TRUE(bare->SetLanguage(lgDefault));
    bare->Free();
}

TEST_F(LanguageTest, ModuleFormat) {
    struct Case {
        const char* name;
        QByteArray content;
        bool loads;
        QString text16;
    };
    // One bad line refuses the whole file, and as it is the sole module, SetLanguage then fails
    // and text 16 is the built-in "of". The first tab ends the number and later ones belong to the
    // text. Known escapes are \n, \t and \\, so in C:\temp\x the \t passes but \x does not. A text
    // longer than 1023 characters is cut, not refused.
    const Case cases[] = {
        {"crlf", "# comment\r\n\r\n16\tvan\r\n", true, "van"},
        {"escapes", "16\tline\\none\\ttab\\\\\n", true, "line\none\ttab\\"},
        {"tab in text", "16\ta\tb\n", true, "a\tb"},
        {"no final newline", "16\tvan", true, "van"},
        {"long text cut", "16\t" + QByteArray(1500, 'x') + "\n", true,
         QString(1023, QLatin1Char('x'))},
        {"no tab", "16 van\n", false, "of"},
        {"bad number", "1x6\tvan\n", false, "of"},
        {"signed number", "+16\tvan\n", false, "of"},
        {"zero", "0\tvan\n", false, "of"},
        {"too big", "22536\tvan\n", false, "of"},
        {"bad escape", "16\tC:\\temp\\x\n", false, "of"},
        {"twice", "16\tvan\n16\tvon\n", false, "of"},
        {"not UTF-8", "16\tv\xe9n\n", false, "of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, as the file is rewritten under the same name and a loaded
        // one would keep the earlier content.
        TppResourceManager* m = NewObject<TppResourceManager>();
        WriteData(QStringLiteral("rlFormat.nld"), c.content);
        m->AddModule(QStringLiteral("rlFormat"));
        EXPECT_EQ(m->SetLanguage(lgDutch), c.loads);
        EXPECT_EQ(m->GetString(ppLanguageTextBase + 16), c.text16);
        m->Free();
    }
}

// A translation that does not take the arguments of the program's own text is refused as
// the module is read, and the program's own text is used: formatting it can then never fail
// where it is shown (text 357 is the question the main window asks before it closes). The
// module's other texts stay in force.
TEST_F(LanguageTest, ATextThatDoesNotTakeItsArgumentsIsRefusedAndTheOwnOneUsed) {
    struct Case {
        const char* why;
        int number;
        QByteArray translation;
        bool used;
    };
    // The number of fields counts, not their names, so <name> may stand in for <filename>. In a
    // text that gets formatted, a literal percent sign must be doubled. Text 1 takes no arguments,
    // so its lone percent sign is plain text.
    const Case cases[] = {
        {"the same placeholder", 357, "\u00c4nderungen an <filename> speichern?", true},
        {"another placeholder in its place", 357, "<name> speichern?", true},
        {"one placeholder more", 357, "<filename> speichern (<name>)?", false},
        {"one placeholder fewer", 10, "Seite <page> von <pagecount>", false},
        {"none left", 357, "Speichern?", false},
        {"a percent sign written twice", 357, "100%% von <filename> speichern?", true},
        {"a percent sign alone", 357, "100% von <filename> speichern?", false},
        {"a format field of its own", 357, "%d <filename>", false},
        {"a percent sign where nothing is formatted", 1, "100 %", true},
        {"a placeholder where nothing is formatted", 18, "Seite <page>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Text 16 is always good, so the module loads and shows that a refusal here costs one
        // text, not the file. A case must not use number 16 itself: a number given twice refuses
        // the whole module.
        WriteData(QStringLiteral("rlFits.nld"),
                  "16\tvan\n" + QByteArray::number(c.number) + '\t' + c.translation + '\n');
        TppResourceManager* m = NewObject<TppResourceManager>();
        m->AddModule(QStringLiteral("rlFits"));
        ASSERT_TRUE(m->SetLanguage(lgDutch));
        // The shared manager has no modules in this test, so this gives the built-in wording.
        const QString own = ppGetLanguageText(c.number);
        const QString shown = m->GetString(ppLanguageTextBase + c.number);
        EXPECT_EQ(shown, c.used ? QString::fromUtf8(c.translation) : own);
        EXPECT_EQ(m->GetString(ppLanguageTextBase + 16), QStringLiteral("van"));
        m->Free();
    }
}

// The program's own table is made from the data file by scripts/gather-texts.py; an edit of
// the file that was not carried into the table would leave a text out of every dialog.
TEST(LibraryTextTable, HoldsTheDataFileExactly) {
    QFile file(QStringLiteral(RL_TEST_DATA "/../../resources/texts/library-texts.txt"));
    // Text mode turns CRLF into LF, so no carriage return is left at the end of a text.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<std::pair<int, QString>> lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Catches both a missing tab (-1) and an empty number (0).
        ASSERT_GT(tab, 0) << qPrintable(line);
        QString text;
        for (qsizetype i = tab + 1; i < line.size(); ++i) {
            // A backslash at the very end of a line has nothing to escape and is kept.
            if (line[i] != QLatin1Char('\\') || i + 1 == line.size()) {
                text += line[i];
                continue;
            }
            // Stepping over the escaped character keeps it from being read again: \\n gives a
            // backslash and an n, not a line break.
            const QChar c = line[++i];
            text += c == QLatin1Char('n') ? QChar(u'\n') : c == QLatin1Char('t') ? QChar(u'\t') : c;
        }
        lines.emplace_back(line.left(tab).toInt(), text);
    }
    const auto table = ppLibraryTexts();
    // Has to stop the test on a mismatch, because the loop below indexes the table by the
    // positions of the file's lines.
    ASSERT_EQ(table.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].first);
        EXPECT_EQ(table[i].Number, lines[i].first);
        EXPECT_EQ(QString::fromUtf16(table[i].Text), lines[i].second);
        // The Parts number theirs up to 1156; texts of our own follow from 1200.
        EXPECT_TRUE(lines[i].first >= 1 && lines[i].first <= 65535 - ppLanguageTextBase);
        // Strictly rising numbers also rule out duplicates.
        if (i > 0) {
            EXPECT_LT(lines[i - 1].first, lines[i].first);
        }
    }
}

} // namespace

namespace {

TEST(NamedBitmaps, FoundByNameInAnyCaseAndNoneOtherwise) {
    struct Case {
        const char* name;
        bool found;
    };
    // The extension may be given or left out, but a path is refused even when it ends in a name
    // that exists.
    const Case cases[] = {
        {"PPTESTGLYPH", true},    {"pptestglyph", true}, {"PPTESTGLYPH.bmp", true},
        {"PPNOSUCHGLYPH", false}, {"", false},           {"../bitmaps/PPTESTGLYPH", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = ppLoadBitmap(QString::fromLatin1(c.name));
        EXPECT_EQ(!image.isNull(), c.found);
        // A failed lookup gives a null image, which has no pixels to compare.
        if (c.found) {
            EXPECT_EQ(image.size(), QSize(2, 2));
            EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
        }
    }
}

} // namespace
