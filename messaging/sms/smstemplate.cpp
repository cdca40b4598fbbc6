/*
 * Fills a message template with the data of one account. The constructor settles which KART
 * columns may stand in a template, taking them from a list layout or else from the dictionary.
 * Each merge then reads those columns for one account and replaces their markers in the text.
 */
#include "messaging/sms/smstemplate.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "framework/lists/listlayout.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"

namespace vexa::messaging {

namespace {

const QString Accounts = QStringLiteral("KART");

} // namespace

SmsTemplateMerge::SmsTemplateMerge(core::Session &session)
    : m_session(session)
{
    const core::TableDictionary kart = core::TableDictionary::read(session.DBConn, Accounts);
    const framework::ListLayout layout = framework::readListLayout(
        session.DBConn, QStringLiteral("L_KART_MAILMERGE"), framework::ListGrid::Plain, framework::HistoryColumns::Omit);
    for (const framework::ListColumn &c : layout.columns) {
        const core::TableDictionary::Column *column = kart.column(c.field);
        // An expression has a field of its own name: only a plain column of KART stands here.
        if (!column || c.expression.compare(c.field, Qt::CaseInsensitive) != 0)
            throw platform::UserError(
                QStringLiteral("Şablon alanı cari kartlarda bulunamadı: %1 (L_KART_MAILMERGE)").arg(c.expression));
        // Takes the dictionary's spelling rather than the layout's, and the markers are matched in
        // that spelling.
        m_columns << column->name;
    }
    if (m_columns.isEmpty()) {
        for (const core::TableDictionary::Column &column : kart.columns())
            m_columns << column.name;
    }
}

QString SmsTemplateMerge::merged(const QString &text, const QString &code) const
{
    platform::QueryDataset account(m_session.DBConn);
    // The column names come from the dictionary, not from the template, so they can be joined into
    // the SQL; the code is bound.
    account.setSql(QStringLiteral("SELECT ") + m_columns.join(QLatin1Char(','))
                       + QStringLiteral(" FROM KART WHERE KODU = :KODU"),
                   {{QStringLiteral("KODU"), code}});
    account.open();
    if (account.isEmpty())
        return text;
    QString result = text;
    // If KODU is among the columns, "<KODU>" becomes the account's code. Markers of other names
    // stay in the text.
    for (const QString &column : m_columns)
        result.replace(QLatin1Char('<') + column + QLatin1Char('>'), account.fieldByName(column).asString());
    return result;
}

} // namespace vexa::messaging
