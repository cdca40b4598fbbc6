// What an order shows beside its codes: the rows its header's codes name,
// the stocks of its lines, and the two computed line fields.
#include "orders/documents/orderdocument.h"

#include "core/dictionary/virtualfields.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/datasetchange.h"
#include "platform/data/distincttexts.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/sqlcondition.h"

#include <QScopedValueRollback>
#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::DatasetChange;
using platform::Field;

// Registers the queries that fetch one row set per header code, then hangs display fields on sipm
// and siph that read from them. The watch on sipm has the satellites follow the header's codes;
// stoklar, which the line fields read, is filled by stokqryupd instead.
void OrderDocument::bindLookupFields()
{
    const QStringList account{u"KODU"_s};
    // The whole card: the order's print reads its address too.
    m_satellites.add(kart, u"SELECT * FROM KART WHERE KODU = :KODU"_s, account);
    // Two keys are bound here: the contact must have the order's account as its USTKODU, so a
    // SIPVEREN code that belongs to another account finds no row and the contact's fields have
    // nothing to show.
    m_satellites.add(yetkili, u"SELECT KODU, FIRMA, GOREVI, EMAIL, CEPTEL FROM KART WHERE USTKODU = :KODU AND KODU = :SIPVEREN"_s,
                     {u"KODU"_s, u"SIPVEREN"_s});
    m_satellites.add(nakliyeci, u"SELECT KODU, ADRES, SEMT, SEHIR FROM KART WHERE KODU = :NAKLFIRMA"_s, {u"NAKLFIRMA"_s});
    m_satellites.add(kullanici, u"SELECT KODU, FIRMA, ADRES, SEMT, SEHIR, YETKILI, TELEFON FROM KART WHERE KODU = :KULLANICI"_s,
                     {u"KULLANICI"_s});
    m_satellites.add(kartadres, u"SELECT KODU, ADRESKOD, ADRES, SEMT, SEHIR FROM KARTADRES WHERE KODU = :KODU"_s, account);
    m_satellites.add(pers, u"SELECT PKODU, GOREV FROM PERS WHERE PKODU = :SIPALAN"_s, {u"SIPALAN"_s});
    m_satellites.add(teknikt, u"SELECT KODU, SISNO, MARKA, MOD FROM TEKNIKT_VIEW WHERE KODU = :KODU"_s, account);
    // Currencies and projects are read whole, without parameters, because each line may name a
    // different one. They are not satellites, so the header watch does not fetch them.
    doviz.setSql(u"SELECT DOVKOD, DOVADI FROM DOVIZ"_s);
    projects.setSql(u"SELECT PRJNO, PRJKOD FROM TEKPROJE"_s);

    const QStringList contact{u"SIPVEREN"_s};
    const QStringList carrier{u"NAKLFIRMA"_s};
    const QStringList user{u"KULLANICI"_s};
    const QStringList code{u"KODU"_s};
    const QStringList address{u"KODU"_s, u"ADRESKOD"_s};
    const QStringList device{u"KODU"_s, u"SISNO"_s};
    const QStringList item{u"STOKKOD"_s};
    // Each entry names the dataset that gets the field, the field with its caption and size, the
    // key columns there, the source with its matching key columns, and the source column shown.
    // SEVKADRES, for example, needs both KODU and ADRESKOD to match a kartadres row, as one
    // account can have several addresses.
    m_lookupFields.bind({
        core::lookupField(sipm, "FIRMA", "Firma", 150, account, kart, code, "FIRMA"),
        core::lookupField(sipm, "BAYI", "Bayi", 15, account, kart, code, "BAYI"),
        core::lookupField(sipm, "GADI", "Görüşülen Adı", 150, contact, yetkili, code, "FIRMA"),
        core::lookupField(sipm, "GGOREVI", "SipVeren Görevi", 150, contact, yetkili, code, "GOREVI"),
        core::lookupField(sipm, "GEMAIL", "Görüşülen E-Posta", 150, contact, yetkili, code, "EMAIL"),
        core::lookupField(sipm, "HGOREVI", "Hazırlayan Görevi", 150, {u"SIPALAN"_s}, pers, {u"PKODU"_s}, "GOREV"),
        core::lookupField(sipm, "MDOVADI", "Master Dov.Adı", 30, {u"DOVKOD"_s}, doviz, {u"DOVKOD"_s}, "DOVADI"),
        core::lookupField(sipm, "NAKLADRES", "Nakl.Adres", 255, carrier, nakliyeci, code, "ADRES"),
        core::lookupField(sipm, "NAKLSEMT", "Nakl.Semt", 15, carrier, nakliyeci, code, "SEMT"),
        core::lookupField(sipm, "NAKLSEHIR", "Nakl.Şehir", 15, carrier, nakliyeci, code, "SEHIR"),
        core::lookupField(sipm, "KULLFIRMAAD", "Kull.Firma Adı", 50, user, kullanici, code, "FIRMA"),
        core::lookupField(sipm, "KULLADRES", "Kull.Adres", 255, user, kullanici, code, "ADRES"),
        core::lookupField(sipm, "KULLSEMT", "Kull.Semt", 15, user, kullanici, code, "SEMT"),
        core::lookupField(sipm, "KULLSEHIR", "Kull.Şehir", 15, user, kullanici, code, "SEHIR"),
        core::lookupField(sipm, "KULLYETKILI", "Kull.Yetkili", 50, user, kullanici, code, "YETKILI"),
        core::lookupField(sipm, "KULLTELEFON", "Kull.Telefon", 30, user, kullanici, code, "TELEFON"),
        core::lookupField(sipm, "SEVKADRES", "Sevk Adres", 150, address, kartadres, address, "ADRES"),
        core::lookupField(sipm, "SEVKSEMT", "Semt", 15, address, kartadres, address, "SEMT"),
        core::lookupField(sipm, "SEVKSEHIR", "Şehir", 15, address, kartadres, address, "SEHIR"),
        core::lookupField(sipm, "MARKA", "Marka", 150, device, teknikt, device, "MARKA"),
        core::lookupField(sipm, "MODEL", "Model", 150, device, teknikt, device, "MOD"),
        core::lookupField(siph, "STOKADI", "Cinsi", 255, item, stoklar, item, "CINSI"),
        core::lookupField(siph, "CINSI2", "Cinsi2", 255, item, stoklar, item, "CINSI2"),
        core::lookupField(siph, "USTOKKOD", "U.Stokkod", 30, item, stoklar, item, "USTOKKOD"),
        core::lookupField(siph, "SMARKA", "SMARKA", 255, item, stoklar, item, "MARKA"),
        core::lookupField(siph, "SUKODU", "SUKODU", 50, item, stoklar, item, "UKODU"),
        core::lookupField(siph, "SATICIKOD", "SATICIKOD", 255, item, stoklar, item, "SATICIKOD"),
        core::lookupField(siph, "DOVADI", "P.B.", 30, {u"DOVKOD"_s}, doviz, {u"DOVKOD"_s}, "DOVADI"),
        core::lookupField(siph, "PRJKOD", "Proje Kodu", 100, {u"PRJNO"_s}, projects, {u"PRJNO"_s}, "PRJKOD"),
    });

    // The names follow the codes as they are typed or picked and the record
    // as it changes.
    m_headerWatch = sipm.subscribe([this](const DatasetChange &change) {
        using Kind = DatasetChange::Kind;
        // Moving to another record or removing one counts as much as typing, since either can
        // leave different codes in the current header row.
        if (change.kind == Kind::Reset || change.kind == Kind::RowInserted || change.kind == Kind::RowChanged
            || change.kind == Kind::FieldChanged || change.kind == Kind::Scrolled || change.kind == Kind::RowRemoved)
            m_satellites.follow(sipm, false);
    });
    // Opened once, after the fields that read them are bound.
    projects.open();
    doviz.open();
}

