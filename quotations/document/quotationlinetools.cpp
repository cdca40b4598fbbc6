/*
 * Rewrites the lines of a quotation in one go: converts their currency, takes fresh stock prices,
 * or reorders them for good. The first two ask the user, then hand a callback to changeEveryLine,
 * which walks the lines, has the changed ones computed and retotals. The sort does without that
 * walk, because it moves values between records instead of changing each line by itself. All of
 * them settle the pending line through startLineChanges and hold the handlers back through the
 * document's NoChange while they write.
 */
#include "quotations/document/quotationlinetools.h"

#include "quotations/document/lineeditmessages.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/quotationsmessages.h"
#include "quotations/totals/quotationdatasets.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/turkishtext.h"
#include "stock/prices/prices.h"
#include "treasury/rates/rates.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using invoicing::NoChangeScope;
using platform::Dataset;
using platform::FieldType;

namespace {

bool hasLines(const QuotationDocument &document)
{
    return document.teklif.isActive() && !document.teklif.isEmpty() && document.tekhar.isActive()
           && !document.tekhar.isEmpty();
}

/// The header in edit and the line being entered posted (an empty new line
/// dropped), before the lines change.
void startLineChanges(QuotationDocument &document)
{
    if (!document.teklif.isEditing())
        document.teklif.edit();
    Dataset &lines = document.tekhar;
    // Posting an untouched new line would store a blank one, so an unmodified line is cancelled
    // instead. Either way the lines are out of edit afterwards, and the second call that
    // refreshStockPrices causes through changeEveryLine finds nothing left to settle.
    if (lines.isEditing() && lines.isModified())
        lines.post();
    else if (lines.isEditing())
        lines.cancel();
}

/// -1, 0, 1 as `a` sorts before, with or after `b` in a column of `type`;
/// empty values first.
int compareValues(const QVariant &a, const QVariant &b, FieldType type)
{
    // Null and the empty string are equally empty: "" against null gives 0, "" against "A" gives
    // -1, "A" against "" gives 1. A numeric zero is not empty and is compared by value.
    const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : aEmpty ? -1 : 1;
    // Numbers are compared by value, since as text 10 would sort before 9. Memo columns leave the
    // switch and are compared as text.
    switch (type) {
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Boolean: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case FieldType::DateTime: {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Blob:
        break;
    }
    return platform::turkish::compare(a.toString(), b.toString());
}

} // namespace

void changeEveryLine(core::Session &session, QuotationDocument &document, const std::function<bool(Dataset &lines)> &change)
{
    startLineChanges(document);
    Dataset &lines = document.tekhar;
    {
        // The scope ends with this block, so the walk and the return to the bookmarked line run
        // inside it and retotal runs after it.
        const NoChangeScope quiet(document.NoChange);
        const platform::Bookmark place = lines.bookmark();
        for (lines.first(); !lines.eof(); lines.next())
            if (change(lines))
                stokharu_satirhes(session, document.teklif, lines);
        lines.gotoBookmark(place);
    }
    document.retotal();
}

void changeLineCurrencies(core::Session &session, QuotationDocument &document)
{
    if (!hasLines(document))
        return;
    QString entered;
    const QString code = platform::turkish::toUpper(
        framework::u4InputBox(messages::LineCurrencyCaption, messages::LineCurrencyPrompt, entered).trimmed());
    if (code.isEmpty())
        return;
    const platform::SqlCondition ofCode = platform::SqlCondition::equals(u"DOVKOD"_s, code);
    core::KodKontrol(session, u"DOVIZ"_s, u"DOVKOD"_s, {}, {}, nullptr, core::CodeCheck::MustExist, code);
    // The result of KodKontrol is not used. DOVIZ is counted again after it, so a currency card
    // added during the check is accepted.
    if (core::DegerAl(session, u"DOVIZ"_s, u"COUNT(*)"_s, ofCode).toInt() == 0) {
        core::UyariGoster(messages::UnknownCurrency);
        return;
    }
    Dataset &header = document.teklif;
    // Rates and date are read once, before the walk, so that all lines are converted on the same
    // basis.
    const treasury::FrozenRates rates{header.fieldByName(u"USDDOVKUR"_s).asFloat(), header.fieldByName(u"EURODOVKUR"_s).asFloat(),
                                      header.fieldByName(u"STERLINDOVKUR"_s).asFloat(),
                                      header.fieldByName(u"YENDOVKUR"_s).asFloat()};
    const QDate day = header.fieldByName(u"TARIH"_s).asDateTime().date();
    changeEveryLine(session, document, [&](Dataset &line) {
        const QString currency = line.fieldByName(u"DOVKOD"_s).asString();
        // Lines already in the target currency keep price and amount, so a second run with the
        // same code converts nothing twice.
        if (currency.trimmed() == code)
            return false;
        line.edit();
        line.fieldByName(u"FIYAT"_s)
            .setValue(treasury::DovizCevir(session, currency, code, false, day, line.fieldByName(u"FIYAT"_s).asFloat(), rates));
        line.fieldByName(u"DOVKOD"_s).setValue(code);
        return true;
    });
    core::UyariGoster(messages::CurrenciesChanged);
}

void refreshStockPrices(core::Session &session, QuotationDocument &document)
{
    if (!hasLines(document))
        return;
    if (core::MesajGoster(messages::StockPriceQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    Dataset &lines = document.tekhar;
    // The pending line is settled before the codes are gathered, so a code just typed is among
    // them.
    startLineChanges(document);
    // The cards of the lines' stocks, read once.
    const int codeColumn = lines.fieldByName(u"STOKKOD"_s).index();
    QVariantList codes;
    // Reads by record number, counted from 1, without stepping the current line. Codes A, B,
    // blank, A give the list A, B.
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
        if (const QString code = lines.valueTextAt(recNo, codeColumn); !code.isEmpty() && !codes.contains(code))
            codes << code;
    const platform::SqlCondition ofLines = platform::SqlCondition::in(u"STOKKOD"_s, codes);
    platform::Query cards(session.DBConn, u"SELECT STOKKOD, BIRIM, SATPCNS FROM STOK"_s + ofLines.where());
    cards.exec(ofLines.params());
    QHash<QString, std::pair<QString, QString>> unitAndCurrency;
    while (cards.next())
        unitAndCurrency.insert(cards.text(u"STOKKOD"_s), {cards.text(u"BIRIM"_s), cards.text(u"SATPCNS"_s)});
    cards.finish();

    const QString kind = document.fisTuru() == messages::Received ? u"Alış"_s : u"Satış"_s;
    const QString account = document.teklif.fieldByName(u"KODU"_s).asString().trimmed();
    changeEveryLine(session, document, [&](Dataset &line) {
        const QString code = line.fieldByName(u"STOKKOD"_s).asString();
        const QString unit = line.fieldByName(u"BIRIM"_s).asString();
        const auto card = unitAndCurrency.constFind(code);
        // The price lookup is reached only when the line agrees with its card. If the card says
        // ADET and TL, a line in KUTU or in USD keeps its price, as does a line whose code has no
        // card. The texts are compared untrimmed.
        if (card == unitAndCurrency.cend() || card->first != unit || card->second != line.fieldByName(u"DOVKOD"_s).asString())
            return false;
        const std::optional<stock::LinePrice> price = stock::StokFiyatAl(session, account, code, unit, kind);
        if (!price || price->price == line.fieldByName(u"FIYAT"_s).asFloat())
            return false;
        line.edit();
        line.fieldByName(u"FIYAT"_s).setValue(price->price);
        line.fieldByName(u"DOVKOD"_s).setValue(price->currency);
        line.fieldByName(u"BIRIM"_s).setValue(price->unit);
        return true;
    });
    core::UyariGoster(messages::StockPricesChanged);
}

void sortLinesPermanently(core::Session &, QuotationDocument &document, const QString &field, const QString &caption)
{
    Dataset &lines = document.tekhar;
    const platform::Field *column = lines.isActive() ? lines.findField(field) : nullptr;
    if (!column || column->type() == FieldType::Blob || !document.teklif.isActive() || document.teklif.isEmpty())
        return;
    // The question comes before startLineChanges, so a refusal leaves header and pending line as
    // they were.
    if (core::MesajGoster(u'"' + caption + u'"' + messages::SortQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    startLineChanges(document);
    const int count = lines.recordCount();
    const int by = column->index();
    const FieldType type = column->type();
    std::vector<int> order(static_cast<std::size_t>(count));
    // Holds record numbers, which start at 1. With the values C, A, B in records 1, 2, 3 the sort
    // gives 2, 3, 1, so the first place takes the values of record 2.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compareValues(lines.valueAt(a, by), lines.valueAt(b, by), type) < 0;
    });
    // Each place takes the values of the line that sorts there, and its
    // number; the lines stay in SIRANO order.
    std::vector<QVariantList> rows;
    // All rows are copied before the first write, because filling a place overwrites values a
    // later place still needs: in the example above, place 1 loses its C, which belongs in place
    // 3.
    rows.reserve(order.size());
    for (int recNo : order) {
        QVariantList values;
        for (int f = 0; f < lines.fieldCount(); ++f)
            values << lines.valueAt(recNo, f);
        rows.push_back(values);
    }
    const int sirano = lines.fieldByName(u"SIRANO"_s).index();
    // With the handlers held back, the copied values land as they are, without a column's reaction
    // recomputing its neighbours.
    const NoChangeScope quiet(document.NoChange);
    lines.disableControls();
    try {
        for (int place = 1; place <= count; ++place) {
            lines.setRecNo(place);
            lines.edit();
            const QVariantList &values = rows[std::size_t(place - 1)];
            for (int f = 0; f < lines.fieldCount(); ++f) {
                platform::Field &target = lines.field(f);
                if (f == sirano)
                    target.setValue(place);
                else if (!target.isReadOnly())
                    target.setValue(values.at(f));
            }
            lines.post();
        }
    } catch (...) {
        // Balances disableControls when a write or post throws; the caller still gets the
        // exception.
        lines.enableControls();
        throw;
    }
    lines.enableControls();
    lines.first();
}

} // namespace vexa::quotations
