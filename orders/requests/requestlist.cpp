/*
 * Builds the SELECT behind the request list, loads it into a dataset whose ticks live in memory,
 * and copies the ticked rows into a second dataset for outputs and conversions. SorguAc gathers
 * the public filter fields into a RequestListQuery, requestListStatement turns that into SQL and
 * bound parameters, and the reloaded rows get their ticks back by REFNO. SeciliTalepAl has to run
 * before selectedRows, which reads only the copy. Both datasets are held in Private and handed out
 * by reference, so callers work on the same cursor as the methods here.
 */
#include "orders/requests/requestlist.h"

#include "orders/requests/requestsmessages.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/rowupdater.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

using platform::SqlCondition;

namespace {

/// The list's rows are edited only in their tick, which nothing stores.
class TicksOnly final : public platform::RowUpdater
{
public:
    // The writes are empty so that posting a tick leaves TALEP untouched; SEC is a literal in the
    // SELECT, with no table column to write to.
    void insertRow(platform::Database &, const platform::Dataset &) override {}
    void modifyRow(platform::Database &, const platform::Dataset &) override {}
    void deleteRow(platform::Database &, const platform::Dataset &) override {}
};

// Must stay equal to the alias in requestListStatement, because reloading, ticking and copying
// find the column by this name.
const QString TickColumn = u"SEC"_s;

// Gives a scalar subquery correlated to TALEP.STOKKOD, so it works only inside a SELECT from
// TALEP. 'G' movements add and 'C' movements subtract: G 10 x 12 and C 3 x 12 give 120 - 36 = 84,
// and a stock without movements gives 0. The text in `depots` is appended as it is, so it must be
// empty or start with AND.
QString balance(const QString &depots)
{
    return u"(SELECT COALESCE(SUM(CASE WHEN C.GC = 'G' THEN C.MIKTAR * C.BCARPAN WHEN C.GC = 'C' THEN -C.MIKTAR * C.BCARPAN "
           "ELSE 0 END), 0) FROM STOKHAR C WHERE C.STOKKOD = TALEP.STOKKOD"_s
           + depots + u")"_s;
}

// A column the dataset lacks reads as empty text, which matters because some list columns are
// optional.
QString rowText(const platform::Dataset &d, const char *name)
{
    const platform::Field *f = d.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

// `empty` stands in both for a missing column and for NULL; a stored 0 is returned as 0.
double rowNumber(const platform::Dataset &d, const char *name, double empty = 0)
{
    const platform::Field *f = d.findField(QLatin1String(name));
    return !f || f->isNull() ? empty : f->asFloat();
}

} // namespace

// Names are compared without regard to case, so a design may write them in either.
RequestListColumns RequestListColumns::ofDesign(const QStringList &fieldNames)
{
    const auto has = [&](const char *name) { return fieldNames.contains(QLatin1String(name), Qt::CaseInsensitive); };
    return {.XSTOKBAKIYE = has("XSTOKBAKIYE"), .XKULBAKIYE = has("XKULBAKIYE"), .XSTOKADI = has("XSTOKADI"),
            .XKRTSTOK = has("XKRTSTOK")};
}

// Optional columns are subqueries evaluated per row, so their text is added only when asked for.
// Each parameter is added next to the text that names it, and the two must change together.
RequestListStatement requestListStatement(const RequestListQuery &query)
{
    QString sql = u"SELECT 'H' AS SEC, (SELECT K.FIRMA FROM KART K WHERE K.KODU = TALEP.KODU) AS XFIRMA"_s;
    if (query.columns.XSTOKADI)
        sql += u", (SELECT S.CINSI FROM STOK S WHERE S.STOKKOD = TALEP.STOKKOD) AS XSTOKADI"_s;
    if (query.columns.XKRTSTOK)
        sql += u", (SELECT S.KRTSTOK FROM STOK S WHERE S.STOKKOD = TALEP.STOKKOD) AS XKRTSTOK"_s;
    // KALAN is the open quantity: 10 with 4 met and 1 cancelled leaves 5. Without the COALESCE
    // calls a NULL in either column would make the whole result NULL. Unlike remainingQuantity,
    // nothing is rounded here.
    sql += u", TALEP.MIKTAR - COALESCE(TALEP.KARSILANAN, 0) - COALESCE(TALEP.IPTALEDILEN, 0) AS KALAN"
           ", CASE TALEP.KAPALI WHEN 'H' THEN :TDURUMH WHEN 'E' THEN :TDURUME WHEN 'K' THEN :TDURUMK END AS TDURUM"
           ", (SELECT SUM(H.MIKTAR * H.BCARPAN) FROM SIPH H WHERE H.TALEPNO = TALEP.REFNO) AS SIPARISEDILEN"
           ", (SELECT SUM(H.TESLIMEDILEN * H.BCARPAN) FROM SIPH H WHERE H.TALEPNO = TALEP.REFNO) AS SIPARISTESLIM"
           ", (SELECT P.PRJKOD FROM TEKPROJE P WHERE P.PRJNO = TALEP.PRJNO) AS XPRJKOD"_s;
    // The labels are bound from deliveryLabel, so the list shows the same wording as other callers
    // of that function.
    platform::SqlParams params{{u"TDURUMH"_s, deliveryLabel(u"H"_s)},
                               {u"TDURUME"_s, deliveryLabel(u"E"_s)},
                               {u"TDURUMK"_s, deliveryLabel(u"K"_s)}};
    // XSTOKBAKIYE is present in every statement, as a constant 0 when not wanted, whereas
    // XKULBAKIYE is left out altogether.
    sql += query.columns.XSTOKBAKIYE ? u", "_s + balance({}) + u" AS XSTOKBAKIYE"_s : u", 0 AS XSTOKBAKIYE"_s;
    if (query.columns.XKULBAKIYE) {
        QString depots;
        // With no planning depots the condition stays empty and the sum runs over all depots; an
        // IN over no values is never built.
        if (!query.planningDepots.isEmpty()) {
            QVariantList values;
            for (const QString &depot : query.planningDepots)
                values << depot;
            const SqlCondition in = SqlCondition::in(u"C.DEPOKOD"_s, values);
            depots = u" AND "_s + in.sql();
            params << in.params();
        }
        sql += u", "_s + balance(depots) + u" AS XKULBAKIYE"_s;
    }
    // The state filter always applies; the dialog's and the caller's conditions can only narrow it
    // further.
    SqlCondition where = filterCondition(query.filter);
    if (!query.dialog.isEmpty())
        where = where && query.dialog;
    if (!query.fixed.isEmpty())
        where = where && query.fixed;
    // REFNO breaks ties between requests of the same date, so a row limit cuts at a defined place.
    sql += u", TALEP.* FROM TALEP"_s + where.where() + u" ORDER BY TALEP.TARIH DESC, TALEP.REFNO DESC"_s;
    params << where.params();
    if (query.limit > 0) {
        sql += u" LIMIT :LIMITROWS"_s;
        params << platform::SqlParam{u"LIMITROWS"_s, query.limit};
    }
    return {sql, params};
}

// A depot whose MPLNDEPO is NULL counts as 'H' and is left out.
QStringList planningDepots(platform::Database &db)
{
    QStringList depots;
    platform::Query q(db, u"SELECT DEPOKOD FROM DEPO WHERE COALESCE(MPLNDEPO, 'H') = 'E' ORDER BY DEPOKOD"_s);
    q.exec();
    while (q.next())
        depots << q.text(u"DEPOKOD"_s);
    return depots;
}

// Codes and state letters are trimmed so that callers can compare them directly; TAKIPREFNO,
// XFIRMA and ACIKLAMA keep their blanks. BCARPAN falls back to 1, a neutral factor, and a date
// whose column is missing stays invalid.
RequestRow RequestRow::of(const platform::Dataset &d)
{
    RequestRow r;
    r.REFNO = rowNumber(d, "REFNO");
    r.TAKIPREFNO = rowText(d, "TAKIPREFNO");
    r.KODU = rowText(d, "KODU").trimmed();
    r.XFIRMA = rowText(d, "XFIRMA");
    r.STOKKOD = rowText(d, "STOKKOD").trimmed();
    r.BIRIM = rowText(d, "BIRIM").trimmed();
    r.MIKTAR = rowNumber(d, "MIKTAR");
    r.BCARPAN = rowNumber(d, "BCARPAN", 1);
    r.KARSILANAN = rowNumber(d, "KARSILANAN");
    r.IPTALEDILEN = rowNumber(d, "IPTALEDILEN");
    r.KARSILAMATURU = rowText(d, "KARSILAMATURU").trimmed();
    r.TALEPONAY = rowText(d, "TALEPONAY").trimmed();
    r.KAPALI = rowText(d, "KAPALI").trimmed();
    r.TALEPEDEN = rowText(d, "TALEPEDEN").trimmed();
    r.DEPOKOD = rowText(d, "DEPOKOD").trimmed();
    r.DEPOKODK = rowText(d, "DEPOKODK").trimmed();
    r.ACIKLAMA = rowText(d, "ACIKLAMA");
    if (const platform::Field *f = d.findField(u"TARIH"_s))
        r.TARIH = f->asDateTime();
    if (const platform::Field *f = d.findField(u"ISTENENTARIH"_s))
        r.ISTENENTARIH = f->asDateTime();
    return r;
}

struct RequestList::Private
{
    explicit Private(core::Session &session)
        : session(session)
        , taleplist(session.DBConn)
    {
        taleplist.setUpdater(std::make_unique<TicksOnly>());
    }

