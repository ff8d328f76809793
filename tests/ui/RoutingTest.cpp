/*
 * Tests how the control tree routes mouse clicks, releases, moves and wheel turns, key presses and
 * drawing, and how it keeps its parent links. TTree builds a root with overlapping, nested, hidden
 * and disabled TProbe children that all append to one shared journal. Each test then compares the
 * journal with the order of events it expects. Clicks go through the root's MouseDown then
 * MouseUp. Modal children are added per test to show that they take every event.
 */
#include "UI_Test_Support.h"
#include "tests/support/RowName.h"
#include "ui/UI_Keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Journal = std::vector<std::string>;

// Root (whole screen) with: A (100,100)-(300,300); B (250,250)-(450,450) added after A, so it is
// in front where they overlap; C (400,400)-(430,430) inside B; a hidden control; a disabled one.
struct TTree {
    TUI_Test_World world;
    // Declared before the probes, which hold it, so events from every control interleave in one
    // list.
    Journal journal;
    TProbe root{world.context, journal};
    TProbe a{world.context, journal}, b{world.context, journal}, c{world.context, journal};
    TProbe hidden{world.context, journal}, disabled{world.context, journal};

    // Add order matters: B comes after A, so B is in front where they overlap. Children are
    // numbered from 1, so B is child 2.
    TTree() {
        root.Setup("Root", 0, 0, 1024, 768);
        a.Setup("A", 100, 100, 200, 200);
        b.Setup("B", 250, 250, 200, 200);
        c.Setup("C", 400, 400, 30, 30);
        hidden.Setup("Hidden", 600, 100, 100, 100);
        hidden.Set_Visible(false);
        disabled.Setup("Disabled", 600, 300, 100, 100);
        disabled.Set_Enabled(false);
        root.Add_Child_Control(&a);
        root.Add_Child_Control(&b);
        b.Add_Child_Control(&c);
        root.Add_Child_Control(&hidden);
        root.Add_Child_Control(&disabled);
    }
    // Clears the journal first so only this click's events are returned.
    Journal Click(int x, int y) {
        journal.clear();
        root.MouseDown(ui_mouse::Left, 0, x, y);
        root.MouseUp(ui_mouse::Left, 0, x, y, false);
        return journal;
    }
};

