#include "messaging/sms/smsgatewayof.h"

#include "messaging/sms/corvassgateway.h"
#include "messaging/sms/mobilusgateway.h"
#include "messaging/sms/postaguvercinigate.h"
#include "messaging/sms/postaguvercinigateway.h"
#include "messaging/sms/smsendpoints.h"

#include "core/parameters/parameters.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/usererror.h"

namespace vexa::messaging {

std::unique_ptr<SmsGateway> smsGatewayOf(core::Session &session)
{
    const QString kind = core::parameterText(core::ParlOku(session, QStringLiteral("SMSSERVERTIP"))).trimmed().toUpper();
    if (kind == QLatin1String("MOBILUS")) {
        const SmsEndpoints endpoints = SmsEndpoints::read(session.installation());
        return std::make_unique<MobilusGateway>(
            endpoints.mobilus, core::parameterText(core::ParlOku(session, QStringLiteral("SMSBAYIKODU"))),
            endpoints.limits);
    }
    if (kind == QLatin1String("CORVASS")) {
        const SmsEndpoints endpoints = SmsEndpoints::read(session.installation());
        return std::make_unique<CorvassGateway>(endpoints.corvass, endpoints.limits);
    }
    if (kind == QLatin1String("POSTAGUVERCINI")) {
        std::unique_ptr<PostaGuverciniGate> gate = session.registry().part<PostaGuverciniLibrary>().create();
        if (!gate)
            throw platform::UserError(QStringLiteral("Sms sunucusuna bağlantı sağlanamadı"));
        return std::make_unique<PostaGuverciniGateway>(std::move(gate));
    }
    return nullptr;
}

} // namespace vexa::messaging
