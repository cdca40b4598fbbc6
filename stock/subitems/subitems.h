#pragma once

#include "platform/db/sqlparam.h"

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

// A stock card's related items (STOKALT, by kind) and its three lists of
// fault codes (STOKARZKOD), docs/sub-items.md.

/// The kinds of related items: TIPI "A" sub-item, "Y" spare part, "I"
/// labour code.
inline constexpr char SubItem = 'A';
inline constexpr char SparePart = 'Y';
inline constexpr char LabourCode = 'I';

/// The code list every fault-code list takes its codes from (OKOD.FALAN).
inline const QString FaultCodeGroup = QStringLiteral("STARZKOD");

/// What a bulk add did: the lines it inserted (a line the card has already
/// counts as neither inserted nor failed) and those it left out, each with
/// its reason.
struct BulkAddResult
{
    int added = 0;
    QStringList failed;
};

/// The non-blank lines of a pasted text, untrimmed, in order.
QStringList pastedLines(const QString &text);

/// Adds each non-blank line of `text` as a related item of `kind` of the
/// card, in one transaction: a line the card has already is skipped by the
/// insert itself, a line longer than the column is left out and listed.
/// The codes are not checked against the cards. Database errors throw and
/// leave nothing added.
BulkAddResult addSubItems(core::Session &session, const QString &stockCode, const QString &kind, const QString &text);

/// Adds each non-blank line of `text` to the card's fault-code list `list`
/// ("STARZKOD1" … "STARZKOD3"), and to the code list when it is not there,
/// in one transaction, as addSubItems does.
BulkAddResult addFaultCodes(core::Session &session, const QString &stockCode, const QString &list, const QString &text);

/// Whether `code` is a code of the fault-code list.
bool isFaultCodeDefined(platform::Database &db, const QString &code);
/// Whether a service ticket names `code` in any of its three fault codes.
bool isFaultCodeUsed(platform::Database &db, const QString &code);

/// The card's related items of one kind, with every column of STOKALT.
QString subItemsSql();
platform::SqlParams subItemsParams(const QString &stockCode, const QString &kind);
/// The card's fault codes of one list, with the code list's description
/// as XACIKLAMA.
QString faultCodesSql();
platform::SqlParams faultCodesParams(const QString &stockCode, const QString &list);

} // namespace vexa::stock
