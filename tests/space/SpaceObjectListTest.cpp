/*
 * Exercises TSpace_Object_List: id allocation that wraps after 49999 and skips live ids, slots
 * kept in id order, and the kill-then-purge lifecycle. The purge tests include destructors that
 * kill or purge again. The update tests cover a pass during which objects are added, detached,
 * killed or cleared. Others cover the per-object 20 ms step accumulator with time-rate scaling,
 * and the lookups by name, number, kind and random choice. Test objects carry on_destroy and
 * on_update hooks, so a test can run code inside the list's own calls and watch the order of
 * events.
 */
#include "tests/support/TestObjects.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

// Adds objects with ids 1 ... n, then kills and purges the ids given, leaving last id = n.
void Fill(TSpace_Object_List& list, int n, const std::vector<uint16_t>& removed = {}) {
    // Asserts that each add is accepted with a non-zero id; on an empty list the ids come out as 1
    // through n.
    for (int i = 0; i < n; ++i) {
        ASSERT_NE(list.Add(std::make_unique<TTest_Object>()), 0);
    }
    // Killing alone frees nothing; only the Purge that follows removes and frees the killed
    // objects.
    for (uint16_t id : removed) {
        list.Kill(id);
    }
    list.Purge();
}

// --- Ids ---

struct IdCase {
    // Used by PrintTo and Row_Name to label each parameterised run.
    const char* name;
    int filled;                     // ids 1 ... filled are handed out first
    std::vector<uint16_t> removed;  // then these are killed and purged
    std::vector<uint16_t> want;     // the ids of the next adds (0 = refused)
    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }
};

// Worked case: with 49999 filled and 1 and 3 purged, the counter wraps and hands out 1, then skips
// live 2 to give 3. Every id is then live, so the third add gets 0. In the last row, 49999 is
// still free before the wrap, then 1, then nothing.
const IdCase kIds[] = {
    {"an empty list starts at 1", 0, {}, {1, 2, 3}},
    {"freed ids are not reused before the counter wraps", 5, {2, 3}, {6, 7}},
    {"after 49999 the counter wraps to 1 and skips live ids", 49999, {1, 3}, {1, 3, 0}},
    {"the last free id is found after a full cycle", 49999, {49999}, {49999, 0}},
    {"a full id space refuses the object", 49999, {}, {0, 0}},
    {"wrapping just past the end", 49998, {1}, {49999, 1, 0}},
};

class IdAllocation : public ::testing::TestWithParam<IdCase> {};

// For each expected id: a refusal must destroy the object and leave the count unchanged, while an
// acceptance must set the object's id, make it findable and raise the count by one.
TEST_P(IdAllocation, HandsOutTheNextFreeIdAndNeverALiveOne) {
    const IdCase& c = GetParam();
    int destroyed = 0;
    TSpace_Object_List list;
    Fill(list, c.filled, c.removed);
    for (uint16_t want : c.want) {
        const int32_t count_before = list.Count();
        destroyed = 0;
        auto object = std::make_unique<TTest_Object>();
        // destroyed is reset before each add, so it counts only the destruction of the object just
        // offered.
        object->on_destroy = [&destroyed](TTest_Object&) { ++destroyed; };
        // The raw pointer is taken before the move, because object is empty once it is handed to
        // Add.
        TTest_Object* raw = object.get();
        const uint16_t id = list.Add(std::move(object));
        EXPECT_EQ(id, want) << c.name;
        if (want == 0) {
            EXPECT_EQ(destroyed, 1) << c.name << ": a refused object is freed";
            EXPECT_EQ(list.Count(), count_before) << c.name;
        } else {
            EXPECT_EQ(raw->Get_Id(), want) << c.name;
            EXPECT_EQ(list.Find(want), raw) << c.name;
            EXPECT_EQ(list.Count(), count_before + 1) << c.name;
        }
    }
    const std::vector<uint16_t> ids = Slot_Ids(list);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << c.name << ": slots stay in id order";
    // On a sorted vector, adjacent_find finding no equal neighbours proves that no id appears
    // twice.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << c.name << ": no id twice";
}
// Row_Name names each instantiated run after the case's name field.
INSTANTIATE_TEST_SUITE_P(Ids, IdAllocation, ::testing::ValuesIn(kIds), Row_Name());

