/*
 * Describes the three lists of outgoing documents (invoices, waybills, archive invoices) as
 * constant OutgoingKind values and builds the SQL that fills them. A kind supplies table and
 * column names, SQL fragments and captions, and for invoices and waybills two function pointers:
 * fetch asks the service for a document's status, and loggedCode decides which code, if any, is
 * new against the last one logged. outgoingListStatement() combines a kind with a period and an
 * optional account into one parameterised statement.
 */
#include "edocuments/status/outgoingkind.h"

#include "edocuments/common/eventlog.h"
#include "edocuments/earchive/earchivemessages.h"
#include "edocuments/services/transfersession.h"
#include "edocuments/status/statusmessages.h"
#include "platform/db/civiltime.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

using services::DespatchResponseCode;
using services::InvoiceResponseCode;

// None and WaitApprove fall to the default: without a decision by the receiver the verdict is
// empty.
QString invoiceVerdict(InvoiceResponseCode response)
{
    switch (response) {
    case InvoiceResponseCode::Accepted:
        return messages::InvoiceAccepted;
    case InvoiceResponseCode::Rejectted:
        return messages::InvoiceRejected;
    default:
        return QString();
    }
}

QString waybillVerdict(DespatchResponseCode response)
{
    switch (response) {
    case DespatchResponseCode::CompletelyAccepted:
        return messages::WaybillAccepted;
    case DespatchResponseCode::CompletelyRejected:
        return messages::WaybillRejected;
    case DespatchResponseCode::CompletelyAcceptedWithComplaint:
        return messages::WaybillAcceptedWithComplaint;
    case DespatchResponseCode::PartiallyAccepted:
        return messages::WaybillPartiallyAccepted;
    // None and Created end here, as neither says what the receiver decided.
    default:
        return QString();
    }
}

std::optional<FetchedStatus> invoiceStatus(const services::TransferSession &session, const QString &uuid)
{
    const std::optional<services::InvoiceStatusData> data = session.service().GetInvoiceStatus(uuid, session.id());
    if (!data)
        return std::nullopt;
    // FetchedStatus is filled by position, so the values must follow the order of its members:
    // code, name, description, note, verdict. Absent texts become empty strings, while an answer
    // without data has already returned no status at all.
    return FetchedStatus{data->InvoiceStatusCode, data->InvoiceStatusName.value_or(QString()),
                         data->InvoiceStatusDescription.value_or(QString()), data->InvoiceResponseNote.value_or(QString()),
                         invoiceVerdict(data->InvoiceResponseStatus)};
}

std::optional<FetchedStatus> waybillStatus(const services::TransferSession &session, const QString &uuid)
{
    const std::optional<services::DespatchStatusData> data = session.service().GetDespatchStatus(uuid, session.id());
    if (!data)
        return std::nullopt;
    // The same positions as in invoiceStatus(), with the waybill's own response mapped to the
    // verdict.
    return FetchedStatus{data->DespatchStatusCode, data->DespatchStatusName.value_or(QString()),
                         data->DespatchStatusDescription.value_or(QString()),
                         data->DespatchResponseNote.value_or(QString()), waybillVerdict(data->DespatchResponseStatus)};
}

// Gives the code to log, or nothing when it repeats the last one. The codes are compared as text,
// so " 1300 " equals 1300 after trimming, and an empty last code never equals a number.
std::optional<int> invoiceCode(const QString &lastCode, const FetchedStatus &status)
{
    if (lastCode.trimmed() == QString::number(status.code))
        return std::nullopt;
    return status.code;
}

/// An e-waybill's 2060 ends its history. A 2006 whose description names
/// the undelivered envelope after some other text is logged as 2060.
std::optional<int> waybillCode(const QString &lastCode, const FetchedStatus &status)
{
    const QString last = lastCode.trimmed();
    // A logged 2060 stops the history here, whatever code the service reports afterwards.
    if (last == QString::number(status.code) || last == u"2060"_s)
        return std::nullopt;
    // indexOf() gives -1 when the text is missing and 0 when the description starts with it; both
    // keep 2006. Found at 5, say, it gives 2060.
    if (status.code == 2006 && status.description.indexOf(messages::WaybillNotDelivered) > 0)
        return 2060;
    return status.code;
}

} // namespace

const OutgoingKind &OutgoingKind::invoices()
{
    // Built on the first call and shared from then on, so the returned reference stays valid. The
    // column names and SQL fragments are spliced into the statement as they are and must remain
    // constants, never user input. The aliases K and S used in them are set by
    // outgoingListStatement(). marks is not given here and keeps the default of its declaration.
    static const OutgoingKind kind{
        .caption = messages::InvoiceListCaption,
        .objectName = u"fEFGiden"_s,
        .table = InvoiceTable,
        .markColumn = u"EFATKES"_s,
        .uuidColumn = u"EFATUUID"_s,
        .scenarioSql = u"(CASE K.EFATSEN WHEN '1' THEN 'TEMELFATURA' WHEN '3' THEN 'IHRACAT' ELSE 'TICARIFATURA' END)"_s,
        .orderSql = u" ORDER BY S.TARIH DESC, S.FISNO DESC"_s,
        .layout = u"L_EFAT2"_s,
        .listCaption = u"Fatura Listele"_s,
        .rejectedPrefix = u"Fatura red"_s,
        .acceptedPrefix = u"Fatura kab"_s,
        .waitCursor = true,
        .listDesign = true,
        .fetch = &invoiceStatus,
        .loggedCode = &invoiceCode,
    };
    return kind;
}

