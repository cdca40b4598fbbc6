/*
 * Lets the serial numbers of one document line be entered in bulk. movementSerialLine or
 * countSerialLine turns the current record into a SerialEntryLine, and BulkSerialEntry copies that
 * line's rows out of the document's serial memory into its own dataset. Typing, SatirEkle and
 * generate change only this copy; save checks all of it and then replaces the line's rows in the
 * memory. The checks rely on core::refuse not returning, since nothing after a refusal stops the
 * method.
 */
#include "stock/serials/bulkserials.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "stock/serials/bulkserialsmessages.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;
using vexa::platform::Dataset;
using vexa::platform::SqlCondition;

namespace vexa::stock {

namespace {

const QString SerialColumn = u"SERINO"_s;
const QString NoteColumn = u"ACIKLAMA"_s;
const QString LineColumn = u"STHARREFNO"_s;
const QString WorkOrderColumn = u"UREFNO"_s;

/// The memory column that tells the line's rows.
QString lineRowsColumn(const SerialEntryLine &line)
{
    // A count line keeps the default key Refno, so its rows are told by STHARREFNO too, which then
    // holds the count line's REFNO.
    return line.key == SerialKey::Urefno ? WorkOrderColumn : LineColumn;
}

/// A serial as the tables compare it: Turkish case ignored, trailing blanks
/// never stored.
QString comparedSerial(const QString &serial)
{
    // Only trailing blanks go, so "ab1 " and "AB1" compare as equal while " AB1" with a leading
    // blank remains a different serial. The result serves comparison only; save stores the serial
    // as it was typed.
    QString stored = serial;
    while (stored.endsWith(u' '))
        stored.chop(1);
    return core::TurkceBuyukHarf(stored);
}

QString quoted(const QString &serial)
{
    return u'"' + serial + u'"';
}

} // namespace

bool SerialEntryLine::hasPicker() const
{
    return document == SerialDocument::Movement && key == SerialKey::Refno && !entry;
}

bool SerialEntryLine::hasMultiPick() const
{
    // Lines keyed by UREFNO always have entry set, so they need their own test beside !entry.
    return document == SerialDocument::Movement && (key == SerialKey::Urefno || !entry);
}

SqlCondition SerialEntryLine::stockCondition() const
{
    return serialStockCondition(stockCode, depot, BeforeLine{date, refNo});
}

std::optional<SerialEntryLine> movementSerialLine(const Dataset &lines, const QString &refField)
{
    SerialEntryLine line;
    // Any name other than UREFNO, in whatever case, counts as REFNO.
    line.key = refField.compare(WorkOrderColumn, Qt::CaseInsensitive) == 0 ? SerialKey::Urefno : SerialKey::Refno;
    line.refNo = lines.fieldByName(refField).asFloat();
    const double quantity = lines.fieldByName(u"MIKTAR"_s).asFloat();
    if (line.refNo <= 0 || quantity <= 0)
        return std::nullopt;
    // Fractions are cut off, not rounded: 2.7 asks for 2 serials.
    line.quantity = int(std::trunc(quantity));
    line.stockCode = lines.fieldByName(u"STOKKOD"_s).asString();
    // A work order's serials always enter: its product goes into stock.
    line.entry = line.key == SerialKey::Urefno || lines.fieldByName(u"GC"_s).asString() != u"C"_s;
    line.depot = lines.fieldByName(u"DEPOKOD"_s).asString();
    line.date = lines.fieldByName(u"TARIH"_s).asDateTime();
    return line;
}

std::optional<SerialEntryLine> countSerialLine(const Dataset &lines)
{
    SerialEntryLine line;
    // key and entry keep their defaults. Whatever asks about the direction has to look at the
    // document first, as hasPicker, hasMultiPick and checkStock do.
    line.document = SerialDocument::Count;
    line.refNo = lines.fieldByName(u"REFNO"_s).asFloat();
    const double quantity = lines.fieldByName(u"DEPOSAY"_s).asFloat();
    if (line.refNo <= 0 || quantity <= 0)
        return std::nullopt;
    line.quantity = int(std::trunc(quantity));
    line.stockCode = lines.fieldByName(u"STOKKOD"_s).asString();
    line.depot = lines.fieldByName(u"DEPOKOD"_s).asString();
    line.date = lines.fieldByName(u"TARIH"_s).asDateTime();
    return line;
}

QStringList generateSerials(const QString &start, int quantity)
{
    // For "ABC0100" and quantity 25 the width is 2 + 1 = 3, the prefix "ABC0" and the tail "100",
    // giving "ABC0100" to "ABC0124". A start no longer than the width has no prefix and is padded:
    // "7" with quantity 5 gives "07" to "11".
    const int width = int(QString::number(quantity).size()) + 1;
    const QString prefix = start.size() > width ? start.left(start.size() - width) : QString();
    const QString tail = start.mid(prefix.size());
    bool isNumber = !tail.isEmpty();
    // Tested digit by digit because toLongLong would also take a sign or surrounding blanks. The
    // tail is never longer than the width, at most 11 digits for an int quantity, so the
    // conversion cannot overflow.
    for (const QChar c : tail)
        isNumber = isNumber && c >= u'0' && c <= u'9';
    const qlonglong first = isNumber ? tail.toLongLong() : 0;
    QStringList serials;
    // The prefix stays outside the pattern, so a percent sign in it is not taken for a
    // placeholder. The width is a minimum: counting on from 999 gives the four digits 1000 and a
    // longer serial.
    for (int i = 0; isNumber && i < quantity; ++i)
        serials << prefix + QStringLiteral("%1").arg(first + i, width, 10, QLatin1Char('0'));
    return serials;
}

struct BulkSerialEntry::Private
{
    Private(core::Session &session, Dataset &memory, const SerialEntryLine &line)
        : session(session)
        , memory(memory)
        , line(line)
    {
    }

