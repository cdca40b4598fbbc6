/*
 * Reads the waybills with one query and splits the joined result into two in-memory datasets:
 * accounts, with a row per account and its sums, and rows, with a row per waybill or per waybill
 * line. The constructor defines the fields once; run() starts both sets anew and can be called
 * again. It makes a single pass and spots a new account or waybill by comparing with the record
 * before, so it depends on the ORDER BY of statement(). A waybill's amounts are counted and kept
 * on its first row only.
 */
#include "invoicing/reports/waybilllist.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "invoicing/reports/reportconditions.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/logicerror.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::FieldType;
using platform::SqlCondition;

namespace {

// The name links a column of the SQL result to the field of the same name in the dataset, so a
// change has to be made in both the table and statement().
struct Column
{
    const char *name;
    FieldType type;
};

const Column WaybillColumns[] = {
    {"KODU", FieldType::Text},      {"FIRMA", FieldType::Text},     {"FISNO", FieldType::Float},
    {"TARIH", FieldType::DateTime}, {"EVRAKNO", FieldType::Text},   {"FISTURU", FieldType::Text},
    {"FKDV", FieldType::Float},     {"KDVTOP", FieldType::Float},   {"ACIKLAMA", FieldType::Text},
    {"ALISFAT", FieldType::Float},  {"SATISFAT", FieldType::Float}, {"ARATUTAR", FieldType::Float},
    {"GENTOP", FieldType::Float},   {"DOVKOD", FieldType::Text},
};
// The waybill's amounts, on its first row only.
const char *const WaybillAmounts[] = {"KDVTOP", "ALISFAT", "SATISFAT", "ARATUTAR", "GENTOP"};
// These fields exist in `rows` whether or not lines are asked for; without lines nothing is
// written to them.
const Column LineColumns[] = {
    {"STOKKOD", FieldType::Text}, {"CINSI", FieldType::Text},   {"MIKTAR", FieldType::Float},    {"FIYAT", FieldType::Float},
    {"SDOVKOD", FieldType::Text}, {"TUTARTL", FieldType::Float}, {"SACIKLAMA", FieldType::Text},
};

SqlCondition waybillConditions(const WaybillListOptions &o)
{
    SqlCondition where = dateRange(u"A.TARIH"_s, u"TARIH"_s, o.from, o.to);
    if (!o.account.trimmed().isEmpty())
        where = where && SqlCondition::equals(u"A.KODU"_s, o.account.trimmed());
    if (!o.kind.isEmpty())
        where = where && SqlCondition::equals(u"A.FISTURU"_s, o.kind);
    // NULL, 0 and negative numbers count as not invoiced.
    if (o.uninvoicedOnly)
        where = where && SqlCondition(u"COALESCE(A.FATFISNO, 0) < 1"_s);
    return where;
}

// KODU leads the order so that an account's rows stand together, and FISNO comes before the line
// keys so that a waybill's lines do; run() groups by exactly these neighbours. The aliases must
// match the names in the column tables.
QString statement(const WaybillListOptions &o, const SqlCondition &where)
{
    QString sql = u"SELECT A.KODU, B.FIRMA, A.FISNO, A.TARIH, A.EVRAKNO, A.FISTURU, A.FKDV, A.KDVTOP, A.ACIKLAMA, "_s
        + amountOfDirection("ARATUTAR", true) + u" AS ALISFAT, "_s + amountOfDirection("ARATUTAR", false)
        + u" AS SATISFAT, "_s + signedAmount("ARATUTAR") + u" AS ARATUTAR, "_s + signedAmount("GENTOP")
        + u" AS GENTOP, A.DOVKOD"_s;
    // The line's DOVKOD and ACIKLAMA get aliases because the waybill has columns of the same
    // names.
    if (o.withLines)
        sql += u", H.STOKKOD, S.CINSI, H.MIKTAR, H.FIYAT, H.DOVKOD AS SDOVKOD, H.TUTARTL, H.ACIKLAMA AS SACIKLAMA"_s;
    sql += u" FROM IRSM A LEFT JOIN KART B ON B.KODU = A.KODU"_s;
    // Goes with the line columns above, which use H and S. The left joins keep a waybill without
    // lines, as one row with empty line fields.
    if (o.withLines)
        sql += u" LEFT JOIN STOKHAR H ON H.IFISNO = A.FISNO LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s;
    sql += where.where() + u" ORDER BY A.KODU, A.TARIH, A.FISNO"_s;
    if (o.withLines)
        sql += u", H.SIRANO, H.REFNO"_s;
    return sql;
}

} // namespace

struct WaybillList::Private
{
    WaybillListOptions options;
    int decimals = 2;
    platform::MemoryDataset accounts;
    platform::MemoryDataset rows;
};

WaybillList::WaybillList()
    : d(std::make_unique<Private>())
{
    d->accounts.addField(u"KODU"_s, FieldType::Text);
    d->accounts.addField(u"FIRMA"_s, FieldType::Text);
    for (const char *amount : WaybillAmounts)
        d->accounts.addField(QLatin1String(amount), FieldType::Float);
    for (const Column &c : WaybillColumns)
        d->rows.addField(QLatin1String(c.name), c.type);
    for (const Column &c : LineColumns)
        d->rows.addField(QLatin1String(c.name), c.type);
}

