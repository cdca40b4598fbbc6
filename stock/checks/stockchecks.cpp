/*
 * Decides whether stock movements and order lines may stand, judged by balances, reservations,
 * lots, containers and serial numbers. Most checks follow one path: leave early when the
 * direction, document kind or parameter makes them pointless, query the database, show a message,
 * and return false only where the setting refuses. guardStockBalances works differently: it looks
 * at a whole document whose movements are already written, takes locks that last until the
 * transaction ends, and refuses through core::refuse instead of a result. Quantities are compared
 * in base units, that is MIKTAR times BCARPAN.
 */
#include "stock/checks/stockchecks.h"

#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "core/text/textroutines.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "stock/stockmessages.h"
#include "stock/stockparameters.h"

#include <QDate>
#include <QStringList>

#include <algorithm>

namespace vexa::stock {

using namespace Qt::StringLiterals;

using platform::Query;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Received = QStringLiteral("Alınan");
const QString Purchase = QStringLiteral("Alış");
const QString BelowCritical = QStringLiteral(" kritik stok seviyesi altında.");

QString stockLine(const QString &stockCode)
{
    return messages::StockCode + stockCode;
}

// With StopNotice::Add the text also says that the operation was not completed; otherwise the
// caller gets the bare reason.
QString refusal(const QString &stockCode, const QString &text, StopNotice notice)
{
    QString message = stockLine(stockCode) + CrLf + text;
    if (notice == StopNotice::Add)
        message += CrLf + messages::NotCompleted;
    return message;
}

QString warning(const QString &stockCode, const QString &text)
{
    return stockLine(stockCode) + CrLf + CrLf + text;
}

/// A column of the stock card, null without the card.
QVariant stockCardValue(core::Session &session, const QString &column, const QString &stockCode)
{
    // The column name becomes part of the statement and cannot be bound, so callers must pass a
    // fixed name, never user input; the code is bound.
    Query q(session.DBConn, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM STOK WHERE STOKKOD = :STOKKOD"));
    q.bind(QStringLiteral("STOKKOD"), stockCode).exec();
    return q.next() ? q.value(0) : QVariant();
}

/// The shelf as the statements compare it: a null text would bind NULL,
/// which no shelf equals, where "no shelf" is meant.
QString shelfValue(const QString &shelf)
{
    return shelf.isNull() ? QStringLiteral("") : shelf;
}

bool isServiceItem(const QString &stokTipi)
{
    return stokTipi == QLatin1String("H");
}

/// What a movement adds to its place's balance in base units, on the
/// columns of `table` (a name or an alias; empty: unqualified).
QString balanceChange(const QString &table = {})
{
    const QString c = table.isEmpty() ? QString() : table + u'.';
    // An entry of 5 units with factor 12 adds 60, an issue of the same size adds -60, and a
    // movement with another or a null GC adds 0. Each %1 takes the same table prefix.
    return u"CASE %1GC WHEN 'G' THEN %1MIKTAR*%1BCARPAN WHEN 'C' THEN -(%1MIKTAR*%1BCARPAN) ELSE 0 END"_s.arg(c);
}

} // namespace

double unitFactorOf(core::Session &session, const QString &stockCode, const QString &unit)
{
    Query q(session.DBConn, QStringLiteral("SELECT BCARPAN FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :BIRIM"));
    q.bind(QStringLiteral("STOKKOD"), stockCode).bind(QStringLiteral("BIRIM"), unit).exec();
    // A missing unit or a null factor counts as 1, so the quantity is then taken as already being
    // in base units.
    if (!q.next() || q.value(0).isNull())
        return 1;
    bool ok = false;
    const double factor = q.value(0).toDouble(&ok);
    return ok ? factor : 1;
}

bool StokBakiyeKontrol(core::Session &session, const QString &stockCode, const QString &depot, const QString &shelf,
                       double refNo, double quantity, double unitFactor, const QString &direction, StopNotice notice)
{
    // An incoming movement can only raise the balance, so no parameter or balance is read for it.
    if (direction == QLatin1String("G"))
        return true;
    enum class Mode { Stop, Warn, CriticalLevel };
    Mode mode;
    // The order sets the precedence: when several parameters are on, stopping wins over warning,
    // and warning over the critical level. With none on, the check ends before it reads the card.
    if (parameters::NegativeBalanceStops.read(session))
        mode = Mode::Stop;
    else if (parameters::NegativeBalanceWarns.read(session))
        mode = Mode::Warn;
    else if (parameters::CriticalLevelWarns.read(session))
        mode = Mode::CriticalLevel;
    else
        return true;
    const bool netOfReservations = parameters::BalanceNetOfReservations.read(session);
    // Service items are not held in stock, so their balance means nothing here.
    if (isServiceItem(stockCardValue(session, QStringLiteral("STOKTIPI"), stockCode).toString()))
        return true;

    // Without a movement in the depot and shelf there is no row: balance,
    // reservation and critical level are 0.
    Query q(session.DBConn,
            QStringLiteral("SELECT X.*, V.XREZERVE FROM ("
                           "SELECT A.STOKKOD, A.KRTSTOK, A.STOKTIPI, "
                           "(ISNULL(SUM(CASE B.GC WHEN 'G' THEN B.MIKTAR*B.BCARPAN END),0)) - "
                           "(ISNULL(SUM(CASE B.GC WHEN 'C' THEN B.MIKTAR*B.BCARPAN END),0)) AS BAKIYE "
                           "FROM STOK A LEFT OUTER JOIN STOKHAR B ON B.STOKKOD = A.STOKKOD "
                           "WHERE A.STOKKOD = :STOKKOD ")
                + (refNo > 0 ? QStringLiteral("AND B.REFNO <> :REFNO ") : QString())
                + QStringLiteral("AND B.DEPOKOD = :DEPOKOD AND ISNULL(B.RAFKODU,'') = :RAFKODU "
                                 "GROUP BY A.STOKKOD, A.KRTSTOK, A.STOKTIPI"
                                 ") X LEFT OUTER JOIN STOKDURUM_VIEW V ON V.STOKKOD = X.STOKKOD"));
    // STOKHAR may hold a null shelf, which the statement turns into an empty text; shelfValue does
    // the same for the parameter, so both sides meet.
    q.bind(QStringLiteral("STOKKOD"), stockCode)
        .bind(QStringLiteral("DEPOKOD"), depot)
        .bind(QStringLiteral("RAFKODU"), shelfValue(shelf));
    // The placeholder exists only when refNo is above 0, so the bind follows the same condition.
    // Leaving that movement out keeps the old quantity of an edited line from being counted beside
    // the new one.
    if (refNo > 0)
        q.bind(QStringLiteral("REFNO"), refNo);
    q.exec();
    double available = 0;
    double criticalLevel = 0;
    if (q.next()) {
        // The reservation comes from STOKDURUM_VIEW by item code alone, while BAKIYE covers just
        // this depot and shelf.
        available = q.number(QStringLiteral("BAKIYE")) - (netOfReservations ? q.number(QStringLiteral("XREZERVE")) : 0);
        criticalLevel = q.number(QStringLiteral("KRTSTOK"));
    }
    // With 30 available, 3 units of factor 12 need 36 and leave -6, which counts as going
    // negative; exactly 0 does not.
    const double remaining = available - quantity * unitFactor;

    if (remaining < 0) {
        if (mode == Mode::Stop) {
            core::UyariGoster(refusal(stockCode, messages::GoesNegative, notice));
            return false;
        }
        // CriticalLevel mode arrives here too: a negative remainder gets this warning in place of
        // the critical level one.
        core::UyariGoster(warning(stockCode, messages::GoesNegative));
    } else if (mode == Mode::CriticalLevel && remaining < criticalLevel) {
        core::UyariGoster(warning(stockCode, BelowCritical));
    }
    return true;
}

// Must run inside the saving transaction and after the document's movements are written: the
// balances read below include them, and the locks are held until that transaction ends.
void guardStockBalances(core::Session &session, const platform::SqlCondition &documentMovements)
{
    if (!parameters::NegativeBalanceStops.read(session))
        return;
    platform::Database &db = session.DBConn;
    // The places the document takes out of, with its net change there; a
    // null depot or shelf is the empty one, as the balances count them.
    const platform::SqlCondition goods{
        u"NOT EXISTS (SELECT 1 FROM STOK S WHERE S.STOKKOD = STOKHAR.STOKKOD AND S.STOKTIPI = 'H')"_s};
    // The service filter names STOKHAR itself, so these rows can only be used where the table
    // carries no alias, as in the places query.
    const platform::SqlCondition rows = documentMovements && goods;
    // Lines of one document are netted per item, depot and shelf before they are judged: taking 10
    // and putting back 4 leaves -6, while a place whose net change is 0 or more drops out and is
    // not checked.
    const QString places = u"(SELECT STOKKOD, COALESCE(DEPOKOD, '') AS DEPOKOD, COALESCE(RAFKODU, '') AS RAFKODU, "
                           "SUM(%1) AS DEGISIM FROM STOKHAR"_s.arg(balanceChange())
        + rows.where()
        + u" GROUP BY STOKKOD, COALESCE(DEPOKOD, ''), COALESCE(RAFKODU, '') HAVING SUM(%1) < 0) P"_s.arg(balanceChange());

    // The item's code and the depot's as the database compares them (without
    // letter case), so that two spellings of one place take one lock.
    QStringList locks;
    {
        platform::Query taken(db, u"SELECT DISTINCT P.STOKKOD, P.DEPOKOD FROM "_s + places);
        taken.exec(rows.params());
        while (taken.next())
            locks << u"STOKBAKIYE:"_s + core::TurkceBuyukHarf(taken.text(u"STOKKOD"_s).trimmed()) + u';'
                         + core::TurkceBuyukHarf(taken.text(u"DEPOKOD"_s).trimmed());
    }
    // A document that lowers no balance needs neither locks nor the second query.
    if (locks.isEmpty())
        return;
    // Taking the locks in one fixed order keeps two saves that share items from each holding a
    // lock the other waits for.
    std::sort(locks.begin(), locks.end());
    // std::unique removes only neighbouring duplicates, so it relies on the sort. Codes that the
    // database returned apart can become equal through trimming and upper-casing.
    locks.erase(std::unique(locks.begin(), locks.end()), locks.end());
    // The name holds item and depot but no shelf, so saves on different shelves of one depot wait
    // for each other.
    for (const QString &name : std::as_const(locks))
        db.lockUntilTransactionEnds(name);

    // Read once the locks are held: what another save committed meanwhile counts.
    const bool netOfReservations = parameters::BalanceNetOfReservations.read(session);
    // The places are computed again with the same conditions, and each gets the full balance of
    // its item, depot and shelf, this document's rows included.
    platform::Query balances(
        db, u"SELECT P.STOKKOD, P.DEPOKOD, P.RAFKODU, P.DEGISIM, (SELECT SUM(%1) FROM STOKHAR B "
            "WHERE B.STOKKOD = P.STOKKOD AND COALESCE(B.DEPOKOD, '') = P.DEPOKOD "
            "AND COALESCE(B.RAFKODU, '') = P.RAFKODU) AS BAKIYE"_s.arg(balanceChange(u"B"_s))
            + (netOfReservations ? u", (SELECT V.XREZERVE FROM STOKDURUM_VIEW V WHERE V.STOKKOD = P.STOKKOD) AS XREZERVE"_s
                                 : u", 0 AS XREZERVE"_s)
            + u" FROM "_s + places + u" ORDER BY P.STOKKOD, P.DEPOKOD, P.RAFKODU"_s);
    balances.exec(rows.params());
    const int decimals = session.slot<core::Formats>().StkMikDec;
    while (balances.next()) {
        const double change = balances.number(u"DEGISIM"_s);
        // Taking the change back out gives the balance before the document: a balance of -2 after
        // a change of -5 means 3 were there, less what is reserved.
        const double available = balances.number(u"BAKIYE"_s) - change - balances.number(u"XREZERVE"_s);
        // Both sides are rounded to the quantity decimals, so floating-point noise cannot refuse
        // an exact withdrawal: with two decimals, 4.9999999 available still covers 5.
        if (core::Yuvarla(decimals, -change) <= core::Yuvarla(decimals, available))
            continue;
        // + 0.0: a rounded -0 shows as 0.
        const QString shown =
            platform::fieldvalue::text(core::Yuvarla(decimals, available) + 0.0, platform::FieldType::Float);
        const QString refusal = stockLine(balances.text(u"STOKKOD"_s)) + CrLf + messages::GoesNegative + CrLf
            + messages::AvailableBalance + shown;
        // The result is closed before the refusal is raised, so no open query is left behind while
        // it is handled.
        balances.finish();
        core::refuse(session, refusal);
    }
}

bool SiparisRezerveKontrol(core::Session &session, const QString &stockCode, const QString &shelf, double siphNo,
                           double quantity, double previousQuantity, const QString &unit, const QString &orderKind,
                           StopNotice notice)
{
    // Only received orders promise goods to a customer; other order kinds pass before any
    // parameter is read.
    if (orderKind != Received)
        return true;
    const core::CheckMode mode = parameters::OrderReservationCheck.read(session);
    if (mode == core::CheckMode::Off)
        return true;
    // The factor is looked up from the unit, unlike StokBakiyeKontrol, whose caller supplies it.
    const double factor = unitFactorOf(session, stockCode, unit);

    // XREZERVE: what the other open, reserved lines of received orders still
    // have to deliver.
    Query q(session.DBConn,
            QStringLiteral("SELECT X.*, V.XSTOKBAKIYE AS BAKIYE FROM ("
                           "SELECT A.STOKKOD, A.KRTSTOK, A.STOKTIPI, "
                           "(SELECT SUM((SIPH.MIKTAR*SIPH.BCARPAN) - (ISNULL(SIPH.TESLIMEDILEN,0)*SIPH.BCARPAN)) "
                           "FROM SIPH WHERE SIPH.FISTURU = :FISTURU AND SIPH.STOKKOD = A.STOKKOD "
                           "AND ISNULL(SIPH.REZERVE,'H') = 'E' AND ISNULL(SIPH.KAPALI,'H') <> 'E' ")
                + (siphNo > 0 ? QStringLiteral("AND SIPH.SIPHNO <> :REFNO ") : QString())
                + QStringLiteral(") AS XREZERVE "
                                 "FROM STOK A LEFT OUTER JOIN STOKHAR B ON A.STOKKOD = B.STOKKOD "
                                 "WHERE A.STOKKOD = :STOKKOD AND ISNULL(B.RAFKODU,'') = :RAFKODU "
                                 "GROUP BY A.STOKKOD, A.KRTSTOK, A.STOKTIPI"
                                 ") X LEFT OUTER JOIN STOKDURUM_VIEW V ON V.STOKKOD = X.STOKKOD"));
    q.bind(QStringLiteral("FISTURU"), Received)
        .bind(QStringLiteral("STOKKOD"), stockCode)
        .bind(QStringLiteral("RAFKODU"), shelfValue(shelf));
    // As above, the bind matches the optional condition that keeps the order line being edited out
    // of the reserved sum.
    if (siphNo > 0)
        q.bind(QStringLiteral("REFNO"), siphNo);
    q.exec();
    double free = 0;
    double criticalLevel = 0;
    QString stokTipi;
    if (q.next()) {
        free = q.number(QStringLiteral("BAKIYE")) - q.number(QStringLiteral("XREZERVE"));
        criticalLevel = q.number(QStringLiteral("KRTSTOK"));
        stokTipi = q.text(QStringLiteral("STOKTIPI"));
    }
    // The item type comes with the balance row, so this test has to follow the query. Without a
    // row the type stays empty and the check goes on with a free quantity of 0.
    if (isServiceItem(stokTipi))
        return true;
    // With factor 12, a previous quantity of 2, a free quantity of 30 and a new quantity of 5,
    // this gives 24 + 30 - 60 = -6.
    const double remaining = previousQuantity * factor + free - quantity * factor;

    if (remaining < 0) {
        if (mode == core::CheckMode::Stop) {
            core::UyariGoster(refusal(stockCode, messages::WouldGoNegative, notice));
            return false;
        }
        core::UyariGoster(warning(stockCode, messages::WouldGoNegative));
    } else if (remaining < criticalLevel) {
        // The critical level is reported here in Stop and Warn mode alike and does not block the
        // line; StokBakiyeKontrol reports it only in a mode of its own.
        core::UyariGoster(warning(stockCode, BelowCritical));
    }
    return true;
}

bool RezerveKontrol(core::Session &session, platform::Dataset &lines)
{
    // The document kind is read from the current row and stands for the whole set; only the
    // reservation mark is tested line by line.
    if (lines.fieldByName(QStringLiteral("FISTURU")).asString() != Received
        || !parameters::DeliveryNeedsReservation.read(session))
        return true;
    bool allReserved = true;
    {
        // The scope ends before the message, so the controls are released by the time the user
        // sees it.
        const platform::HeldControls held(lines);
        // One line without the mark "E" settles the answer, so the walk stops there; with no lines
        // the result stays true.
        for (lines.first(); !lines.eof(); lines.next()) {
            if (lines.fieldByName(QStringLiteral("REZERVE")).asString() != QLatin1String("E")) {
                allReserved = false;
                break;
            }
        }
    }
    if (!allReserved)
        core::UyariGoster(messages::NotReserved);
    return allReserved;
}

bool LotKontrol(core::Session &session, const QString &documentKind, const QString &lotNo, const QString &stockCode,
                const QDate &day, double quantity, double refNo)
{
    // A purchase is what brings a lot in, so it cannot be asked for an earlier entry; a line
    // without a lot has nothing to check.
    if (lotNo.trimmed().isEmpty() || documentKind == Purchase)
        return true;
    const parameters::LotCheck mode = parameters::LotNumberCheck.read(session);
    if (mode == parameters::LotCheck::Received) {
        const bool received = session.DBConn
                                  .scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE LOTNO = :LOTNO "
                                                         "AND STOKKOD = :STOKKOD AND FISTURU = :FISTURU"),
                                          {{QStringLiteral("LOTNO"), lotNo},
                                           {QStringLiteral("STOKKOD"), stockCode},
                                           {QStringLiteral("FISTURU"), Purchase}})
                                  .toInt()
            > 0;
        if (!received)
            core::UyariGoster(lotNo + QStringLiteral(" nolu lot stok hareketlerde girişi bulunamadı"));
        // One purchase movement of this lot and item is enough in this mode; how much is left of
        // it does not matter.
        return received;
    }
    if (mode == parameters::LotCheck::Balance) {
        // The whole document day counts, whatever time of day a movement carries.
        Query q(session.DBConn,
                QStringLiteral("SELECT ISNULL(SUM(CASE GC WHEN 'G' THEN MIKTAR*BCARPAN WHEN 'C' THEN MIKTAR*BCARPAN*-1 END),0) "
                               "AS XBAKIYE FROM STOKHAR "
                               "WHERE LOTNO = :LOTNO AND STOKKOD = :STOKKOD AND TARIH < :ERTESIGUN")
                    + (refNo > 0 ? QStringLiteral(" AND REFNO < :REFNO") : QString()));
        // The upper bound is the start of the next day and is itself excluded: for 5 March, a
        // movement at 23:59 counts and one at 00:00 on 6 March does not.
        q.bind(QStringLiteral("LOTNO"), lotNo)
            .bind(QStringLiteral("STOKKOD"), stockCode)
            .bind(QStringLiteral("ERTESIGUN"), platform::civilDateTime(day.addDays(1)));
        // With a reference number, only movements numbered below it count, which leaves out the
        // movement itself and later ones.
        if (refNo > 0)
            q.bind(QStringLiteral("REFNO"), refNo);
        q.exec();
        const double balance = q.next() ? q.number(QStringLiteral("XBAKIYE")) : 0;
        // The balance is a sum in base units and quantity is compared as given, so it has to be in
        // base units too. A lot without movements has balance 0.
        if (balance < quantity) {
            core::UyariGoster(lotNo + QStringLiteral(" nolu lot için yeterli stok bakiyesi yoktur"));
            return false;
        }
    }
    return true;
}

