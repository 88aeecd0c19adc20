/*
 * Drags a MULTICOLOR item placed mid-board on a two-colour field and prints the state of six
 * nearby squares over 120 frames; it asserts nothing, so the output must be read.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "board/Item.h"
#include "board/Square.h"
#include "platform/Transform.h"
#include "tests/board/support/ItemWorld.h"
namespace Toffola::Tests {
TEST(ItemDebug, Mc) {
    ItemWorld world;
    world.Build(ItemWorld::Layout({".....", ".....", ".....", ".....", "....."}), {"23232", "32323", "23232", "32323", "23232"});
    world.Place("MULTICOLOR", 2, 2, 0);
    world.RunFrames(2);
    world.Drag(2, 2, -0.5f, 0.0f);
    for (int f = 0; f < 120; ++f) {
        world.RunFrames(1);
        // The frame has already run, so only printing is skipped: f = 0, 10, ... 110 gives twelve
        // snapshots.
        if (f % 10) continue;
        for (int c = 1; c < 3; ++c) for (int r = 0; r < 3; ++r) {
            auto* it = world.ItemAt(c, r);
            if (!it) { printf("f%d (%d,%d) empty\n", f, c, r); continue; }
            auto p = it->transform()->position();
            printf("f%d (%d,%d) %s pos %.2f,%.2f fall %d nf %d id %d\n", f, c, r, it->gameObject()->name.c_str(), p.x, p.y, it->falling, it->needFall, it->fallingID);
        }
    }
}
}
