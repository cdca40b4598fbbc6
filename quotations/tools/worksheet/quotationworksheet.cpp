/*
 * Keeps one worksheet, the TEKLIFHH rows sharing a FISNO, in memory between loading and saving.
 * SorguAc reads the rows and locks their number, edits go to the memory dataset, and TempKaydet
 * writes them back in one transaction. A number of 0 means not saved yet: there is nothing to
 * lock, and the first save draws the number. Two shared flags steer the dataset's handlers:
 * filling keeps the stock and change handlers quiet during the class's own writes, and changed
 * records that a save is due.
 */
#include "quotations/tools/worksheet/quotationworksheet.h"

#include "quotations/tools/worksheet/worksheetimport.h"
#include "quotations/tools/worksheet/worksheetmessages.h"
#include "quotations/tools/worksheet/worksheetstock.h"

#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/locks/recordkeylock.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "framework/forms/lineswriter.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "printing/excel/workbookfield.h"
#include "printing/excel/workbookreader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString Table = u"TEKLIFHH"_s;
const QString Fisno = u"FISNO"_s;
const QString Stokkod = u"STOKKOD"_s;
const QString Aciklama = u"ACIKLAMA"_s;
const QString LineBreaks = u"\r\n\r\n"_s;

} // namespace

struct QuotationWorksheet::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , writer(s.DBConn, {Table, {Fisno}, u"SIRANO"_s})
    {
    }

    core::Session &session;
    platform::MemoryDataset lines;
    framework::LinesWriter writer;
    double number = 0;
    QString title;
    std::unique_ptr<core::RecordKeyLock> lock;
    /// Held while the worksheet writes its own values into the lines.
    bool filling = false;
    bool changed = false;
};

QuotationWorksheet::QuotationWorksheet(core::Session &session)
    : d(std::make_unique<Private>(session))
{
    // The fields must exist before bindHandlers runs, because it looks up STOKKOD to attach its
    // change handler.
    core::AlanlariOlustur(session, Table, d->lines);
    d->lines.open();
    bindHandlers();
}

QuotationWorksheet::~QuotationWorksheet() = default;

void QuotationWorksheet::bindHandlers()
{
    platform::DatasetEvents &events = d->lines.events();
    // tmpNewRecord
    events.onNewRecord = [this](platform::Dataset &line) {
        // The reference drawn for the line also serves as its first SIRANO: a counter value of 57
        // gives 57 in both, so the line sorts after those with lower numbers.
        const double refno = core::NoAl(d->session, u"TEKLIFHHREFNO"_s, Table, u"REFNO"_s);
        line.fieldByName(u"REFNO"_s).setValue(refno);
        line.fieldByName(u"SIRANO"_s).setValue(qint64(refno));
        line.fieldByName(Fisno).setValue(d->number);
        line.fieldByName(u"MIKTAR"_s).setValue(0);
        line.fieldByName(u"BCARPAN"_s).setValue(1);
        line.fieldByName(Aciklama).setValue(d->title);
    };
    // The grid leaves a worksheet another holds alone; the program's own
    // changes are refused with the holder before they start.
    events.beforeEdit = [this](platform::Dataset &) {
        if (!editable())
            throw platform::Abort();
    };
    // Only changes from outside count; posts made while filling is set leave the changed flag
    // alone.
    const auto counted = [this](platform::Dataset &) {
        if (!d->filling)
            d->changed = true;
    };
    events.afterPost = counted;
    events.afterDelete = counted;
    // Reading and importing write STOKKOD too, but under filling; without the test each such write
    // would replace the row's own values with those of the stock.
    d->lines.fieldByName(Stokkod).setOnChange([this](platform::Field &code) {
        if (!d->filling)
            fillStock(code.asString());
    });
}

platform::MemoryDataset &QuotationWorksheet::lines() const
{
    return d->lines;
}

double QuotationWorksheet::number() const
{
    return d->number;
}

const QString &QuotationWorksheet::title() const
{
    return d->title;
}

void QuotationWorksheet::setTitle(const QString &title)
{
    if (title == d->title)
        return;
    // The lines do not get the new title here: TempKaydet copies it into them, and until then only
    // new lines carry it.
    d->title = title;
    d->changed = true;
}

bool QuotationWorksheet::editable() const
{
    // An unsaved worksheet has no number others could hold, so it is editable without a lock; a
    // numbered one needs the lock to be held by this object.
    return d->number <= 0 || (d->lock && d->lock->held());
}

const QString &QuotationWorksheet::holder() const
{
    static const QString none;
    return d->lock ? d->lock->holder() : none;
}

bool QuotationWorksheet::hasChanges() const
{
    // A line still being edited has not reached afterPost, so it is asked for separately.
    return d->changed || d->lines.hasUnsavedRecord();
}

