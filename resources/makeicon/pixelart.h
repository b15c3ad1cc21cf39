// The icon's pixel art as read from its text source: a 16-colour palette and
// square images whose pixels are palette indices or transparent.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct PaletteColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct PixelImage {
    int size = 0;
    // Row by row from the top; std::nullopt is transparent.
    std::vector<std::optional<std::uint8_t>> pixels;

    // Indices are computed in std::size_t, where they cannot overflow.
    std::size_t pixelCount() const { return side() * side(); }
    std::optional<std::uint8_t> at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * side() + static_cast<std::size_t>(x)];
    }
    std::size_t side() const { return static_cast<std::size_t>(size); }
};

struct PixelArt {
    std::array<PaletteColour, 16> palette {};
    std::vector<PixelImage> images; // in the order of the source
};

// Throws std::runtime_error naming the line at fault.
PixelArt readPixelArt(std::istream& source);
