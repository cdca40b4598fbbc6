#include "stock/counts/countacceptance.h"

#include "core/counters/keys.h"
#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "framework/progress/progress.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/rowinserts.h"
#include "platform/db/transaction.h"
#include "stock/checks/stockchecks.h"
#include "stock/counts/countacceptancemessages.h"
#include "stock/movements/stockmovement.h"
#include "stock/rows/sayim.h"
#include "stock/serials/serialnumbers.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vexa::stock {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::SqlCondition;

namespace {

/// A count line as its acceptance reads it, with its card's code (empty
/// without card) and its unit's factor.
struct CountLine : SayimRow
{
    QString card;
    double BCARPAN = 1;
};

struct CountedSerial
{
    QString SERINO;
    QString ACIKLAMA;
};

struct Count
{
    double FISNO = 0;
    QString DEPOKOD;
    QDateTime TARIH;
};

std::optional<Count> readCount(Database &db, double fisNo)
{
    platform::Query q(db, u"SELECT FISNO, DEPOKOD, TARIH FROM SAYIMM WHERE FISNO = :FISNO"_s);
    q.bind(u"FISNO"_s, fisNo).exec();
    if (!q.next())
        return std::nullopt;
    return Count{.FISNO = fisNo, .DEPOKOD = q.text(u"DEPOKOD"_s).trimmed(), .TARIH = q.dateTime(u"TARIH"_s)};
}

QList<CountLine> readLines(Database &db, double fisNo)
{
    platform::Query q(db, u"SELECT L.*, S.STOKKOD AS KART, B.BCARPAN AS KARTCARPAN FROM SAYIM L "
                          "LEFT OUTER JOIN STOK S ON S.STOKKOD = L.STOKKOD "
                          "LEFT OUTER JOIN STOKBIRIM B ON B.STOKKOD = S.STOKKOD AND B.BIRIM = L.BIRIM "
                          "WHERE L.FISNO = :FISNO ORDER BY L.REFNO"_s);
    q.bind(u"FISNO"_s, fisNo).exec();
    QList<CountLine> lines;
    while (q.next()) {
        CountLine line;
        static_cast<SayimRow &>(line) = SayimRow::fromQuery(q);
        line.STOKKOD = line.STOKKOD.trimmed();
        line.RAFKODU = line.RAFKODU.trimmed();
        line.card = q.text(u"KART"_s);
        // A unit the card does not list (or a factor of none) counts one to one.
        const double factor = q.number(u"KARTCARPAN"_s);
        line.BCARPAN = factor > 0 ? factor : 1;
        lines.append(line);
    }
    return lines;
}

/// The counted serials of the count's lines, by line.
QHash<double, QList<CountedSerial>> countedSerials(Database &db, double fisNo)
{
    platform::Query q(db, u"SELECT N.STHARREFNO, N.SERINO, N.ACIKLAMA FROM SAYIM_SNO N "
                          "JOIN SAYIM L ON L.REFNO = N.STHARREFNO WHERE L.FISNO = :FISNO "
                          "ORDER BY N.STHARREFNO, N.SERINO"_s);
    q.bind(u"FISNO"_s, fisNo).exec();
    QHash<double, QList<CountedSerial>> serials;
    while (q.next())
        serials[q.value(0).toDouble()].append({q.value(1).toString(), q.value(2).toString()});
    return serials;
}

/// SayimHareketYaz's row: the line's values at the count's depot and date.
StockMovement countMovement(const CountLine &line, const Count &count, const QString &direction, double slip,
                            double quantity, double refNo)
{
    StockMovement m;
    m.REFNO = refNo;
    m.SIRANO = refNo;
    m.MD = u"M"_s;
    m.FISNO = slip;
    m.FISTURU = countacceptance::Kind;
    m.TARIH = count.TARIH;
    m.GC = !direction.isEmpty() ? direction : quantity > 0 ? u"G"_s : u"C"_s;
    m.STOKKOD = line.card;
    m.BIRIM = line.BIRIM;
    m.FIYAT = line.FIYAT;
    m.DOVKOD = line.DOVKOD;
    m.DOVKUR = line.DOVKUR;
    m.RAFKODU = line.RAFKODU;
    m.KONTEYNO = line.KONTEYNO;
    m.KALITEKOD = line.KALITEKOD;
    m.RENKKOD = line.RENKKOD;
    m.LOTNO = line.LOTNO;
    m.OZELKOD = line.OZELKOD;
    m.MIKTAR = std::abs(quantity);
    m.BCARPAN = line.BCARPAN;
    m.TUTAR = std::abs(line.TUTAR);
    m.TUTARTL = std::abs(line.TUTARTL);
    m.NETFIYAT = line.FIYAT;
    m.NETFIYATD = line.FIYAT;
    m.NETTUTAR = std::abs(line.TUTARTL);
    m.NETTUTARD = std::abs(line.TUTAR);
    m.ACIKLAMA = QString(countacceptance::Kind + u' ' + line.ACIKLAMA).left(100);
    m.DEPOKOD = count.DEPOKOD;
    m.HASARLI = u"H"_s;
    return m;
}

/// The writes of one acceptance, on one connection inside its transaction:
/// the movements gathered line by line, then written several to a
/// statement with their keys taken in one step, in the order a line at a
/// time took them. A count of thousands of lines is a few hundred round
/// trips to the server, not four or five a line.
class Posting
{
public:
    Posting(core::Session &session, const Count &count, double slip)
        : m_session(session), m_db(session.DBConn), m_count(count), m_slip(slip)
    {
    }

