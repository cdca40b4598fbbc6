/*
 * Builds the SQL behind an account card's read-only lists and keeps one query dataset for each of
 * them. A DetailList value is the index of both the list's entry in Infos and its dataset.
 * refresh() ties the parts together: it closes the list, looks its table up in the dictionary,
 * makes the authorisation filter, gets the statement from detailListStatement() and opens the
 * dataset, then looks for the row to stand on.
 */
#include "accounts/card/carddetaillists.h"

#include "core/dictionary/tabledictionary.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/lists/listquery.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"

#include <array>

namespace vexa::accounts {

using platform::SqlCondition;

namespace {

struct ListInfo
{
    const char *table;
    const char *design;
    /// The alias the statement gives its own table; empty for none.
    const char *alias;
    /// The column a re-read list finds its row again by.
    const char *key;
};

// The entries follow the order of the enum, since info() reads them by position:
// DetailList::Teklif is 5 and finds TEKLIF. A new list needs the same place in both, and the 12
// raised here and in Private.
const std::array<ListInfo, 12> Infos = {{
    {"KARTADRES", "L_KARTADRES", "", "ADRESKOD"},
    {"GORUSMELER", "L_GORUSMELER3", "", "GORUSNO"},
    {"KART", "L_KARTYETKILI", "", "KODU"},
    {"GORUSMEKISIT", "L_GORUSMEKISIT2", "", "AKTIVITE"},
    {"TEKNIKT", "L_TEKNIKT", "", "SISNO"},
    {"TEKLIF", "L_TEKLIF", "", "FISNO"},
    {"FIRSAT", "L_FIRSAT", "", "FISNO"},
    {"SIPM", "L_SIPM", "", "SIPNO"},
    {"SIKAYET", "L_SIKAYET", "", "REFNO"},
    {"BTAKIPMGH", "L_TEKNIKT2", "A", "SISNO"},
    {"KARTTELEFON", "L_KARTTELEFON2", "", "REFNO"},
    {"KARTRL", "L_KARTRL2", "", "REFNO"},
}};

const ListInfo &info(DetailList list)
{
    return Infos.at(static_cast<std::size_t>(list));
}

/// `head` + " AND " + the filter + " " + `tail`, the filter's values bound.
framework::SqlStatement statement(const QString &head, const QString &kodu, const SqlCondition &rowFilter, const QString &tail,
                                  platform::SqlParams params = {})
{
    // The account code is bound for all lists here, so a caller passes only its additional
    // parameters, as Teklif does with FISTURU.
    params.prepend({QStringLiteral("KODU"), kodu});
    QString sql = head;
    if (!rowFilter.isEmpty()) {
        // The heads already contain a WHERE, so the filter can follow with AND. The parentheses
        // keep an OR inside the filter from letting in rows of other accounts.
        sql += QLatin1String(" AND (") + rowFilter.sql() + QLatin1Char(')');
        params += rowFilter.params();
    }
    return {sql + QLatin1Char(' ') + tail, params};
}

} // namespace

const QList<DetailList> &detailLists()
{
    static const QList<DetailList> lists = {DetailList::Adresler, DetailList::Aktivite, DetailList::Kisiler,
                                            DetailList::Kisit,    DetailList::Teknikt,  DetailList::Teklif,
                                            DetailList::Firsat,   DetailList::Siparis,  DetailList::Sikayet,
                                            DetailList::BTakip,   DetailList::DigerTelefon, DetailList::KartRL};
    return lists;
}

QString detailListTable(DetailList list)
{
    return QLatin1String(info(list).table);
}

QString detailListDesign(DetailList list)
{
    return QLatin1String(info(list).design);
}

framework::SqlStatement detailListStatement(DetailList list, const QString &kodu, const SqlCondition &rowFilter)
{
    switch (list) {
    case DetailList::Adresler:
        return statement(QStringLiteral("SELECT * FROM KARTADRES WHERE KODU = :KODU"), kodu, rowFilter,
                         QStringLiteral("ORDER BY ADRESKOD"));
    case DetailList::Aktivite:
        // COALESCE keeps activities without an AKTTUR: in SQL a null compared with 'S' is not
        // true, and the row would drop out.
        return statement(QStringLiteral("SELECT * FROM GORUSMELER WHERE COALESCE(AKTTUR, '') <> 'S' AND KODU = :KODU"), kodu,
                         rowFilter, QStringLiteral("ORDER BY TARIH DESC, GORUSNO DESC"));
    case DetailList::Kisiler:
        // Contacts are KART rows themselves. The bound code is compared with their parent column
        // USTKODU, while their own KODU is what the list finds a row by.
        return statement(QStringLiteral("SELECT * FROM KART WHERE USTKODU = :KODU AND CKP = 'Y'"), kodu, rowFilter,
                         QStringLiteral("ORDER BY FIRMA, KODU"));
    case DetailList::Kisit:
        return statement(QStringLiteral("SELECT * FROM GORUSMEKISIT WHERE KODU = :KODU"), kodu, rowFilter,
                         QStringLiteral("ORDER BY AKTIVITE"));
    case DetailList::Teknikt:
        return statement(QStringLiteral("SELECT * FROM TEKNIKT WHERE KODU = :KODU"), kodu, rowFilter, QStringLiteral("ORDER BY SISNO"));
    case DetailList::Teklif:
        return statement(QStringLiteral("SELECT * FROM TEKLIF WHERE KODU = :KODU AND FISTURU = :FISTURU"), kodu, rowFilter,
                         QStringLiteral("ORDER BY TARIH DESC, FISNO DESC"), {{QStringLiteral("FISTURU"), QStringLiteral("Verilen")}});
    case DetailList::Firsat:
        return statement(QStringLiteral("SELECT * FROM FIRSAT WHERE KODU = :KODU"), kodu, rowFilter,
                         QStringLiteral("ORDER BY TARIH DESC, FISNO DESC"));
    case DetailList::Siparis:
        // The limit works after the filter and the sorting, so these are the 50 latest orders
        // among those the user may see.
        return statement(QStringLiteral("SELECT * FROM SIPM WHERE KODU = :KODU"), kodu, rowFilter,
                         QStringLiteral("ORDER BY TARIH DESC, SIPNO DESC LIMIT 50"));
    case DetailList::Sikayet:
        return statement(QStringLiteral("SELECT * FROM SIKAYET WHERE KODU = :KODU"), kodu, rowFilter,
                         QStringLiteral("ORDER BY TARIH DESC, REFNO DESC"));
    case DetailList::BTakip:
        // The left joins keep a system whose contract or device row is missing; its joined columns
        // are then null. COALESCE counts a missing contract, or an empty KAPALI, as not closed, so
        // just the rows with 'E' are left out.
        return statement(QStringLiteral("SELECT A.KODU, A.SISNO, A.BTAKIPMNO, T.SISTEM AS BILGTURU, T.MARKA, T.MOD, T.SERINO, M.BITTAR"
                                        " FROM BTAKIPMGH A LEFT JOIN BTAKIPM M ON M.BTAKIPMNO = A.BTAKIPMNO"
                                        " LEFT JOIN TEKNIKT T ON T.SISNO = A.SISNO"
                                        " WHERE A.KODU = :KODU AND COALESCE(M.KAPALI, '') <> 'E'"),
                         kodu, rowFilter, QStringLiteral("ORDER BY A.SISNO, A.BTAKIPMNO"));
    case DetailList::DigerTelefon:
        return statement(QStringLiteral("SELECT * FROM KARTTELEFON WHERE KODU = :KODU"), kodu, rowFilter, QStringLiteral("ORDER BY REFNO"));
    case DetailList::KartRL:
        // The related account's local balance: its credits less its debits.
        return statement(QStringLiteral("SELECT KARTRL.*, (SELECT ROUND(CAST(COALESCE(SUM(CASE WHEN C.BA = 'A' THEN C.TUTARTL ELSE 0 END), 0)"
                                        " - COALESCE(SUM(CASE WHEN C.BA = 'B' THEN C.TUTARTL ELSE 0 END), 0) AS DECIMAL(20, 6)), 2)"
                                        " FROM CARIHAR C WHERE C.KODU = KARTRL.KODURL) AS XCARIBAKIYE,"
                                        " (SELECT K.FIRMA FROM KART K WHERE K.KODU = KARTRL.KODURL) AS RLFIRMA"
                                        " FROM KARTRL WHERE KARTRL.KODU = :KODU"),
                         kodu, rowFilter, QStringLiteral("ORDER BY KARTRL.KODURL, KARTRL.REFNO"));
    }
    return {};
}

struct AccountDetailLists::Private
{
    Private(core::Session &s, platform::Database &database)
        : session(s)
        , db(database)
    {
        // The datasets are created once and stay closed until refresh() opens them, so a reference
        // from dataset() stays valid across refreshes.
        for (std::size_t i = 0; i < Infos.size(); ++i)
            lists[i] = std::make_unique<platform::QueryDataset>(db);
    }

