/*
 * Holds the fixed table of order kinds and the searches on it. orderKindOf is the one lookup;
 * isOrderKind and the module callback of orderDocuments both go through it. The table is built at
 * the first call and lives until the program ends, so the spans and pointers handed out stay
 * valid.
 */
#include "orders/kinds/orderkinds.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

std::span<const OrderKind> orderKinds()
{
    // "Verilen" stands here twice, told apart by fisTuru2. Screens, approval parameters and slip
    // codes are shared between kinds, so none of them identifies a row.
    static const OrderKind kinds[] = {
        {u"Alınan"_s, {}, u"1503"_s, u"Alınan Siparişler"_s, u"M_SIP_ESKI"_s, u"0099"_s, u"SIPONAY"_s, u"04"_s, u"NSFAT"_s, u"Satış"_s},
        {u"Verilen"_s, {}, u"1504"_s, u"Verilen Siparişler"_s, u"M_SIP_ESKIA"_s, u"0100"_s, u"SIPONAYV"_s, u"03"_s, u"NAFAT"_s, u"Alış"_s},
        {u"İade alınan"_s, {}, u"1505"_s, u"İade Alınan Siparişler"_s, u"M_SIP_ESKIA3"_s, u"0099"_s, u"SIPONAY"_s, u"07"_s,
         u"IAFAT"_s, u"İade alınan"_s},
        {u"İade verilen"_s, {}, u"1506"_s, u"İade Verilen Siparişler"_s, u"M_SIP_ESKIA4"_s, u"0100"_s, u"SIPONAYV"_s, u"08"_s,
         u"ISFAT"_s, u"İade verilen"_s},
        {u"Konsinye alınan"_s, {}, u"1507"_s, u"Konsinye Alınan Siparişler"_s, u"M_SIP_ESKIA1"_s, u"0099"_s, u"SIPONAY"_s,
         u"04"_s, u"NSFAT"_s, u"Konsinye çıkış"_s},
        {u"Konsinye verilen"_s, {}, u"1508"_s, u"Konsinye Verilen Siparişler"_s, u"M_SIP_ESKIA2"_s, u"0100"_s, u"SIPONAYV"_s,
         u"03"_s, u"NAFAT"_s, u"Konsinye giriş"_s},
        {u"Verilen"_s, u"T"_s, u"2105"_s, u"İthalat Siparişleri"_s, u"M_SIP_ITH"_s, u"0098"_s, u"SIPONAYV"_s, u"03"_s,
         u"NAFAT"_s, u"Alış"_s},
    };
    return kinds;
}

bool OrderKind::received() const
{
    // An import order has fisTuru "Verilen" and so counts as given.
    return fisTuru == u"Alınan"_s || fisTuru == u"İade alınan"_s || fisTuru == u"Konsinye alınan"_s;
}

const OrderKind *orderKindOf(const QString &fisTuru, const QString &fisTuru2)
{
    // "Verilen" with " T " finds menu 2105, with "X" or nothing 1504; "Alınan" with "T" finds no
    // row and gives nullptr.
    const bool import = fisTuru2.trimmed() == QLatin1String("T");
    for (const OrderKind &kind : orderKinds())
        if (kind.fisTuru == fisTuru.trimmed() && kind.isImport() == import)
            return &kind;
    return nullptr;
}

core::DocumentTable orderDocuments()
{
    return {u"SIPM"_s, u"siparisAc"_s, [](const core::DocumentKindName &name) {
                const OrderKind *kind = orderKindOf(name.fisTuru, name.fisTuru2);
                return kind ? kind->module : QString();
            }};
}

bool isOrderKind(const QString &fisTuru)
{
    // Searched without fisTuru2, so the import row cannot match; "Verilen" is found through its
    // plain row.
    return orderKindOf(fisTuru) != nullptr;
}

} // namespace vexa::orders
