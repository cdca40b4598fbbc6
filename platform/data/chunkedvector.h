#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace vexa::platform {

/// A sequence kept in fixed chunks of 4096 values: growing never moves
/// what is stored nor leaves a doubled capacity spare, and the chunks are
/// small enough for the allocator to reuse them from one open of a list to
/// the next. Inserting and erasing shift the values behind, as a vector does.
template <typename T>
class ChunkedVector
{
public:
    static constexpr std::size_t ChunkShift = 12;
    static constexpr std::size_t ChunkSize = std::size_t(1) << ChunkShift;

    std::size_t size() const { return m_size; }
    T &operator[](std::size_t i) { return m_chunks[i >> ChunkShift][i & (ChunkSize - 1)]; }
    const T &operator[](std::size_t i) const { return m_chunks[i >> ChunkShift][i & (ChunkSize - 1)]; }

    void push_back(T value)
    {
        // There are as many chunks as the values fill, so the value goes
        // into the last one, a new one at each multiple of the chunk size.
        const std::size_t offset = m_size & (ChunkSize - 1);
        if (offset == 0)
            // Values past the end are assigned before they are read, so a
            // chunk of plain values is not cleared first.
            m_chunks.push_back(std::make_unique_for_overwrite<T[]>(ChunkSize));
        m_chunks.back()[offset] = std::move(value);
        ++m_size;
    }

    void insert(std::size_t at, T value)
    {
        push_back(T());
        for (std::size_t k = m_size - 1; k > at; --k)
            (*this)[k] = std::move((*this)[k - 1]);
        (*this)[at] = std::move(value);
    }

    void erase(std::size_t at)
    {
        for (std::size_t k = at; k + 1 < m_size; ++k)
            (*this)[k] = std::move((*this)[k + 1]);
        (*this)[--m_size] = T();
        if (m_size <= (m_chunks.size() - 1) * ChunkSize)
            m_chunks.pop_back();
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_size = 0;
};

} // namespace vexa::platform
