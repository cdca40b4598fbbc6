/*
 * Turns a set of conditions into one row per quotation and describes the pivot fields that
 * summarise those rows. The statement lists its columns in the order of the tables below, and
 * load() reads them back by position into a memory dataset whose first fields were added in that
 * same order. Two query columns are not copied as they stand: the state marks collapse into
 * TEKDURUM and the date splits into YIL and AY. The constructor fixes the fields once, and each
 * load replaces the rows.
 */
#include "quotations/analyses/quotationanalysis.h"

#include "core/session/session.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/rangeconditions.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

using platform::FieldType;

// The header's columns the rows carry as they are read.
constexpr const char16_t *HeaderText[] = {u"KODU", u"HAZIRLAYAN", u"HAZIRLAYA2", u"TEKLIFKONU", u"OK1", u"DOVKOD"};
// Adding or moving a name here or in HeaderText changes the SELECT and the dataset fields
// together, because both loop over these arrays.
constexpr const char16_t *HeaderNumber[] = {u"FISNO",   u"GENTOP",  u"GENTOPC", u"GENTOP1",
                                            u"GENTOP2", u"GENTOP3", u"GENTOP4"};

// The marks of a quotation's state, the first set one naming it.
struct StateMark
{
    const char16_t *column;
    const char16_t *state;
};
// The order is the priority: a quotation with both TAKIPTE and TEKKABUL set to "E" is shown as
// "TAKİPTE", not "SATILDI".
constexpr StateMark StateMarks[] = {{u"TAKIPTE", u"TAKİPTE"},
                                    {u"VAZGECILDI", u"VAZGEÇİLDİ"},
                                    {u"RAKIPSAT", u"RAKİP SATTI"},
                                    {u"TEKKABUL", u"SATILDI"},
                                    {u"ESTEKLIF", u"EŞ TEKLİF"}};

// The pivot's areas and summaries (cubeAnaliz2Ac).
constexpr int Row = 1, Filter = 2, Data = 3;
constexpr int Sum = 0, Count = 1;

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

// The result's positions are a contract with load(): 0-5 the texts, 6-12 the numbers, 13-17 the
// state marks, 18 TARIH, 19 and 20 the two names. A new column has to be placed here and read
// there at the same position.
framework::SqlStatement quotationAnalysisStatement(const QuotationAnalysisConditions &c)
{
    QStringList columns;
    for (const char16_t *name : HeaderText)
        columns << u"T."_s + s(name);
    for (const char16_t *name : HeaderNumber)
        columns << u"T."_s + s(name);
    for (const StateMark &mark : StateMarks)
        columns << u"T."_s + s(mark.column);
    columns << u"T.TARIH"_s << u"P1.ADSOYAD AS HAZADSOYAD"_s << u"P2.ADSOYAD AS HAZ2ADSOYAD"_s;
    const platform::SqlCondition where =
        platform::SqlCondition::equals(u"T.FISTURU"_s, c.kind)
        && framework::textRange(u"T.KODU"_s, u"KODU"_s, c.accountFrom.trimmed(), c.accountTo.trimmed())
        && framework::dateRange(u"T.TARIH"_s, u"TARIH"_s, c.dateFrom, c.dateTo)
        && framework::equalWhenGiven(u"T.HAZIRLAYAN"_s, c.preparedBy.trimmed())
        && framework::equalWhenGiven(u"T.TEKLIFKONU"_s, c.subject.trimmed())
        && framework::equalWhenGiven(u"T.OK1"_s, c.specialCode.trimmed())
        && framework::dateRange(u"T.GECERTAR"_s, u"GECERTAR"_s, c.validFrom, c.validTo);
    // The left joins keep a quotation whose HAZIRLAYAN or HAZIRLAYA2 matches no PERS row; its name
    // columns are then null.
    return {u"SELECT "_s + columns.join(u", "_s)
                + u" FROM TEKLIF T LEFT JOIN PERS P1 ON P1.PKODU = T.HAZIRLAYAN LEFT JOIN PERS P2 ON P2.PKODU = T.HAZIRLAYA2"_s
                + where.where() + u" ORDER BY T.FISNO"_s,
            where.params()};
}

QString analysisMonth(int month)
{
    static const char16_t *const names[] = {u"OCAK",   u"ŞUBAT",   u"MART",  u"NİSAN", u"MAYIS", u"HAZİRAN",
                                            u"TEMMUZ", u"AĞUSTOS", u"EYLÜL", u"EKİM",  u"KASIM", u"ARALIK"};
    // The two-digit prefix makes the texts sort in calendar order, so 3 gives "03-MART" and 10
    // gives "10-EKİM". The month must be 1 or more; load() passes it only from a valid date.
    return u"%1-%2"_s.arg(month, 2, 10, QChar(u'0')).arg(s(names[(month - 1) % 12]));
}

