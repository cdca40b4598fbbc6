#pragma once

#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

/// A document's number that its form proposed rather than the user typed:
/// the completion of a typed prefix (typedNumberPrefix, with EvrakNoAl or
/// EvrakNoSiraAl), or a number the form filled in when the record was made.
/// Every workstation proposes the same next number until one stores it, so
/// the save takes a proposal again when another document stored it
/// meanwhile (takeDocumentNumber); a number the user typed whole is his, and
/// a taken one is refused. A document keeps one for its header.
class DocumentNumberProposal
{
public:
    /// Gives the next number again, as it was had for the proposal.
    using Next = std::function<QString()>;

    /// A number field's change: none when `typed` asks for no number (and
    /// the number, the user's own now, is no proposal any more); else the
    /// number `next` gives for the prefix (typedNumberPrefix), proposed for
    /// the record whose key is `record`. A database error passes to the
    /// caller, the number left as typed and no proposal kept.
    std::optional<QString> complete(const QString &typed, int width, const QVariant &record,
                                    const std::function<QString(const QString &prefix)> &next);
    /// A number the form filled in itself, proposed for `record`; `next`
    /// has it again.
    void propose(const QString &number, const QVariant &record, Next next);
    void clear();

    /// Whether `number` of the record whose key is `record` is the one
    /// proposed for it.
    bool holds(const QString &number, const QVariant &record) const;
    /// The next number, proposed in place of the last one.
    QString retake();

private:
    QString m_number;
    QVariant m_record;
    Next m_next;
};

/// The save's test of its document number, first inside its transaction,
/// with checkDocumentNumberFree's arguments: a number another row carries
/// is refused with UserError "Aynı evrak no mevcut", unless it is the
/// proposal for the record (`ownKey`'s first value): that one is taken
/// again (DocumentNumberProposal::retake) under the numbering lock the test
/// holds until the transaction ends, so that of any number of workstations
/// saving the same proposal each stores a number of its own. Returns the
/// number to save, which the caller writes into its record when it differs.
QString takeDocumentNumber(platform::Database &db, const QString &table, const QString &column, const QString &number,
                           const QStringList &keyColumns, const platform::SqlCondition &narrowing,
                           const QVariantList &ownKey, DocumentNumberProposal &proposal);

} // namespace vexa::core
