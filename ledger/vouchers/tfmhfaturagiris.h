#pragma once

#include <QDialog>
#include <memory>

class QTableWidget;

namespace vexa::core {
class Session;
} // namespace vexa::core

namespace vexa::ledger {

class InvoiceEntry;
class TfmhFisGririsi;

/// "Fatura Girişi": the invoices keyed into the voucher of the voucher form
/// that opened it, one row each. What a typed value does is InvoiceEntry's;
/// "Tamam" writes the voucher's lines and closes, "Çıkış" closes.
class TfmhFaturaGiris final : public QDialog
{
public:
    TfmhFaturaGiris(core::Session &session, TfmhFisGririsi &voucherForm);
    ~TfmhFaturaGiris() override;

    InvoiceEntry &entry() const;
    QTableWidget *grid() const { return m_grid; }

    /// A new invoice row.
    void appendRow();
    /// "Tamam".
    void btnTamamClick();

private:
    void showRow(int row);
    void cellEdited(int row, int column);

    std::unique_ptr<InvoiceEntry> m_entry;
    QTableWidget *m_grid;
    bool m_showing = false;
};

/// Shows the invoice entry over `voucherForm` modally; its lines go into the
/// form's voucher on "Tamam".
void mhFaturaGirisiAc(TfmhFisGririsi &voucherForm);

} // namespace vexa::ledger
