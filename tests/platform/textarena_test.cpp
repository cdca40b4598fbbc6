#include "platform/data/textarena.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <gtest/gtest.h>

using vexa::platform::TextArena;

namespace {

// The arena decodes well-formed UTF-8 itself and leaves the rest to Qt's
// decoder: every text reads as Qt decodes it, its replacement characters
// and its dropping of a leading byte-order mark included.
TEST(TextArena, DecodesUtf8AsQtDoes)
{
    QList<QByteArray> texts = {
        "",
        "K000123",
        "Ürün adı 12 çeşit ğĞıİöÖşŞüÜçÇ",
        "ASCII in runs of eight and more: abcdefghijklmnopqrstuvwxyz 0123456789 ü",
        "€ ₺ 日本語 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
        "\xEF\xBB\xBF" "after a byte-order mark",
        "a byte-order mark \xEF\xBB\xBF inside",
        "noncharacters \xEF\xBF\xBE \xEF\xBF\xBF \xEF\xB7\x90",
        "a stray \x80 continuation",
        "overlong \xC0\x80 \xC1\xBF \xE0\x80\xAF \xF0\x80\x80\xAF",
        "a surrogate \xED\xA0\x80 \xED\xBF\xBF",
        "past U+10FFFF \xF4\x90\x80\x80 \xF5\x80\x80\x80",
        "cut short \xE2\x82",
        "cut short \xF0\x9F\x98",
        "\xC3",
        "\xFF\xFE bytes that never occur",
        "12345678\xC3\xBC\xC3",
    };
    // Runs of ASCII are widened a word of bytes at a time: a byte that is not
    // ASCII (a letter's lead byte, a stray continuation byte) at every place
    // of a word and past it.
    for (int before = 0; before <= 17; ++before) {
        for (const char *other : {"ü", "\x80", "€"})
            texts.push_back(QByteArray(before, 'a') + other + QByteArray(17 - before, 'b'));
    }
    TextArena arena;
    for (const QByteArray &bytes : texts) {
        QStringDecoder qt(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString expected = qt.decode(bytes);
        const TextArena::Ref ref = arena.addUtf8({bytes.constData(), std::size_t(bytes.size())});
        EXPECT_EQ(TextArena::text(ref), expected) << bytes.toHex(' ').toStdString();
    }
}

// An empty text, from a null or an empty string, before the arena has a
// block and after, reads back empty and not null.
TEST(TextArena, KeepsEmptyTexts)
{
    TextArena arena;
    const TextArena::Ref first = arena.add(QString());
    const TextArena::Ref decoded = arena.addUtf8({});
    const TextArena::Ref word = arena.add(u"kalem");
    const TextArena::Ref later = arena.add(QStringView(u""));
    for (const TextArena::Ref ref : {first, decoded, later}) {
        EXPECT_EQ(ref.size, 0);
        EXPECT_FALSE(TextArena::text(ref).isNull());
        EXPECT_TRUE(TextArena::text(ref).isEmpty());
    }
    EXPECT_EQ(TextArena::text(word), u"kalem");
}

} // namespace
