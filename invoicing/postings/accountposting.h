#pragma once

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The account posting of a saved slip (source "F", linked by FISNO),
/// inside the save's transaction; throws, shows nothing.
///
/// On an account slip of an invoice kind ("Alış", "Satış", "İade alınan",
/// "İade verilen", "Konsinye giriş", "Konsinye çıkış", "Gider Faturası",
/// "Gelir Faturası") the slip's rows become its invoice row: debit for
/// goods out (GC "C"), credit otherwise, the grand total in the slip's
/// currency (GENTOPC) and in the local one (GENTOP). A closed invoice
/// (KAPALIFAT "E") is settled at once: by bank when BKODU is given (the
/// bank movement and its account row, bankaharupd), else by a second,
/// opposite row with ICINSI "N", whose cash line the account movements
/// write. The previous payment goes first. Writes back into the header,
/// which must be editing: KAPCREFNO (the cash row's key, else 0),
/// KAPBREFNO (the bank movement's, else 0), and for a slip that is not
/// closed KAPALIFAT "H" and an empty BKODU. The rows kept over saves keep
/// their keys and their ledger vouchers.
void cariharupd(core::Session &session, platform::Dataset &header);

} // namespace vexa::invoicing
