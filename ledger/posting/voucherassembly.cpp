/*
 * Turns posting lines into ledger vouchers and stores them in one transaction. The calls go in
 * order: addLine for each line, then buildHeaders, then write, after which voucherOf tells the
 * voucher of a source record. addLine gathers the lines, merged if the options ask for it, and one
 * entry for each source; buildHeaders groups the lines by voucher type and group and sums them;
 * write checks the totals, numbers and stores everything and stamps the sources. A link value ties
 * each source to a line and through it to a voucher.
 */
#include "ledger/posting/voucherassembly.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/history/recordhistory.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "ledger/ledgerparameters.h"
#include "ledger/posting/postinglog.h"
#include "ledger/posting/postingtexts.h"
#include "ledger/vouchers/lineorder.h"
#include "ledger/vouchers/voucherlinewriter.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QDebug>
#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// Takes the place of a blank account code, so the line still counts in its voucher's totals; a
// warning in the log names the source.
const QString MissingAccount = u"XXX"_s;

// No group gives an empty text and group 0 gives "0", so the two stay apart in the keys built from
// it.
QString groupText(const std::optional<qint64> &group)
{
    return group ? QString::number(*group) : QString();
}

/// The last day of the ten days that `group` (1, 2, 3) stands for in the month of `date`.
QDate tenDayEnd(const QDate &date, qint64 group)
{
    if (group == 1)
        return QDate(date.year(), date.month(), 10);
    if (group == 2)
        return QDate(date.year(), date.month(), 20);
    // Any group other than 1 and 2 ends with the month, whatever its length: the 28th, 29th, 30th
    // or 31st.
    return QDate(date.year(), date.month(), date.daysInMonth());
}

} // namespace

QString mergedLineText()
{
    return u"Ekli belgelere istinaden"_s;
}

// Makes a stamp that writes the voucher number into a record which has none yet. Column and table
// names cannot be bound, so they become part of the statement, while the number and key are bound.
PostingStamp conditionalStamp(const QString &table, const QString &keyColumn)
{
    const QString sql = u"UPDATE "_s + table + u" SET MHFISNO = :MHFISNO WHERE "_s + keyColumn
        + u" = :KEY AND (MHFISNO IS NULL OR MHFISNO = 0)"_s;
    return [sql, table](platform::Database &db, double key, double fisNo) {
        // A count of 0 means the record is gone or already carries a number. The exception leaves
        // write's transaction before its commit, so a single such record fails the whole run.
        if (db.execCount(sql, {{u"MHFISNO"_s, fisNo}, {u"KEY"_s, key}}) != 1)
            throw platform::UserError(table + u" "_s + keyText(key)
                                      + u" nolu kayıt başka bir fişle muhasebeleştirilmiş ya da silinmiş."_s);
    };
}

VoucherAssembly::VoucherAssembly(core::Session &session, const PostingOptions &options, PostingLog &log)
    : m_session(session)
    , m_options(options)
    , m_log(log)
    , m_localCurrency(session.slot<core::Formats>().DovKod1)
{
}

int VoucherAssembly::decimals() const
{
    return m_session.slot<core::Formats>().CarDec;
}

