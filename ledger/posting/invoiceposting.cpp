/*
 * Turns the selected invoices into ledger lines and hands them to a VoucherAssembly. mhFatEnt
 * finds each invoice's posting kind, resolves accounts and cost centres through one LinkLookups
 * for the run, and lets an InvoiceLineMaker fill in side, currency and number. A purchase debits
 * stock, VAT and extra amounts and ends with the grand total as a credit; a sale starts with the
 * grand total as a debit and credits the others. The order of the calls matters, because it
 * decides which number of the run's counter a line gets.
 */
#include "ledger/posting/invoiceposting.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "ledger/ledgerparameters.h"
#include "ledger/posting/linklookups.h"
#include "ledger/posting/postingbatch.h"
#include "ledger/posting/postinglog.h"
#include "ledger/posting/postingsources.h"
#include "ledger/posting/postingtexts.h"
#include "ledger/posting/voucherassembly.h"
#include "ledger/vouchers/journalvoucher.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

const QString AccountModule = u"30"_s;
// The numeric values are stored in a line's BA as they stand, so renumbering them changes the
// posted data.
enum Side { Debit = 0, Credit = 1 };

/// The values every line of one invoice shares, and the run's line counter.
class InvoiceLineMaker
{
public:
    // The counter is held by reference because a new maker is built for each invoice while the
    // numbering runs on through the whole run.
    InvoiceLineMaker(VoucherAssembly &assembly, int &counter, const QString &localCurrency)
        : m_assembly(assembly)
        , m_counter(counter)
        , m_local(localCurrency)
    {
    }

    // Has to be filled before the first add, which copies it and then sets the line's own fields
    // on the copy.
    PostingLine common;

    /// Takes the next number of the run's counter without a line.
    void skipNumber() { ++m_counter; }

    /// A line of `amount` on `side` in `currency` at `rate` (the local
    /// currency at rate 1 for an empty or local code).
    void add(Side side, double amount, const QString &account, const QString &costCentre, const QString &text,
             const QString &currency, double rate)
    {
        PostingLine l = common;
        // The increment comes first, so the run's first line is number 1; link and SATIRNO carry
        // the same number.
        l.link = ++m_counter;
        l.SATIRNO = m_counter;
        l.HESAPKODU = account;
        l.MASMERKOD = costCentre;
        l.ACIKLAMA = text;
        const bool local = currency.isEmpty() || currency == m_local;
        l.DOVKOD = local ? m_local : currency;
        l.DOVKUR = local ? 1 : rate;
        // BORC and ALACAK take the amount in the line's currency, BORCTL and ALACAKTL the local
        // amount: 3200 at rate 32 is stored as 100 and 3200. A rate of zero or less leaves the
        // amount undivided, which avoids dividing by zero.
        const double inCurrency = local || rate <= 0 ? amount : amount / rate;
        l.BA = side;
        (side == Debit ? l.BORC : l.ALACAK) = inCurrency;
        (side == Debit ? l.BORCTL : l.ALACAKTL) = amount;
        m_assembly.addLine(l);
    }

private:
    VoucherAssembly &m_assembly;
    int &m_counter;
    QString m_local;
};

} // namespace

std::span<const InvoicePostingKind> invoicePostingKinds()
{
    // The import purchase has to stand before the plain one: the search takes the first match, and
    // the plain row accepts import invoices too. The table is static, so pointers to its rows stay
    // valid after the call.
    static const InvoicePostingKind kinds[] = {
        {u"Alış"_s, true, true, u"01"_s, u"74"_s, u"70"_s},
        {u"Alış"_s, false, true, u"01"_s, u"70"_s, u"70"_s},
        {u"Gider Faturası"_s, false, true, u"01"_s, u"70"_s, u"70"_s},
        {u"İade alınan"_s, false, true, u"03"_s, u"72"_s, u"72"_s},
        {u"Satış"_s, false, false, u"02"_s, u"71"_s, u"71"_s},
        {u"Gelir Faturası"_s, false, false, u"02"_s, u"71"_s, u"71"_s},
        {u"İade verilen"_s, false, false, u"04"_s, u"73"_s, u"73"_s},
    };
    return kinds;
}

