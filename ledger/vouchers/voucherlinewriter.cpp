/*
 * Holds voucher lines in memory and writes them in one go. add() only appends to the buffer;
 * finish() reserves as many keys as there are lines, hands out those keys in buffer order and then
 * empties the buffer, so the same writer can take another batch.
 */
#include "ledger/vouchers/voucherlinewriter.h"

#include "core/counters/keys.h"
#include "platform/db/rowinserts.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

constexpr int TextLength = 255;

/// A date's stored value, made again only when the date differs from the
/// last one's: a date made a date-time asks the system for its time zone,
/// and the lines of a voucher share their dates.
class DateValues
{
public:
    // The reference shows the cached value, which the next call with another date overwrites, so a
    // caller has to copy it before asking again.
    const QVariant &of(const QDate &date)
    {
        if (!m_made || date != m_date) {
            m_date = date;
            m_value = storedDate(date);
            m_made = true;
        }
        return m_value;
    }

private:
    QDate m_date;
    QVariant m_value;
    // A default QDate equals any other null date, so without this flag a first null date would
    // match and storedDate() would never be asked.
    bool m_made = false;
};

} // namespace

VoucherLineWriter::VoucherLineWriter(platform::Database &db)
    : m_db(db)
{
}

VoucherLineWriter::~VoucherLineWriter() = default;

void VoucherLineWriter::add(double fisNo, const QString &type, const VoucherLine &line)
{
    m_lines.append({fisNo, type, line});
}

double VoucherLineWriter::finish()
{
    if (m_lines.isEmpty())
        return 0;
    const double firstKey = core::NoAlConn(m_db, u"MHFISHREFNO"_s, u"MHFISH"_s, u"REFNO"_s, int(m_lines.size()));
    static const QStringList columns = u"REFNO,FISNO,TARIH,FISTURU,HESAPKODU,ACIKLAMA,DOVKOD,DOVKUR,BORC,ALACAK,BORCTL,"
                                      "ALACAKTL,BA,SATIRNO,MIKTAR,MASMERKOD,KNO,BELGETARIH,BELGENO,BELGETURU,BELGETURUACIK,"
                                      "ODEMETURU"_s.split(u',');
    std::optional<platform::RowInserts> insert;
    insert.emplace(m_db, u"MHFISH"_s, columns);
    // TARIH and BELGETARIH each get a cache, because one shared between two differing dates would
    // be remade twice for each line.
    DateValues days, documentDays;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Row &r = m_lines[i];
        const VoucherLine &l = r.line;
        // Values are matched to `columns` by position, so both lists must change together. With
        // firstKey 501, the third line (i = 2) gets REFNO 503.
        insert->add(QVariantList{firstKey + double(i), r.fisNo, days.of(l.TARIH), r.type, l.HESAPKODU, l.ACIKLAMA.left(TextLength),
                                 l.DOVKOD, l.DOVKUR, l.BORC, l.ALACAK, l.BORCTL, l.ALACAKTL, QString::number(l.BA), l.SATIRNO,
                                 l.MIKTAR, l.MASMERKOD, l.KNO, documentDays.of(l.BELGETARIH), l.BELGENO, l.BELGETURU,
                                 l.BELGETURUACIK, l.ODEMETURU});
    }
    insert->finish();
    m_lines.clear();
    return firstKey;
}

} // namespace vexa::ledger