    core::Session &session;
    platform::Database &db;
    std::array<std::unique_ptr<platform::QueryDataset>, 12> lists;
};

AccountDetailLists::AccountDetailLists(core::Session &session, platform::Database &db)
    : d(std::make_unique<Private>(session, db))
{
}

// Defined here because unique_ptr needs the complete Private to destroy it, and the header only
// declares that type.
AccountDetailLists::~AccountDetailLists() = default;

platform::QueryDataset &AccountDetailLists::dataset(DetailList list) const
{
    return *d->lists.at(static_cast<std::size_t>(list));
}

void AccountDetailLists::refresh(DetailList list, const QString &kodu, const QString &column, const QVariant &value)
{
    platform::QueryDataset &rows = dataset(list);
    // Without a row of its own to stand on, the list stands where it stood.
    const QString key = QLatin1String(info(list).key);
    // The former row is used only when the caller names no column. With quotation 120 current, a
    // plain refresh looks for FISNO 120 again; on the first read there is no row, the name stays
    // empty and nothing is looked up.
    const bool again = column.isEmpty() && rows.isActive() && !rows.isEmpty() && rows.findField(key);
    const QString at = again ? key : column;
    // The key's value must be taken before close(), while the current row can still be read.
    const QVariant atValue = again ? rows.fieldByName(key).value() : value;
    // Closing comes before the checks below, so a card without a code, or a table the firm lacks,
    // leaves no rows of the former account behind.
    rows.close();
    const core::TableDictionary table = core::TableDictionary::read(d->db, detailListTable(list));
    if (kodu.isEmpty() || !table.isKnown())
        return;
    // The filter names YETKIKODU and would make the query fail on a table without that column.
    // BTakip passes the alias A, because its statement joins other tables that may have a column
    // of the same name.
    const SqlCondition rowFilter = table.column(QStringLiteral("YETKIKODU"))
                                       ? core::YetkiKoduFiltre(d->session, QLatin1String(info(list).alias))
                                       : SqlCondition();
    const framework::SqlStatement statement = detailListStatement(list, kodu, rowFilter);
    rows.setSql(statement.sql, statement.params);
    framework::openListQuery(rows);
    // The wanted column may be absent from this list's result, so it is checked before the search.
    if (!at.isEmpty() && rows.findField(at))
        rows.locate(at, atValue);
}

} // namespace vexa::accounts
