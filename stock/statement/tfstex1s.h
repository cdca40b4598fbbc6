#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

class QPushButton;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

class StockStatement;
struct StatementOptions;

/// "Stok Ekstre" and "Stok Ekstre (Finansal)": the stock statement's
/// conditions (query block STEX1S) and "&Liste", which previews the
/// statement of each stock's movements with its opening and running
/// balance, on the financial statement with amounts in the report currency
/// and a cost by "Ortalama" or "Fifo" (rdg1, hidden on the plain one).
/// What a run reads and computes is runStockStatement's; the run shows the
/// cancellable progress, and a cancel keeps the statement shown before.
/// cxButton1 carries the caller's account code into "C.Hesap Kodu".
class Tfstex1s final : public framework::ListReportWindow
{
public:
    explicit Tfstex1s(core::Session &session, QWidget *parent = nullptr);
    ~Tfstex1s() override;

    QString cStokKod;
    QString cKodu;
    bool lFinansal = false;

    QPushButton *cxButton1;

    /// The defaults (this year's dates, the local currency), the caption by
    /// lFinansal, the stock code on both ends of the range, the button.
    void MasterShow();
    void cxButton1Click();

    /// The conditions as the page holds them.
    StatementOptions options() const;
    /// The statement the last finished run previewed; nullptr before one.
    const StockStatement *statement() const;

protected:
    void SorguAc() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the statement is opened: the stock to preset, the account offered
/// on the button, and whether it is the financial statement.
struct StatementOpening
{
    QString cStokKod{};
    QString cKodu{};
    bool lFinansal = false;

    static StatementOpening fromCall(const core::OpenerCall &call);
};

/// Opens the statement (`stex1sAc`) as a tabbed child window.
Tfstex1s *stex1sAc(core::Session &session, const StatementOpening &opening);

} // namespace vexa::stock
