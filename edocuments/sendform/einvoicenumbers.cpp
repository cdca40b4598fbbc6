#include "edocuments/sendform/einvoicenumbers.h"

#include "core/counters/counterlock.h"
#include "core/parameters/parameters.h"
#include "core/session/session.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsparameters.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

QString eInvoiceNumber(const QString &prefix, int year, qint64 counter)
{
    return prefix + QString::number(year).rightJustified(4, u'0') + QString::number(counter).rightJustified(9, u'0');
}

NumberingOutcome numberInvoice(core::Session &session, const ListedInvoice &invoice)
{
    const core::IntParameter &counterParameter =
        invoice.exportScenario ? parameters::ExportInvoiceCounter : parameters::InvoiceCounter;
    const core::TextParameter &prefixParameter =
        invoice.exportScenario ? parameters::ExportInvoicePrefix : parameters::InvoicePrefix;
    const QString key = invoiceKey(invoice.fisno);
    platform::Database &db = session.DBConn;
    try {
        platform::Transaction tx(db);
        core::lockCounter(db, counterParameter.key);
        // Read under the lock: another workstation's number is committed by now.
        const QString stored = core::parameterText(db, counterParameter.key, core::StoredText::Trimmed);
        bool isNumber = false;
        const qint64 counter = stored.toLongLong(&isNumber) + 1;
        if (!isNumber)
            throw platform::UserError(counterParameter.key + u": \""_s + stored + u"\" bir sayı değil"_s);
        if (counter < 1)
            return {{}, key + messages::NoCounter};
        const QString number = eInvoiceNumber(core::parameterText(db, prefixParameter.key, core::StoredText::Trimmed), invoice.tarih.year(), counter);
        if (!db.scalar(u"SELECT EVRAKNO FROM STKFIS WHERE EVRAKNO = :EVRAKNO"_s, {{u"EVRAKNO"_s, number}}).isNull())
            return {{}, key + u' ' + number + messages::NumberTaken};
        db.exec(u"UPDATE STKFIS SET EVRAKNO = :EVRAKNO WHERE FISNO = :FISNO"_s,
                {{u"EVRAKNO"_s, number}, {u"FISNO"_s, invoice.fisno}});
        db.exec(u"UPDATE CARIHAR SET CEVRAK = :EVRAKNO WHERE FISNO = :FISNO"_s,
                {{u"EVRAKNO"_s, number}, {u"FISNO"_s, invoice.fisno}});
        db.exec(u"UPDATE PARL SET PARDATA = :PARDATA WHERE PARKOD = :PARKOD"_s,
                {{u"PARDATA"_s, QString::number(counter)}, {u"PARKOD"_s, counterParameter.key}});
        tx.commit();
        return {number, {}};
    } catch (const platform::DbError &e) {
        return {{}, messages::NumberFailed + u' ' + e.text()};
    } catch (const platform::UserError &e) {
        return {{}, messages::NumberFailed + u' ' + e.text()};
    }
}

} // namespace vexa::edocuments
