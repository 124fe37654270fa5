// arith.cpp: MulDiv, the scaling helper of Windows (point sizes to pixels and back).
#include <cstdint>

#include "platform/kernel/kernel.h"

namespace platform {
namespace {

constexpr int kMulDivFailure = -1;  // Windows' result for a zero divisor or a result beyond int

}  // namespace
}  // namespace platform

// number * numerator / denominator with a 64-bit intermediate, rounded half away from zero.
int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return platform::kMulDivFailure;
    int64_t product = static_cast<int64_t>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    uint64_t magnitude = product < 0 ? 0u - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    uint64_t divisor = denominator < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(denominator))
                                       : static_cast<uint64_t>(denominator);
    uint64_t quotient = (2 * magnitude + divisor) / (2 * divisor);
    uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (quotient > limit) return platform::kMulDivFailure;
    return negative ? static_cast<int>(-static_cast<int64_t>(quotient)) : static_cast<int>(quotient);
}
