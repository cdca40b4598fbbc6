#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::treasury {

/// Registers the words of the form-design language that print an exchange
/// rate on the document's day (TARIH of its header) in the row's decimals
/// (printing::DesignWords): "EUROKUR" and "USDKUR", the rate of the
/// session's third and second currency on every-page rows, of "E" and "D"
/// on closing rows.
void registerRateWords(core::Registry &registry);

} // namespace vexa::treasury