void VoucherAssembly::addLine(const PostingLine &given)
{
    VoucherLine l{.TARIH = given.TARIH,
                  .HESAPKODU = given.HESAPKODU,
                  .MASMERKOD = given.MASMERKOD,
                  .ACIKLAMA = given.ACIKLAMA,
                  .DOVKOD = given.DOVKOD,
                  .DOVKUR = given.DOVKUR,
                  .BORC = given.BORC,
                  .ALACAK = given.ALACAK,
                  .BORCTL = given.BORCTL,
                  .ALACAKTL = given.ALACAKTL,
                  .BA = given.BA,
                  .MIKTAR = given.MIKTAR,
                  .KNO = m_session.KullaniciKodu,
                  .BELGETARIH = given.BELGETARIH,
                  .BELGENO = given.BELGENO,
                  .BELGETURU = given.BELGETURU,
                  .BELGETURUACIK = given.BELGETURUACIK,
                  .ODEMETURU = given.ODEMETURU};
    l.SATIRNO = given.SATIRNO;
    // Without currency grouping the line is restated in local currency: BORC 100 at rate 30 with
    // BORCTL 3000 becomes BORC 3000 at rate 1.
    if (!m_options.currencyGrouping) {
        l.DOVKOD = m_localCurrency;
        l.DOVKUR = 1;
        l.BORC = l.BORCTL;
        l.ALACAK = l.ALACAKTL;
    }
    // The merging key; without merging no line is looked for.
    QString key;
    if (m_options.mergeLines) {
        // The zero character keeps the parts apart; without it account "A1" with BA 2 and account
        // "A" with BA 12 would both read "A12". Voucher type and group are in the key, so lines of
        // different vouchers never merge.
        key = l.HESAPKODU + QChar(0) + QString::number(l.BA) + QChar(0) + given.FISTURU + QChar(0) + groupText(given.XGRUP) + QChar(0)
            + l.MASMERKOD;
        // Seventeen significant digits tell any two different doubles apart, so lines merge just
        // when their rates are exactly equal.
        if (m_options.currencyGrouping)
            key += QChar(0) + l.DOVKOD + QChar(0) + QString::number(l.DOVKUR, 'g', 17);
    }

    double link = given.link;
    const auto found = m_options.mergeLines ? m_byKey.constFind(key) : m_byKey.constEnd();
    // Lines with a blank account are kept apart even under the same key, so each one gets its own
    // warning.
    if (m_options.mergeLines && !l.HESAPKODU.trimmed().isEmpty() && found != m_byKey.constEnd()) {
        VoucherLine &merged = m_lines[*found].line;
        merged.BORC += l.BORC;
        merged.ALACAK += l.ALACAK;
        merged.BORCTL += l.BORCTL;
        merged.ALACAKTL += l.ALACAKTL;
        // The sum stands for several documents, so the details of the first one are cleared and a
        // general text replaces its description.
        merged.ACIKLAMA = mergedLineText();
        merged.BELGETARIH = QDate();
        merged.BELGENO.clear();
        merged.BELGETURU.clear();
        merged.BELGETURUACIK.clear();
        merged.ODEMETURU.clear();
        // The source follows the line it was merged into; its own link belongs to no stored line
        // and would lead to no voucher.
        link = m_lines[*found].link;
    } else {
        if (l.HESAPKODU.trimmed().isEmpty()) {
            l.HESAPKODU = MissingAccount;
            m_log.UyariEkle(u"Muh.kodu boş. "_s + l.ACIKLAMA, given.source);
        }
        // Blank accounts can bring the same key again, and the first index is kept. These are
        // positions in m_lines, which write may sort, so no line should be added after that.
        if (m_options.mergeLines && !m_byKey.contains(key))
            m_byKey.insert(key, m_lines.size());
        m_lines.append({given.link, given.FISTURU, given.XGRUP, l});
    }
    // A source with several lines is entered once, with the link of its first line, so that write
    // stamps it once.
    if (!m_sourceIndex.contains(given.source)) {
        m_sourceIndex.insert(given.source, m_sources.size());
        m_sources.append({given.source, link, 0});
    }
}

void VoucherAssembly::buildHeaders(const QString &kaynak)
{
    m_log.MesajEkle(u"Fiş masterları oluşturuluyor."_s);
    // Headers are built afresh from all lines, so a repeated call does not double the totals.
    m_vouchers.clear();
    QHash<QString, qsizetype> byGroup;
    for (const Line &l : std::as_const(m_lines)) {
        const QString key = l.FISTURU + QChar(0) + groupText(l.XGRUP);
        auto found = byGroup.constFind(key);
        if (found == byGroup.constEnd()) {
            AssembledVoucher v;
            v.header.FISTURU = l.FISTURU;
            v.header.DOVKOD = m_localCurrency;
            v.header.DOVKUR = 1;
            v.header.KAYNAK = kaynak;
            v.header.TARIH = l.line.TARIH;
            // The first line's date gives way to the end of its ten days, but not past the batch's
            // end date: 14 March in group 2 gives 20 March, or 15 March if the batch ends on the
            // 15th.
            if (m_options.period == PostingPeriod::TenDays && l.XGRUP && l.line.TARIH.isValid()) {
                v.header.TARIH = tenDayEnd(l.line.TARIH, *l.XGRUP);
                if (m_options.endDate.isValid() && v.header.TARIH > m_options.endDate)
                    v.header.TARIH = m_options.endDate;
            }
            v.XGRUP = l.XGRUP;
            // The index is taken before the append, so it is the place the new voucher is about to
            // get.
            found = byGroup.insert(key, m_vouchers.size());
            m_vouchers.append(v);
        }
        VoucherHeader &h = m_vouchers[*found].header;
        h.TBORCTL += l.line.BORCTL;
        h.TALACAKTL += l.line.ALACAKTL;
    }
    // The records of each voucher, for the report of one that does not balance.
    QHash<double, qsizetype> voucherOfLink;
    for (const Line &l : std::as_const(m_lines))
        voucherOfLink.insert(l.link, byGroup.value(l.FISTURU + QChar(0) + groupText(l.XGRUP)));
    for (const Source &s : std::as_const(m_sources)) {
        const auto v = voucherOfLink.constFind(s.link);
        if (v != voucherOfLink.constEnd())
            m_vouchers[*v].sources.append(s.key);
    }
}

