/*
 * Keeps the fixed table of account kinds and finds a kind by its letter; both functions return
 * references into one static list that lasts as long as the program.
 */
#include "accounts/card/accountkinds.h"

namespace vexa::accounts {

const QList<AccountKind> &accountKinds()
{
    static const QList<AccountKind> kinds = {
        {"P", "Aday Müşteri", "0320", "M_PZR_KART", "0202", "KART"},
        {"K", "Cari Kart", "0300", "M_CARI_KART", "0201", "KART"},
        {"B", "Bayi Kart", "0301", "M_BAYI_KART", "0203", "KART"},
        {"T", "Tedarikçi Kartı", "0308", "M_TDR_KART", "0204", "KART"},
        {"S", "Servis Kartı", "0302", "M_YSER_KART", "0501", "KART"},
        {"Y", "Kişi Bilgileri", "0299", "M_CARI_KISILER", "0207", "KARTYETKILI"},
        {"R", "Rakip Kart", "0303", "M_RAKIP_KART", "181401", "KART"},
        {"E", "Yurtdışı Müşteriler", "0319", "M_YTD_KART", "0205", "KART"},
        {"F", "Yurtdışı Tedarikçiler", "0321", "M_YTDR_KART", "0206", "KART"},
    };
    return kinds;
}

const AccountKind &accountKind(const QString &ckp)
{
    const QList<AccountKind> &kinds = accountKinds();
    for (const AccountKind &kind : kinds) {
        if (kind.CKP == ckp)
            return kind;
    }
    // Index 1 is the "K" row, so it must stay second in the table. An empty or lower-case letter
    // ends here too, as the comparison is exact.
    return kinds[1];
}

} // namespace vexa::accounts
