/*
 * Builds and holds the rows of the order tracking list. trackingListStatement turns the options
 * into one SELECT; load runs it and then, where a second stock database is set, fills that
 * database's sums in row by row, because they come over a separate connection. The choice of lines
 * is kept in the SEC column of the rows, set by toggle and chooseAll and collected by chosenLines.
 * Every load starts SEC at "H" again, so reload and a successful decide drop the choice. Until the
 * first load the list is closed, and the methods that work on the current line or the choice do
 * nothing or return an empty result.
 */
#include "orders/followup/trackinglist.h"

#include "orders/approval/approvalmessages.h"
#include "orders/approval/orderapprovalrequest.h"
#include "orders/followup/followupmessages.h"
#include "orders/followup/followupparameters.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "framework/lists/listquery.h"
#include "framework/lists/rangeconditions.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFileInfo>

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::SqlCondition;

namespace {

struct StateRow
{
    QString item;
    QString caption;
};

// The rows stand in the order of TrackingState, whose value is used as the index. A new state
// needs its row at the same position and a larger array.
const std::array<StateRow, 5> &stateRows()
{
    static const std::array<StateRow, 5> rows{{
        {u"Tüm Açık Siparişler"_s, u"Tüm Açık Siparişler"_s},
        {u"Onay Bekleyen Siparişler"_s, u"Onay Beleyen Siparişler"_s},
        {u"Onaylanmayan Siparişler"_s, u"Onaylanmayan Siparişler"_s},
        {u"Onaylanan Siparişler"_s, u"Onaylanan Siparişler"_s},
        {u"Tüm Siparişler"_s, u"Tüm Siparişler"_s},
    }};
    return rows;
}

const QString Received = u"Alınan"_s;

// AllOpen tests the line's own KAPALI, and a null there counts as open. The three approval states
// test SIPONAY of the order, so they list closed lines as well. All gives an empty condition,
// which restricts nothing.
SqlCondition stateCondition(TrackingState state)
{
    switch (state) {
    case TrackingState::AllOpen: return SqlCondition(u"COALESCE(H.KAPALI, '') <> 'E'"_s);
    case TrackingState::AwaitingApproval:
        return SqlCondition(u"COALESCE(M.SIPONAY, '') = :ONAYDURUM"_s, {{u"ONAYDURUM"_s, messages::AwaitingApproval}});
    case TrackingState::Rejected: return SqlCondition::equals(u"M.SIPONAY"_s, messages::NotShippable);
    case TrackingState::Approved: return SqlCondition::equals(u"M.SIPONAY"_s, messages::Shippable);
    case TrackingState::All: break;
    }
    return {};
}

/// The item's balance over its movements in base units, at one depot when
/// given.
QString balanceSums(const QString &depotCondition)
{
    // Each movement is converted to base units before it is summed: 10 in with BCARPAN 12 and 2
    // out with BCARPAN 12 give 120 - 24 = 96. The depot text must be empty or a whole WHERE
    // clause, and whoever runs the query binds its :BAKIYEDEPO. The same text runs on the firm's
    // database and on the second one.
    return u"SELECT STOKKOD, SUM(CASE WHEN GC = 'G' THEN MIKTAR * BCARPAN WHEN GC = 'C' THEN -MIKTAR * BCARPAN "
           "ELSE 0 END) AS BAKIYE FROM STOKHAR"_s
        + depotCondition + u" GROUP BY STOKKOD"_s;
}

/// The open rest of the reserved received lines per item.
const QString ReservedSums = u"SELECT STOKKOD, SUM(MIKTAR - COALESCE(TESLIMEDILEN, 0)) AS REZERVE FROM SIPH "
                             "WHERE FISTURU = :REZTUR AND REZERVE = 'E' AND KAPALI <> 'E' GROUP BY STOKKOD"_s;

// The two codes are joined into one key, so KAPALI "H" with DURUM "Y" is matched as "HY". COALESCE
// is needed because a null part would make the whole key null in standard SQL. Pairs not listed
// give an empty text.
const QString LineStates = u"CASE COALESCE(H.KAPALI, '') || COALESCE(H.DURUM, '') "
                           "WHEN 'HS' THEN 'Sipariş onay bekliyor' WHEN 'ES' THEN 'Sipariş onaylanmadı' "
                           "WHEN 'HD' THEN 'Sipariş sevkiyatı onaylandı' WHEN 'ED' THEN 'Sipariş sevkiyatı onaylandı' "
                           "WHEN 'EY' THEN 'Sipariş kargoya verildi' WHEN 'HY' THEN 'Kısmi teslimat' "
                           "WHEN 'KY' THEN 'Kısmi teslimat' WHEN 'KD' THEN 'Kısmi teslimat' ELSE '' END"_s;

// putSecondStock picks these by position: balance, reservation, usable. The names must match the
// aliases in trackingListStatement.
const QString SecondStockColumns[] = {u"XSTOKBAKIYE3"_s, u"XTOPREZERVE3"_s, u"XKULBAKIYE3"_s};

} // namespace

