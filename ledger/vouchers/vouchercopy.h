#pragma once

#include <functional>

namespace vexa::core {
class Session;
} // namespace vexa::core

namespace vexa::ledger {

/// The copy of a stored voucher with its lines ("Kopyasını Oluştur"), made
/// by the document copier, a later module: a part of the application's
/// registry that the copier's module fills.
class VoucherCopy
{
public:
    /// The new voucher's FISNO, 0 when none was made (told).
    using Copy = std::function<double(core::Session &session, double fisNo)>;
    void set(Copy copy) { m_copy = std::move(copy); }
    bool available() const { return bool(m_copy); }
    /// The copy of `fisNo`; 0 without a copier.
    double copy(core::Session &session, double fisNo) const { return m_copy ? m_copy(session, fisNo) : 0; }

private:
    Copy m_copy;
};

} // namespace vexa::ledger
