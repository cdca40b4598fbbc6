/*
 * Posts account movements, account transfers, bank movements and card slips as voucher lines. Each
 * mh routine builds a Run, which holds the lookups, text parts, local currency, rule and link
 * counter of that call, and then walks the given rows. For a row it settles the voucher type and
 * both sides, fills lines.common and only then adds lines. Three routines write a debit and a
 * credit line per row through Run::pair, while mhCarEntV writes one line per movement of a
 * transfer. The tables in between supply document texts, link numbering and the direction of bank
 * movements.
 */
#include "ledger/posting/recordposting.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "ledger/posting/linklookups.h"
#include "ledger/posting/postingbatch.h"
#include "ledger/posting/postingkinds.h"
#include "ledger/posting/postingsources.h"
#include "ledger/posting/postingtexts.h"
#include "ledger/posting/recordlines.h"
#include "ledger/vouchers/journalvoucher.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

const QString AccountModule = u"30"_s;
const QString BankModule = u"50"_s;
// RecordLines::add tests ba against 0 to pick the debit fields, so these two values cannot be
// swapped or renumbered.
constexpr int Debit = 0;
constexpr int Credit = 1;

bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

/// What every rule of this file shares for one run.
struct Run
{
    // The list is held by reference and must outlive the Run; the rule refers to a static table.
    Run(core::Session &session, const PostingList &list, PostingRule rule)
        : lookups(session)
        , parts(descriptionParts(session))
        , local(session.slot<core::Formats>().DovKod1)
        , member(recordPostingRule(rule))
        , list(list)
    {
    }

    LinkLookups lookups;
    DescriptionParts parts;
    QString local;
    const RecordPostingRule &member;
    const PostingList &list;
    // The last link number given out. It starts at 0 in each routine call, so the first link is 1.
    double counter = 0;

    // Takes column names, not values, and reads them from the row. An empty document name means
    // the kind has no document column, and an EVRAKNO part then gives no text.
    QString text(int row, const QString &key, const QString &date, const QString &description, const QString &document,
                 const QString &code)
    {
        return EntegreAciklamaOlustur(lookups, parts,
                                      {.prefix = member.prefix,
                                       .key = list.number(row, key),
                                       .date = list.date(row, date),
                                       .description = list.text(row, description),
                                       .documentNo = document.isEmpty() ? QString() : list.text(row, document),
                                       .accountCode = list.text(row, code)});
    }
    PostingSide account(const QString &code, const QString &ownAccount, const QString &ownCentre)
    {
        return {CariMuhKoduAl(lookups, AccountModule, code, ownAccount), CariMasrafKoduAl(lookups, AccountModule, code, ownCentre)};
    }
    // The module is a parameter because a bank movement's counter side may be looked up under
    // another module than the bank itself, as bankCounterModule decides.
    PostingSide bank(const QString &module, const QString &code, const QString &ownAccount, const QString &ownCentre)
    {
        return {BankaMuhKoduAl(lookups, module, code, ownAccount), BankaMasrafKoduAl(lookups, module, code, ownCentre)};
    }
    PostedAmount amount(int row) const
    {
        return {list.number(row, u"TUTAR"_s), list.number(row, u"TUTARTL"_s), list.text(row, u"DOVKOD"_s)};
    }
    /// The values a record's lines share.
    PostingLine common(int row, const QString &type, const QString &dateColumn, double key) const
    {
        // One date serves as both voucher and document date. mhCarEntV needs two different dates
        // and so fills its line itself.
        const QDate date = list.date(row, dateColumn);
        return PostingLine{.FISTURU = type,
                           .TARIH = date,
                           .XGRUP = list.rows[row].XGRUP,
                           .source = key,
                           .BELGETARIH = date,
                           .BELGENO = list.rows[row].BELGENO};
    }
    // Any type other than the two cash types takes the journal fields.
    const DocumentFields &fieldsOf(const QString &type) const
    {
        return type == voucherType::CashReceipt ? member.receipt : type == voucherType::CashPayment ? member.payment : member.journal;
    }
    /// A debit and a credit line of one record under one link number.
    void pair(RecordLines &lines, const PostingSide &debit, const PostingSide &credit, const PostedAmount &amount,
              const QString &text, DocumentFields fields)
    {
        // With PerRecord the first record's lines both take link 1 and the next record's take 2.
        // With PerLine they take 1 and 2, then 3 and 4.
        const double link = ++counter;
        lines.add(Debit, debit, amount, text, fields, link, 1);
        // Reads the type from lines.common, so common must be set before this call. fields is a
        // copy made for this record: a journal account movement has "Borç Dekontu" on its debit
        // line and "Alacak Dekontu" on its credit line, while the rule itself stays unchanged.
        if (!member.journalCreditText.isEmpty() && lines.common.FISTURU == voucherType::Journal)
            fields.BELGETURUACIK = member.journalCreditText;
        lines.add(Credit, credit, amount, text, fields, member.links == LinkNumbering::PerLine ? ++counter : link, 2);
    }
};

} // namespace