    void clearRows()
    {
        const platform::HeldControls held(rows);
        while (!rows.isEmpty()) {
            rows.first();
            rows.deleteRecord(Dataset::RowWrite::AlreadyStored);
        }
    }

    // UREFNO is not filled here, even for a work order. That has no effect on the memory, because
    // save writes both key columns from the line and takes only serial and note from these rows.
    void appendRow(const QString &serial, const QVariant &note)
    {
        rows.append();
        rows.fieldByName(LineColumn).setValue(line.refNo);
        rows.fieldByName(SerialColumn).setValue(serial);
        rows.fieldByName(NoteColumn).setValue(note);
        rows.post(Dataset::RowWrite::AlreadyStored);
    }

    /// The stock check of one serial, for a movement's line.
    void checkStock(const QString &serial) const
    {
        // A count line's entry flag is only the default, so there is no direction to check
        // against.
        if (line.document != SerialDocument::Movement)
            return;
        const bool inStock = isSerialInStock(session.DBConn, serial, line.stockCondition());
        if (line.entry && inStock)
            core::refuse(session, quoted(serial) + messages::SerialInStock);
        if (!line.entry && !inStock)
            core::refuse(session, quoted(serial) + messages::SerialNotInStock);
    }

    core::Session &session;
    // Held by reference, so the caller's memory dataset must outlive this object; the line is a
    // copy.
    Dataset &memory;
    SerialEntryLine line;
    platform::MemoryDataset rows;
};

BulkSerialEntry::BulkSerialEntry(core::Session &session, Dataset &memory, const SerialEntryLine &line)
    : d(std::make_unique<Private>(session, memory, line))
{
    // SAYIM_SNO has the columns of STOKHAR_SNO.
    defineSerialFields(session, d->rows);
    d->rows.open();
    // A memory that is not open yet has no rows to take over; save opens it when needed.
    if (!memory.isActive())
        return;
    const QString keyColumn = lineRowsColumn(line);
    const int key = memory.fieldByName(keyColumn).index();
    const platform::HeldControls held(d->rows);
    // Reading by record number leaves the current record of the memory where it is. A row with an
    // empty key column reads as 0 and cannot match, as the line functions only give keys above 0.
    for (int recNo = 1; recNo <= memory.recordCount(); ++recNo) {
        if (memory.valueAt(recNo, key).toDouble() != line.refNo)
            continue;
        d->rows.append();
        for (const QString &name : {LineColumn, SerialColumn, NoteColumn, WorkOrderColumn})
            d->rows.fieldByName(name).setValue(memory.valueAt(recNo, memory.fieldByName(name).index()));
        d->rows.post(Dataset::RowWrite::AlreadyStored);
    }
    d->rows.first();
}

BulkSerialEntry::~BulkSerialEntry() = default;

const SerialEntryLine &BulkSerialEntry::line() const
{
    return d->line;
}

platform::MemoryDataset &BulkSerialEntry::rows() const
{
    return d->rows;
}

QStringList BulkSerialEntry::serials() const
{
    QStringList serials;
    // Blank rows are included here, whereas save drops them.
    const int column = d->rows.fieldByName(SerialColumn).index();
    for (int recNo = 1; recNo <= d->rows.recordCount(); ++recNo)
        serials << d->rows.valueAt(recNo, column).toString();
    return serials;
}

void BulkSerialEntry::SatirEkle(const QString &serial)
{
    if (!serial.trimmed().isEmpty())
        d->appendRow(serial, QVariant());
}

void BulkSerialEntry::generate(const QString &start)
{
    if (start.trimmed().isEmpty())
        core::refuse(d->session, messages::NoStartSerial);
    const QStringList serials = generateSerials(start, d->line.quantity);
    if (serials.isEmpty())
        core::refuse(d->session, messages::BadStartSerial);
    const platform::HeldControls held(d->rows);
    // Reached only once the new run exists; clearing any earlier would lose the rows when the
    // start is refused.
    d->clearRows();
    for (const QString &serial : serials)
        d->appendRow(serial, QVariant());
    d->rows.first();
}

void BulkSerialEntry::save()
{
    Dataset &rows = d->rows;
    // A row still being edited is posted first, so that the pass below sees what was typed last.
    if (rows.state() == Dataset::State::Edit || rows.state() == Dataset::State::Insert)
        rows.post(Dataset::RowWrite::AlreadyStored);
    struct Row
    {
        QString serial;
        QVariant note;
    };
    // All checks run on this list, and the memory is not touched until the last of them has
    // passed.
    QList<Row> kept;
    const int serialColumn = rows.fieldByName(SerialColumn).index();
    const int noteColumn = rows.fieldByName(NoteColumn).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo) {
        const QString serial = rows.valueAt(recNo, serialColumn).toString();
        if (!serial.trimmed().isEmpty())
            kept.append({serial, rows.valueAt(recNo, noteColumn)});
    }
    // For a line of 5, no serials pass and clear the line, 3 are refused with their count, and 5
    // go on to the checks below.
    if (!kept.isEmpty() && kept.size() != d->line.quantity)
        core::refuse(d->session, messages::EnterQuantitySerials + messages::SerialsEntered + QString::number(kept.size()));
    QSet<QString> seen;
    for (const Row &row : kept) {
        // Compared in the folded form, so "ab1" after "AB1" is refused as a repeat before the
        // database is asked about it.
        const QString compared = comparedSerial(row.serial);
        if (seen.contains(compared))
            core::refuse(d->session, messages::SerialRepeated);
        seen.insert(compared);
        d->checkStock(row.serial);
    }