void QuotationWorksheet::requireEditable() const
{
    if (!editable())
        core::refuse(d->session, messages::WorksheetHeldBy + holder());
}

void QuotationWorksheet::lockNumber(double number)
{
    // The old lock is released before the new one is requested, so opening the same number again
    // does not run into this object's own lock. A number of 0 only releases.
    d->lock.reset();
    if (number > 0)
        d->lock = std::make_unique<core::RecordKeyLock>(d->session, Table, Fisno, number);
}

void QuotationWorksheet::SorguAc(double number)
{
    // The number asked for wins, then the one in the user's file, then the highest in the table.
    // With 0 passed and 1204 in the file, 1204 is read.
    double wanted = number > 0 ? number : FisNoTxtAl();
    if (wanted <= 0)
        wanted = d->session.DBConn.scalar(u"SELECT MAX(FISNO) FROM TEKLIFHH"_s).toDouble();
    lockNumber(0);
    // At 0 editable() is true, so beforeEdit cannot abort the reading. It also stays 0 when no
    // rows are found, which leaves an empty, unsaved worksheet.
    d->number = 0;
    {
        const invoicing::NoChangeScope quiet(d->filling);
        d->writer.read({wanted}, d->lines);
    }
    d->title.clear();
    d->changed = false;
    if (d->lines.isEmpty())
        return;
    d->number = wanted;
    d->title = d->lines.fieldByName(Aciklama).asString();
    lockNumber(wanted);
}

void QuotationWorksheet::newWorksheet()
{
    lockNumber(0);
    d->lines.close();
    d->lines.open();
    d->number = 0;
    d->title.clear();
    d->changed = false;
}

bool QuotationWorksheet::TempKaydet()
{
    if (d->title.trimmed().isEmpty()) {
        core::UyariGoster(messages::WorksheetTitleMissing);
        return false;
    }
    requireEditable();
    platform::MemoryDataset &lines = d->lines;
    // Posting brings the line being edited into the rows before they are gone through and written.
    if (lines.isEditing())
        lines.post();
    {
        const invoicing::NoChangeScope quiet(d->filling);
        const platform::Bookmark place = lines.bookmark();
        const int title = lines.fieldByName(Aciklama).index();
        // The title is stored in every line, so it is brought up to date in all of them; lines
        // that already have it are skipped. Record numbers start at 1.
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
            if (lines.valueTextAt(recNo, title) == d->title)
                continue;
            lines.setRecNo(recNo);
            lines.edit();
            lines.field(title).setValue(d->title);
            lines.post();
        }
        lines.gotoBookmark(place);
    }
    double saved = d->number;
    try {
        platform::Transaction tx(d->session.DBConn);
        // A new worksheet takes its number here, once: a failed save gives
        // it back with the rollback, and the next save takes it again.
        if (saved <= 0 && !lines.isEmpty())
            saved = core::NoAl(d->session, u"TEKLIFHHFISNO"_s, Table, Fisno);
        if (saved > 0)
            d->writer.write({saved}, lines);
        tx.commit();
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "Ön hazırlık kaydedilemedi:" << e.details();
        core::UyariGoster(messages::WorksheetNotSaved + LineBreaks + e.text());
        return false;
    } catch (const platform::UserError &e) {
        core::UyariGoster(messages::WorksheetNotSaved + LineBreaks + e.text());
        return false;
    }
    // The number reaches the object and its lines only after the commit, so a failed save leaves
    // the worksheet unnumbered. The lock comes before the edits below: once the number is
    // positive, beforeEdit aborts unless the lock is held.
    if (d->number <= 0 && saved > 0) {
        d->number = saved;
        lockNumber(saved);
        const invoicing::NoChangeScope quiet(d->filling);
        const platform::Bookmark place = lines.bookmark();
        for (lines.first(); !lines.eof(); lines.next()) {
            lines.edit();
            lines.fieldByName(Fisno).setValue(saved);
            lines.post();
        }
        lines.gotoBookmark(place);
    }
    d->changed = false;
    core::MesajGoster(messages::WorksheetSaved, u"Uyarı"_s, core::MesajTipi::Tamam);
    return true;
}

// A line being edited is cancelled, not posted, as it is about to go. An unsaved worksheet needs
// no database work. If the delete fails, the lines and the number stay as they were.
bool QuotationWorksheet::remove()
{
    requireEditable();
    if (d->lines.isEditing())
        d->lines.cancel();
    if (d->number > 0) {
        try {
            platform::Transaction tx(d->session.DBConn);
            d->writer.remove({d->number});
            tx.commit();
        } catch (const platform::DbError &e) {
            qWarning().noquote() << "Ön hazırlık silinemedi:" << e.details();
            core::UyariGoster(messages::WorksheetNotDeleted + LineBreaks + e.text());
            return false;
        }
    }
    core::MesajGoster(messages::WorksheetDeleted, u"Uyarı"_s, core::MesajTipi::Tamam);
    // With 0 the next worksheet is looked for by the usual order: the user's file, then the
    // highest number left.
    SorguAc(0);
    return true;
}

