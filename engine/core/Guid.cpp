/*
 * Generates random identifiers and formats them as text, drawing from the current world's
 * generator, or from a randomly seeded fallback when there is no world.
 */
#include "engine/core/Guid.h"

#include <random>

#include "engine/core/World.h"

namespace engine {

Guid Guid::NewGuid() {
    Guid g;
    World* world = World::CurrentOrNull();
    static std::mt19937_64 fallback{std::random_device{}()};
    auto& gen = world ? world->guidRandom() : fallback;
    for (int i = 0; i < 16; i += 8) {
        const uint64_t bits = gen();
        // Shifting takes the low byte first, so the result does not depend on the machine's byte
        // order.
        for (int b = 0; b < 8; ++b)
            g.bytes_[static_cast<size_t>(i + b)] = static_cast<uint8_t>(bits >> (8 * b));
    }
    // Only the high four bits are replaced: 0xab becomes 0x4b.
    g.bytes_[6] = static_cast<uint8_t>((g.bytes_[6] & 0x0f) | 0x40); // version 4
    g.bytes_[8] = static_cast<uint8_t>((g.bytes_[8] & 0x3f) | 0x80); // RFC 4122 variant
    return g;
}

std::string Guid::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0xf]);
    }
    return out;
}

} // namespace engine
