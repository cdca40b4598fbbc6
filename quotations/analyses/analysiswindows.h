#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

class QLabel;

namespace vexa::core {
class Registry;
struct OpenerCall;
} // namespace vexa::core

namespace vexa::quotations {

class QuotationAnalysis;
struct QuotationAnalysisConditions;
struct RankingConditions;
struct RankingMode;

/// "Satış Teklif Analizi" / "Satınalma Teklif Analizi": the quotations of
/// the conditions counted and totalled in the pivot window by "Rapor
/// Tipi"; none found: "Şartlara uygun kayıt bulunamadı" and no pivot.
class Tfteklifanalizsor final : public framework::ListReportWindow
{
public:
    /// `kind` "Verilen" (sales) or "Alınan" (purchase).
    Tfteklifanalizsor(core::Session &session, const QString &kind, QWidget *parent = nullptr);
    ~Tfteklifanalizsor() override;

    QuotationAnalysisConditions conditions() const;
    QuotationAnalysis &analysis() const;

protected:
    void SorguAc() override;

private:
    QString m_kind;
    std::unique_ptr<QuotationAnalysis> m_analysis;
};

/// The product rankings in mode "0", "1" or "2" (RankingMode): the mode's
/// caption, note and list design, the list at most "Listelenecek Kayıt
/// Sayısı" rows; "Rapor" prints the grid under the caption and the period.
class Tfencokteklif final : public framework::ListReportWindow
{
public:
    Tfencokteklif(core::Session &session, const RankingMode &mode, QWidget *parent = nullptr);

    /// The conditions' defaults: the working date's month.
    void FormShow() override;
    RankingConditions conditions() const;
    const RankingMode &mode() const { return m_mode; }
    /// "Rapor": the caption + "  (" + first date + " " + last date + ")".
    QString reportTitle() const;
    void tbRaporClick();

protected:
    void SorguAc() override;

private:
    const RankingMode &m_mode;
};

/// `teklifanalizsorAc` (cFisTuru) and `encokteklifAc` (cMod).
Tfteklifanalizsor *teklifanalizsorAc(core::Session &session, const QString &kind);
Tfencokteklif *encokteklifAc(core::Session &session, const QString &mode);

/// Registers the analyses' openers.
void registerQuotationAnalyses(core::Registry &registry);

} // namespace vexa::quotations
