#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::quotations {

/// The quotation analysis's conditions; an empty side of a range leaves it
/// open, an empty value sets no condition.
struct QuotationAnalysisConditions
{
    /// "Verilen" (sales) or "Alınan" (purchase).
    QString kind = {};
    QString accountFrom = {};
    QString accountTo = {};
    QDate dateFrom = {};
    QDate dateTo = {};
    QString preparedBy = {};
    QString subject = {};
    QDate validFrom = {};
    QDate validTo = {};
    QString specialCode = {};
};

/// "Rapor Tipi".
enum class AnalysisReport { Quantity, Amount, QuantityAndAmount };

/// The quotations of the conditions with their representatives' names,
/// every value bound.
framework::SqlStatement quotationAnalysisStatement(const QuotationAnalysisConditions &conditions);

/// "01-OCAK" … "12-ARALIK".
QString analysisMonth(int month);

/// The pivot's fields of a report type, as cubeAnaliz2Ac takes them.
struct AnalysisFields
{
    QStringList names;
    QStringList captions;
    QList<int> areas;
    QList<int> summaries;
};
/// `secondCurrency`, `thirdCurrency`: the names of the session's second
/// and third currencies, in the titles of GENTOP2 and GENTOP3.
AnalysisFields analysisFields(AnalysisReport report, const QString &secondCurrency, const QString &thirdCurrency);

/// The analysis's rows, one per quotation: the header's figures, YIL and
/// AY of TARIH, the names HAZADSOYAD and HAZ2ADSOYAD and TEKDURUM, the
/// first of the marks TAKIPTE "TAKİPTE", VAZGECILDI "VAZGEÇİLDİ",
/// RAKIPSAT "RAKİP SATTI", TEKKABUL "SATILDI", ESTEKLIF "EŞ TEKLİF" set to
/// "E" (none: empty).
class QuotationAnalysis
{
public:
    QuotationAnalysis();
    ~QuotationAnalysis();

    /// Reads the rows anew; their count.
    int load(core::Session &session, const QuotationAnalysisConditions &conditions);
    platform::MemoryDataset &rows() const;

private:
    std::unique_ptr<platform::MemoryDataset> m_rows;
};

} // namespace vexa::quotations