AnalysisFields analysisFields(AnalysisReport report, const QString &secondCurrency, const QString &thirdCurrency)
{
    const bool quantity = report != AnalysisReport::Amount;
    const bool amount = report != AnalysisReport::Quantity;
    AnalysisFields f;
    // The four lists are parallel, one entry per field at the same index, so fields are appended
    // only through this helper.
    const auto add = [&f](const QString &name, const QString &caption, int area, int summary = Sum) {
        f.names << name;
        f.captions << caption;
        f.areas << area;
        f.summaries << summary;
    };
    add(u"KODU"_s, u"Kod"_s, Filter);
    add(u"YIL"_s, u"Yıl"_s, Filter);
    add(u"AY"_s, u"Ay"_s, Filter);
    add(u"TEKDURUM"_s, u"Teklif Durum"_s, Row);
    add(u"HAZIRLAYAN"_s, u"M.Temsilcisi"_s, Filter);
    add(u"HAZADSOYAD"_s, u"M.Tems.Ad Soyad"_s, Filter);
    add(u"HAZIRLAYA2"_s, u"Hazırlayan"_s, Filter);
    add(u"HAZ2ADSOYAD"_s, u"Haz.Ad Soyad"_s, Filter);
    add(u"TEKLIFKONU"_s, u"T.Konusu"_s, Filter);
    add(u"OK1"_s, u"Özel Kod"_s, Filter);
    // FISNO is counted, not summed, which yields the number of quotations. Quantity gives 11
    // fields, Amount 15 and both together 16.
    if (quantity)
        add(u"FISNO"_s, u"Teklif Adedi"_s, Data, Count);
    if (amount) {
        add(u"GENTOP"_s, u"Tutar TL"_s, Data);
        add(u"GENTOPC"_s, u"Tutar"_s, Data);
        add(u"DOVKOD"_s, u"Dov.Kod"_s, Filter);
        // The second and third currency totals start in the filter area, unlike the two amounts
        // above, which are data fields from the start.
        add(u"GENTOP2"_s, u"D.Tutar "_s + secondCurrency, Filter);
        add(u"GENTOP3"_s, u"D.Tutar "_s + thirdCurrency, Filter);
    }
    return f;
}

QuotationAnalysis::QuotationAnalysis()
    : m_rows(std::make_unique<platform::MemoryDataset>())
{
    // These two loops must come first and in this order, since load() fills fields 0 to 12 by
    // index. The fields added after them are set by name and may be in any order.
    for (const char16_t *name : HeaderText)
        m_rows->addField(s(name), FieldType::Text, 100);
    for (const char16_t *name : HeaderNumber)
        m_rows->addField(s(name), FieldType::Float);
    m_rows->addField(u"YIL"_s, FieldType::Integer);
    for (const char *name : {"AY", "HAZADSOYAD", "HAZ2ADSOYAD", "TEKDURUM"})
        m_rows->addField(QString::fromLatin1(name), FieldType::Text, 100);
}

QuotationAnalysis::~QuotationAnalysis() = default;

platform::MemoryDataset &QuotationAnalysis::rows() const
{
    return *m_rows;
}

int QuotationAnalysis::load(core::Session &session, const QuotationAnalysisConditions &conditions)
{
    const framework::SqlStatement statement = quotationAnalysisStatement(conditions);
    platform::Query q(session.DBConn, statement.sql);
    // The query runs before the old rows are closed, so an exception from it leaves the previous
    // result in place.
    q.exec(statement.params);
    platform::MemoryDataset &rows = *m_rows;
    rows.close();
    // The display formats are applied between close and open, while the dataset is inactive.
    framework::FormatAyarlaDxMem(rows, session);
    rows.open();
    const platform::HeldControls held(rows);
    const int texts = int(std::size(HeaderText)), numbers = int(std::size(HeaderNumber));
    while (q.next()) {
        rows.append();
        int at = 0;
        for (; at < texts + numbers; ++at)
            rows.field(at).setValue(q.value(at));
        QString state;
        for (const StateMark &mark : StateMarks) {
            // The position advances for every mark, even once a state is found, because the date
            // and names that follow are read from wherever it stops.
            const bool marked = q.value(at++).toString() == u"E"_s;
            if (state.isEmpty() && marked)
                state = s(mark.state);
        }
        const QDate date = platform::Query::toDateTime(q.value(at++)).date();
        // A missing or invalid date leaves YIL null and AY empty, and the quotation still gets its
        // row.
        rows.fieldByName(u"YIL"_s).setValue(date.isValid() ? QVariant(date.year()) : QVariant());
        rows.fieldByName(u"AY"_s).setValue(date.isValid() ? analysisMonth(date.month()) : QString());
        rows.fieldByName(u"HAZADSOYAD"_s).setValue(q.value(at++));
        rows.fieldByName(u"HAZ2ADSOYAD"_s).setValue(q.value(at++));
        rows.fieldByName(u"TEKDURUM"_s).setValue(state);
        rows.post();
    }
    rows.first();
    return rows.recordCount();
}

} // namespace vexa::quotations
