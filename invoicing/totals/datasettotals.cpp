/*
 * Connects the totals engine, which knows only plain structures, to the header and line datasets
 * of a document. FisHesapla() reads all lines and the header into those structures, has
 * documentTotals() compute everything, and only then writes the results back, lines first and
 * header last. A failure is therefore known before the first write. Lines and results are matched
 * by position alone, so both walks must meet the records in the same order. The field names here
 * form the contract with the tables; fields that not every document has are looked up so that
 * their absence is tolerated.
 */
#include "invoicing/totals/datasettotals.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/totals/documenttotals.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

/// The fields the engine reads and writes of a line, found once.
struct LineFields
{
    // The fields taken with findField() may be absent and are then null pointers, to be tested
    // before use. Those taken with fieldByName() are bound as references and are expected in every
    // line dataset.
    explicit LineFields(const platform::Dataset &lines)
        : MIKTAR(lines.fieldByName(u"MIKTAR"_s))
        , FIYAT(lines.fieldByName(u"FIYAT"_s))
        , FIYATYEDPAR(lines.findField(u"FIYATYEDPAR"_s))
        , TUTAR(lines.fieldByName(u"TUTAR"_s))
        , DOVKUR(lines.fieldByName(u"DOVKUR"_s))
        , TUTARTL(lines.fieldByName(u"TUTARTL"_s))
        , ISKONTO(lines.fieldByName(u"ISKONTO"_s))
        , ISKONTO2(lines.fieldByName(u"ISKONTO2"_s))
        , ISKONTO3(lines.fieldByName(u"ISKONTO3"_s))
        , INDIRIM(lines.fieldByName(u"INDIRIM"_s))
        , INDIRIMD(lines.fieldByName(u"INDIRIMD"_s))
        , NETTUTAR(lines.fieldByName(u"NETTUTAR"_s))
        , NETTUTARD(lines.fieldByName(u"NETTUTARD"_s))
        , NETFIYAT(lines.fieldByName(u"NETFIYAT"_s))
        , NETFIYATD(lines.fieldByName(u"NETFIYATD"_s))
        , DOVKOD(lines.fieldByName(u"DOVKOD"_s))
        , KDV(lines.fieldByName(u"KDV"_s))
        , STOKKOD(lines.findField(u"STOKKOD"_s))
    {
    }

    // Reads the record the dataset stands on, so the caller moves the dataset and calls this once
    // per line. Only inputs are taken; the amounts left by an earlier totalling do not enter the
    // new one.
    TotalsLine read() const
    {
        TotalsLine l;
        l.MIKTAR = MIKTAR.asFloat();
        l.FIYAT = FIYAT.asFloat();
        // Without the field the second price stays unset, and the engine then adds no second
        // amount to the line.
        if (FIYATYEDPAR)
            l.FIYATYEDPAR = FIYATYEDPAR->asFloat();
        l.DOVKUR = DOVKUR.asFloat();
        l.ISKONTO = ISKONTO.asFloat();
        l.ISKONTO2 = ISKONTO2.asFloat();
        l.ISKONTO3 = ISKONTO3.asFloat();
        l.DOVKOD = DOVKOD.asString();
        l.KDV = int(KDV.asInteger());
        return l;
    }

    /// Whether the line holds `a` already, each figure set. The net amount
    /// first: a changed line nearly always changes it.
    bool holds(const LineAmounts &a) const
    {
        // A null field does not count as holding 0, so a new line whose amount comes to 0 still
        // gets its figures written. The comparison is exact; a stored value that differs at all
        // only causes the line to be written again.
        const auto is = [](const platform::Field &field, double value) {
            return !field.isNull() && field.asFloat() == value;
        };
        return is(NETTUTAR, a.NETTUTAR) && is(INDIRIM, a.INDIRIM) && is(TUTAR, a.TUTAR) && is(MIKTAR, a.MIKTAR)
               && is(FIYAT, a.FIYAT) && (!FIYATYEDPAR || !a.FIYATYEDPAR || is(*FIYATYEDPAR, *a.FIYATYEDPAR))
               && is(TUTARTL, a.TUTARTL) && is(INDIRIMD, a.INDIRIMD) && is(NETTUTARD, a.NETTUTARD)
               && is(NETFIYAT, a.NETFIYAT) && is(NETFIYATD, a.NETFIYATD);
    }

    // Needs the current line in edit. Quantity and prices are written back as well as the amounts,
    // because the engine rounds them first: with two quantity decimals, 2.346 entered becomes 2.35
    // in the line.
    void write(const LineAmounts &a) const
    {
        MIKTAR.setValue(a.MIKTAR);
        FIYAT.setValue(a.FIYAT);
        if (FIYATYEDPAR && a.FIYATYEDPAR)
            FIYATYEDPAR->setValue(*a.FIYATYEDPAR);
        TUTAR.setValue(a.TUTAR);
        TUTARTL.setValue(a.TUTARTL);
        INDIRIM.setValue(a.INDIRIM);
        INDIRIMD.setValue(a.INDIRIMD);
        NETTUTAR.setValue(a.NETTUTAR);
        NETTUTARD.setValue(a.NETTUTARD);
        NETFIYAT.setValue(a.NETFIYAT);
        NETFIYATD.setValue(a.NETFIYATD);
    }

