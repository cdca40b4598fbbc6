#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

struct ShelfBalanceOptions;

/// How the shelf balances open: `cRafKod` the shelf its condition starts
/// with.
struct ShelfBalanceOpening
{
    QString cRafKod{};

    static ShelfBalanceOpening fromCall(const core::OpenerCall &call);
};

/// "Stok Raf Bakiye Listesi": per shelf of the lines and stock code the
/// base quantities in and out and the balance under the conditions (query
/// block SORDEPODURUMRAF), the lines without a shelf first under the empty
/// code unless "Boş raf kodları listelenmesin" leaves them out; list design
/// L_DEPORAF with its sum. Its "Rapor" is hidden, as the design has it.
class Tfsordepodurumraf : public framework::ListReportWindow
{
public:
    explicit Tfsordepodurumraf(core::Session &session, QWidget *parent = nullptr);

    QString cRafKod;

    /// MasterShow: the conditions' defaults, then the shelf preset.
    void FormShow() override;

    ShelfBalanceOptions options() const;

protected:
    void SorguAc() override;
};

/// Opens the shelf balances as a child window (`sordepodurumrafAc`).
Tfsordepodurumraf *sordepodurumrafAc(core::Session &session, const ShelfBalanceOpening &opening);

} // namespace vexa::stock
