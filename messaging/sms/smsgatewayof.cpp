/*
 * Chooses the SMS gateway that the session's parameters name and builds a new one on each call,
 * handing its ownership to the caller. Mobilus and Corvass are set up from endpoints read from the
 * installation, while Posta Guvercini wraps a gate object made by the library in the registry.
 */
#include "messaging/sms/smsgatewayof.h"

#include "messaging/messagingparameters.h"
#include "messaging/sms/corvassgateway.h"
#include "messaging/sms/mobilusgateway.h"
#include "messaging/sms/postaguvercinigate.h"
#include "messaging/sms/postaguvercinigateway.h"
#include "messaging/sms/smsendpoints.h"

#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/usererror.h"

namespace vexa::messaging {

std::unique_ptr<SmsGateway> smsGatewayOf(core::Session &session)
{
    switch (parameters::SmsServerKind.read(session)) {
    case parameters::SmsServer::Mobilus: {
        const SmsEndpoints endpoints = SmsEndpoints::read(session.installation());
        return std::make_unique<MobilusGateway>(endpoints.mobilus, parameters::SmsDealerCode.read(session),
                                                endpoints.limits);
    }
    case parameters::SmsServer::Corvass: {
        const SmsEndpoints endpoints = SmsEndpoints::read(session.installation());
        return std::make_unique<CorvassGateway>(endpoints.corvass, endpoints.limits);
    }
    case parameters::SmsServer::PostaGuvercini: {
        // The library may give no gate. That ends in an exception here, so the gateway built below
        // is not handed a null one.
        std::unique_ptr<PostaGuverciniGate> gate = session.registry().part<PostaGuverciniLibrary>().create();
        if (!gate)
            throw platform::UserError(QStringLiteral("Sms sunucusuna bağlantı sağlanamadı"));
        return std::make_unique<PostaGuverciniGateway>(std::move(gate));
    }
    case parameters::SmsServer::None: break;
    }
    // Reached for None; callers must take null as having no gateway.
    return nullptr;
}

} // namespace vexa::messaging
