/*
 * Remembers a number the program proposed, the record it was meant for and the rule that yields
 * the next one, so that a save can swap a proposal stored elsewhere meanwhile for a fresh number.
 * complete and propose fill this state, holds tests it, and takeDocumentNumber calls retake only
 * after holds has agreed.
 */
#include "core/counters/documentnumberproposal.h"

#include "core/counters/documentnumbers.h"
#include "platform/usererror.h"

namespace vexa::core {

std::optional<QString> DocumentNumberProposal::complete(const QString &typed, int width, const QVariant &record,
                                                        const std::function<QString(const QString &prefix)> &next)
{
    clear();
    const std::optional<QString> prefix = typedNumberPrefix(typed, width);
    if (!prefix)
        return std::nullopt;
    const QString number = next(*prefix);
    // The rule and the prefix are captured by value, because the closure is kept after this call
    // returns.
    propose(number, record, [next, prefix = *prefix] { return next(prefix); });
    return number;
}

void DocumentNumberProposal::propose(const QString &number, const QVariant &record, Next next)
{
    m_number = number;
    m_record = record;
    m_next = std::move(next);
}

void DocumentNumberProposal::clear()
{
    *this = DocumentNumberProposal();
}

bool DocumentNumberProposal::holds(const QString &number, const QVariant &record) const
{
    // Testing m_next here is what lets retake call it unchecked.
    return m_next && !record.isNull() && number == m_number && record == m_record;
}

QString DocumentNumberProposal::retake()
{
    m_number = m_next();
    return m_number;
}

QString takeDocumentNumber(platform::Database &db, const QString &table, const QString &column, const QString &number,
                           const QStringList &keyColumns, const platform::SqlCondition &narrowing,
                           const QVariantList &ownKey, DocumentNumberProposal &proposal)
{
    // The next number is had under the lock the test took, so it is free
    // but for a number the proposal's own rule does not see (another
    // kind's, say): a few turns settle that.
    constexpr int Turns = 3;
    QString current = number;
    for (int turn = 0; documentNumberTaken(db, table, column, current, keyColumns, narrowing, ownKey); ++turn) {
        // Three retakes at most: if 12, 13, 14 and 15 are all taken, the fourth test refuses 15. A
        // number edited since the proposal fails holds and is refused at once.
        if (turn == Turns || !proposal.holds(current, ownKey.value(0)))
            throw platform::UserError(QStringLiteral("Aynı evrak no mevcut"));
        current = proposal.retake();
    }
    return current;
}

} // namespace vexa::core
