#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::messaging {

/// What the SMS windows register: the openers "sendsmsAc" and
/// "smshesapAc" and the form class "Tfsmssor".
void registerSms(core::Registry &registry);

} // namespace vexa::messaging
