/*
 * Checks how TGame_Context builds and frees its process-wide globals, with every factory replaced
 * by a TLogged_Global that writes "make"/"free" lines into one shared log. That log, together with
 * the context's own journal and a logged sound backend, shows the creation and teardown order,
 * which is compared against orders written out by hand. Teardown may run twice and shuts further
 * creation out. Sound calls after teardown do nothing. A global being freed sees the slots freed
 * before it as empty. The default factories wire the globals to the context's campaign content, so
 * two contexts built side by side share nothing.
 */
#include "EngineTestKit.h"
#include "campaign/Campaign_Content.h"
#include "engine/Game_Ship_Services.h"
#include "foundation/GameOptions.h"
#include "ships/Component.h"
#include "tests/support/Campaign_Fixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// A global that logs when it is made and freed, and may reach for another global as it is freed.
class TLogged_Global final : public TGame_Global_Object {
public:
    // Each copy of the log handle writes into the one vector the test reads, so all globals made
    // by Logged_Factories append to the same sequence.
    TLogged_Global(std::string name, TEvent_Log log) : name_(std::move(name)), log_(std::move(log)) {
        log_->push_back("make " + name_);
    }
    // The free line is logged before on_free runs, so whatever the hook records lands after this
    // global's own entry.
    ~TLogged_Global() override {
        log_->push_back("free " + name_);
        if (on_free) {
            on_free();
        }
    }
    // Empty unless a test sets it, in which case the destructor skips the call.
    std::function<void()> on_free;

private:
    std::string name_;
    TEvent_Log log_;
};

// Builds one factory per slot, from 0 up to kGame_Global_Count - 1. Each factory ignores its
// TGlobal_Build and returns a fresh TLogged_Global named by Game_Global_Name, so the log names
// slots exactly as kMade and kFreed spell them.
TGame_Global_Factories Logged_Factories(const TEvent_Log& log) {
    TGame_Global_Factories f;
    for (size_t i = 0; i < kGame_Global_Count; ++i) {
        const std::string name = Game_Global_Name(static_cast<TGame_Global>(i));
        // name and log are captured by value, so the factory still holds them after this loop and
        // this function have returned.
        f[i] = [name, log](const TGlobal_Build&) { return std::make_unique<TLogged_Global>(name, log); };
    }
    return f;
}

// The documented orders, written out by hand.
const std::vector<std::string> kMade = {
    "make Game Options",      "make Texture List",         "make Display Object",
    "make Space Object List", "make Ship Component List",  "make Captain",
    "make Campaign",          "make Store Info",           "make Ship Purchase Info",
    "make Enemy Class List",  "make Component Class List", "make Model Class List",
};
// Fifteen frees then the sound line: the three campaign-loaded classes appear here but not in
// kMade, so the teardown test installs them by hand; "sound shutdown" comes from TLogged_Sound,
// not from a global.
const std::vector<std::string> kFreed = {
    "free Store Info",
    "free Ship Purchase Info",
    "free Campaign",
    "free Captain",
    "free Bitmap Effect Classes",
    "free Space Object List",
    "free Ship Component List",
    "free Texture List",
    "free Game Options",
    "free Display Object",
    "free Enemy Class List",
    "free Component Class List",
    "free Model Class List",
    "free Starting Player Ship Classes",
    "free Component Configuration Classes",
    "sound shutdown",
};

TEST(GameContext, CreatesTheTwelveGlobalsInOrderThenStartsSound) {
    TEvent_Log log = Make_Log();
    TGame_Context context(Logged_Factories(log));
    context.Set_Sound_Backend(std::make_unique<TLogged_Sound>(log));
    ASSERT_TRUE(context.Create_Globals(nullptr));
    // The log must equal kMade exactly, so starting sound adds nothing to the log; it shows only
    // as the journal's last entry.
    EXPECT_EQ(*log, kMade);
    EXPECT_EQ(context.Journal().back(), "start Sound");
    EXPECT_TRUE(context.Sound().Running());
    // The globals loaded with a campaign are not made at start.
    EXPECT_FALSE(context.Has(TGame_Global::Bitmap_Effect_Classes));
    EXPECT_FALSE(context.Has(TGame_Global::Starting_Player_Ship_Classes));
    EXPECT_FALSE(context.Has(TGame_Global::Comp_Config_Classes));
}

