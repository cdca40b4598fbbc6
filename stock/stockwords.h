#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::stock {

/// Registers what the form-design language reads of the stock tables
/// (printing::DesignWords): "SERINO(n,m)" in line rows, the line's serial
/// numbers (STOKHAR_SNO of its REFNO) in SERINO order, each followed by
/// ",", cut from character n for m characters; and the key SAHABUL binds
/// for STOK in line rows, the line's STOKKOD.
void registerStockWords(core::Registry &registry);

} // namespace vexa::stock
