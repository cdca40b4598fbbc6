#pragma once

#include <array>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

class StockDocument;

/// The rates of the four session currencies (DovKod1 … DovKod4) a rate
/// update gives; 0 leaves a currency's lines alone.
using SlotRates = std::array<double, 4>;

/// KurGuncelle: every line whose DOVKOD is a slot's currency takes that
/// slot's rate (DOVKUR) when it is not 0, except the local currency's
/// (DovKod1), whose rate stays; the header is put into edit when
/// needed, the slip re-totalled and the first line made current.
void KurGuncelle(core::Session &session, StockDocument &document, const SlotRates &rates);
/// The same on any document's `header` and `lines` whose line events hold
/// still while `noChange` is set; `retotal` totals the document again.
void KurGuncelle(core::Session &session, platform::Dataset &header, platform::Dataset &lines, bool &noChange,
                 const SlotRates &rates, const std::function<void()> &retotal);

/// Which lines the VAT-inclusive conversion changes: the radio group's
/// index (0 every line, 1 the current one).
enum class VatInclusiveLines { All = 0, Current = 1 };

/// KdvGuncelle: a line whose price includes VAT takes FIYAT / (1 + KDV/100)
/// and KDVDAH "E"; a line already marked "E" is left alone, so a second run
/// changes nothing more. The header is put into edit when needed, the slip
/// re-totalled and the first line made current.
void KdvGuncelle(StockDocument &document, VatInclusiveLines which);

} // namespace vexa::invoicing
