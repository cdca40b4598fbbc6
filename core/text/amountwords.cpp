/*
 * Spells numbers and money amounts in Turkish by cutting them into groups of three digits.
 * UcBasamakYaziyla words one group, groupsInWords joins the groups with their scale names, and
 * SayiYaziyla and TutarYaziyla check their input before handing it on. TutarYaziyla rounds first,
 * then splits the amount into whole units and hundredths and adds the words found by
 * currencyWords. The functions named after a currency only fix the key of that lookup.
 */
#include "core/text/amountwords.h"

#include "core/text/rounding.h"
#include "platform/usererror.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace vexa::core {

namespace {

// Indexed by the digit itself; the empty entry 0 lets a zero digit add nothing, so callers need no
// test for it. The tens below work the same way.
const std::array<QString, 10> ones = {
    QString(), QStringLiteral("BİR"), QStringLiteral("İKİ"), QStringLiteral("ÜÇ"), QStringLiteral("DÖRT"),
    QStringLiteral("BEŞ"), QStringLiteral("ALTI"), QStringLiteral("YEDİ"), QStringLiteral("SEKİZ"),
    QStringLiteral("DOKUZ"),
};

const std::array<QString, 10> tens = {
    QString(), QStringLiteral("ON"), QStringLiteral("YİRMİ"), QStringLiteral("OTUZ"), QStringLiteral("KIRK"),
    QStringLiteral("ELLİ"), QStringLiteral("ALTMIŞ"), QStringLiteral("YETMİŞ"), QStringLiteral("SEKSEN"),
    QStringLiteral("DOKSAN"),
};

// Indexed by the position of a group of three digits counted from the right.
const std::array<QString, 6> groupNames = {
    QString(), QStringLiteral("BİN"), QStringLiteral("MİLYON"), QStringLiteral("MİLYAR"),
    QStringLiteral("TRİLYON"), QStringLiteral("KATRİLYON"),
};

// The bound follows from groupNames: six groups of three digits cover 18 digits. A further group
// name would need this limit raised with it.
constexpr quint64 wordsLimit = 1'000'000'000'000'000'000ULL; // 10^18: 19 digits

// Words of a number below 10^18; empty for 0. Turkish says "BİN", not
// "BİRBİN", for one thousand, but "BİRMİLYON" for one million.
QString groupsInWords(quint64 value)
{
    QString words;
    // Starts at 10^15, the scale of the highest group, and shrinks by 1000 in step with position.
    // For 1001000 the groups are 1, 1 and 0, which gives "BİRMİLYON", then "BİN", then nothing.
    quint64 groupScale = wordsLimit / 1000;
    for (int position = int(groupNames.size()) - 1; position >= 0; --position, groupScale /= 1000) {
        const int group = int(value / groupScale % 1000);
        if (group == 0)
            continue;
        if (group == 1 && position == 1)
            words += groupNames[1];
        else
            words += UcBasamakYaziyla(group) + groupNames[std::size_t(position)];
    }
    return words;
}

// Formats an amount for the refusal messages. Callers pass the amount as given, not the rounded
// one, so the user recognises the number.
QString shown(double amount)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(amount, 'f', 2);
}

struct CurrencyWords
{
    QString unit;
    QString subunit;
};

CurrencyWords currencyWords(const QString &currency)
{
    static const std::array<std::pair<QString, CurrencyWords>, 6> known = {{
        {QStringLiteral("Tl"), {QStringLiteral("TÜRKLİRASI"), QStringLiteral("KURUŞ.")}},
        {QStringLiteral("Ytl"), {QStringLiteral("YENİTÜRKLİRASI"), QStringLiteral("YENİKURUŞ.")}},
        {QStringLiteral("Euro"), {QStringLiteral("EURO"), QStringLiteral("EURO CENT.")}},
        {QStringLiteral("Dolar"), {QStringLiteral("US DOLAR"), QStringLiteral("CENT.")}},
        {QStringLiteral("Manat"), {QStringLiteral("MANAT"), QStringLiteral("QAPIK.")}},
        {QStringLiteral("Sterlin"), {QStringLiteral("STERLIN"), QStringLiteral("PENS.")}},
    }};
    for (const auto &[name, words] : known) {
        // The comparison is exact, so "TL" does not find "Tl"; an unmatched name falls through to
        // two empty words, not to an error.
        if (name == currency)
            return words;
    }
    return {};
}

} // namespace

