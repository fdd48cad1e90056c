#pragma once
// Scanning a stream for where a System Exclusive message stops and which of its bytes
// are its own: inside a message every byte is below 80h, and real-time bytes (F8h to
// FFh) may come between any two of them without belonging to it. All inline: the
// reader calls these once a message, and a call apiece costs a large set's reading
// several per cent.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rw {

constexpr bool IsRealTime(uint8_t b) {
    return b >= 0xF8;
}

// Where a message stops: at the index of a status byte other than a real-time one
// (F8h to FFh), or at the buffer's size when none follows; and the sum of its own bytes
// after its F0h, real-time ones left out, from which its checksum is told.
struct MessageEnd {
    std::size_t at;
    bool realTime; // a real-time byte lies between the message's own bytes
    unsigned sum;
};

// Adds up the bytes from k on, while their top bits are clear, a word at a time while a
// whole word remains; true with k at the first byte whose top bit is set, false with k
// where too few bytes are left for a word.
#if defined(__SSE2__)
inline bool SumWhileBelow80h(std::span<const uint8_t> buffer, std::size_t& k, unsigned& sum) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i sums = zero; // of the eight bytes of each half, in each half
    bool found = false;
    for (; k + 16 <= buffer.size(); k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer.data() + k));
        const int top = _mm_movemask_epi8(v);
        if (top == 0) {
            sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
            continue;
        }
        const int below = std::countr_zero(unsigned(top)); // bytes before it
        const __m128i before = _mm_cmplt_epi8(index, _mm_set1_epi8(char(below)));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(v, before), zero));
        k += std::size_t(below);
        found = true;
        break;
    }
    sum += unsigned(_mm_cvtsi128_si32(sums)) +
           unsigned(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    return found;
}
#else
// The sum of the eight bytes of a word.
constexpr unsigned SumOfBytes(uint64_t word) {
    constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFu;
    const uint64_t pairs = (word & kEvenBytes) + (word >> 8 & kEvenBytes);
    return unsigned((pairs * 0x0001000100010001u) >> 48);
}

inline bool SumWhileBelow80h(std::span<const uint8_t> buffer, std::size_t& k, unsigned& sum) {
    constexpr uint64_t kTopBits = 0x8080808080808080u;
    if constexpr (std::endian::native != std::endian::little) return false;
    for (uint64_t word; k + sizeof word <= buffer.size(); k += sizeof word) {
        std::memcpy(&word, buffer.data() + k, sizeof word);
        const uint64_t top = word & kTopBits;
        if (top == 0) {
            sum += SumOfBytes(word);
            continue;
        }
        const int below = std::countr_zero(top) / 8; // bytes before it
        if (below > 0) sum += SumOfBytes(word & (~uint64_t{0} >> (64 - 8 * below)));
        k += std::size_t(below);
        return true;
    }
    return false;
}
#endif

// Inside a message every byte is below 80h. A status byte other than a real-time one,
// which may come between any two bytes and belongs to no message, ends it: F7h as its
// end, any other as the sign that the message was cut short and the status byte begins
// what follows.
inline MessageEnd FindStatusByte(std::span<const uint8_t> buffer, std::size_t start) {
    std::size_t k = start + 1;
    unsigned sum = 0;
    SumWhileBelow80h(buffer, k, sum);
    bool realTime = false;
    for (; k < buffer.size(); ++k) {
        const uint8_t b = buffer[k];
        if (IsRealTime(b))
            realTime = true;
        else if (b >= 0x80)
            return {k, realTime, sum};
        else
            sum += b;
    }
    return {buffer.size(), realTime, sum};
}

// The message's bytes less the real-time ones, kept in into.
inline std::span<const uint8_t> WithoutRealTime(std::span<const uint8_t> m,
                                                std::vector<uint8_t>& into) {
    into.clear();
    std::copy_if(m.begin(), m.end(), std::back_inserter(into),
                 [](uint8_t b) { return !IsRealTime(b); });
    return into;
}

// The message's own bytes: the span itself (nearly always), or its bytes less the
// real-time ones, kept in into.
inline std::span<const uint8_t> OwnBytes(std::span<const uint8_t> m, bool realTime,
                                         std::vector<uint8_t>& into) {
    return realTime ? WithoutRealTime(m, into) : m;
}

} // namespace rw
