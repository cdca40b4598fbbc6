/*
 * Checks that the menu rows in the built system-definition file, the shell's window codes and the
 * codes declared by the modules agree with one another. The fixture registers the program's
 * modules and the sample module in one registry, and resolved() turns a menu code into a line of
 * text through the describe() overloads. The tests compare those lines and the raw entries with
 * the shipped rows, a golden list and the slip and stock card kinds. They only look up
 * declarations; no window is opened.
 */
#include "app/programmodules.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "invoicing/kinds/slipkinds.h"
#include "stock/cards/stockcard.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/dispatcher/windowcodes.h"
#include "tests/samplemodule/samplemodule.h"
#include "tests/support/firmdatabase.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// A row counts as a group when other rows name it as their parent. It is rightsOnly when YTKONLY
// is "E" or its right code is M_YTK; either mark means the row must lead nowhere.
struct ShippedRow
{
    QString code;
    QString right;
    bool group = false;
    bool rightsOnly = false;
};

/// The menu rows of the built system-definition file, by code.
QHash<QString, ShippedRow> shippedMenu()
{
    platform::Database file;
    platform::ConnectionSettings settings;
    settings.database = vexa::testing::FirmDatabase::systemDefinitionFile();
    settings.readOnly = true;
    file.open(settings);
    // The subquery counts the rows whose PARENT_ID is this row's ID, so being a group is derived
    // from the children and not read from a column.
    platform::Query q(file,
                      u"SELECT M.MENU_SIRA, M.MENU_ADI, M.MENU_DEFINE, M.YTKONLY, "
                      "(SELECT COUNT(*) FROM YMENUSYS C WHERE C.PARENT_ID = M.ID) AS CHILDREN "
                      "FROM YMENUSYS M ORDER BY M.ID"_s);
    q.exec();
    QHash<QString, ShippedRow> rows;
    while (q.next()) {
        const QString right = q.text(u"MENU_DEFINE"_s);
        // Rows named "-" are dropped here; kept, they would have to lead somewhere in the coverage
        // test.
        if (q.text(u"MENU_ADI"_s) == "-"_L1)
            continue;
        const QString code = q.text(u"MENU_SIRA"_s);
        // Inserting replaces an earlier value, so with the ORDER BY the row with the highest ID
        // stands for a code that occurs twice.
        rows.insert(code,
                    {code, right, q.integer(u"CHILDREN"_s) > 0, q.text(u"YTKONLY"_s) == "E"_L1 || right == "M_YTK"_L1});
    }
    return rows;
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Only arguments of kind Text are considered, and the first match wins. Without a match the result
// is a null string, which compares equal to an empty one, so callers can also use it to expect
// that an argument is absent.
QString argumentText(const core::MenuEntry &entry, const char *name)
{
    for (const core::MenuArgument &argument : entry.arguments)
        if (argument.kind == core::MenuArgument::Kind::Text && qstrcmp(argument.name, name) == 0)
            return utf8(argument.text);
    return {};
}

QString describe(const shell::WindowCode &code)
{
    // An action missing from this table yields an empty name, leaving just "window " in the line,
    // so a new action needs its name here for the golden list to tell it apart.
    static const QHash<shell::WindowAction, QString> names{{shell::WindowAction::Close, u"Close"_s},
                                                           {shell::WindowAction::FormShow, u"FormShow"_s},
                                                           {shell::WindowAction::GnlApp, u"GnlApp"_s},
                                                           {shell::WindowAction::GunlukKasaRap, u"GunlukKasaRap"_s}};
    QString line = u"window "_s + names.value(code.action);
    if (code.cApp)
        line += u" cApp=\"%1\""_s.arg(utf8(code.cApp));
    return line;
}

// The golden list is matched character by character, so a change to one of these forms needs the
// same change in the list. A text argument cno with the value 03 becomes cno="03".
QString describe(const core::MenuArgument &argument)
{
    const QString name = utf8(argument.name);
    switch (argument.kind) {
    case core::MenuArgument::Kind::None:
        return {};
    case core::MenuArgument::Kind::Flag:
        return name;
    case core::MenuArgument::Kind::Text:
        return u"%1=\"%2\""_s.arg(name, utf8(argument.text));
    case core::MenuArgument::Kind::Number:
        return u"%1=%2"_s.arg(name).arg(argument.number);
    case core::MenuArgument::Kind::WorkingDate:
        return name + u"=<working date>"_s;
    case core::MenuArgument::Kind::OneEmptyEntry:
        return name + u"=[\"\"]"_s;
    case core::MenuArgument::Kind::Condition:
        return u"where \"%1\""_s.arg(utf8(argument.text));
    case core::MenuArgument::Kind::OwnPersonnel:
        return u"ownPersonnel(%1, %2)"_s.arg(name, utf8(argument.text));
    }
    return {};
}

// The parts come in a fixed order: kind, target, module, flags, arguments. An opener of stokAc
// without a module, with the flags New and Modal and the text argument cStokTipi of X, reads:
// opener stokAc New|Modal cStokTipi="X".
QString describe(const core::MenuEntry &entry)
{
    QStringList words;
    switch (entry.kind) {
    case core::MenuEntry::Kind::Opener:
        words << u"opener"_s;
        break;
    case core::MenuEntry::Kind::Report:
        words << u"report"_s;
        break;
    case core::MenuEntry::Kind::FormClass:
        words << u"formClass"_s;
        break;
    }
    words << utf8(entry.target);
    if (entry.module)
        words << utf8(entry.module);
    QStringList flags;
    for (const auto &[flag, name] :
         {std::pair{core::MenuEntry::Query, "Query"}, std::pair{core::MenuEntry::New, "New"},
          std::pair{core::MenuEntry::Sender, "Sender"}, std::pair{core::MenuEntry::Modal, "Modal"}})
        if (entry.flags & flag)
            flags << utf8(name);
    if (!flags.isEmpty())
        words << flags.join(u'|');
    // Arguments keep their declared order, so reordering them in a declaration changes the line.
    // Those of kind None are skipped because an empty word would leave a doubled or trailing
    // blank.
    for (const core::MenuArgument &argument : entry.arguments)
        if (argument.kind != core::MenuArgument::Kind::None)
            words << describe(argument);
    return words.join(u' ');
}

/// The registry of the whole program, as the tests' firm files ship it
/// (the program's modules and the sample module).
class ProgramMenu : public ::testing::Test
{
protected:
    ProgramMenu()
        : modules(registry)
    {
        sample::SampleModule().registerInto(registry);
    }

    /// What `code` runs, in the order the dispatcher looks: a window code,
    /// a module's whole action, an entry of a module's table; empty for none.
    QString resolved(const QString &code)
    {
        // The first hit wins, so a code declared in two places shows only the earlier one here.
        // The coverage test therefore checks for such overlaps separately.
        if (const shell::WindowCode *window = shell::findWindowCode(code))
            return describe(*window);
        // An action is recorded only as existing; the golden list cannot tell one action from
        // another.
        if (registry.part<shell::MenuActions>().hasAction(code))
            return u"action"_s;
        if (const core::MenuEntry *entry = registry.part<core::MenuEntries>().find(code))
            return describe(*entry);
        return {};
    }

    // Must stay declared before modules: members are built in declaration order and destroyed in
    // reverse, so the registry exists for as long as the modules built on it.
    core::Registry registry;
    app::ProgramModules modules;
};

// Every row of the shipped menu that is not a group or a rights-editor row
// leads somewhere: to a window code, a module's action or an entry a module
// declares; and every declared code has its row, whose right code is the
// module its target checks.
TEST_F(ProgramMenu, TheShippedMenuAndTheDeclaredCodesCoverEachOther)
{
    const QHash<QString, ShippedRow> rows = shippedMenu();
    // With no rows the loop below would pass without having checked anything.
    ASSERT_FALSE(rows.isEmpty());
    const shell::MenuActions &actions = registry.part<shell::MenuActions>();
    const core::MenuEntries &entries = registry.part<core::MenuEntries>();

    for (const ShippedRow &row : rows) {
        if (row.group || row.rightsOnly) {
            EXPECT_EQ(resolved(row.code), QString())
                << qPrintable(row.code) << " is not dispatched, yet leads somewhere";
            continue;
        }
        EXPECT_NE(resolved(row.code), QString()) << qPrintable(row.code) << " leads nowhere";
    }

    // Reports a missing row without ending the test, so the remaining codes are still checked;
    // callers must expect null. The pointer refers into rows, which stays unchanged for the rest
    // of the test.
    const auto expectRow = [&rows](const QString &code) -> const ShippedRow * {
        const auto row = rows.constFind(code);
        if (row == rows.cend()) {
            ADD_FAILURE() << qPrintable(code) << " has no menu row";
            return nullptr;
        }
        EXPECT_FALSE(row->group || row->rightsOnly) << qPrintable(code);
        return &*row;
    };
    for (const shell::WindowCode &window : shell::windowCodes()) {
        const QString code = utf8(window.code);
        // Compares addresses, not contents: if two window codes were equal, the lookup could
        // return only one of them and the other would fail here.
        EXPECT_EQ(shell::findWindowCode(code), &window) << qPrintable(code);
        EXPECT_EQ(entries.find(code), nullptr) << qPrintable(code) << " is a window code and a module's entry";
        EXPECT_FALSE(actions.hasAction(code)) << qPrintable(code) << " is a window code and a module's action";
        // This code alone may lack a menu row; the overlap checks above still apply to it.
        if (code != u"Çıkış"_s)
            expectRow(code);
    }
    for (const core::MenuEntry *entry : entries.all()) {
        const QString code = utf8(entry->code);
        EXPECT_FALSE(actions.hasAction(code)) << qPrintable(code) << " is a module's entry and an action";
        const ShippedRow *row = expectRow(code);
        // The row's right is the one its target checks: a report's module,
        // an opener's module passed along.
        const QString checked =
            entry->kind == core::MenuEntry::Kind::Report ? utf8(entry->module) : argumentText(*entry, "cModul");
        // An entry that names no module to check has nothing to compare with the row, and a
        // missing row was already reported by expectRow.
        if (row && !checked.isEmpty()) {
            EXPECT_EQ(row->right, checked) << qPrintable(code);
        }
    }
}

// What every code runs, with its arguments, compared with the list kept
// beside this test: a menu entry keeps opening the same window the same
// way wherever its declaration lives.
TEST_F(ProgramMenu, EachCodeRunsWhatTheListSays)
{
    // Gathers codes from the rows and from both kinds of declaration, so that a code without a
    // menu row is compared too. Actions are not listed on their own and come in only through their
    // rows.
    QSet<QString> codes;
    for (const ShippedRow &row : shippedMenu())
        codes.insert(row.code);
    for (const shell::WindowCode &window : shell::windowCodes())
        codes.insert(utf8(window.code));
    for (const core::MenuEntry *entry : registry.part<core::MenuEntries>().all())
        codes.insert(utf8(entry->code));
    // The sorted map makes failures appear in the same order on each run, and the UTF-8 keys can
    // be printed directly.
    QMap<QByteArray, QString> actual;
    // Codes that lead nowhere, such as groups, are left out and so need no line in the list.
    for (const QString &code : std::as_const(codes))
        if (const QString action = resolved(code); !action.isEmpty())
            actual.insert(code.toUtf8(), action);

    QFile golden(vexa::testing::testPath("testSourceDir", u"golden/menuactions.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(golden.fileName());
    QMap<QByteArray, QString> expected;
    for (const QString &line : QString::fromUtf8(golden.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // The first blank ends the code and everything after it is the expected text, so a listed
        // code cannot contain a blank. "A1 opener stokAc" gives the key A1 and the value "opener
        // stokAc".
        const qsizetype blank = line.indexOf(u' ');
        expected.insert(line.left(blank).toUtf8(), line.mid(blank + 1));
    }
    // A listed code that no longer runs anything yields an empty string here and fails; the second
    // loop finds codes that run something but are not listed.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().constData();
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        EXPECT_TRUE(expected.contains(it.key()))
            << it.key().constData() << " " << qPrintable(it.value()) << " is not on the list";
}

// A slip kind's menu code opens the slip form with the kind's type code
// and object code (an import purchase with its sub-kind), and the shipped
// row's right is the kind's.
TEST_F(ProgramMenu, EachSlipKindsMenuCodeOpensTheSlipFormForTheKind)
{
    const QHash<QString, ShippedRow> rows = shippedMenu();
    const core::MenuEntries &entries = registry.part<core::MenuEntries>();
    struct Opened
    {
        QString menuCode;
        QString code;
        QString objectCode;
        QString subKind;
        QString right;
    };
    QList<Opened> expected;
    for (const invoicing::SlipKind &kind : invoicing::slipKinds())
        if (!kind.menuCode.isEmpty())
            expected.append({kind.menuCode, kind.code, kind.objectCode, {}, kind.right});
    const invoicing::SlipKind &purchase = *invoicing::slipKindOfCode(u"03"_s);
    // The import purchase shares the type and object codes of kind 03 and differs by the sub-kind
    // T, for which its right is looked up separately.
    expected.append({invoicing::ImportPurchaseMenuCode, purchase.code, purchase.objectCode, u"T"_s,
                     invoicing::slipKindRight(purchase, u"T"_s)});
    // Thirteen kinds with a menu code plus the import purchase; giving another kind a menu code
    // means raising this number.
    ASSERT_EQ(expected.size(), 14);
    for (const Opened &o : expected) {
        const core::MenuEntry *entry = entries.find(o.menuCode);
        ASSERT_NE(entry, nullptr) << qPrintable(o.menuCode);
        EXPECT_EQ(utf8(entry->target), u"furetimharAc"_s) << qPrintable(o.menuCode);
        EXPECT_EQ(argumentText(*entry, "cno"), o.code) << qPrintable(o.menuCode);
        EXPECT_EQ(argumentText(*entry, "cObjKod"), o.objectCode) << qPrintable(o.menuCode);
        // For the ordinary kinds subKind is empty, so this also fails if their entry passes a
        // non-empty cFisturu2.
        EXPECT_EQ(argumentText(*entry, "cFisturu2"), o.subKind) << qPrintable(o.menuCode);
        // Stops before the lookup below, which would otherwise return a default row with an empty
        // right and hide that the row is missing.
        ASSERT_TRUE(rows.contains(o.menuCode)) << qPrintable(o.menuCode);
        EXPECT_EQ(rows.value(o.menuCode).right, o.right) << qPrintable(o.menuCode);
    }
}

// A stock card kind's menu code opens the card window for the kind, and
// the shipped row's right is the kind's.
TEST_F(ProgramMenu, EachStockCardKindsMenuCodeOpensItsWindow)
{
    const QHash<QString, ShippedRow> rows = shippedMenu();
    for (const stock::StockCardKind &kind : stock::stockCardKinds()) {
        const core::MenuEntry *entry = registry.part<core::MenuEntries>().find(kind.menuCode);
        ASSERT_NE(entry, nullptr) << qPrintable(kind.menuCode);
        EXPECT_EQ(utf8(entry->target), u"stokAc"_s) << qPrintable(kind.menuCode);
        EXPECT_EQ(argumentText(*entry, "cStokTipi"), kind.letter) << qPrintable(kind.menuCode);
        // A code without a row gives a default row with an empty right, so the comparison fails
        // for a kind that has a right.
        EXPECT_EQ(rows.value(kind.menuCode).right, kind.right) << qPrintable(kind.menuCode);
    }
}

} // namespace