bool KonteynerKontrol(core::Session &session, const QString &containerNo, const QString &stockCode)
{
    // Without a container number there is nothing to trace, so the line passes.
    if (containerNo.trimmed().isEmpty())
        return true;
    const bool received = session.DBConn
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE KONTEYNO = :KONTEYNO "
                                                     "AND STOKKOD = :STOKKOD AND FISTURU = :FISTURU"),
                                      {{QStringLiteral("KONTEYNO"), containerNo},
                                       {QStringLiteral("STOKKOD"), stockCode},
                                       {QStringLiteral("FISTURU"), Purchase}})
                              .toInt()
        > 0;
    // Unlike the lot check, no parameter softens this one: a container never purchased with this
    // item always fails.
    if (!received)
        core::UyariGoster(QStringLiteral("Konteyner: ") + containerNo + CrLf + CrLf + stockLine(stockCode)
                    + QStringLiteral(" kart bilgisi bulunamadı"));
    return received;
}

// Reads the modes of many items in one query, so that a caller with a list of lines can use the
// SeriNoKontrol overload that takes a mode.
QHash<QString, int> serialCheckModes(core::Session &session, const QVariantList &stockCodes)
{
    QHash<QString, int> modes;
    // An empty list returns at once, without building a condition over no codes.
    if (stockCodes.isEmpty())
        return modes;
    const platform::SqlCondition ofItems = platform::SqlCondition::in(QStringLiteral("STOKKOD"), stockCodes);
    Query q(session.DBConn, QStringLiteral("SELECT STOKKOD, SERINOKNT FROM STOK") + ofItems.where());
    q.exec(ofItems.params());
    // A null or non-numeric SERINOKNT becomes 0, which SeriNoKontrol passes. Codes without a card
    // get no entry, and QHash::value then also gives 0.
    while (q.next())
        modes.insert(q.value(0).toString(), q.value(1).toString().trimmed().toInt());
    return modes;
}

bool SeriNoKontrol(core::Session &session, const QString &stockCode, platform::Dataset &serials, double stharRefNo)
{
    // A missing card gives a null value, which turns into mode 0 and passes.
    return SeriNoKontrol(stockCode, stockCardValue(session, QStringLiteral("SERINOKNT"), stockCode).toString().trimmed().toInt(),
                         serials, stharRefNo);
}

bool SeriNoKontrol(const QString &stockCode, int mode, platform::Dataset &serials, double stharRefNo)
{
    // Only 1 and 2 ask for serial numbers; any other mode passes without looking at the serials.
    if (mode != 1 && mode != 2)
        return true;
    // One serial row that carries the movement's number is enough; the count is not compared with
    // the quantity.
    if (serials.locate(QStringLiteral("STHARREFNO"), stharRefNo))
        return true;
    QString message = warning(stockCode, QStringLiteral("Serino girilmemiş."));
    if (mode == 2)
        message += CrLf + CrLf + messages::NotCompleted;
    core::UyariGoster(message);
    // Mode 1 has only warned and lets the line stand; mode 2 refuses it, which is why its message
    // gained the extra text.
    return mode == 1;
}

} // namespace vexa::stock
