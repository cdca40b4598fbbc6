#include "shell/admin/renametarget.h"

#include "platform/db/connectionsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tests/support/firmdatabase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

/// A column that looks like a reference and is none, or a reference the
/// rename cannot reach, each with the reason.
struct Allowed
{
    const char *table;
    const char *column;
    const char *reason;
};

/// Columns named like a renamed code that hold no code of its master.
constexpr Allowed NotReferences[] = {
    {"YETKIH", "YETKIKODU", "an action of the rights (INS, UPD …), not an authorisation code"},
    {"YETKIHM", "YETKIKODU", "an action of the action catalogue, not an authorisation code"},
    {"YRAPHARM", "YETKIKODU", "the shipped designs: every upgrade replaces them with the file's rows"},
    {"YKILIT", "KNO", "a running program's record lock, gone when that program ends"},
    {"YOTURUM", "KNO", "a running program's own row, gone when that program ends"},
    {"BELGE", "PKODU2", "the organisation chart's documents; the chart's table comes with its subsystem"},
};

/// Columns that hold districts where the table keeps no county (or a county
/// where it keeps no city): a district's name is unique only within its
/// city and county, so the rename cannot tell which rows it meant and
/// leaves them.
constexpr Allowed WithoutItsCity[] = {
    {"PERS", "SEMT", "the personnel card keeps a city but no county"},
    {"SERVIS", "SEMT", "the company record keeps a city but no county"},
    {"TEKPROJE", "SEMT", "a project's site keeps a city but no county"},
};

template<std::size_t N>
bool listed(const Allowed (&list)[N], const QString &table, const QString &column)
{
    for (const Allowed &a : list)
        if (table == QLatin1String(a.table) && column == QLatin1String(a.column))
            return true;
    return false;
}

/// The master a relation row names: table, key column and the dictionary's
/// condition text.
struct Master
{
    QString table;
    QString key;
    QString condition;

    bool operator==(const Master &) const = default;
    QString text() const
    {
        if (table.isEmpty())
            return QStringLiteral("no master");
        return table + QLatin1Char('.') + key + (condition.isEmpty() ? QString() : QLatin1Char(' ') + condition);
    }
};

/// The compiled system-definition file of the tests, which holds every
/// module's tables and screens.
class CodeRelations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::ConnectionSettings settings;
        settings.database = vexa::testing::FirmDatabase::systemDefinitionFile();
        settings.readOnly = true;
        m_file.open(settings);
    }

    QList<QStringList> rows(const QString &sql)
    {
        platform::Query q(m_file, sql);
        q.exec();
        QList<QStringList> out;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.value(i).toString().trimmed();
            out << fields;
        }
        return out;
    }

    /// Each column's relation, by "TABLE.COLUMN".
    QHash<QString, Master> relations()
    {
        QHash<QString, Master> out;
        for (const QStringList &r : rows(QStringLiteral("SELECT DOSYA, SADI, PDOSYA, PSAHA, DSART FROM YSAHA")))
            out.insert(r[0].toUpper() + QLatin1Char('.') + r[1].toUpper(), {r[2].toUpper(), r[3].toUpper(), r[4]});
        return out;
    }

    /// The columns of each table, by name.
    QHash<QString, QSet<QString>> columns()
    {
        QHash<QString, QSet<QString>> out;
        for (const QStringList &r : rows(QStringLiteral("SELECT DOSYA, SADI FROM YSAHA")))
            out[r[0].toUpper()].insert(r[1].toUpper());
        return out;
    }

    /// The code lists of the catalogue, by FALAN, with their BOY.
    QHash<QString, int> catalogueLists()
    {
        QHash<QString, int> out;
        for (const QStringList &r : rows(QStringLiteral("SELECT FALAN, BOY FROM YOKOD WHERE SIRA <> '00'")))
            out.insert(r[0], r[1].toInt());
        return out;
    }

    /// The master each renamed code's key names, and the authorisation
    /// codes, which every row filter reads.
    static QHash<QString, Master> mastersByKey()
    {
        QHash<QString, Master> out;
        for (const shell::RenameTarget &t : shell::fixedRenameTargets(QStringLiteral("99")))
            out.insert(t.keyColumn, {t.table, t.keyColumn, t.dictionaryCondition()});
        const shell::RenameTarget authorisation{{}, QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("YETKIKODU")};
        out.insert(QStringLiteral("YETKIKODU"), {authorisation.table, authorisation.keyColumn, authorisation.dictionaryCondition()});
        return out;
    }

    platform::Database m_file;
};

