/*
 * Works out what is left of each container per stock card and keeps the result as rows for a list.
 * One query starts from the container and stock pairs on the movement lines and joins the
 * purchases, the same depots' sales and the production issues; the balance is rounded as each row
 * is read. load runs the query and keeps the picks, and fill copies them into the memory dataset,
 * so showing or hiding zero balances needs no second read.
 */
#include "stock/depots/containerpicks.h"

#include "core/text/rounding.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using platform::FieldType;

/// The lines of kind :KIND with a container, per container, depot (a line
/// without one under the empty code) and stock, whose Σ of `gc`'s base
/// quantity is above 0 when `positive`.
QString linesOfKind(const char *kind, const char *gc, bool positive, const QString &join = {},
                    const QString &condition = {})
{
    // Only lines of the given direction count, in base units: 5 with a factor of 12 adds 60. A
    // missing quantity or factor makes the product null and adds 0.
    const QString sum = u"SUM(CASE WHEN H.GC = '%1' THEN COALESCE(H.MIKTAR * H.BCARPAN, 0.0) ELSE 0.0 END)"_s.arg(
        QLatin1String(gc));
    // kind is the name of a bind parameter, whose value readContainerPicks supplies. A missing
    // depot becomes the empty code because null does not equal null in a join, and such purchases
    // would otherwise find no sales.
    return u"SELECT H.KONTEYNO, COALESCE(H.DEPOKOD, '') AS DEPOKOD, H.STOKKOD, "_s + sum + u" AS MIKTAR FROM STOKHAR H"_s
        + join + u" WHERE COALESCE(H.KONTEYNO, '') <> '' AND H.FISTURU = :"_s + QLatin1String(kind) + condition
        + u" GROUP BY H.KONTEYNO, COALESCE(H.DEPOKOD, ''), H.STOKKOD"_s + (positive ? u" HAVING "_s + sum + u" > 0"_s : QString());
}

// The order is tied to fill, which writes its values by position.
const struct
{
    const char *name;
    FieldType type;
    int size;
} Columns[] = {
    {"KONTEYNO", FieldType::Text, 30}, {"STOKKOD", FieldType::Text, 30}, {"TARIH", FieldType::DateTime, 0},
    {"SATMUS", FieldType::Text, 20},   {"MUSADI", FieldType::Text, 255}, {"GIREN", FieldType::Float, 0},
    {"DSATIS", FieldType::Float, 0},   {"CIKAN", FieldType::Float, 0},   {"KALAN", FieldType::Float, 0},
};

} // namespace