    void writeSlip()
    {
        m_db.exec(u"INSERT INTO STKFIS (FISNO, FISTURU, TARIH, DEPOKOD, GC, MD, ACIKLAMA, KAPALI, FKDV, TOPTUTAR, "
                  "SISKONTO, FISKONTO, KDVTOP, GENTOP, GENTOPC) VALUES (:FISNO, :FISTURU, :TARIH, :DEPOKOD, 'C', 'M', "
                  ":ACIKLAMA, 'E', 0, 0, 0, 0, 0, 0, 0)"_s,
                  {{u"FISNO"_s, m_slip},
                   {u"FISTURU"_s, countacceptance::Kind},
                   {u"TARIH"_s, m_count.TARIH},
                   {u"DEPOKOD"_s, m_count.DEPOKOD},
                   {u"ACIKLAMA"_s, countacceptance::Kind}});
    }

    /// A carrier: a movement of no quantity that takes serials out ("C") or
    /// in ("G").
    void carrier(const CountLine &line, const QString &direction, const QList<CountedSerial> &serials)
    {
        if (!serials.isEmpty())
            m_movements.append({&line, direction, 0, serials});
    }

    /// The line's difference, and its shelf as the card's.
    void difference(const CountLine &line)
    {
        m_movements.append({&line, QString(), line.DEPOFARK, {}});
        m_shelves.insert(line.card, line.RAFKODU);
    }

    /// SayimHareketYaz for every movement gathered: their keys, the
    /// movements and their serials; then each card's shelf, the one of its
    /// last line.
    void write()
    {
        if (m_movements.isEmpty())
            return;
        const double first = core::NoAl(m_session, u"SHREFNO"_s, u"STOKHAR"_s, u"REFNO"_s, int(m_movements.size()));
        platform::RowInserts movements(m_db, u"STOKHAR"_s, StockMovement::columns());
        platform::RowInserts serials(m_db, u"STOKHAR_SNO"_s, {u"STHARREFNO"_s, u"SERINO"_s, u"ACIKLAMA"_s, u"UREFNO"_s});
        for (qsizetype i = 0; i < m_movements.size(); ++i) {
            const Movement &m = m_movements.at(i);
            const double refNo = first + double(i);
            movements.add(countMovement(*m.line, m_count, m.direction, m_slip, m.quantity, refNo).params());
            for (const CountedSerial &serial : m.serials)
                serials.add(QVariantList{refNo, serial.SERINO, serial.ACIKLAMA, 0});
        }
        movements.finish();
        serials.finish();

        QMap<QString, QStringList> cardsOfShelf;
        for (auto it = m_shelves.cbegin(); it != m_shelves.cend(); ++it)
            cardsOfShelf[it.value()] << it.key();
        // Few enough cards a statement that PostgreSQL looks each up in the
        // key's index: for a longer list it reads the whole table, folding
        // the case of every code.
        constexpr qsizetype CardsPerStatement = 20;
        for (auto it = cardsOfShelf.cbegin(); it != cardsOfShelf.cend(); ++it) {
            const QStringList &cards = it.value();
            for (qsizetype from = 0; from < cards.size(); from += CardsPerStatement) {
                const qsizetype count = std::min(CardsPerStatement, cards.size() - from);
                platform::SqlParams params{{u"RAFKODU"_s, it.key()}};
                QStringList holders;
                for (qsizetype c = 0; c < count; ++c) {
                    params.append({u"K"_s + QString::number(c), cards.at(from + c)});
                    holders << u":K"_s + QString::number(c);
                }
                m_db.exec(u"UPDATE STOK SET RAFKODU = :RAFKODU WHERE STOKKOD IN ("_s + holders.join(u", "_s) + u')',
                          params);
            }
        }
    }

