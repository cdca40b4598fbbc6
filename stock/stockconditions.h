#pragma once

#include "framework/screens/conditionpage.h"

#include <QDate>
#include <QString>

namespace vexa::stock {

/// The conditions the stock reports' query designs share, read from `page`
/// into the options' fields of the same meaning, each text trimmed: the
/// depot and shelf, the stock code range, the dates and the card's special
/// codes 1 and 2.
template <class Options>
void readStockConditions(const framework::ConditionPage &page, Options &o)
{
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    o.depot = text("edtDepoKod");
    o.shelf = text("edtRafKodu");
    o.stockFrom = text("Edit3");
    o.stockTo = text("Edit4");
    o.from = page.date(QStringLiteral("aDateEdit3"));
    o.to = page.date(QStringLiteral("aDateEdit4"));
    o.code1From = text("Edit5");
    o.code1To = text("Edit6");
    o.code2From = text("Edit7");
    o.code2To = text("Edit8");
}

/// The period (`aDateEdit1`, `aDateEdit2`), the stock code range (`stok1`,
/// `stok2`), the card's group (`sgrup`) and special codes 1 to 3 (`okod1`
/// to `okod3`) of the stock lists that count a period per item, read from
/// `page` as entered.
template <class Options>
void readPeriodCardConditions(const framework::ConditionPage &page, Options &o)
{
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)); };
    o.from = page.date(QStringLiteral("aDateEdit1"));
    o.to = page.date(QStringLiteral("aDateEdit2"));
    o.stockFrom = text("stok1");
    o.stockTo = text("stok2");
    o.group = text("sgrup");
    o.code1 = text("okod1");
    o.code2 = text("okod2");
    o.code3 = text("okod3");
}

} // namespace vexa::stock
