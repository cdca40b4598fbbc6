/*
 * Fills the SMS delivery report window, whose buttons and query name come from a constant
 * declaration. SorguAc obtains the gateway, turns the condition page into a filter, refreshes the
 * report through the gateway and only then opens the list with the same filter. A failure in the
 * first steps ends in an Abort, before the query is opened.
 */
#include "messaging/sms/tfsmssor.h"

#include "messaging/sms/smsdeliveryreport.h"
#include "messaging/sms/smsgateway.h"
#include "messaging/sms/smsgatewayof.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/usererror.h"

#include <memory>

namespace vexa::messaging {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;

const framework::ListReportDeclaration DeliveryReportWindow{
    .name = "fsmssor",
    .query = "SMSSOR",
    .buttonSize = {86, 47},
    .buttons = {ListReportButton::list("tbListe"),
                ListReportButton::gridReport("tbRapor1"),
                ListReportButton::excel("tbRapor2"),
                {},
                {"ToolButton4", "Liste Dizaynı", 39, &framework::ListReportWindow::listDesignClick, ButtonRole::Always},
                {},
                ListReportButton::exit("tbCikis")},
    .listDesign = "L_SMSH",
};

} // namespace

Tfsmssor::Tfsmssor(core::Session &session, QWidget *parent)
    : ListReportWindow(session, DeliveryReportWindow, parent)
{
}

void Tfsmssor::SorguAc()
{
    // Declared outside the try block because the report below gets only a raw pointer to it; the
    // gateway has to live until SorguAc ends.
    std::unique_ptr<SmsGateway> gateway;
    try {
        gateway = smsGatewayOf(session());
    } catch (const platform::UserError &e) {
        // The user sees the reason here, and the Abort then stops the listing.
        core::UyariGoster(e.text());
        throw platform::Abort();
    }
    const framework::ConditionPage &page = conditionPage();
    const int chosen = page.index(u"RadioGroup1"_s);
    // The radio index selects the state: 1 gives Waiting, 2 Delivered, 3 Undelivered. Any other
    // index, such as 0, gives nullopt, so the filter carries no state.
    const SmsReportFilter filter{.from = page.date(u"aDateEdit1"_s),
                                 .to = page.date(u"aDateEdit2"_s),
                                 .number = page.text(u"Edit1"_s),
                                 .user = page.text(u"Edit2"_s),
                                 .state = chosen == 1   ? std::optional(DeliveryState::Waiting)
                                          : chosen == 2 ? std::optional(DeliveryState::Delivered)
                                          : chosen == 3 ? std::optional(DeliveryState::Undelivered)
                                                        : std::nullopt};
    SmsDeliveryReport report(session(), gateway.get());
    // A refresh that returns false ends the call here, so no statement is built or opened.
    if (!report.refresh(filter))
        throw platform::Abort();
    const SmsDeliveryReport::Statement statement = report.listStatement(filter);
    openQuery(statement.sql, statement.params);
    applyListDesign();
    // The readable state belongs to a gateway that has states.
    if (report.hasReadableState())
        level().addColumn(u"DURUMACIK"_s, u"Durum"_s, 90);
    showLevel();
}

void registerSmsDeliveryReport(core::Registry &registry)
{
    // The unique_ptr frees the form if FormShow throws; after release the caller holds the bare
    // pointer.
    registry.part<framework::FormClasses>().registerClass(u"Tfsmssor"_s, [](core::Session &session) {
        auto form = std::make_unique<Tfsmssor>(session);
        form->FormShow();
        return form.release();
    });
}

} // namespace vexa::messaging