    Dataset &memory = d->memory;
    if (!memory.isActive())
        memory.open();
    const platform::HeldControls held(memory);
    const int key = memory.fieldByName(lineRowsColumn(d->line)).index();
    // Runs backwards because a deletion moves the later records down by one. Going forwards with
    // matches at 2 and 3, deleting 2 would turn 3 into 2 and the loop would step over it.
    for (int recNo = memory.recordCount(); recNo >= 1; --recNo) {
        if (memory.valueAt(recNo, key).toDouble() == d->line.refNo) {
            memory.setRecNo(recNo);
            memory.deleteRecord(Dataset::RowWrite::AlreadyStored);
        }
    }
    const bool byWorkOrder = d->line.key == SerialKey::Urefno;
    for (const Row &row : kept) {
        memory.append();
        memory.fieldByName(LineColumn).setValue(d->line.refNo);
        memory.fieldByName(SerialColumn).setValue(row.serial);
        memory.fieldByName(NoteColumn).setValue(row.note);
        // A work order's rows carry its key in both columns. Other rows get 0 here, so no work
        // order line picks them up as its own.
        memory.fieldByName(WorkOrderColumn).setValue(byWorkOrder ? d->line.refNo : 0.0);
        memory.post(Dataset::RowWrite::AlreadyStored);
    }
}

SerialListStatement BulkSerialEntry::lastSerials() const
{
    // The outer joins keep a serial whose invoice, delivery note, account or card is not found.
    // The order is by SERINO, so the 50 rows are the highest serials and not necessarily the
    // latest by date.
    return {u"SELECT N.SERINO, N.ACIKLAMA, S.TARIH, S.STOKKOD, S.FISTURU, S.MIKTAR, F.EVRAKNO AS FATNO, "
            "I.EVRAKNO AS IRSNO, K.FIRMA AS XFIRMA, T.CINSI AS XSTOKADI, T.SGRUP1, T.MARKA "
            "FROM STOKHAR_SNO N JOIN STOKHAR S ON S.REFNO = N.STHARREFNO "
            "LEFT OUTER JOIN STKFIS F ON F.FISNO = S.FISNO "
            "LEFT OUTER JOIN IRSM I ON I.FISNO = S.IFISNO "
            "LEFT OUTER JOIN KART K ON K.KODU = S.KODU "
            "LEFT OUTER JOIN STOK T ON T.STOKKOD = S.STOKKOD "
            "WHERE S.GC = 'G' AND S.STOKKOD = :STOKKOD ORDER BY N.SERINO DESC LIMIT 50"_s,
            {{u"STOKKOD"_s, d->line.stockCode}}};
}

SerialListStatement BulkSerialEntry::serialsInStock(const QString &containing) const
{
    // The text filter has to be added before the SQL and the parameters are taken, since both must
    // come from the same finished condition.
    SqlCondition condition = d->line.stockCondition();
    if (!containing.trimmed().isEmpty())
        condition = condition && SqlCondition::contains(u"N.SERINO"_s, containing);
    return {serialsInStockSql(condition), condition.params()};
}

} // namespace vexa::stock