QString trackingStateItem(TrackingState state)
{
    return stateRows()[std::size_t(state)].item;
}

QString trackingStateCaption(TrackingState state)
{
    return stateRows()[std::size_t(state)].caption;
}

// The inner SELECT, NS, gathers the line and its sums. The outer one subtracts, because a column
// alias cannot be used in the SELECT list that defines it. Parameters are bound by name, so each
// placeholder added to the text needs its entry in params.
framework::SqlStatement trackingListStatement(const TrackingListOptions &o)
{
    // A null SIPIPTAL counts as not cancelled, which also keeps lines whose order has no SIPM row.
    SqlCondition where = SqlCondition::equals(u"H.FISTURU"_s, o.fisTuru)
        && SqlCondition(u"COALESCE(M.SIPIPTAL, 'H') <> 'E'"_s) && stateCondition(o.state)
        && framework::equalWhenGiven(u"H.KODU"_s, o.account)
        && framework::dateRange(u"H.TARIH"_s, u"SIPTAR"_s, o.from, o.to)
        && framework::equalWhenGiven(u"H.STOKKOD"_s, o.stock) && framework::equalWhenGiven(u"M.EVRAKNO"_s, o.documentNo)
        && framework::equalWhenGiven(u"M.SIPDURUM"_s, o.orderStatus)
        && framework::equalWhenGiven(u"S.SGRUP1"_s, o.stockGroup) && framework::equalWhenGiven(u"S.OK1"_s, o.special1)
        && framework::equalWhenGiven(u"S.OK2"_s, o.special2) && framework::equalWhenGiven(u"K.GRKOD"_s, o.accountGroup);
    if (o.project > 0)
        where = where && SqlCondition::equals(u"H.PRJNO"_s, o.project);
    if (o.sipno > 0)
        where = where && SqlCondition::equals(u"H.SIPNO"_s, o.sipno);

    platform::SqlParams params = where.params();
    params.append({u"REZTUR"_s, Received});
    params.append({u"KARSITUR"_s, o.fisTuru});
    QString depot;
    if (!o.depot.trimmed().isEmpty()) {
        // The depot goes into the balance subquery alone. The lines and the reservations are not
        // narrowed by it.
        depot = u" WHERE DEPOKOD = :BAKIYEDEPO"_s;
        params.append({u"BAKIYEDEPO"_s, o.depot.trimmed()});
    }
    // Multiplying MIKTAR by 0 gives numeric columns for putSecondStock to fill. The names only
    // exist when secondStock is set, so the outer SELECT may refer to them only then.
    const QString second = o.secondStock ? u", H.MIKTAR * 0 AS XSTOKBAKIYE3, H.MIKTAR * 0 AS XTOPREZERVE3"_s : QString();
    const QString secondUsable =
        o.secondStock ? u", COALESCE(NS.XSTOKBAKIYE3, 0) - COALESCE(NS.XTOPREZERVE3, 0) AS XKULBAKIYE3"_s : QString();
    // Balances, reservations, counter orders and steps are each grouped to one row per key before
    // they are joined; joined directly, a line with three steps would appear three times. Steps 1
    // and 3 with 20 and 30 percent give SONSIRA 3 and ISLEMYZD 50. MIN(ISLEMADI) keeps the
    // subquery to one value should two steps share the last ISLEMSIRA. With a balance of 96 and 30
    // reserved, XKULBAKIYE is 66; an item without movements counts as 0.
    const QString sql =
        u"SELECT COALESCE(NS.XSTOKBAKIYE, 0) - COALESCE(NS.XTOPREZERVE, 0) AS XKULBAKIYE"_s + secondUsable
        + u", NS.* FROM (SELECT 'H' AS SEC, H.*, COALESCE(B.BAKIYE, 0) AS XSTOKBAKIYE, COALESCE(R.REZERVE, 0) AS XTOPREZERVE, "
          "H.MIKTAR - COALESCE(H.TESLIMEDILEN, 0) AS KALAN, COALESCE(KS.KSMIKTAR, 0) AS KSMIKTAR, "
          "KH.KODU AS XKKODU, KK.FIRMA AS XKFIRMA, "
          "(SELECT MIN(T.ISLEMADI) FROM SIPTAKIPH T WHERE T.SIPHNO = TS.SIPHNO AND T.ISLEMSIRA = TS.SONSIRA) AS SONISLEM, "
          "TS.YUZDE AS ISLEMYZD, "_s
        + LineStates
        + u" AS SDURUM, M.SIPONAY, M.EVRAKNO AS SIPEVRAKNO, M.KEVRAKNO AS XKEVRAKNO, M.FATNO AS SIPFATNO, "
          "M.ACIKLAMA AS SIPACIKLAMA, K.FIRMA AS XFIRMA, KU.FIRMA AS XKULLANICIADI, S.CINSI AS XSTOKADI, "
          "S.SATFIYAT AS XSATFIYAT, S.SATICIKOD, S.UGRUBU AS ISLEMTIPI, S.UKODU AS XUKODU, S.USTOKKOD AS XUSTOKKOD, "
          "S.MARKA AS XMARKA, S.SGRUP1 AS XSGRUP1, S.RAFKODU AS XRAFKODU, S.KRTSTOK AS XKRTSTOK, P.PRJKOD AS XPRJKOD"_s
        + second
        + u" FROM SIPH H LEFT JOIN SIPM M ON M.SIPNO = H.SIPNO LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
          "LEFT JOIN KART K ON K.KODU = H.KODU LEFT JOIN KART KU ON KU.KODU = H.KULLANICI "
          "LEFT JOIN TEKPROJE P ON P.PRJNO = H.PRJNO LEFT JOIN SIPH KH ON KH.SIPHNO = H.KSIPHNO "
          "LEFT JOIN KART KK ON KK.KODU = KH.KODU LEFT JOIN ("_s
        + balanceSums(depot) + u") B ON B.STOKKOD = H.STOKKOD LEFT JOIN ("_s + ReservedSums
        + u") R ON R.STOKKOD = H.STOKKOD LEFT JOIN (SELECT KSIPHNO, SUM(MIKTAR) AS KSMIKTAR FROM SIPH "
          "WHERE KSIPHNO > 0 AND FISTURU <> :KARSITUR GROUP BY KSIPHNO) KS ON KS.KSIPHNO = H.SIPHNO "
          "LEFT JOIN (SELECT SIPHNO, MAX(ISLEMSIRA) AS SONSIRA, SUM(ISLEMYZD) AS YUZDE FROM SIPTAKIPH GROUP BY SIPHNO) TS "
          "ON TS.SIPHNO = H.SIPHNO"_s
        + where.where() + u") NS ORDER BY NS.SIPNO, NS.SIPHNO"_s;
    return {sql, params};
}

