/*
 * Writes event rows for e-documents and reads two account values that belong to a document. The
 * two functions share no state beyond the session's database connection.
 */
#include "edocuments/common/eventlog.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/data/rowmember.h"
#include "platform/logicerror.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

void KayitOnayEFYaz(core::Session &session, const QString &table, int code, const QString &text, double fisno,
                    const QString &text2, const QString &text3, const QString &text4)
{
    platform::Database &db = session.DBConn;
    // The key is drawn before the insert because the row carries it as REFNO.
    const double refno = core::NoAl(session, u"KONAYEFREFNO"_s, u"KAYITONAYEF"_s, u"REFNO"_s);
    // The time comes from the server, so rows written from different workstations follow one
    // clock. `left` keeps shorter texts whole; a 300-character `text` is stored as its first 250.
    db.exec(u"INSERT INTO KAYITONAYEF (REFNO, FISNO, DOSYA, TARIH, KNO, ONAYKOD, ACIKLAMA, ACIKLAMA2, ACIKLAMA3, "
            "ACIKLAMA4) VALUES (:REFNO, :FISNO, :DOSYA, :TARIH, :KNO, :ONAYKOD, :ACIKLAMA, :ACIKLAMA2, :ACIKLAMA3, "
            ":ACIKLAMA4)"_s,
            {{u"REFNO"_s, refno},
             {u"FISNO"_s, fisno},
             {u"DOSYA"_s, table},
             {u"TARIH"_s, platform::rowmember::bound(db.serverNow())},
             {u"KNO"_s, session.KullaniciKodu},
             {u"ONAYKOD"_s, QString::number(code)},
             {u"ACIKLAMA"_s, text.left(250)},
             {u"ACIKLAMA2"_s, text2.left(750)},
             {u"ACIKLAMA3"_s, text3.left(250)},
             {u"ACIKLAMA4"_s, text4.left(250)}});
}

QString FaturaCariDegerAl(core::Session &session, const QString &column, double fisno, const QString &table)
{
    static const std::array AccountColumns{u"EFEMAIL"_s, u"EFATSEN"_s};
    // The column and table names are joined into the SQL, so both are checked against fixed lists
    // first; a new column must be added to `AccountColumns`.
    if (std::find(AccountColumns.begin(), AccountColumns.end(), column) == AccountColumns.end())
        throw platform::LogicError(u"FaturaCariDegerAl: unknown column "_s + column);
    if (table != InvoiceTable && table != WaybillTable)
        throw platform::LogicError(u"FaturaCariDegerAl: unknown table "_s + table);
    // The outer join keeps an invoice without an account row, whose value is then null and becomes
    // empty text.
    return session.DBConn
        .scalar(u"SELECT K."_s + column + u" FROM "_s + table
                    + u" S LEFT OUTER JOIN KART K ON K.KODU = S.KODU WHERE S.FISNO = :FISNO"_s,
                {{u"FISNO"_s, fisno}})
        .toString();
}

} // namespace vexa::edocuments
