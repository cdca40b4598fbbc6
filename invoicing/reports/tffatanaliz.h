#pragma once

#include "framework/forms/listreportwindow.h"

class QChart;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::invoicing {

struct InvoiceAnalysisOptions;

/// How the invoice analysis or list opens: `cRaptip` "A" the analysis
/// (menu "111401"), "L" the list ("111402").
struct InvoiceAnalysisOpening
{
    QString cRaptip{};

    static InvoiceAnalysisOpening fromCall(const core::OpenerCall &call);
};

/// "Fatura Analizi" and "Fatura Listesi": the invoices of the conditions
/// (query block FATANALIZ) by month, with a bar chart of the purchases,
/// sales, profit and VAT difference, or one row per invoice. What a
/// listing reads is invoiceAnalysisStatement's or invoiceListStatement's.
class TfFatAnaliz : public framework::ListReportWindow
{
public:
    TfFatAnaliz(core::Session &session, const QString &raptip, QWidget *parent = nullptr);
    ~TfFatAnaliz() override;

    /// "A" or "L".
    const QString FRaptip;
    /// "L_FATLST1" or "L_FATLST2".
    const QString cListe;

    /// The opening: the list's caption, the analysis without the kind, the
    /// list without "Kdv Hariç".
    void FormShow() override;

    InvoiceAnalysisOptions options() const;

    /// "Rapor": the analysis's or the list's report, in a preview.
    void tbRaporClick();
    /// "Rapor 2": the grid's report.
    void tbRapor2Click();

    /// The analysis's chart (its four series over the months).
    QChart &chart() const;

protected:
    void SorguAc() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the analysis or the list as a child window.
TfFatAnaliz *FatAnalizAc(core::Session &session, const InvoiceAnalysisOpening &opening);

} // namespace vexa::invoicing
