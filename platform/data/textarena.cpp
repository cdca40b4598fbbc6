#include "platform/data/textarena.h"

#include "platform/db/utf8.h"

#include <algorithm>
#include <cstring>

namespace vexa::platform {

namespace {

/// Units of a block: 64 KiB, below the allocator's threshold for mapping
/// memory of its own, so the blocks of a closed list serve the next one;
/// or a longer text's own.
constexpr qsizetype BlockUnits = 32 * 1024;

} // namespace

char16_t *TextArena::newBlock(qsizetype units)
{
    const qsizetype size = std::max(units, BlockUnits);
    m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(std::size_t(size)));
    m_free = m_blocks.back().get();
    m_left = size;
    return m_free;
}

TextArena::Ref TextArena::add(QStringView text)
{
    // An empty text may have no characters to copy from, and a new arena
    // no block to copy into: a null copy, even of nothing, is undefined.
    if (text.isEmpty())
        return {nullptr, 0};
    char16_t *start = reserve(text.size());
    std::memcpy(start, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    m_free += text.size();
    m_left -= text.size();
    return {start, text.size()};
}

TextArena::Ref TextArena::addUtf8(std::string_view text)
{
    if (text.empty())
        return {nullptr, 0};
    // A UTF-8 text never has more UTF-16 units than bytes.
    char16_t *start = reserve(qsizetype(text.size()));
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const char16_t *end = nullptr;
    // Qt's decoder drops a leading byte-order mark and replaces what is not
    // UTF-8; such texts are left to it.
    if (!text.starts_with("\xEF\xBB\xBF"))
        end = utf8::toUtf16(bytes, bytes + text.size(), start);
    if (!end) {
        end = reinterpret_cast<const char16_t *>(m_utf8.appendToBuffer(
            reinterpret_cast<QChar *>(start), QByteArrayView(text.data(), qsizetype(text.size()))));
    }
    const qsizetype size = qsizetype(end - start);
    m_free += size;
    m_left -= size;
    return {start, size};
}

void TextArena::clear()
{
    std::vector<std::unique_ptr<char16_t[]>>().swap(m_blocks);
    m_free = nullptr;
    m_left = 0;
}

} // namespace vexa::platform
