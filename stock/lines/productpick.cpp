/*
 * Lets the user type quantities against a list of stock cards and hands the chosen ones to a
 * document. readDesign turns the list design into a statement and its fields, SorguAc runs it, and
 * posting a row moves its TMIKTAR into a hash keyed by stock code. That hash is the lasting state:
 * each read of the list puts its quantities back on the rows, and picked and transfer work from it
 * and not from the rows. An edit still open is therefore unknown to them until it is posted.
 */
#include "stock/lines/productpick.h"

#include "core/dictionary/tabledictionary.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"

#include <QSqlField>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// Kept in upper case because defineFields compares it with column names it has turned to upper
// case.
const QString Quantity = u"TMIKTAR"_s;
const QString ListOrder = u" ORDER BY SGRUP1, OK1, OK2, STOKKOD"_s;

/// The list's rows edited in memory only: a quantity typed is the
/// picker's, never the stock card's, so a post writes nothing and opens no
/// transaction.
class PickList final : public platform::QueryDataset
{
public:
    using QueryDataset::QueryDataset;
    // Lets the rows be edited although nothing is stored behind them.
    bool canModify() const override { return true; }

protected:
    void writeRow(WriteKind) override {}
    void runWrite(const std::function<void()> &work) override { work(); }
};

} // namespace

QString pickDesign(PickSender sender)
{
    return sender == PickSender::Order ? u"L_STOKSIPARIS"_s : u"L_STOKTEKLIF"_s;
}

struct ProductPick::Private
{
    Private(core::Session &session, PickSender sender)
        : session(session)
        , design(pickDesign(sender))
        , list(session.DBConn)
    {
    }

    core::Session &session;
    QString design;
    // Mutable because the const accessor list() hands it out for editing.
    mutable PickList list;
    framework::ListLayout layout;
    QString columns;
    QHash<QString, double> quantities;

    /// The design's columns as the statement selects them: a plain name
    /// must be a column of the stock card, an expression has passed the
    /// list checker; STOKKOD, which the quantities are kept by, always.
    QString selectedColumns()
    {
        const core::TableDictionary card = core::TableDictionary::read(session.DBConn, u"STOK"_s);
        QStringList selected;
        bool code = false;
        for (const framework::ListColumn &c : std::as_const(layout.columns)) {
            // readDesign puts its own TMIKTAR at the head of the statement; taking the design's as
            // well would select the name twice.
            if (c.field.compare(Quantity, Qt::CaseInsensitive) == 0)
                continue;
            if (!c.expression.isEmpty() && c.expression.trimmed().startsWith(u'(')) {
                selected << c.expression;
                continue;
            }
            const QString name = (c.expression.isEmpty() ? c.field : c.expression).trimmed();
            // The name has to exist on the card before it goes into the statement text; an unknown
            // one stops the reading of the design with a message.
            if (!card.column(name))
                throw platform::UserError(u"Liste tasarımında geçersiz alan: %1 (%2). Stok kartında böyle bir alan yok"_s
                                              .arg(name.left(100), design));
            selected << card.sqlColumn(name);
            code = code || name.compare(u"STOKKOD"_s, Qt::CaseInsensitive) == 0;
        }
        // The star already brings STOKKOD, so this case returns before the code is added.
        if (selected.isEmpty())
            return u"*"_s;
        // A design with only CINSI and BIRIM selects STOKKOD, CINSI, BIRIM. An expression in
        // parentheses does not count as the code, even if it uses STOKKOD.
        if (!code)
            selected.prepend(u"STOKKOD"_s);
        return selected.join(u", "_s);
    }

    /// The fields of the list, defined once from the statement's columns so
    /// that TMIKTAR is a number on both servers (SQLite reports no type for
    /// a NULL expression); every field but TMIKTAR is read only.
    void defineFields(const QString &sql, const platform::SqlParams &params)
    {
        // LIMIT 0 yields the column names and types without fetching a row.
        platform::Query probe(session.DBConn, sql + u" LIMIT 0"_s);
        probe.exec(params);
        const QSqlRecord &record = probe.record();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i).toUpper();
            // A column that appears twice keeps the field of its first appearance.
            if (list.findField(name))
                continue;
            const bool quantity = name == Quantity;
            platform::Field &field =
                list.addField(name, quantity ? platform::FieldType::Float : platform::fieldTypeOf(record.field(i)));
            field.setReadOnly(!quantity);
        }
        list.fieldByName(Quantity).setLabel(u"Miktar"_s);
    }

    /// The quantities typed, on the rows just read.
    void restoreQuantities()
    {
        if (quantities.isEmpty())
            return;
        platform::Field &quantity = list.fieldByName(Quantity);
        const int code = list.fieldByName(u"STOKKOD"_s).index();
        for (int recNo = 1; recNo <= list.recordCount(); ++recNo) {
            // Rows without an entry keep the NULL of the statement, so the cell stays empty and
            // does not show 0.
            const auto typed = quantities.constFind(list.valueTextAt(recNo, code));
            if (typed != quantities.cend())
                list.setFollowingValue(recNo, quantity, *typed);
        }
    }
};

