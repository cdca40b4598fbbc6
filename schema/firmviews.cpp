#include "schema/firmviews.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "schema/systemdefinition.h"

#include <QList>
#include <QString>

namespace vexa::schema {

namespace {

struct View
{
    QString name;
    QString statement;
};

/// The column of YVIEW that holds the texts for the server of `db`.
QString textColumn(const platform::Database &db)
{
    return db.dialect().backend() == platform::Backend::Postgres ? QStringLiteral("VIEWKOMUT_PG")
                                                                  : QStringLiteral("VIEWKOMUT_SQLITE");
}

QList<View> fileViews(SystemDefinition &definition, const QString &column)
{
    QList<View> views;
    platform::Query q(definition.db(), QStringLiteral("SELECT VIEWADI, %1 AS KOMUT FROM YVIEW ORDER BY VIEWNO").arg(column));
    q.exec();
    while (q.next()) {
        const QString name = q.text(QStringLiteral("VIEWADI")).trimmed();
        const QString statement = q.text(QStringLiteral("KOMUT")).trimmed();
        if (statement.isEmpty())
            throw platform::UserError(QStringLiteral("YVIEW: %1 görünümünün bu sunucu için metni yok (%2)").arg(name, column));
        views.append({platform::SqlDialect::checkedIdentifier(name), statement});
    }
    return views;
}

} // namespace

void FirmViews::ViewlariOlustur(platform::Database &firm, SystemDefinition &definition)
{
    const QList<View> views = fileViews(definition, textColumn(firm));
    platform::Transaction tx(firm);
    for (auto view = views.crbegin(); view != views.crend(); ++view)
        firm.exec(QLatin1String("DROP VIEW IF EXISTS ") + view->name);
    for (const View &view : views)
        firm.exec(view.statement);
    // SQLite takes a view that names a missing column and fails only when
    // it is read; reading each one here refuses it on both servers alike.
    for (const View &view : views)
        firm.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(view.name));
    tx.commit();
}

} // namespace vexa::schema
