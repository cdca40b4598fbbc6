#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The checks of a slip's deletion that may speak, on the stored header,
/// before the delete's transaction and under the slip's lock, in order: a
/// closed slip (KAPALI "E") is refused, "Fiş kapalıdır"; the date must lie
/// in the active period; the key must be good (RefnoKontrol); the slip's
/// ledger voucher must allow it (MuhasebeFisKontrol); an invoice of
/// waybills asks "Faturanın irsaliyesi vardır. Devam edecek misiniz?" with
/// the first waybill's key. A refusal, or any answer but Yes, ends in Abort.
void checkSlipDeletion(core::Session &session, const platform::Dataset &header);

/// Inside the delete's transaction, before the slip's lines go: removes or
/// releases everything its saves wrote, in order: the service tickets it
/// invoiced; the serials of its own lines and derived lines (an assembly's
/// or a dismantling's product line's too); the order deliveries and the
/// requests it met, recomputed without it; its own and derived lines (the
/// lines of its waybills stay and go back to their waybills, each taking
/// the kind of its own waybill, the waybills unlinked); its account rows;
/// its payment plans; the slip it closed, reopened; the cash and bank
/// payments of a closed invoice; its e-document approval rows; and the
/// event row "SERFATURA". Throws, shows nothing.
void removeSlipRows(core::Session &session, const platform::Dataset &header);

} // namespace vexa::invoicing
