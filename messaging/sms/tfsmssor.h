#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
class Registry;
}

namespace vexa::messaging {

/// "SMS İletim Raporu": asks the firm's gateway what became of the
/// messages of a period (SmsDeliveryReport), stores their states and lists
/// them with a readable state (DURUMACIK) over the list design "L_SMSH",
/// with the grid's report and Excel export. Its conditions are query block
/// SMSSOR.
class Tfsmssor : public framework::ListReportWindow
{
public:
    explicit Tfsmssor(core::Session &session, QWidget *parent = nullptr);

protected:
    /// The refresh and the list; stops (Abort) before the list when the
    /// gateway or the refresh refuses.
    void SorguAc() override;
};

/// Registers the form class "Tfsmssor" (menu code "322001").
void registerSmsDeliveryReport(core::Registry &registry);

} // namespace vexa::messaging
