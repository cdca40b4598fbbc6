#pragma once

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <memory>
#include <string_view>
#include <vector>

namespace vexa::platform {

/// The characters of a column's texts, side by side in large blocks: a
/// stored text costs its UTF-16 units and one reference, not a QString's
/// object and allocation. A text is a QString again only when it is read.
/// Space a replaced text took is not reused; the arena goes with its rows.
class TextArena
{
public:
    /// Where a text stands in the arena; `Ref()` is the empty text. Left
    /// without initialisers, so a row store's new chunk of them is not
    /// cleared before it is filled.
    struct Ref
    {
        const char16_t *data;
        qsizetype size;
    };

    Ref add(QStringView text);
    /// Decodes UTF-8 straight into the arena.
    Ref addUtf8(std::string_view text);
    /// The text again; an empty one is empty, not null.
    static QString text(Ref ref)
    {
        return ref.size == 0 ? QStringLiteral("") : QString(reinterpret_cast<const QChar *>(ref.data), ref.size);
    }
    void clear();

private:
    char16_t *reserve(qsizetype units) { return units <= m_left ? m_free : newBlock(units); }
    char16_t *newBlock(qsizetype units);

    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t *m_free = nullptr;
    qsizetype m_left = 0;
};

} // namespace vexa::platform
