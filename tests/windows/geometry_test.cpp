#include "geometry.h"

#include <gtest/gtest.h>

#include <array>

using namespace zolk::win32;

namespace {

using Edges = std::array<LONG, 4>; // left, top, right, bottom

Edges edges(const RECT& rect)
{
    return { rect.left, rect.top, rect.right, rect.bottom };
}

constexpr RECT kWorkArea { 0, 0, 1000, 700 };

struct CentredRow {
    const char* name;
    SIZE size;
    Edges expected;
};

const CentredRow kCentredRows[] = {
    { "small", { 200, 100 }, { 400, 300, 600, 400 } },
    { "wholeArea", { 1000, 700 }, { 0, 0, 1000, 700 } },
    { "largerThanTheArea", { 1200, 900 }, { 0, 0, 1200, 900 } },
};

TEST(Geometry, centredIn)
{
    for (const CentredRow& row : kCentredRows)
        EXPECT_EQ(edges(centredIn(kWorkArea, row.size)), row.expected) << row.name;
    EXPECT_EQ(edges(centredIn({ 100, 50, 300, 250 }, { 100, 100 })), (Edges { 150, 100, 250, 200 })) << "offsetArea";
}

// Boxes as the form library writes them (left, top, width, height) and as
// Windows does (left, top, right, bottom).
struct ConversionRow {
    const char* name = nullptr;
    zolk::form::PixelRect box;
    Edges edges {};
};

const ConversionRow kConversionRows[] = {
    { "origin", { 0, 0, 300, 100 }, { 0, 0, 300, 100 } },
    { "offset", { 350, 200, 300, 100 }, { 350, 200, 650, 300 } },
    { "leftOfTheScreen", { -1920, -20, 1920, 1080 }, { -1920, -20, 0, 1060 } },
    { "empty", { 10, 10, 0, 0 }, { 10, 10, 10, 10 } },
};

TEST(Geometry, rectanglesBothWays)
{
    for (const ConversionRow& row : kConversionRows) {
        const RECT rect = windowsRect(row.box);
        EXPECT_EQ(edges(rect), row.edges) << row.name;
        const zolk::form::PixelRect back = pixelRect(rect);
        EXPECT_EQ((Edges { back.left, back.top, back.width, back.height }),
                  (Edges { row.box.left, row.box.top, row.box.width, row.box.height }))
            << row.name;
    }
}

} // namespace
