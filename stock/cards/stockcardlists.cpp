/*
 * Supplies the detail lists of a stock card, each a query dataset selected by a CardList value. A
 * static table gives the database table, design name, statement and optional choice for each list,
 * and several lists share one statement and differ only in the choice. The datasets are created
 * once with the object and stay closed until refresh is called with a card code. Later refreshes
 * reuse the same dataset, so a reference from dataset() holds as long as the StockCardLists
 * object.
 */
#include "stock/cards/stockcardlists.h"

#include "core/dictionary/tabledictionary.h"
#include "framework/lists/listquery.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

struct ListInfo
{
    // Looked up in the dictionary by refresh before the statement is run.
    const char *table;
    const char *design;
    const char *sql;
    /// The value of :SECIM, where the statement has one.
    const char *choice;
};

const ListInfo &info(CardList list)
{
    // The firm name is a scalar subquery, which may give one row at most, hence the LIMIT 1. Being
    // a subquery and not an inner join, it also keeps price rows whose KODU matches no KART row.
    static const char *const prices = "SELECT F.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU = F.KODU ORDER BY K.KODU LIMIT 1)"
                                      " AS XFIRMA FROM STOKF F WHERE F.STOKKOD = :STOKKOD AND F.FCINS = :SECIM"
                                      " ORDER BY F.FCINS, F.TARIH, F.STOKFNO";
    static const char *const subItems = "SELECT A.*, (SELECT S.CINSI FROM STOK S WHERE S.STOKKOD = A.ALTSTOKKOD) AS XALTSTOKADI"
                                        " FROM STOKALT A WHERE A.STOKKOD = :STOKKOD AND A.TIPI = :SECIM ORDER BY A.ALTSTOKKOD";
    static const char *const faults = "SELECT A.STOKKOD, A.FALAN, A.STARZKOD, A.ACIKLAMA, O.ACIKLAMA AS XACIKLAMA"
                                      " FROM STOKARZKOD A LEFT JOIN OKOD O ON O.FALAN = 'STARZKOD' AND O.OKOD = A.STARZKOD"
                                      " WHERE A.STOKKOD = :STOKKOD AND A.FALAN = :SECIM ORDER BY A.STARZKOD";
    // Entries are found by the numeric value of CardList, so their order must follow the enum.
    // Value 3, for instance, picks the fourth entry, the STOKF prices with choice S. An added list
    // needs its entry at the same position and a matching CardListCount.
    static const std::array<ListInfo, CardListCount> lists{{
        {"STOKBIRIM", "L_STOKBIRIM", "SELECT * FROM STOKBIRIM WHERE STOKKOD = :STOKKOD ORDER BY BIRIM", nullptr},
        {"STOKBARKOD", "L_STOKBARKOD", "SELECT * FROM STOKBARKOD WHERE STOKKOD = :STOKKOD ORDER BY STBARKOD", nullptr},
        {"STOKF", "L_STOKF2", prices, "A"},
        {"STOKF", "L_STOKF2", prices, "S"},
        {"STOKALT", "L_STOKALT", subItems, "A"},
        {"STOKALT", "L_STOKALT", subItems, "Y"},
        {"STOKALT", "L_STOKALT", subItems, "I"},
        {"STOKARZKOD", "L_STOKARZKOD2", faults, "STARZKOD1"},
        {"STOKARZKOD", "L_STOKARZKOD2", faults, "STARZKOD2"},
        {"STOKARZKOD", "L_STOKARZKOD2", faults, "STARZKOD3"},
    }};
    // A value outside the table makes at() throw instead of reading past the end.
    return lists.at(static_cast<std::size_t>(list));
}

} // namespace

QString cardListDesign(CardList list)
{
    return QLatin1String(info(list).design);
}

// Lists without a choice hold a null pointer, which comes back as an empty string.
QString cardListChoice(CardList list)
{
    return QLatin1String(info(list).choice);
}

struct StockCardLists::Private
{
    explicit Private(platform::Database &db)
        : db(db)
    {
        for (auto &list : lists)
            list = std::make_unique<platform::QueryDataset>(db);
    }

    // Kept as a reference, so the database must outlive this object.
    platform::Database &db;
    std::array<std::unique_ptr<platform::QueryDataset>, CardListCount> lists;
};

StockCardLists::StockCardLists(platform::Database &db)
    : d(std::make_unique<Private>(db))
{
}

StockCardLists::~StockCardLists() = default;

platform::QueryDataset &StockCardLists::dataset(CardList list) const
{
    return *d->lists.at(static_cast<std::size_t>(list));
}

void StockCardLists::refresh(CardList list, const QString &stokkod)
{
    platform::QueryDataset &rows = dataset(list);
    // Closing comes before the early return, so with an empty code or an unknown table the list
    // ends up closed and does not go on showing the previous card's rows.
    rows.close();
    const ListInfo &l = info(list);
    if (stokkod.isEmpty() || !core::TableDictionary::read(d->db, QLatin1String(l.table)).isKnown())
        return;
    platform::SqlParams params{{u"STOKKOD"_s, stokkod}};
    // SECIM is passed only where the statement has that placeholder; the unit and barcode
    // statements take STOKKOD alone.
    if (l.choice)
        params.append({u"SECIM"_s, QLatin1String(l.choice)});
    rows.setSql(QString::fromUtf8(l.sql), params);
    framework::openListQuery(rows);
}

} // namespace vexa::stock
