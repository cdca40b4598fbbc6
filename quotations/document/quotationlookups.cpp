/*
 * Supplies the names and details a quotation looks up by code: account, staff, currency, delivery
 * and stock data. bindLookupFields registers satellite queries that depend on header columns, ties
 * the lookup columns of teklif and tekhar to their source datasets and subscribes to both. From
 * then on a change in the header makes the satellites follow it, and a reset of the lines makes
 * stokqryupd read their stocks again. Currencies and projects take no parameters and are opened
 * once here.
 */
#include "quotations/document/quotationdocument.h"

#include "core/dictionary/virtualfields.h"
#include "platform/data/datasetchange.h"
#include "platform/data/distincttexts.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/sqlcondition.h"


using namespace Qt::StringLiterals;

namespace vexa::quotations {

void QuotationDocument::bindLookupFields()
{
    const QStringList account{u"KODU"_s};
    // The list names the header columns that fill the SQL parameters of the same name, so a
    // parameter added to a query needs its column in the list too.
    m_satellites.add(kart, u"SELECT * FROM KART WHERE KODU = :KODU"_s, account);
    // Contacts are KART rows whose USTKODU is the account. Both conditions must hold, so a
    // GORUSULEN code left over from another account finds no row.
    m_satellites.add(gorusulen, u"SELECT * FROM KART WHERE USTKODU = :KODU AND KODU = :GORUSULEN"_s,
                     {u"KODU"_s, u"GORUSULEN"_s});
    // Each role has its own dataset over PERS, since one header can name four different people at
    // once and each query fetches the row of a single code.
    m_satellites.add(hazirlayan, u"SELECT * FROM PERS WHERE PKODU = :HAZIRLAYAN"_s, {u"HAZIRLAYAN"_s});
    m_satellites.add(hazirlayan2, u"SELECT * FROM PERS WHERE PKODU = :HAZIRLAYA2"_s, {u"HAZIRLAYA2"_s});
    m_satellites.add(kontroleden, u"SELECT * FROM PERS WHERE PKODU = :KONTROLEDEN"_s, {u"KONTROLEDEN"_s});
    m_satellites.add(maliyetci, u"SELECT * FROM PERS WHERE PKODU = :MALIYETHAZIRLA"_s, {u"MALIYETHAZIRLA"_s});
    m_satellites.add(kartiskv, u"SELECT * FROM KARTISKV WHERE VISKONTO = :VISKONTO"_s, {u"VISKONTO"_s});
    // OKOD holds several code lists told apart by FALAN. Without that condition, the same code in
    // another list could supply the name.
    m_satellites.add(teslimyer, u"SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN = 'TESLIMYER' AND OKOD = :TESLIMYER"_s,
                     {u"TESLIMYER"_s});
    m_satellites.add(sevksekli, u"SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN = 'SEVKSEKLI' AND OKOD = :SEVKSEKLI"_s,
                     {u"SEVKSEKLI"_s});
    // Narrowed by KODU alone, although the lookups on it match KODU and SISNO: it holds the
    // devices of the account, and SISNO picks one among them.
    m_satellites.add(teknikt, u"SELECT KODU, SISNO, MARKA, MOD FROM TEKNIKT_VIEW WHERE KODU = :KODU"_s, account);
    // Read for the whole account and not for one address, because each line can carry its own
    // ADRESKOD and all of them look in this dataset.
    m_satellites.add(kartadres, u"SELECT * FROM KARTADRES WHERE KODU = :KODU"_s, account);
    // Serves the header's MDOVADI and the lines' DOVADI alike, whose codes can differ from line to
    // line, so the list is read whole instead of for one code.
    doviz.setSql(u"SELECT DOVKOD, DOVADI FROM DOVIZ"_s);
    projects.setSql(u"SELECT PRJNO, PRJKOD FROM TEKPROJE"_s);

    const QStringList person{u"PKODU"_s};
    const QStringList code{u"OKOD"_s};
    const QStringList device{u"KODU"_s, u"SISNO"_s};
    // The fields keyed by this read from stoklar, whose columns are listed in stokqryupd. A
    // further stock field needs its source column in that SELECT as well; SMARKA, for instance,
    // depends on MARKA there.
    const QStringList item{u"STOKKOD"_s};
    const QStringList address{u"ADRESKOD"_s};
    // The key columns of the record and of the source are paired by position and may differ in
    // name. GADI looks for the header's GORUSULEN in the KODU of gorusulen and shows FIRMA;
    // KOZELKOD3 looks for KODU in kart and shows OZELKOD3.
    m_lookupFields.bind({
        core::lookupField(teklif, "FIRMA", "Firma", 100, account, kart, account, "FIRMA"),
        core::lookupField(teklif, "EMAIL", "E-Posta 1", 50, account, kart, account, "EMAIL"),
        core::lookupField(teklif, "EMAIL2", "E-Posta 2", 50, account, kart, account, "EMAIL2"),
        core::lookupField(teklif, "TELEFON", "Telefon", 30, account, kart, account, "TELEFON"),
        core::lookupField(teklif, "FAX", "Faks", 30, account, kart, account, "FAX"),
        core::lookupField(teklif, "KOZELKOD3", "Özel Kod 3", 15, account, kart, account, "OZELKOD3"),
        core::lookupField(teklif, "TESLIMYERADI", "Teslim Yer Adı", 255, {u"TESLIMYER"_s}, teslimyer, code, "ACIKLAMA"),
        core::lookupField(teklif, "SEVKSEKLIADI", "Teslimat Şekli Adı", 255, {u"SEVKSEKLI"_s}, sevksekli, code, "ACIKLAMA"),
        core::lookupField(teklif, "MARKA", "Marka", 150, device, teknikt, device, "MARKA"),
        core::lookupField(teklif, "MODEL", "Model", 150, device, teknikt, device, "MOD"),
        core::lookupField(teklif, "GGOREVI", "Görüşülen Görevi", 150, {u"GORUSULEN"_s}, gorusulen, account, "GOREVI"),
        core::lookupField(teklif, "GEMAIL", "Görüşülen E-Posta", 150, {u"GORUSULEN"_s}, gorusulen, account, "EMAIL"),
        core::lookupField(teklif, "GADI", "Görüşülen Adı", 150, {u"GORUSULEN"_s}, gorusulen, account, "FIRMA"),
        core::lookupField(teklif, "HGOREVI", "Hazırlayan Görevi", 150, {u"HAZIRLAYAN"_s}, hazirlayan, person, "GOREV"),
        core::lookupField(teklif, "HADSOYAD", "H.Ad Soyad", 30, {u"HAZIRLAYAN"_s}, hazirlayan, person, "ADSOYAD"),
        core::lookupField(teklif, "HEMAIL", "H.E-Posta", 50, {u"HAZIRLAYAN"_s}, hazirlayan, person, "EMAIL1"),
        core::lookupField(teklif, "HEMAIL2", "H.E-Posta 2", 50, {u"HAZIRLAYAN"_s}, hazirlayan, person, "EMAIL2"),
        core::lookupField(teklif, "HFAX", "H.Fax", 30, {u"HAZIRLAYAN"_s}, hazirlayan, person, "FAX"),
        core::lookupField(teklif, "HGOREVI2", "Hazırlayan Görevi2", 150, {u"HAZIRLAYA2"_s}, hazirlayan2, person, "GOREV"),
        core::lookupField(teklif, "HEMAIL22", "Haz.E-Posta2", 50, {u"HAZIRLAYA2"_s}, hazirlayan2, person, "EMAIL1"),
        core::lookupField(teklif, "HADSOYAD2", "Haz.AdSoyad2", 30, {u"HAZIRLAYA2"_s}, hazirlayan2, person, "ADSOYAD"),
        core::lookupField(teklif, "KONTADSOYAD", "Kont.AdSoyad2", 30, {u"KONTROLEDEN"_s}, kontroleden, person, "ADSOYAD"),
        core::lookupField(teklif, "KONTEMAIL", "Kont.E-Posta", 30, {u"KONTROLEDEN"_s}, kontroleden, person, "EMAIL1"),
        core::lookupField(teklif, "MHGOREVI", "Maliyet H.Görevi", 150, {u"MALIYETHAZIRLA"_s}, maliyetci, person, "GOREV"),
        core::lookupField(teklif, "MHADSOYAD", "Maliyet H.Adı Soyadı", 30, {u"MALIYETHAZIRLA"_s}, maliyetci, person, "ADSOYAD"),
        core::lookupField(teklif, "VISKONTOGUN", "Vade Gün", 10, {u"VISKONTO"_s}, kartiskv, {u"VISKONTO"_s}, "VADEGUN"),
        core::lookupField(teklif, "MDOVADI", "Master Dov.Adı", 30, {u"DOVKOD"_s}, doviz, {u"DOVKOD"_s}, "DOVADI"),
        core::lookupField(tekhar, "PRJKOD", "Proje Kodu", 100, {u"PRJNO"_s}, projects, {u"PRJNO"_s}, "PRJKOD"),
        core::lookupField(tekhar, "STOKADI", "Cinsi", 255, item, stoklar, item, "CINSI"),
        core::lookupField(tekhar, "SGRUP1", "Stok Grup", 50, item, stoklar, item, "SGRUP1"),
        core::lookupField(tekhar, "DEPOKODDEF", "Std.Depo Kod", 15, item, stoklar, item, "DEPOKOD"),
        core::lookupField(tekhar, "USTOKKOD", "Ürt.Stok Kod", 50, item, stoklar, item, "USTOKKOD"),
        core::lookupField(tekhar, "URETICIKOD", "Üretici Kod", 20, item, stoklar, item, "URETICIKOD"),
        core::lookupField(tekhar, "OK2", "OK2", 20, item, stoklar, item, "OK2"),
        core::lookupField(tekhar, "SMARKA", "SMARKA", 255, item, stoklar, item, "MARKA"),
        core::lookupField(tekhar, "SUKODU", "SUKODU", 50, item, stoklar, item, "UKODU"),
        core::lookupField(tekhar, "SUBBNO", "SUBBNO", 50, item, stoklar, item, "UBBNO"),
        core::lookupField(tekhar, "SKSAYFANO", "SKSAYFANO", 50, item, stoklar, item, "KSAYFANO"),
        core::lookupField(tekhar, "SSTOKDETAY", "SSTOKDETAY", 255, item, stoklar, item, "STOKDETAY"),
        core::lookupField(tekhar, "DOVADI", "P.B.", 30, {u"DOVKOD"_s}, doviz, {u"DOVKOD"_s}, "DOVADI"),
        core::lookupField(tekhar, "ADRES", "Sevk Adres", 150, address, kartadres, address, "ADRES"),
        core::lookupField(tekhar, "SEMT", "Semt", 15, address, kartadres, address, "SEMT"),
        core::lookupField(tekhar, "SEHIR", "Şehir", 15, address, kartadres, address, "SEHIR"),
        core::lookupField(tekhar, "ADRYETKILI", "Yetkili", 50, address, kartadres, address, "YETKILI"),
        core::lookupField(tekhar, "ADRTELEFON", "Telefon", 30, address, kartadres, address, "TELEFON"),
        core::lookupField(tekhar, "ADRCEPTEL", "Cep Telefonu", 30, address, kartadres, address, "CEPTEL"),
    });

    // The names follow the codes as they are typed or picked and the
    // record as it changes.
    m_headerWatch = teklif.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // Moving to another record matters as much as an edit, since the satellites hold the rows
        // of one header at a time. The callback captures this, so the subscription must not
        // outlive the document.
        if (change.kind == Kind::Reset || change.kind == Kind::RowInserted || change.kind == Kind::RowChanged
            || change.kind == Kind::FieldChanged || change.kind == Kind::Scrolled || change.kind == Kind::RowRemoved)
            m_satellites.follow(teklif, false);
    });
    projects.open();
    doviz.open();
    // The stock lookup holds the stocks of the lines (stokqryupd), read
    // again as the lines are read and as a line's stock changes.
    m_stockLookupWatch = tekhar.subscribe([this](const platform::DatasetChange &change) {
        // Other kinds of change, such as scrolling or a typed field, do not run the STOK query
        // through this watch.
        if (change.kind == platform::DatasetChange::Kind::Reset)
            stokqryupd();
    });
}

void QuotationDocument::stokqryupd()
{
    // One condition object gives both the WHERE text and its bound values below, so the two stay
    // in step. It limits the reading to the stocks on the lines instead of the whole STOK table.
    const platform::SqlCondition ofLines =
        platform::SqlCondition::in(u"STOKKOD"_s, platform::distinctTexts(tekhar, u"STOKKOD"_s));
    // The lines' item names follow the reading once, not its close and its open.
    const platform::HeldControls held(stoklar);
    // The hold is a local object and lasts until the function returns, after the new rows are
    // open.
    stoklar.close();
    stoklar.setSql(u"SELECT STOKKOD, CINSI, SGRUP1, USTOKKOD, URETICIKOD, OK2, MARKA, STOKDETAY, UKODU, UBBNO, KSAYFANO, "
                   "DEPOKOD FROM STOK"_s
                       + ofLines.where(),
                   ofLines.params());
    stoklar.open();
}

} // namespace vexa::quotations