TEST(GameContext, FreesEveryGlobalInTheDocumentedOrderAndShutsSoundDownLast) {
    TEvent_Log log = Make_Log();
    TGame_Context context(Logged_Factories(log));
    context.Set_Sound_Backend(std::make_unique<TLogged_Sound>(log));
    ASSERT_TRUE(context.Create_Globals(nullptr));
    // Installing the three late slots makes teardown free all fifteen, matching kFreed.
    for (TGame_Global late : {TGame_Global::Bitmap_Effect_Classes, TGame_Global::Starting_Player_Ship_Classes,
                              TGame_Global::Comp_Config_Classes}) {
        ASSERT_TRUE(context.Install(late, std::make_unique<TLogged_Global>(Game_Global_Name(late), log)));
    }
    // Drops the twelve make lines so only the teardown is compared.
    log->clear();
    context.Destroy_Globals();
    EXPECT_EQ(*log, kFreed);
}

TEST(GameContext, TeardownTwiceFreesNothingMoreAndNothingCanBeMadeAfterIt) {
    TEvent_Log log = Make_Log();
    TGame_Context context(Logged_Factories(log));
    context.Set_Sound_Backend(std::make_unique<TLogged_Sound>(log));
    ASSERT_TRUE(context.Create_Globals(nullptr));
    context.Destroy_Globals();
    // Copies, not references, so the second Destroy_Globals is compared against the state left by
    // the first.
    const std::vector<std::string> after_first = *log;
    const std::vector<std::string> journal = context.Journal();
    context.Destroy_Globals();
    EXPECT_EQ(*log, after_first);
    EXPECT_EQ(context.Journal(), journal);
    // After teardown the context refuses to make globals again, and it refuses installs too.
    EXPECT_FALSE(context.Create_Globals(nullptr));
    EXPECT_EQ(*log, after_first);
    EXPECT_FALSE(context.Install(TGame_Global::Captain, std::make_unique<TLogged_Global>("late", log)));
    EXPECT_FALSE(context.Has(TGame_Global::Captain));
}

// No sound backend is set here; the second Create_Globals returns false and the log still holds
// only the twelve make lines.
TEST(GameContext, GlobalsAreMadeOncePerProcess) {
    TEvent_Log log = Make_Log();
    TGame_Context context(Logged_Factories(log));
    ASSERT_TRUE(context.Create_Globals(nullptr));
    EXPECT_FALSE(context.Create_Globals(nullptr));
    EXPECT_EQ(*log, kMade);
}

TEST(GameContext, SoundCallsAfterShutdownDoNothing) {
    TEvent_Log log = Make_Log();
    TGame_Context context(Logged_Factories(log));
    context.Set_Sound_Backend(std::make_unique<TLogged_Sound>(log));
    ASSERT_TRUE(context.Create_Globals(nullptr));
    context.Sound().Play_Interface_Sound("Button Click");
    context.Destroy_Globals();
    // Clears whatever the first play and the teardown logged, so any entry left afterwards would
    // come from a call made after shutdown.
    log->clear();
    context.Sound().Play_Interface_Sound("Window Closed");
    context.Sound().Set_Listener(TVector{}, TVector{}, TVector{});
    context.Sound().Music_Step(20);
    context.Sound().Shutdown();
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(context.Sound().Running());
}

TEST(GameContext, AGlobalFreedFindsTheOnesFreedBeforeItGoneNotDangling) {
    TEvent_Log log = Make_Log();
    TGame_Context context(Logged_Factories(log));
    ASSERT_TRUE(context.Create_Globals(nullptr));
    // The texture list is freed after the space object list: while it is freed, the list's slot
    // is already empty.
    bool list_seen = true;
    auto texture_list = std::make_unique<TLogged_Global>("Texture List", log);
    // Captures by reference and runs inside Destroy_Globals at the moment the texture list's
    // destructor fires.
    texture_list->on_free = [&] { list_seen = context.Has(TGame_Global::Space_Object_List); };
    // The Texture List slot is already filled by Create_Globals; the test only passes if Install
    // replaces it, since otherwise the hook never runs.
    context.Install(TGame_Global::Texture_List, std::move(texture_list));
    context.Destroy_Globals();
    EXPECT_FALSE(list_seen);
}

TEST(GameContext, EmptySlotsAreJournalledAndSkipped) {
    // Every other entry is left empty; Hold wraps the plain options object into a global the
    // context can keep.
    TGame_Global_Factories only_options;
    only_options[size_t(TGame_Global::Game_Options)] = [](const TGlobal_Build&) {
        return Hold(std::make_unique<TGame_Options>());
    };
    TGame_Context context(only_options);
    ASSERT_TRUE(context.Create_Globals(nullptr));
    EXPECT_NE(context.Game_Options(), nullptr);
    EXPECT_EQ(context.Space_Objects(), nullptr);
    ASSERT_GE(context.Journal().size(), 2u);
    EXPECT_EQ(context.Journal()[0], "create Game Options");
    // An empty slot is journalled with " (none)" and creation goes on to the next slot.
    EXPECT_EQ(context.Journal()[1], "create Texture List (none)");
    context.Destroy_Globals();
    // The other slots are empty, so freeing Game Options is the last free before the sound
    // shutdown, which is journalled even with no backend set.
    EXPECT_EQ(context.Journal()[context.Journal().size() - 2], "free Game Options");
    EXPECT_EQ(context.Journal().back(), "shut down Sound");
}

