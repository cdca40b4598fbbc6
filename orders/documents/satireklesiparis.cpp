/*
 * Fills an order from another document, one line per call. Two tables pair each database column
 * with a member of the value structs, and both directions use them: fromColumns turns a draft's
 * named values into structs, and SatirEkleSiparis writes the structs into the order's datasets.
 * The tables' sequence is the sequence of writing, which matters because a written column can run
 * a reaction that sets others. A column must therefore be added to its table, at the right place,
 * to be read or written at all.
 */
#include "orders/documents/satireklesiparis.h"

#include "orders/documents/orderdocument.h"

#include "invoicing/addlines/sourcefill.h"
#include "platform/data/field.h"
#include "platform/logicerror.h"

#include <variant>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using H = OrderHeaderValues;
using L = OrderLineValues;

/// How a header value is written: a text against the trimmed value, a date
/// or number whenever it differs, a date only when it is given.
enum class Write { Text, Date, GivenDate, Number };

// Ties a column to the place its value is kept. The kind of member held in the variant decides how
// the value is read and written; `write` is consulted for dates alone, to tell Date from
// GivenDate.
struct HeaderColumn
{
    const char *column;
    Write write;
    std::variant<QString H::*, QDateTime H::*, double H::*, int> member;
};

/// The header's columns in the order the call writes them; the int is the
/// index of a TEKACIK text.
const std::vector<HeaderColumn> &headerColumns()
{
    // Built once, on the first call. KODU stands before DOVKOD, so the currency the source gives
    // is written after whatever the new account's reaction has set.
    static const std::vector<HeaderColumn> columns = [] {
        std::vector<HeaderColumn> c{
            {"FISTURU", Write::Text, &H::cFisTip},        {"TARIH", Write::Date, &H::dTarih},
            {"SEVKTAR", Write::GivenDate, &H::dSevkTar},  {"TESLIMTAR", Write::GivenDate, &H::dTeslimTar},
            {"FVADE", Write::GivenDate, &H::dfVade},      {"EVRAKNO", Write::Text, &H::ceBelgeNo},
            {"TAKIPREFNO", Write::Text, &H::cTakipRefNo}, {"KODU", Write::Text, &H::cKodu},
            {"ADRESKOD", Write::Text, &H::cAdresKod},     {"SIPALAN", Write::Text, &H::cSipAlan},
            {"ODEMESEKLI", Write::Text, &H::cOdemeSekli}, {"ISSIPNOT", Write::Text, &H::cIsSipNot},
            {"GORUSNO", Write::Number, &H::nGorusno},     {"ACIKLAMA", Write::Text, &H::cAciklama},
            {"ACIKLAMA2", Write::Text, &H::cAciklama2},   {"DOVKOD", Write::Text, &H::cDovKod},
            {"SEVKSEKLI", Write::Text, &H::cSevkSekli},   {"AMBALAJ", Write::Text, &H::cAmbalaj},
            {"SISNO", Write::Text, &H::cSisno},           {"SIPACIK", Write::Text, &H::cSipAcik},
        };
        // The position in this array is the index into cTekAcik: TEKACIK1 is text 0 and TEKACIK15
        // is text 14. The count of names, the loop's limit and the array's size must stay equal.
        static const char *const texts[] = {"TEKACIK1",  "TEKACIK2",  "TEKACIK3",  "TEKACIK4",  "TEKACIK5",
                                            "TEKACIK6",  "TEKACIK7",  "TEKACIK8",  "TEKACIK9",  "TEKACIK10",
                                            "TEKACIK11", "TEKACIK12", "TEKACIK13", "TEKACIK14", "TEKACIK15"};
        for (int i = 0; i < 15; ++i)
            c.push_back({texts[i], Write::Text, i});
        const HeaderColumn numbers[] = {
            {"TEKREFNO", Write::Number, &H::nTekRefno},   {"FKDV", Write::Number, &H::nFkdv},
            {"KKDV", Write::Number, &H::nKkdv},           {"FISKONTO", Write::Number, &H::nFiskonto},
            {"SISKONTO", Write::Number, &H::nSiskonto},   {"FISKONTO2", Write::Number, &H::nFiskonto2},
            {"FISKONTO3", Write::Number, &H::nFiskonto3}, {"FISKONTO4", Write::Number, &H::nFiskonto4},
            {"FISKONTO5", Write::Number, &H::nFiskonto5}, {"GENTOPC", Write::Number, &H::nGentopc},
            {"PRJNO", Write::Number, &H::nxPrjno},        {"IFISNO", Write::Number, &H::nIrsfisno},
        };
        c.insert(c.end(), std::begin(numbers), std::end(numbers));
        return c;
    }();
    return columns;
}

// Has no way-of-writing member like the header's, since a line value is written whatever it is.
struct LineColumn
{
    const char *column;
    std::variant<QString L::*, double L::*, int L::*> member;
};