WaybillList::~WaybillList() = default;

const WaybillListOptions &WaybillList::options() const
{
    return d->options;
}

int WaybillList::decimals() const
{
    return d->decimals;
}

platform::MemoryDataset &WaybillList::accounts() const
{
    return d->accounts;
}

platform::MemoryDataset &WaybillList::rows() const
{
    return d->rows;
}

void WaybillList::run(core::Session &session, const WaybillListOptions &options)
{
    d->options = options;
    platform::MemoryDataset &accounts = d->accounts;
    platform::MemoryDataset &rows = d->rows;
    // The grouping below takes a record count of 0 to mean that nothing has been read yet, so both
    // sets are closed and opened again. Controls stay disabled during the filling and are enabled
    // at the end.
    for (platform::MemoryDataset *set : {&accounts, &rows}) {
        set->close();
        framework::FormatAyarlaUni(*set, session);
        set->open();
        set->disableControls();
    }
    const SqlCondition where = waybillConditions(options);
    platform::Query q(session.DBConn, statement(options, where));
    // The values come from the same SqlCondition as the WHERE text, so the parameters fit their
    // places.
    q.exec(where.params());
    const int decimals = d->decimals = session.slot<core::Formats>().CarDec;
    QList<platform::Field *> accountSums;
    for (const char *amount : WaybillAmounts)
        accountSums << &accounts.fieldByName(QLatin1String(amount));
    // Writes the finished sums into the account appended last, which is still the current record.
    // Before the first account there is no record and it does nothing. Yuvarla gets the whole sum
    // of a column, not the single amounts.
    const auto closeAccount = [&](const QList<double> &sums) {
        if (accounts.recordCount() == 0)
            return;
        accounts.edit();
        for (qsizetype i = 0; i < sums.size(); ++i)
            accountSums.at(i)->setValue(core::Yuvarla(decimals, sums.at(i)));
        accounts.post();
    };
    // The result's columns and the row's fields, looked up once.
    const auto column = [&q](const char *name) {
        const int index = q.indexOf(QLatin1String(name));
        // A missing column stops the run here, before the first row is filled, and the message
        // names it.
        if (index < 0)
            throw platform::LogicError(u"İrsaliye listesinin sonucunda %1 alanı yok"_s.arg(QLatin1String(name)));
        return index;
    };
    struct Copy
    {
        int column;
        platform::Field *field;
    };
    // `line` stays empty when no lines are asked for, so its loop below does nothing.
    QList<Copy> waybill, line;
    for (const Column &c : WaybillColumns)
        waybill << Copy{column(c.name), &rows.fieldByName(QLatin1String(c.name))};
    if (options.withLines)
        for (const Column &c : LineColumns)
            line << Copy{column(c.name), &rows.fieldByName(QLatin1String(c.name))};
    // Built in the order of WaybillAmounts, like accountSums and the sums; the three are matched
    // by index.
    QList<Copy> amounts;
    for (const char *amount : WaybillAmounts)
        amounts << Copy{column(amount), &rows.fieldByName(QLatin1String(amount))};
    const int kodu = column("KODU"), firma = column("FIRMA"), fisno = column("FISNO");
    platform::Field &accountKodu = accounts.fieldByName(u"KODU"_s), &accountFirma = accounts.fieldByName(u"FIRMA"_s);

    const QList<double> none(std::size(WaybillAmounts), 0.0);
    QList<double> sums = none;
    QString lastAccount;
    QVariant lastWaybill;
    while (q.next()) {
        const QString account = q.value(kodu).toString();
        // The record count is tested as well, because a first account with an empty code equals
        // the initial lastAccount and would otherwise get no row.
        if (accounts.recordCount() == 0 || account != lastAccount) {
            closeAccount(sums);
            sums = none;
            accounts.append();
            accountKodu.setValue(account);
            accountFirma.setValue(q.value(firma).toString());
            accounts.post();
            lastAccount = account;
        }
        const QVariant waybillKey = q.value(fisno);
        // The further lines of a waybill repeat its FISNO, so only its first row differs from the
        // row before. The count covers a first FISNO that is NULL like the initial lastWaybill.
        const bool first = rows.recordCount() == 0 || waybillKey != lastWaybill;
        lastWaybill = waybillKey;
        // A waybill of 100 with three lines comes back as three records that each carry the 100;
        // adding it on the first gives 100, not 300.
        if (first)
            for (qsizetype i = 0; i < sums.size(); ++i)
                sums[i] += q.value(amounts.at(i).column).toDouble();
        rows.append();
        for (const Copy &c : std::as_const(waybill))
            c.field->setValue(q.value(c.column));
        // Has to follow the copy above, which has just filled the amounts again; on the further
        // lines they are cleared so that adding up the rows counts each waybill once.
        if (!first)
            for (const Copy &c : std::as_const(amounts))
                c.field->setValue(QVariant());
        for (const Copy &c : std::as_const(line))
            c.field->setValue(q.value(c.column));
        rows.post();
    }
    // The loop closes an account when the next one begins, so the last one is closed here. With an
    // empty result this does nothing.
    closeAccount(sums);
    // Both sets are left on their first record for whoever reads them next.
    for (platform::MemoryDataset *set : {&accounts, &rows}) {
        set->first();
        set->enableControls();
    }
}

} // namespace vexa::invoicing
