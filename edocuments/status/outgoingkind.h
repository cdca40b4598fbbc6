#pragma once

#include "platform/db/sqlparam.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vexa::edocuments::services {
class TransferSession;
}

namespace vexa::edocuments {

/// A sent document's state as the integrator reports it: the code, name,
/// description, the receiver's note and the short verdict of its response.
struct FetchedStatus
{
    int code = 0;
    QString name;
    QString description;
    QString note;
    QString verdict;
};

/// What the outgoing e-invoice, e-waybill and e-archive lists differ in;
/// the one window (TfGiden, TfEAGiden for the e-archive's actions) and the
/// transfer service's status update take it.
struct OutgoingKind
{
    QString caption;
    QString objectName;
    /// The document table, also the event rows' `DOSYA`.
    QString table;
    /// The column marking a document for the integrator ("1").
    QString markColumn;
    QString uuidColumn;
    /// The list's `XEFATSEN` (the program's own text, never a user's).
    QString scenarioSql;
    /// The list's order; empty: the database's.
    QString orderSql;
    /// The list layout.
    QString layout;
    QString listCaption;
    /// The beginnings of `XACIKLAMA4` that paint a row as rejected or accepted.
    QString rejectedPrefix;
    QString acceptedPrefix;
    /// Whether the update shows the wait cursor.
    bool waitCursor = false;
    /// Whether the window offers "Liste Dizaynı".
    bool listDesign = false;
    /// The document's state at the integrator under the session; none when
    /// the answer lacks its record. Faults are thrown.
    std::optional<FetchedStatus> (*fetch)(const services::TransferSession &session, const QString &uuid) = nullptr;
    /// The code a status is logged under after the document's last logged
    /// code `lastCode`; none when nothing is to be logged.
    std::optional<int> (*loggedCode)(const QString &lastCode, const FetchedStatus &status) = nullptr;
    /// The values of `markColumn` (null taken as "0") that list a document.
    QStringList marks{QStringLiteral("1")};

    /// "E-Fatura Giden Fatura İşlemleri": the sent sales invoices.
    static const OutgoingKind &invoices();
    /// "E-İrsaliye Giden İrsaliye İşlemleri": the sent sales waybills.
    static const OutgoingKind &waybills();
    /// "E-Arşiv Giden Fatura İşlemleri": the sent e-archive invoices, those
    /// of the e-archive form ("2") and of the send form's e-archive kind
    /// ("3"). Their states come from the e-archive service, whose refresh
    /// is its own (updateArchiveStatuses): `fetch` and `loggedCode` are
    /// none, and a cancelled row is the one painted.
    static const OutgoingKind &archive();
};

/// The statement of a kind's list: the sales and given returns marked for
/// the integrator that have a logged event, dated from `start` to `end`
/// (its whole last day), of the account `account` when it is not blank;
/// each with the account's title, the scenario and its latest event
/// (`XONAYKOD`, `XACIKLAMA` … `XACIKLAMA4`). Every value is bound.
struct OutgoingListStatement
{
    QString sql;
    platform::SqlParams params;
};
OutgoingListStatement outgoingListStatement(const OutgoingKind &kind, const QDate &start, const QDate &end,
                                            const QString &account);

} // namespace vexa::edocuments
