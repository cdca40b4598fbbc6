/*
 * Fills the header and the lines of a slip or waybill from a source document. Each HeaderWriter
 * method decides by its own comparison whether a value must be stored and hands the verdict to
 * write, the one place that puts the header into edit. A line takes a separate path: appendLine
 * opens a new row, fillLine sets its fields in a fixed order and posts it, and an exception on the
 * way cancels the row.
 */
#include "invoicing/addlines/sourcefill.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing::sourcefill {

using platform::Dataset;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

HeaderWriter::HeaderWriter(Dataset &header)
    : m_header(header)
{
}

void HeaderWriter::text(const char *name, const QString &value)
{
    // Only the current value is trimmed: a stored "A1  " counts as equal to a given "A1" and is
    // left alone.
    write(name, value, field(name).asString().trimmed() != value);
}

void HeaderWriter::untrimmed(const char *name, const QString &value)
{
    write(name, value, field(name).asString() != value);
}

void HeaderWriter::date(const char *name, const QDateTime &value)
{
    const QDateTime given = platform::civil(value);
    write(name, given, platform::civil(field(name).asDateTime()) != given);
}

void HeaderWriter::number(const char *name, double value)
{
    write(name, value, field(name).asFloat() != value);
}

void HeaderWriter::whenGiven(const char *name, const QString &value)
{
    // The test is for empty, not blank: a value of spaces is written here, while textWhenGiven
    // skips it.
    write(name, value, !value.isEmpty());
}

void HeaderWriter::textWhenGiven(const char *name, const QString &value)
{
    if (!isBlank(value))
        text(name, value);
}

platform::Field &HeaderWriter::field(const char *name) const
{
    return m_header.fieldByName(QLatin1String(name));
}

void HeaderWriter::write(const char *name, const QVariant &value, bool differs)
{
    if (!differs)
        return;
    // Reached only for a real difference, so a header that already agrees with its source is not
    // put into edit.
    if (!m_header.isEditing())
        m_header.edit();
    // A null date stays null, not an invalid date-time.
    field(name).setValue(value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid() ? QVariant() : value);
}

namespace {

void fillLine(Dataset &lines, const SourceLineValues &l, const QString &depot, const QString &counterDepot,
              const std::function<void(const LineSet &)> &own)
{
    lines.fieldByName(u"STOKKOD"_s).setValue(l.cStokkod);
    // The writes below need the row in edit, so its state is checked again once the item's
    // handling has run.
    if (!lines.isEditing())
        lines.edit();
    // Holds the dataset by reference, so `own` may use it during the call but must not keep it for
    // later.
    const LineSet set = [&lines](const char *name, const QVariant &value) {
        lines.fieldByName(QLatin1String(name)).setValue(value);
    };
    set("STBARKOD", l.cBarkod);
    // A line is never stored without a depot.
    if (!isBlank(depot))
        set("DEPOKOD", depot);
    if (!isBlank(counterDepot))
        set("DEPOKODK", counterDepot);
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
    // SIPHNO, ADRESKOD and SISNO are set after this call, so values `own` gives them are
    // overwritten.
    if (own)
        own(set);
    set("SIPHNO", isBlank(l.cSipSatirNo) ? QVariant(0.0) : QVariant(l.cSipSatirNo.trimmed()));
    set("ADRESKOD", l.cAdresKodh);
    set("SISNO", l.cSisno);
    // Posting belongs to the try block of appendLine, so a line refused at this point is cancelled
    // too.
    lines.post();
}

} // namespace

void appendLine(Dataset &lines, const SourceLineValues &line, const QString &depot, const QString &counterDepot,
                const std::function<void(const LineSet &)> &own)
{
    lines.append();
    try {
        fillLine(lines, line, depot, counterDepot, own);
    } catch (...) {
        // A refused line is dropped: nothing half-made stays for the save.
        if (lines.state() == Dataset::State::Insert)
            lines.cancel();
        throw;
    }
}

} // namespace vexa::invoicing::sourcefill
