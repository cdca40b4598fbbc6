#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::service {

/// Registers what the form-design language reads of the service tables
/// (printing::DesignWords): "ARZNOT(n)" on every-page rows, the n-th note
/// of the header's service ticket ("AF~" + AFIS, NOTYAZ in NOTNO order) as
/// plain text; "xgtarih", "xtekn" and "xbariz", the latest earlier ticket's
/// GTARIH, TEKN and BARIZ for the header's account and device; and the key
/// SAHABUL binds for TEKNIKT outside line rows, the header's SISNO.
void registerServiceWords(core::Registry &registry);

} // namespace vexa::service
