// The AVX2 form of the distance block: the 512 site bits of a pair in two registers, counted by
// nibble lookup, four pairs summed at once in 16-bit fields of one horizontal add. Only these
// functions are compiled for AVX2 (the target attribute), so the program keeps the baseline
// instruction set and runs on processors without it.
#include <algorithm>
#include <array>

#include "infect/DistanceKernel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace vellamy {
namespace {

using PackedSeq = InfectionNet::PackedSeq;
constexpr int kPlane = InfectionNet::PlaneWords;
constexpr int kBins = InfectionNet::SiteCount + 1;

#define VELLAMY_AVX2 __attribute__((target("avx2")))

VELLAMY_AVX2 inline __m256i LoadWords(const PackedSeq& seq, int word) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seq.data() + word));
}

// A sample's two planes as four registers.
struct Loaded {
    __m256i Low0, Low1, High0, High1;
};
VELLAMY_AVX2 inline Loaded Load(const PackedSeq& seq) {
    return {LoadWords(seq, 0), LoadWords(seq, 4), LoadWords(seq, kPlane), LoadWords(seq, kPlane + 4)};
}

// Bits set in each byte.
VELLAMY_AVX2 inline __m256i ByteBits(__m256i x) {
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2,
                                           2, 3, 2, 3, 3, 4);
    return _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(x, nibble)),
                           _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
}

// Per 64-bit lane the differing sites of a pair, at most 128 a lane.
VELLAMY_AVX2 inline __m256i Lanes(const Loaded& v, const PackedSeq& u) {
    const __m256i d0 = _mm256_or_si256(_mm256_xor_si256(v.Low0, LoadWords(u, 0)),
                                       _mm256_xor_si256(v.High0, LoadWords(u, kPlane)));
    const __m256i d1 = _mm256_or_si256(_mm256_xor_si256(v.Low1, LoadWords(u, 4)),
                                       _mm256_xor_si256(v.High1, LoadWords(u, kPlane + 4)));
    return _mm256_sad_epu8(_mm256_add_epi8(ByteBits(d0), ByteBits(d1)), _mm256_setzero_si256());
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

VELLAMY_AVX2 void AddDistanceBlockAvx2(const PackedSeq* samples, std::size_t first, std::size_t last,
                                       std::size_t count, std::int64_t* histogram) {
    static_assert(kPlane == 8, "two 256-bit registers a plane");
    last = std::min(last, count);
    if (first >= last) return;
    // One histogram per field of the four-pair sum: consecutive pairs at one distance would
    // otherwise wait on each other's increment.
    std::array<std::array<std::int64_t, kBins>, 4> bins{};
    // The pairs within the block.
    for (std::size_t b = first + 1; b < last; ++b) {
        const Loaded v = Load(samples[b]);
        for (std::size_t a = first; a < b; ++a) ++bins[0][LaneSum(Lanes(v, samples[a]))];
    }
    // The later samples against every row, four rows at once.
    const std::size_t fours = first + (last - first) / 4 * 4;
    for (std::size_t b = last; b < count; ++b) {
        const Loaded v = Load(samples[b]);
        for (std::size_t a = first; a < fours; a += 4) {
            __m256i packed = Lanes(v, samples[a]);
            packed = _mm256_or_si256(packed, _mm256_slli_epi64(Lanes(v, samples[a + 1]), 16));
            packed = _mm256_or_si256(packed, _mm256_slli_epi64(Lanes(v, samples[a + 2]), 32));
            packed = _mm256_or_si256(packed, _mm256_slli_epi64(Lanes(v, samples[a + 3]), 48));
            const std::uint64_t sums = LaneSum(packed);
            ++bins[0][sums & 0xffff];
            ++bins[1][(sums >> 16) & 0xffff];
            ++bins[2][(sums >> 32) & 0xffff];
            ++bins[3][sums >> 48];
        }
        for (std::size_t a = fours; a < last; ++a) ++bins[1][LaneSum(Lanes(v, samples[a]))];
    }
    for (int d = 0; d < kBins; ++d) histogram[d] += bins[0][d] + bins[1][d] + bins[2][d] + bins[3][d];
}
#undef VELLAMY_AVX2

}  // namespace vellamy
#endif
