#include "model/listing_lengths.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltra {

#if defined(__SSE2__)

// x, y and z of a point side by side in one register. A whole number below 10000 has two,
// three or four digits: a rounded value reaches 100 exactly from 99.5 on (a half goes to the
// even 100), and likewise 1000 and 10000; it is negative exactly below -0.5. Larger values
// and NaN take the exact measure, one point at a time.
std::size_t PointLinesLength(const ModelPoint* points, std::size_t count, PointCoordinates which) {
  static_assert(offsetof(ModelPoint, y) == 4 && offsetof(ModelPoint, z) == 8);
  static_assert(offsetof(ModelPoint, srcY) == offsetof(ModelPoint, srcX) + 4 &&
                offsetof(ModelPoint, srcZ) == offsetof(ModelPoint, srcX) + 8 &&
                offsetof(ModelPoint, srcZ) + 8 <= sizeof(ModelPoint));
  const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 absXyz = _mm_and_ps(xyz, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
  const __m128 hundred = _mm_set1_ps(99.5f), thousand = _mm_set1_ps(999.5f);
  const __m128 tenThousand = _mm_set1_ps(9999.5f), minusHalf = _mm_set1_ps(-0.5f);
  __m128i extra = _mm_setzero_si128();  // minus 1 for every sign and digit past two
  std::size_t plain = 0, exact = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Three coordinates and the field after them, which the mask drops.
    const __m128 v = _mm_loadu_ps(ListedXyz(points[i], which));
    const __m128 a = _mm_and_ps(v, absXyz);
    const __m128 unusual = _mm_or_ps(_mm_cmpge_ps(a, tenThousand),
                                     _mm_and_ps(_mm_cmpunord_ps(v, v), xyz));
    if (_mm_movemask_ps(unusual) != 0) {
      exact += PointLineLength(points[i], which);
      continue;
    }
    const __m128 negative = _mm_and_ps(_mm_cmplt_ps(v, minusHalf), xyz);
    extra = _mm_add_epi32(extra, _mm_castps_si128(negative));
    extra = _mm_add_epi32(extra, _mm_castps_si128(_mm_cmpge_ps(a, hundred)));
    extra = _mm_add_epi32(extra, _mm_castps_si128(_mm_cmpge_ps(a, thousand)));
    ++plain;
  }
  alignas(16) std::int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), extra);
  const std::int64_t signsAndDigits = -(std::int64_t{lanes[0]} + lanes[1] + lanes[2]);
  return exact + 10 * plain + static_cast<std::size_t>(signsAndDigits);
}

#else

std::size_t PointLinesLength(const ModelPoint* points, std::size_t count, PointCoordinates which) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += PointLineLength(points[i], which);
  return total;
}

#endif

}  // namespace veltra
