/*
 * Holds the shared generator, created on first use, and draws disc points from it, using up two
 * values per attempt.
 */
#include "platform/core/Random.h"

namespace Toffola::Platform {

RandomGenerator& Random::generator() {
    static RandomGenerator shared;
    return shared;
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        const float x = generator().Range(-1.0f, 1.0f);
        const float y = generator().Range(-1.0f, 1.0f);
        const float xx = x * x;
        const float yy = y * y;
        const float squared = xx + yy;
        // Corners of the square are redrawn: (0.9, 0.9) gives 1.62 and is rejected.
        if (squared <= 1.0f) return {x, y};
    }
}

}  // namespace Toffola::Platform