struct ClickCase {
    const char* name;
    int x, y;
    Journal want;
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

// Edges are inclusive, so (300, 300) is inside A, but B holds it too and is later, so B wins. A
// disabled child under the point takes the click and logs nothing, while a hidden child lets it
// fall through to the root.
const ClickCase kClicks[] = {
    {"a point in A only reaches A", 150, 150, {"A:down", "A:up"}},
    {"the overlap reaches only the later child", 275, 275, {"B:down", "B:up"}},
    {"a nested child gets its own clicks", 410, 410, {"C:down", "C:up"}},
    {"edges are inside", 100, 100, {"A:down", "A:up"}},
    {"the far edge of A inside B goes to B", 300, 300, {"B:down", "B:up"}},
    {"a hidden child is not hit; its parent is", 650, 150, {"Root:down", "Root:up"}},
    {"a disabled child swallows the click", 650, 350, {}},
    {"empty screen reaches the root", 5, 5, {"Root:down", "Root:up"}},
};

class ClickRouting : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickRouting, ReachesTheTopmostEnabledControlUnderThePoint) {
    const ClickCase& c = GetParam();
    TTree tree;
    EXPECT_EQ(tree.Click(c.x, c.y), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Widgets, ClickRouting, ::testing::ValuesIn(kClicks), Row_Name());

// With a modal window M (700,500)-(800,600) and a non-modal N (750,550)-(850,650) added after it.
const ClickCase kModal_Clicks[] = {
    {"a click on another child does nothing", 150, 150, {}},
    {"a click on empty screen does nothing", 5, 5, {}},
    {"the modal window gets its clicks", 720, 520, {"M:down", "M:up"}},
    {"a non-modal child above the modal one is passed over", 760, 560, {"M:down", "M:up"}},
    {"a non-modal child outside the modal one is dead", 840, 640, {}},
};

class ModalClickRouting : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ModalClickRouting, OnlyModalChildrenGetEvents) {
    const ClickCase& c = GetParam();
    TTree tree;
    TProbe m(tree.world.context, tree.journal), n(tree.world.context, tree.journal);
    // M is modal and N is added after it, yet only M gets events. Points outside M reach nobody,
    // not even the root.
    m.Setup("M", 700, 500, 100, 100, /*modal=*/true);
    n.Setup("N", 750, 550, 100, 100);
    tree.root.Add_Child_Control(&m);
    tree.root.Add_Child_Control(&n);
    EXPECT_EQ(tree.Click(c.x, c.y), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Widgets, ModalClickRouting, ::testing::ValuesIn(kModal_Clicks), Row_Name());

// A key visits every visible, enabled control in tree order, each parent before its children; the
// hidden and disabled ones are skipped. 75 is the character code of 'K'.
TEST(KeyRouting, GoesToTheControlThenEveryVisibleEnabledChildInOrder) {
    TTree tree;
    tree.root.KeyDown('K', 0);
    EXPECT_EQ(tree.journal, (Journal{"Root:key75", "A:key75", "B:key75", "C:key75"}));
}

// Only the modal child hears the key; the root itself is passed over too.
TEST(KeyRouting, WithAModalChildOnlyTheModalChildHearsKeys) {
    TTree tree;
    TProbe m(tree.world.context, tree.journal);
    m.Setup("M", 700, 500, 100, 100, true);
    tree.root.Add_Child_Control(&m);
    tree.root.KeyDown('K', 0);
    EXPECT_EQ(tree.journal, (Journal{"M:key75"}));
}

// Blocking in B keeps the key only from B's children; B and the earlier A have already heard it.
TEST(KeyRouting, BlockKeysKeepsTheKeyFromTheChildren) {
    TTree tree;
    tree.b.block_keys = true;
    tree.root.KeyDown('K', 0);
    EXPECT_EQ(tree.journal, (Journal{"Root:key75", "A:key75", "B:key75"}));
    tree.journal.clear();
    tree.b.block_keys = false;
    tree.root.KeyDown('K', 0);  // the block lasted one key
    EXPECT_EQ(tree.journal, (Journal{"Root:key75", "A:key75", "B:key75", "C:key75"}));
}

// KeyDown returns true when any control in the walk handled the key, even the deepest child.
TEST(KeyRouting, HandledWhenAnyControlUsedTheKey) {
    TTree tree;
    EXPECT_FALSE(tree.root.KeyDown('K', 0));
    tree.c.handles_keys = true;
    EXPECT_TRUE(tree.root.KeyDown('K', 0));
}

// Only B, in front at (275, 275), logs B:up, but every control's on_up hook runs, A's first, in
// child order.
TEST(MouseUpRouting, EveryControlHearsTheReleaseButOnlyTheTargetUnblocked) {
    TTree tree;
    tree.a.on_up = [&] { tree.journal.push_back("A heard"); };
    tree.b.on_up = [&] { tree.journal.push_back("B heard"); };
    tree.root.MouseUp(ui_mouse::Left, 0, 275, 275, false);
    EXPECT_EQ(tree.journal, (Journal{"A heard", "B:up", "B heard"}));
}

// A child added while a release is being routed is not visited in that pass. The second release
// reaches it, and since Late covers the screen and is in front, only it logs up.
TEST(MouseUpRouting, AChildAddedByAHandlerWaitsForTheNextEvent) {
    TTree tree;
    TProbe late(tree.world.context, tree.journal);
    late.Setup("Late", 0, 0, 1024, 768);
    tree.a.on_up = [&] {
        if (!late.Parent()) {
            tree.root.Add_Child_Control(&late);
        }
    };
    tree.root.MouseUp(ui_mouse::Left, 0, 150, 150, false);
    EXPECT_EQ(tree.journal, (Journal{"A:up"}));
    tree.journal.clear();
    tree.root.MouseUp(ui_mouse::Left, 0, 150, 150, false);
    EXPECT_EQ(tree.journal, (Journal{"Late:up"}));
}

// Destroying a child inside another child's key handler drops it from the walk and from the root.
// The key stops at C, and the root keeps its 4 original children.
TEST(KeyRouting, AChildRemovedByAHandlerIsNotVisited) {
    TTree tree;
    auto doomed = std::make_unique<TProbe>(tree.world.context, tree.journal);
    doomed->Setup("Doomed", 0, 0, 10, 10);
    tree.root.Add_Child_Control(doomed.get());
    tree.a.on_key = [&] { doomed.reset(); };
    tree.root.KeyDown('K', 0);
    EXPECT_EQ(tree.journal, (Journal{"Root:key75", "A:key75", "B:key75", "C:key75"}));
    EXPECT_EQ(tree.root.Child_Count(), 4);
}

// Hover belongs only to the innermost control under the pointer. Moving to empty screen clears C
// and gives hover to the root.
TEST(MouseMove, HoverIsOnTheInnermostControlAndClearsWhenThePointerLeaves) {
    TTree tree;
    tree.root.MouseMove(0, 410, 410);
    EXPECT_TRUE(tree.c.Is_Hover());
    EXPECT_FALSE(tree.b.Is_Hover());
    EXPECT_FALSE(tree.root.Is_Hover());
    tree.root.MouseMove(0, 5, 5);
    EXPECT_FALSE(tree.c.Is_Hover());
    EXPECT_TRUE(tree.root.Is_Hover());
}

// C, under the point, gets the wheel first and does not use it, so the wheel bubbles to B, which
// uses it; the root is never reached.
TEST(MouseWheel, GoesToTheControlUnderThePointAndBubblesUpWhenUnused) {
    TTree tree;
    tree.b.handles_wheel = true;
    EXPECT_TRUE(tree.root.MouseWheel(-2, 0, 410, 410));
    EXPECT_EQ(tree.journal, (Journal{"C:wheel-2", "B:wheel-2"}));
}

// The root draws first, then visible children in order, each followed by its own children; the
// hidden control is skipped and the disabled one still drawn. A, marked on top, is drawn last so
// it covers the rest.
TEST(Drawing, ChildrenInOrderThenOnTopChildrenAndNothingHidden) {
    TTree tree;
    tree.a.Set_On_Top(true);
    tree.root.Draw();
    EXPECT_EQ(tree.journal, (Journal{"Root:draw", "B:draw", "C:draw", "Disabled:draw", "A:draw"}));
}

// Child_At gives the hit child's 1-based index, or nullptr and -1 when only the root is there.
// Hit_Test includes the far edge (300) but not 301, and a hidden control never hits.
TEST(Tree, ChildAtAndHitTestFollowTheRules) {
    TTree tree;
    int index = 0;
    EXPECT_EQ(tree.root.Child_At(275, 275, &index), &tree.b);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(tree.root.Child_At(5, 5, &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(tree.a.Hit_Test(300, 300));
    EXPECT_FALSE(tree.a.Hit_Test(301, 300));
    EXPECT_FALSE(tree.hidden.Hit_Test(650, 150));
}

// Indices outside 1..Child_Count are ignored. Deleting index 1 detaches A, clears its parent and
// shifts B to index 1.
TEST(Tree, DeletingAChildByIndexIgnoresBadIndicesAndDetaches) {
    TTree tree;
    tree.root.m_Delete_Child_Control(0);
    tree.root.m_Delete_Child_Control(5);
    EXPECT_EQ(tree.root.Child_Count(), 4);
    tree.root.m_Delete_Child_Control(1);
    EXPECT_EQ(tree.root.Child_Count(), 3);
    EXPECT_EQ(tree.root.Child(1), &tree.b);
    EXPECT_EQ(tree.a.Parent(), nullptr);
}

// Adding an attached control moves it from its old parent. Adding an ancestor as a child is
// refused, leaving both unchanged.
TEST(Tree, AControlHasOneParentAndNoLoops) {
    TTree tree;
    tree.a.Add_Child_Control(&tree.c);  // moves C from B to A
    EXPECT_EQ(tree.c.Parent(), &tree.a);
    EXPECT_EQ(tree.b.Child_Count(), 0);
    tree.c.Add_Child_Control(&tree.root);  // the root is C's ancestor: refused
    EXPECT_EQ(tree.c.Child_Count(), 0);
    EXPECT_EQ(tree.root.Parent(), nullptr);
}

// Show_Centered reads the size through the virtual Get_Width and Get_Height, so the subclass's
// sizes are used; the true flag makes the control modal.
TEST(Tree, ShowCenteredUsesTheScreenSizeAndTheControlsOwnSize) {
    TUI_Test_World world;
    struct TSized : TDisplay_Class {
        using TDisplay_Class::TDisplay_Class;
        int Get_Width() override { return 246; }
        int Get_Height() override { return 309; }
    } dialog(world.context);
    dialog.Show_Centered("Dlg", true);
    EXPECT_EQ(dialog.Left(), (1024 - 246) / 2);  // 389
    EXPECT_EQ(dialog.Top(), (768 - 309) / 2);    // 229
    EXPECT_EQ(dialog.Width(), 246);
    EXPECT_TRUE(dialog.Is_Modal());
}

// Each context numbers its controls from 1 in creation order.
TEST(Tree, IdsComeFromTheContextsCounter) {
    TUI_Test_World world;
    TDisplay_Class first(world.context), second(world.context);
    EXPECT_EQ(first.Id(), 1u);
    EXPECT_EQ(second.Id(), 2u);
}

TEST(Tree, WritesItsDebugLines) {
    TUI_Test_World world;
    {
        TDisplay_Class parent(world.context);
        parent.Set_Name("Main Window");
        TDisplay_Class child(world.context);
        child.Set_Name("Dlg");
        parent.Add_Child_Control(&child);
        child.Set_Kill_Object(true);
        world.log.clear();
        // TimerFired runs parent then child; dead controls are then swept bottom-up, and the
        // parent deletes the killed child at index 1.
        parent.TimerFired();
        EXPECT_EQ(
            world.log,
            (Journal{"Main Window - TimerFired", "Dlg - TimerFired", "Dlg - m_Kill_Any_Dead_Controls",
                     "Main Window - m_Kill_Any_Dead_Controls", "Main Window - m_Delete_Child_Control(1)"}));
    }
}

}  // namespace
