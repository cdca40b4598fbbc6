/*
 * Gives dictionary tests a way to describe a table once and have it both entered in the dictionary
 * and created in the database. The single entry point clears what the dictionary held for that
 * name, writes the table, column and key rows, and builds the column definitions for CREATE TABLE
 * in the same pass. Rows are deliberately entered in reverse, so code under test that ignores the
 * order columns gives wrong results.
 */
#pragma once

#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "tests/core/sessiontest.h"

#include <QStringList>

namespace vexa::testing {

/// A session test that enters tables of its own into the firm's field
/// dictionary (YDOSYAL, YSAHA, YIND, YINDFIELD) and, where asked, creates
/// them from their dictionary types.
class DictionaryTest : public SessionTest
{
protected:
    // The type is one of the dictionary's letters, which the dialect turns into a column type of
    // the server in use.
    struct Column
    {
        QString name;
        QChar tip;
        int size = 0;
        QString label = {};
        bool required = false;
    };
    enum class Create { No, Yes };

    // Can be called again for the same name, since old dictionary rows and an old table are
    // removed first. With Create::No only the dictionary rows change and the database table is
    // left as it is.
    void defineTable(const QString &table, const QList<Column> &columns, const QStringList &keys = {},
                     Create create = Create::Yes)
    {
        db().exec(QStringLiteral("DELETE FROM YSAHA WHERE DOSYA = :T"), {{QStringLiteral("T"), table}});
        db().exec(QStringLiteral("DELETE FROM YINDFIELD WHERE DOSYA = :T"), {{QStringLiteral("T"), table}});
        db().exec(QStringLiteral("DELETE FROM YIND WHERE DOSYA = :T"), {{QStringLiteral("T"), table}});
        db().exec(QStringLiteral("DELETE FROM YDOSYAL WHERE DOSYA = :T"), {{QStringLiteral("T"), table}});
        db().exec(QStringLiteral("INSERT INTO YDOSYAL (DOSYA, ADI) VALUES (:T, :T)"), {{QStringLiteral("T"), table}});
        QStringList definitions;
        // Entered last column first: the column order is SIRA's, not the rows'.
        for (int sira = int(columns.size()); sira >= 1; --sira) {
            const Column &c = columns.at(sira - 1);
            db().exec(QStringLiteral("INSERT INTO YSAHA (DOSYA, SIRA, SADI, SACIK, TIP, BOY, \"NOTNULL\") "
                                     "VALUES (:DOSYA, :SIRA, :SADI, :SACIK, :TIP, :BOY, :NN)"),
                      {{QStringLiteral("DOSYA"), table},
                       {QStringLiteral("SIRA"), sira},
                       {QStringLiteral("SADI"), c.name},
                       {QStringLiteral("SACIK"), c.label},
                       {QStringLiteral("TIP"), QString(c.tip)},
                       {QStringLiteral("BOY"), c.size},
                       {QStringLiteral("NN"), c.required ? QStringLiteral("E") : QStringLiteral("H")}});
            // A type for which the dialect gives an empty string is entered in the dictionary but
            // gets no column in the table.
            const QString type = db().dialect().columnType(c.tip, c.size);
            // The loop runs from the last column to the first, so each definition is put in front
            // to bring the table back to the declared order.
            if (!type.isEmpty())
                definitions.prepend(platform::SqlDialect::identifier(c.name) + QLatin1Char(' ') + type);
        }
        // Without key columns no index rows are written. With KODU and SISNO as keys, SISNO is
        // entered first as number 2, then KODU as number 1.
        if (!keys.isEmpty()) {
            const QString ikod = QStringLiteral("PK_") + table;
            db().exec(QStringLiteral("INSERT INTO YIND (IKOD, DOSYA, PK) VALUES (:IKOD, :DOSYA, 'T')"),
                      {{QStringLiteral("IKOD"), ikod}, {QStringLiteral("DOSYA"), table}});
            // Entered last key column first: the key order is INDFLDNO's, not the rows'.
            for (int i = int(keys.size()) - 1; i >= 0; --i)
                db().exec(QStringLiteral("INSERT INTO YINDFIELD (INDFLDNO, IKOD, ALANADI, DOSYA) VALUES (:NO, :IKOD, :ALAN, :DOSYA)"),
                          {{QStringLiteral("NO"), i + 1},
                           {QStringLiteral("IKOD"), ikod},
                           {QStringLiteral("ALAN"), keys.at(i)},
                           {QStringLiteral("DOSYA"), table}});
        }
        if (create == Create::Yes) {
            if (db().dialect().tableExists(db(), table))
                db().exec(db().dialect().dropTableSql(table));
            db().exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(QStringLiteral(", "))));
        }
    }
};

} // namespace vexa::testing