std::span<const RecordPostingRule> recordPostingRules()
{
    using R = PostingRule;
    const QString other = u"Diğer"_s;
    // AccountMovements must stay first, since recordPostingRule falls back on the first entry. An
    // empty voucher type marks the rules whose routine picks the type for each record.
    static const RecordPostingRule rules[] = {
        {R::AccountMovements, {}, u"Ch.Ref:"_s, {other, u"Nakit Tahsilat"_s, u"Nakit"_s}, {other, u"Nakit Ödeme"_s, u"Nakit"_s},
         {other, u"Borç Dekontu"_s, {}}, u"Alacak Dekontu"_s, LinkNumbering::PerRecord},
        {R::AccountTransfers, voucherType::Journal, u"Ch.Ref:"_s, {}, {}, {other, u"Virman"_s, {}}, {}, LinkNumbering::PerVoucher},
        {R::BankMovements, {}, u"Banka.Ref:"_s, {other, u"Bankadan Çekilen"_s, u"Nakit"_s},
         {other, u"Bankaya Yatırılan"_s, u"Nakit"_s}, {other, {}, u"Banka"_s}, {}, LinkNumbering::PerRecord},
        {R::Cheques, voucherType::Journal, u"ÇekB.Ref:"_s, {}, {}, {u"Çek"_s, {}, u"Çek"_s}, {}, LinkNumbering::PerLine},
        {R::Notes, voucherType::Journal, u"SenetB.Ref:"_s, {}, {}, {u"Senet"_s, {}, u"Senet"_s}, {}, LinkNumbering::PerLine},
        {R::CardSlips, voucherType::Journal, u"KKSlip.Ref:"_s, {}, {}, {other, u"KK Fişi"_s, u"Kredi Kartı"_s}, {},
         LinkNumbering::PerLine},
    };
    return rules;
}

const RecordPostingRule &recordPostingRule(PostingRule rule)
{
    for (const RecordPostingRule &r : recordPostingRules())
        if (r.rule == rule)
            return r;
    // A rule without an entry, such as Invoices, gets the AccountMovements entry. The table must
    // not become empty, because front() on an empty span is undefined.
    return recordPostingRules().front();
}

std::span<const BankPostingKind> bankPostingKinds()
{
    // Holds journal movements only: 31, 32 and 44 become cash vouchers in bankVoucherType and are
    // not searched here. A journal type missing from the table credits the bank and leaves
    // BELGETURUACIK empty.
    static const BankPostingKind kinds[] = {
        {u"33"_s, false, u"Virman(Gönderilen)"_s},
        {u"34"_s, true, u"Virman(Gelen)"_s},
        {u"35"_s, true, u"Gelen havale"_s},
        {u"36"_s, false, u"Gonderilen havale"_s},
        {u"39"_s, false, u"Banka masrafları"_s},
        {u"40"_s, true, u"Diğer gelirler"_s},
        {u"41"_s, false, u"Otm.Ödeme Talimatı"_s},
        {u"42"_s, true, u"Kredi kartı satış"_s},
        {u"43"_s, false, u"Kredi kartı alış"_s},
        {u"45"_s, true, u"Kredi kartı virman (gönderilen)"_s},
        {u"46"_s, false, u"Kredi kartı tahsilat"_s},
        {u"47"_s, false, u"Kredi kartı masraf"_s},
    };
    return kinds;
}

QString bankCounterModule(const QString &islemtur)
{
    if (islemtur == u"39" || islemtur == u"47")
        return u"55"_s;
    if (islemtur == u"40")
        return u"56"_s;
    if (islemtur == u"41")
        return u"41"_s;
    // No module means no lookup, so a movement that also lacks an account and a counter bank keeps
    // an empty counter side.
    return {};
}

QString bankVoucherType(const QString &islemtur)
{
    if (islemtur == u"31" || islemtur == u"44")
        return voucherType::CashPayment;
    if (islemtur == u"32")
        return voucherType::CashReceipt;
    return voucherType::Journal;
}

