/*
 * Reads the debit movements that are due and still open into a memory table. makeFields fixes the
 * columns, those of four sources first and then four computed ones; run selects the source
 * columns, followed by control columns that only the walk uses. The rows arrive by account, newest
 * first; OpenItems spreads the balance over them, and those that are open, due and chosen are
 * buffered and written in date order when the account ends. Field order, SELECT order and the
 * Control enum must stay in step.
 */
#include "accounts/collections/duereceivables.h"

#include "accounts/collections/accountfilter.h"
#include "accounts/collections/balanceside.h"
#include "accounts/collections/minimumbalance.h"
#include "accounts/collections/openitems.h"
#include "platform/db/resultcolumns.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/grid/displayformats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/resultvalues.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <vector>

namespace vexa::accounts {

using platform::FieldType;
using platform::SqlCondition;

namespace {

/// The tables whose columns a row carries, in the order that decides which
/// one a shared name comes from.
const struct
{
    // Must match the aliases in run's FROM clause, as it prefixes each column taken from this
    // source in the SELECT.
    const char *alias;
    const char *table;
} Sources[] = {{"C", "CARIHAR"}, {"V", "KARTDURUM_VIEW"}, {"F", "STKFIS"}, {"K", "KART"}};

/// The balance view is no dictionary table: its columns.
const struct
{
    const char *name;
    const char *label;
    FieldType type;
} ViewColumns[] = {
    {"KODU", "Cari Kodu", FieldType::Text},       {"FIRMA", "Firma Adı", FieldType::Text},
    {"ATUTARTL", "Alacak", FieldType::Float},     {"BTUTARTL", "Borç", FieldType::Float},
    {"ABAKIYE", "Bakiye Alacak", FieldType::Float}, {"BBAKIYE", "Bakiye Borç", FieldType::Float},
};

/// What the walk reads after the fields' columns, in this order.
enum Control { CardCode, Balance, Amount, RawDue, Date, Chosen };

// A null column gives an invalid QVariant whatever the field type; otherwise the type of the
// field, not that of the result, decides the conversion.
QVariant columnValue(const platform::ResultValues &v, int column, FieldType type)
{
    if (v.kind(column) == platform::ResultValues::Kind::Null)
        return QVariant();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return platform::resultText(v, column);
    case FieldType::Float:
        return platform::resultNumber(v, column);
    case FieldType::Integer:
        return qint64(platform::resultNumber(v, column));
    case FieldType::DateTime:
        return platform::resultDateTime(v, column);
    default:
        return v.value(column);
    }
}

} // namespace

struct DueReceivables::Private
{
    platform::MemoryDataset rows;
    /// The SELECT's columns of the fields read from the tables, field i
    /// from column i.
    QStringList columns;
    // Number of fields read from the tables, and so the index both of the first computed field and
    // of the first control column. With 90 such fields, field 90 is XKODUFIRMA while result column
    // 90 is the card code.
    int computedFrom = 0;

};

void DueReceivables::makeFields(core::Session &session)
{
    if (d->rows.fieldCount() > 0)
        return;
    platform::MemoryDataset &rows = d->rows;
    QStringList &columns = d->columns;
    const auto add = [&rows, &columns](const QString &alias, const QString &name, const QString &label, FieldType type, int size) {
        // The first source to name a column wins and later ones are skipped, in the field list and
        // the SELECT alike, which keeps the two parallel.
        if (rows.findField(name))
            return;
        rows.addField(name, type, type == FieldType::Text ? size : 0).setLabel(label.trimmed().isEmpty() ? name : label);
        columns << alias + QLatin1Char('.') + name;
    };
    for (const auto &source : Sources) {
        const QString alias = QLatin1String(source.alias);
        if (alias == QLatin1String("V")) {
            for (const auto &c : ViewColumns)
                add(alias, QLatin1String(c.name), QString::fromUtf8(c.label), c.type, 100);
            continue;
        }
        const core::TableDictionary dictionary = core::TableDictionary::read(session.DBConn, QLatin1String(source.table));
        // A dictionary column whose type has no FieldType is left out of both lists.
        for (const core::TableDictionary::Column &c : dictionary.columns())
            if (const std::optional<FieldType> type = core::fieldType(c.tip))
                add(alias, dictionary.sqlColumn(c.name), c.label, *type, c.size);
    }
    // Taken before the computed fields are added, since those have no column in the SELECT.
    d->computedFrom = rows.fieldCount();
    rows.addField(QStringLiteral("XKODUFIRMA"), FieldType::Text).setLabel(QStringLiteral("Cari"));
    rows.addField(QStringLiteral("GUN"), FieldType::Integer).setLabel(QStringLiteral("Gün"));
    rows.addField(QStringLiteral("XTUTARTL"), FieldType::Float).setLabel(QStringLiteral("Tutar"));
    rows.addField(QStringLiteral("XTOPVADETUT"), FieldType::Float).setLabel(QStringLiteral("Vade x Tutar"));
    rows.fieldByName(QStringLiteral("CVADE")).setLabel(QStringLiteral("Vade Tarihi"));
    // Runs before the loop below, so that the date format set there is the one that stays.
    framework::FormatAyarlaUni(rows, session);
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (rows.field(i).type() == FieldType::DateTime)
            rows.field(i).setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
}

DueReceivables::DueReceivables()
    : d(std::make_unique<Private>())
{
}

DueReceivables::~DueReceivables() = default;

