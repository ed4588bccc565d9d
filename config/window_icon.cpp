/*
 * Draws the default window icon in memory. Each pixel of the square is tested first against a
 * rounded square, then against a letter drawn as a text grid, and written as four RGBA bytes in
 * row order.
 */
#include "config/window_icon.h"

#include <array>
#include <string_view>

namespace pellavo::config {

namespace {

// Each '#' is a white pixel. The 18 rows of 12 columns are placed with their top-left corner at
// (11, 7).
constexpr std::array<std::string_view, 18> glyph = {
    "##########  ",
    "########### ",
    "###     ####",
    "###      ###",
    "###      ###",
    "###      ###",
    "###     ####",
    "########### ",
    "##########  ",
    "###         ",
    "###         ",
    "###         ",
    "###         ",
    "###         ",
    "###         ",
    "###         ",
    "###         ",
    "###         ",
};
constexpr int glyph_left = 11;
constexpr int glyph_top = 7;
constexpr int corner_radius = 7;

bool inside_rounded_square(int x, int y) {
    const int size = window_icon_size;
    // Clamps the point into the inner square of centres. For a 32-pixel icon and radius 7 that is
    // 7..24, so (0, 0) is 7 away on both axes, 98 > 49, and stays transparent.
    const int cx = x < corner_radius ? corner_radius : (x >= size - corner_radius ? size - corner_radius - 1 : x);
    const int cy = y < corner_radius ? corner_radius : (y >= size - corner_radius ? size - corner_radius - 1 : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= corner_radius * corner_radius;
}

bool in_glyph(int x, int y) {
    const int row = y - glyph_top, column = x - glyph_left;
    if (row < 0 || row >= static_cast<int>(glyph.size()) || column < 0) return false;
    return column < static_cast<int>(glyph[row].size()) && glyph[row][column] == '#';
}

}  // namespace

std::vector<std::uint8_t> default_window_icon() {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(window_icon_size * window_icon_size * 4);
    for (int y = 0; y < window_icon_size; ++y) {
        for (int x = 0; x < window_icon_size; ++x) {
            if (!inside_rounded_square(x, y)) {
                pixels.insert(pixels.end(), {0, 0, 0, 0});
            } else if (in_glyph(x, y)) {
                pixels.insert(pixels.end(), {255, 255, 255, 255});
            } else {
                pixels.insert(pixels.end(), {92, 84, 230, 255});
            }
        }
    }
    return pixels;
}

}  // namespace pellavo::config
