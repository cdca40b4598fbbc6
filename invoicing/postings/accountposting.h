#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The account movement of a saved slip and the payment of a closed
/// invoice, inside the save's transaction; writes KAPALIFAT, KAPCREFNO,
/// KAPBREFNO and BKODU back into the header, which is written after it.
void cariharupd(core::Session &session, platform::Dataset &header);

} // namespace vexa::invoicing
