// The AVX2 form of the distance row: the 512 site bits of a pair in two registers, counted by
// nibble lookup, four pairs summed at once in 16-bit fields of one horizontal add. Only these
// functions are compiled for AVX2 (the target attribute), so the program keeps the baseline
// instruction set and runs on processors without it.
#include "infect/DistanceKernel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace vellamy {
namespace {

using PackedSeq = InfectionNet::PackedSeq;
constexpr int kPlane = InfectionNet::PlaneWords;

#define VELLAMY_AVX2 __attribute__((target("avx2")))

VELLAMY_AVX2 inline __m256i LoadWords(const PackedSeq& seq, int word) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seq.data() + word));
}

// Bits set in each byte.
VELLAMY_AVX2 inline __m256i ByteBits(__m256i x) {
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2,
                                           2, 3, 2, 3, 3, 4);
    return _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(x, nibble)),
                           _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
}

// Sum of the four 64-bit lanes.
VELLAMY_AVX2 inline std::uint64_t LaneSum(__m256i x) {
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
    const __m128i sum = _mm_add_epi64(half, _mm_unpackhi_epi64(half, half));
#if defined(__x86_64__)
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum));
#else
    // No 64-bit general registers on a 32-bit processor: through memory.
    std::uint64_t value;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&value), sum);
    return value;
#endif
}

}  // namespace

VELLAMY_AVX2 void AddDistanceRowAvx2(const PackedSeq* samples, std::size_t a, std::size_t count,
                                     std::int64_t* histogram) {
    static_assert(kPlane == 8, "two 256-bit registers a plane");
    const PackedSeq& u = samples[a];
    const __m256i u0 = LoadWords(u, 0), u1 = LoadWords(u, 4), u2 = LoadWords(u, 8), u3 = LoadWords(u, 12);
    // Per 64-bit lane the differing sites of the pair (a, b), at most 128 a lane.
#define VELLAMY_LANES(v)                                                                                        \
    _mm256_sad_epu8(                                                                                            \
        _mm256_add_epi8(                                                                                        \
            ByteBits(_mm256_or_si256(_mm256_xor_si256(u0, LoadWords(v, 0)), _mm256_xor_si256(u2, LoadWords(v, 8)))), \
            ByteBits(_mm256_or_si256(_mm256_xor_si256(u1, LoadWords(v, 4)), _mm256_xor_si256(u3, LoadWords(v, 12))))), \
        _mm256_setzero_si256())
    std::size_t b = a + 1;
    for (; b + 3 < count; b += 4) {
        __m256i packed = VELLAMY_LANES(samples[b]);
        packed = _mm256_or_si256(packed, _mm256_slli_epi64(VELLAMY_LANES(samples[b + 1]), 16));
        packed = _mm256_or_si256(packed, _mm256_slli_epi64(VELLAMY_LANES(samples[b + 2]), 32));
        packed = _mm256_or_si256(packed, _mm256_slli_epi64(VELLAMY_LANES(samples[b + 3]), 48));
        const std::uint64_t sums = LaneSum(packed);
        ++histogram[sums & 0xffff];
        ++histogram[(sums >> 16) & 0xffff];
        ++histogram[(sums >> 32) & 0xffff];
        ++histogram[sums >> 48];
    }
    for (; b < count; ++b) ++histogram[LaneSum(VELLAMY_LANES(samples[b]))];
#undef VELLAMY_LANES
}
#undef VELLAMY_AVX2

}  // namespace vellamy
#endif