std::vector<ContainerPick> readContainerPicks(platform::Database &db, int quantityDecimals)
{
    // Each purchase group brings the sales of its own depot, so a depot
    // that sold the container without buying it adds nothing.
    const QString purchases = u"SELECT B.KONTEYNO, B.STOKKOD, SUM(B.MIKTAR) AS GIREN, SUM(COALESCE(S.MIKTAR, 0)) AS DSATIS "
                              "FROM ("_s
        + linesOfKind("ALIS", "G", true) + u") B LEFT JOIN ("_s + linesOfKind("SATIS", "C", false)
        + u") S ON S.KONTEYNO = B.KONTEYNO AND S.DEPOKOD = B.DEPOKOD AND S.STOKKOD = B.STOKKOD "
          "GROUP BY B.KONTEYNO, B.STOKKOD"_s;
    // The inner join drops lines whose depot has no card or whose YER is not D.
    const QString issues = u"SELECT U.KONTEYNO, U.STOKKOD, SUM(U.MIKTAR) AS CIKAN FROM ("_s
        + linesOfKind("URETIM", "C", true, u" JOIN DEPO D ON D.DEPOKOD = H.DEPOKOD"_s, u" AND D.YER = 'D'"_s)
        + u") U GROUP BY U.KONTEYNO, U.STOKKOD"_s;
    // With 100 bought and 30 sold in depot A, 20 sold in depot B and 15 issued to production from
    // A, a depot of YER D, GIREN is 100, DSATIS 30 and CIKAN 15, leaving 55. The left joins keep a
    // pair that has no container card, account or purchase.
    platform::Query q(db, u"SELECT R.KONTEYNO, R.STOKKOD, K.TARIH, K.SATMUS, C.FIRMA, P.GIREN, P.DSATIS, U.CIKAN "
                          "FROM (SELECT DISTINCT H.KONTEYNO, H.STOKKOD FROM STOKHAR H WHERE COALESCE(H.KONTEYNO, '') <> '') R "
                          "LEFT JOIN KONTEYNER K ON K.KONTEYNO = R.KONTEYNO AND K.STOKKOD = R.STOKKOD "
                          "LEFT JOIN KART C ON C.KODU = K.SATMUS LEFT JOIN ("_s
                              + purchases + u") P ON P.KONTEYNO = R.KONTEYNO AND P.STOKKOD = R.STOKKOD LEFT JOIN ("_s
                              + issues
                              + u") U ON U.KONTEYNO = R.KONTEYNO AND U.STOKKOD = R.STOKKOD "
                                "ORDER BY R.KONTEYNO, R.STOKKOD"_s);
    q.bind(u"ALIS"_s, u"Alış"_s).bind(u"SATIS"_s, u"Satış"_s).bind(u"URETIM"_s, u"Üretim işlem"_s).exec();
    std::vector<ContainerPick> picks;
    while (q.next()) {
        ContainerPick &p = picks.emplace_back();
        p.KONTEYNO = q.text(u"KONTEYNO"_s);
        p.STOKKOD = q.text(u"STOKKOD"_s);
        p.TARIH = q.dateTime(u"TARIH"_s);
        p.SATMUS = q.text(u"SATMUS"_s);
        p.MUSADI = q.text(u"FIRMA"_s);
        p.GIREN = q.number(u"GIREN"_s);
        p.DSATIS = q.number(u"DSATIS"_s);
        p.CIKAN = q.number(u"CIKAN"_s);
        // Rounding here lets fill compare with 0 exactly: a remainder such as 0.0000001 left by
        // floating-point sums becomes 0 at two decimals.
        p.KALAN = core::Yuvarla(quantityDecimals, p.GIREN - p.DSATIS - p.CIKAN);
    }
    return picks;
}

ContainerPickList::ContainerPickList(int quantityDecimals)
    : m_decimals(quantityDecimals)
    , m_rows(std::make_unique<platform::MemoryDataset>())
{
    for (const auto &c : Columns)
        m_rows->addField(QLatin1String(c.name), c.type, c.size);
    m_rows->open();
}

ContainerPickList::~ContainerPickList() = default;

platform::MemoryDataset &ContainerPickList::rows() const
{
    return *m_rows;
}

void ContainerPickList::load(platform::Database &db)
{
    m_picks = readContainerPicks(db, m_decimals);
    fill();
}

void ContainerPickList::setWithZeroBalances(bool shown)
{
    if (shown == m_withZeroBalances)
        return;
    m_withZeroBalances = shown;
    fill();
}

void ContainerPickList::fill()
{
    platform::MemoryDataset &rows = *m_rows;
    rows.close();
    rows.open();
    rows.disableControls();
    for (const ContainerPick &p : m_picks) {
        // A negative balance is shown either way; only exactly 0 is hidden.
        if (p.KALAN == 0 && !m_withZeroBalances)
            continue;
        // A pair without a container card has no date, and its cell is left null.
        const QVariant values[] = {p.KONTEYNO, p.STOKKOD, p.TARIH.isValid() ? QVariant(p.TARIH) : QVariant(),
                                   p.SATMUS,   p.MUSADI,  p.GIREN,
                                   p.DSATIS,   p.CIKAN,   p.KALAN};
        rows.append();
        for (int i = 0; i < int(std::size(values)); ++i)
            rows.field(i).setValue(values[i]);
        rows.post();
    }
    rows.first();
    rows.enableControls();
}

} // namespace vexa::stock