ProductPick::ProductPick(core::Session &session, PickSender sender)
    : d(std::make_unique<Private>(session, sender))
{
    // Rows come only from the stock cards.
    d->list.events().onNewRecord = [](platform::Dataset &) { throw platform::Abort(); };
    // Each post stores the row's quantity under its stock code. Clearing the cell removes the
    // entry, while a typed 0 stays as an entry. The callback comes last, so a window that reads
    // the list again from it already finds the new quantity in the hash.
    d->list.events().afterPost = [this](platform::Dataset &rows) {
        const platform::Field &quantity = rows.fieldByName(Quantity);
        const QString code = rows.fieldByName(u"STOKKOD"_s).asString();
        if (quantity.isNull())
            d->quantities.remove(code);
        else
            d->quantities.insert(code, quantity.asFloat());
        if (quantityStored)
            quantityStored();
    };
    readDesign();
}

void ProductPick::readDesign()
{
    core::Session &session = d->session;
    // The fields belong to the old design and are dropped before the new ones are defined. The
    // hash is left alone, which is how the quantities outlive a change of design.
    d->list.close();
    d->list.clearFields();
    d->layout = framework::readListLayout(session.DBConn, d->design, framework::ListGrid::View, framework::HistoryColumns::Omit);
    d->columns = d->selectedColumns();
    const platform::SqlCondition visible = core::YetkiKoduFiltre(session, QString());
    // The computed columns of the design name the list's table, which here
    // stands for the stock cards.
    const QString sql = u"SELECT CAST(NULL AS FLOAT) AS TMIKTAR, "_s + d->columns + u" FROM STOK "_s + d->layout.table
        + (visible.isEmpty() ? QString() : u" WHERE "_s + visible.sql()) + ListOrder;
    d->defineFields(sql, visible.params());
    d->list.setSql(sql, visible.params());
}

ProductPick::~ProductPick() = default;

platform::QueryDataset &ProductPick::list() const
{
    return d->list;
}

const framework::ListLayout &ProductPick::layout() const
{
    return d->layout;
}

QString ProductPick::cFlds() const
{
    return d->columns;
}

void ProductPick::SorguAc()
{
    platform::QueryDataset &rows = d->list;
    // Posting first carries an open edit into the hash; the rows are read anew below and get their
    // quantities from there.
    if (rows.isEditing())
        rows.post();
    // The stock code is remembered, not the row number, since the stock may stand on another row
    // after the reading. If it is gone, the cursor goes to the first row.
    const QString code = rows.isActive() && !rows.isEmpty() ? rows.fieldByName(u"STOKKOD"_s).asString() : QString();
    if (rows.isActive())
        rows.refresh();
    else
        rows.open();
    d->restoreQuantities();
    if (code.isEmpty() || !rows.locate(u"STOKKOD"_s, code))
        rows.first();
}

void ProductPick::TmpSec()
{
    // Keeping the quantity needs no step of its own: SorguAc posts the open edit, and the post
    // stores it.
    SorguAc();
}

std::optional<double> ProductPick::quantityOf(const QString &stockCode) const
{
    // A stored 0 comes back as 0, distinct from no value at all.
    const auto typed = d->quantities.constFind(stockCode);
    return typed == d->quantities.cend() ? std::nullopt : std::optional<double>(*typed);
}

QList<PickedItem> ProductPick::picked() const
{
    QVariantList codes;
    // With quantities of 2, 0 and -1 typed for three stocks, only the first is picked.
    for (auto typed = d->quantities.cbegin(); typed != d->quantities.cend(); ++typed)
        if (typed.value() > 0)
            codes << typed.key();
    QList<PickedItem> items;
    if (codes.isEmpty())
        return items;
    const platform::SqlCondition chosen = platform::SqlCondition::in(u"STOKKOD"_s, codes);
    // A hash has no order of its own, so the statement supplies it together with the units.
    // Reading the cards again also makes the result independent of the list's cursor and design; a
    // code no longer in STOK drops out.
    platform::Query q(d->session.DBConn, u"SELECT STOKKOD, BIRIM FROM STOK WHERE "_s + chosen.sql() + ListOrder);
    q.exec(chosen.params());
    while (q.next()) {
        const QString code = q.text(u"STOKKOD"_s);
        items.append({.stockCode = code, .quantity = d->quantities.value(code), .unit = q.text(u"BIRIM"_s)});
    }
    return items;
}

void ProductPick::transfer(DocumentLineSink &sink) const
{
    const QList<PickedItem> items = picked();
    for (const PickedItem &item : items)
        sink.appendPickedLine(item);
    // With nothing picked the document is not touched at all, not even totalled.
    if (!items.isEmpty())
        sink.retotal();
}

bool ProductPick::search(const QString &field, const QString &text)
{
    platform::QueryDataset &rows = d->list;
    // An empty text would be the beginning of every value, so it counts as not found.
    if (text.isEmpty() || !rows.isActive() || !rows.findField(field))
        return false;
    // An open edit is posted before the cursor leaves its row.
    if (rows.isEditing())
        rows.post();
    return rows.locate(field, text, platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
}

} // namespace vexa::stock