// Returns 0 both for a source that was never added and for one whose voucher has not been stored.
double VoucherAssembly::voucherOf(double source) const
{
    const auto found = m_sourceIndex.constFind(source);
    return found == m_sourceIndex.constEnd() ? 0 : m_sources[*found].fisNo;
}

bool VoucherAssembly::write(const PostingStamp &stamp)
{
    m_log.MesajEkle(u"Fişler dosyaya yazılıyor;"_s);
    const int dec = decimals();
    bool balanced = true;
    for (const AssembledVoucher &v : std::as_const(m_vouchers)) {
        // Each total is rounded first, then their difference, because subtracting doubles can
        // leave a tiny remainder that would fail the comparison with 0.
        const double difference = core::Yuvarla(dec, core::Yuvarla(dec, v.header.TBORCTL) - core::Yuvarla(dec, v.header.TALACAKTL));
        if (difference == 0)
            continue;
        // The loop goes on after a mismatch, so the log names every unbalanced voucher at once.
        // Nothing has been written at this point.
        balanced = false;
        QStringList keys;
        for (double key : v.sources)
            keys << keyText(key);
        m_log.UyariEkle(u"Borç alacak eşit değil: fiş türü "_s + v.header.FISTURU + u", grup "_s + groupText(v.XGRUP) + u", fark "_s
                            + QString::number(difference, 'f', dec) + u", kayıtlar: "_s + keys.join(u", "_s),
                        v.sources.isEmpty() ? 0 : v.sources.first());
    }
    if (!balanced) {
        m_log.UyariEkle(u"Muhasebe fiş kaydı oluşturulamadı."_s, 0);
        return false;
    }

    const parameters::VoucherLineOrder order = parameters::LineOrder.read(m_session);
    // A stable sort leaves lines that rank equal in the order they were added.
    if (order != parameters::VoucherLineOrder::Entry)
        std::stable_sort(m_lines.begin(), m_lines.end(), [order](const Line &a, const Line &b) { return lineBefore(order, a.line, b.line); });

    platform::Database &db = m_session.DBConn;
    // Held back until after the commit, so the log does not announce numbers of vouchers that were
    // not stored.
    QStringList numbers;
    double failedSource = 0;
    try {
        platform::Transaction tx(db);
        // The numbers first, under the numbering lock of MHFISM that the
        // first one takes and the transaction holds: each header is stored
        // before the next number is asked, so each sees the one before.
        const core::UpdateStatements statements = core::UpdateSQLOlusturConn(u"MHFISM"_s, db);
        double firstFisNo = 0;
        for (qsizetype i = 0; i < m_vouchers.size(); ++i) {
            VoucherHeader &h = m_vouchers[i].header;
            h.EVRAKNO = core::EvrakNoAl(m_session, QString(), u"MHFISM"_s, u"EVRAKNO"_s);
            numbers << h.EVRAKNO;
            // The voucher keys are drawn as one block, after the first document number has taken
            // the lock: for 3 vouchers starting at 501 the headers get 501, 502 and 503.
            if (i == 0)
                firstFisNo = core::NoAlConn(db, u"MHFISMFISNO"_s, u"MHFISM"_s, u"FISNO"_s, int(m_vouchers.size()));
            h.FISNO = firstFisNo + double(i);
            platform::Query q(db, statements.insertSql);
            q.bind({{u"FISNO"_s, h.FISNO},
                    {u"TARIH"_s, storedDate(h.TARIH)},
                    {u"FISTURU"_s, h.FISTURU},
                    {u"EVRAKNO"_s, h.EVRAKNO},
                    {u"OZELKOD"_s, h.OZELKOD},
                    {u"YETKIKODU"_s, h.YETKIKODU},
                    {u"ACIKLAMA"_s, h.ACIKLAMA},
                    {u"YEVMIYENO"_s, h.YEVMIYENO},
                    {u"DOVKOD"_s, h.DOVKOD},
                    {u"DOVKUR"_s, h.DOVKUR},
                    {u"TBORCTL"_s, h.TBORCTL},
                    {u"TALACAKTL"_s, h.TALACAKTL},
                    {u"TBORCTLBAKIYE"_s, h.TBORCTLBAKIYE},
                    {u"TALACAKTLBAKIYE"_s, h.TALACAKTLBAKIYE},
                    {u"KAYNAK"_s, h.KAYNAK},
                    {u"KAPALI"_s, h.KAPALI}});
            q.exec();
        }
        // Every line of the run under one block of keys, voucher after
        // voucher, each voucher's in the sorted order.
        QHash<QString, QList<qsizetype>> linesOfGroup;
        // The indexes are collected after the sort, so each voucher's list already follows the
        // chosen line order.
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            linesOfGroup[m_lines[i].FISTURU + QChar(0) + groupText(m_lines[i].XGRUP)].append(i);
        VoucherLineWriter writer(db);
        QHash<double, double> fisNoOfLink;
        for (const AssembledVoucher &v : std::as_const(m_vouchers))
            for (qsizetype i : linesOfGroup.value(v.header.FISTURU + QChar(0) + groupText(v.XGRUP))) {
                writer.add(v.header.FISNO, m_lines[i].FISTURU, m_lines[i].line);
                fisNoOfLink.insert(m_lines[i].link, v.header.FISNO);
            }
        writer.finish();

        for (Source &s : m_sources) {
            // The path runs from source to link to the voucher number noted while the lines were
            // written.
            s.fisNo = fisNoOfLink.value(s.link);
            // Noted before the stamp, so that if it throws, the warning names this record. It is
            // cleared after the loop, so a later error is not blamed on the last source.
            failedSource = s.key;
            stamp(db, s.key, s.fisNo);
        }
        failedSource = 0;
        // The history entries use the same connection and come before the commit, so they belong
        // to the same transaction as the vouchers.
        for (const AssembledVoucher &v : std::as_const(m_vouchers))
            core::KayitLoglaConn(m_session, db, u"MHFISM"_s, platform::SqlCondition::equals(u"FISNO"_s, v.header.FISNO), {}, u"I"_s, 0);
        tx.commit();
    } catch (const platform::UserError &e) {
        return failed(e.text(), failedSource);
    } catch (const platform::DbError &e) {
        // The technical details go to the program's log, while the user sees the shorter text
        // among the warnings.
        qWarning().noquote() << "Muhasebe fişleri yazılamadı:" << e.details();
        return failed(e.text(), failedSource);
    }
    for (const QString &number : std::as_const(numbers))
        m_log.MesajEkle(number);
    m_log.MesajEkle(u"Oluşturulan fiş adedi: "_s + QString::number(m_vouchers.size()));
    return true;
}

// Takes back the numbers handed out during the attempt, so voucherOf returns 0 and no header shows
// a number that was not stored. The result is always false, so write can return it directly.
bool VoucherAssembly::failed(const QString &reason, double source)
{
    for (Source &s : m_sources)
        s.fisNo = 0;
    for (AssembledVoucher &v : m_vouchers) {
        v.header.FISNO = 0;
        v.header.EVRAKNO.clear();
    }
    if (!reason.isEmpty())
        m_log.UyariEkle(reason, source);
    m_log.UyariEkle(u"Muhasebe fiş kaydı oluşturulamadı."_s, 0);
    return false;
}

} // namespace vexa::ledger
