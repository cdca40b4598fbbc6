/*
 * Keeps the fixed table of waybill kinds and answers questions about a FISTURU from it. The right
 * and the direction both go through waybillKindNamed, and each has its own fallback when the text
 * matches no row. The two condition builders at the end do not read the table; they compose SQL
 * conditions for a query that may give its table an alias.
 */
#include "invoicing/waybills/waybillkinds.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

using enum SlipDirection;

const std::array<WaybillKind, 8> &kinds()
{
    // Built on the first call and kept until the program ends, so the pointers and the span given
    // out from it stay valid. The last two columns are the invoice side: "Konsinye giriş" has the
    // code 09 but is invoiced as 03, "Alış".
    static const std::array<WaybillKind, 8> table{{
        {u"1201"_s, u"Alış"_s, u"03"_s, In, u"M_IRSALIYE"_s, u"03"_s, u"Alış"_s},
        {u"1202"_s, u"Satış"_s, u"04"_s, Out, u"M_IRS_SATIS"_s, u"04"_s, u"Satış"_s},
        {u"1203"_s, u"İade alınan"_s, u"07"_s, In, u"M_IRS_IADEAL"_s, u"07"_s, u"İade alınan"_s},
        {u"1204"_s, u"İade verilen"_s, u"08"_s, Out, u"M_IRS_IADEVER"_s, u"08"_s, u"İade verilen"_s},
        {u"1205"_s, u"Konsinye giriş"_s, u"09"_s, In, u"M_IRS_KONSGIR"_s, u"03"_s, u"Alış"_s},
        {u"1206"_s, u"Konsinye çıkış"_s, u"10"_s, Out, u"M_IRS_KONSCIK"_s, u"04"_s, u"Satış"_s},
        {u"1207"_s, u"Numune giriş"_s, u"11"_s, In, u"M_IRS_NUMG"_s, u"03"_s, u"Alış"_s},
        {u"1208"_s, u"Numune çıkış"_s, u"12"_s, Out, u"M_IRS_NUMC"_s, u"04"_s, u"Satış"_s},
    }};
    return table;
}

/// The slip kinds a conversion may open a waybill with, which move goods
/// out; the others (count, expense and income invoices, assembly) keep GC.
constexpr std::array<QStringView, 6> OutgoingSlipNames{u"Üretim işlem", u"Üretime çıkış", u"İç sarf",
                                                       u"Fire",         u"Depo Transfer", u"Raf Transfer"};

QString qualified(const QString &alias, const QString &column)
{
    // IFISNO with the alias "H" becomes H.IFISNO; without an alias it stays bare.
    return alias.isEmpty() ? column : alias + u'.' + column;
}

} // namespace

std::span<const WaybillKind> waybillKinds()
{
    return kinds();
}

const WaybillKind *waybillKindNamed(const QString &fisTuru)
{
    for (const WaybillKind &kind : kinds())
        if (kind.name == fisTuru)
            return &kind;
    return nullptr;
}

QString waybillRight(const QString &fisTuru)
{
    const WaybillKind *kind = waybillKindNamed(fisTuru);
    return kind ? kind->right : OtherWaybillRight;
}

core::DocumentTable waybillDocuments()
{
    return {u"IRSM"_s, u"irsaliyeAc"_s, [](const core::DocumentKindName &name) { return waybillRight(name.fisTuru); }};
}

QString waybillGc(const QString &fisTuru, const QString &gc)
{
    if (const WaybillKind *kind = waybillKindNamed(fisTuru))
        return kind->gcLetter();
    // Reached only by names outside the table: "Fire" gives "C" whatever `gc` holds.
    if (std::find(OutgoingSlipNames.begin(), OutgoingSlipNames.end(), QStringView(fisTuru)) != OutgoingSlipNames.end())
        return u"C"_s;
    return gc;
}

platform::SqlCondition waybillOwnLines(double fisno, const QString &alias)
{
    const QString refnok = qualified(alias, u"REFNOK"_s);
    // The column name is joined into the SQL text below, not bound as a value, so it is checked
    // before that text is built.
    platform::SqlCondition::checkIdentifier(refnok);
    return platform::SqlCondition::equals(qualified(alias, u"IFISNO"_s), fisno) &&
           platform::SqlCondition(u"COALESCE("_s + refnok + u", 0) = 0"_s);
}

platform::SqlCondition waybillKindListCondition(const QString &fisTuru, const QString &alias)
{
    return platform::SqlCondition::equals(qualified(alias, u"FISTURU"_s), fisTuru);
}

} // namespace vexa::invoicing
