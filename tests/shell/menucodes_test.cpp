#include "core/registry/registry.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/dispatcher/menucodes.h"
#include "tests/samplemodule/samplemodule.h"
#include "tests/support/firmdatabase.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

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
    platform::Query q(file, QStringLiteral("SELECT M.MENU_SIRA, M.MENU_ADI, M.MENU_DEFINE, M.YTKONLY, "
                                           "(SELECT COUNT(*) FROM YMENUSYS C WHERE C.PARENT_ID = M.ID) AS CHILDREN "
                                           "FROM YMENUSYS M ORDER BY M.ID"));
    q.exec();
    QHash<QString, ShippedRow> rows;
    while (q.next()) {
        const QString right = q.text(QStringLiteral("MENU_DEFINE"));
        if (q.text(QStringLiteral("MENU_ADI")) == QLatin1String("-"))
            continue;
        const QString code = q.text(QStringLiteral("MENU_SIRA"));
        rows.insert(code, {code, right, q.integer(QStringLiteral("CHILDREN")) > 0,
                           q.text(QStringLiteral("YTKONLY")) == QLatin1String("E") || right == QLatin1String("M_YTK")});
    }
    return rows;
}

QString argumentText(const shell::MenuCode &entry, const char *name)
{
    for (const shell::MenuArgument &argument : entry.arguments)
        if (argument.kind == shell::MenuArgument::Kind::Text && qstrcmp(argument.name, name) == 0)
            return QString::fromUtf8(argument.text);
    return {};
}

// Every row of the shipped menu that is not a group or a rights-editor row
// leads somewhere: to its entry in the code table, or to the action of the
// module that ships it; and every code of the table has its row, whose
// right code is the module its target checks.
TEST(MenuCodes, TheShippedMenuAndTheCodeTableCoverEachOther)
{
    const QHash<QString, ShippedRow> rows = shippedMenu();
    ASSERT_FALSE(rows.isEmpty());
    core::Registry registry;
    sample::SampleModule().registerInto(registry);
    const shell::MenuActions &actions = registry.part<shell::MenuActions>();

    for (const ShippedRow &row : rows) {
        const shell::MenuCode *entry = shell::findMenuCode(row.code);
        if (row.group || row.rightsOnly) {
            EXPECT_EQ(entry, nullptr) << qPrintable(row.code) << " is not dispatched, yet has an entry";
            EXPECT_FALSE(actions.hasAction(row.code)) << qPrintable(row.code);
            continue;
        }
        EXPECT_TRUE(entry || actions.hasAction(row.code)) << qPrintable(row.code) << " leads nowhere";
    }

    QSet<QString> seen;
    for (const shell::MenuCode &entry : shell::menuCodes()) {
        const QString code = QString::fromUtf8(entry.code);
        EXPECT_FALSE(seen.contains(code)) << qPrintable(code) << " is in the table twice";
        seen.insert(code);
        EXPECT_EQ(shell::findMenuCode(code), &entry) << qPrintable(code);
        if (code == QStringLiteral("Çıkış"))
            continue;
        const auto row = rows.constFind(code);
        ASSERT_NE(row, rows.cend()) << qPrintable(code) << " has no menu row";
        EXPECT_FALSE(row->group || row->rightsOnly) << qPrintable(code);
        // The row's right is the one its target checks: a report's module,
        // an opener's module passed along.
        const QString checked =
            entry.kind == shell::MenuActionKind::Report ? QString::fromUtf8(entry.module) : argumentText(entry, "cModul");
        if (!checked.isEmpty()) {
            EXPECT_EQ(row->right, checked) << qPrintable(code);
        }
    }
}

} // namespace
