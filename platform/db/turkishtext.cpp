#include "platform/db/turkishtext.h"

#include "platform/db/boundtext.h"
#include "platform/db/utf8.h"

#include <QCollator>
#include <QLocale>
#include <array>
#include <cstdint>

namespace vexa::platform::turkish {

namespace {

const QLocale &turkishLocale()
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr;
}

// ICU's Turkish order (CLDR root with the tr tailoring; blanks and punctuation
// are not ignored), as PostgreSQL's tr-TR collation lists it.
// Each entry is one primary weight; the letters of an entry differ only in
// their accent and follow their base in ICU's secondary order. Left out on
// purpose, so that they take the ICU path: characters ICU tells apart only at
// the third level (ª, º, superscript digits, no-break space), characters it
// expands into several letters (ß, æ, œ) and characters it ignores (control
// characters, soft hyphen).
constexpr std::u16string_view SymbolOrder = u"\t\n\r _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789";
constexpr std::u16string_view LetterOrder[] = {
    u"aáàâåäã", u"b", u"c", u"ç", u"d", u"eéèêë", u"f", u"g", u"ğ", u"h", u"ı", u"iíìîï", u"j", u"k", u"l", u"m",
    u"nñ",      u"oóòôõø", u"ö", u"p", u"q", u"r", u"s", u"ş", u"t", u"uúùû", u"ü", u"v", u"w", u"x", u"yýÿ", u"z",
};

struct Weight
{
    std::uint8_t primary = 0; // 0: not in the table
    std::uint8_t secondary = 0;
};

// Indexed by code point, for both cases of each letter; every Turkish letter lies below it.
constexpr char32_t TableSize = 0x180;

const std::array<Weight, TableSize> &weights()
{
    static const std::array<Weight, TableSize> table = [] {
        std::array<Weight, TableSize> t{};
        std::uint8_t primary = 0;
        const auto put = [&t](char32_t c, Weight w) {
            t[c] = w;
            const char32_t upper = c == U'i' ? U'İ' : c == U'ı' ? U'I' : QChar::toUpper(c);
            if (upper < TableSize)
                t[upper] = w;
        };
        for (char16_t c : SymbolOrder)
            put(c, {++primary, 0});
        for (std::u16string_view letters : LetterOrder) {
            ++primary;
            for (std::uint8_t s = 0; s < letters.size(); ++s)
                put(letters[s], {primary, s});
        }
        return t;
    }();
    return table;
}

Weight weightOf(const unsigned char *&p, const unsigned char *end)
{
    const char32_t c = utf8::next(p, end);
    return c < TableSize ? weights()[c] : Weight();
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

QString toUpper(const QString &text)
{
    return turkishLocale().toUpper(text);
}

QString toLower(const QString &text)
{
    return turkishLocale().toLower(text);
}

QString comparisonKey(const QString &text)
{
    return toLower(withoutTrailingBlanks(text));
}

char32_t fold(char32_t c)
{
    if (c == U'I')
        return U'ı';
    if (c == U'İ')
        return U'i';
    return QChar::toLower(c);
}

int compare(const QString &a, const QString &b)
{
    thread_local const QCollator collator(turkishLocale());
    const QString la = toLower(a);
    const QString lb = toLower(b);
    // ICU may call different texts equal; like PostgreSQL, break the tie by code point.
    const int byRules = collator.compare(la, lb);
    return byRules ? sign(byRules) : sign(la.compare(lb));
}

int compareUtf8(std::string_view a, std::string_view b)
{
    // ICU compares the primary weights of the whole texts first, and only when
    // they are all equal the secondary (accent) weights; the first accent
    // difference is kept until then.
    // Equal bytes are an equal text by every rule, ICU's too.
    if (a == b)
        return 0;
    auto pa = reinterpret_cast<const unsigned char *>(a.data());
    auto pb = reinterpret_cast<const unsigned char *>(b.data());
    const auto ea = pa + a.size();
    const auto eb = pb + b.size();
    // A beginning both share of ASCII characters the table weighs (codes
    // mostly differ in their last characters) changes neither weight.
    const std::array<Weight, TableSize> &table = weights();
    while (pa != ea && pb != eb && *pa == *pb && *pa < 0x80 && table[*pa].primary != 0) {
        ++pa;
        ++pb;
    }
    int accent = 0;
    for (;;) {
        if (pa == ea || pb == eb) {
            const bool aEnded = pa == ea;
            if (aEnded && pb == eb)
                return accent;
            // The longer text is greater unless what follows is something ICU might ignore.
            if ((aEnded ? weightOf(pb, eb) : weightOf(pa, ea)).primary == 0)
                break;
            return aEnded ? -1 : 1;
        }
        const Weight x = weightOf(pa, ea);
        const Weight y = weightOf(pb, eb);
        if (x.primary == 0 || y.primary == 0)
            break;
        if (x.primary != y.primary)
            return x.primary < y.primary ? -1 : 1;
        if (accent == 0 && x.secondary != y.secondary)
            accent = x.secondary < y.secondary ? -1 : 1;
    }
    return compare(QString::fromUtf8(a.data(), qsizetype(a.size())), QString::fromUtf8(b.data(), qsizetype(b.size())));
}

} // namespace vexa::platform::turkish