platform::ConnectionSettings secondStockConnection(const platform::ConnectionSettings &firm, const QString &name)
{
    // The name is checked before anything else, as it becomes part of a file path or a database
    // name.
    const QString checked = platform::SqlDialect::checkedIdentifier(name.trimmed());
    platform::ConnectionSettings settings = firm;
    // The rest of the settings is copied from the firm's. Creation is switched off so that a wrong
    // name does not end in a new, empty database.
    settings.createFile = false;
    if (firm.backend == platform::Backend::Sqlite) {
        const QFileInfo file(firm.database);
        const QString suffix = file.suffix().isEmpty() ? QString() : u"."_s + file.suffix();
        // With the firm's file at data/firm.db and the name STOK2, this gives data/STOK2.db. If
        // the firm's file has no suffix, none is added.
        settings.database = file.dir().filePath(checked + suffix);
        settings.readOnly = true;
    } else {
        settings.database = checked;
    }
    return settings;
}

struct TrackingList::Private
{
    // The name is read once here, so a changed parameter takes effect with the next TrackingList.
    explicit Private(core::Session &s)
        : session(s)
        , rows(s.DBConn)
        , secondName(parameters::SecondStockDatabase.read(s))
    {
    }

    /// The second stock database's sums under the depot, or none when it
    /// cannot be reached (told the first time).
    std::optional<SecondStockSums> secondSums(const QString &depot)
    {
        try {
            // The connection is opened on first need and kept for later loads. It is stored only
            // after open has succeeded, so a failed attempt leaves second empty.
            if (!second) {
                auto db = std::make_unique<platform::Database>();
                db->open(secondStockConnection(session.DBConn.settings(), secondName));
                second = std::move(db);
            }
            SecondStockSums sums;
            platform::SqlParams params;
            QString depotCondition;
            if (!depot.trimmed().isEmpty()) {
                depotCondition = u" WHERE DEPOKOD = :BAKIYEDEPO"_s;
                params.append({u"BAKIYEDEPO"_s, depot.trimmed()});
            }
            platform::Query balances(*second, balanceSums(depotCondition));
            balances.exec(params);
            // The query groups by STOKKOD, so each code comes once and no insert replaces an
            // earlier sum.
            while (balances.next())
                sums.balances.insert(balances.value(0).toString(), balances.value(1).toDouble());
            platform::Query reserved(*second, ReservedSums);
            reserved.exec({{u"REZTUR"_s, Received}});
            while (reserved.next())
                sums.reserved.insert(reserved.value(0).toString(), reserved.value(1).toDouble());
            return sums;
        } catch (const platform::DbError &e) {
            // A failing query ends here as well as a failing open, and sums read so far are
            // discarded. Dropping the connection makes the next load try again, although the
            // message is not repeated.
            second.reset();
            if (!unreachableTold) {
                unreachableTold = true;
                core::UyariGoster(messages::SecondStockUnreachable + secondName + u"\r\n\r\n"_s + e.text());
            }
            return std::nullopt;
        }
    }

