/*
 * Values stock over a period by FIFO and puts the result into an in-memory dataset for a grid.
 * runFifoInventory checks the options, reads the matching cards, then has fifoPass hand over one
 * stock at a time, whose lines valueStock adds into that card's row; rows without opening, entries
 * or exits are dropped at the end. FifoInventory::run calls it first and only then refills the
 * dataset. Two things tie the steps together: the map from stock code to row index, valid only
 * while the rows keep their places, and the column table, whose order the values must follow.
 */
#include "stock/fifoinventory/fifoinventory.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/rangeconditions.h"
#include "framework/progress/progress.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/resultcolumns.h"
#include "platform/db/resultvalues.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/turkishtext.h"
#include "platform/usererror.h"
#include "stock/costing/amountconversion.h"
#include "stock/costing/fifopass.h"
#include "stock/fifoinventory/fifoinventorymessages.h"
#include "treasury/rates/reportcurrency.h"

#include <QHash>

namespace vexa::stock {

namespace {

using platform::FieldType;
using platform::SqlCondition;

/// `column` at least `range.from` and at most `range.to`, each when filled;
/// the values are bound under the column's name.
SqlCondition rangeCondition(const QString &column, const CodeRange &range)
{
    // A blank side becomes a null string, which leaves that side open; a filled one is passed on
    // with its spaces. The bind name is made from the column with its dot replaced, so A.OK1 gives
    // RA_OK1, and ranges on different columns or aliases keep separate names.
    const auto filled = [](const QString &side) { return side.trimmed().isEmpty() ? QString() : side; };
    return framework::textRange(column, QStringLiteral("R") + QString(column).replace(QLatin1Char('.'), QLatin1Char('_')),
                                filled(range.from), filled(range.to));
}

/// The card's conditions on STOK under the alias A.
SqlCondition cardCondition(const FifoInventoryOptions &o)
{
    SqlCondition c = rangeCondition(QStringLiteral("A.STOKKOD"), o.stock);
    for (int i = 0; i < 4; ++i)
        c = c && rangeCondition(QStringLiteral("A.OK%1").arg(i + 1), o.special[i]);
    return c && framework::equalWhenGiven(QStringLiteral("A.SGRUP1"), o.group) && framework::equalWhenGiven(QStringLiteral("A.STOKTIPI"), o.cardType)
        && framework::equalWhenGiven(QStringLiteral("A.SATICIKOD"), o.supplier);
}

/// The line's conditions under `alias`.
SqlCondition lineCondition(const FifoInventoryOptions &o, const QString &alias)
{
    return framework::equalWhenGiven(alias + QStringLiteral(".DEPOKOD"), o.depot) && framework::equalWhenGiven(alias + QStringLiteral(".RAFKODU"), o.shelf)
        && rangeCondition(alias + QStringLiteral(".OZELKOD"), o.movementSpecial);
}

void check(core::Session &session, FifoInventoryOptions &o)
{
    if (!o.from.isValid() || !o.to.isValid())
        core::refuse(session, messages::NoPeriodDate);
    // Called for its check alone; the name it returns is not used. Its UserError is passed on as a
    // refusal with the same text, so a bad currency reaches the caller in the same way as a
    // missing date.
    try {
        treasury::reportCurrencyName(session, o.currency);
    } catch (const platform::UserError &e) {
        core::refuse(session, e.text());
    }
}

/// The conditions of the listed cards on STOK under the alias A: the card's,
/// and a line of the card that passes the line's.
SqlCondition listedCondition(const FifoInventoryOptions &o)
{
    // EXISTS keeps a card with many matching lines to one row, where a join would repeat it.
    // Without line conditions it still demands at least one line, so a card that has none is not
    // listed.
    const SqlCondition lines = lineCondition(o, QStringLiteral("B"));
    return cardCondition(o)
        && SqlCondition(QStringLiteral("EXISTS (SELECT 1 FROM STOKHAR B WHERE B.STOKKOD = A.STOKKOD")
                            + (lines.isEmpty() ? QString() : QStringLiteral(" AND ") + lines.sql()) + QLatin1Char(')'),
                        lines.params());
}

/// The listed cards in their order, with XKODU: its purchase is the
/// latest by TARIH, then REFNO (REFNO never NULL, the date not NULL, so the
/// NULLs' place is the one the index walked backwards has).
std::vector<FifoInventoryRow> readCards(core::Session &session, const FifoInventoryOptions &o, const SqlCondition &where)
{
    // The reads below go by position, so a column inserted here shifts their numbers: KDV is 10
    // and the latest purchase's account 11.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT A.STOKKOD, A.CINSI, A.BIRIM, A.SGRUP1, A.SATICIKOD, A.GIRPCNS, A.GIRFIYAT, "
                                     "A.SATFIYAT, A.SATPCNS, A.KRTSTOK, A.KDV, "
                                     "(SELECT X.KODU FROM STOKHAR X WHERE X.STOKKOD = A.STOKKOD AND X.FISTURU = 'Alış' "
                                     "AND X.TARIH IS NOT NULL ORDER BY X.TARIH DESC NULLS FIRST, X.REFNO DESC NULLS FIRST "
                                     "LIMIT 1) FROM STOK A")
                          + where.where()
                          + (o.byName ? QStringLiteral(" ORDER BY A.CINSI, A.STOKKOD") : QStringLiteral(" ORDER BY A.STOKKOD")));
    q.bind(where.params()).exec();
    std::vector<FifoInventoryRow> rows;
    q.readRows([&](const platform::ResultValues &v) {
        FifoInventoryRow r;
        r.STOKKOD = platform::resultText(v, 0);
        r.CINSI = platform::resultText(v, 1);
        r.BIRIM = platform::resultText(v, 2);
        r.SGRUP1 = platform::resultText(v, 3);
        r.SATICIKOD = platform::resultText(v, 4);
        r.GIRPCNS = platform::resultText(v, 5);
        r.GIRFIYAT = platform::resultNumber(v, 6);
        r.SATFIYAT = platform::resultNumber(v, 7);
        r.SATPCNS = platform::resultText(v, 8);
        r.KRTSTOK = platform::resultNumber(v, 9);
        // Takes the VAT out of the purchase price: with KDV 18, a price of 118 becomes 118 / 1.18
        // = 100.
        if (o.withoutVat)
            r.GIRFIYAT /= 1 + platform::resultNumber(v, 10) / 100;
        r.XKODU = platform::resultText(v, 11);
        rows.push_back(std::move(r));
    });
    return rows;
}