// After the wrap, ids 10 and 20 are reused and land in slots 10 and 20, because ids 1 to 9 are
// live ahead of them. Find must then locate ids on both sides. Id 30 is still free, and 0 and
// 50000 lie outside 1 to 49999.
TEST(ObjectList, FindUsesTheSortedSlotsAfterAWrap) {
    TSpace_Object_List list;
    Fill(list, 49999, {10, 20, 30});
    EXPECT_EQ(list.Add(std::make_unique<TTest_Object>()), 10);
    EXPECT_EQ(list.Add(std::make_unique<TTest_Object>()), 20);
    EXPECT_EQ(list.Get_By_Slot(10)->Get_Id(), 10);
    EXPECT_EQ(list.Get_By_Slot(20)->Get_Id(), 20);
    for (uint16_t id : {1, 10, 20, 29, 31, 49999}) {
        ASSERT_NE(list.Find(id), nullptr) << id;
        EXPECT_EQ(list.Find(id)->Get_Id(), id);
    }
    EXPECT_EQ(list.Find(30), nullptr);
    EXPECT_EQ(list.Find(0), nullptr);
    EXPECT_EQ(list.Find(50000), nullptr);
}

// Every call must be harmless on an empty list, and Add(nullptr) is refused with 0.
TEST(ObjectList, EmptyListFindsNothingAndUpdatesNothing) {
    TSpace_Object_List list;
    EXPECT_EQ(list.Find(1), nullptr);
    EXPECT_EQ(list.Get_By_Slot(1), nullptr);
    EXPECT_EQ(list.Get_By_Slot(0), nullptr);
    list.Update_All(20);
    list.Rebuild_Grid();
    list.Purge();
    EXPECT_EQ(list.Add(nullptr), 0);
    EXPECT_EQ(list.Count(), 0);
}

// Detach hands ownership back and clears the object's list pointer. A second Detach of the same id
// finds nothing, and re-adding gives id 4 because freed ids are not reused before the wrap.
TEST(ObjectList, DetachHandsTheObjectOverAndAddGivesItANewId) {
    TSpace_Object_List list;
    Fill(list, 3);
    std::unique_ptr<TSpace_Object> ship = list.Detach(2);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->List(), nullptr);
    EXPECT_EQ(list.Find(2), nullptr);
    EXPECT_EQ(Slot_Ids(list), (std::vector<uint16_t>{1, 3}));
    EXPECT_EQ(list.Detach(2), nullptr);
    EXPECT_EQ(list.Add(std::move(ship)), 4);
}

// --- Purge ---

// Records the order in which objects are freed.
struct Freed {
    std::vector<uint16_t> ids;
    void Watch(TTest_Object* object) {
        // Records the id at destruction time, so the vector shows both which objects were freed
        // and in what order.
        object->on_destroy = [this](TTest_Object& o) { ids.push_back(o.Get_Id()); };
    }
};

// Kill ignores a repeat within the step, an unknown id and 0. A killed object stays findable until
// Purge, which frees in kill order (4, then 2) and empties the kill list. A second Purge has
// nothing left to free.
TEST(ObjectListPurge, KilledObjectsStayFindableUntilThePurgeAndAreFreedOnce) {
    Freed freed;  // declared first: the list frees its objects when it goes
    TSpace_Object_List list;
    for (int i = 0; i < 5; ++i) {
        freed.Watch(Add_Object(list, kKind_Planet, 0, 0));
    }
    list.Kill(4);
    list.Kill(2);
    list.Kill(4);   // twice in one step
    list.Kill(99);  // not there
    list.Kill(0);   // none
    EXPECT_NE(list.Find(4), nullptr);
    EXPECT_TRUE(list.Is_Killed(2));
    list.Purge();
    EXPECT_EQ(freed.ids, (std::vector<uint16_t>{4, 2}));
    EXPECT_EQ(Slot_Ids(list), (std::vector<uint16_t>{1, 3, 5}));
    EXPECT_TRUE(list.Kill_List().empty());
    list.Purge();
    EXPECT_EQ(freed.ids.size(), 2u);
}

