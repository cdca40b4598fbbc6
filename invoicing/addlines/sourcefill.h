#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace vexa::platform {
class Dataset;
class Field;
} // namespace vexa::platform

namespace vexa::invoicing {

/// The line values every source document gives the slip or the waybill it
/// fills; each document's own values add to them.
struct SourceLineValues
{
    QString cStokkod;
    QString cRafKodu;
    QString cBarkod;
    QString cLotno;
    QString cBirim;
    QString cDovKod;
    double nBcarpan = 1;
    double nMiktar = 0;
    double nFiyat = 0;
    double nDovKur = 0;
    int nKdv = 0;
    double nIskonto = 0;
    double nIskonto2 = 0;
    double nIskonto3 = 0;
    QString cAciklamah;
    QString cKdvDah;
    QString cOzelKod;
    QString cKullanici;
    double nTalepNo = 0;
    /// The line's project when above 0; else the line keeps the form's.
    double nxPrjNo = 0;
    QString cSeriNo;
    QString cGaranti;
    QString cStokAcik;
    /// The order line's key, as text.
    QString cSipSatirNo;
    QString cAdresKodh;
    QString cSisno;
};

namespace sourcefill {

bool isBlank(const QString &text);

/// Writes the header's fields that differ from the source's, putting the
/// header into edit before the first write; the header's handlers run on
/// each write.
class HeaderWriter
{
public:
    explicit HeaderWriter(platform::Dataset &header);

    /// Compared with the trimmed current value.
    void text(const char *name, const QString &value);
    /// Compared as it stands.
    void untrimmed(const char *name, const QString &value);
    /// Dates compare as the firm keeps them, by their civil fields.
    void date(const char *name, const QDateTime &value);
    void number(const char *name, double value);
    /// Written whenever given, compared with nothing.
    void whenGiven(const char *name, const QString &value);
    /// Written when given (not blank) and different from the trimmed
    /// current value: a blank leaves the header's own.
    void textWhenGiven(const char *name, const QString &value);

private:
    platform::Field &field(const char *name) const;
    void write(const char *name, const QVariant &value, bool differs);

    platform::Dataset &m_header;
};

/// Sets one field of the line being appended.
using LineSet = std::function<void(const char *name, const QVariant &value)>;

/// Appends one line: the item first (its handling runs), then the depot
/// (the line's own, else the one given, else the line keeps the header's
/// it took as a new line), the counter depot when given, the common
/// values, `own` (the document's own values, after STOKACIK), and posts it
/// through the line check. A refused code or line drops the line and its
/// Abort reaches the caller.
void appendLine(platform::Dataset &lines, const SourceLineValues &line, const QString &depot,
                const QString &counterDepot, const std::function<void(const LineSet &)> &own);

} // namespace sourcefill
} // namespace vexa::invoicing
