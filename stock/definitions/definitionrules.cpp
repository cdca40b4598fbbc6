/*
 * Holds the checks and starting values that the definition cards call from their dataset events,
 * with no state kept between calls. A CodeDeletion record describes a deletion: the card passes it
 * first to the refusal, which looks for the code on the movement lines, and later to the removal
 * of the grants. That order matters, or a card that stays would lose its grants. The save checks
 * stop a row by refusing or by throwing Abort, so they must run before it is posted.
 */
#include "stock/definitions/definitionrules.h"

#include "stock/stockmessages.h"

#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"
#include "platform/abort.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

const QString WarningCaption = u"Uyarı"_s;

bool blank(const platform::Dataset &record, const QString &field)
{
    return record.fieldByName(field).asString().trimmed().isEmpty();
}

} // namespace

// The record is built on the first call, so it does not depend on the order in which static
// objects of different source files are set up.
const CodeDeletion &depotDeletion()
{
    static const CodeDeletion d{u"DEPOKOD"_s, messages::DepotOnMovements, u"KULLANHD"_s, u"DEPOKOD"_s};
    return d;
}

const CodeDeletion &shelfDeletion()
{
    static const CodeDeletion d{u"RAFKODU"_s, messages::ShelfOnMovements, u"KULLANHR"_s, u"RAFKODU"_s};
    return d;
}

const CodeDeletion &batchDeletion()
{
    // The two empty names mark a deletion without grants: removeGrants returns before it builds a
    // statement from them.
    static const CodeDeletion d{u"LOTNO"_s, messages::BatchOnMovements, {}, {}};
    return d;
}

const CodeDeletion &containerDeletion()
{
    static const CodeDeletion d{u"KONTEYNO"_s, messages::ContainerInUse, {}, {}};
    return d;
}

bool namedOnMovements(platform::Database &db, const CodeDeletion &deletion, const QString &code)
{
    // The column is one of the deletions' own, never a caller's text.
    return db.scalar(u"SELECT CASE WHEN EXISTS (SELECT 1 FROM STOKHAR WHERE %1 = :CODE) THEN 1 ELSE 0 END"_s.arg(
                         deletion.movementColumn),
                     {{u"CODE"_s, code}})
               .toInt()
           != 0;
}

void refuseWhileNamed(core::Session &session, const CodeDeletion &deletion, const QString &code)
{
    if (namedOnMovements(session.DBConn, deletion, code))
        core::refuse(session, deletion.refusal, WarningCaption);
}

void removeGrants(platform::Database &db, const CodeDeletion &deletion, const QString &code)
{
    if (deletion.grantTable.isEmpty())
        return;
    db.exec(u"DELETE FROM %1 WHERE %2 = :CODE"_s.arg(deletion.grantTable, deletion.grantColumn), {{u"CODE"_s, code}});
}

BatchDefault batchDefault(const QString &value)
{
    // Only the first ";" splits: "L1;S2" gives L1 and S2, "L1;S2;X" gives L1 and "S2;X", and ";S2"
    // gives an empty batch with S2. Neither part is trimmed.
    const qsizetype separator = value.indexOf(QLatin1Char(';'));
    if (separator < 0)
        return {QString(), value};
    return {value.left(separator), value.mid(separator + 1)};
}

void newDepotDefaults(core::Session &session, platform::Dataset &depot)
{
    depot.fieldByName(u"YER"_s).setValue(u"D"_s);
    depot.fieldByName(u"STOKTIPI"_s).setValue(u"M"_s);
    depot.fieldByName(u"DEPOSIRA"_s).setValue(core::NoAl(session, u"DEPOSIRA"_s, u"DEPO"_s, u"DEPOSIRA"_s));
    depot.fieldByName(u"DETAY"_s).setValue(u"H"_s);
    depot.fieldByName(u"EKIPRENK"_s).setValue(8404992);
    depot.fieldByName(u"BTNRENK"_s).setValue(16776957);
}

void checkContainerSave(core::Session &session, const platform::Dataset &container, QObject *sender)
{
    // These tests come first because the period check below reads the date and the code check
    // reads the number and the stock; they count on refuse leaving the function.
    if (blank(container, u"KONTEYNO"_s) || blank(container, u"STOKKOD"_s) || blank(container, u"SATMUS"_s)
        || container.fieldByName(u"TARIH"_s).isNull())
        core::refuse(session, messages::MissingInformation, WarningCaption);
    core::abortUnless(core::DonemKontrol(session, container.fieldByName(u"TARIH"_s).asDateTime()));
    if (container.state() != platform::Dataset::State::Insert)
        return;
    // A number is kept once per stock card: another card's container may carry it.
    const QString stock = container.fieldByName(u"STOKKOD"_s).asString();
    if (core::KodKontrol(session, u"KONTEYNER"_s, u"KONTEYNO"_s, platform::SqlCondition::equals(u"STOKKOD"_s, stock),
                         stock, sender, core::CodeCheck::MustBeNew, container.fieldByName(u"KONTEYNO"_s).asString())
        == core::CodeCheckResult::Taken)
        throw platform::Abort();
}

void checkContainerDelete(core::Session &session, const platform::Dataset &container)
{
    core::abortUnless(core::DonemKontrol(session, container.fieldByName(u"TARIH"_s).asDateTime()));
    refuseWhileNamed(session, containerDeletion(), container.fieldByName(u"KONTEYNO"_s).asString());
}

void newCompetitorCardDefaults(core::Session &session, platform::Dataset &card)
{
    card.fieldByName(u"REFNO"_s).setValue(core::NoAl(session, u"STOKRREFNO"_s, u"STOKR"_s, u"REFNO"_s));
    for (const QString &price : {u"SATFIYAT"_s, u"SATFIYAT1"_s, u"SATFIYAT2"_s})
        card.fieldByName(price).setValue(0);
}

// The card's own REFNO is left out of the count, so saving card 7 again unchanged counts 0, while
// a card 8 with the same three values counts 1 and is refused. A new row needs its REFNO by then,
// which newCompetitorCardDefaults fills in.
void checkCompetitorCardSave(core::Session &session, const platform::Dataset &card)
{
    const auto value = [&card](const QString &field) { return card.fieldByName(field).asString(); };
    // A blank column matches another card's blank or null one.
    const QVariant other = session.DBConn.scalar(
        u"SELECT COUNT(*) FROM STOKR WHERE REFNO <> :REFNO AND COALESCE(RSTOKKOD, '') = :RSTOKKOD "
        "AND COALESCE(KODU, '') = :KODU AND COALESCE(STOKKOD, '') = :STOKKOD"_s,
        {{u"REFNO"_s, card.fieldByName(u"REFNO"_s).asFloat()},
         {u"RSTOKKOD"_s, value(u"RSTOKKOD"_s)},
         {u"KODU"_s, value(u"KODU"_s)},
         {u"STOKKOD"_s, value(u"STOKKOD"_s)}});
    if (other.toInt() > 0)
        core::refuse(session, messages::CompetitorCardTwice);
}

} // namespace vexa::stock
