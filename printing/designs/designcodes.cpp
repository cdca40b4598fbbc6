/*
 * Supplies the fixed list that pairs each text-print design code with the Turkish name of its
 * document.
 */
#include "printing/designs/designcodes.h"

namespace vexa::printing {

// The reference stays valid until the program ends, and being const it keeps callers from changing
// the shared list. A caller that needs its own version can copy it cheaply, since QList shares its
// data until one side is modified.
const QList<DesignCode> &textPrintCodes()
{
    // Built once, on the first call, and the language makes that first call thread-safe. Position
    // matters as well as content: an entry inserted in the middle moves those after it in the
    // offered order. Each code occurs once, so a new entry needs its own.
    static const QList<DesignCode> codes = {
        {QStringLiteral("F_FAT1"), QStringLiteral("Fatura")},
        {QStringLiteral("F_DEPOTRANS"), QStringLiteral("Depo Transfer Fişi")},
        {QStringLiteral("F_UREISLEM"), QStringLiteral("Üretim Fişi")},
        {QStringLiteral("F_SARFFISI"), QStringLiteral("Sarf Fişi")},
        {QStringLiteral("F_SAYIM"), QStringLiteral("Sayım Fişi")},
        {QStringLiteral("F_IRS1"), QStringLiteral("İrsaliye")},
        {QStringLiteral("F_SIP1"), QStringLiteral("Sipariş")},
        {QStringLiteral("F_TEK1"), QStringLiteral("Satış Fırsatı")},
        {QStringLiteral("F_TALEP"), QStringLiteral("Malzeme Talebi")},
        {QStringLiteral("F_EMIR"), QStringLiteral("İş Emri")},
        {QStringLiteral("F_ARZ1"), QStringLiteral("Servis Fişi")},
        {QStringLiteral("F_ARZ2"), QStringLiteral("Servis SMS (Teknisyen)")},
        {QStringLiteral("F_ARZ3"), QStringLiteral("Servis SMS (Müşteri)")},
        {QStringLiteral("F_AKTIVITE"), QStringLiteral("Aktivite")},
        {QStringLiteral("F_AKTIVITE2"), QStringLiteral("Aktivite SMS")},
        {QStringLiteral("F_BAK1"), QStringLiteral("Bakım Sözleşmesi")},
        {QStringLiteral("F_CEK1"), QStringLiteral("Çek Bordrosu")},
        {QStringLiteral("F_SEN1"), QStringLiteral("Senet Bordrosu")},
        {QStringLiteral("F_BANKAHARTOPLU"), QStringLiteral("Banka Hareket Fişi")},
        {QStringLiteral("F_CARIHARTOPLU"), QStringLiteral("Cari Hareket Fişi")},
        {QStringLiteral("F_CAR1"), QStringLiteral("Cari Hareket")},
        {QStringLiteral("F_KREDIK1"), QStringLiteral("Kredi Kartı Fişi")},
        {QStringLiteral("F_ODEMEPLNM"), QStringLiteral("Ödeme Planı")},
        {QStringLiteral("F_MHFISM"), QStringLiteral("Muhasebe Fişi")},
        {QStringLiteral("F_KASAH1"), QStringLiteral("Kasa Fişi")},
    };
    return codes;
}

} // namespace vexa::printing
