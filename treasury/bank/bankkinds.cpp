/*
 * Holds the table of bank movement kinds that the entry checks, the writer and the list condition
 * read. A code is looked up to get its names, side, ledger, field rules and postings. The
 * credit-card kinds form one range of codes, and both the test on a kind and the SQL condition for
 * the list rest on that range. The table is built on first use and is constant from then on.
 */
#include "treasury/bank/bankkinds.h"

#include <QStringList>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

using enum FieldRule;
using enum BankPosting;

const std::array<BankKind, 17> &kinds()
{
    // Kinds 33 and 34 name each other as counter kind, while 45 and 46 name themselves and switch
    // only side and ledger: a 45 on side B in BKRK gets a counter row 45 on side A in ACHS.
    static const std::array<BankKind, 17> table{{
        {u"31"_s, u"Bankaya yatırılan"_s, u"B.ya yatırılan"_s, u"B"_s, u"BCHS"_s, Empty, Empty, Empty, Required, CashRow},
        {u"32"_s, u"Bankadan çekilen"_s, u"B.dan çekilen"_s, u"A"_s, u"ACHS"_s, Empty, Empty, Empty, Required, CashRow},
        {u"33"_s, u"Virman(Gönderilen)"_s, u"Virman(Gönd.)"_s, u"A"_s, u"ACHS"_s, Empty, Required, Empty, Empty,
         CounterRow, u"34"_s, u"BCHS"_s, u"B"_s},
        {u"34"_s, u"Virman(Gelen)"_s, u"Virman(Gelen)"_s, u"B"_s, u"BCHS"_s, Empty, Required, Empty, Empty,
         CounterRow, u"33"_s, u"ACHS"_s, u"A"_s},
        {u"35"_s, u"Gelen havale"_s, u"Gelen Havale"_s, u"B"_s, u"BCHS"_s, Required, Empty, Empty, Empty, AccountRow},
        {u"36"_s, u"Gönderilen havale"_s, u"Gönd.Havale"_s, u"A"_s, u"ACHS"_s, Required, Empty, Free, Empty, AccountRow},
        {u"37"_s, u"Açılış (Borç)"_s, u"Açılış(Borç)"_s, u"B"_s, u"BCHS"_s, Free, Empty, Empty, Empty, Nothing},
        {u"38"_s, u"Açılış (Alacak)"_s, u"Açılış(Alacak)"_s, u"A"_s, u"ACHS"_s, Free, Empty, Empty, Empty, Nothing},
        {u"39"_s, u"Banka masrafları"_s, u"B.Masrafları"_s, u"A"_s, u"ACHS"_s, Empty, Empty, Free, Empty, Nothing},
        {u"40"_s, u"Diğer gelirler"_s, u"Diğer Gelirler"_s, u"B"_s, u"BCHS"_s, Empty, Empty, Empty, Empty, Nothing},
        {u"41"_s, u"Otm.Ödeme Talimatı"_s, u"Otm.Ödeme Talimatı"_s, u"A"_s, u"ACHS"_s, Empty, Empty, Required, Required,
         TwoCashRows},
        {u"42"_s, u"Kredi kartı satış"_s, u"KK Satış"_s, u"B"_s, u"BKRK"_s, Free, Free, Free, Free, Refused},
        {u"43"_s, u"Kredi kartı alış"_s, u"KK Alış"_s, u"A"_s, u"AKRK"_s, Free, Free, Free, Free, Refused},
        {u"44"_s, u"Kredi kartı yatırılan"_s, u"KK Yatırılan"_s, u"B"_s, u"BKRK"_s, Empty, Empty, Empty, Required, CashRow,
         {}, {}, {}, u"KK Bankaya yatırılan"_s},
        {u"45"_s, u"Kredi kartı virman (gönderilen)"_s, u"KK Virman"_s, u"B"_s, u"BKRK"_s, Empty, Required, Empty, Empty,
         CounterRow, u"45"_s, u"ACHS"_s, u"A"_s, u"KK Banka virman"_s},
        {u"46"_s, u"Kredi kartı tahsilat"_s, u"KK Tahsilat"_s, u"A"_s, u"AKRK"_s, Empty, Required, Empty, Empty,
         CounterRow, u"46"_s, u"BCHS"_s, u"B"_s, u"KK Tahsilat"_s},
        {u"47"_s, u"Kredi kartı masraf"_s, u"KK Masraf"_s, u"A"_s, u"AKRK"_s, Empty, Empty, Empty, Empty, Nothing,
         {}, {}, {}, u"KK Masraf,faiz,vergi"_s},
    }};
    return table;
}

} // namespace

bool BankKind::creditCard() const
{
    // The bounds are compared as text, which gives the order of the numbers because the codes in
    // the table all have two digits.
    return code >= QLatin1String("42") && code <= QLatin1String("47");
}

const BankKind *bankKind(const QString &code)
{
    const auto &all = kinds();
    // The code asked for is trimmed first, so " 33 " finds kind 33.
    const auto it = std::find_if(all.begin(), all.end(), [&](const BankKind &k) { return k.code == code.trimmed(); });
    // The pointer leads into the static table, so it stays valid between calls and the caller must
    // not delete it.
    return it == all.end() ? nullptr : &*it;
}

QString creditCardKindCondition()
{
    QStringList terms;
    for (const BankKind &k : kinds())
        if (k.creditCard())
            terms << u"ISLEMTUR='"_s + k.code + u"'"_s;
    // The parentheses keep the or terms together when the condition is joined with others or
    // negated.
    return u"("_s + terms.join(u" or "_s) + u")"_s;
}

} // namespace vexa::treasury
