/*
 * Fills a new stock card with its defaults, decides whether a card may be saved, and keeps the
 * card's main row in STOKBIRIM in step with its unit. The check returns normally when the card may
 * go on and ends the save by an exception otherwise, so it runs before the save's transaction.
 * keepMainUnit writes rows itself and belongs inside that transaction, where the exception it
 * throws on a clash also stops the card's own write.
 */
#include "stock/cards/stockcardsave.h"

#include "stock/cards/stockcard.h"
#include "stock/stockmessages.h"
#include "stock/stockparameters.h"

#include "core/dictionary/tabledictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "ledger/ledgerchecks.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/abort.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// Codes are read without surrounding blanks, so a field holding only spaces counts as empty in the
// checks below.
QString text(const platform::Dataset &card, const QString &column)
{
    return card.fieldByName(column).asString().trimmed();
}

/// A code the card names must be a row of `table`, where the firm keeps
/// that table.
void requireKnownCode(core::Session &session, const QString &table, const QString &column, const QString &code,
                      QObject *sender)
{
    // Two cases pass without a lookup: a blank code, which names nothing, and a firm without the
    // table, which has nothing to check the code against.
    if (!code.isEmpty() && core::TableDictionary::read(session.DBConn, table).isKnown())
        core::requireCode(session, table, column, code, {}, QString(), sender);
}

} // namespace

void newStockCardDefaults(core::Session &session, platform::Dataset &card, const QString &windowKind)
{
    const auto set = [&card](const QString &column, const QVariant &value) { card.fieldByName(column).setValue(value); };
    if (core::parameters::CardTakesUserRightCode.read(session)) {
        // The first by code, so that a user of several codes always gets the same.
        platform::Query first(session.DBConn, u"SELECT YETKIKODU FROM KULLANH WHERE KNO = :KNO ORDER BY YETKIKODU LIMIT 1"_s);
        first.bind(u"KNO"_s, session.KullaniciKodu).exec();
        // A user without a row in KULLANH leaves YETKIKODU untouched.
        if (first.next())
            set(u"YETKIKODU"_s, first.text(u"YETKIKODU"_s));
    }
    // The three currency fields start from one format setting, so cost, purchase and sale agree on
    // a new card.
    const QString local = session.slot<core::Formats>().DovKod1;
    for (const QString &currency : {u"MALPCNS"_s, u"SATPCNS"_s, u"GIRPCNS"_s})
        set(currency, local);
    set(u"SATFIYAT"_s, 0);
    set(u"GIRFIYAT"_s, 0);
    set(u"STOKTIPI"_s, newCardKind(windowKind));
    set(u"FIREDEPO"_s, parameters::NewCardScrapDepot.read(session));
    set(u"KDV"_s, parameters::NewCardVatRate.read(session));
    set(u"BIRIM"_s, parameters::NewCardUnit.read(session));
    set(u"WEBYAYIN"_s, u"H"_s);
}

