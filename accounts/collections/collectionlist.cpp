/*
 * Fills two in-memory tables for a collection or payment list: the accounts whose balance reaches
 * a minimum, and their open items. The constructor fixes the columns once, and each run refills
 * both tables. Accounts are first narrowed by the server and then tested exactly here; the items
 * come from readOpenItems under the same card condition, side and minimum. The screen controls are
 * held off while each table is filled.
 */
#include "accounts/collections/collectionlist.h"

#include "accounts/collections/minimumbalance.h"
#include "accounts/collections/openitemsquery.h"
#include "platform/db/resultcolumns.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/resultvalues.h"

namespace vexa::accounts {

using platform::FieldType;
using platform::SqlCondition;

namespace {

// The order must match the SELECT in run, which copies the results by position: these are columns
// 0 to 7.
const char *const CardColumns[] = {"KODU", "FIRMA", "TELEFON", "TEMSILCI", "ADRES", "SEMT", "ILCE", "SEHIR"};
// These follow the card columns in the SELECT as 8 to 11. Adding a column to either array moves
// the balance positions used in run.
const char *const AmountColumns[] = {"ATUTARTL", "BTUTARTL", "ABAKIYE", "BBAKIYE"};

} // namespace

struct CollectionList::Private
{
    CollectionListOptions options;
    platform::MemoryDataset accounts;
    platform::MemoryDataset items;
};

CollectionList::CollectionList()
    : d(std::make_unique<Private>())
{
    for (const char *column : CardColumns)
        d->accounts.addField(QLatin1String(column), FieldType::Text);
    for (const char *column : AmountColumns)
        d->accounts.addField(QLatin1String(column), FieldType::Float);
    platform::MemoryDataset &items = d->items;
    items.addField(QStringLiteral("KODU"), FieldType::Text);
    items.addField(QStringLiteral("CVADE"), FieldType::DateTime);
    items.addField(QStringLiteral("HTARIH"), FieldType::DateTime);
    items.addField(QStringLiteral("CEVRAK"), FieldType::Text);
    items.addField(QStringLiteral("BA"), FieldType::Text);
    items.addField(QStringLiteral("CACIKLAMA"), FieldType::Text);
    items.addField(QStringLiteral("GUN"), FieldType::Integer);
    items.addField(QStringLiteral("TUTARTL"), FieldType::Float);
    items.addField(QStringLiteral("TOPVADETUT"), FieldType::Float);
}

// Defined here because destroying the unique pointer needs the complete Private type, which exists
// only in this file.
CollectionList::~CollectionList() = default;

const CollectionListOptions &CollectionList::options() const
{
    return d->options;
}

// A const list still hands out a changeable table, since the constness of the object does not
// reach through the pointer d.
platform::MemoryDataset &CollectionList::accounts() const
{
    return d->accounts;
}

platform::MemoryDataset &CollectionList::items() const
{
    return d->items;
}

void CollectionList::run(core::Session &session, const CollectionListOptions &options)
{
    d->options = options;
    const int decimals = session.slot<core::Formats>().CarDec;
    const MinimumBalance minimum(options.minimum, MinimumBalance::Rule::AtLeast, decimals);
    // Kept apart from the balance condition because the open items query takes the card condition
    // alone and gets the minimum as its own value.
    const SqlCondition cards = accountCondition(session, options.accounts);
    const SqlCondition where = cards && balanceCondition(options.side, minimum);

    platform::MemoryDataset &accounts = d->accounts;
    accounts.close();
    // The display formats are set while the table is closed, before it opens for the new rows.
    framework::FormatAyarlaUni(accounts, session);
    accounts.open();
    accounts.disableControls();
    // The condition brings its own WHERE, so the joined text has none. Its parameters are bound
    // from the same object below.
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT K.KODU, K.FIRMA, K.TELEFON, K.TEMSILCI, K.ADRES, K.SEMT, K.ILCE, K.SEHIR, "
                                     "V.ATUTARTL, V.BTUTARTL, V.ABAKIYE, V.BBAKIYE FROM KART K "
                                     "JOIN KARTDURUM_VIEW V ON V.KODU = K.KODU")
                          + where.where() + QStringLiteral(" ORDER BY K.KODU"));
    q.bind(where.params()).exec();
    // Counted from 0 in the SELECT: eight card columns take 0 to 7, ATUTARTL is 8, BTUTARTL 9,
    // ABAKIYE 10 and BBAKIYE 11.
    const int balance = options.side == BalanceSide::Credit ? 10 : 11;
    q.readRows([&](const platform::ResultValues &v) {
        // The server bound only preselects accounts that may reach the minimum; this test on the
        // balance as read, before rounding, decides.
        if (!minimum.admits(platform::resultNumber(v, balance)))
            return;
        accounts.append();
        // One counter runs through both loops, so the amounts go on at 8 where the card columns
        // stopped.
        int column = 0;
        for (const char *name : CardColumns)
            accounts.fieldByName(QLatin1String(name)).setValue(platform::resultText(v, column++));
        for (const char *name : AmountColumns)
            accounts.fieldByName(QLatin1String(name)).setValue(core::Yuvarla(decimals, platform::resultNumber(v, column++)));
        accounts.post();
    });
    // Filling leaves the table on its last row, so it is set back to the first before the controls
    // follow it again.
    accounts.first();
    accounts.enableControls();

    OpenItemsRequest request;
    request.side = options.side;
    request.reportDate = options.reportDate;
    // The same card condition as above, so filter and authorisation codes hold for the items too.
    request.accounts = cards;
    request.minimum = minimum;
    platform::MemoryDataset &items = d->items;
    items.close();
    framework::FormatAyarlaUni(items, session);
    items.open();
    // Paired with enableControls after the loop, so that the grid does not follow every appended
    // row.
    items.disableControls();
    for (const OpenItem &item : readOpenItems(session, request)) {
        items.append();
        items.fieldByName(QStringLiteral("KODU")).setValue(item.KODU);
        items.fieldByName(QStringLiteral("CVADE")).setValue(item.CVADE);
        items.fieldByName(QStringLiteral("HTARIH")).setValue(item.HTARIH);
        items.fieldByName(QStringLiteral("CEVRAK")).setValue(item.CEVRAK);
        items.fieldByName(QStringLiteral("BA")).setValue(item.BA);
        items.fieldByName(QStringLiteral("CACIKLAMA")).setValue(item.CACIKLAMA);
        items.fieldByName(QStringLiteral("GUN")).setValue(item.GUN);
        // Amounts are taken over as readOpenItems delivers them, with no rounding here, unlike the
        // account amounts above.
        items.fieldByName(QStringLiteral("TUTARTL")).setValue(item.TUTARTL);
        items.fieldByName(QStringLiteral("TOPVADETUT")).setValue(item.TOPVADETUT);
        items.post();
    }
    items.first();
    items.enableControls();
}

} // namespace vexa::accounts
