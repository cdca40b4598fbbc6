/*
 * Keeps one fixed table that ties a type code and a stored FISTURU text to a stock direction, a
 * module right, a screen design and a menu code. The slip form looks a kind up by code, and stored
 * rows are looked up by exact name; both get pointers into the same static table, which stay valid
 * until the program exits. The right, the GC letter and the list filter come from the entry found,
 * while the line list and the print design depend on the object code alone. The kind tests compare
 * literal names without the table, so a renamed kind must change in both places.
 */
#include "invoicing/kinds/slipkinds.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

using enum SlipDirection;

const std::array<SlipKind, 19> &kinds()
{
    // The array size must match the rows: a missing row would leave a blank entry at the end,
    // which slipKindNamed would then find for an empty name. An empty object code, as in "02", is
    // what keeps a kind out of the slip form.
    static const std::array<SlipKind, 19> table{{
        {u"01"_s, u"Üretim işlem"_s, Out, u"M_URETIM_FISLERI"_s, u"0051"_s, u"0804"_s},
        {u"02"_s, u"Üretime çıkış"_s, Out, {}, {}, {}},
        {u"03"_s, u"Alış"_s, In, u"M_FAT_ALIS"_s, u"0050"_s, u"1101"_s},
        {u"04"_s, u"Satış"_s, Out, u"M_FAT_SATIS"_s, u"0050"_s, u"1102"_s},
        {u"05"_s, u"İç sarf"_s, Out, u"M_MALZEME_SARF_FISI"_s, u"0052"_s, u"0806"_s},
        {u"06"_s, u"Fire"_s, Out, {}, {}, {}},
        {u"07"_s, u"İade alınan"_s, In, u"M_FAT_IADEAL"_s, u"0050"_s, u"1103"_s},
        {u"08"_s, u"İade verilen"_s, Out, u"M_FAT_IADEVER"_s, u"0050"_s, u"1104"_s},
        {u"09"_s, u"Konsinye giriş"_s, In, u"M_FAT_KONSGIR"_s, u"0050"_s, {}},
        {u"10"_s, u"Konsinye çıkış"_s, Out, u"M_KONSCIK"_s, u"0050"_s, {}},
        {u"11"_s, u"Numune giriş"_s, In, {}, {}, {}},
        {u"12"_s, u"Numune çıkış"_s, Out, {}, {}, {}},
        {u"13"_s, u"Sayım"_s, Kept, u"M_SAYIM_FISLERI"_s, u"0059"_s, u"130902"_s},
        {u"14"_s, u"Depo Transfer"_s, Out, u"M_DEPO_TRANSFER"_s, u"0048"_s, u"130402"_s},
        {u"15"_s, u"Raf Transfer"_s, Out, u"M_RAF_TRANSFER"_s, u"0044"_s, u"130502"_s},
        {u"16"_s, u"Gider Faturası"_s, In, u"M_FAT_GIDER"_s, u"0053"_s, u"1105"_s},
        {u"17"_s, u"Gelir Faturası"_s, Out, u"M_FAT_GELIR"_s, u"0053"_s, u"1106"_s},
        {u"18"_s, u"Montaj Fişi"_s, Out, u"M_STOK_MON1"_s, u"0043"_s, u"130301"_s},
        {u"19"_s, u"Demontaj Fişi"_s, In, u"M_STOK_MON2"_s, u"0042"_s, u"130302"_s},
    }};
    return table;
}

bool oneOf(const QString &fisTuru, std::initializer_list<QStringView> names)
{
    // The match is exact: case and surrounding spaces count, so callers pass FISTURU as it is
    // stored.
    return std::find(names.begin(), names.end(), QStringView(fisTuru)) != names.end();
}

QString qualified(const QString &alias, const QString &column)
{
    return alias.isEmpty() ? column : alias + u'.' + column;
}

} // namespace

QString SlipKind::gcLetter() const
{
    // Kept gives an empty letter, so gCal handles that direction before it asks for one.
    return direction == In ? u"G"_s : direction == Out ? u"C"_s : QString();
}

std::span<const SlipKind> slipKinds()
{
    return kinds();
}

const SlipKind *slipKindOfCode(const QString &code)
{
    // Only the blank test trims; any other code is compared as given. So "" and "  " open "04",
    // while "4" finds nothing.
    const QString wanted = code.trimmed().isEmpty() ? u"04"_s : code;
    for (const SlipKind &kind : kinds())
        if (kind.code == wanted)
            return kind.enteredInSlipForm() ? &kind : nullptr;
    return nullptr;
}