/// The period's sums and FIFO values of one stock.
void valueStock(const FifoStock &stock, const FifoInventoryOptions &o, const std::function<double(const FifoLine &)> &entryPrice,
                FifoInventoryRow &r)
{
    const QDateTime start = platform::civilDateTime(o.from);
    const QDateTime endDay = platform::civilDateTime(o.to);
    // The sums take the whole last day; the FIFO values its date.
    const qint64 from = start.toMSecsSinceEpoch();
    const qint64 to = platform::civilDateTime(o.to, QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
    // The sums add to the row's initial zeros, so a row may be valued only once. For a March
    // period, 10 in during February, then 5 in and 3 out during March give XDBADET 10, XDIGIRIS 5,
    // XDICIKIS 3 and XDSADET 10 + 5 - 3 = 12.
    for (const FifoLine &line : stock.lines) {
        if (!line.counted || !(line.entry || line.exit))
            continue;
        const double signedQuantity = line.entry ? line.quantity : -line.quantity;
        // An earlier line belongs to the opening and to the closing balance alike, so both tests
        // run on it; the range test after them keeps it out of the period's entries and exits.
        if (line.day < from)
            r.XDBADET += signedQuantity;
        if (line.day <= to)
            r.XDSADET += signedQuantity;
        if (line.day < from || line.day > to)
            continue;
        if (line.entry) {
            r.XDIGIRIS += line.quantity;
            r.XDIGTUTAR += line.quantity * entryPrice(line);
        } else {
            r.XDICIKIS += line.quantity;
        }
    }
    r.XCFIFO2 = stock.valueOnHand(start);
    r.XGFIFO = stock.periodExitCost(endDay, start, endDay);
    r.XCFIFO = stock.valueOnHand(endDay);
    // With no entries or exits to divide by, the average stays 0. Entries of 10 at 4 and 5 at 7
    // give 75 / 15 = 5.
    r.XGDGFIYAT = r.XDIGIRIS > 0 ? r.XDIGTUTAR / r.XDIGIRIS : 0;
    r.XGDCFIYAT = r.XDICIKIS > 0 ? r.XGFIFO / r.XDICIKIS : 0;
}

} // namespace