const QRegularExpression CodeListCondition(QStringLiteral("^FALAN='([A-Z0-9_]+)'$"));

// The rename changes exactly the columns whose relation rows name the master,
// so a column that holds a renamed code and lacks its row keeps the old code
// for ever. Every column named like a renamed code's key (or with a number
// after it) names that master, unless it is listed as no reference.
TEST_F(CodeRelations, EveryColumnNamedLikeARenamedCodeNamesItsMaster)
{
    const QHash<QString, Master> masters = mastersByKey();
    const QHash<QString, Master> related = relations();
    const QRegularExpression numbered(QStringLiteral("^(.*?)[0-9]*$"));
    // A table's own single key is the master's code, not a reference.
    QSet<QString> ownKeys;
    for (const QStringList &r : rows(QStringLiteral("SELECT F.DOSYA, MIN(F.ALANADI), COUNT(*) FROM YIND I JOIN YINDFIELD F "
                                                     "ON F.IKOD = I.IKOD WHERE I.PK = 'T' GROUP BY F.DOSYA")))
        if (r[2] == QLatin1String("1"))
            ownKeys.insert(r[0].toUpper() + QLatin1Char('.') + r[1].toUpper());

    QStringList wrong;
    for (auto it = related.cbegin(); it != related.cend(); ++it) {
        const auto [table, column] = std::pair{it.key().section(QLatin1Char('.'), 0, 0), it.key().section(QLatin1Char('.'), 1)};
        const auto master = masters.constFind(numbered.match(column).captured(1));
        if (master == masters.cend() || ownKeys.contains(it.key()) || listed(NotReferences, table, column))
            continue;
        if (!(it.value() == *master))
            wrong << it.key() + QStringLiteral(" names ") + it.value().text() + QStringLiteral(", not ") + master->text();
    }
    wrong.sort();
    EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
}

// A screen that looks a column's code up in a renamed master says what the
// column holds; the dictionary must say it too.
TEST_F(CodeRelations, EveryScreenLookupOfARenamedMasterIsARelationRow)
{
    QSet<QString> renamed{QStringLiteral("OKOD.OKOD")};
    for (const shell::RenameTarget &t : shell::fixedRenameTargets(QStringLiteral("99")))
        renamed.insert(t.table + QLatin1Char('.') + t.keyColumn);
    const QHash<QString, Master> related = relations();
    QStringList wrong;
    for (const QStringList &r :
         rows(QStringLiteral("SELECT H.XTABLE, I.XITMGET, I.XLTABLE, I.XLKEY, I.XLFILTER, I.XOBJ FROM YITML I "
                             "JOIN YITML H ON H.XOBJ = I.XOBJ AND H.XITM = '0000' WHERE I.XITM <> '0000' AND I.XLTABLE <> ''"))) {
        const QString column = r[0].toUpper() + QLatin1Char('.') + r[1].toUpper();
        const QString table = r[2].toUpper();
        const Master lookup{table, r[3].toUpper(), table == QLatin1String("OKOD") ? r[4] : QString()};
        if (!renamed.contains(lookup.table + QLatin1Char('.') + lookup.key) || !related.contains(column)
            || listed(NotReferences, r[0].toUpper(), r[1].toUpper()))
            continue;
        if (!(related.value(column) == lookup))
            wrong << QStringLiteral("screen %1: %2 looks up %3 but names %4")
                         .arg(r[5], column, lookup.text(), related.value(column).text());
    }
    wrong.removeDuplicates();
    wrong.sort();
    EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
}