// Reads stoklar again for just the stock codes the lines hold now. It has to run after the lines
// are read, as the codes come from siph; a code added later is not in the set until the next call.
void OrderDocument::stokqryupd()
{
    // Lines with A1, A1 and B2 ask for two codes, A1 and B2, each bound as a parameter.
    const platform::SqlCondition ofLines =
        platform::SqlCondition::in(u"STOKKOD"_s, platform::distinctTexts(siph, u"STOKKOD"_s));
    // NoChange stays raised while stoklar is closed and opened again, so handlers that ask it,
    // such as the form's cell tracking, keep quiet. The scope puts it back on leaving, also when
    // the query throws.
    const invoicing::NoChangeScope quiet(NoChange);
    // The lines' item names follow the reading once, not its close and its open.
    const platform::HeldControls held(stoklar);
    stoklar.close();
    // The line fields bound in bindLookupFields take CINSI, CINSI2, USTOKKOD, MARKA, UKODU and
    // SATICIKOD from this reading and match on STOKKOD, so these columns must stay in the list.
    stoklar.setSql(u"SELECT STOKKOD, CINSI, USTOKKOD, CINSI2, URETICIKOD, SATICIKOD, OK1, OK2, OK3, OK4, B001, B002, B003, "
                   "B004, B005, B006, B007, B008, B009, B010, B011, B012, MARKA, UKODU, SGRUP1, DEPOKOD FROM STOK"_s
                       + ofLines.where() + u" ORDER BY STOKKOD"_s,
                   ofLines.params());
    stoklar.open();
}