void QuotationWorksheet::deleteLine()
{
    requireEditable();
    if (!d->lines.isEmpty())
        d->lines.deleteRecord();
}

bool QuotationWorksheet::KayitTasi(invoicing::LineMove direction)
{
    requireEditable();
    const bool moved = invoicing::KayitTasi(d->lines, d->filling, direction);
    // The move runs with the filling flag handed to it, so the change is recorded here, and only
    // if a line really moved.
    if (moved)
        d->changed = true;
    return moved;
}

void QuotationWorksheet::edtcolumn_exit(const QString &field, const QString &value)
{
    if (field.compare(Stokkod, Qt::CaseInsensitive) != 0)
        return;
    requireEditable();
    platform::MemoryDataset &lines = d->lines;
    if (lines.isEmpty())
        return;
    if (!lines.isEditing())
        lines.edit();
    platform::Field &code = lines.fieldByName(Stokkod);
    // A different code fills the stock through the field's change handler, and the line stays in
    // edit. For an unchanged code the stock is read again directly and the line is posted.
    if (code.asString() != value) {
        code.setValue(value);
        return;
    }
    fillStock(value);
    lines.post();
}

void QuotationWorksheet::fillStock(const QString &code)
{
    platform::Database &db = d->session.DBConn;
    const invoicing::NoChangeScope quiet(d->filling);
    writeStock(d->lines, readWorksheetStock(db, code), false);
    // A blank code has no equivalents (STOKR rows without a stock are none's).
    const QList<StockEquivalent> equivalents
        = code.trimmed().isEmpty() ? QList<StockEquivalent>{} : equivalentsOf(db, code, EquivalentSlots);
    // Every slot is written, not just those found: with one equivalent, slot 1 takes at(0) and any
    // later slot is passed nullopt.
    for (int slot = 1; slot <= EquivalentSlots; ++slot)
        writeEquivalent(d->lines, slot,
                        slot <= equivalents.size() ? std::optional(equivalents.at(slot - 1)) : std::nullopt);
}

void QuotationWorksheet::importSheet(const printing::WorkbookReader &sheet, const QString &layout)
{
    requireEditable();
    platform::MemoryDataset &lines = d->lines;
    const QList<platform::Field *> fields = worksheetLayoutFields(layout, lines);
    // All number cells are checked before the first line is appended, so a sheet the check refuses
    // adds no lines. Row 1 is not read: a rowCount of 4 gives three lines. Column n belongs to
    // fields.at(n - 1).
    for (int row = 2; row <= sheet.rowCount(); ++row)
        for (int column = 1; column <= fields.size(); ++column)
            if (printing::takesNumber(fields.at(column - 1)->type()))
                printing::checkNumberCell(sheet, row, column, fields.at(column - 1)->name());

    if (lines.isEditing())
        lines.post();
    platform::Database &db = d->session.DBConn;
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        lines.append();
        {
            // The scope covers the cell values and matchEquivalent but not the post, so the stock
            // handler stays quiet while the line still counts as a change.
            const invoicing::NoChangeScope quiet(d->filling);
            for (int column = 1; column <= fields.size(); ++column) {
                platform::Field &field = *fields.at(column - 1);
                field.setValue(printing::cellValue(sheet, row, column, field.type()));
            }
            matchEquivalent(db, lines);
        }
        lines.post();
    }
    if (!lines.isEmpty())
        lines.first();
}


QString QuotationWorksheet::numberFile() const
{
    // The user's code begins the file name, so each user has a remembered number of their own in
    // SistemYolu.
    return QDir(d->session.SistemYolu).filePath(d->session.KullaniciKodu + u"DefTekHaz.txt"_s);
}

// Only the first line is read. A missing file, a text that is no number, or a value of 0 or less
// gives 0, on which SorguAc turns to the table.
double QuotationWorksheet::FisNoTxtAl() const
{
    QFile file(numberFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    bool ok = false;
    const double number = QString::fromUtf8(file.readLine()).trimmed().toDouble(&ok);
    return ok && number > 0 ? number : 0;
}

// The previous content is replaced. An unsaved worksheet writes 0, which FisNoTxtAl reads as no
// number. A file that cannot be opened is only logged, so the caller goes on.
void QuotationWorksheet::FisNoTxtSave() const
{
    QFile file(numberFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qWarning().noquote() << "Ön hazırlık numarası yazılamadı:" << file.fileName() << file.errorString();
        return;
    }
    QTextStream(&file) << QString::number(qint64(d->number)) << '\n';
}

} // namespace vexa::quotations
