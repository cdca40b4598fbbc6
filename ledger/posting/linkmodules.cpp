#include "ledger/posting/linkmodules.h"

namespace vexa::ledger {

std::span<const LinkModule> linkModules()
{
    using enum LinkCodeRange;
    static constexpr LinkModule modules[] = {
        {u"30", u"Cari Bağlantı Kodları", u"1256", Account},
        {u"50", u"Banka Bağlantı Kodları", u"1257", Bank, true},
        {u"52", u"Banka Takas Çek Kodları", u"1257", Bank},
        {u"86", u"Banka Takas Senet Kodları", u"1257", Bank},
        {u"55", u"Banka Gider Bağlantı Kodları", u"1257", Bank},
        {u"56", u"Banka Gelir Bağlantı Kodları", u"1257", Bank},
        {u"01", u"Stok Alım Bağlantı Kodları", u"1258", Stock, true},
        {u"02", u"Stok Satış Bağlantı Kodları", u"1258", Stock},
        {u"03", u"Stok Alım İade Bağlantı Kodları", u"1258", Stock},
        {u"04", u"Stok Satış İade Bağlantı Kodları", u"1258", Stock},
        {u"70", u"Kdv Alım Bağlantı Kodları", u"1259", None, true},
        {u"74", u"Kdv Alım İthalat Bağlantı Kodları", u"1259", None},
        {u"71", u"Kdv Satış Bağlantı Kodları", u"1259", None},
        {u"72", u"Kdv Alım İade Bağlantı Kodları", u"1259", None},
        {u"73", u"Kdv Satış İade Bağlantı Kodları", u"1259", None},
        {u"60", u"Firma Çek Bağlantı Kodları", u"1257", Bank, true},
        {u"61", u"Müşteri Çek Bağlantı Kodları", u"1260", None},
        {u"64", u"Karşılıksız Çek Bağlantı Kodları", u"1260", None},
        {u"80", u"Firma Senet Bağlantı Kodları", u"1257", Bank, true},
        {u"81", u"Müşteri Senet Bağlantı Kodları", u"1260", None},
        {u"84", u"Karşılıksız Senet Bağlantı Kodları", u"1260", None},
    };
    return modules;
}

const LinkRowColumns &linkRowColumns(LinkCardKind kind)
{
    static constexpr LinkRowColumns columns[] = {
        {u"KODU", u"KODU2", u"GRKOD"},
        {u"BKODU", u"BKODU2", nullptr},
        {u"STOKKOD", u"STOKKOD2", u"SGRUP1"},
    };
    return columns[int(kind)];
}

std::optional<LinkCardKind> rangeCard(LinkCodeRange range)
{
    switch (range) {
    case LinkCodeRange::Account:
        return LinkCardKind::Account;
    case LinkCodeRange::Bank:
        return LinkCardKind::Bank;
    case LinkCodeRange::Stock:
        return LinkCardKind::Stock;
    case LinkCodeRange::None:
        break;
    }
    return std::nullopt;
}

const LinkModule *linkModule(const QString &code)
{
    for (const LinkModule &module : linkModules())
        if (code == QStringView(module.code))
            return &module;
    return nullptr;
}

} // namespace vexa::ledger
