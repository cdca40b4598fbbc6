#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// The day's rates from the series service (the installation's rate
/// sources), as parameter KURAL chooses, written into KUR under the working
/// date when KUR has no row of that day; an answer without usable rates
/// reads the daily document instead (otomatikkural). A value of the answer
/// that is no rate is not written and is named in a warning "Kur
/// bilgisindeki geçersiz değerler kaydedilmedi:"; the other currencies are.
/// A failure warns "Kur bilgisi alınamadı" and writes nothing.
void otomatikkural2(core::Session &session);

/// The day's rates from the daily rate document, on the same terms as
/// otomatikkural2, with no further fallback.
void otomatikkural(core::Session &session);

} // namespace vexa::treasury
