#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::quotations {

/// A new alternative layout (ALTTEKTANIM) takes its REFNO from the counter
/// "ALTEKTANIMREFNO".
void newAlternativeLayout(core::Session &session, platform::Dataset &layout);

/// Before a new layout is saved: a SIRANO another layout holds is refused,
/// "Bu sırada bulunan başlık var. Başka bir sıra veriniz." (core::refuse).
/// A stored layout keeps whatever SIRANO it is given.
void checkLayoutPosition(core::Session &session, const platform::Dataset &layout);

} // namespace vexa::quotations