// Detaching a killed object removes it from the purge; it is freed only when the caller's pointer
// is reset.
TEST(ObjectListPurge, AnObjectDetachedBeforeThePurgeIsNotFreed) {
    Freed freed;  // declared first: the list frees its objects when it goes
    TSpace_Object_List list;
    freed.Watch(Add_Object(list, kKind_Ship, 0, 0));
    list.Kill(1);
    std::unique_ptr<TSpace_Object> kept = list.Detach(1);
    list.Purge();
    EXPECT_TRUE(freed.ids.empty());
    kept.reset();
    EXPECT_EQ(freed.ids, (std::vector<uint16_t>{1}));
}

// Trace: Purge frees 2, whose destructor kills 5, then frees 3, whose inner Purge must do nothing.
// Next it frees 5, which kills 6, and then 6, giving the order 2, 3, 5, 6 and leaving slots 1 and
// 4.
TEST(ObjectListPurge, FreesObjectsKilledByDestructorsDuringThePurge) {
    Freed freed;  // declared first: the list frees its objects when it goes
    TSpace_Object_List list;
    std::vector<TTest_Object*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(Add_Object(list, kKind_Ship, 0, 0));
    }
    // 2 kills 5 when freed, 5 kills 6 when freed (a chain two rounds deep); 3 looks up its
    // neighbours and purges again from its destructor, which must neither crash nor free anything.
    auto record = [&](TTest_Object& o) { freed.ids.push_back(o.Get_Id()); };
    objects[1]->on_destroy = [&](TTest_Object& o) {
        record(o);
        list.Kill(5);
    };
    objects[4]->on_destroy = [&](TTest_Object& o) {
        record(o);
        list.Kill(6);
    };
    objects[2]->on_destroy = [&](TTest_Object& o) {
        record(o);
        EXPECT_NE(list.Find(1), nullptr);
        EXPECT_EQ(list.Find(2), nullptr);  // already unlinked
        EXPECT_NE(list.Find(4), nullptr);
        // Slots stay contiguous from 1 to Count while destructors run, so every slot lookup
        // returns an object.
        for (int32_t slot = 1; slot <= list.Count(); ++slot) {
            EXPECT_NE(list.Get_By_Slot(slot), nullptr) << "no gaps while destructors run";
        }
        list.Purge();
    };
    objects[5]->on_destroy = record;
    list.Kill(2);
    list.Kill(3);
    list.Purge();
    EXPECT_EQ(freed.ids, (std::vector<uint16_t>{2, 3, 5, 6}));
    EXPECT_EQ(Slot_Ids(list), (std::vector<uint16_t>{1, 4}));
    EXPECT_TRUE(list.Kill_List().empty());
}

// With i % 2 == 1, objects 2 and 4 are generated. Kill_Generated frees them at once, without a
// Purge. Clear then frees both the killed 1 and the live 3. It unlinks everything before running
// destructors, which the hook on 3 checks.
TEST(ObjectListPurge, KillGeneratedAndClearFreeTheirObjects) {
    Freed freed;  // declared first: the list frees its objects when it goes
    TSpace_Object_List list;
    for (int i = 0; i < 4; ++i) {
        TTest_Object* object = Add_Object(list, kKind_Ship, 0, 0);
        object->Set_Generated(i % 2 == 1);
        freed.Watch(object);
    }
    list.Kill_Generated();
    EXPECT_EQ(freed.ids, (std::vector<uint16_t>{2, 4}));
    EXPECT_EQ(Slot_Ids(list), (std::vector<uint16_t>{1, 3}));
    list.Kill(1);
    // Assigning a new hook replaces the one Watch set, so this hook records the id itself.
    static_cast<TTest_Object*>(list.Find(3))->on_destroy = [&](TTest_Object& o) {
        freed.ids.push_back(o.Get_Id());
        EXPECT_EQ(list.Find(1), nullptr) << "a destructor run by Clear finds no object";
        EXPECT_EQ(list.Find(3), nullptr);
    };
    list.Clear();
    EXPECT_EQ(list.Find(1), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Kill_List().empty());
    EXPECT_EQ(freed.ids.size(), 4u);
}

TEST(ObjectListPurge, ThinCargoRemovesAboutFourInFivePods) {
    // The fixed seed makes the survivor count repeatable. The bounds of 150 to 250 survivors out
    // of 1000 pods match keeping about one in five.
    Global_Random().Seed(2024);
    TSpace_Object_List list;
    for (int i = 0; i < 1000; ++i) {
        Add_Object(list, kKind_Cargo, 0, 0);
    }
    Add_Object(list, kKind_Planet, 0, 0);
    list.Thin_Cargo();
    EXPECT_GT(list.Count(), 1 + 150);
    EXPECT_LT(list.Count(), 1 + 250);
    // The planet was added after the 1000 pods, so it has id 1001.
    EXPECT_NE(list.Find(1001), nullptr) << "only cargo pods are thinned";
}

