#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// One column of a count record file, from the column list of
/// PDL_CSVFLDSAYIM ("STOKKOD:$30,SERINO:$30,MIKTAR:&,…": a name, a colon
/// and "$" with a length for text, "&" for a number, "%" for an integer).
struct RecordColumn
{
    enum class Type { Text, Number, Integer };
    QString name;
    Type type = Type::Text;
    /// The longest text a Text column keeps; 0: no limit.
    int length = 0;
};

/// The firm's column list of a count record (PDL_CSVFLDSAYIM), the
/// terminal's own when blank.
QString recordColumnList(core::Session &session);

/// The columns of `columnList`, names in capitals; an entry without a
/// name is left out, one without a known type reads as text.
QList<RecordColumn> recordColumns(const QString &columnList);

/// What one record of a count file counts.
struct CountRecord
{
    QString STOKKOD;
    QString RAFKODU;
    QString SERINO;
    /// 0 for a value of 0 or less.
    double MIKTAR = 0;
};

/// The records of a count file and what was wrong with some of them.
struct CountRecords
{
    QList<CountRecord> records;
    QStringList warnings;
};

/// Reads the lines of a count record file: one record a line, fields
/// separated by ";", no header line, the columns of `columnList`. The
/// stock code is STOKKOD, or the card of a non-blank STBARKOD (the
/// barcode's own text when STOKBARKOD has no such barcode); RAFKODU and
/// SERINO are empty when their column is missing; a MIKTAR of 0 or less
/// counts as 0. Blank lines are skipped; a record whose quantity is no
/// number is left out with a warning naming its line. Without a MIKTAR
/// column it refuses (core::refuse) with "MIKTAR alanı tanımlı değil".
CountRecords readCountRecords(platform::Database &db, const QStringList &lines, const QString &columnList);

} // namespace vexa::stock

namespace vexa::framework {
class Progress;
}

namespace vexa::stock {

/// The open count an import adds its records to (the count document's
/// BakiyeHesap and SatirEkle).
class CountImportTarget
{
public:
    virtual ~CountImportTarget();
    /// BakiyeHesap: the balance of a stock and shelf at the count's depot
    /// and date.
    virtual double balance(const QString &stockCode, const QString &shelf) = 0;
    /// Sets the filling flag before the first record.
    virtual void fillingStarts() = 0;
    /// SatirEkle with the record's stock, shelf, serial and quantity, the
    /// balance, not stopping at a failed check and warning (a record of a
    /// stock and shelf already counted adds to that line).
    virtual void add(const CountRecord &record, double balance) = 0;
    /// After the last record: clears the filling flag, selects the first
    /// line and warns of a serial counted twice.
    virtual void fillingEnds() = 0;
};

class CountDocument;

/// The count document as an import's target: BakiyeHesap, SatirEkle not
/// stopping at a failed check and warning, the filling flag, and at the
/// end the first line and the warning of a serial counted twice (which
/// stops nothing here).
class CountDocumentImport final : public CountImportTarget
{
public:
    explicit CountDocumentImport(CountDocument &document) : m_document(document) {}
    double balance(const QString &stockCode, const QString &shelf) override;
    void fillingStarts() override;
    void add(const CountRecord &record, double balance) override;
    void fillingEnds() override;

private:
    CountDocument &m_document;
};

/// The import loop: the balance of every record's stock and shelf under
/// `progress` (a cancel adds nothing: framework::WorkCancelled), then
/// every record added. Gives the warnings of the reading and of the
/// adding, which are shown once, as one list, by showImportWarnings.
QStringList importCountRecords(CountImportTarget &target, const CountRecords &records, framework::Progress &progress);
/// Shows an import's warnings in one box ("Aktarım uyarıları"); none, no box.
void showImportWarnings(const QStringList &warnings);

} // namespace vexa::stock
