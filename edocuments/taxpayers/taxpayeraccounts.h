#pragma once

#include "edocuments/taxpayers/taxpayerdirectory.h"

#include <QList>
#include <QString>

namespace vexa::framework {
class Progress;
}
namespace vexa::platform {
class Database;
}

namespace vexa::edocuments::taxpayers {

/// An account card whose tax number a directory entry lists (`dxMem2`):
/// its code and title and the entry's alias.
struct TaxpayerAccount
{
    QString KODU;
    QString FIRMA;
    QString EFEMAIL;
    /// The entry names despatch advices: the card becomes an e-waybill
    /// receiver too.
    bool despatch = false;

    friend bool operator==(const TaxpayerAccount &, const TaxpayerAccount &) = default;
};

/// How many numbers the account search binds in a statement at most.
inline constexpr int AccountSearchBatch = 500;

/// "Mükellef/Cari Kontrol": the customer and dealer cards (`CKP` "K", "B")
/// whose `VNUMARA`, every blank removed, is an entry's number; for each
/// entry in order its cards by code, so two cards of one number are both
/// found and an entry listed twice finds its cards twice. An entry without
/// a number finds nothing. Up to AccountSearchBatch numbers are bound in
/// one statement (IX_KART_VNUMARA), beside one read of the cards whose
/// number holds a blank; a longer directory is matched against one read of
/// every customer's and dealer's number. `progress` counts the numbers.
QList<TaxpayerAccount> findTaxpayerAccounts(platform::Database &db, const QList<TaxpayerEntry> &entries,
                                            framework::Progress &progress);

/// "Cari Kart/E-Fatura İşle": every found card marked as an e-invoice
/// receiver in one transaction: `EFATKES` "1", `EFEMAIL` the alias,
/// `EFATSEN` "2" (commercial) only where no scenario is set, `EIRSKES` "1"
/// only from a despatch entry. A card that is gone is a UserError naming
/// it, and no card is changed.
void markTaxpayerAccounts(platform::Database &db, const QList<TaxpayerAccount> &accounts);

} // namespace vexa::edocuments::taxpayers