    // Reads the row by its number, so a loop can test every row without moving the cursor. The
    // stored text is trimmed, and both sides go through TurkceBuyukHarf so that they are compared
    // in the same form.
    bool approved(int recNo) const
    {
        return core::TurkceBuyukHarf(rows.valueTextAt(recNo, rows.fieldByName(u"SIPONAY"_s).index()).trimmed())
            == core::TurkceBuyukHarf(messages::Shippable);
    }

    core::Session &session;
    platform::QueryDataset rows;
    QString secondName;
    TrackingListOptions options;
    std::unique_ptr<platform::Database> second;
    bool unreachableTold = false;
};

TrackingList::TrackingList(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

TrackingList::~TrackingList() = default;

platform::QueryDataset &TrackingList::rows() const
{
    return d->rows;
}

const QString &TrackingList::secondDatabase() const
{
    return d->secondName;
}

void TrackingList::load(TrackingListOptions options)
{
    // Whatever the caller set is overwritten, which keeps the second database's columns in step
    // with the name read at construction.
    options.secondStock = !d->secondName.isEmpty();
    // Stored before the rows are filled, because putSecondStock takes the depot from here and
    // reload repeats these options.
    d->options = options;
    const framework::SqlStatement statement = trackingListStatement(options);
    // Held until the function returns, so it covers the reading, the filling and the return to the
    // first row.
    const platform::HeldControls held(d->rows);
    d->rows.close();
    d->rows.setSql(statement.sql, statement.params);
    framework::openListQuery(d->rows);
    if (options.secondStock)
        putSecondStock();
    d->rows.first();
}

// Needs the rows open and read with secondStock set, as the three columns do not exist otherwise.
void TrackingList::putSecondStock()
{
    platform::QueryDataset &rows = d->rows;
    const std::optional<SecondStockSums> sums = d->secondSums(d->options.depot);
    platform::Field &balance = rows.fieldByName(SecondStockColumns[0]);
    platform::Field &reserved = rows.fieldByName(SecondStockColumns[1]);
    platform::Field &usable = rows.fieldByName(SecondStockColumns[2]);
    const int code = rows.fieldByName(u"STOKKOD"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        // Null and not 0 is put in when the database could not be read, so a missing answer cannot
        // be taken for an empty stock.
        if (!sums) {
            for (platform::Field *f : {&balance, &reserved, &usable})
                rows.setFollowingValue(recNo, *f, QVariant());
            continue;
        }
        const QString stock = rows.valueTextAt(recNo, code);
        // QHash::value gives 0 for a code that is not there, so an item unknown to the second
        // database shows 0 in all three columns.
        const double b = sums->balances.value(stock), r = sums->reserved.value(stock);
        rows.setFollowingValue(recNo, balance, b);
        rows.setFollowingValue(recNo, reserved, r);
        // The statement worked XKULBAKIYE3 out from the zero columns, so it has to be set here
        // too: balance 50 and reserved 20 give 30.
        rows.setFollowingValue(recNo, usable, b - r);
    }
}

// The line is remembered by its SIPHNO, since its row number may differ after the read. When it is
// no longer listed, the cursor is left where locate leaves it after load has gone to the first
// row.
void TrackingList::reload()
{
    const double line = d->rows.isActive() && !d->rows.isEmpty() ? d->rows.fieldByName(u"SIPHNO"_s).asFloat() : 0;
    load(d->options);
    if (line > 0)
        d->rows.locate(u"SIPHNO"_s, line);
}

double TrackingList::currentOrder() const
{
    if (!d->rows.isActive() || d->rows.isEmpty())
        return 0;
    return d->rows.fieldByName(u"SIPNO"_s).asFloat();
}

// The decision is for the whole order, so it holds for all lines of that order and not just the
// current one. A refusal returns before reload, which leaves the rows and the choice as they were.
bool TrackingList::decide(bool approve)
{
    const double sipno = currentOrder();
    if (sipno <= 0)
        return false;
    if (!changeOrderApproval(d->session, sipno, OrderLock::Take, messages::AwaitingApproval,
                             approve ? messages::Shippable : messages::NotShippable, messages::NotAwaitingApproval,
                             messages::ApprovalNotSaved))
        return false;
    reload();
    return true;
}

void TrackingList::toggle()
{
    platform::QueryDataset &rows = d->rows;
    if (!rows.isActive() || rows.isEmpty())
        return;
    if (!d->approved(rows.recNo()))
        throw platform::UserError(messages::NotApprovedToChoose);
    platform::Field &chosen = rows.fieldByName(u"SEC"_s);
    // Anything other than "E" turns into "E", so only a line already chosen goes back to "H".
    rows.setFollowingValue(rows.recNo(), chosen, chosen.asString() == "E"_L1 ? u"H"_s : u"E"_s);
}

// Both directions pass over lines of orders not approved. toggle refuses those too, so they keep
// the "H" they were read with.
void TrackingList::chooseAll(bool chosen)
{
    platform::QueryDataset &rows = d->rows;
    if (!rows.isActive())
        return;
    const platform::HeldControls held(rows);
    platform::Field &sec = rows.fieldByName(u"SEC"_s);
    const QString value = chosen ? u"E"_s : u"H"_s;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        if (d->approved(recNo))
            rows.setFollowingValue(recNo, sec, value);
}

// Goes through the rows by number and leaves the cursor where it is. A list that is not open gives
// no keys.
QList<double> TrackingList::chosenLines() const
{
    const platform::QueryDataset &rows = d->rows;
    QList<double> lines;
    if (!rows.isActive())
        return lines;
    const int sec = rows.fieldByName(u"SEC"_s).index();
    const int key = rows.fieldByName(u"SIPHNO"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        if (rows.valueTextAt(recNo, sec) == "E"_L1)
            lines << rows.floatAt(recNo, key);
    return lines;
}

} // namespace vexa::orders