const OutgoingKind &OutgoingKind::waybills()
{
    // With an empty orderSql the rows come in no guaranteed order. The scenario is a quoted SQL
    // literal, the same for each row, where invoices derive it from a column of K.
    static const OutgoingKind kind{
        .caption = messages::WaybillListCaption,
        .objectName = u"fEIGiden"_s,
        .table = WaybillTable,
        .markColumn = u"EIRSKES"_s,
        .uuidColumn = u"EIRSUUID"_s,
        .scenarioSql = u"'TEMELIRSALIYE'"_s,
        .orderSql = QString(),
        .layout = u"L_EIRS2"_s,
        .listCaption = u"İrsaliye Listele"_s,
        .rejectedPrefix = u"İrsaliye red"_s,
        .acceptedPrefix = u"İrsaliye kab"_s,
        .waitCursor = false,
        .listDesign = false,
        .fetch = &waybillStatus,
        .loggedCode = &waybillCode,
    };
    return kind;
}

const OutgoingKind &OutgoingKind::archive()
{
    // Reads the same table and columns as invoices(); the marks "2" and "3" select its rows. fetch
    // and loggedCode are null, so code working on any kind must test them before calling.
    static const OutgoingKind kind{
        .caption = messages::ArchiveListCaption,
        .objectName = u"fEAGiden"_s,
        .table = InvoiceTable,
        .markColumn = u"EFATKES"_s,
        .uuidColumn = u"EFATUUID"_s,
        .scenarioSql = u"'EARSIVFATURA'"_s,
        .orderSql = u" ORDER BY S.TARIH DESC, S.FISNO DESC"_s,
        .layout = u"L_EFAT2"_s,
        .listCaption = u"Fatura Listele"_s,
        .rejectedPrefix = messages::CancelledPrefix,
        .acceptedPrefix = QString(),
        .waitCursor = true,
        .listDesign = true,
        .fetch = nullptr,
        .loggedCode = nullptr,
        .marks = {u"2"_s, u"3"_s},
    };
    return kind;
}

OutgoingListStatement outgoingListStatement(const OutgoingKind &kind, const QDate &start, const QDate &end,
                                            const QString &account)
{
    OutgoingListStatement statement;
    // Holds one placeholder per mark, ":MARK1", ":MARK2" and so on, used both in the IN list and
    // for the parameter names below. A kind needs at least one mark, as an empty IN list is no
    // valid SQL.
    QStringList markList;
    for (qsizetype i = 0; i < kind.marks.size(); ++i)
        markList << u":MARK"_s + QString::number(i + 1);
    // KART is joined loosely, so a document whose account has no card is still listed with an
    // empty FIRMA. The condition on V.ONAYKOD, in contrast, drops documents without a logged code
    // despite the outer join. The upper date bound is exclusive: for an end of 31 March, TARIH2 is
    // 1 April, and a row stamped 31 March 23:59 is included.
    statement.sql = u"SELECT K.FIRMA, V.ONAYKOD AS XONAYKOD, V.ACIKLAMA AS XACIKLAMA, "_s + kind.scenarioSql
                    + u" AS XEFATSEN, V.ACIKLAMA2 AS XACIKLAMA2, V.ACIKLAMA3 AS XACIKLAMA3, V.ACIKLAMA4 AS XACIKLAMA4, S.* "
                      "FROM "_s
                    + kind.table
                    + u" S LEFT OUTER JOIN KART K ON K.KODU = S.KODU "
                      "LEFT OUTER JOIN KONAYEFSD_VIEW V ON V.DOSYA = :DOSYA AND V.FISNO = S.FISNO "
                      "WHERE (S.FISTURU = :SATIS OR S.FISTURU = :IADE) AND COALESCE(S."_s
                    + kind.markColumn
                    + u", '0') IN ("_s + markList.join(u", "_s)
                    + u") AND COALESCE(V.ONAYKOD, '') <> '' AND S.TARIH >= :TARIH1 AND S.TARIH < :TARIH2"_s;
    // The period takes its last day whatever the time.
    statement.params = {{u"DOSYA"_s, kind.table},
                        {u"SATIS"_s, u"Satış"_s},
                        {u"IADE"_s, u"İade verilen"_s},
                        {u"TARIH1"_s, platform::civilDateTime(start)},
                        {u"TARIH2"_s, platform::civilDateTime(end.addDays(1))}};
    // mid(1) takes off the colon, because parameters are bound by bare name: ":MARK1" in the SQL
    // is "MARK1" here.
    for (qsizetype i = 0; i < kind.marks.size(); ++i)
        statement.params.append({markList[i].mid(1), kind.marks[i]});
    // A blank account adds no condition, so the list covers all accounts.
    if (const QString code = account.trimmed(); !code.isEmpty()) {
        statement.sql += u" AND S.KODU = :KODU"_s;
        statement.params.append({u"KODU"_s, code});
    }
    // The ordering goes on last, since the account condition above still extends the WHERE clause.
    statement.sql += kind.orderSql;
    return statement;
}

} // namespace vexa::edocuments
