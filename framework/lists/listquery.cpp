#include "framework/lists/listquery.h"

#include "platform/data/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

namespace vexa::framework {

namespace {

bool isSingleSelect(const QString &sql)
{
    const QString text = sql.trimmed();
    if (!text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || text.size() < 7 || !text.at(6).isSpace())
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted
                 && (c == QLatin1Char(';') || (c == QLatin1Char('-') && next == QLatin1Char('-'))
                     || (c == QLatin1Char('/') && next == QLatin1Char('*'))))
            return false;
    }
    return !quoted;
}

} // namespace

void openListQuery(platform::QueryDataset &dataset)
{
    if (!isSingleSelect(dataset.sql()))
        throw platform::UserError(QStringLiteral("Liste sorgusu tek bir SELECT olmalıdır"));
    platform::Transaction readOnly(dataset.database());
    dataset.open();
    readOnly.rollback();
}

} // namespace vexa::framework