// The rename finds a code list's columns by the list's condition text, and
// every other master's by no condition; a district's and a county's columns
// by the city and county beside them.
TEST_F(CodeRelations, RelationRowsAreWhatTheRenameLooksFor)
{
    const QHash<QString, int> lists = catalogueLists();
    const QHash<QString, QSet<QString>> tables = columns();
    QStringList wrong;
    for (const QStringList &r : rows(QStringLiteral("SELECT DOSYA, SADI, PDOSYA, PSAHA, DSART FROM YSAHA WHERE PDOSYA <> ''"))) {
        const QString table = r[0].toUpper();
        const QString column = table + QLatin1Char('.') + r[1].toUpper();
        const QString master = r[2].toUpper();
        if (master == QLatin1String("OKOD")) {
            const QRegularExpressionMatch list = CodeListCondition.match(r[4]);
            if (r[3].toUpper() != QLatin1String("OKOD") || !list.hasMatch())
                wrong << column + QStringLiteral(": a code list's codes are OKOD.OKOD under FALAN='<list>', not ") + r[3]
                             + QLatin1Char(' ') + r[4];
            else if (!lists.contains(list.captured(1)))
                wrong << column + QStringLiteral(": the list ") + list.captured(1) + QStringLiteral(" has no catalogue row");
        } else if (!r[4].isEmpty()) {
            wrong << column + QStringLiteral(": a condition the rename never gives, ") + r[4];
        }
        const bool district = master == QLatin1String("SEMT");
        if ((district || master == QLatin1String("ILCE")) && !listed(WithoutItsCity, table, r[1].toUpper())
            && (!tables.value(table).contains(QStringLiteral("SEHIR"))
                || (district && !tables.value(table).contains(QStringLiteral("ILCE")))))
            wrong << column + QStringLiteral(": a ") + master + QStringLiteral(" without the city (and county) beside it");
    }
    wrong.sort();
    EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
}

// The code groups window and the rename list show the catalogue, so every
// code list in use has its row under a group, as long as a column holds
// its codes at most.
TEST_F(CodeRelations, TheCatalogueHoldsEveryCodeListInUse)
{
    const QHash<QString, int> lists = catalogueLists();
    QHash<QString, int> narrowest;
    for (const QStringList &r : rows(QStringLiteral("SELECT DSART, BOY FROM YSAHA WHERE PDOSYA = 'OKOD'"))) {
        const QRegularExpressionMatch list = CodeListCondition.match(r[0]);
        if (list.hasMatch())
            narrowest[list.captured(1)] = qMin(narrowest.value(list.captured(1), r[1].toInt()), r[1].toInt());
    }
    QSet<QString> used(narrowest.keyBegin(), narrowest.keyEnd());
    for (const QStringList &r : rows(QStringLiteral("SELECT DISTINCT FALAN FROM OKOD")))
        used.insert(r[0]);
    for (const QStringList &r : rows(QStringLiteral("SELECT DISTINCT XLFILTER FROM YITML WHERE UPPER(XLTABLE) = 'OKOD'"))) {
        const QRegularExpressionMatch list = CodeListCondition.match(r[0]);
        EXPECT_TRUE(list.hasMatch()) << "a code-list lookup under " << r[0].toStdString();
        used.insert(list.captured(1));
    }

    QStringList wrong;
    for (const QString &list : used) {
        if (!lists.contains(list))
            wrong << list + QStringLiteral(": no catalogue row");
        else if (narrowest.contains(list) && (lists.value(list) <= 0 || lists.value(list) > narrowest.value(list)))
            wrong << QStringLiteral("%1: BOY %2, but a column holds %3 characters")
                         .arg(list)
                         .arg(lists.value(list))
                         .arg(narrowest.value(list));
    }
    for (const QStringList &r : rows(QStringLiteral("SELECT L.FALAN FROM YOKOD L WHERE L.SIRA <> '00' AND NOT EXISTS "
                                                     "(SELECT 1 FROM YOKOD G WHERE G.GRUP = L.GRUP AND G.SIRA = '00')")))
        wrong << r[0] + QStringLiteral(": its group has no row");
    wrong.sort();
    EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
