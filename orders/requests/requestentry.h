#pragma once

#include "framework/forms/recordwriter.h"
#include "platform/data/memorydataset.h"

#include <QDateTime>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::orders::requests {

/// The request entry ("Talep Giriş") without its window: one header
/// (`talepm`) whose values every line takes, and the stock lines (`talep`),
/// both with the fields of TALEP. Saving writes each line as a new TALEP row
/// in screen order under one TAKIPREFNO, fresh keys, an "I" history row
/// each; the entry only adds requests. The form binds it as its record
/// editor's writer on `talepm`.
class RequestEntry final : public framework::RecordWriter
{
public:
    explicit RequestEntry(core::Session &session);
    ~RequestEntry() override;

    platform::MemoryDataset talepm;
    platform::MemoryDataset talep;
    /// Set while the entry writes line values itself; the line handlers
    /// then do nothing.
    bool NoChange = false;

    /// A new entry (talepmNewRecord): the working date, "T", the user's
    /// personnel code, the approval state of TALEPONAY, the user's first
    /// authorisation code when YETKIKODUOTM is "E"; the lines emptied and
    /// one empty line appended.
    void newEntry();

    /// SatirEkleTalep: the header's TARIH and KODU brought to the values
    /// (each only when it differs), then a line of the stock code (its unit
    /// follows), unit, quantity and wanted date, posted. Always true.
    bool SatirEkleTalep(const QDateTime &dTarih, const QString &cKodu, const QString &cStokKod, const QString &cBirim,
                        double nMiktar, const QDateTime &dIstenenTarih);

    /// edtcolumn_exit of the stock code: the same code posts the line;
    /// another becomes the line's code and its card's unit replaces the
    /// line's.
    void stockCodeCommitted(const QString &code);

    /// Moves the current line one place up (-1) or down (+1) by exchanging
    /// its screen key with its neighbour's; nothing at either end.
    void moveLine(int step);

    /// The stock codes on the lines, for the stock-name lookup.
    QStringList stockCodes() const;

    /// The save's checks in their order (period, lines, authorisation code,
    /// depots, each line's stock, device and warranty); the first that
    /// fails tells its message and aborts.
    void checkRecord(platform::Dataset &record) override;
    /// Writes the lines (TalepSatirYaz); the entry's TAKIPREFNO comes back.
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

    /// The TAKIPREFNO the last save gave (also set in the header).
    QString lastTrackingNumber() const { return m_tracking; }

private:
    void talepNewRecord();
    /// The lines in screen order.
    void sortLines();
    void fillLinesFromHeader(const QString &tracking);
    void TalepSatirYaz();

    core::Session &m_session;
    QStringList m_columns;
    QString m_tracking;
};

} // namespace vexa::orders::requests
