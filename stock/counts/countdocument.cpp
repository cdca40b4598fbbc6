/*
 * Holds one stock count in three datasets, header, lines and serials, and moves it between entry
 * and database. Quantities enter through SatirEkle, which merges them by stock and shelf; load
 * replaces the content of memory with what is stored. A save checks everything in checkRecord,
 * then writeRecord deletes the stored lines and inserts those in memory, and recordCommitted
 * clears the mark of change. The flags `filling` and `insertable` tell the line handlers whether
 * the program or the user is at work. Serials belong to a line by its REFNO, so that key is given
 * as soon as a line is appended.
 */
#include "stock/counts/countdocument.h"

#include "core/counters/counterlock.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/heldbackhandlers.h"
#include "framework/forms/modellines.h"
#include "framework/progress/progress.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "stock/checks/stockchecks.h"
#include "stock/checks/stockrights.h"
#include "stock/counts/countmessages.h"
#include "stock/serials/serialnumbers.h"
#include "stock/stockmessages.h"
#include "treasury/rates/rates.h"

#include <QScopedValueRollback>
#include <QSet>
#include <optional>

namespace vexa::stock {

using namespace Qt::StringLiterals;
using platform::Dataset;
using platform::Field;
using platform::SqlCondition;

namespace {

const QString Fisno = u"FISNO"_s;
const QString Refno = u"REFNO"_s;
const QString Stokkod = u"STOKKOD"_s;
const QString Rafkodu = u"RAFKODU"_s;
const QString Depokod = u"DEPOKOD"_s;
const QString Tarih = u"TARIH"_s;
// Counted quantity, balance on record and their difference, DEPOSAY less DEPOMIK: 8 counted
// against a balance of 10 gives -2, a shortage.
const QString Deposay = u"DEPOSAY"_s;
const QString Depomik = u"DEPOMIK"_s;
const QString Depofark = u"DEPOFARK"_s;
const QString Fiyat = u"FIYAT"_s;
const QString Dovkod = u"DOVKOD"_s;
const QString Dovkur = u"DOVKUR"_s;
const QString Tutar = u"TUTAR"_s;
const QString TutarTL = u"TUTARTL"_s;
const QString Stokadi = u"STOKADI"_s;

// The lock a save holds from its depot test to its commit, so that the
// second of two saves of one depot tests after the first has stored.
const QString DepotLock = u"SAYIMM:DEPOKOD"_s;

QString quoted(const QString &code)
{
    return u"\""_s + code + u"\""_s;
}

// What a count line takes of its stock card.
struct Card
{
    QString STOKKOD;
    QString CINSI;
    QString BIRIM;
    double GIRFIYAT = 0;
    QString GIRPCNS;
};

// The card of `code`. The column compares as every code does, letter case
// ignored with the Turkish pairs ("ısparta" finds "ISPARTA", "isparta" does
// not), and its key holds one card of those that compare equal.
std::optional<Card> findCard(platform::Database &db, const QString &code)
{
    platform::Query q(db, u"SELECT STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    q.bind(Stokkod, code).exec();
    if (!q.next())
        return std::nullopt;
    return Card{q.text(Stokkod), q.text(u"CINSI"_s), q.text(u"BIRIM"_s), q.number(u"GIRFIYAT"_s), q.text(u"GIRPCNS"_s)};
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A code as it is bound and compared: trimmed, and never NULL.
QString codeValue(const QString &code)
{
    const QString trimmed = code.trimmed();
    // The shelf is compared with COALESCE(RAFKODU, ''). A NULL on the other side would match no
    // row, so a stock without shelf would seem to have no balance; an empty text finds its
    // movements.
    return trimmed.isNull() ? u""_s : trimmed;
}

// The rate of a count line's price currency at the count's date: 1 for the
// local currency and for none.
double rateOf(core::Session &session, const QString &currency, const QDate &day)
{
    return isBlank(currency) ? 1 : treasury::KurAlYakin(session, currency.trimmed(), day);
}

} // namespace

double SayimBakiyeAl(platform::Database &db, const QString &stockCode, const QString &depot, const QString &shelf,
                     const QDate &day)
{
    if (isBlank(stockCode))
        return 0;
    // BCARPAN brings each movement to base units: an entry of 2 at a factor of 12 and an exit of 5
    // at a factor of 1 give 24 - 5 = 19. A movement with another GC yields NULL, which SUM skips,
    // and the outer COALESCE makes 0 of a sum over no rows.
    QString sql = u"SELECT COALESCE(SUM(CASE WHEN GC = 'G' THEN MIKTAR * BCARPAN WHEN GC = 'C' THEN -MIKTAR * BCARPAN END), 0) "
                  "FROM STOKHAR WHERE STOKKOD = :STOKKOD AND TARIH < :TARIH AND COALESCE(RAFKODU, '') = :RAFKODU"_s;
    // The date is bound as the day after with a strict "less than", so movements at any hour of
    // `day` are included: a count of 5 March takes all that lies before 6 March.
    platform::SqlParams params{{Stokkod, stockCode},
                               {Tarih, platform::civilDateTime(day.addDays(1))},
                               {Rafkodu, codeValue(shelf)}};
    if (!isBlank(depot)) {
        sql += u" AND DEPOKOD = :DEPOKOD"_s;
        params.append({Depokod, depot});
    }
    return db.scalar(sql, params).toDouble();
}

// The two updaters are built once from the tables SAYIMM and SAYIM and serve every later write.
// The line fields must exist before the handlers are bound, since those look fields up by name.
CountDocument::CountDocument(core::Session &session, Dataset &header, platform::MemoryDataset &lines,
                             platform::MemoryDataset &serials)
    : m_session(session)
    , m_header(header)
    , m_lines(lines)
    , m_serials(serials)
    , m_headerRow(core::UpdateSQLOlusturConn(u"SAYIMM"_s, session.DBConn).updater())
    , m_lineRow(core::UpdateSQLOlusturConn(u"SAYIM"_s, session.DBConn).updater())
{
    core::AlanlariOlusturConn(session, u"SAYIM"_s, lines, session.DBConn);
    // Added on top of the table's fields, for display: load fills it by a subquery on STOK,
    // SatirEkle from the card it found.
    lines.addField(Stokadi, platform::FieldType::Text, 50).setLabel(u"Stok Adı"_s);
    defineSerialFields(session, serials);
    bindHandlers();
}

CountDocument::~CountDocument() = default;

// Posts and deletes by the user mark the count as changed. While the program fills the lines the
// handlers keep still, and the routine that fills decides itself whether the mark is set, as
// SatirEkle does, or cleared, as load does.
void CountDocument::bindHandlers()
{
    platform::DatasetEvents &events = m_lines.events();
    events.onNewRecord = [this](Dataset &) { newLine(); };
    events.afterPost = [this](Dataset &) {
        if (!filling)
            m_linesChanged = true;
    };
    events.afterDelete = [this](Dataset &) {
        if (!filling)
            m_linesChanged = true;
    };
}

double CountDocument::fisno() const
{
    // 0 stands for "no count"; load relies on it and reads lines for keys from 1 upwards.
    return m_header.isActive() && !m_header.isEmpty() ? m_header.fieldByName(Fisno).asFloat() : 0;
}

QString CountDocument::depot() const
{
    return m_header.isActive() && !m_header.isEmpty() ? m_header.fieldByName(Depokod).asString().trimmed() : QString();
}

QDate CountDocument::date() const
{
    const Field &tarih = m_header.fieldByName(Tarih);
    // Without a row or a date the working date stands in, so the balance and rate lookups have a
    // day to go by.
    return m_header.isActive() && !m_header.isEmpty() && !tarih.isNull() ? tarih.asDateTime().date() : m_session.Bugun;
}

void CountDocument::warn(const QString &text)
{
    if (m_collected)
        m_collected->append(text);
    else
        core::UyariGoster(text);
}

void CountDocument::newCount()
{
    m_header.fieldByName(Fisno).setValue(core::NoAl(m_session, u"SAYIMFIS"_s, u"SAYIMM"_s, Fisno));
    // The server's working day, not the workstation's clock.
    m_header.fieldByName(Tarih).setValue(platform::civilDateTime(m_session.Bugun));
    // No line is stored under the new key yet, so this empties the lines and serials of the count
    // shown before and clears the mark of change.
    load();
}

void CountDocument::newLine()
{
    // Rows that load fills in bring their own key and values; defaults here would use up a number
    // from the counter for each.
    if (filling)
        return;
    // Ends an append that did not come from SatirEkle, without a message.
    if (!insertable)
        throw platform::Abort();
    Dataset &l = m_lines;
    l.fieldByName(Fisno).setValue(fisno());
    // Taken at the append, not at the save, because the serials entered for this line refer to it
    // by this number right away.
    l.fieldByName(Refno).setValue(core::NoAl(m_session, u"SAYIMREFNO"_s, u"SAYIM"_s, Refno));
    // A first copy of the header's depot and date. Both may still change in the header, so
    // checkRecord writes them to all lines again before a save.
    l.fieldByName(Depokod).setValue(m_header.fieldByName(Depokod).value());
    l.fieldByName(Tarih).setValue(m_header.fieldByName(Tarih).value());
    for (const QString &zero : {Fiyat, Tutar, TutarTL, Depofark, Deposay})
        l.fieldByName(zero).setValue(0);
}

void CountDocument::load()
{
    // Restored on every way out, also when the query throws, so the handlers cannot stay switched
    // off.
    const QScopedValueRollback quiet(filling, true);
    platform::MemoryDataset &l = m_lines;
    // Asked before the lines go: a read that fails leaves them shown.
    std::optional<platform::Query> q;
    if (const double key = fisno(); key >= 1) {
        q.emplace(m_session.DBConn,
                  u"SELECT SAYIM.*, (SELECT CINSI FROM STOK WHERE STOK.STOKKOD = SAYIM.STOKKOD) AS STOKADI "
                  "FROM SAYIM WHERE FISNO = :FISNO ORDER BY REFNO"_s);
        q->bind(Fisno, key).exec();
    }
    framework::fillLinesFrom(l, q ? &*q : nullptr, true, [](platform::Dataset &) {});
    // Must follow the filling of the lines, as the serials are read for the lines now in memory.
    SayimSeriNoYukle(m_session, m_serials, m_lines, SerialLines::All);
    // Earlier edits may have set the mark, and the lines now equal what is stored.
    m_linesChanged = false;
}

void CountDocument::BakiyeHesap(const QString &stockCode, const QString &shelf, double counted, double &balance,
                                double &difference)
{
    // Set first, so that both early returns hand back defined values.
    balance = 0;
    difference = 0;
    if (isBlank(stockCode))
        return;
    const std::optional<Card> card = findCard(m_session.DBConn, stockCode.trimmed());
    if (!card)
        return;
    // The lookup uses the code as the card spells it, not as it was typed. With a balance of 10
    // and 12 counted the difference is 2, a surplus.
    balance = SayimBakiyeAl(m_session.DBConn, card->STOKKOD, depot(), shelf, date());
    difference = counted - balance;
}

// All checks come before the first change to a dataset, so a stop through `stopOnFailure` leaves
// the count untouched. Without it the routine goes on, but `result` stays false, so the caller
// learns of the problem although the line was added. `warnings` governs the messages about the
// shelf and about a line already entered; an unknown stock and a negative quantity are told in
// either case.
bool CountDocument::SatirEkle(const QString &stockCode, const QString &shelfCode, const QString &serial, double quantity,
                              double balance, bool stopOnFailure, bool warnings)
{
    const QString typed = stockCode.trimmed();
    const QString shelf = codeValue(shelfCode);
    if (typed.isEmpty())
        return true;
    bool result = true;
    const std::optional<Card> card = findCard(m_session.DBConn, typed);
    if (!card) {
        warn(quoted(typed) + messages::CountStockNotFound);
        result = false;
        if (stopOnFailure)
            return false;
    }
    // From here on the card's spelling is used, which lets the exact comparison below find a line
    // that was typed in other letter case.
    const QString code = card ? card->STOKKOD : typed;

    if (!RafKoduKontrol(m_session, shelf, warnings ? core::Notify::Show : core::Notify::Silent)) {
        result = false;
        if (stopOnFailure)
            return false;
    }

    // The line of this stock and shelf, if the count has one.
    int existing = 0;
    // The search reads by record number, counted from 1, so 0 in `existing` can mean "none". A
    // line matches when both stock and shelf are equal: the same stock on another shelf gets a
    // line of its own.
    const int stokkod = m_lines.fieldByName(Stokkod).index();
    const int rafkodu = m_lines.fieldByName(Rafkodu).index();
    for (int rec = 1; m_lines.isActive() && rec <= m_lines.recordCount(); ++rec)
        if (m_lines.valueAt(rec, stokkod).toString().trimmed() == code
            && m_lines.valueAt(rec, rafkodu).toString().trimmed() == shelf) {
            existing = rec;
            break;
        }
    // This warning does not make the result false; the quantity is still added to the line found.
    if (existing && warnings)
        warn(quoted(code) + messages::CountShelfOfStock + quoted(shelf) + messages::CountAlreadyEntered);

    if (quantity < 0) {
        warn(quoted(code) + messages::CountNegative);
        result = false;
        if (stopOnFailure)
            return false;
        // The line is still written, with nothing added to its count.
        quantity = 0;
    }

    // The lines are stored as part of the header's record, so the header goes into edit state
    // along with them.
    if (!m_header.isEditing())
        m_header.edit();
    if (!m_lines.isActive())
        m_lines.open();
    // A line still open is posted before the cursor moves to another record.
    if (m_lines.isEditing())
        m_lines.post();
    {
        // A caller may have `filling` set. It has to be off for the append, or newLine would
        // return early and the line would lack its REFNO and defaults; `insertable` keeps newLine
        // from aborting. Both regain their former values at the end of the block.
        const QScopedValueRollback quiet(filling, false);
        const QScopedValueRollback appending(insertable, true);
        if (existing) {
            m_lines.setRecNo(existing);
            m_lines.edit();
        } else {
            m_lines.append();
        }
    }
    // Keeps the handlers quiet while the fields are set one after another and posted. The mark of
    // change is therefore set by hand below.
    const QScopedValueRollback quiet(filling, true);
    Dataset &l = m_lines;
    l.fieldByName(Stokkod).setValue(code);
    l.fieldByName(Rafkodu).setValue(shelf);
    // The count adds up while the balance is replaced. A line with 5 counted that gets 3 more
    // holds 8; with a `balance` of 10 its difference becomes -2, not a sum of two differences.
    l.fieldByName(Deposay).setValue(l.fieldByName(Deposay).asFloat() + quantity);
    l.fieldByName(Depomik).setValue(balance);
    // Without a card the name, unit, price and currency are left alone, so a new line of an
    // unknown stock keeps the price 0 set by newLine.
    if (card) {
        l.fieldByName(Stokadi).setValue(card->CINSI);
        l.fieldByName(u"BIRIM"_s).setValue(card->BIRIM);
        l.fieldByName(Fiyat).setValue(card->GIRFIYAT);
        // A card without price currency is taken as priced in the local one.
        const QString currency = isBlank(card->GIRPCNS) ? m_session.slot<core::Formats>().DovKod1 : card->GIRPCNS.trimmed();
        l.fieldByName(Dovkod).setValue(currency);
        if (!isBlank(currency))
            l.fieldByName(Dovkur).setValue(rateOf(m_session, currency, date()));
    }
    // Needs count, balance, price and rate in place, and runs before the post so that its results
    // are stored with them.
    recomputeLine();
    l.post();
    m_linesChanged = true;
    // The line is posted and still the current record, so its REFNO can be read for the serial. A
    // serial is appended at each call, also when the quantity joined an existing line; a repeated
    // one is caught later by repeatedSerial.
    if (!isBlank(serial)) {
        if (!m_serials.isActive())
            m_serials.open();
        m_serials.append();
        m_serials.fieldByName(u"STHARREFNO"_s).setValue(l.fieldByName(Refno).value());
        m_serials.fieldByName(u"SERINO"_s).setValue(serial.trimmed());
        m_serials.fieldByName(u"ACIKLAMA"_s).setValue(QString());
        m_serials.fieldByName(u"UREFNO"_s).setValue(0);
        m_serials.post();
    }
    return result;
}

void CountDocument::recomputeLine()
{
    Dataset &l = m_lines;
    if (!l.isActive() || l.isEmpty())
        return;
    // A caller that is already editing, such as SatirEkle, keeps control of the post; otherwise
    // the routine opens and posts the line itself.
    const bool editing = l.isEditing();
    if (!editing)
        l.edit();
    const double difference = l.fieldByName(Deposay).asFloat() - l.fieldByName(Depomik).asFloat();
    const double price = l.fieldByName(Fiyat).asFloat();
    const double rate = l.fieldByName(Dovkur).asFloat();
    const QString currency = l.fieldByName(Dovkod).asString().trimmed();
    const QString local = m_session.slot<core::Formats>().DovKod1.trimmed();
    l.fieldByName(Depofark).setValue(difference);
    l.fieldByName(Tutar).setValue(difference * price);
    // Local prices need no rate. For others, a difference of -2 at price 5 and rate 30 gives TUTAR
    // -10 and TUTARTL -300. Without a positive rate TUTARTL keeps the value it had.
    if (currency.compare(local, Qt::CaseInsensitive) == 0)
        l.fieldByName(TutarTL).setValue(price * difference);
    else if (rate > 0)
        l.fieldByName(TutarTL).setValue(price * difference * rate);
    if (!editing)
        l.post();
}

// A count not yet stored is unsaved even without edits. Changes to the lines are known from
// m_linesChanged, which load and recordCommitted clear.
bool CountDocument::unsaved() const
{
    return m_header.state() == Dataset::State::Insert || m_header.isModified() || m_linesChanged;
}

void CountDocument::addZeroCounts(framework::Progress &progress)
{
    // The new lines go straight to the database and load then replaces the lines in memory, which
    // would drop changes not yet saved.
    if (unsaved())
        core::refuse(m_session, messages::CountSaveFirst);
    const QString depotCode = depot();
    const QDate day = date();
    platform::Database &db = m_session.DBConn;
    // Opened before the balances are read and committed after the last insert, so that a cancel or
    // an error on the way keeps none of the new lines.
    platform::Transaction tx(db);
    // The balances in base units of each stock card and shelf at the depot
    // that no line of a count of the depot holds.
    platform::Query q(db, u"SELECT H.STOKKOD, COALESCE(H.RAFKODU, '') AS RAFKODU, S.BIRIM, S.GIRFIYAT, S.GIRPCNS, "
                          "SUM(CASE WHEN H.GC = 'G' THEN H.MIKTAR * H.BCARPAN ELSE 0 END) "
                          "- SUM(CASE WHEN H.GC = 'C' THEN H.MIKTAR * H.BCARPAN ELSE 0 END) AS BAKIYE "
                          "FROM STOKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                          "WHERE H.DEPOKOD = :DEPOKOD AND H.TARIH < :TARIH AND NOT EXISTS (SELECT 1 FROM SAYIM C "
                          "WHERE C.DEPOKOD = :SAYIMDEPO AND C.STOKKOD = H.STOKKOD AND COALESCE(C.RAFKODU, '') = COALESCE(H.RAFKODU, '')) "
                          "GROUP BY H.STOKKOD, COALESCE(H.RAFKODU, ''), S.BIRIM, S.GIRFIYAT, S.GIRPCNS "
                          "ORDER BY H.STOKKOD, COALESCE(H.RAFKODU, '')"_s);
    // The day after is bound, as in SayimBakiyeAl, so the count's own day is included. The depot
    // is bound twice, once for the movements and once for the count lines that rule a shelf out.
    q.bind(Depokod, depotCode).bind(Tarih, platform::civilDateTime(day.addDays(1))).bind(u"SAYIMDEPO"_s, depotCode).exec();
    struct Zero
    {
        QString STOKKOD, RAFKODU, BIRIM, GIRPCNS;
        double GIRFIYAT, BAKIYE;
    };
    // The rows are collected and the query finished before the first insert; their number also
    // gives the progress its total.
    QList<Zero> zeros;
    while (q.next()) {
        const double balance = q.number(u"BAKIYE"_s);
        // A balance that is 0 but for the sum's rounding is no balance.
        if (qAbs(balance) < 1e-9)
            continue;
        zeros.append({q.text(Stokkod), q.text(Rafkodu), q.text(u"BIRIM"_s), q.text(u"GIRPCNS"_s),
                      q.number(u"GIRFIYAT"_s), balance});
    }
    q.finish();

    progress.setTotal(zeros.size());
    progress.setText(u"Sayılmayanlar ekleniyor"_s);
    // A single dataset with SAYIM's fields serves as the carrier for the inserts; the lines on
    // show are not touched until load.
    platform::MemoryDataset row;
    core::AlanlariOlusturConn(m_session, u"SAYIM"_s, row, db);
    row.open();
    const QDateTime stamp = m_header.fieldByName(Tarih).asDateTime();
    for (const Zero &z : zeros) {
        const double rate = rateOf(m_session, z.GIRPCNS, day);
        row.append();
        row.fieldByName(Refno).setValue(core::NoAl(m_session, u"SAYIMREFNO"_s, u"SAYIM"_s, Refno));
        row.fieldByName(Fisno).setValue(fisno());
        row.fieldByName(Stokkod).setValue(z.STOKKOD);
        row.fieldByName(Rafkodu).setValue(z.RAFKODU);
        row.fieldByName(Depokod).setValue(depotCode);
        row.fieldByName(Tarih).setValue(stamp);
        row.fieldByName(Depomik).setValue(z.BAKIYE);
        row.fieldByName(Deposay).setValue(0);
        // Nothing was counted, so the difference is 0 less the balance: a balance of 4 at price 5
        // and rate 1 gives -4 and amounts of -20. A negative balance of -4 turns into a surplus of
        // 4.
        row.fieldByName(Depofark).setValue(-z.BAKIYE);
        row.fieldByName(u"BIRIM"_s).setValue(z.BIRIM);
        row.fieldByName(Fiyat).setValue(z.GIRFIYAT);
        row.fieldByName(Dovkod).setValue(z.GIRPCNS);
        row.fieldByName(Dovkur).setValue(rate);
        row.fieldByName(Tutar).setValue(z.GIRFIYAT * -z.BAKIYE);
        row.fieldByName(TutarTL).setValue(rate * -z.BAKIYE * z.GIRFIYAT);
        m_lineRow->insertRow(db, row);
        row.post();
        // A step for each line written; a cancel taken up here leaves before the commit.
        progress.checkpoint();
    }
    tx.commit();
    // The inserts went past the lines in memory, so they are read again to show them.
    load();
}

// The count's own key is left out, or saving a stored count again would find itself. checkRecord
// asks this for an early refusal, writeRecord again under the lock.
bool CountDocument::depotTaken() const
{
    platform::Query q(m_session.DBConn, u"SELECT COUNT(*) AS N FROM SAYIMM WHERE DEPOKOD = :DEPOKOD AND FISNO <> :FISNO"_s);
    q.bind(Depokod, depot()).bind(Fisno, fisno()).exec();
    return q.next() && q.integer(u"N"_s) > 0;
}

QString CountDocument::repeatedSerial() const
{
    // Leads from a line's REFNO to its stock, since a serial row knows its line but not the stock.
    QHash<double, QString> stockOf;
    const int refno = m_lines.fieldByName(Refno).index();
    const int stokkod = m_lines.fieldByName(Stokkod).index();
    for (int rec = 1; m_lines.isActive() && rec <= m_lines.recordCount(); ++rec)
        stockOf.insert(m_lines.valueAt(rec, refno).toDouble(), m_lines.valueAt(rec, stokkod).toString().trimmed());
    QSet<QString> seen;
    const int line = m_serials.fieldByName(u"STHARREFNO"_s).index();
    const int serino = m_serials.fieldByName(u"SERINO"_s).index();
    for (int rec = 1; m_serials.isActive() && rec <= m_serials.recordCount(); ++rec) {
        const auto stock = stockOf.constFind(m_serials.valueAt(rec, line).toDouble());
        // A serial whose line is no longer in memory is passed over.
        if (stock == stockOf.constEnd())
            continue;
        const QString serial = m_serials.valueAt(rec, serino).toString().trimmed();
        // The zero character keeps the two parts apart: stock "AB" with serial "C1" and stock "A"
        // with serial "BC1" would otherwise give one key. The shelf is not part of it, so one
        // serial counted on two shelves of a stock is a repeat, while two stocks may share a
        // serial.
        const QString key = *stock + QChar(0) + serial;
        if (seen.contains(key))
            return quoted(*stock) + messages::CountSerialOfProduct + quoted(serial) + messages::CountSerialRepeated;
        seen.insert(key);
    }
    return {};
}

// Goes from the header to the serials and then line by line. A failed test leaves by exception, so
// later steps can rely on the earlier ones: the lines are stamped once depot and date are known to
// be filled.
void CountDocument::checkRecord(Dataset &)
{
    core::Session &s = m_session;
    const auto refuse = [&s](const QString &text) { core::refuse(s, text); };
    if (!depot().isEmpty() && depotTaken())
        refuse(messages::CountOfDepotExists);
    if (m_header.fieldByName(Fisno).isNull() || depot().isEmpty() || m_header.fieldByName(Tarih).isNull())
        core::refuse(s, messages::CountMissingInformation, u"Uyarı"_s);
    core::abortUnless(core::DonemKontrol(s, date()));
    core::requireCode(s, u"DEPO"_s, Depokod, depot());
    core::abortUnless(DepoKoduKontrol(s, depot(), core::Notify::Show));
    if (const QString repeated = repeatedSerial(); !repeated.isEmpty())
        refuse(repeated);

    platform::MemoryDataset &l = m_lines;
    if (l.isEditing()) {
        // A new line nobody has filled in is dropped instead of being refused as incomplete. Any
        // other open line is posted so that the loop sees its values.
        if (l.state() == Dataset::State::Insert && !l.isModified())
            l.cancel();
        else
            l.post();
    }
    if (!l.isActive() || l.isEmpty())
        refuse(messages::CountNoLines);

    // Read once and written to every line, so that lines entered before the header's depot or date
    // was changed are stored with the current ones.
    const QVariant depotValue = m_header.fieldByName(Depokod).value();
    const QVariant dateValue = m_header.fieldByName(Tarih).value();
    // These posts are the program's own and must not mark the lines as changed.
    const QScopedValueRollback quiet(filling, true);
    const int current = l.recNo();
    const platform::HeldControls held(l);
    // The loop moves the current record. After a refusal, as after success, the line that was
    // current before is set again.
    try {
        for (l.first(); !l.eof(); l.next()) {
            l.edit();
            l.fieldByName(Depokod).setValue(depotValue);
            l.fieldByName(Tarih).setValue(dateValue);
            l.post();
            // A missing count is refused, but 0 is a valid one: it says that nothing was found, as
            // addZeroCounts writes it.
            if (isBlank(l.fieldByName(Stokkod).asString()) || l.fieldByName(Deposay).isNull())
                refuse(messages::CountLineIncomplete);
            const QString shelf = l.fieldByName(Rafkodu).asString().trimmed();
            core::requireCode(s, u"STOKRAF"_s, Rafkodu, shelf);
            core::abortUnless(RafKoduKontrol(s, shelf, core::Notify::Show));
            core::abortUnless(SeriNoKontrol(s, l.fieldByName(Stokkod).asString().trimmed(), m_serials,
                                            l.fieldByName(Refno).asFloat()));
        }
    } catch (...) {
        l.setRecNo(current);
        throw;
    }
    l.setRecNo(current);
    // Looks at all lines together, so it runs once, after each has passed its own tests.
    if (!countSerialCountsMatch(m_serials, m_lines, SerialLines::All))
        refuse(messages::SerialCountDiffers);
}

framework::DecidedValues CountDocument::writeRecord(platform::Transaction &, const Dataset &)
{
    platform::Database &db = m_session.DBConn;
    // Tested again under the lock: another workstation's count of the depot
    // may have been stored since the check.
    core::lockCounter(db, DepotLock);
    if (depotTaken())
        throw platform::UserError(messages::CountOfDepotExists);

    // Works from the serials and lines in memory, where the REFNO of a line is already final.
    SayimSeriNoKaydet(m_session, m_serials, m_lines, SerialLines::All);
    // The lines as they were stored go into their history before they are replaced.
    if (m_header.state() != Dataset::State::Insert)
        core::KayitLogla(m_session, u"SAYIM"_s, SqlCondition::equals(Fisno, fisno()), {}, u"U"_s, 0);
    // All stored lines are deleted and those in memory inserted, so lines removed, changed or
    // added need no separate handling. The lines keep their REFNO, and with it the link to their
    // serials. The copy to the history has to come first, while the old rows still exist.
    platform::Query wipe(db, u"DELETE FROM SAYIM WHERE FISNO = :FISNO"_s);
    wipe.bind(Fisno, fisno()).exec();
    platform::MemoryDataset &l = m_lines;
    // The walk needs the current record; its number is kept and set again afterwards.
    const int current = l.recNo();
    const platform::HeldControls held(l);
    for (l.first(); !l.eof(); l.next())
        m_lineRow->insertRow(db, l);
    l.setRecNo(current);

    // The header is still in insert state for a count that has not been stored, which decides
    // between a new row and a change of the existing one.
    if (m_header.state() == Dataset::State::Insert)
        m_headerRow->insertRow(db, m_header);
    else
        m_headerRow->modifyRow(db, m_header);
    return {};
}

void CountDocument::recordCommitted()
{
    // Cleared here and not in writeRecord, so that a save that is rolled back still counts as
    // unsaved.
    m_linesChanged = false;
}

void CountDocument::checkRemoval(const Dataset &record)
{
    // A count that was not stored has nothing in a period that could be closed, so it can be
    // dropped without the check.
    if (record.state() != Dataset::State::Insert)
        core::abortUnless(core::DonemKontrol(m_session, date()));
}

void CountDocument::removeRecord(platform::Transaction &, const Dataset &record)
{
    // Nothing of a new count is in the database yet.
    if (record.state() == Dataset::State::Insert)
        return;
    platform::Database &db = m_session.DBConn;
    // The serials go first, while the lines they belong to are known, then the lines are copied to
    // the history and deleted, and the header row goes last.
    SayimSeriNoSil(m_session, m_serials, m_lines, SerialLines::All);
    core::KayitLogla(m_session, u"SAYIM"_s, SqlCondition::equals(Fisno, fisno()), {}, u"D"_s, 0);
    platform::Query wipe(db, u"DELETE FROM SAYIM WHERE FISNO = :FISNO"_s);
    wipe.bind(Fisno, fisno()).exec();
    m_headerRow->deleteRow(db, m_header);
}

} // namespace vexa::stock
