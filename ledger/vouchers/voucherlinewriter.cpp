#include "ledger/vouchers/voucherlinewriter.h"

#include "core/counters/keys.h"
#include "platform/db/rowinserts.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

constexpr int TextLength = 255;

} // namespace

QVariant voucherDate(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(QMetaType(QMetaType::QDateTime));
}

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
    std::optional<platform::RowInserts> insert;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Row &r = m_lines[i];
        const VoucherLine &l = r.line;
        const platform::SqlParams row{{u"REFNO"_s, firstKey + double(i)},
                                      {u"FISNO"_s, r.fisNo},
                                      {u"TARIH"_s, voucherDate(l.TARIH)},
                                      {u"FISTURU"_s, r.type},
                                      {u"HESAPKODU"_s, l.HESAPKODU},
                                      {u"ACIKLAMA"_s, l.ACIKLAMA.left(TextLength)},
                                      {u"DOVKOD"_s, l.DOVKOD},
                                      {u"DOVKUR"_s, l.DOVKUR},
                                      {u"BORC"_s, l.BORC},
                                      {u"ALACAK"_s, l.ALACAK},
                                      {u"BORCTL"_s, l.BORCTL},
                                      {u"ALACAKTL"_s, l.ALACAKTL},
                                      {u"BA"_s, QString::number(l.BA)},
                                      {u"SATIRNO"_s, l.SATIRNO},
                                      {u"MIKTAR"_s, l.MIKTAR},
                                      {u"MASMERKOD"_s, l.MASMERKOD},
                                      {u"KNO"_s, l.KNO},
                                      {u"BELGETARIH"_s, voucherDate(l.BELGETARIH)},
                                      {u"BELGENO"_s, l.BELGENO},
                                      {u"BELGETURU"_s, l.BELGETURU},
                                      {u"BELGETURUACIK"_s, l.BELGETURUACIK},
                                      {u"ODEMETURU"_s, l.ODEMETURU}};
        if (!insert)
            insert.emplace(m_db, u"MHFISH"_s, platform::RowInserts::columnsOf(row));
        insert->add(row);
    }
    insert->finish();
    m_lines.clear();
    return firstKey;
}

} // namespace vexa::ledger
