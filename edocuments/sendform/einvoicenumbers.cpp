/*
 * Builds e-invoice numbers and gives a document the next one. numberDocument locks the kind's
 * counter, reads it from the parameters, adds one, has eInvoiceNumber format the result, checks
 * that it is free, then writes the number and the new counter before one commit. The lock has to
 * come before the read and the commit after the counter's update; leaving earlier keeps the
 * counter as it was.
 */
#include "edocuments/sendform/einvoicenumbers.h"

#include "core/counters/counterlock.h"
#include "core/parameters/parameters.h"
#include "core/session/session.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/sendform/sendkind.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

QString eInvoiceNumber(const QString &prefix, int year, qint64 counter)
{
    // rightJustified pads but does not cut, so with a three-character prefix a counter above
    // 999999999 makes the number longer than 16 characters.
    return prefix + QString::number(year).rightJustified(4, u'0') + QString::number(counter).rightJustified(9, u'0');
}

NumberingOutcome numberDocument(core::Session &session, const SendKind &kind, const ListedInvoice &invoice)
{
    // An export invoice of a kind without an export counter falls back to the ordinary counter and
    // prefix.
    const bool exported = invoice.exportScenario && !kind.exportCounterKey.isEmpty();
    const QString &counterKey = exported ? kind.exportCounterKey : kind.counterKey;
    const QString &prefixKey = exported ? kind.exportPrefixKey : kind.prefixKey;
    const QString key = invoiceKey(invoice.fisno);
    platform::Database &db = session.DBConn;
    try {
        platform::Transaction tx(db);
        core::lockCounter(db, counterKey);
        // Read under the lock: another workstation's number is committed by now.
        const QString stored = core::parameterText(db, counterKey, core::StoredText::Trimmed);
        bool isNumber = false;
        // The parameter holds the last number given: "41" makes this one 42. Text that is no
        // number, blank included, converts to 0 and would give 1, hence the flag.
        const qint64 counter = stored.toLongLong(&isNumber) + 1;
        if (!isNumber)
            throw platform::UserError(counterKey + u": \""_s + stored + u"\" bir sayı değil"_s);
        if (counter < 1)
            return {{}, key + messages::NoCounter};
        const QString number = eInvoiceNumber(core::parameterText(db, prefixKey, core::StoredText::Trimmed),
                                              invoice.tarih.year(), counter);
        if (!db.scalar(u"SELECT EVRAKNO FROM "_s + kind.table + u" WHERE EVRAKNO = :EVRAKNO"_s, {{u"EVRAKNO"_s, number}})
                 .isNull())
            return {{}, key + u' ' + number + messages::NumberTaken};
        db.exec(u"UPDATE "_s + kind.table + u" SET EVRAKNO = :EVRAKNO WHERE FISNO = :FISNO"_s,
                {{u"EVRAKNO"_s, number}, {u"FISNO"_s, invoice.fisno}});
        if (kind.numbersAccountMovements)
            db.exec(u"UPDATE CARIHAR SET CEVRAK = :EVRAKNO WHERE FISNO = :FISNO"_s,
                    {{u"EVRAKNO"_s, number}, {u"FISNO"_s, invoice.fisno}});
        db.exec(u"UPDATE PARL SET PARDATA = :PARDATA WHERE PARKOD = :PARKOD"_s,
                {{u"PARDATA"_s, QString::number(counter)}, {u"PARKOD"_s, counterKey}});
        tx.commit();
        return {number, {}};
    } catch (const platform::DbError &e) {
        return {{}, messages::NumberFailed + u' ' + e.text()};
    } catch (const platform::UserError &e) {
        return {{}, messages::NumberFailed + u' ' + e.text()};
    }
}

} // namespace vexa::edocuments
