/*
 * Names the line columns that other windows write and gives the default way to add a picked
 * product, built from the sink's own virtual calls.
 */
#include "stock/lines/documentlinesink.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

QString fieldName(LineNumber field)
{
    switch (field) {
    case LineNumber::FIYAT:
        return u"FIYAT"_s;
    case LineNumber::KDV:
        return u"KDV"_s;
    case LineNumber::MIKTAR:
        return u"MIKTAR"_s;
    case LineNumber::BCARPAN:
        break;
    }
    return u"BCARPAN"_s;
}

QString fieldName(LineText field)
{
    switch (field) {
    case LineText::BIRIM:
        return u"BIRIM"_s;
    case LineText::DOVKOD:
        return u"DOVKOD"_s;
    case LineText::STBARKOD:
        break;
    }
    return u"STBARKOD"_s;
}

DocumentLineSink::~DocumentLineSink() = default;

void DocumentLineSink::appendPickedLine(const PickedItem &item)
{
    // Comes first because it makes the new line current and fills in defaults, which the picked
    // quantity and unit then replace.
    appendLine(item.stockCode);
    setNumber(LineNumber::MIKTAR, item.quantity);
    setText(LineText::BIRIM, item.unit);
    postLine();
}

} // namespace vexa::stock