std::vector<FifoInventoryRow> runFifoInventory(core::Session &session, const FifoInventoryOptions &options,
                                              framework::Progress &progress)
{
    FifoInventoryOptions o = options;
    check(session, o);
    progress.setText(QStringLiteral("Stok kartları okunuyor"));
    // Used for the card list and again to limit the pass, so both choose the same stocks.
    const SqlCondition listed = listedCondition(o);
    std::vector<FifoInventoryRow> rows = readCards(session, o, listed);
    // Keys are folded with Turkish case rules, so a stock from the pass finds its card even when
    // the two codes differ in case. The values are indexes into rows: nothing may be removed or
    // reordered there until the pass is over.
    QHash<QString, std::size_t> rowOf;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rowOf.insert(platform::turkish::toLower(rows[i].STOKKOD), i);

    FifoRun run;
    run.depot = o.depot.trimmed();
    run.shelf = o.shelf.trimmed();
    run.currency = o.currency;
    // Without conditions every card with a line is listed, and the pass
    // reads every line without asking which.
    if (!cardCondition(o).isEmpty() || !lineCondition(o, QStringLiteral("B")).isEmpty())
        run.stocks = SqlCondition(QStringLiteral("H.STOKKOD IN (SELECT A.STOKKOD FROM STOK A") + listed.where() + QLatin1Char(')'),
                                  listed.params());
    // Marks the lines that enter the sums instead of narrowing what is read, since the FIFO values
    // need the other lines of the depot and shelf too.
    run.counted = rangeCondition(QStringLiteral("H.OZELKOD"), o.movementSpecial);

    AmountConversion today(session, o.currency);
    // Decides XDIGTUTAR and the average made from it; the FIFO values do not go through it. With
    // ratesToday the line's price is converted from its own currency at session.Bugun, otherwise
    // the unitPrice already on the line is taken. It refers to today and o, which must outlive the
    // pass.
    const std::function<double(const FifoLine &)> entryPrice = [&](const FifoLine &line) {
        return o.ratesToday ? today(line.DOVKOD, session.Bugun, line.price) : line.unitPrice;
    };
    progress.setTotal(qint64(rows.size()));
    progress.setText(QStringLiteral("Stoklar değerleniyor"));
    fifoPass(
        session, run,
        [&](const FifoStock &stock) {
            const auto found = rowOf.constFind(platform::turkish::toLower(stock.STOKKOD));
            if (found != rowOf.constEnd())
                valueStock(stock, o, entryPrice, rows[*found]);
        },
        progress);

    // Removal waits for the end of the pass, as it shifts the positions held in rowOf. The test
    // looks at movement, not at the balance: a card with 3 in and 3 out stays although nothing is
    // left, while at two decimals an opening of 0.004 and nothing else is dropped.
    const int decimals = session.slot<core::Formats>().StkMikDec;
    std::erase_if(rows, [decimals](const FifoInventoryRow &r) {
        return core::Yuvarla(decimals, r.XDBADET) == 0 && core::Yuvarla(decimals, r.XDIGIRIS) == 0
            && core::Yuvarla(decimals, r.XDICIKIS) == 0;
    });
    return rows;
}

QString fifoInventoryCaption(const QDate &from, const QDate &to)
{
    const QString title = QStringLiteral("Dönemsel Stok Envanter (FIFO)");
    if (!from.isValid() || !to.isValid())
        return title;
    const auto text = [](const QDate &day) {
        return platform::fieldvalue::dateTimeText(platform::civilDateTime(day).toMSecsSinceEpoch());
    };
    return title + QStringLiteral("   (") + text(from) + QStringLiteral(" - ") + text(to) + QLatin1Char(')');
}

