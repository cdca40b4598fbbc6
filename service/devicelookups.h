#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::service {

/// How the device tables are looked up: the device list shows top-level
/// devices with their sub-devices beneath them and warns of broken device
/// links; U4LISTTIP_TEKN alone chooses the older list for it; the devices
/// of the account view flagged XCHZ "0" are highlighted; and a device code
/// typed into a field of the account view counts the record's own device
/// too, a new device starting from the record's account and its address.
void registerDeviceLookups(core::Registry &registry);

} // namespace vexa::service