void mhCarEnt(core::Session &session, int, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly, PostingLog &)
{
    Run run(session, list, PostingRule::AccountMovements);
    RecordLines lines(assembly, run.local);
    for (int row : rows) {
        const QString icinsi = list.text(row, u"ICINSI"_s).trimmed();
        const bool debit = list.text(row, u"BA"_s).trimmed() == u"B";
        // ICINSI "N" makes a cash voucher: a payment when BA is "B", otherwise a receipt. Any
        // other ICINSI makes a journal voucher, whatever BA says.
        const QString type = icinsi == u"N" ? (debit ? voucherType::CashPayment : voucherType::CashReceipt) : voucherType::Journal;
        const QString ownCentre = list.text(row, u"HMASMERKOD"_s);
        const PostingSide account = run.account(list.text(row, u"KODU"_s), list.text(row, u"HMUHKODU"_s), ownCentre);
        PostingSide other;
        if (type == voucherType::Journal) {
            // Each record its own counter account: none is carried over.
            const QString counterCode = list.text(row, u"KHKODU"_s);
            // Without a counter code the other side stays empty, and the pair is still written.
            if (!blank(counterCode))
                other = run.account(counterCode, QString(), ownCentre);
        } else {
            // The cash side comes straight from the row without a lookup; a blank MASMERKOD gives
            // way to the movement's own cost centre.
            other = {list.text(row, u"MUHKODU"_s), DoluIseAl(list.text(row, u"MASMERKOD"_s), ownCentre)};
        }
        lines.common = run.common(row, type, u"HTARIH"_s, list.number(row, u"CREFNO"_s));
        const QString text = run.text(row, u"CREFNO"_s, u"HTARIH"_s, u"CACIKLAMA"_s, QString(), u"KODU"_s);
        // In effect BA decides in both cases: "B" debits the account, in a cash payment as in a
        // journal, and anything else credits it. In a cash receipt the cash side is therefore the
        // debit line.
        const bool accountDebit = type == voucherType::CashPayment || (type == voucherType::Journal && debit);
        run.pair(lines, accountDebit ? account : other, accountDebit ? other : account, run.amount(row), text, run.fieldsOf(type));
    }
}

void mhCarEntV(core::Session &session, int, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly, PostingLog &)
{
    Run run(session, list, PostingRule::AccountTransfers);
    RecordLines lines(assembly, run.local);
    const PostingSources::Records &readMovements = session.registry().part<PostingSources>().transferMovements;
    // Calling an empty std::function would throw, so without a registered reader the routine ends
    // before adding a line.
    if (!readMovements)
        return;
    const PostingPeriod period = assembly.options().period;
    for (int row : rows) {
        const double cfisNo = list.number(row, u"CFISNO"_s);
        // A listed row stands for a whole transfer. Its movements are read here, limited to the
        // same dates as the list, and each becomes a single line rather than a pair.
        const PostingList movements = readMovements(session.DBConn, cfisNo, list.from, list.to);
        // One link per voucher the transfer's movements end in: in the
        // one-by-one mode all of them make one voucher of the transfer.
        QHash<qint64, double> linkOfGroup;
        for (int m = 0; m < movements.rows.size(); ++m) {
            const double crefNo = movements.number(m, u"CREFNO"_s);
            const QDate date = movements.date(m, u"HTARIH"_s);
            // In one-by-one mode the movements share the group of the transfer's row. In other
            // modes each gets the group worked out from its own date and key, so one transfer can
            // end in several vouchers.
            const std::optional<qint64> group =
                period == PostingPeriod::OneByOne ? list.rows[row].XGRUP : postingGroup(period, date, crefNo);
            // Movements in groups 7, 7 and 8 of the first transfer take links 1, 1 and 2. Those
            // without a group are filed together under -1. The map belongs to one row, so the next
            // transfer gets new links even for a group already met.
            auto link = linkOfGroup.find(group.value_or(-1));
            if (link == linkOfGroup.end())
                link = linkOfGroup.insert(group.value_or(-1), ++run.counter);
            const bool debit = movements.text(m, u"BA"_s).trimmed() == u"B";
            // Voucher date and source key are the movement's; document date and number are the
            // transfer's.
            lines.common = PostingLine{.FISTURU = run.member.voucherType,
                                       .TARIH = date,
                                       .XGRUP = group,
                                       .source = crefNo,
                                       .BELGETARIH = list.date(row, u"TARIH"_s),
                                       .BELGENO = list.rows[row].BELGENO};
            const QString code = movements.text(m, u"KODU"_s);
            // Run::text reads from the posted list, so the text is put together here from the
            // movement's columns. No document number is given.
            const QString text = EntegreAciklamaOlustur(run.lookups, run.parts,
                                                        {.prefix = run.member.prefix,
                                                         .key = crefNo,
                                                         .date = date,
                                                         .description = movements.text(m, u"CACIKLAMA"_s),
                                                         .accountCode = code});
            const PostingSide account = run.account(code, movements.text(m, u"HMUHKODU"_s), movements.text(m, u"HMASMERKOD"_s));
            const PostedAmount amount{movements.number(m, u"TUTAR"_s), movements.number(m, u"TUTARTL"_s),
                                      movements.text(m, u"DOVKOD"_s)};
            // The line number follows the side, not the position: two debit movements of one
            // voucher both get 1.
            lines.add(debit ? Debit : Credit, account, amount, text, run.member.journal, *link, debit ? 1 : 2);
        }
    }
}