void checkStockCardSave(core::Session &session, platform::Dataset &card, QObject *sender)
{
    // Each check ends the save by an exception, so a later one runs only when those before it
    // passed. The question about the SAP code stands last and is put only for a card that is
    // otherwise fit to save.
    core::abortUnless(core::YetkiKoduKontrol(session, text(card, u"YETKIKODU"_s), core::Notify::Show));
    const StokRow row = StokRow::fromRecord(card);
    if (const std::optional<QString> refusal = stockCardRefusal(row))
        core::refuse(session, *refusal, u"Uyarı"_s);
    for (const QString &alternative : {row.STOKKODA1, row.STOKKODA2, row.STOKKODA3})
        core::requireCode(session, u"STOK"_s, u"STOKKOD"_s, alternative.trimmed(), {}, QString(), sender);

    // Read once for the rights pass below; requireKnownCode does its own test of the table.
    const bool keepsLedger = core::TableDictionary::read(session.DBConn, u"MHHESAPPLAN"_s).isKnown();
    for (const QString &column : {u"MUHKODUA"_s, u"MUHKODUS"_s, u"MUHKODUIA"_s, u"MUHKODUIV"_s})
        requireKnownCode(session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, text(card, column), sender);
    // A second pass over the same four accounts: all of them are known to exist before the user's
    // right to the first one is checked.
    if (keepsLedger) {
        for (const QString &column : {u"MUHKODUA"_s, u"MUHKODUS"_s, u"MUHKODUIA"_s, u"MUHKODUIV"_s})
            core::abortUnless(ledger::HesapKoduKontrol(session, text(card, column), core::Notify::Show));
    }
    for (const QString &column : {u"MASMERKODA"_s, u"MASMERKODS"_s, u"MASMERKODIA"_s, u"MASMERKODIV"_s})
        requireKnownCode(session, u"MHMASRAF"_s, u"MASMERKOD"_s, text(card, column), sender);

    const QString sapKodu = text(card, u"SAPKODU"_s);
    if (!sapKodu.isEmpty()) {
        // The card's own row is left out, so saving an unchanged card asks nothing. With card A1
        // and SAP code 100, the question comes up only if another card, say B2, holds 100 too; of
        // several, the first by code is named.
        platform::Query other(session.DBConn, u"SELECT STOKKOD FROM STOK WHERE SAPKODU = :SAPKODU AND STOKKOD <> :STOKKOD "
                                              "ORDER BY STOKKOD LIMIT 1"_s);
        other.bind(u"SAPKODU"_s, sapKodu).bind(u"STOKKOD"_s, row.STOKKOD).exec();
        if (other.next()) {
            const QString question = u"\""_s + sapKodu + u"\" kodu \""_s + other.text(u"STOKKOD"_s)
                                     + u"\" stok kartında mevcut\r\nDevam etmek istiyor musunuz?"_s;
            if (core::MesajGoster(question, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
                throw platform::Abort();
        }
    }
    // Comes after every check, so a refused save leaves the field as it was.
    card.fieldByName(u"AKTAR2"_s).clear();
}

void keepMainUnit(platform::Database &db, const QString &stokkod, const QString &birim)
{
    if (birim.trimmed().isEmpty())
        return;
    const platform::SqlParams card{{u"STOKKOD"_s, stokkod}};
    // No row at all, main or derived. MBIRIM is not named in the insert; null and '' both read as
    // a main unit in the queries below.
    if (db.scalar(u"SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD = :STOKKOD"_s, card).toInt() == 0) {
        db.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES (:STOKKOD, :BIRIM, 1)"_s,
                {{u"STOKKOD"_s, stokkod}, {u"BIRIM"_s, birim}});
        return;
    }
    platform::Query main(db, u"SELECT BIRIM FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND COALESCE(MBIRIM, '') = '' "
                             "ORDER BY BIRIM LIMIT 1"_s);
    main.bind(card).exec();
    // A card with derived rows alone has no main row to rename, and nothing is written.
    if (!main.next())
        return;
    const QString old = main.text(u"BIRIM"_s);
    if (old == birim)
        return;
    const platform::SqlParams renaming{{u"STOKKOD"_s, stokkod}, {u"BIRIM"_s, birim}, {u"ESKI"_s, old}};
    // The new name may already be a derived unit: with ADET as main unit and KOLI derived from it,
    // changing the card's unit to KOLI would give two rows named KOLI. The test stands before both
    // updates.
    if (db.scalar(u"SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :BIRIM"_s,
                  {{u"STOKKOD"_s, stokkod}, {u"BIRIM"_s, birim}})
            .toInt()
        > 0)
        throw platform::UserError(messages::UnitTaken, u"Uyarı"_s);
    db.exec(u"UPDATE STOKBIRIM SET BIRIM = :BIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :ESKI"_s, renaming);
    // Every derived row is pointed at the new name, whatever it named before. ADET with factor 1
    // and KOLI of 12 ADET, renamed to PAKET, become PAKET with factor 1 and KOLI of 12 PAKET; the
    // factors do not change.
    db.exec(u"UPDATE STOKBIRIM SET MBIRIM = :BIRIM WHERE STOKKOD = :STOKKOD AND COALESCE(MBIRIM, '') <> ''"_s,
            {{u"STOKKOD"_s, stokkod}, {u"BIRIM"_s, birim}});
}

} // namespace vexa::stock