    core::Session &session;
    mutable platform::QueryDataset taleplist;
    mutable platform::MemoryDataset talep;
};

RequestList::RequestList(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
RequestList::~RequestList() = default;

platform::QueryDataset &RequestList::taleplist() const
{
    return d->taleplist;
}

platform::MemoryDataset &RequestList::talep() const
{
    return d->talep;
}

// Ticks and the current REFNO are collected before the close, since the reopened rows all start
// with SEC 'H'. A ticked row that no longer meets the filter loses its tick, as it is not there to
// receive it.
void RequestList::SorguAc()
{
    platform::QueryDataset &list = d->taleplist;
    // Posts a pending edit first, so that a tick just set is counted below.
    if (list.isEditing())
        list.post();
    QSet<double> ticked;
    QVariant current;
    if (list.isActive()) {
        const platform::Field *sec = list.findField(TickColumn);
        const platform::Field *key = list.findField(u"REFNO"_s);
        if (sec && key) {
            for (int r = 1; r <= list.recordCount(); ++r)
                if (list.valueTextAt(r, sec->index()) == u"E")
                    ticked.insert(list.floatAt(r, key->index()));
            if (!list.isEmpty())
                current = key->value();
        }
    }
    // The depots are queried only when XKULBAKIYE is shown, which saves a query on other reloads.
    const RequestListStatement statement = requestListStatement(
        {.filter = nxFilter,
         .columns = columns,
         .dialog = cWhere,
         .limit = cMaxRec,
         .fixed = FcSorgu,
         .planningDepots = columns.XKULBAKIYE ? planningDepots(d->session.DBConn) : QStringList()});
    list.disableControls();
    // Re-enables the controls on every way out, including an exception from the open.
    struct Enable
    {
        platform::Dataset &d;
        ~Enable() { d.enableControls(); }
    } enable{list};
    list.close();
    // The column set can change with `columns`, so the old fields are dropped. Field pointers
    // taken before this point must not be used after it, hence the new lookups below.
    list.clearFields();
    list.setSql(statement.sql, statement.params);
    list.open();
    if (!ticked.isEmpty()) {
        platform::Field &sec = list.fieldByName(TickColumn);
        const int key = list.fieldByName(u"REFNO"_s).index();
        for (int r = 1; r <= list.recordCount(); ++r)
            if (ticked.contains(list.floatAt(r, key)))
                list.setFollowingValue(r, sec, u"E"_s);
    }
    // `current` is invalid when the list was closed or empty before, and then there is no row to
    // return to.
    if (current.isValid())
        list.locate(u"REFNO"_s, current);
}

// Goes through edit and post, ending in the empty updater; a closed or empty list is left alone.
void RequestList::setTicked(bool ticked)
{
    platform::QueryDataset &list = d->taleplist;
    if (!list.isActive() || list.isEmpty())
        return;
    list.edit();
    list.fieldByName(TickColumn).setValue(ticked ? u"E"_s : u"H"_s);
    list.post();
}

// Rebuilds the copy from nothing on each call, so rows of an earlier selection never remain. When
// it returns false for mixed kinds the copy is still filled, so callers must go by the result.
bool RequestList::SeciliTalepAl()
{
    platform::QueryDataset &list = d->taleplist;
    platform::MemoryDataset &copy = d->talep;
    if (list.isEditing())
        list.post();
    copy.close();
    copy.clearFields();
    // The fields are created in the list's order, which lets the copying below use the same index
    // on both sides.
    for (int i = 0; i < list.fieldCount(); ++i)
        copy.addField(list.field(i).name(), list.field(i).type(), list.field(i).size());
    copy.open();
    QSet<QString> kinds;
    if (list.isActive()) {
        const int sec = list.fieldByName(TickColumn).index();
        const platform::Field *kind = list.findField(u"KARSILAMATURU"_s);
        for (int r = 1; r <= list.recordCount(); ++r) {
            if (list.valueTextAt(r, sec) != u"E")
                continue;
            copy.append();
            for (int i = 0; i < list.fieldCount(); ++i)
                copy.field(i).setValue(list.valueAt(r, i));
            copy.post();
            // A blank kind counts as a kind of its own: ticking one "S" row and one blank row
            // gives two kinds and is refused.
            if (kind)
                kinds.insert(list.valueTextAt(r, kind->index()).trimmed());
        }
    }
    if (copy.isEmpty()) {
        core::MesajGoster(messages::SelectFirst, messages::Warning, core::MesajTipi::Tamam);
        return false;
    }
    if (kinds.size() > 1) {
        core::MesajGoster(messages::MixedFulfilment, messages::Warning, core::MesajTipi::Tamam);
        return false;
    }
    copy.last();
    return true;
}

// Walks the shared copy with its own cursor and then puts the cursor back, so a window showing the
// copy keeps its row. A copy that was never opened gives an empty list.
QList<RequestRow> RequestList::selectedRows() const
{
    QList<RequestRow> rows;
    platform::MemoryDataset &copy = d->talep;
    if (!copy.isActive())
        return rows;
    const int at = copy.recNo();
    for (copy.first(); !copy.eof(); copy.next())
        rows << RequestRow::of(copy);
    if (at > 0)
        copy.setRecNo(at);
    return rows;
}

} // namespace vexa::orders::requests