TEST(GameContext, DefaultGlobalsAreFreshAndWiredTogether) {
    // Built with the context's own default factories instead of logged ones.
    TGame_Context context;
    ASSERT_TRUE(context.Create_Globals(nullptr));
    ASSERT_NE(context.Game_Options(), nullptr);
    EXPECT_EQ(*context.Game_Options(), TGame_Options{});
    ASSERT_NE(context.Space_Objects(), nullptr);
    EXPECT_EQ(context.Space_Objects()->Count(), 0);
    ASSERT_NE(context.Ship_Component_List(), nullptr);
    // The component list slot points at the content's registry itself, which is why emptying the
    // content empties this list.
    EXPECT_EQ(context.Ship_Component_List(), &context.Content().Components());
    EXPECT_EQ(context.Ship_Component_List()->Component_Count(), 0);
    EXPECT_NE(context.Comp_Class_List(), nullptr);

    TShip_Component component;
    // A nonzero id means the component was added.
    EXPECT_NE(context.Ship_Component_List()->Add_Component(component), 0);
    context.Destroy_Globals();
    // The content's registry is emptied with the context's globals.
    EXPECT_EQ(context.Content().Components().Component_Count(), 0);
}

// Two games in one process, each with its own campaign: the registries, the classes, the AI script
// the computer pilots fly by and the model classes of one are not the other's.
TEST(GameContext, TwoContextsWithTwoCampaignsShareNothing) {
    TTest_Folder folder;
    campaign_fixture::Write_Small_Campaign(folder / "first", false);
    campaign_fixture::Write_Small_Campaign(folder / "second", true);
    // Each context gets its own globals and its own content, loaded from its own folder.
    TGame_Context first, second;
    ASSERT_TRUE(first.Create_Globals(nullptr));
    ASSERT_TRUE(second.Create_Globals(nullptr));
    std::vector<std::string> errors;
    ASSERT_TRUE(first.Content().Load(folder / "first", TCampaign_Use::Game, &errors));
    ASSERT_TRUE(second.Content().Load(folder / "second", TCampaign_Use::Game, &errors));

    EXPECT_NE(first.Ship_Component_List(), second.Ship_Component_List());
    EXPECT_NE(first.Comp_Class_List(), second.Comp_Class_List());
    EXPECT_NE(first.XFile_Class_List(), second.XFile_Class_List());
    EXPECT_EQ(first.XFile_Class_List(), &first.Content().Model_Classes());
    EXPECT_EQ(&first.Ship_Services().Pilot().Script(), &first.Content().Script());
    EXPECT_EQ(&second.Ship_Services().Pilot().Script(), &second.Content().Script());
    // Find_AI_Type returns 0 for an AI type the script lacks: "Skirmisher" is only in the first
    // campaign and "Duelist" only in the second.
    EXPECT_NE(first.Ship_Services().Pilot().Script().Find_AI_Type("Skirmisher"), 0);
    EXPECT_EQ(first.Ship_Services().Pilot().Script().Find_AI_Type("Duelist"), 0);
    EXPECT_NE(second.Ship_Services().Pilot().Script().Find_AI_Type("Duelist"), 0);
    EXPECT_EQ(second.Ship_Services().Pilot().Script().Find_AI_Type("Skirmisher"), 0);
    // The projectiles of each game find their components in that game's registry.
    EXPECT_EQ(first.Ship_Services().Projectile_Services().registry, first.Ship_Component_List());
    EXPECT_EQ(second.Ship_Services().Projectile_Services().registry, second.Ship_Component_List());

    TShip_Component component;
    ASSERT_NE(first.Ship_Component_List()->Add_Component(component), 0);
    // Adding to the first registry leaves the second at zero used entries.
    EXPECT_EQ(second.Ship_Component_List()->Used_Count(), 0);
    // Freeing one game empties only its own content.
    second.Destroy_Globals();
    // The component added earlier is still counted and the first campaign's model classes survive
    // the second context's teardown.
    EXPECT_EQ(first.Ship_Component_List()->Used_Count(), 1);
    EXPECT_GT(first.Content().Model_Classes().Count(), 0);
    EXPECT_EQ(second.Content().Model_Classes().Count(), 0);
}

}  // namespace