namespace {

struct Column
{
    const char *name;
    const char *label;
    FieldType type;
};

// The grid's fields in the row's order.
const Column Columns[] = {
    {"STOKKOD", "Stok Kodu", FieldType::Text},     {"CINSI", "Stok Adı", FieldType::Text},
    {"BIRIM", "Birim", FieldType::Text},           {"SGRUP1", "Stok Grubu", FieldType::Text},
    {"SATICIKOD", "Satıcı Kodu", FieldType::Text}, {"GIRPCNS", "Alış Döviz", FieldType::Text},
    {"GIRFIYAT", "Alış Fiyatı", FieldType::Float}, {"SATFIYAT", "Satış Fiyatı", FieldType::Float},
    {"SATPCNS", "Satış Döviz", FieldType::Text},   {"KRTSTOK", "Kritik Stok", FieldType::Float},
    {"XKODU", "Son Alış Cari", FieldType::Text},   {"XDBADET", "Devir Miktar", FieldType::Float},
    {"XCFIFO2", "Devir FIFO", FieldType::Float},   {"XDBTUTAR", "Devir Tutar", FieldType::Float},
    {"XDIGIRIS", "Giriş Miktar", FieldType::Float}, {"XDIGTUTAR", "Giriş Tutar", FieldType::Float},
    {"XGDGFIYAT", "Ort. Giriş Fiyatı", FieldType::Float}, {"XDICIKIS", "Çıkış Miktar", FieldType::Float},
    {"XGFIFO", "Çıkış FIFO", FieldType::Float},    {"XDICTUTAR", "Çıkış Tutar", FieldType::Float},
    {"XGDCFIYAT", "Ort. Çıkış Maliyeti", FieldType::Float}, {"XDSADET", "Kalan Miktar", FieldType::Float},
    {"XCFIFO", "Kalan FIFO", FieldType::Float},    {"XDSBTUTAR", "Kalan Tutar", FieldType::Float},
};

} // namespace

FifoInventory::FifoInventory()
    : m_rows(std::make_unique<platform::MemoryDataset>())
{
}

// Defined here, where MemoryDataset is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
FifoInventory::~FifoInventory() = default;

platform::MemoryDataset &FifoInventory::rows() const
{
    return *m_rows;
}

void FifoInventory::makeFields(core::Session &session)
{
    // The window makes the fields up front and run asks for them again; without this test the
    // second call would add the columns twice.
    if (m_rows->fieldCount() > 0)
        return;
    for (const Column &c : Columns)
        m_rows->addField(QLatin1String(c.name), c.type, c.type == FieldType::Text ? 255 : 0).setLabel(QString::fromUtf8(c.label));
    framework::FormatAyarlaDxMem(*m_rows, session);
}

void FifoInventory::run(core::Session &session, const FifoInventoryOptions &options, framework::Progress &progress)
{
    const std::vector<FifoInventoryRow> computed = runFifoInventory(session, options, progress);
    makeFields(session);
    platform::MemoryDataset &rows = *m_rows;
    rows.close();
    rows.open();
    rows.disableControls();
    for (const FifoInventoryRow &r : computed) {
        // Matched to Columns by position alone, so the two lists must change together. XCFIFO2,
        // XGFIFO and XCFIFO each stand twice in a row: the second one fills the twin XDBTUTAR,
        // XDICTUTAR or XDSBTUTAR.
        const QVariant values[] = {r.STOKKOD,  r.CINSI,    r.BIRIM,    r.SGRUP1,    r.SATICIKOD, r.GIRPCNS,   r.GIRFIYAT, r.SATFIYAT,
                                   r.SATPCNS,  r.KRTSTOK,  r.XKODU,    r.XDBADET,   r.XCFIFO2,   r.XCFIFO2,   r.XDIGIRIS, r.XDIGTUTAR,
                                   r.XGDGFIYAT, r.XDICIKIS, r.XGFIFO,  r.XGFIFO,    r.XGDCFIYAT, r.XDSADET,   r.XCFIFO,   r.XCFIFO};
        rows.append();
        for (int i = 0; i < int(std::size(values)); ++i)
            rows.field(i).setValue(values[i]);
        rows.post();
    }
    rows.first();
    rows.enableControls();
}

} // namespace vexa::stock