const SlipKind *slipKindNamed(const QString &fisTuru)
{
    for (const SlipKind &kind : kinds())
        if (kind.name == fisTuru)
            return &kind;
    return nullptr;
}

QString slipKindRight(const SlipKind &kind, const QString &fisTuru2)
{
    // The sub-kind is checked first because an import purchase shares the table entry of "Alış",
    // whose own right is M_FAT_ALIS.
    if (isImportPurchase(kind.name, fisTuru2))
        return ImportPurchaseRight;
    return kind.right;
}

QString FisTuruYetkiKodu(const QString &fisTuru)
{
    // Only the name is known here, so an import purchase gets the plain purchase right;
    // slipKindRight tells the two apart.
    const SlipKind *kind = slipKindNamed(fisTuru);
    return kind ? kind->right : QString();
}

core::DocumentTable slipDocuments()
{
    return {u"STKFIS"_s, u"furetimharAc"_s, [](const core::DocumentKindName &name) {
                // A FISTURU outside the table yields an empty right, the same result as a kind
                // that has none.
                const SlipKind *kind = slipKindNamed(name.fisTuru);
                return kind ? slipKindRight(*kind, name.fisTuru2) : QString();
            }};
}

QString slipLineList(const QString &objectCode)
{
    if (objectCode == "0048"_L1)
        return u"L_DEPOTRANSDET"_s;
    if (objectCode == "0043"_L1 || objectCode == "0042"_L1)
        return u"L_MONTAJDET"_s;
    if (objectCode == "0044"_L1)
        return u"L_RAFTRANSDET"_s;
    if (objectCode == "0051"_L1)
        return u"L_UREISLEMDET"_s;
    if (objectCode == "0052"_L1)
        return u"L_SARFFISIDET"_s;
    if (objectCode == "0053"_L1)
        return u"L_FATDETGG"_s;
    // Invoices ("0050"), counts ("0059") and any unlisted or empty code end here.
    return u"L_FATDET"_s;
}

QString slipPrintDesign(const QString &objectCode)
{
    if (objectCode == "0048"_L1)
        return u"F_DEPOTRANS"_s;
    if (objectCode == "0051"_L1)
        return u"F_UREISLEM"_s;
    if (objectCode == "0052"_L1)
        return u"F_SARFFISI"_s;
    if (objectCode == "0059"_L1)
        return u"F_SAYIM"_s;
    // Besides the invoices, the assembly, dismantling and shelf transfer codes ("0043", "0042",
    // "0044") have no design of their own and end here.
    return u"F_FAT1"_s;
}

bool isInvoiceKind(const QString &fisTuru)
{
    return oneOf(fisTuru, {u"Alış", u"Satış", u"İade alınan", u"İade verilen", u"Konsinye çıkış", u"Konsinye giriş",
                           u"Gider Faturası", u"Gelir Faturası"});
}

bool isTransferKind(const QString &fisTuru)
{
    return oneOf(fisTuru, {u"Depo Transfer", u"Raf Transfer"});
}

bool isAssemblyKind(const QString &fisTuru)
{
    return oneOf(fisTuru, {u"Montaj Fişi", u"Demontaj Fişi"});
}

bool isImportPurchase(const QString &fisTuru, const QString &fisTuru2)
{
    // ImportPurchase is a single character, so it is viewed as a text of length 1; FISTURU2 must
    // be exactly "T", not merely begin with it.
    return fisTuru == u"Alış"_s && fisTuru2 == QStringView(&ImportPurchase, 1);
}

QString gCal(const QString &fisTuru, const QString &gcOld, const QString &gc)
{
    const SlipKind *kind = slipKindNamed(fisTuru);
    if (!kind || kind->direction == Kept)
        return gc;
    // This must come before the table's direction, which is Out for "01": with gcOld "G" the slip
    // stays "G", with any other gcOld it becomes "C".
    if (kind->code == "01"_L1 && gcOld == "G"_L1)
        return u"G"_s;
    return kind->gcLetter();
}

platform::SqlCondition slipKindListCondition(const SlipKind &kind, const QString &fisTuru2, const QString &alias)
{
    const QString subKind = qualified(alias, u"FISTURU2"_s);
    // The blank branch below joins the column name into the SQL text, so a caller's alias is
    // checked as an identifier first.
    platform::SqlCondition::checkIdentifier(subKind);
    const platform::SqlCondition sub =
        fisTuru2.isEmpty() ? platform::SqlCondition(u"COALESCE("_s + subKind + u", '') = ''"_s)
                           : platform::SqlCondition::equals(subKind, fisTuru2);
    return platform::SqlCondition::equals(qualified(alias, u"FISTURU"_s), kind.name) && sub;
}

} // namespace vexa::invoicing
