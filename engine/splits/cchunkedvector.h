#ifndef LOXA_ENGINE_SPLITS_CCHUNKEDVECTOR_H
#define LOXA_ENGINE_SPLITS_CCHUNKEDVECTOR_H

/**
 * @file
 * @brief An append-only sequence stored in fixed-size chunks.
 */

#include <cstddef>
#include <span>
#include <vector>

namespace loxa::engine {

/**
 * @brief An append-only sequence of T in chunks of 2^CHUNK_BITS elements.
 *
 * The split computation appends millions of elements whose number it cannot know in
 * advance. A vector would copy everything at each reallocation and briefly hold the old and
 * the new array, up to three times the data; here growing allocates one more chunk. Only the
 * first chunk grows like a vector, so that short sequences stay small: its elements may move
 * until it is full, those of later chunks never do. ConsumeChunks() hands the elements over in
 * order and frees each chunk once it has been read, so that data can be moved into its final layout
 * without being held twice.
 */
template <class T, unsigned CHUNK_BITS = 16> class CChunkedVector {
public:
    static constexpr std::size_t CHUNK_SIZE = std::size_t{1} << CHUNK_BITS;

    void push_back(const T& value) {
        if (chunks.empty() || chunks.back().size() == CHUNK_SIZE) {
            chunks.emplace_back();
            if (chunks.size() > 1) chunks.back().reserve(CHUNK_SIZE);
        }
        chunks.back().push_back(value);
        ++count;
    }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](std::size_t i) const {
        return chunks[i >> CHUNK_BITS][i & (CHUNK_SIZE - 1)];
    }

    T& operator[](std::size_t i) { return chunks[i >> CHUNK_BITS][i & (CHUNK_SIZE - 1)]; }

    /**
     * @brief Calls @p f with each chunk in order, as a span of its elements, and empties the
     * sequence, freeing each chunk as soon as @p f has returned.
     */
    template <class F> void ConsumeChunks(F&& f) {
        for (std::vector<T>& chunk : chunks) {
            f(std::span<const T>(chunk));
            std::vector<T>().swap(chunk);
        }
        chunks.clear();
        count = 0;
    }

    /// Bytes held by the elements.
    std::size_t MemoryUsage() const {
        std::size_t bytes = 0;
        for (const std::vector<T>& chunk : chunks) bytes += chunk.capacity() * sizeof(T);
        return bytes;
    }

private:
    std::vector<std::vector<T>> chunks;
    std::size_t count = 0;
};

} // namespace loxa::engine

#endif
