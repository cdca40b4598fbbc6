/*
 * Holds the six export kinds in a constant table and returns one by number. The table is built on
 * the first call and lives until the program ends, so the returned reference may be kept.
 */
#include "edocuments/exchange/exportkinds.h"

#include "platform/logicerror.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

const ExportKind &exportKind(int nIslem)
{
    // Entries follow nIslem without gaps, since the lookup uses position, and their values follow
    // the field order of ExportKind.
    static const std::array<ExportKind, 6> kinds{{
        {1, u"Cari Kart Aktarımı"_s, u"L_KARTXML"_s, u"CARI"_s, u"KART"_s, u"KODU"_s, {}, u"AR_APS"_s, u"AR_AP"_s, {}},
        {2, u"Stok Kart Aktarımı"_s, u"L_STOKXML"_s, u"STOK"_s, u"STOK"_s, u"STOKKOD"_s, {}, u"ITEMS"_s, u"ITEM"_s, {}},
        {3, u"Satış Faturası Aktarımı"_s, u"L_STKFISXML"_s, u"FSAT"_s, u"STKFIS"_s, u"FISNO"_s, u"Satış"_s,
         u"SALES_INVOICES"_s, u"INVOICE"_s, u"8"_s},
        {4, u"Alış Faturası Aktarımı"_s, u"L_STKFISXML"_s, u"FALI"_s, u"STKFIS"_s, u"FISNO"_s, u"Alış"_s,
         u"PURCHASE_INVOICES"_s, u"INVOICE"_s, u"1"_s},
        {5, u"Satış İrsaliyesi Aktarımı"_s, u"L_IRSMXML"_s, u"ISAT"_s, u"IRSM"_s, u"FISNO"_s, u"Satış"_s,
         u"SALES_DISPATCHES"_s, u"DISPATCH"_s, u"8"_s},
        {6, u"Alış İrsaliyesi Aktarımı"_s, u"L_IRSMXML"_s, u"IALI"_s, u"IRSM"_s, u"FISNO"_s, u"Alış"_s,
         u"PURCHASE_DISPATCHES"_s, u"DISPATCH"_s, u"1"_s},
    }};
    // Checked before the subtraction, as 0 would otherwise wrap round to a huge index.
    if (nIslem < 1 || nIslem > int(kinds.size()))
        throw platform::LogicError(u"Xml aktarım türü yok: %1"_s.arg(nIslem));
    return kinds[std::size_t(nIslem - 1)];
}

} // namespace vexa::edocuments
