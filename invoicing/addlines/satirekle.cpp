#include "invoicing/addlines/satirekle.h"

#include "invoicing/adjustments/totaladjustments.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"

#include "core/messages/refusal.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::Field;

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

/// Writes the header's fields that differ from the source's, putting the
/// header into edit before the first write.
class HeaderWriter
{
public:
    explicit HeaderWriter(Dataset &header)
        : m_header(header)
    {
    }

    void text(const char *name, const QString &value) { write(name, value, field(name).asString().trimmed() != value); }
    void untrimmed(const char *name, const QString &value) { write(name, value, field(name).asString() != value); }
    /// Dates compare as the firm keeps them, by their civil fields.
    void date(const char *name, const QDateTime &value)
    {
        const QDateTime given = platform::civil(value);
        write(name, given, platform::civil(field(name).asDateTime()) != given);
    }
    void number(const char *name, double value) { write(name, value, field(name).asFloat() != value); }
    /// Written whenever given, compared with nothing.
    void whenGiven(const char *name, const QString &value) { write(name, value, !value.isEmpty()); }

private:
    Field &field(const char *name) const { return m_header.fieldByName(QLatin1String(name)); }

    void write(const char *name, const QVariant &value, bool differs)
    {
        if (!differs)
            return;
        if (!m_header.isEditing())
            m_header.edit();
        // A null date stays null, not an invalid date-time.
        field(name).setValue(value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid() ? QVariant() : value);
    }

    Dataset &m_header;
};

/// The line's values after its item, as typed; posted through the line check.
void fillLine(Dataset &lines, const SlipHeaderValues &h, const SlipLineValues &l)
{
    lines.fieldByName(u"STOKKOD"_s).setValue(l.cStokkod);
    if (!lines.isEditing())
        lines.edit();
    const auto set = [&lines](const char *name, const QVariant &value) {
        lines.fieldByName(QLatin1String(name)).setValue(value);
    };
    set("STBARKOD", l.cBarkod);
    // With neither depot given the line keeps the header's, which it took
    // as a new line: a line is never stored without a depot.
    const QString depot = isBlank(l.cDepokodH) ? h.cDepokod : l.cDepokodH;
    if (!isBlank(depot))
        set("DEPOKOD", depot);
    if (!isBlank(l.cKDepokodH))
        set("DEPOKODK", l.cKDepokodH);
    set("RAFKODU", l.cRafKodu);
    set("LOTNO", l.cLotno);
    set("BIRIM", l.cBirim);
    set("DOVKOD", l.cDovKod);
    set("BCARPAN", l.nBcarpan);
    set("MIKTAR", l.nMiktar);
    set("FIYAT", l.nFiyat);
    set("DOVKUR", l.nDovKur);
    set("KDV", l.nKdv);
    set("ISKONTO", l.nIskonto);
    set("ISKONTO2", l.nIskonto2);
    set("ISKONTO3", l.nIskonto3);
    set("ACIKLAMA", l.cAciklamah);
    set("KDVDAH", l.cKdvDah);
    set("OZELKOD", l.cOzelKod);
    set("KULLANICI", l.cKullanici);
    set("TALEPNO", l.nTalepNo);
    if (l.nxPrjNo > 0)
        set("PRJNO", l.nxPrjNo);
    set("SERINO", l.cSeriNo);
    set("GARANTI", l.cGaranti);
    set("STOKACIK", l.cStokAcik);
    set("SIPHNO", isBlank(l.cSipSatirNo) ? QVariant(0.0) : QVariant(l.cSipSatirNo.trimmed()));
    set("ITHKODU", l.cIthKodu);
    set("ADRESKOD", l.cAdresKodh);
    set("SISNO", l.cSisno);
    lines.post();
}

} // namespace

QString kindOfTag(const QString &tag)
{
    static const struct
    {
        const char *tag;
        QString kind;
    } kinds[] = {{"NSFAT", u"Satış"_s},          {"NAFAT", u"Alış"_s},           {"ISFAT", u"İade verilen"_s},
                 {"IAFAT", u"İade alınan"_s},    {"KGFAT", u"Konsinye giriş"_s}, {"KCFAT", u"Konsinye çıkış"_s},
                 {"DTFAT", u"Depo Transfer"_s}};
    for (const auto &k : kinds)
        if (tag == QLatin1String(k.tag))
            return k.kind;
    return {};
}

bool SatirEkleFatura(core::Session &session, StockDocument &document, const SlipHeaderValues &h, const SlipLineValues &l)
{
    if (!withholdingAccepted(h.nTahKdvPay, h.nTahKdvPayda) || !withholdingAccepted(h.nTevKdvPay, h.nTevKdvPayda))
        core::refuse(session, messages::BadFraction);

    HeaderWriter header(document.header);
    header.text("FISTURU", isBlank(h.cFisturu) ? kindOfTag(h.cDesen) : h.cFisturu);
    header.text("FISTURU2", h.cFisturu2);
    header.date("TARIH", h.dBelgeTarih);
    header.date("SIPTAR", h.dSipTar);
    header.date("FVADE", h.dfVade);
    header.date("ITARIH", h.dITarih);
    header.date("SEVKTAR", h.dSevkTar);
    header.text("EVRAKNO", h.ceBelgeNo);
    header.text("SIPNO", h.cSipNo);
    header.text("KODU", h.cKodu);
    header.text("ADRESKOD", h.cAdresKod);
    header.text("SIPVEREN", h.cSipVeren);
    header.text("TAKIPREFNO", h.cTakipRefNo);
    header.text("ACIKLAMA", h.cAciklamam);
    header.text("PKODU", h.cSipalan);
    header.text("ODEMESEKLI", h.cOdemeSekli);
    header.number("FKDV", h.nFkdv);
    header.number("KKDV", h.nKkdv);
    header.number("FISKONTO", h.nFiskonto);
    header.number("SISKONTO", h.nSiskonto);
    header.number("FISKONTO2", h.nFiskonto2);
    header.number("FISKONTO3", h.nFiskonto3);
    header.number("FISKONTO4", h.nFiskonto4);
    header.number("FISKONTO5", h.nFiskonto5);
    header.number("TAHKDVPAY", h.nTahKdvPay);
    header.number("TAHKDVPAYDA", h.nTahKdvPayda);
    header.number("TEVKDVPAY", h.nTevKdvPay);
    header.number("TEVKDVPAYDA", h.nTevKdvPayda);
    header.whenGiven("DEPOKOD", h.cDepokod);
    header.whenGiven("DEPOKODK", h.cKDepokod);
    header.whenGiven("IRSNO", h.cIrsno);
    header.number("AFIS", h.nxAfis);
    header.untrimmed("PLAKA", h.cxPlaka);
    // The slip's note alone: a source note replaced at once would change
    // the header on every call.
    header.untrimmed("FISACIK", h.fisAciklama);

    Dataset &lines = document.lines;
    lines.append();
    try {
        fillLine(lines, h, l);
    } catch (...) {
        // A refused line is dropped: nothing half-made stays for the save.
        if (lines.state() == Dataset::State::Insert)
            lines.cancel();
        throw;
    }
    return true;
}


} // namespace vexa::invoicing
