#pragma once
// Colours as the GL and end-to-end tests read them back, from the back buffer or from a
// screenshot of the viewer: 8-bit RGB, compared channel by channel.

#include <cstdint>
#include <cstdlib>
#include <ostream>

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }

inline std::ostream& operator<<(std::ostream& os, Rgb c)
{
    return os << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}

// Every channel within tolerance levels (0..255) of the other.
inline bool nearColor(Rgb a, Rgb b, int tolerance)
{
    return std::abs(int(a.r) - int(b.r)) <= tolerance && std::abs(int(a.g) - int(b.g)) <= tolerance &&
           std::abs(int(a.b) - int(b.b)) <= tolerance;
}

// Colours read back exactly under Xvfb; a few levels per channel allow for nothing but rounding.
constexpr int kColorTolerance = 3;

// The pure colours the viewer draws with.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kCyan{0, 255, 255};
