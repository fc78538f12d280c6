#pragma once
// Multiplier of a unit-prefix letter in instrument reading texts.

namespace kelta {

// "G" 1e9, "M" 1e6, "k" 1e3, "m" 1e-3, the micro sign (byte 0xB5) 1e-6, "n" 1e-9; any other
// byte (a blank included) 1.0. The byte is compared unsigned, whatever char's signedness.
constexpr double CoeffMesure(char prefix) {
    switch (static_cast<unsigned char>(prefix)) {
        case 'G': return 1e9;
        case 'M': return 1e6;
        case 'k': return 1e3;
        case 'm': return 1e-3;
        case 0xB5: return 1e-6;
        case 'n': return 1e-9;
        default: return 1.0;
    }
}

}  // namespace kelta
