#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

namespace vexa::core {
class Registry;
struct OpenerCall;
}

namespace vexa::invoicing {

class WaybillList;
struct WaybillListOptions;

/// How the waybill list opens: the account `cKodu` preset (empty: every
/// account).
struct WaybillListOpening
{
    QString cKodu{};

    static WaybillListOpening fromCall(const core::OpenerCall &call);
};

/// "İrsaliye Listesi": the waybills of the conditions (query block
/// IRSANALIZ) by account, with their lines when "İrsaliye Detay" is ticked,
/// in a preview; what it reads is WaybillList's.
class TfIrsAnaliz : public framework::ListReportWindow
{
public:
    explicit TfIrsAnaliz(core::Session &session, QWidget *parent = nullptr);
    ~TfIrsAnaliz() override;

    QString cKodu;

    /// The opening: the conditions' defaults, the account set to cKodu.
    void FormShow() override;

    WaybillListOptions options() const;
    const WaybillList &list() const;

protected:
    /// "     &Liste     ": the list, then its report in a preview.
    void SorguAc() override;

private:
    std::shared_ptr<WaybillList> m_list;
};

/// Opens the waybill list as a child window.
TfIrsAnaliz *IrsAnalizAc(core::Session &session, const WaybillListOpening &opening);

/// Registers "FatAnalizAc" (menu codes "111401" and "111402") and
/// "IrsAnalizAc" (menu code "121304", the account card's "İrsaliye
/// Listesi").
void registerInvoiceReports(core::Registry &registry);

} // namespace vexa::invoicing