    // References and pointers to the dataset's own fields: they follow its current record and must
    // not be used after the dataset is gone.
    platform::Field &MIKTAR, &FIYAT;
    platform::Field *FIYATYEDPAR;
    platform::Field &TUTAR, &DOVKUR, &TUTARTL, &ISKONTO, &ISKONTO2, &ISKONTO3, &INDIRIM, &INDIRIMD, &NETTUTAR,
        &NETTUTARD, &NETFIYAT, &NETFIYATD, &DOVKOD, &KDV;
    platform::Field *STOKKOD;
};

// Treating an absent field as 0 lets one reader serve header tables with different columns.
double number(const platform::Dataset &header, const QString &name)
{
    const platform::Field *field = header.findField(name);
    return field ? field->asFloat() : 0;
}

} // namespace

const QStringList &totalsHeaderInputs()
{
    // Must name the same fields as readHeader(). One read there but left out here could change the
    // totals without a user of this list noticing. The list is built at the first call and lives
    // until the program ends, so the returned reference stays valid.
    static const QStringList names{u"MASRAF1"_s,   u"MASRAF2"_s,   u"FISKONTO"_s,  u"FISKONTO2"_s,   u"FISKONTO3"_s,
                                   u"FISKONTO4"_s, u"FISKONTO5"_s, u"SISKONTO"_s,  u"KDVFARK"_s,     u"KDVFARK2"_s,
                                   u"TAHKDVPAY"_s, u"TAHKDVPAYDA"_s, u"KKEG1"_s,   u"KKEG2"_s,       u"KKEG3"_s,
                                   u"KKEA1"_s,     u"DOVKOD"_s,    u"GENTOPC"_s};
    return names;
}

namespace {

TotalsHeader readHeader(const platform::Dataset &header)
{
    TotalsHeader h;
    h.MASRAF1 = number(header, u"MASRAF1"_s);
    h.MASRAF2 = number(header, u"MASRAF2"_s);
    // The order matters to the engine, which takes each rate on what the ones before it left: 10
    // and 5 on 1000 give 100 + 45 = 145, not 150.
    h.FISKONTO = {number(header, u"FISKONTO"_s), number(header, u"FISKONTO2"_s), number(header, u"FISKONTO3"_s),
                  number(header, u"FISKONTO4"_s), number(header, u"FISKONTO5"_s)};
    h.SISKONTO = number(header, u"SISKONTO"_s);
    h.KDVFARK = number(header, u"KDVFARK"_s);
    h.KDVFARK2 = number(header, u"KDVFARK2"_s);
    // Numerator and denominator of the part of the VAT that is collected; a denominator of 0 means
    // no withholding. With 3 over 10 and a VAT of 200, 140 is withheld and 60 enters the total.
    h.TAHKDVPAY = number(header, u"TAHKDVPAY"_s);
    h.TAHKDVPAYDA = number(header, u"TAHKDVPAYDA"_s);
    h.KKEG1 = number(header, u"KKEG1"_s);
    h.KKEG2 = number(header, u"KKEG2"_s);
    h.KKEG3 = number(header, u"KKEG3"_s);
    h.KKEA1 = number(header, u"KKEA1"_s);
    // Without the field the currency stays empty, which the engine treats as a local document.
    if (const platform::Field *currency = header.findField(u"DOVKOD"_s))
        h.DOVKOD = currency->asString();
    // An input although it is also a result: when the document's currency is none of the session's
    // four, the engine hands this value back unchanged.
    h.GENTOPC = number(header, u"GENTOPC"_s);
    return h;
}

// The header must already be in edit; FisHesapla() sees to that before the call.
void writeHeader(platform::Dataset &header, const HeaderTotals &t)
{
    const auto set = [&header](const QString &name, const QVariant &value) {
        if (platform::Field *field = header.findField(name))
            field->setValue(value);
    };
    set(u"TOPTUTAR"_s, t.TOPTUTAR);
    set(u"SATISKTUT"_s, t.SATISKTUT);
    set(u"ISKYUZDE"_s, t.ISKYUZDE);
    set(u"ISKTUTAR"_s, t.ISKTUTAR);
    set(u"ARATUTAR"_s, t.ARATUTAR);
    set(u"FKDV"_s, t.FKDV);
    set(u"KKDV"_s, t.KKDV);
    set(u"KDVTOP"_s, t.KDVTOP);
    set(u"KDVTOP_1"_s, t.KDVTOP_1);
    set(u"KDVTOP_2"_s, t.KDVTOP_2);
    set(u"GENTOP"_s, t.GENTOP);
    set(u"GENTOPC"_s, t.GENTOPC);
    set(u"TEVKDVPAY"_s, t.TEVKDVPAY);
    set(u"TEVKDVPAYDA"_s, t.TEVKDVPAYDA);
    set(u"TEVKDVTUTAR"_s, t.TEVKDVTUTAR);
    set(u"TAHKDVTUTAR"_s, t.TAHKDVTUTAR);
    // The engine counts the session's currencies from 0 and the columns from 1, so the sums in
    // DovKod2, index 1, go to TOPTUTAR2, ISKTUTAR2 and so on.
    for (int n = 0; n < 4; ++n) {
        const CurrencyTotals &c = t.currencies[std::size_t(n)];
        const QString suffix = QString::number(n + 1);
        set(u"TOPTUTAR"_s + suffix, c.TOPTUTAR);
        set(u"ISKTUTAR"_s + suffix, c.ISKTUTAR);
        set(u"ARATUTAR"_s + suffix, c.ARATUTAR);
        set(u"KDV"_s + suffix, c.KDV);
        set(u"GENTOP"_s + suffix, c.GENTOP);
    }
}

} // namespace

