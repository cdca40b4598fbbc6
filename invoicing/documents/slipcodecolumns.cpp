/*
 * Ties the code columns of a document line to the tables their codes live in, and uses those
 * entries both to check a typed code and to supply a pick list. The slip table is the base, and
 * the waybill table is picked out of it by name with two columns of its own added. A check goes by
 * the entry it is handed, while a list first tries a run of special columns and then falls back to
 * the entries it is given. The tables are static, so the spans handed out stay valid after the
 * call.
 */
#include "invoicing/documents/slipcodecolumns.h"

#include "core/dictionary/valuelookup.h"
#include "core/parameters/coreparameters.h"
#include "core/session/session.h"
#include "stock/checks/stockrights.h"
#include "platform/abort.h"
#include "platform/db/sqlcondition.h"

#include <QStringList>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using Column = SlipCodeColumn;

namespace {

/// The code columns a waybill's lines check besides the slip's.
std::span<const SlipCodeColumn> waybillOnlyColumns()
{
    static const SlipCodeColumn columns[] = {
        {u"MODEL"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"BOYLER"_s},
        {u"URUN"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"BRULOR"_s},
    };
    return columns;
}

} // namespace

std::span<const SlipCodeColumn> slipCodeColumns()
{
    // An entry that stops after its key takes the struct's defaults: no filter, a missing code
    // refused, and "0" looked up like another code. The column and the key may differ, as with
    // DEPOKODK, whose codes are sought in DEPO under DEPOKOD.
    static const SlipCodeColumn columns[] = {
        {u"DOVKOD"_s, u"DOVIZ"_s, u"DOVKOD"_s},
        {u"KONTEYNO"_s, u"KONTEYNER"_s, u"KONTEYNO"_s},
        {u"KALITEKOD"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"KALITE"_s},
        {u"OZELKOD"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"STHAR"_s},
        {u"PKODU"_s, u"PERS"_s, u"PKODU"_s},
        {u"MASKOD"_s, u"KASAMASRAF"_s, u"MASKOD"_s},
        {u"MUHKODU"_s, u"MHHESAPPLAN"_s, u"HESAPKODU"_s},
        {u"MASMERKOD"_s, u"MHMASRAF"_s, u"MASMERKOD"_s},
        {u"DEPOKOD"_s, u"DEPO"_s, u"DEPOKOD"_s},
        {u"DEPOKODK"_s, u"DEPO"_s, u"DEPOKOD"_s},
        {u"RAFKODU"_s, u"STOKRAF"_s, u"RAFKODU"_s},
        {u"RAFKODUK"_s, u"STOKRAF"_s, u"RAFKODU"_s},
        {u"RENKKOD"_s, u"RENK"_s, u"RENKKOD"_s},
        {u"LOTNO"_s, u"STOKLOT"_s, u"LOTNO"_s, Column::Filter::Item},
        {u"BOULKE"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"BOULKE"_s},
        {u"GOSEKLI"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"GOSEKLI"_s},
        {u"KAPCINSI"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"KAPCINSI"_s},
        {u"TESLIMSARTI"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"TESLIMSARTI"_s},
        {u"EFISTKOD"_s, u"OKOD"_s, u"OKOD"_s, Column::Filter::Group, u"EFISTKOD"_s},
        {u"PRJNO"_s, u"TEKPROJE"_s, u"PRJNO"_s, Column::Filter::None, {}, Column::Missing::Refuse, true},
        {u"ITHKODU"_s, u"ITHM"_s, u"ITHKODU"_s, Column::Filter::None, {}, Column::Missing::Offer, true},
        {u"PLAKA"_s, u"ARAC_OTO"_s, u"PLAKA"_s, Column::Filter::None, {}, Column::Missing::Offer, true},
    };
    return columns;
}

std::span<const SlipCodeColumn> waybillCodeColumns()
{
    // Built once, at the first call, from copies of the slip entries, so a change to a shared
    // entry's table or filter reaches waybills as well.
    static const std::vector<SlipCodeColumn> columns = [] {
        const QStringList shared{u"DOVKOD"_s,  u"KONTEYNO"_s, u"KALITEKOD"_s, u"OZELKOD"_s, u"PKODU"_s, u"DEPOKOD"_s,
                                 u"DEPOKODK"_s, u"RAFKODU"_s, u"LOTNO"_s,     u"PRJNO"_s,   u"PLAKA"_s};
        std::vector<SlipCodeColumn> list;
        // The slip table sets the order. A name in the shared list that it does not hold is passed
        // over silently, so renaming a column there takes its check off waybills.
        for (const SlipCodeColumn &column : slipCodeColumns())
            if (shared.contains(column.column))
                list.push_back(column);
        list.insert(list.end(), waybillOnlyColumns().begin(), waybillOnlyColumns().end());
        return list;
    }();
    return columns;
}

