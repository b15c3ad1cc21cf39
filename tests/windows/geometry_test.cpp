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

struct BelowRow {
    const char* name;
    RECT owner;
    Edges expected;
};

// The box is 300 by 100.
const BelowRow kBelowRows[] = {
    { "roomBelow", { 350, 200, 650, 300 }, { 350, 300, 650, 400 } },
    { "noRoomBelowGoesAbove", { 350, 550, 650, 650 }, { 350, 450, 650, 550 } },
    { "noRoomEitherWayKeptInside", { 350, 50, 650, 650 }, { 350, 600, 650, 700 } },
    { "pastTheLeftEdge", { -100, 200, 100, 300 }, { 0, 300, 300, 400 } },
    { "pastTheRightEdge", { 900, 200, 1100, 300 }, { 700, 300, 1000, 400 } },
};

TEST(Geometry, placedBelow)
{
    for (const BelowRow& row : kBelowRows)
        EXPECT_EQ(edges(placedBelow(row.owner, { 300, 100 }, kWorkArea)), row.expected) << row.name;
}

} // namespace
