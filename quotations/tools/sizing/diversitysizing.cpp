/*
 * Turns a catalogue of units into quantities, totals and lines for one quotation. readCatalogue
 * fills the in-memory list, load lays the stored quantities over it, and from then on
 * quantityChanged recomputes the work columns of the record being edited. figures, transfer and
 * store go through the same shown() filter, so a hidden row counts in none of them. transfer and
 * store first post the pending row, then change the caller's QuotationDocument; store also writes
 * the TEKLIFDH quantities straight to the database.
 */
#include "quotations/tools/sizing/diversitysizing.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/tools/sizing/sizingmessages.h"
#include "quotations/tools/sizing/sizingparameters.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/forms/heldbackhandlers.h"
#include "framework/forms/lineswriter.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/db/turkishtext.h"

#include <QHash>
#include <QScopedValueRollback>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::Dataset;
using platform::SqlCondition;

namespace {

/// A work column of the sizing list and the catalogue column it multiplies
/// by the quantity.
struct DerivedColumn
{
    const char16_t *column;
    const char16_t *perUnit;
};

// Order matters: figures() reads these columns by position, 0 for TOPLAMFIYAT up to 14 for FRH02.
// A new entry goes at the end, and moving one means changing the numbers there too. A quantity of
// 3 with MK16 at 2 gives 6 in M16.
constexpr std::array<DerivedColumn, 15> DerivedColumns{{
    {u"TOPLAMFIYAT", u"BIRIMFIYAT"},
    {u"TGUC", u"GUC"},
    {u"DUNITEF", u"DJOIN"},
    {u"M18", u"MK18"},
    {u"M16", u"MK16"},
    {u"M14", u"MK14"},
    {u"M12", u"MK12"},
    {u"M10", u"MK10"},
    {u"M8", u"MK8"},
    {u"S16", u"SK16"},
    {u"S14", u"SK14"},
    {u"S12", u"SK12"},
    {u"S10", u"SK10"},
    {u"S8", u"SK8"},
    {u"FRH02", u"FRH01"},
}};

/// A stock code as the database compares codes.
QString codeKey(const QString &code)
{
    return platform::turkish::toUpper(code.trimmed());
}

/// Where the quotation's sizing quantities are kept.
framework::LineTable quantityTable()
{
    return {u"TEKLIFDH"_s, {u"TEKLIFREFNO"_s}, u"REFNO"_s};
}

/// A stock card's unit and sales currency.
struct CardUnit
{
    QString unit;
    QString currency;
};

/// The unit and sales currency of the cards of `codes`, by codeKey.
QHash<QString, CardUnit> cardUnits(core::Session &session, const QStringList &codes)
{
    QVariantList values;
    for (const QString &code : codes)
        values << code;
    const SqlCondition ofCodes = SqlCondition::in(u"STOKKOD"_s, values);
    platform::Query q(session.DBConn, u"SELECT STOKKOD, BIRIM, SATPCNS FROM STOK"_s + ofCodes.where());
    q.exec(ofCodes.params());
    QHash<QString, CardUnit> units;
    while (q.next())
        units.insert(codeKey(q.text(u"STOKKOD"_s)), {q.text(u"BIRIM"_s), q.text(u"SATPCNS"_s)});
    return units;
}

/// What a transfer makes one line of.
struct TransferLine
{
    QString STOKKOD;
    double MIKTAR = 0;
    QString BIRIM;
    double FIYAT = 0;
    double TUTAR = 0;
};

} // namespace

DiversitySizing::DiversitySizing(core::Session &session, double quotationKey)
    : m_session(session)
    , m_quotationKey(quotationKey)
{
    core::AlanlariOlustur(session, u"TEKLIFDM"_s, list);
    list.fieldByName(u"MIKTAR"_s).setOnChange([this](platform::Field &) { quantityChanged(); });
    list.open();
}

DiversitySizing::~DiversitySizing() = default;