platform::MemoryDataset &DueReceivables::rows() const
{
    return d->rows;
}

void DueReceivables::run(core::Session &session, const DueReceivablesOptions &o)
{
    platform::MemoryDataset &rows = d->rows;
    rows.close();
    makeFields(session);
    const int decimals = session.slot<core::Formats>().CarDec;
    const MinimumBalance minimum(o.minimum, MinimumBalance::Rule::Above, decimals);
    AccountFilter filter;
    filter.codeFrom = filter.codeTo = o.code.trimmed();
    filter.specialCode = o.specialCode.trimmed();
    filter.representative = o.representative.trimmed();
    const SqlCondition where = SqlCondition(QStringLiteral("C.BA = :BA"), {{QStringLiteral("BA"), QStringLiteral("B")}})
        && accountCondition(session, filter) && balanceCondition(BalanceSide::Debit, minimum);

    // The invoice codes choose among the open movements, so they are read
    // as a mark beside every debit, which all count for the allocation.
    SqlCondition invoice;
    const QString *codes[] = {&o.invoiceCode1, &o.invoiceCode2, &o.invoiceCode3};
    for (int i = 0; i < 3; ++i)
        if (!codes[i]->trimmed().isEmpty())
            invoice = invoice
                && SqlCondition(QStringLiteral("F.OK%1 = :OK%1").arg(i + 1), {{QStringLiteral("OK%1").arg(i + 1), *codes[i]}});
    // Without invoice codes each debit is marked 1. With them, a movement that has no invoice
    // header gets nulls from the LEFT JOIN, fails the comparison and is marked 0.
    const QString chosen = invoice.isEmpty() ? QStringLiteral("1")
                                             : QStringLiteral("CASE WHEN ") + invoice.sql() + QStringLiteral(" THEN 1 ELSE 0 END");

    // The extra columns follow the order of Control. The walk rests on the sort: one account's
    // rows together, newest first, and the greater CREFNO first where HTARIH is equal.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT ") + d->columns.join(QStringLiteral(", "))
                          + QStringLiteral(", K.KODU, V.BBAKIYE, C.TUTARTL, C.CVADE, C.HTARIH, ") + chosen
                          + QStringLiteral(" FROM CARIHAR C JOIN KART K ON K.KODU = C.KODU "
                                           "JOIN KARTDURUM_VIEW V ON V.KODU = K.KODU LEFT JOIN STKFIS F ON F.FISNO = C.FISNO")
                          + where.where() + QStringLiteral(" ORDER BY K.KODU, C.HTARIH DESC, C.CREFNO DESC"));
    q.bind(where.params()).bind(invoice.params()).exec();

    const int read = d->computedFrom;
    const auto control = [read](Control c) { return read + int(c); };
    const int firma = rows.fieldByName(QStringLiteral("FIRMA")).index();
    const int cvade = rows.fieldByName(QStringLiteral("CVADE")).index();
    std::vector<QVariantList> buffered;
    // Writes the finished account's rows; each value list is already in field order, computed
    // fields last.
    const auto flush = [&rows, &buffered] {
        // The account's rows came newest first.
        for (auto it = buffered.rbegin(); it != buffered.rend(); ++it) {
            rows.append();
            for (int i = 0; i < it->size(); ++i)
                rows.field(i).setValue(it->at(i));
            rows.post();
        }
        buffered.clear();
    };
    QString account;
    std::optional<OpenItems> allocation;
    bool listed = false;
    rows.open();
    rows.disableControls();
    q.readRows([&](const platform::ResultValues &v) {
        const QString kodu = platform::resultText(v, control(CardCode));
        // A new account: the previous one's rows go out and the allocation starts again from this
        // balance. Testing allocation catches the first row even if its code is empty.
        if (!allocation || kodu != account) {
            flush();
            account = kodu;
            const double balance = platform::resultNumber(v, control(Balance));
            listed = minimum.admits(balance);
            allocation.emplace(balance, decimals);
        }
        if (!listed || allocation->covered())
            return;
        // Must come before the tests below, as debits that are not due or not chosen use up
        // balance too. With balance 100, a newest debit of 80 not yet due and an older one of 50
        // that is due, the 80 is taken but not listed, and the older one lists 20.
        const double open = allocation->take(platform::resultNumber(v, control(Amount)));
        const QDateTime raw = platform::resultDateTime(v, control(RawDue));
        // A due date equal to the report date lists; a movement without one is not held back by
        // date.
        if (open <= 0 || (hasDueDate(raw) && raw.date() > o.reportDate) || platform::resultNumber(v, control(Chosen)) != 1)
            return;
        QVariantList values;
        values.reserve(rows.fieldCount());
        for (int i = 0; i < read; ++i)
            values << columnValue(v, i, rows.field(i).type());
        const QDateTime due = dueDate(raw, platform::resultDateTime(v, control(Date)));
        const int days = dueDays(o.reportDate, due);
        // Replaces the CVADE read from the table, which may be unset.
        values[cvade] = due;
        // Appended in the order in which makeFields adds the computed fields.
        values << QVariant(kodu + QStringLiteral(" - ") + values.at(firma).toString()) << days << open
               << weightedAmount(days, open, decimals);
        buffered.push_back(std::move(values));
    });
    // No change of code follows the last account, so its rows are written here.
    flush();
    rows.first();
    rows.enableControls();
}

} // namespace vexa::accounts
