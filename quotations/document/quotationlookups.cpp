#include "quotations/document/quotationdocument.h"

#include "core/dictionary/virtualfields.h"
#include "platform/data/datasetchange.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

/// `name` of `dataset`, labelled and as wide as shown: the `result` of the
/// `source` row whose `sourceKeys` equal the record's `keys`.
core::LookupField lookup(platform::Dataset &dataset, const char *name, const char *label, int width, const QStringList &keys,
                         platform::Dataset &source, const QStringList &sourceKeys, const char *result)
{
    core::LookupField field;
    field.dataset = &dataset;
    field.name = QLatin1String(name);
    field.size = width;
    field.label = QString::fromUtf8(label);
    field.keyFields = keys;
    field.lookupDataset = &source;
    field.lookupKeyFields = sourceKeys;
    field.resultField = QLatin1String(result);
    return field;
}

} // namespace

void QuotationDocument::bindLookupFields()
{
    const QStringList account{u"KODU"_s};
    m_satellites.add(kart, u"SELECT * FROM KART WHERE KODU = :KODU"_s, account);
    m_satellites.add(gorusulen, u"SELECT * FROM KART WHERE USTKODU = :KODU AND KODU = :GORUSULEN"_s,
                     {u"KODU"_s, u"GORUSULEN"_s});
    m_satellites.add(hazirlayan, u"SELECT * FROM PERS WHERE PKODU = :HAZIRLAYAN"_s, {u"HAZIRLAYAN"_s});
    m_satellites.add(hazirlayan2, u"SELECT * FROM PERS WHERE PKODU = :HAZIRLAYA2"_s, {u"HAZIRLAYA2"_s});
    m_satellites.add(kontroleden, u"SELECT * FROM PERS WHERE PKODU = :KONTROLEDEN"_s, {u"KONTROLEDEN"_s});
    m_satellites.add(maliyetci, u"SELECT * FROM PERS WHERE PKODU = :MALIYETHAZIRLA"_s, {u"MALIYETHAZIRLA"_s});
    m_satellites.add(kartiskv, u"SELECT * FROM KARTISKV WHERE VISKONTO = :VISKONTO"_s, {u"VISKONTO"_s});
    m_satellites.add(teslimyer, u"SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN = 'TESLIMYER' AND OKOD = :TESLIMYER"_s,
                     {u"TESLIMYER"_s});
    m_satellites.add(sevksekli, u"SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN = 'SEVKSEKLI' AND OKOD = :SEVKSEKLI"_s,
                     {u"SEVKSEKLI"_s});
    m_satellites.add(teknikt, u"SELECT KODU, SISNO, MARKA, MOD FROM TEKNIKT_VIEW WHERE KODU = :KODU"_s, account);
    m_satellites.add(kartadres, u"SELECT * FROM KARTADRES WHERE KODU = :KODU"_s, account);
    // The stock lookup holds the stocks of the stored lines only.
    m_satellites.add(stoklar,
                     u"SELECT STOKKOD, CINSI, SGRUP1, USTOKKOD, URETICIKOD, OK2, MARKA, STOKDETAY, UKODU, UBBNO, "
                     "KSAYFANO, DEPOKOD FROM STOK WHERE STOKKOD IN (SELECT STOKKOD FROM TEKHAR WHERE FISNO = :FISNO)"_s,
                     {u"FISNO"_s});
    doviz.setSql(u"SELECT DOVKOD, DOVADI FROM DOVIZ"_s);
    projects.setSql(u"SELECT PRJNO, PRJKOD FROM TEKPROJE"_s);

    const QStringList person{u"PKODU"_s};
    const QStringList code{u"OKOD"_s};
    const QStringList device{u"KODU"_s, u"SISNO"_s};
    const QStringList item{u"STOKKOD"_s};
    const QStringList address{u"ADRESKOD"_s};
    m_lookupFields.bind({
        lookup(teklif, "FIRMA", "Firma", 100, account, kart, account, "FIRMA"),
        lookup(teklif, "EMAIL", "E-Posta 1", 50, account, kart, account, "EMAIL"),
        lookup(teklif, "EMAIL2", "E-Posta 2", 50, account, kart, account, "EMAIL2"),
        lookup(teklif, "TELEFON", "Telefon", 30, account, kart, account, "TELEFON"),
        lookup(teklif, "FAX", "Faks", 30, account, kart, account, "FAX"),
        lookup(teklif, "KOZELKOD3", "Özel Kod 3", 15, account, kart, account, "OZELKOD3"),
        lookup(teklif, "TESLIMYERADI", "Teslim Yer Adı", 255, {u"TESLIMYER"_s}, teslimyer, code, "ACIKLAMA"),
        lookup(teklif, "SEVKSEKLIADI", "Teslimat Şekli Adı", 255, {u"SEVKSEKLI"_s}, sevksekli, code, "ACIKLAMA"),
        lookup(teklif, "MARKA", "Marka", 150, device, teknikt, device, "MARKA"),
        lookup(teklif, "MODEL", "Model", 150, device, teknikt, device, "MOD"),
        lookup(teklif, "GGOREVI", "Görüşülen Görevi", 150, {u"GORUSULEN"_s}, gorusulen, account, "GOREVI"),
        lookup(teklif, "GEMAIL", "Görüşülen E-Posta", 150, {u"GORUSULEN"_s}, gorusulen, account, "EMAIL"),
        lookup(teklif, "GADI", "Görüşülen Adı", 150, {u"GORUSULEN"_s}, gorusulen, account, "FIRMA"),
        lookup(teklif, "HADSOYAD", "H.Ad Soyad", 30, {u"HAZIRLAYAN"_s}, hazirlayan, person, "ADSOYAD"),
        lookup(teklif, "HEMAIL", "H.E-Posta", 50, {u"HAZIRLAYAN"_s}, hazirlayan, person, "EMAIL1"),
        lookup(teklif, "HEMAIL2", "H.E-Posta 2", 50, {u"HAZIRLAYAN"_s}, hazirlayan, person, "EMAIL2"),
        lookup(teklif, "HEMAIL22", "Haz.E-Posta2", 50, {u"HAZIRLAYA2"_s}, hazirlayan2, person, "EMAIL1"),
        lookup(teklif, "HADSOYAD2", "Haz.AdSoyad2", 30, {u"HAZIRLAYA2"_s}, hazirlayan2, person, "ADSOYAD"),
        lookup(teklif, "KONTADSOYAD", "Kont.AdSoyad2", 30, {u"KONTROLEDEN"_s}, kontroleden, person, "ADSOYAD"),
        lookup(teklif, "KONTEMAIL", "Kont.E-Posta", 30, {u"KONTROLEDEN"_s}, kontroleden, person, "EMAIL1"),
        lookup(teklif, "MHADSOYAD", "Maliyet H.Adı Soyadı", 30, {u"MALIYETHAZIRLA"_s}, maliyetci, person, "ADSOYAD"),
        lookup(teklif, "VISKONTOGUN", "Vade Gün", 10, {u"VISKONTO"_s}, kartiskv, {u"VISKONTO"_s}, "VADEGUN"),
        lookup(teklif, "MDOVADI", "Master Dov.Adı", 30, {u"DOVKOD"_s}, doviz, {u"DOVKOD"_s}, "DOVADI"),
        lookup(tekhar, "PRJKOD", "Proje Kodu", 100, {u"PRJNO"_s}, projects, {u"PRJNO"_s}, "PRJKOD"),
        lookup(tekhar, "STOKADI", "Cinsi", 255, item, stoklar, item, "CINSI"),
        lookup(tekhar, "SGRUP1", "Stok Grup", 50, item, stoklar, item, "SGRUP1"),
        lookup(tekhar, "DEPOKODDEF", "Std.Depo Kod", 15, item, stoklar, item, "DEPOKOD"),
        lookup(tekhar, "USTOKKOD", "Ürt.Stok Kod", 50, item, stoklar, item, "USTOKKOD"),
        lookup(tekhar, "URETICIKOD", "Üretici Kod", 20, item, stoklar, item, "URETICIKOD"),
        lookup(tekhar, "OK2", "OK2", 20, item, stoklar, item, "OK2"),
        lookup(tekhar, "SMARKA", "SMARKA", 255, item, stoklar, item, "MARKA"),
        lookup(tekhar, "SUKODU", "SUKODU", 50, item, stoklar, item, "UKODU"),
        lookup(tekhar, "SUBBNO", "SUBBNO", 50, item, stoklar, item, "UBBNO"),
        lookup(tekhar, "SKSAYFANO", "SKSAYFANO", 50, item, stoklar, item, "KSAYFANO"),
        lookup(tekhar, "SSTOKDETAY", "SSTOKDETAY", 255, item, stoklar, item, "STOKDETAY"),
        lookup(tekhar, "DOVADI", "P.B.", 30, {u"DOVKOD"_s}, doviz, {u"DOVKOD"_s}, "DOVADI"),
        lookup(tekhar, "ADRES", "Sevk Adres", 150, address, kartadres, address, "ADRES"),
        lookup(tekhar, "SEMT", "Semt", 15, address, kartadres, address, "SEMT"),
        lookup(tekhar, "SEHIR", "Şehir", 15, address, kartadres, address, "SEHIR"),
        lookup(tekhar, "ADRYETKILI", "Yetkili", 50, address, kartadres, address, "YETKILI"),
        lookup(tekhar, "ADRTELEFON", "Telefon", 30, address, kartadres, address, "TELEFON"),
        lookup(tekhar, "ADRCEPTEL", "Cep Telefonu", 30, address, kartadres, address, "CEPTEL"),
    });

    // The names follow the codes as they are typed or picked and the
    // record as it changes.
    m_headerWatch = teklif.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        if (change.kind == Kind::Reset || change.kind == Kind::RowInserted || change.kind == Kind::RowChanged
            || change.kind == Kind::FieldChanged || change.kind == Kind::Scrolled || change.kind == Kind::RowRemoved)
            m_satellites.follow(teklif, false);
    });
    projects.open();
    doviz.open();
}

} // namespace vexa::quotations
