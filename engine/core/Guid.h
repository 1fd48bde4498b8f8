#pragma once
// Random (version 4) identifiers, written lowercase as 8-4-4-4-12 hexadecimal digits.
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Guid {
public:
    static Guid NewGuid();
    std::string ToString() const;
    bool operator==(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

} // namespace engine