QString totalsFailureText(const TotalsFailure &failure, const QString &stockCode)
{
    // DiscountExceedsLines leaves the switch and takes the return after it, which also covers a
    // value outside the enumeration.
    const QString &text = [&]() -> const QString & {
        switch (failure.kind) {
        case TotalsFailure::Kind::AmountTooLarge:
            return messages::AmountTooLarge;
        case TotalsFailure::Kind::ThirdVatRate:
            return messages::ThirdVatRate;
        case TotalsFailure::Kind::DiscountExceedsLines:
            break;
        case TotalsFailure::Kind::DiscountRateOutOfRange:
            return messages::DiscountRateOutOfRange;
        case TotalsFailure::Kind::DiscountsExceedTotal:
            return messages::DiscountsExceedTotal;
        }
        return messages::DiscountExceedsLines;
    }();
    // A negative index marks a failure of the document as a whole, which has no line to name.
    if (failure.line < 0)
        return text;
    return linePlace(failure.line, stockCode) + u": "_s + text;
}

QString linePlace(int line, const QString &stockCode)
{
    const QString place = QString::number(line + 1) + u". satır"_s;
    return stockCode.isEmpty() ? place : place + u" ("_s + stockCode + u')';
}

void FisHesapla(core::Session &session, platform::Dataset &header, platform::Dataset &lines, int defaultVat,
                const QString &typeCode)
{
    const core::Formats &formats = session.slot<core::Formats>();
    TotalsSettings settings;
    settings.quantityDecimals = formats.StkMikDec;
    settings.priceDecimals = formats.BFiyatDec;
    settings.amountDecimals = formats.CarDec;
    settings.expensesIncludeVat = parameters::ExpensesIncludeVat.read(session);
    // The order is significant: the first currency is the local one, and each position decides
    // which numbered header columns its sums go to.
    settings.currencies = {formats.DovKod1, formats.DovKod2, formats.DovKod3, formats.DovKod4};
    settings.defaultVat = defaultVat;
    settings.typeCode = typeCode;

    // Taken before the first move, since both walks below change the current record.
    const platform::Bookmark place = lines.bookmark();
    const LineFields fields(lines);
    DocumentTotals totals;
    QString failedStockCode;
    {
        const platform::HeldControls held(lines);
        QList<TotalsLine> input;
        input.reserve(lines.recordCount());
        for (lines.first(); !lines.eof(); lines.next())
            input.append(fields.read());
        // Nothing has been written up to here, so a document that fails keeps its old lines and
        // header.
        totals = documentTotals(readHeader(header), input, settings);
        if (!totals.failure) {
            // A line whose figures stand (a document totalled again) is
            // left as it is.
            int i = 0;
            for (lines.first(); !lines.eof(); lines.next()) {
                // The index advances before the test below, so a skipped line still uses up its
                // own result and the next record gets the right one.
                const LineAmounts &amounts = totals.lines[i++];
                if (fields.holds(amounts))
                    continue;
                lines.edit();
                fields.write(amounts);
                lines.post();
            }
        } else if (totals.failure->line >= 0 && fields.STOKKOD) {
            // The stock code of the line the failure names.
            lines.first();
            // The failure gives the line's position from 0, so that many steps from the first
            // record reach it.
            for (int i = 0; i < totals.failure->line && !lines.eof(); ++i)
                lines.next();
            failedStockCode = fields.STOKKOD->asString();
        }
        // Reached after success and failure alike, so the dataset returns to its record before any
        // refusal.
        lines.gotoBookmark(place);
    }
    // Stands outside the block on purpose: the hold on the controls has ended by the time the
    // message is raised.
    if (totals.failure)
        core::refuse(session, totalsFailureText(*totals.failure, failedStockCode));
    // Empty for the type codes of leavesHeaderAlone(), whose lines are priced while the header
    // stays as it is.
    if (totals.header) {
        // A header the user is already editing keeps that edit with its pending entries.
        if (!header.isEditing())
            header.edit();
        writeHeader(header, *totals.header);
    }
}

} // namespace vexa::invoicing