std::optional<core::CodeLookup> slipLineLookup(core::Session &session, const QString &column, const QString &objectCode,
                                               const QString &stockCode, const QString &account,
                                               std::span<const SlipCodeColumn> columns)
{
    using platform::SqlCondition;
    // The one key name serves both as the order of the list and as the column the picked value
    // comes from.
    const auto plain = [](const QString &table, const QString &key, const SqlCondition &filter = {}) {
        return core::CodeLookup{table, filter, key, key};
    };
    // User code 99 gets the full depot and shelf lists even while the rights parameters are on.
    const bool administrator = session.KullaniciKodu == QLatin1String("99");
    if (column == QLatin1String("STOKKOD"))
        return plain(u"STOK"_s, u"STOKKOD"_s,
                     objectCode == QLatin1String("0053") ? SqlCondition::equals(u"STOKTIPI"_s, u"H"_s) : SqlCondition());
    if (column == QLatin1String("KULLANICI"))
        return plain(u"KART"_s, u"KODU"_s);
    if (column == QLatin1String("BIRIM"))
        return plain(u"STOKBIRIM"_s, u"BIRIM"_s, SqlCondition::equals(u"STOKKOD"_s, stockCode));
    if (column == QLatin1String("KALITEKOD"))
        return plain(u"OKOD"_s, u"OKOD"_s, SqlCondition::equals(u"FALAN"_s, u"KALITE"_s));
    if (column == QLatin1String("SISNO"))
        return plain(u"TEKNIKT_VIEW"_s, u"SISNO"_s, SqlCondition::equals(u"KODU"_s, account));
    if (column == QLatin1String("DEPOKOD") || column == QLatin1String("DEPOKODK")) {
        if (core::parameters::DepotRights.read(session) && !administrator)
            return stock::DepoKoduLookupAyarla(session);
        return plain(u"DEPO"_s, u"DEPOKOD"_s);
    }
    if (column == QLatin1String("RAFKODU") || column == QLatin1String("RAFKODUK")) {
        if (core::parameters::ShelfRights.read(session) && !administrator)
            return stock::RafKoduLookupAyarla(session);
        return plain(u"STOKRAF"_s, u"RAFKODU"_s);
    }
    // A null KAPALI counts as open. This test must come before the loop below, whose entry for
    // PRJNO has no filter and would list closed projects too.
    if (column == QLatin1String("PRJNO"))
        return plain(u"TEKPROJE"_s, u"PRJNO"_s, SqlCondition(u"COALESCE(KAPALI, 'H') <> 'E'"_s));
    // A waybill lists colours too, though it does not check them.
    if (column == QLatin1String("RENKKOD"))
        return plain(u"RENK"_s, u"RENKKOD"_s);
    // KONTEYNO is checked when typed but has no list, so it ends as nullopt. The columns passed in
    // matter here: MODEL finds its group only when the waybill columns are given.
    for (const SlipCodeColumn &c : columns) {
        if (c.column != column || c.column == QLatin1String("KONTEYNO"))
            continue;
        switch (c.filter) {
        case Column::Filter::None:
            return plain(c.table, c.key);
        case Column::Filter::Group:
            return plain(c.table, c.key, SqlCondition::equals(u"FALAN"_s, c.group));
        case Column::Filter::Item:
            return plain(c.table, c.key, SqlCondition::equals(u"STOKKOD"_s, stockCode));
        case Column::Filter::Account:
            return plain(c.table, c.key, SqlCondition::equals(u"KODU"_s, account));
        }
    }
    return std::nullopt;
}

void checkSlipCode(core::Session &session, const SlipCodeColumn &column, const QString &value, const QString &stockCode,
                   const QString &account)
{
    const QString code = value.trimmed();
    // A typed "0" ends here for PRJNO, whose entry sets zeroIsNone, but is looked up for DEPOKOD,
    // whose entry does not.
    if (code.isEmpty() || (column.zeroIsNone && code == QLatin1String("0")))
        return;
    platform::SqlCondition filter;
    // The filter's bare value, handed on beside the condition itself; both stay empty for a column
    // without a filter.
    QString extra;
    switch (column.filter) {
    case Column::Filter::None:
        break;
    case Column::Filter::Group:
        filter = platform::SqlCondition::equals(u"FALAN"_s, column.group);
        extra = column.group;
        break;
    case Column::Filter::Item:
        filter = platform::SqlCondition::equals(u"STOKKOD"_s, stockCode);
        extra = stockCode;
        break;
    case Column::Filter::Account:
        filter = platform::SqlCondition::equals(u"KODU"_s, account);
        extra = account;
        break;
    }
    const core::CodeCheckResult result =
        core::KodKontrol(session, column.table, column.key, filter, extra, nullptr, core::CodeCheck::MustExist, code);
    // A missing code on a column set to Offer, such as PLAKA, returns normally, so the caller
    // cannot tell it from one that was found.
    if (result == core::CodeCheckResult::Missing && column.missing == Column::Missing::Refuse)
        throw platform::Abort();
}

} // namespace vexa::invoicing
