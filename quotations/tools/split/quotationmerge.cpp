/*
 * Keeps the keys chosen for a merge in memory and asks the database which of them still exist.
 * add() and remove() change the list first and then query it, to keep the header source in step.
 * merge() hands the keys and the header source to the copy routine.
 */
#include "quotations/tools/split/quotationmerge.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "documents/quotes/teklifkopyalasecili.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"


using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// The chosen quotations in the order they were added: a CASE over their
/// keys, each bound.
framework::SqlStatement inChosenOrder(const QString &columns, const QList<double> &chosen)
{
    const QVariantList keys(chosen.cbegin(), chosen.cend());
    const platform::SqlCondition listed = platform::SqlCondition::in(u"FISNO"_s, keys);
    framework::SqlStatement statement{u"SELECT "_s + columns + u" FROM TEKLIF"_s + listed.where(), listed.params()};
    // A CASE needs at least one WHEN, so an empty choice gets no ORDER BY.
    if (chosen.isEmpty())
        return statement;
    // Keys 12 and 7 give "WHEN :SIRA0 THEN 0 WHEN :SIRA1 THEN 1", so 12 comes first although 7 is
    // smaller.
    QString order = u" ORDER BY CASE FISNO"_s;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const QString name = u"SIRA%1"_s.arg(i);
        order += u" WHEN :%1 THEN %2"_s.arg(name).arg(i);
        statement.params.append({name, chosen[i]});
    }
    statement.sql += order + u" END"_s;
    return statement;
}

} // namespace

QuotationMerge::QuotationMerge(core::Session &session)
    : m_session(session)
{
}

framework::SqlStatement QuotationMerge::gridStatement(const QString &columns) const
{
    return inChosenOrder(framework::withKeyColumns(columns.trimmed().isEmpty() ? u"*"_s : columns, {u"FISNO"_s}), m_chosen);
}

QList<double> QuotationMerge::listed() const
{
    const framework::SqlStatement statement = inChosenOrder(u"FISNO"_s, m_chosen);
    platform::Query q(m_session.DBConn, statement.sql);
    q.bind(statement.params).exec();
    QList<double> keys;
    while (q.next())
        keys << q.number(u"FISNO"_s);
    return keys;
}

bool QuotationMerge::add(double fisno)
{
    if (m_chosen.contains(fisno)) {
        core::UyariGoster(u"Belirttiğiniz teklif zaten eklenmiş"_s);
        return false;
    }
    m_chosen << fisno;
    // Counts existing quotations: if 5 was chosen but has since been deleted, adding 9 makes 9 the
    // header source.
    if (const QList<double> shown = listed(); shown.size() == 1)
        m_headerSource = shown.first();
    return true;
}

void QuotationMerge::remove(double fisno)
{
    m_chosen.removeAll(fisno);
    // With 3, 5 and 8 listed and 3 as header source, removing 3 passes the role to 5; removing 8
    // leaves it with 3.
    const QList<double> shown = listed();
    if (shown.isEmpty())
        m_headerSource = -1;
    else if (m_headerSource == fisno)
        m_headerSource = shown.first();
}

void QuotationMerge::setHeaderSource(double fisno)
{
    // A key that isn't among the chosen ones is ignored.
    if (m_chosen.contains(fisno))
        m_headerSource = fisno;
}

bool QuotationMerge::merge(QObject *owner) const
{
    // Three chosen quotations of which two were deleted count as one, so the merge is refused.
    if (listed().size() < 2) {
        core::UyariGoster(u"En az 2 teklif belirtmelisiniz"_s);
        return false;
    }
    documents::TeklifKopyalaSecili(m_session, {m_chosen, {}}, owner, m_headerSource, documents::LineLocation::SourceSubject);
    return true;
}

} // namespace vexa::quotations
