/*
 * Decides whether a document may be sent and whether it went out before. checkBeforeSending looks
 * at the sending firm, the customer, the document number, the unit codes and the amounts in that
 * order and returns the first fault with the document's key in front; no value means that it may
 * go. The helpers return bare texts, and an optional that holds a value is a fault whatever its
 * text. earlierSend is separate and reads the stored UUID, the event log and the verdict.
 */
#include "edocuments/sendform/sendchecks.h"

#include "core/session/session.h"
#include "edocuments/common/codemappings.h"
#include "edocuments/common/documentcurrency.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/sendform/sendkind.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The tax number's text when its length does not fit the kind of firm
/// (`EFSAHIS` "E": a person, 11 digits; else 10).
std::optional<QString> taxNumberFault(const QString &number, const QString &person)
{
    // Anything but "E", a blank included, takes the 10-digit rule, so an 11-character number
    // passes only with "E".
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
                                      "FROM SERVIS ORDER BY URUNKODU"_s);
    q.exec();
    if (!q.next())
        return QString();
    if (!filled(q, {u"FIRMAADI", u"FIRADRES1", u"SEMT", u"SEHIR", u"FVERDAIRE", u"FVERNO", u"POSKODU"}))
        return messages::FirmDetails;
    return taxNumberFault(q.text(u"FVERNO"_s), q.text(u"EFSAHIS"_s));
}

std::optional<QString> customerFault(core::Session &session, const SendKind &kind, double fisno)
{
    platform::Query q(session.DBConn,
                      u"SELECT K.FIRMA, K.ADRES, K.SEMT, K.SEHIR, K.VDAIRE, K.VNUMARA, K.POSKODU, K.ULKE, K.EFSAHIS FROM "_s
                          + kind.table + u" S INNER JOIN KART K ON K.KODU = S.KODU WHERE S.FISNO = :FISNO"_s);
    q.exec({{u"FISNO"_s, fisno}});
    // The inner join gives no row when the document or its account is missing, and that gets the
    // same message as a blank field.
    if (!q.next() || !filled(q, {u"FIRMA", u"ADRES", u"SEMT", u"SEHIR", u"VDAIRE", u"VNUMARA", u"POSKODU", u"ULKE"}))
        return messages::CustomerDetails;
    return taxNumberFault(q.text(u"VNUMARA"_s), q.text(u"EFSAHIS"_s));
}

/// What the document's amounts cannot be written from: a foreign currency
/// whose totals no session currency holds, a second VAT rate beside a rate
/// of 0 (the taxable amounts divide by the rates; invoices only), a line
/// priced in another currency without a quantity (its price divides by it).
std::optional<QString> amountsFault(core::Session &session, const SendKind &kind, double fisno)
{
    platform::Database &db = session.DBConn;
    // The VAT columns are selected only for kinds that check them, so reading them below must stay
    // behind the same flag.
    platform::Query q(db, u"SELECT "_s + kind.currencyColumn
                              + (kind.checksVatRates ? u", KDVTOP_2, FKDV, KKDV"_s : QString()) + u" FROM "_s + kind.table
                              + u" WHERE FISNO = :FISNO"_s);
    q.exec({{u"FISNO"_s, fisno}});
    if (!q.next())
        return std::nullopt;
    const QString cur = documentCurrency(q.text(kind.currencyColumn));
    if (cur != LocalCurrency && !sessionCurrencyOf(session, cur))
        return cur + messages::NoSessionCurrency;
    // A zero rate is a fault only beside a nonzero KDVTOP_2: rates 20 and 0 pass while it is 0 and
    // are refused otherwise.
    if (kind.checksVatRates && q.number(u"KDVTOP_2"_s) != 0 && (q.number(u"FKDV"_s) == 0 || q.number(u"KKDV"_s) == 0))
        return messages::TwoRatesWithZero;
    // A DOVKUR of 0, 1 or null is left out: a line with DOVKUR 32.5 and MIKTAR 0 is refused, one
    // with DOVKUR 1 and MIKTAR 0 passes. Documents in a foreign currency skip this test.
    if (cur == LocalCurrency
        && db.scalar(u"SELECT COUNT(*) FROM STOKHAR WHERE "_s + kind.lineKeyColumn
                         + u" = :FISNO AND COALESCE(DOVKUR, 0) > 0 AND COALESCE(DOVKUR, 0) <> 1 "
                           "AND COALESCE(MIKTAR, 0) = 0"_s,
                     {{u"FISNO"_s, fisno}})
                   .toInt()
            > 0)
        return messages::ForeignLineWithoutQuantity;
    return std::nullopt;
}

} // namespace

std::optional<QString> checkBeforeSending(core::Session &session, const SendKind &kind, const ListedInvoice &invoice)
{
    const QString key = invoiceKey(invoice.fisno);
    if (const std::optional<QString> fault = firmFault(session))
        return key + u' ' + *fault;
    if (const std::optional<QString> fault = customerFault(session, kind, invoice.fisno))
        return key + u' ' + *fault;
    // eInvoiceNumber makes 16 characters from a three-character prefix, 4 for the year and 9 for
    // the counter. The number tested is the list entry's, not one read again from the table.
    if (invoice.evrakno.trimmed().size() != 16)
        return key + messages::MakeNumber;
    if (const std::optional<QString> unit = EslenmeyenBirim(session, invoice.fisno, kind.lineKeyColumn))
        return key + u' ' + *unit + messages::NoUnitCode;
    if (const std::optional<QString> fault = amountsFault(session, kind, invoice.fisno))
        return key + u' ' + *fault;
    return std::nullopt;
}

EarlierSend earlierSend(core::Session &session, const SendKind &kind, double fisno)
{
    platform::Database &db = session.DBConn;
    // A null becomes an empty text, so a missing row and a blank column both mean not sent.
    if (db.scalar(u"SELECT "_s + kind.uuidColumn + u" FROM "_s + kind.table + u" WHERE FISNO = :FISNO"_s,
                  {{u"FISNO"_s, fisno}})
            .toString()
            .trimmed()
            .isEmpty())
        return EarlierSend::None;
    platform::Query codes(db, u"SELECT ONAYKOD FROM KAYITONAYEF WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s);
    codes.exec({{u"DOSYA"_s, kind.table}, {u"FISNO"_s, fisno}});
    bool sent = false;
    while (!sent && codes.next()) {
        bool isNumber = false;
        const int code = codes.text(u"ONAYKOD"_s).trimmed().toInt(&isNumber);
        // One number of 0 or more is enough and ends the loop: "-1" and "abc" do not count, "0"
        // does. A UUID without such a code leaves the document unsent.
        sent = isNumber && code >= 0;
    }
    if (!sent)
        return EarlierSend::None;
    const QString verdict = db.scalar(u"SELECT ACIKLAMA4 FROM KONAYEFSD_VIEW WHERE DOSYA = :DOSYA AND FISNO = :FISNO"_s,
                                      {{u"DOSYA"_s, kind.table}, {u"FISNO"_s, fisno}})
                                .toString()
                                .trimmed();
    // Only the kind's exact rejection text opens the way to a repeat; no verdict, or another text,
    // counts as sent.
    return verdict == kind.texts.rejected ? EarlierSend::Rejected : EarlierSend::Sent;
}

} // namespace vexa::edocuments