void mhBankaEnt(core::Session &session, int, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
                PostingLog &)
{
    Run run(session, list, PostingRule::BankMovements);
    RecordLines lines(assembly, run.local);
    for (int row : rows) {
        const QString islemtur = list.text(row, u"ISLEMTUR"_s).trimmed();
        const QString bankCode = list.text(row, u"BKODU"_s);
        const QString ownAccount = list.text(row, u"HMUHKODU"_s);
        const QString ownCentre = list.text(row, u"HMASMERKOD"_s);
        // The row's own account code is kept for the counter side, so the bank's lookup gets an
        // empty one; the cost centre goes to both.
        const PostingSide bank = run.bank(BankModule, bankCode, QString(), ownCentre);
        const QString type = bankVoucherType(islemtur);
        PostingSide other;
        // A copy, because the journal branch writes the movement's text into it and the rule table
        // is shared.
        DocumentFields fields = run.fieldsOf(type);
        // The cash types are named from the cash side: a payment is money put into the bank, so
        // the bank is debited, and a receipt is money drawn from it, so the bank is credited.
        bool bankDebit = type == voucherType::CashPayment;
        if (type == voucherType::Journal) {
            const QString code = list.text(row, u"KODU"_s);
            const QString counterBank = list.text(row, u"KHBKODU"_s);
            // The order matters: the account code wins, then the counter bank, then the module of
            // the ISLEMTUR, searched with the bank's own code. With both codes blank, type 39
            // looks in module 55, while type 33 has no module and stays empty.
            if (!blank(code))
                other = run.account(code, ownAccount, ownCentre);
            else if (!blank(counterBank))
                other = run.bank(BankModule, counterBank, ownAccount, ownCentre);
            else if (const QString module = bankCounterModule(islemtur); !module.isEmpty())
                other = run.bank(module, bankCode, ownAccount, ownCentre);
            // Replaces the default of crediting the bank: 35 debits it with the text "Gelen
            // havale", 36 credits it with "Gonderilen havale".
            for (const BankPostingKind &k : bankPostingKinds())
                if (k.ISLEMTUR == islemtur) {
                    bankDebit = k.bankDebit;
                    fields.BELGETURUACIK = k.text;
                    break;
                }
        } else {
            // On a cash voucher the row's MUHKODU and MASMERKOD come first, and the movement's own
            // account and centre fill in where they are blank.
            other = {DoluIseAl(list.text(row, u"MUHKODU"_s), ownAccount), DoluIseAl(list.text(row, u"MASMERKOD"_s), ownCentre)};
        }
        lines.common = run.common(row, type, u"TARIH"_s, list.number(row, u"BREFNO"_s));
        const QString text = run.text(row, u"BREFNO"_s, u"TARIH"_s, u"ACIKLAMA"_s, u"EVRAK"_s, u"KODU"_s);
        run.pair(lines, bankDebit ? bank : other, bankDebit ? other : bank, run.amount(row), text, fields);
    }
}

void mhKredikEnt(core::Session &session, int, const PostingList &list, const QList<int> &rows, VoucherAssembly &assembly,
                 PostingLog &)
{
    Run run(session, list, PostingRule::CardSlips);
    RecordLines lines(assembly, run.local);
    for (int row : rows) {
        const QString islemtur = list.text(row, u"ISLEMTUR"_s).trimmed();
        const QString ownCentre = list.text(row, u"HMASMERKOD"_s);
        const QString code = list.text(row, u"KODU"_s);
        const PostingSide bank = run.bank(BankModule, list.text(row, u"BKODU"_s), QString(), ownCentre);
        // A blank account code skips the lookup, own account included, and leaves the side empty;
        // the slip is still posted.
        const PostingSide account = blank(code) ? PostingSide{} : run.account(code, list.text(row, u"HMUHKODU"_s), ownCentre);
        lines.common = run.common(row, run.member.voucherType, u"TARIH"_s, list.number(row, u"REFNO"_s));
        const QString text = run.text(row, u"REFNO"_s, u"TARIH"_s, u"ACIKLAMA"_s, u"EVRAKNO"_s, u"KODU"_s);
        // Type 42 debits the bank and credits the account; every other type does the reverse.
        const bool sale = islemtur == u"42";
        // The card slip rule numbers links per line, so the two lines of a slip carry different
        // links.
        run.pair(lines, sale ? bank : account, sale ? account : bank, run.amount(row), text, run.member.journal);
    }
}

} // namespace vexa::ledger
