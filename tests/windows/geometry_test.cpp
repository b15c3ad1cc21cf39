#include "geometry.h"

#include <gtest/gtest.h>

#include <array>

using namespace zolk::win32;

namespace {

using Box = std::array<int, 4>; // left, top, width, height

// Boxes as Windows writes them (left, top, right, bottom) and as the form
// library does (left, top, width, height).
struct ConversionRow {
    const char* name;
    RECT rect;
    Box box;
};

const ConversionRow kConversionRows[] = {
    { "origin", { 0, 0, 300, 100 }, { 0, 0, 300, 100 } },
    { "offset", { 350, 200, 650, 300 }, { 350, 200, 300, 100 } },
    { "leftOfTheScreen", { -1920, -20, 0, 1060 }, { -1920, -20, 1920, 1080 } },
    { "empty", { 10, 10, 10, 10 }, { 10, 10, 0, 0 } },
};

TEST(Geometry, pixelRect)
{
    for (const ConversionRow& row : kConversionRows) {
        const zolk::form::PixelRect box = pixelRect(row.rect);
        EXPECT_EQ((Box { box.left, box.top, box.width, box.height }), row.box) << row.name;
    }
}

} // namespace
