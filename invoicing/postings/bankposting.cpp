#include "invoicing/postings/bankposting.h"

#include "invoicing/postings/invoicerow.h"

#include "accounts/movements/accountmovements.h"
#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

accounts::MovementSource bankSource(double brefno)
{
    return accounts::MovementSource::linked(u"B"_s, u"BREFNO"_s, brefno);
}

} // namespace

void removeBankPayment(core::Session &session, double brefno)
{
    if (brefno <= 0)
        return;
    session.DBConn.exec(u"DELETE FROM BANKAH WHERE BREFNO = :BREFNO"_s, {{u"BREFNO"_s, brefno}});
    accounts::AccountMovements(session).remove(bankSource(brefno));
}

double bankaharupd(core::Session &session, const platform::Dataset &header)
{
    removeBankPayment(session, header.fieldByName(u"KAPBREFNO"_s).asFloat());
    const QString bank = header.fieldByName(u"BKODU"_s).asString();
    if (bank.trimmed().isEmpty())
        return 0;

    const bool goodsOut = header.fieldByName(u"GC"_s).asString() == QLatin1String("C");
    const double brefno = core::NoAl(session, u"BREFNO"_s, u"BANKAH"_s, u"BREFNO"_s);
    const QDateTime date = header.fieldByName(u"TARIH"_s).asDateTime();
    session.DBConn.exec(
        u"INSERT INTO BANKAH (BREFNO, KHBREFNO, TARIH, BKODU, KHBKODU, HESTUR, TUTAR, TUTARTL, DOVKOD, ISLEMTUR, "
        "ACIKLAMA, EVRAK, KA, BA, OZELKOD, MASKOD) VALUES (:BREFNO, 0, :TARIH, :BKODU, '', :HESTUR, :TUTAR, :TUTARTL, "
        ":DOVKOD, :ISLEMTUR, :ACIKLAMA, :EVRAK, 'F', :BA, :OZELKOD, '')"_s,
        {{u"BREFNO"_s, brefno},
         {u"TARIH"_s, date.isValid() ? QDateTime(date.date(), QTime(0, 0)) : date},
         {u"BKODU"_s, bank},
         {u"HESTUR"_s, goodsOut ? u"BCHS"_s : u"ACHS"_s},
         {u"TUTAR"_s, header.fieldByName(u"GENTOPC"_s).asFloat()},
         {u"TUTARTL"_s, header.fieldByName(u"GENTOP"_s).asFloat()},
         {u"DOVKOD"_s, slipCurrency(session, header)},
         {u"ISLEMTUR"_s, goodsOut ? u"35"_s : u"36"_s},
         {u"ACIKLAMA"_s, header.fieldByName(u"ACIKLAMA"_s).asString()},
         {u"EVRAK"_s, header.fieldByName(u"EVRAKNO"_s).asString()},
         {u"BA"_s, goodsOut ? u"B"_s : u"A"_s},
         {u"OZELKOD"_s, header.fieldByName(u"OK1"_s).asString()}});

    accounts::AccountMovement settling = invoiceRow(session, header, u"("_s);
    settling.BA = settlingSide(header);
    accounts::AccountMovements(session).replace(bankSource(brefno), {settling});
    return brefno;
}

} // namespace vexa::invoicing
