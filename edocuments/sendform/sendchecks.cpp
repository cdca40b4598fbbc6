#include "edocuments/sendform/sendchecks.h"

#include "core/session/session.h"
#include "edocuments/common/codemappings.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/edocumentsmessages.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The tax number's text when its length does not fit the kind of firm
/// (`EFSAHIS` "E": a person, 11 digits; else 10).
std::optional<QString> taxNumberFault(const QString &number, const QString &person)
{
    const bool isPerson = person.trimmed() == u"E"_s;
    if (number.trimmed().size() == (isPerson ? 11 : 10))
        return std::nullopt;
    return isPerson ? messages::TaxNumberOf11 : messages::TaxNumberOf10;
}

/// Whether every one of `columns` of the query's row is non-blank.
bool filled(const platform::Query &q, std::initializer_list<const char16_t *> columns)
{
    for (const char16_t *column : columns)
        if (q.text(QString::fromUtf16(column)).trimmed().isEmpty())
            return false;
    return true;
}

std::optional<QString> firmFault(core::Session &session)
{
    platform::Query q(session.DBConn, u"SELECT FIRMAADI, FIRADRES1, SEMT, SEHIR, FVERDAIRE, FVERNO, POSKODU, EFSAHIS "
                                      "FROM SERVIS"_s);
    q.exec();
    if (!q.next())
        return QString();
    if (!filled(q, {u"FIRMAADI", u"FIRADRES1", u"SEMT", u"SEHIR", u"FVERDAIRE", u"FVERNO", u"POSKODU"}))
        return messages::FirmDetails;
    return taxNumberFault(q.text(u"FVERNO"_s), q.text(u"EFSAHIS"_s));
}

std::optional<QString> customerFault(core::Session &session, double fisno)
{
    platform::Query q(session.DBConn,
                      u"SELECT K.FIRMA, K.ADRES, K.SEMT, K.SEHIR, K.VDAIRE, K.VNUMARA, K.POSKODU, K.ULKE, K.EFSAHIS "
                      "FROM STKFIS S INNER JOIN KART K ON K.KODU = S.KODU WHERE S.FISNO = :FISNO"_s);
    q.exec({{u"FISNO"_s, fisno}});
    if (!q.next() || !filled(q, {u"FIRMA", u"ADRES", u"SEMT", u"SEHIR", u"VDAIRE", u"VNUMARA", u"POSKODU", u"ULKE"}))
        return messages::CustomerDetails;
    return taxNumberFault(q.text(u"VNUMARA"_s), q.text(u"EFSAHIS"_s));
}

} // namespace

std::optional<QString> checkBeforeSending(core::Session &session, const ListedInvoice &invoice)
{
    const QString key = invoiceKey(invoice.fisno);
    if (const std::optional<QString> fault = firmFault(session))
        return key + u' ' + *fault;
    if (const std::optional<QString> fault = customerFault(session, invoice.fisno))
        return key + u' ' + *fault;
    if (invoice.evrakno.trimmed().size() != 16)
        return key + messages::MakeNumber;
    if (const std::optional<QString> unit = EslenmeyenBirim(session, invoice.fisno))
        return key + u' ' + *unit + messages::NoUnitCode;
    return std::nullopt;
}

EarlierSend earlierSend(core::Session &session, double fisno)
{
    platform::Database &db = session.DBConn;
    if (db.scalar(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}}).toString().trimmed().isEmpty())
        return EarlierSend::None;
    platform::Query codes(db, u"SELECT ONAYKOD FROM KAYITONAYEF WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s);
    codes.exec({{u"DOSYA"_s, InvoiceTable}, {u"FISNO"_s, fisno}});
    bool sent = false;
    while (!sent && codes.next()) {
        bool isNumber = false;
        const int code = codes.text(u"ONAYKOD"_s).trimmed().toInt(&isNumber);
        sent = isNumber && code >= 0;
    }
    if (!sent)
        return EarlierSend::None;
    const QString verdict = db.scalar(u"SELECT ACIKLAMA4 FROM KONAYEFSD_VIEW WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s,
                                      {{u"DOSYA"_s, InvoiceTable}, {u"FISNO"_s, fisno}})
                                .toString()
                                .trimmed();
    return verdict == messages::Rejected ? EarlierSend::Rejected : EarlierSend::Sent;
}

} // namespace vexa::edocuments