void DiversitySizing::readCatalogue()
{
    // These three last until the function returns. m_loading keeps quantityChanged from
    // recomputing work columns while MIKTAR is being set and the per-unit fields of the row may
    // still be unfilled.
    const platform::HeldControls held(list);
    const framework::HeldBackHandlers heldBack(list);
    const QScopedValueRollback loading(m_loading, true);
    list.close();
    list.open();
    platform::Query rows(m_session.DBConn, u"SELECT * FROM TEKLIFDM ORDER BY REFNO"_s);
    rows.exec();
    std::vector<platform::Field *> fields;
    while (rows.next()) {
        // The fields are looked up once, on the first row. A catalogue column the list does not
        // have keeps a null entry, so that position i stays the same in the query and in the
        // vector.
        if (fields.empty())
            for (int i = 0; i < rows.fieldCount(); ++i)
                fields.push_back(list.findField(rows.fieldName(i)));
        list.append();
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i])
                fields[i]->setValue(rows.value(int(i)));
        list.post();
    }
    list.first();
}

bool DiversitySizing::load(const Dataset &header)
{
    readCatalogue();
    QHash<QString, int> firstOfCode;
    const int code = list.fieldByName(u"STOKKOD"_s).index();
    // Counting down lets the first row win: with one code on rows 2 and 5, 5 goes in first and 2
    // then replaces it.
    for (int recNo = list.recordCount(); recNo >= 1; --recNo)
        firstOfCode.insert(codeKey(list.valueAt(recNo, code).toString()), recNo);

    platform::Query stored(m_session.DBConn,
                           u"SELECT H.STOKKOD, H.MIKTAR, S.SATFIYAT FROM TEKLIFDH H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                           "WHERE H.TEKLIFREFNO = :TEKLIFREFNO ORDER BY H.REFNO"_s);
    stored.exec({{u"TEKLIFREFNO"_s, m_quotationKey}});
    bool any = false;
    while (stored.next()) {
        // Set before the code is looked up, so stored rows whose codes have left the catalogue
        // still bring the header's rates in.
        any = true;
        const auto row = firstOfCode.constFind(codeKey(stored.text(u"STOKKOD"_s)));
        if (row == firstOfCode.cend())
            continue;
        const double quantity = stored.number(u"MIKTAR"_s);
        list.setFollowingValue(*row, list.fieldByName(u"MIKTAR"_s), quantity);
        // The row is addressed by number here, while quantityChanged works on the current record,
        // so the products are computed again. A quantity of 3 at a SATFIYAT of 120 gives a
        // TOPLAMFIYAT of 360, whatever BIRIMFIYAT says.
        for (const DerivedColumn &derived : DerivedColumns) {
            platform::Field &column = list.fieldByName(QString::fromUtf16(derived.column));
            // A reopened sizing prices its items at the card's price of today.
            const double perUnit = column.name() == QLatin1String("TOPLAMFIYAT")
                                       ? stored.number(u"SATFIYAT"_s)
                                       : list.floatAt(*row, list.fieldByName(QString::fromUtf16(derived.perUnit)).index());
            list.setFollowingValue(*row, column, quantity * perUnit);
        }
    }
    if (any) {
        discountRate = header.fieldByName(u"DIVISKONTO"_s).asFloat();
        pipingRate = header.fieldByName(u"DIVBORUBEDEL"_s).asFloat();
    }
    return any;
}

void DiversitySizing::reloadCatalogue()
{
    readCatalogue();
}

void DiversitySizing::quantityChanged()
{
    if (m_loading)
        return;
    // With MIKTAR 3, BIRIMFIYAT 100 and GUC 2.5, TOPLAMFIYAT becomes 300 and TGUC 7.5. Each
    // product overwrites what load put there.
    const double quantity = list.fieldByName(u"MIKTAR"_s).asFloat();
    for (const DerivedColumn &derived : DerivedColumns)
        list.fieldByName(QString::fromUtf16(derived.column))
            .setValue(quantity * list.fieldByName(QString::fromUtf16(derived.perUnit)).asFloat());
}

void DiversitySizing::setFilter(const QString &group, bool withoutKind)
{
    m_filtered = true;
    m_group = group.trimmed();
    m_withoutKind = withoutKind;
}

bool DiversitySizing::shown(int recNo) const
{
    if (!m_filtered)
        return true;
    if (!m_group.isEmpty()
        && platform::turkish::compare(list.valueAt(recNo, list.fieldByName(u"SGRUP1"_s).index()).toString().trimmed(), m_group)
               != 0)
        return false;
    return m_withoutKind || !list.valueAt(recNo, list.fieldByName(u"OK5"_s).index()).toString().trimmed().isEmpty();
}

SizingFigures DiversitySizing::figures() const
{
    const auto index = [this](const char16_t *name) { return list.fieldByName(QString::fromUtf16(name)).index(); };
    const int kind = index(u"OK5");
    const int quantity = index(u"MIKTAR");
    // The column positions are fetched once, ahead of the row loop. The argument of at() below is
    // the place in DerivedColumns, so 4 is M16 and 9 is S16.
    std::array<int, DerivedColumns.size()> derived{};
    for (std::size_t i = 0; i < DerivedColumns.size(); ++i)
        derived[i] = index(DerivedColumns[i].column);
    std::vector<SizingRow> rows;
    for (int recNo = 1; recNo <= list.recordCount(); ++recNo) {
        if (!shown(recNo))
            continue;
        const auto at = [&](std::size_t column) { return list.floatAt(recNo, derived[column]); };
        rows.push_back({.OK5 = list.valueAt(recNo, kind).toString(),
                        .MIKTAR = list.floatAt(recNo, quantity),
                        .TOPLAMFIYAT = at(0),
                        .TGUC = at(1),
                        .DUNITEF = at(2),
                        .FRH02 = at(14),
                        .M18 = at(3),
                        .M16 = at(4),
                        .S16 = at(9),
                        .M14 = at(5),
                        .S14 = at(10),
                        .M12 = at(6),
                        .S12 = at(11),
                        .M10 = at(7),
                        .S10 = at(12),
                        .M8 = at(8),
                        .S8 = at(13)});
    }
    // A rate left empty counts as 0, so it takes off no discount and adds no piping.
    return captionyaz(rows, {discountRate.value_or(0), pipingRate.value_or(0)}, m_session.slot<core::Formats>().CarDec);
}

void DiversitySizing::postPending()
{
    if (list.isEditing())
        list.post();
}

void DiversitySizing::editHeader(QuotationDocument &quotation) const
{
    Dataset &header = quotation.teklif;
    // The document may have been closed, emptied or moved to another quotation since the sizing
    // began; its FISNO must still be the key this object was built with.
    if (!header.isActive() || header.isEmpty() || header.fieldByName(u"FISNO"_s).asFloat() != m_quotationKey)
        core::refuse(m_session, messages::SizingQuotationGone);
    if (!header.isEditing())
        header.edit();
}

void DiversitySizing::writeHeaderFields(QuotationDocument &quotation, const SizingFigures &figures) const
{
    Dataset &header = quotation.teklif;
    header.fieldByName(u"DIVERSITE"_s).setValue(figures.diversity);
    header.fieldByName(u"DIVISKONTO"_s).setValue(discountRate.value_or(0));
    header.fieldByName(u"DIVBORUBEDEL"_s).setValue(pipingRate.value_or(0));
    header.fieldByName(u"DIVDISUNITE"_s).setValue(figures.outdoorTotal);
}

void DiversitySizing::transfer(QuotationDocument &quotation)
{
    postPending();
    // Worked out once, before anything is added, so the piping line and the header fields come
    // from the same numbers.
    const SizingFigures figures = this->figures();
    std::vector<TransferLine> items;
    QStringList codes;
    for (int recNo = 1; recNo <= list.recordCount(); ++recNo) {
        const auto value = [&](const char16_t *name) { return list.valueAt(recNo, list.fieldByName(QString::fromUtf16(name)).index()); };
        if (!shown(recNo) || value(u"MIKTAR").toDouble() <= 0)
            continue;
        items.push_back({value(u"STOKKOD").toString(), value(u"MIKTAR").toDouble(), value(u"BIRIM").toString(),
                         value(u"BIRIMFIYAT").toDouble(), value(u"TOPLAMFIYAT").toDouble()});
        codes << items.back().STOKKOD;
    }

    // The piping line is settled before any line goes in, so that a code
    // missing leaves the quotation as it was and a second transfer adds no
    // item twice.
    std::optional<QString> pipingCode;
    // The sign is judged at the session's amount decimals and comes first, so the question is not
    // asked when there is no amount to carry over.
    if (core::roundedSign(m_session.slot<core::Formats>().CarDec, figures.piping) > 0
        && core::MesajGoster(messages::PipingQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet) {
        const QString code = parameters::PipingStockCode.read(m_session);
        core::abortUnless(core::KodKontrol(m_session, u"STOK"_s, u"STOKKOD"_s, {}, {}, nullptr, core::CodeCheck::MustExist,
                                           code)
                          != core::CodeCheckResult::Missing);
        pipingCode = code;
        codes << code;
    }

    // Past this point the quotation is touched: the header goes into edit before the first append,
    // so a refusal here leaves no line to take back.
    editHeader(quotation);
    const QHash<QString, CardUnit> units = cardUnits(m_session, codes);
    Dataset &lines = quotation.tekhar;
    QList<double> added;
    // True between append and post. The catch block uses it to tell a line begun here from one the
    // user had open.
    bool entering = false;
    using LineValues = QList<std::pair<const char *, QVariant>>;
    const auto addLine = [&](const LineValues &values) {
        lines.append();
        entering = true;
        // The key is noted before the post, so it must already be set when append returns. If the
        // post fails, the line is cancelled and the search for this key finds nothing.
        added << lines.fieldByName(u"REFNO"_s).asFloat();
        // Each value passes through the quotation's line editing, so the
        // later ones win over what it derives from the earlier ones.
        for (const auto &[name, value] : values)
            lines.fieldByName(QLatin1String(name)).setValue(value);
        lines.post();
        entering = false;
    };
    try {
        // STOKKOD leads and DOVKOD ends, so the amounts and currency of the sizing stand over what
        // the stock code may have brought in. A code without a card gives an empty DOVKOD.
        for (const TransferLine &item : items)
            addLine({{"STOKKOD", item.STOKKOD},
                     {"MIKTAR", item.MIKTAR},
                     {"BIRIM", item.BIRIM},
                     {"FIYAT", item.FIYAT},
                     {"TUTAR", item.TUTAR},
                     {"DOVKOD", units.value(codeKey(item.STOKKOD)).currency}});
        // A quantity of 1 makes price and total equal: a piping of 540 gives FIYAT 540 and TUTAR
        // 540. BIRIM and DOVKOD are set only when the card was found.
        if (pipingCode) {
            LineValues values{{"STOKKOD", *pipingCode}};
            if (const auto card = units.constFind(codeKey(*pipingCode)); card != units.cend())
                values << LineValues{{"BIRIM", card->unit}, {"DOVKOD", card->currency}};
            values << LineValues{{"FIYAT", figures.piping}, {"MIKTAR", 1}, {"TUTAR", figures.piping}};
            addLine(values);
        }
        // Still inside the try, so a header field that refuses its value takes the new lines out
        // as well.
        writeHeaderFields(quotation, figures);
    } catch (...) {
        // The lines go again as they came, whatever refused; a line the
        // user was entering before stays his.
        if (entering && lines.state() == Dataset::State::Insert)
            lines.cancel();
        // The lines are found by key, not by position, as each deletion moves the ones after it.
        for (const double refno : std::as_const(added))
            if (lines.locate(u"REFNO"_s, refno))
                lines.deleteRecord();
        quotation.retotal();
        throw;
    }
    quotation.retotal();
    // Asked outside the try: if store is refused, the transferred lines stay in the quotation.
    if (core::MesajGoster(messages::StoreQuestion, u"Uyarı"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet)
        store(quotation);
}

void DiversitySizing::store(QuotationDocument &quotation)
{
    postPending();
    editHeader(quotation);
    const SizingFigures figures = this->figures();
    platform::MemoryDataset rows;
    core::AlanlariOlustur(m_session, u"TEKLIFDH"_s, rows);
    rows.open();
    {
        platform::Transaction transaction(m_session.DBConn);
        for (int recNo = 1; recNo <= list.recordCount(); ++recNo) {
            const double quantity = list.floatAt(recNo, list.fieldByName(u"MIKTAR"_s).index());
            if (!shown(recNo) || quantity <= 0)
                continue;
            rows.append();
            rows.fieldByName(u"REFNO"_s).setValue(core::NoAl(m_session, u"REFNOTEKLIFDH"_s, u"TEKLIFDH"_s, u"REFNO"_s));
            rows.fieldByName(u"STOKKOD"_s).setValue(list.valueAt(recNo, list.fieldByName(u"STOKKOD"_s).index()));
            rows.fieldByName(u"MIKTAR"_s).setValue(quantity);
            rows.post();
        }
        // The rows are given no TEKLIFREFNO here; the quotation's key goes to the writer
        // separately, as the value for the column named in quantityTable().
        framework::LinesWriter(m_session.DBConn, quantityTable()).write({m_quotationKey}, rows);
        transaction.commit();
    }
    // Set after the commit, so a failed store leaves these header fields as they were.
    writeHeaderFields(quotation, figures);
}

} // namespace vexa::quotations