// Adds two fields to siph and keeps them filled through one subscription: a reset refills all
// rows, an inserted or changed row refills itself, and a single field change refills its row when
// that field is one of the five sources.
void OrderDocument::bindComputedFields()
{
    // KALAN, what a line has still to receive, and FIYATTL, its price in the
    // local currency: kept for every line as its figures change.
    Field &left = siph.addField(u"KALAN"_s, platform::FieldType::Float);
    left.setLabel(u"Kalan"_s);
    // Closed to typing; the figures come in through setFollowingValue below.
    left.setReadOnly(true);
    Field &local = siph.addField(u"FIYATTL"_s, platform::FieldType::Float);
    local.setLabel(u"Fiyat TL"_s);
    local.setReadOnly(true);
    // The indexes are looked up once here and captured, so the source columns must exist before
    // this call and keep their positions afterwards.
    const int quantity = siph.fieldByName(u"MIKTAR"_s).index();
    const int delivered = siph.fieldByName(u"TESLIMEDILEN"_s).index();
    const int price = siph.fieldByName(u"FIYAT"_s).index();
    const int currency = siph.fieldByName(u"DOVKOD"_s).index();
    const int rate = siph.fieldByName(u"DOVKUR"_s).index();
    const auto fill = [this, &left, &local, quantity, delivered, price, currency, rate](int recNo) {
        // Record numbers run from 1 to recordCount, so the 0 of an empty set falls out here.
        if (recNo < 1 || recNo > siph.recordCount())
            return;
        // MIKTAR 10 with TESLIMEDILEN 4 leaves 6; a delivery of 12 leaves -2, as the result is not
        // cut off at zero.
        const double remaining = siph.floatAt(recNo, quantity) - siph.floatAt(recNo, delivered);
        const QString code = siph.valueTextAt(recNo, currency).trimmed();
        // A line without a currency counts as local, and so does one whose code equals DovKod1 in
        // any letter case.
        const bool foreign = !code.isEmpty() && code.compare(m_session.slot<core::Formats>().DovKod1, Qt::CaseInsensitive) != 0;
        // A foreign price of 100 at rate 32.5 gives 3250; a local price of 100 stays 100 whatever
        // DOVKUR holds.
        const double localPrice = foreign ? siph.floatAt(recNo, price) * siph.floatAt(recNo, rate) : siph.floatAt(recNo, price);
        // Written only when it differs, so a row whose figures come out the same is left
        // untouched.
        if (siph.valueAt(recNo, left.index()) != QVariant(remaining))
            siph.setFollowingValue(recNo, left, remaining);
        if (siph.valueAt(recNo, local.index()) != QVariant(localPrice))
            siph.setFollowingValue(recNo, local, localPrice);
    };
    // The reset the held-back fill ends in is its own.
    const auto filling = std::make_shared<bool>(false);
    const QList<int> sources{quantity, delivered, price, currency, rate};
    // The flag is held by a shared pointer because the handler is a copied closure: its copies
    // must see the same flag.
    m_linesWatch = siph.subscribe([this, fill, filling, sources](const DatasetChange &change) {
        using Kind = DatasetChange::Kind;
        if (*filling)
            return;
        switch (change.kind) {
        case Kind::Reset: {
            if (!siph.isActive())
                return;
            // Declared before the held controls on purpose. Locals go in reverse order, so the
            // controls are released, and their reset raised, while the flag is still true; the
            // other way round that reset would start the fill again.
            const QScopedValueRollback whileFilling(*filling, true);
            const platform::HeldControls held(siph);
            for (int recNo = 1; recNo <= siph.recordCount(); ++recNo)
                fill(recNo);
            break;
        }
        case Kind::RowInserted:
        case Kind::RowChanged:
            fill(change.recNo);
            break;
        case Kind::FieldChanged:
            // A change that carries no record number is taken to be on the current line. Writes to
            // KALAN and FIYATTL are not among the sources, so they do not set off another fill.
            if (change.field && sources.contains(change.field->index()))
                fill(change.recNo > 0 ? change.recNo : siph.recNo());
            break;
        default:
            break;
        }
    });
}

} // namespace vexa::orders
