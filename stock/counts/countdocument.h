#pragma once

#include "framework/forms/recordwriter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
class Dataset;
class MemoryDataset;
class RowUpdater;
} // namespace vexa::platform

namespace vexa::framework {
class Progress;
}

namespace vexa::stock {

/// The balance of a stock on one shelf of a depot up to and including
/// `day`, in base units (MIKTAR × BCARPAN, entries less exits); a blank
/// shelf counts the movements without one, a blank depot every depot, a
/// blank stock code gives 0. Every value bound.
double SayimBakiyeAl(platform::Database &db, const QString &stockCode, const QString &depot, const QString &shelf,
                     const QDate &day);

/// A stock count without its window (docs/stock-counts.md): the header, a
/// SAYIMM row (`header`, its fields those of the table), its lines in
/// memory (`lines`: the SAYIM fields and STOKADI, the stock's name, never
/// stored) and the counted serials of all lines (`serials`, SAYIM_SNO's
/// fields, by the line's REFNO).
///
/// One count per depot: the save refuses a depot another count holds,
/// tested again inside the save's transaction under a lock of its own, and
/// the unique key of SAYIMM.DEPOKOD backs it, so that two workstations
/// saving counts of one depot at once store one.
///
/// The entry panel and the imports add counted quantities with SatirEkle;
/// its warnings are shown one by one, or, while collectWarnings holds a
/// list, gathered in it for the caller to show once. The count form binds
/// the document as its record editor's writer.
class CountDocument final : public framework::RecordWriter
{
public:
    /// Gives `lines` and `serials` their fields (closed, without fields)
    /// and binds the lines' new-record defaults; the header has its SAYIMM
    /// fields already. The datasets outlive the document.
    CountDocument(core::Session &session, platform::Dataset &header, platform::MemoryDataset &lines,
                  platform::MemoryDataset &serials);
    ~CountDocument() override;

    /// Set while the program fills the lines: the line handlers and the
    /// new-line defaults do nothing.
    bool filling = false;
    /// Set while the program appends a line; a line appended otherwise (in
    /// the grid) is refused silently.
    bool insertable = false;

    platform::Dataset &header() const { return m_header; }
    platform::MemoryDataset &lines() const { return m_lines; }
    platform::MemoryDataset &serials() const { return m_serials; }
    double fisno() const;
    QString depot() const;
    QDate date() const;

    /// Gathers SatirEkle's warnings in `into` in place of showing them
    /// (nullptr: shown again).
    void collectWarnings(QStringList *into) { m_collected = into; }

    /// A new count, the header in insert state: its key from "SAYIMFIS",
    /// the working date; no lines, no serials.
    void newCount();
    /// The stored lines of the header's count, with each stock's name, and
    /// their serials.
    void load();

    /// The balance of the stock on the shelf at the count's depot and date,
    /// and `counted` less it; both 0 for a blank or unknown stock.
    void BakiyeHesap(const QString &stockCode, const QString &shelf, double counted, double &balance,
                     double &difference);
    /// Adds `quantity` counted of the stock on the shelf: to its line when
    /// the count has one (" rafında sayım girişi yapılmış" with `warn`),
    /// else a new line; the line's balance becomes `balance`. The line takes
    /// the card's own code, so a code typed in other letter case joins the
    /// card's line. An unknown stock, a shelf the user may not use, a
    /// negative quantity give false with their warning, and end the routine
    /// with `stopOnFailure`; without it an unknown stock is added under the
    /// given text and a negative quantity counts as 0. A non-blank `serial`
    /// becomes a counted serial of the line. A blank stock adds nothing and
    /// gives true.
    bool SatirEkle(const QString &stockCode, const QString &shelf, const QString &serial, double quantity,
                   double balance, bool stopOnFailure, bool warn);
    /// The current line's DEPOFARK, TUTAR and TUTARTL from its count,
    /// balance, price and rate (a column of the three left in the grid).
    void recomputeLine();

    /// Whether the header or the lines hold changes not saved.
    bool unsaved() const;
    /// A line of 0 counted for each stock card and shelf with a balance
    /// other than 0 at the count's depot and date that no line of a count
    /// of that depot holds, in stock and shelf order, written at once in
    /// one transaction; the lines are read again. Refused with "Önce
    /// kaydetmelisiniz" while the count holds changes not saved.
    void addZeroCounts(framework::Progress &progress);

    /// The first stock code and serial that two lines or one line count
    /// twice, as the warning's text; empty when none.
    QString repeatedSerial() const;

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void recordCommitted() override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    void warn(const QString &text);
    void newLine();
    /// Whether another count than this one holds the header's depot.
    bool depotTaken() const;
    void bindHandlers();

    core::Session &m_session;
    platform::Dataset &m_header;
    platform::MemoryDataset &m_lines;
    platform::MemoryDataset &m_serials;
    std::unique_ptr<platform::RowUpdater> m_headerRow;
    std::unique_ptr<platform::RowUpdater> m_lineRow;
    QStringList *m_collected = nullptr;
    bool m_linesChanged = false;
};

} // namespace vexa::stock
