#pragma once

#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

namespace vexa::core {
class Session;
}

namespace vexa::ledger {

/// A stored voucher as its print design "F_MHFISM" reads it: the header
/// row `qmhfism` (MHFISM with XFISTURU, the type's name) and the print lines
/// `qmhfish`, ordered by SATIRNO and XHESAPKODU. XHESAPKODU is the account
/// a print line stands under, two blanks before it on a credit line, and
/// HESAPADI that account's name. MUH_FISBAS_UST "Evet" prints each line
/// under its main account too: one main-account line per line, or, with
/// MUH_FISBAS_GRP "Grup olarak", one per side and main account on the
/// place of its first line, holding the sums of the side's lines under
/// that main account.
class VoucherPrint
{
public:
    explicit VoucherPrint(core::Session &session);

    /// Reads the voucher `fisNo` as stored.
    void read(double fisNo);

    platform::QueryDataset qmhfism;
    platform::MemoryDataset qmhfish;

private:
    core::Session &m_session;
};

} // namespace vexa::ledger