// --- Update ---

TEST(ObjectListUpdate, EveryObjectIsUpdatedOnceIncludingOnesAddedDuringThePass) {
    // Object 2 appends a bolt, which must still be updated once in this pass. Object 3 detaches
    // object 1, which shifts the slots under the scan, yet no object is skipped or updated twice.
    // The detached object had already been updated, and the second pass updates the bolt again.
    TSpace_Object_List list;
    std::vector<TTest_Object*> added;
    for (int i = 0; i < 4; ++i) {
        Add_Object(list, kKind_Ship, 0, 0);
    }
    // Object 2 fires a bolt (appended at the end) in each update; object 3 detaches object 1, which
    // shifts every slot down under the running scan.
    std::unique_ptr<TSpace_Object> detached;
    static_cast<TTest_Object*>(list.Find(2))->on_update = [&](TTest_Object&) {
        auto bolt = std::make_unique<TTest_Object>(kKind_Bolt, 18);
        added.push_back(bolt.get());
        list.Add(std::move(bolt));
    };
    static_cast<TTest_Object*>(list.Find(3))->on_update = [&](TTest_Object&) {
        if (!detached) {
            detached = list.Detach(1);
        }
    };
    list.Update_All(20);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->updates, 1);
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        EXPECT_EQ(static_cast<TTest_Object*>(list.Get_By_Slot(slot))->updates, 1) << "slot " << slot;
    }
    EXPECT_EQ(static_cast<TTest_Object*>(detached.get())->updates, 1);
    list.Update_All(20);
    EXPECT_EQ(added[0]->updates, 2);
}

TEST(ObjectListUpdate, AnObjectAddedInFrontAfterTheWrapIsUpdatedInTheSamePass) {
    TSpace_Object_List list;
    // With 1 and 2 purged and 49999 already used, the next add wraps to id 1. That id sorts into
    // slot 1, ahead of the running scan that is at the shooter in the last slot.
    Fill(list, 49999, {1, 2});
    TTest_Object* shooter = static_cast<TTest_Object*>(list.Find(49999));
    TTest_Object* bolt_raw = nullptr;
    shooter->on_update = [&](TTest_Object&) {
        if (bolt_raw == nullptr) {
            auto bolt = std::make_unique<TTest_Object>(kKind_Bolt, 18);
            bolt_raw = bolt.get();
            EXPECT_EQ(list.Add(std::move(bolt)), 1);
        }
    };
    list.Update_All(5);
    ASSERT_NE(bolt_raw, nullptr);
    EXPECT_EQ(list.Get_By_Slot(1), bolt_raw);
    EXPECT_EQ(bolt_raw->updates, 1);
    int not_once = 0;
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        // Counts every object updated zero times or more than once, so a front insertion that
        // shifted the scan would show up here.
        not_once += static_cast<TTest_Object*>(list.Get_By_Slot(slot))->updates != 1 ? 1 : 0;
    }
    EXPECT_EQ(not_once, 0);
}

// A Kill during the update frees nothing, and the Purge inside the update is deferred, so b is
// still found and still updated. The Purge after the pass frees in kill order, 1 then 2.
TEST(ObjectListUpdate, ObjectsThatDieInTheirUpdateAreFreedOnlyByThePurgeAfterIt) {
    Freed freed;  // declared first: the list frees its objects when it goes
    TSpace_Object_List list;
    TTest_Object* a = Add_Object(list, kKind_Torpedo, 0, 0);
    TTest_Object* b = Add_Object(list, kKind_Ship, 0, 0);
    freed.Watch(a);
    freed.Watch(b);
    a->on_update = [&](TTest_Object& self) {
        list.Kill(self.Get_Id());
        list.Kill(2);
        list.Purge();  // not while updating
        EXPECT_NE(list.Find(2), nullptr);
    };
    list.Update_All(20);
    EXPECT_TRUE(freed.ids.empty());
    EXPECT_EQ(b->updates, 1) << "a killed object is still updated in the pass";
    list.Purge();
    EXPECT_EQ(freed.ids, (std::vector<uint16_t>{1, 2}));
}