QString UcBasamakYaziyla(int value)
{
    if (value < 0 || value > 999)
        throw std::out_of_range("UcBasamakYaziyla: value outside 0..999");
    const int hundreds = value / 100;
    QString words;
    // One hundred is plain "YÜZ", without "BİR" before it. For 210 the hundreds give "İKİYÜZ", the
    // tens digit 1 gives "ON" and the ones digit 0 adds nothing.
    if (hundreds > 0)
        words = (hundreds == 1 ? QString() : ones[std::size_t(hundreds)]) + QStringLiteral("YÜZ");
    return words + tens[std::size_t(value / 10 % 10)] + ones[std::size_t(value % 10)];
}

QString SayiYaziyla(const QString &digits)
{
    const QString text = digits.trimmed();
    if (text.isEmpty() || text == QLatin1String("0"))
        return QStringLiteral("SIFIR");
    const bool onlyDigits = std::all_of(text.begin(), text.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
    // A sign, a separator or an inner blank is refused here. At most 18 digits also keeps the
    // value below wordsLimit and within quint64, so the conversion below cannot overflow; leading
    // zeros count towards the 18.
    if (!onlyDigits || text.size() > 18)
        throw platform::UserError(QStringLiteral("Yazıyla yazılacak sayı yalnız rakamlardan oluşmalı ve en çok 18 basamaklı olmalıdır: ") + text);
    return groupsInWords(text.toULongLong());
}

QString TutarYaziyla(double amount, AmountUnit unit, const QString &currency)
{
    // Rounding first lets 1.999 read two lira rather than one lira and a
    // hundred kuruş.
    const double rounded = Yuvarla(2, amount);
    // NaN needs its own test, because it fails both comparisons below and would reach the integer
    // conversion. Infinities are caught by those comparisons.
    if (std::isnan(rounded))
        throw platform::UserError(QStringLiteral("Geçersiz tutar yazıyla yazılamaz."));
    // Tests the rounded value, so -0.004 becomes 0 and is written as "SIFIR", while -0.01 is
    // refused.
    if (rounded < 0)
        throw platform::UserError(QStringLiteral("Negatif tutar yazıyla yazılamaz: ") + shown(amount));
    if (rounded >= double(wordsLimit))
        throw platform::UserError(QStringLiteral("Tutar yazıyla yazılamayacak kadar büyük: ") + shown(amount));
    // The difference from the whole part is rarely exact: 1234.56 - 1234 is slightly below 0.56,
    // so cutting off the hundredths would give 55 where rounding gives 56.
    const double lira = std::trunc(rounded);
    // Above about 9e13 a double no longer holds every kuruş and Yuvarla leaves
    // the amount as it is: the nearest kuruş is taken, halves to the even one.
    const int kurus = int(std::nearbyint((rounded - lira) * 100));
    const quint64 whole = quint64(lira);
    // groupsInWords returns empty text for 0, so the zero is written here: 0.05 in "Tl" gives
    // "SIFIR TÜRKLİRASI BEŞ KURUŞ."
    const QString words = whole == 0 ? QStringLiteral("SIFIR") : groupsInWords(whole);
    const CurrencyWords names = currencyWords(currency);
    // With hundredths present the unit word is needed to separate the two numbers, so AmountUnit
    // is not consulted; it matters only for whole amounts.
    if (kurus > 0)
        return words + u' ' + names.unit + u' ' + UcBasamakYaziyla(kurus) + u' ' + names.subunit;
    return unit == AmountUnit::Write ? words + u' ' + names.unit : words;
}

// The key passed here and in the functions below must match an entry of currencyWords letter for
// letter, or the unit words vanish without an error.
QString TutarYaziyla_Tl(double amount, AmountUnit unit)
{
    return TutarYaziyla(amount, unit, QStringLiteral("Tl"));
}

QString TutarYaziyla_Ytl(double amount, AmountUnit unit)
{
    return TutarYaziyla(amount, unit, QStringLiteral("Ytl"));
}

QString TutarYaziyla_Euro(double amount, AmountUnit unit)
{
    return TutarYaziyla(amount, unit, QStringLiteral("Euro"));
}

QString TutarYaziyla_Dolar(double amount, AmountUnit unit)
{
    return TutarYaziyla(amount, unit, QStringLiteral("Dolar"));
}

QString TutarYaziyla_Manat(double amount, AmountUnit unit)
{
    return TutarYaziyla(amount, unit, QStringLiteral("Manat"));
}

QString TutarYaziyla_Sterlin(double amount, AmountUnit unit)
{
    return TutarYaziyla(amount, unit, QStringLiteral("Sterlin"));
}

} // namespace vexa::core
