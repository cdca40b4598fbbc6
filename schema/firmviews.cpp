#include "schema/firmviews.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::schema {

namespace {

struct View
{
    QString name;
    QStringList pieces;
};

const QString Marker = QStringLiteral("*-*");

/// The column of YVIEW that holds the texts for the server of `db`.
QString textColumn(const platform::Database &db)
{
    return db.dialect().backend() == platform::Backend::Postgres ? QStringLiteral("VIEWKOMUT_PG")
                                                                  : QStringLiteral("VIEWKOMUT_SQLITE");
}

/// The statements of a text: the pieces between the markers, wherever a
/// marker stands (also inside a literal), the blank ones left out.
QStringList pieces(const QString &text)
{
    QStringList statements;
    for (const QString &piece : text.split(Marker)) {
        const QString statement = piece.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QList<View> firmViews(platform::Database &firm)
{
    const QString column = textColumn(firm);
    QList<View> views;
    platform::Query q(firm, QStringLiteral("SELECT VIEWADI, %1 AS KOMUT FROM YVIEW ORDER BY VIEWNO").arg(column));
    q.exec();
    while (q.next()) {
        const QString name = q.text(QStringLiteral("VIEWADI")).trimmed();
        const QStringList statements = pieces(q.text(QStringLiteral("KOMUT")));
        if (statements.isEmpty())
            throw platform::UserError(QStringLiteral("YVIEW: %1 görünümünün bu sunucu için metni yok (%2)").arg(name, column));
        views.append({platform::SqlDialect::checkedIdentifier(name), statements});
    }
    return views;
}

/// Runs `work` for the row `view`; a failure of the server comes out with
/// the row's name in front of the server's text.
void forView(const View &view, const std::function<void()> &work)
{
    try {
        work();
    } catch (const platform::DbError &e) {
        throw platform::DbError(e.kind(), QStringLiteral("YVIEW: %1 görünümü oluşturulamadı: %2").arg(view.name, e.driverText()),
                                e.statement(), e.params());
    }
}

} // namespace

void FirmViews::ViewlariOlustur(platform::Database &firm)
{
    const QList<View> views = firmViews(firm);
    platform::Transaction tx(firm);
    for (auto view = views.crbegin(); view != views.crend(); ++view)
        forView(*view, [&] { firm.exec(QLatin1String("DROP VIEW IF EXISTS ") + view->name); });
    for (const View &view : views)
        forView(view, [&] {
            for (const QString &statement : view.pieces)
                firm.exec(statement);
            // SQLite takes a view that names a missing column and fails only
            // when it is read; reading it here refuses it on both servers
            // alike. A row that makes a function has nothing to read.
            if (firm.dialect().tableExists(firm, view.name))
                firm.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(view.name));
        });
    tx.commit();
}

} // namespace vexa::schema