    /// The count's lines to their history ("R"), in a savepoint whose
    /// failure is let go; then its serials and lines (the header went
    /// first).
    void removeCount()
    {
        const SqlCondition lines = SqlCondition::equals(u"FISNO"_s, m_count.FISNO);
        try {
            platform::Transaction history(m_db);
            core::KayitLogla(m_session, u"SAYIM"_s, lines, {}, u"R"_s, 0);
            history.commit();
        } catch (const platform::DbError &) {
        }
        const platform::SqlParams key{{u"FISNO"_s, m_count.FISNO}};
        m_db.exec(u"DELETE FROM SAYIM_SNO WHERE STHARREFNO IN (SELECT REFNO FROM SAYIM WHERE FISNO = :FISNO)"_s, key);
        m_db.exec(u"DELETE FROM SAYIM WHERE FISNO = :FISNO"_s, key);
    }

private:
    /// A movement to write: the line that gives its values, its direction
    /// (empty: the difference's own) and quantity, the serials it carries.
    struct Movement
    {
        const CountLine *line;
        QString direction;
        double quantity;
        QList<CountedSerial> serials;
    };

    core::Session &m_session;
    Database &m_db;
    const Count &m_count;
    double m_slip;
    QList<Movement> m_movements;
    /// Each card's shelf, by its code as the lines give it.
    QHash<QString, QString> m_shelves;
};

void refuseLinesWithoutCard(Database &db, const QList<CountLine> &lines)
{
    for (const CountLine &line : lines)
        if (!line.STOKKOD.isEmpty() && line.card.isEmpty())
            core::refuse(db, u'"' + line.STOKKOD + u'"' + countacceptance::NoCard);
}

} // namespace

bool confirmCountAcceptance(core::Session &session, double fisNo)
{
    Database &db = session.DBConn;
    const std::optional<Count> count = readCount(db, fisNo);
    if (!count)
        core::refuse(db, countacceptance::NothingDone);
    core::abortUnless(core::DonemKontrol(session, count->TARIH));
    core::UyariGoster(countacceptance::CountGoes);
    if (core::MesajGoster(countacceptance::AskAccept, u"Dikkat"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return false;
    if (count->DEPOKOD.isEmpty())
        core::refuse(db, countacceptance::NothingDone);
    refuseLinesWithoutCard(db, readLines(db, fisNo));
    return true;
}

double SayimKabul(core::Session &session, double fisNo, framework::Progress &progress)
{
    return confirmCountAcceptance(session, fisNo) ? postCountAcceptance(session, fisNo, progress) : 0;
}

double postCountAcceptance(core::Session &session, double fisNo, framework::Progress &progress)
{
    Database &db = session.DBConn;
    platform::Transaction tx(db);
    // The count is claimed first: a second workstation accepting it at the
    // same time waits here and then finds it gone, so it is posted once.
    const std::optional<Count> count = readCount(db, fisNo);
    if (!count || count->DEPOKOD.isEmpty()
        || db.execCount(u"DELETE FROM SAYIMM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}}) != 1)
        core::refuse(db, countacceptance::NothingDone);
    // Its lines as they are now that it is held.
    const QList<CountLine> lines = readLines(db, fisNo);
    refuseLinesWithoutCard(db, lines);

    // The stocks whose serials are replaced, those with a difference, each
    // with its first such line, which gives its exit carrier its values.
    QHash<QString, const CountLine *> posted;
    for (const CountLine &line : lines)
        if (!line.card.isEmpty() && line.DEPOFARK != 0 && !posted.contains(line.card))
            posted.insert(line.card, &line);

    const double slip = core::NoAl(session, u"STOKFIS"_s, u"STKFIS"_s, u"FISNO"_s);
    if (slip < 0)
        core::refuse(db, countacceptance::NothingDone);
    Posting posting(session, *count, slip);
    posting.writeSlip();
    const QHash<double, QList<CountedSerial>> counted = countedSerials(db, fisNo);
    const QHash<QString, QStringList> inStock = depotSerialsInStock(
        db, count->DEPOKOD,
        SqlCondition(u"S.STOKKOD IN (SELECT STOKKOD FROM SAYIM WHERE FISNO = :SK_FISNO)"_s, {{u"SK_FISNO"_s, fisNo}}));

    progress.setTotal(lines.size());
    QSet<QString> carried;
    for (const CountLine &line : lines) {
        progress.checkpoint();
        if (!posted.contains(line.card))
            continue;
        if (!carried.contains(line.card)) {
            carried.insert(line.card);
            QList<CountedSerial> out;
            for (const QString &serial : inStock.value(line.card))
                out.append({serial, QString()});
            posting.carrier(*posted.value(line.card), u"C"_s, out);
        }
        posting.carrier(line, u"G"_s, counted.value(line.REFNO));
        if (line.DEPOFARK != 0)
            posting.difference(line);
    }
    posting.write();
    guardStockBalances(session, SqlCondition::equals(u"FISNO"_s, slip));
    posting.removeCount();
    tx.commit();
    return slip;
}

} // namespace vexa::stock