const InvoicePostingKind *invoicePostingKind(const QString &fisturu, const QString &fisturu2)
{
    const bool import = fisturu2.trimmed() == u"T";
    // A row not marked as import matches with or without the "T", so a "Satış" invoice carrying
    // "T" still finds its only row. A row marked as import matches only with it.
    for (const InvoicePostingKind &kind : invoicePostingKinds())
        if (kind.FISTURU == fisturu && (kind.import == import || !kind.import))
            return &kind;
    return nullptr;
}

void mhFatEnt(core::Session &session, int nIslem, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
              PostingLog &log)
{
    Q_UNUSED(nIslem);
    const int dec = session.slot<core::Formats>().CarDec;
    const QString local = session.slot<core::Formats>().DovKod1;
    const auto R = [dec](double x) { return core::Yuvarla(dec, x); };
    const PostingSources::InvoiceLines &readLines = session.registry().part<PostingSources>().invoiceLines;
    // Shared by all rows of the run, so link rows and cards read for one invoice are reused for
    // the next.
    LinkLookups lookups(session);
    const DescriptionParts parts = descriptionParts(session);
    // Gives account, cost centre and text in that order, which the callers below use as p[0], p[1]
    // and p[2].
    const auto parameterLine = [&session](const parameters::LineParameters &p) {
        return std::array<QString, 3>{EntegreParametreAl(session, p.account, true), EntegreParametreAl(session, p.costCentre, false),
                                      EntegreParametreAl(session, p.text, false)};
    };
    int counter = 0;

    for (int row : rows) {
        const double fisNo = list.number(row, u"FISNO"_s);
        const InvoicePostingKind *kind = invoicePostingKind(list.text(row, u"FISTURU"_s), list.text(row, u"FISTURU2"_s));
        // An unknown kind is passed over without a log entry, while a missing TAKIPREFNO leaves a
        // warning; neither uses up a number.
        if (!kind)
            continue;
        if (list.text(row, u"TAKIPREFNO"_s).trimmed().isEmpty()) {
            log.UyariEkle(keyText(fisNo) + u" nolu faturayı yeniden kaydediniz."_s, 0);
            continue;
        }
        // Sums the VAT as it is really posted, rounded per line and after withholding, to be
        // compared with the invoice's KDVTOP further down.
        double postedVat = 0;
        const QDate date = list.date(row, u"TARIH"_s);
        const QString code = list.text(row, u"KODU"_s);
        const QString text = EntegreAciklamaOlustur(lookups, parts,
                                                    {.prefix = u"Fat.Ref:"_s,
                                                     .key = fisNo,
                                                     .date = date,
                                                     .description = list.text(row, u"ACIKLAMA"_s),
                                                     .documentNo = list.text(row, u"EVRAKNO"_s),
                                                     .accountCode = code});
        // A code entered on the invoice itself (HMUHKODU, HMASMERKOD) wins over the card and the
        // link rows.
        const QString account = CariMuhKoduAl(lookups, AccountModule, code, list.text(row, u"HMUHKODU"_s));
        const QString accountCentre = CariMasrafKoduAl(lookups, AccountModule, code, list.text(row, u"HMASMERKOD"_s));
        const double grandTotal = list.number(row, u"GENTOP"_s);
        const Side stockSide = kind->purchase ? Debit : Credit;

        InvoiceLineMaker lines(assembly, counter, local);
        lines.common = PostingLine{.FISTURU = voucherType::Journal,
                                   .TARIH = date,
                                   .XGRUP = list.rows[row].XGRUP,
                                   .source = fisNo,
                                   .BELGETARIH = date,
                                   .BELGENO = list.rows[row].BELGENO,
                                   .BELGETURU = u"Fatura"_s,
                                   .ODEMETURU = u"Cari Vadeli"_s};
        if (!kind->purchase)
            lines.add(Debit, grandTotal, account, accountCentre, text, local, 1);

        const QList<PostedInvoiceLine> invoiceLines = readLines ? readLines(session.DBConn, fisNo) : QList<PostedInvoiceLine>();
        const int share = int(list.number(row, u"TAHKDVPAY"_s));
        const int shareOf = int(list.number(row, u"TAHKDVPAYDA"_s));
        // The VAT adjustment and the extra amounts take the currency and rate of the last line
        // read, even one skipped for a zero amount. An invoice without lines leaves them local at
        // rate 1.
        QString lastCurrency = local;
        double lastRate = 1;
        for (const PostedInvoiceLine &l : invoiceLines) {
            lastCurrency = l.DOVKOD;
            lastRate = l.DOVKUR;
            if (l.NETTUTAR == 0)
                continue;
            // Only a warning: the line is still posted, and add copes with the zero rate.
            if (!l.DOVKOD.isEmpty() && l.DOVKOD != local && l.DOVKUR == 0)
                log.UyariEkle(keyText(fisNo) + u" ref. nolu faturada döviz kuru sıfır (0) girilmiş"_s, 0);
            lines.add(stockSide, l.NETTUTAR, StokMuhKoduAl(lookups, kind->stockModule, l.STOKKOD, kind->FISTURU, l.HMUHKODU),
                      StokMasrafKoduAl(lookups, kind->stockModule, l.STOKKOD, kind->FISTURU, l.HMASMERKOD), text, l.DOVKOD,
                      l.DOVKUR);

            QString vatAccount = KdvMuhKoduAl(lookups, kind->vatModule, l.KDV, QString());
            QString vatCentre = KdvMasrafKoduAl(lookups, kind->vatModule, l.KDV, l.HMASMERKOD);
            double vat = R(l.NETTUTAR / 100 * l.KDV);
            postedVat += vat;
            if (vat > 0) {
                // With withholding only the share of the VAT is posted, under the accounts of the
                // reduced rate. VAT of 180 at 18 percent with a share of 7 of 10 gives 126, and
                // the rate 12.6 is cut to 12 for the lookup. The full VAT is taken out of
                // postedVat before the share goes in, or the sum would count both.
                if (share > 0 && shareOf > 0) {
                    postedVat -= vat;
                    vat = R(vat / shareOf * share);
                    postedVat += vat;
                    const int withheldRate = int(std::trunc(double(share) * l.KDV / shareOf));
                    vatAccount = KdvMuhKoduAl(lookups, kind->withheldVatModule, withheldRate, QString());
                    vatCentre = KdvMasrafKoduAl(lookups, kind->withheldVatModule, withheldRate, l.HMASMERKOD);
                }
                lines.add(stockSide, vat, vatAccount, vatCentre, text, l.DOVKOD, l.DOVKUR);
            } else {
                // Each posted invoice line takes two numbers, its VAT line's too.
                lines.skipNumber();
            }
        }

        const double vatTotal = list.number(row, u"KDVTOP"_s);
        // Both sides are rounded before the comparison, so floating point residue in the sum does
        // not produce an adjustment line.
        if (R(vatTotal) != R(postedVat)) {
            const double difference = R(vatTotal - postedVat);
            // The sign chooses the side and the line gets the absolute value. A purchase with
            // KDVTOP 100.01 and posted VAT 100.00 gets a debit of 0.01; the same difference on a
            // sale becomes a credit.
            const bool debit = kind->purchase ? difference > 0 : difference <= 0;
            const auto p = parameterLine(debit ? parameters::ExtraAmountLines[0] : parameters::CreditVatAdjustmentLine);
            lines.add(debit ? Debit : Credit, std::abs(difference), p[0], p[1], p[2], lastCurrency, lastRate);
        }
        const QString extras[] = {u"KKEG1"_s, u"KKEG2"_s, u"KKEG3"_s};
        for (int i = 0; i < 3; ++i) {
            const double amount = list.number(row, extras[i]);
            // Zero and negative extras make no line and take no number.
            if (amount > 0) {
                const auto p = parameterLine(parameters::ExtraAmountLines[size_t(i)]);
                lines.add(stockSide, amount, p[0], p[1], p[2], lastCurrency, lastRate);
            }
        }
        // Added last, so a purchase's account line has the highest number of its invoice, where a
        // sale's has the lowest.
        if (kind->purchase)
            lines.add(Credit, grandTotal, account, accountCentre, text, local, 1);
    }
}

} // namespace vexa::ledger