// A Clear called mid-pass frees nothing while the update runs. The rest of the pass is skipped, so
// second is never updated, and the list is empty once the pass returns.
TEST(ObjectListUpdate, ClearDuringTheUpdateWaitsForThePassToEnd) {
    TSpace_Object_List list;
    TTest_Object* first = Add_Object(list, kKind_Ship, 0, 0);
    TTest_Object* second = Add_Object(list, kKind_Ship, 0, 0);
    bool second_updated = false;
    second->on_update = [&](TTest_Object&) { second_updated = true; };
    first->on_update = [&](TTest_Object& self) {
        list.Clear();
        EXPECT_EQ(list.Find(1), &self) << "nothing is freed under the running update";
    };
    list.Update_All(20);
    EXPECT_FALSE(second_updated) << "the world being replaced is not stepped further";
    EXPECT_EQ(list.Count(), 0);
}

// --- The 20 ms step and the time rate ---

struct StepCase {
    const char* name;
    // Rate codes used by the cases: 1 is 1/8X, 3 is 1/2X, 4 is normal speed and 7 is 8X; 9 is out
    // of range and moves unscaled.
    uint8_t rate;
    int32_t start_ms;  // the step accumulator before the first frame
    std::vector<int32_t> frames;
    int want_steps;
    double want_travelled;  // speed 1 per step, time-scaled
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

// Worked cases: a 45 ms frame gives one step and drops its leftover, so the following 10 ms does
// not reach 20. A start of 19 steps on the first 1 ms, then 19 plus 1 steps again. At 8X, 100 ms
// and then 20 ms give two steps of 8 each.
const StepCase kSteps[] = {
    {"two 20 ms steps in four 10 ms frames", 4, 0, {10, 10, 10, 10}, 2, 2.0},
    {"a long frame gives one step; the leftover is dropped", 4, 0, {45, 10}, 1, 1.0},
    {"the random start brings the first step forward", 4, 19, {1, 19, 1}, 2, 2.0},
    {"a clock going backwards adds nothing", 4, 0, {-50, 19, 1}, 1, 1.0},
    {"1/8X moves an eighth per step", 1, 0, {20, 20, 20}, 3, 0.375},
    {"1/2X moves half per step", 3, 0, {20, 20}, 2, 1.0},
    {"8X moves eight per step, still one step per frame", 7, 0, {100, 20}, 2, 16.0},
    {"a rate out of range moves unscaled", 9, 0, {20}, 1, 1.0},
};

class StepAccumulator : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepAccumulator, StepsEvery20MsAndScalesByTheTimeRate) {
    const StepCase& c = GetParam();
    TSpace_Object_List list;
    list.Set_Time_Rate(c.rate);
    TTest_Object* object = Add_Object(list, kKind_Bolt, 0, 0);
    object->speed = 1;
    // Overrides the random 0 to 19 start that each object gets, so the case controls when the
    // first step falls.
    object->Set_Step_Accumulator(c.start_ms);
    for (int32_t frame : c.frames) {
        list.Update_All(frame);
    }
    EXPECT_EQ(object->steps, c.want_steps) << c.name;
    EXPECT_DOUBLE_EQ(object->travelled, c.want_travelled) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Steps, StepAccumulator, ::testing::ValuesIn(kSteps), Row_Name());

TEST(SpaceObject, TheStepAccumulatorStartsAtARandom0To19AndSaturates) {
    // A minimal concrete subclass, so the base class's accumulator can be tested without the test
    // object's hooks.
    class Bare : public TSpace_Object {
    public:
        uint8_t Get_Kind() const override { return kKind_Explosion; }
        TSpace_Object_Type Get_Type() const override { return TSpace_Object_Type::Explosion; }
    };
    Global_Random().Seed(7);
    std::set<int32_t> starts;
    for (int i = 0; i < 400; ++i) {
        Bare object;
        ASSERT_GE(object.Step_Accumulator(), 0);
        ASSERT_LT(object.Step_Accumulator(), 20);
        starts.insert(object.Step_Accumulator());
    }
    // With seed 7, 400 constructions must produce all 20 start values from 0 to 19.
    EXPECT_EQ(starts.size(), 20u);
    Bare never_steps;
    // Adding a 20 ms frame to max minus 5 would overflow int32_t, so the accumulator must clamp at
    // the maximum instead.
    never_steps.Set_Step_Accumulator(std::numeric_limits<int32_t>::max() - 5);
    never_steps.Update(20);
    EXPECT_EQ(never_steps.Step_Accumulator(), std::numeric_limits<int32_t>::max());
}