/// The line's columns in the order the call writes them.
const std::vector<LineColumn> &lineColumns()
{
    // STOKKOD and BIRIM come before FIYAT so that the given price has the last word: if the
    // stock's reaction puts in 50 and the source gives 42, the line ends with 42. Members a draft
    // leaves out are written too, with their defaults: FIYAT 0, BCARPAN 1.
    static const std::vector<LineColumn> columns{
        {"STOKKOD", &L::cStokkod},     {"STBARKOD", &L::cBarkod},     {"RAFKODU", &L::cRafKodu},
        {"BIRIM", &L::cBirim},         {"DOVKOD", &L::cbDovKod},      {"MIKTAR", &L::nMiktar},
        {"BCARPAN", &L::nbCarpan},     {"FIYAT", &L::nFiyat},         {"DOVKUR", &L::nbDovKur},
        {"KDV", &L::nKdv},             {"ISKONTO", &L::nbIskonto},    {"ISKONTO2", &L::nbIskonto2},
        {"ISKONTO3", &L::nbISkonto3},  {"KSIPHNO", &L::nKSipHno},     {"KULLANICI", &L::cKullanici},
        {"ACIKLAMA", &L::chAciklama},  {"KDVDAH", &L::cKdvDah},       {"ADRESKOD", &L::chAdresKod},
        {"MODEL", &L::chModel},        {"URUN", &L::chUrun},          {"BATARYA", &L::chBatarya},
        {"AKUGUC", &L::chAkuGuc},      {"AKUADET", &L::chAkuAdet},    {"SERINO", &L::chSerino},
        {"STOKACIK", &L::chStokAcik},  {"STOKACIK2", &L::chStokAcik2}, {"STOKACIK3", &L::chStokAcik3},
        {"PRJNO", &L::nxPrjNoH},
    };
    return columns;
}

// Must not return: both callers use the entry they searched for straight after this check.
[[noreturn]] void unknownColumn(const QString &table, const QString &column)
{
    throw platform::LogicError(u"Sipariş taslağında %1 tablosunun %2 alanı yok"_s.arg(table, column));
}

} // namespace

// Looks up each given name in the header table, ignoring letter case, and stores the value by the
// member's type. Names not given leave their members at the defaults, which for dates is invalid
// and so keeps three of the header's dates.
OrderHeaderValues OrderHeaderValues::fromColumns(const QVariantMap &values)
{
    OrderHeaderValues h;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto found = std::find_if(headerColumns().cbegin(), headerColumns().cend(), [&](const HeaderColumn &c) {
            return it.key().compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0;
        });
        if (found == headerColumns().cend())
            unknownColumn(u"SIPM"_s, it.key());
        // The lambda is compiled once per kind of member; the last branch is the int, an index
        // into the TEKACIK texts. A value that cannot be converted becomes 0 or an invalid date
        // without an error.
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, QString H::*>)
                    h.*member = it.value().toString();
                else if constexpr (std::is_same_v<M, QDateTime H::*>)
                    h.*member = it.value().toDateTime();
                else if constexpr (std::is_same_v<M, double H::*>)
                    h.*member = it.value().toDouble();
                else
                    h.cTekAcik[std::size_t(member)] = it.value().toString();
            },
            found->member);
    }
    return h;
}

// Works as the header's reading does, over the line table. The int branch serves KDV, so a rate is
// kept as a whole number.
OrderLineValues OrderLineValues::fromColumns(const QVariantMap &values)
{
    OrderLineValues l;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto found = std::find_if(lineColumns().cbegin(), lineColumns().cend(), [&](const LineColumn &c) {
            return it.key().compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0;
        });
        if (found == lineColumns().cend())
            unknownColumn(u"SIPH"_s, it.key());
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, QString L::*>)
                    l.*member = it.value().toString();
                else if constexpr (std::is_same_v<M, double L::*>)
                    l.*member = it.value().toDouble();
                else
                    l.*member = it.value().toInt();
            },
            found->member);
    }
    return l;
}

// Nothing here undoes earlier work: when a reaction or the post throws, the header changes and the
// lines of previous calls stay in the document, and the caller decides what becomes of them.
bool SatirEkleSiparis(core::Session &, OrderDocument &document, const OrderHeaderValues &h, const OrderLineValues &l)
{
    // The header goes first, so the new line is appended under the account and currency the source
    // gave.
    invoicing::sourcefill::HeaderWriter header(document.sipm);
    for (const HeaderColumn &c : headerColumns()) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, QString H::*>) {
                    header.text(c.column, h.*member);
                } else if constexpr (std::is_same_v<M, QDateTime H::*>) {
                    // A date not given keeps the header's, but the order's own.
                    if (c.write == Write::Date || (h.*member).isValid())
                        header.date(c.column, h.*member);
                } else if constexpr (std::is_same_v<M, double H::*>) {
                    header.number(c.column, h.*member);
                } else {
                    header.text(c.column, h.cTekAcik[std::size_t(member)]);
                }
            },
            c.member);
    }

    platform::Dataset &lines = document.siph;
    lines.append();
    for (const LineColumn &c : lineColumns()) {
        platform::Field &field = lines.fieldByName(QLatin1String(c.column));
        // Set without comparing, unlike the header: an empty text or a zero also replaces what a
        // default or an earlier reaction left.
        std::visit([&](auto member) { field.setValue(l.*member); }, c.member);
    }
    lines.post();
    return true;
}

} // namespace vexa::orders
