/*
 * Copies a stock card within the database, by INSERT … SELECT, so the column values never pass
 * through the program. The code checks come before the transaction opens, so a refusal leaves
 * nothing to undo. After that the order matters: the unit row and the returned kind are both read
 * from the new STOK row, which must exist by then.
 */
#include "stock/cards/stockcardcopy.h"

#include "stock/stockmessages.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

/// The columns a copy takes over as they are.
const QStringList Copied{
    u"DEPOKOD"_s,  u"CINSI"_s,    u"CINSI2"_s,     u"SGRUP1"_s,   u"BIRIM"_s,     u"STOKTIPI"_s,   u"FIREDEPO"_s,
    u"URETICIKOD"_s, u"SATICIKOD"_s, u"USTOKKOD"_s, u"KDV"_s,     u"OK1"_s,       u"OK2"_s,        u"OK3"_s,
    u"OK4"_s,      u"ACIKLAMA"_s, u"ACIKLAMA2"_s,  u"MALPCNS"_s,  u"RAFKODU"_s,   u"STOKDETAY"_s,  u"STOKDETAY2"_s,
    u"STOKDETAY3"_s, u"UGRUBU"_s, u"KOLIKODU"_s,   u"MARKA"_s,    u"UKODU"_s,     u"UALTKODU"_s,   u"STOKKODM"_s,
    u"STOKKODG"_s, u"YETKIKODU"_s, u"STOKISCGRUP"_s, u"SATPCNS"_s, u"GIRPCNS"_s};

} // namespace

QString copyStockCard(core::Session &session, const QString &stokkod, const QString &newCode)
{
    platform::Database &db = session.DBConn;
    if (db.scalar(u"SELECT COUNT(*) FROM STOK WHERE STOKKOD = :STOKKOD"_s, {{u"STOKKOD"_s, newCode}}).toInt() > 0)
        core::refuse(session, messages::CopyCodeExists);
    if (newCode.length() > 30)
        core::refuse(session, messages::CopyCodeTooLong);
    // One joined string serves both the insert list and the select list, so values and columns
    // line up by position. STOKKOD, SATFIYAT and GIRFIYAT must stay out of Copied, because the
    // statement already names them.
    const QString columns = Copied.join(u", "_s);
    const platform::SqlParams codes{{u"YENI"_s, newCode}, {u"STOKKOD"_s, stokkod}};
    platform::Transaction transaction(db);
    // If stokkod names no card, this inserts no row, the unit insert then finds nothing to copy,
    // and the returned kind is empty.
    db.exec(u"INSERT INTO STOK (STOKKOD, SATFIYAT, GIRFIYAT, "_s + columns + u") SELECT :YENI, 0, 0, "_s + columns
                + u" FROM STOK WHERE STOKKOD = :STOKKOD"_s,
            codes);
    // The main unit gets factor 1. A card with no unit still gets its row, with an empty string in
    // place of NULL.
    db.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) SELECT STOKKOD, COALESCE(BIRIM, ''), 1 FROM STOK "
            "WHERE STOKKOD = :YENI"_s,
            {{u"YENI"_s, newCode}});
    const QString kind = db.scalar(u"SELECT STOKTIPI FROM STOK WHERE STOKKOD = :YENI"_s, {{u"YENI"_s, newCode}}).toString();
    transaction.commit();
    return kind;
}

} // namespace vexa::stock