// --- Lookups ---

TEST(ObjectList, LookupsByNameNumberAndEventNameOnlyMatchTheRightKind) {
    TSpace_Object_List list;
    TTest_Object* planet = Add_Object(list, kKind_Planet, 0, 0);
    planet->Set_Name("Vesta Prime");
    planet->ship_number = 77;       // a stale number on a planet must not count as a ship
    planet->event_name = "Convoy";  // nor an event name
    TTest_Object* ship = Add_Object(list, kKind_Ship, 0, 0);
    ship->Set_Name("vesta prime");
    ship->ship_number = 77;
    ship->event_name = "Convoy";
    TTest_Object* generated = Add_Object(list, kKind_Ship, 0, 0);
    generated->Set_Generated(true);

    // Find_By_Name matches the whole name, ignoring case, and returns the first match in id order,
    // so planet (id 1) wins over ship.
    EXPECT_EQ(list.Find_By_Name("VESTA PRIME"), planet) << "first in id order, ignoring case";
    EXPECT_EQ(list.Find_By_Name("Vesta"), nullptr);
    EXPECT_EQ(list.Find_Ship_By_Number(77), ship);
    EXPECT_EQ(list.Find_Ship(planet->Get_Id()), nullptr);
    EXPECT_EQ(list.Find_Ship(ship->Get_Id()), ship);
    EXPECT_TRUE(list.Ship_With_Event_Name_Exists("Convoy"));
    EXPECT_FALSE(list.Ship_With_Event_Name_Exists("convoy")) << "event names match exactly";
    std::vector<uint16_t> ids{99};
    // Ship_Ids replaces the vector's contents, so the 99 is gone. It lists only ship, leaving out
    // the planet and the generated ship with id 3.
    list.Ship_Ids(ids);
    EXPECT_EQ(ids, (std::vector<uint16_t>{ship->Get_Id()}));
    list.Kill(ship->Get_Id());
    EXPECT_FALSE(list.Ship_With_Event_Name_Exists("Convoy")) << "a killed ship no longer counts";
}

TEST(ObjectList, RandomWarpPointAndPlanetChooseUniformlyAmongTheirKind) {
    Global_Random().Seed(11);
    TSpace_Object_List list;
    // An empty list has no warp point to choose, so the call returns null.
    EXPECT_EQ(list.Random_Warp_Point(), nullptr);
    Add_Object(list, kKind_Planet, 0, 0);
    std::vector<TSpace_Object*> warps;
    for (int i = 0; i < 3; ++i) {
        // Warp points are interleaved with ships, so the choice must filter by kind rather than
        // pick a random slot.
        warps.push_back(Add_Object(list, kKind_Warp_Point, 0, 0));
        Add_Object(list, kKind_Ship, 0, 0);
    }
    EXPECT_EQ(list.Random_Planet(), list.Find(1));
    std::vector<int> hits(3, 0);
    for (int i = 0; i < 3000; ++i) {
        TSpace_Object* chosen = list.Random_Warp_Point();
        const auto it = std::find(warps.begin(), warps.end(), chosen);
        ASSERT_NE(it, warps.end());
        ++hits[static_cast<size_t>(it - warps.begin())];
    }
    for (int count : hits) {
        EXPECT_GT(count, 850);
        // Each of the three warp points should be chosen about 1000 times in 3000 draws, and the
        // bounds allow 150 either way.
        EXPECT_LT(count, 1150);
    }
}

TEST(ObjectList, DrawEntryCountAddsEveryObjectsParts) {
    TSpace_Object_List list;
    Add_Object(list, kKind_Ship, 0, 0)->parts = 3;
    Add_Object(list, kKind_Nebulae, 0, 0)->parts = 12;
    Add_Object(list, kKind_Planet, 0, 0);
    // The planet's parts are left at their default, which the expected total counts as 3.
    EXPECT_EQ(list.Draw_Entry_Count(), 3 + 3 + 12);
}

}  // namespace
