/*
 * Holds the name table of each enumeration declared in Struct.h and hands it out through the
 * TEnum_Names<T>::Rows specialisations, which the generic lookups in the header index by value
 * minus the first row's value. Every table is a namespace-scope constexpr array of value/name
 * rows, and Well_Formed checks it at compile time. Triggers, results and key commands keep a wider
 * table that also carries a parameter count or a controls-screen group. Name_Rows projects each
 * wide table into a plain name table, so one list feeds both the name lookups and the per-value
 * queries at the end of the file. Those queries index the wide tables directly by stored number,
 * and the extra static_asserts pin down the first number that this indexing relies on.
 */
#include "foundation/Struct.h"

#include <array>

namespace {

// Every table must list consecutive values in ascending order with distinct, non-empty names: the
// name lookup indexes by value and the reverse search relies on names being unique.
template <typename T, size_t N> constexpr bool Well_Formed(const std::array<TEnum_Row<T>, N>& rows) {
    // Each row is compared with every earlier row, so the check is quadratic in N. It runs only
    // inside static_assert at compile time; for the 53-row effect table that is 1378 name
    // comparisons.
    for (size_t i = 0; i < N; ++i) {
        // An empty name could not be told apart from the empty result Enum_Name gives for a value
        // without a row, so Enum_Is_Named would report such a value as unnamed.
        if (rows[i].name.empty()) {
            return false;
        }
        // Demanding exactly +1 from the previous row also makes the values ascending and distinct.
        // Enum_Name reads rows[number - first], so in kWeapon_Types (first 1) Beam = 3 lands on
        // rows[2]; a gap or swap would shift every later name.
        if (i > 0 && Enum_Number(rows[i].value) != Enum_Number(rows[i - 1].value) + 1) {
            return false;
        }
        // Enum_From_Name returns the first matching row scanning from the top, so a repeated name
        // would leave the later row unreachable by name.
        for (size_t j = 0; j < i; ++j) {
            if (rows[j].name == rows[i].name) {
                return false;
            }
        }
    }
    // An empty table fails because Enum_First, Enum_Last, Enum_Name and Enum_From_Number all call
    // front() or back() on the rows. The check does not care whether the first value is 0 or 1;
    // the tables whose lookups need a fixed start assert that separately.
    return N > 0;
}

// Rows start at 1, so Not_Set (0) has no row: Enum_Name gives an empty name for it and
// Enum_From_Number(0) gives nullopt. Rows must follow enum numbers, not alphabetical order.
constexpr std::array<TEnum_Row<TSite_Section_Type>, 4> kSite_Section_Types{{
    {TSite_Section_Type::Ship_Purchase, "Ship Purchase"},
    {TSite_Section_Type::Spacedock, "Spacedock"},
    {TSite_Section_Type::Job_Center, "Job Center"},
    {TSite_Section_Type::Mission_Text, "Mission Text"},
}};
// Reordering rows or leaving a hole fails the build here. An enumerator appended after the last
// row still compiles, but it has no name and Enum_Last stops short of it.
static_assert(Well_Formed(kSite_Section_Types));

// Explosion, Smoke and Shield Hit also name space object types. Uniqueness is checked only within
// one table, so the same text maps to different values depending on the enum T asked for.
constexpr std::array<TEnum_Row<TBitmap_Effect_Type>, 10> kBitmap_Effect_Types{{
    {TBitmap_Effect_Type::Blinking_Light, "Blinking Light"},
    {TBitmap_Effect_Type::Firing_Flare, "Firing Flare"},
    {TBitmap_Effect_Type::Explosion, "Explosion"},
    {TBitmap_Effect_Type::Weapon, "Weapon"},
    {TBitmap_Effect_Type::Engine_Glow, "Engine Glow"},
    {TBitmap_Effect_Type::Smoke, "Smoke"},
    {TBitmap_Effect_Type::Warp_Flash, "Warp Flash"},
    {TBitmap_Effect_Type::Star_Glow, "Star Glow"},
    {TBitmap_Effect_Type::Spark, "Spark"},
    {TBitmap_Effect_Type::Shield_Hit, "Shield Hit"},
}};
static_assert(Well_Formed(kBitmap_Effect_Types));

// Torpedo, Beam, Bolt and Mine repeat names from kSpace_Object_Types.
// Enum_From_Name<TWeapon_Type>("Beam") returns TWeapon_Type::Beam (3), not the space object Beam
// (17).
constexpr std::array<TEnum_Row<TWeapon_Type>, 5> kWeapon_Types{{
    {TWeapon_Type::Torpedo, "Torpedo"},
    {TWeapon_Type::Directed_Torpedo, "Directed Torpedo"},
    {TWeapon_Type::Beam, "Beam"},
    {TWeapon_Type::Bolt, "Bolt"},
    {TWeapon_Type::Mine, "Mine"},
}};
static_assert(Well_Formed(kWeapon_Types));

// The names contain " - " with spaces on both sides, and Enum_From_Name compares letter for
// letter, so "Two Way-Always" in a data file finds no row.
constexpr std::array<TEnum_Row<TConnection_Type>, 4> kConnection_Types{{
    {TConnection_Type::Two_Way_Always, "Two Way - Always"},
    {TConnection_Type::Two_Way_Destination_Initiated, "Two Way - Destination Initiated"},
    {TConnection_Type::Two_Way_Source_Initiated, "Two Way - Source Initiated"},
    {TConnection_Type::One_Way_Only, "One Way Only"},
}};
static_assert(Well_Formed(kConnection_Types));

// This table starts at 0 with a row named "None", so 0 is a named value here: Enum_Name(None)
// gives "None" and Enum_From_Number(0) succeeds.
constexpr std::array<TEnum_Row<TIntelligence_Category>, 5> kIntelligence_Categories{{
    {TIntelligence_Category::None, "None"},
    {TIntelligence_Category::Minimal, "Minimal"},
    {TIntelligence_Category::Animal, "Animal"},
    {TIntelligence_Category::Novice, "Novice"},
    {TIntelligence_Category::Expert, "Expert"},
}};
static_assert(Well_Formed(kIntelligence_Categories));

// Like the intelligence table, it starts at None = 0, so Enum_First<TPlatform_Type>() is None and
// Enum_Count is 3.
constexpr std::array<TEnum_Row<TPlatform_Type>, 3> kPlatform_Types{{
    {TPlatform_Type::None, "None"},
    {TPlatform_Type::Rotating, "Rotating"},
    {TPlatform_Type::Tracking, "Tracking"},
}};
static_assert(Well_Formed(kPlatform_Types));

// Twenty rows cover 0 to 19: Enum_From_Number<TSpace_Object_Type>(19) gives Mine, and 20 or any
// larger stored byte gives nullopt.
constexpr std::array<TEnum_Row<TSpace_Object_Type>, 20> kSpace_Object_Types{{
    {TSpace_Object_Type::None, "None"},
    {TSpace_Object_Type::Ship, "Ship"},
    {TSpace_Object_Type::Base, "Base"},
    {TSpace_Object_Type::Fighter, "Fighter"},
    {TSpace_Object_Type::Satellite, "Satellite"},
    {TSpace_Object_Type::Torpedo, "Torpedo"},
    {TSpace_Object_Type::Planet, "Planet"},
    {TSpace_Object_Type::Asteroid, "Asteroid"},
    {TSpace_Object_Type::Nebulae, "Nebulae"},
    {TSpace_Object_Type::Ember, "Ember"},
    {TSpace_Object_Type::Shield_Hit, "Shield Hit"},
    {TSpace_Object_Type::Explosion, "Explosion"},
    {TSpace_Object_Type::Ring_Explosion, "Ring Explosion"},
    {TSpace_Object_Type::Warp_Point, "Warp Point"},
    {TSpace_Object_Type::Star, "Star"},
    {TSpace_Object_Type::Cargo, "Cargo"},
    {TSpace_Object_Type::Smoke, "Smoke"},
    {TSpace_Object_Type::Beam, "Beam"},
    {TSpace_Object_Type::Bolt, "Bolt"},
    {TSpace_Object_Type::Mine, "Mine"},
}};
static_assert(Well_Formed(kSpace_Object_Types));

// There are only two rows, 1 and 2; a stored 0 or 3 has no name and Enum_From_Number rejects it.
constexpr std::array<TEnum_Row<TModifier_Type>, 2> kModifier_Types{{
    {TModifier_Type::Number, "Number"},
    {TModifier_Type::Percent, "Percent"},
}};
static_assert(Well_Formed(kModifier_Types));

// There are 53 rows, 1 to 53, in enum order. "Launches / Recovers Fighters" keeps its slash and
// spaces, and data files must match them exactly.
constexpr std::array<TEnum_Row<TEffect_Type>, 53> kEffect_Types{{
    {TEffect_Type::Crew_Amount, "Crew Amount"},
    {TEffect_Type::Shields_Maximum, "Shields Maximum"},
    {TEffect_Type::Energy_Maximum, "Energy Maximum"},
    {TEffect_Type::Crew_Maximum, "Crew Maximum"},
    {TEffect_Type::Hull_Regeneration, "Hull Regeneration"},
    {TEffect_Type::Armor_Regeneration, "Armor Regeneration"},
    {TEffect_Type::Shields_Regeneration, "Shields Regeneration"},
    {TEffect_Type::Energy_Regeneration, "Energy Regeneration"},
    {TEffect_Type::Crew_Regeneration, "Crew Regeneration"},
    {TEffect_Type::Attack_Rating, "Attack Rating"},
    {TEffect_Type::Defense_Rating, "Defense Rating"},
    {TEffect_Type::Negotiation, "Negotiation"},
    {TEffect_Type::Resist_Shield_Piercing, "Resist Shield Piercing"},
    {TEffect_Type::Resist_Armor_Piercing, "Resist Armor Piercing"},
    {TEffect_Type::Resist_Crew_Toxins, "Resist Crew Toxins"},
    {TEffect_Type::Resist_Energy_Absorption, "Resist Energy Absorption"},
    {TEffect_Type::Resist_Psychic_Attack, "Resist Psychic Attack"},
    {TEffect_Type::Resist_Speed_Reduction, "Resist Speed Reduction"},
    {TEffect_Type::Resist_All, "Resist All"},
    {TEffect_Type::Propulsion_Base, "Propulsion Base"},
    {TEffect_Type::Reduce_Resist_All, "Reduce Resist All"},
    {TEffect_Type::Reduce_Target_Attack_Rating, "Reduce Target Attack Rating"},
    {TEffect_Type::Reduce_Target_Defense_Rating, "Reduce Target Defense Rating"},
    {TEffect_Type::Armor_Amount, "Armor Amount"},
    {TEffect_Type::Shields_Amount, "Shields Amount"},
    {TEffect_Type::Energy_Amount, "Energy Amount"},
    {TEffect_Type::Increase_Value, "Increase Value"},
    {TEffect_Type::Phased_Shields_Maximum, "Phased Shields Maximum"},
    {TEffect_Type::Damage_Resistance, "Damage Resistance"},
    {TEffect_Type::Radar_Map_Range, "Radar Map Range"},
    {TEffect_Type::Show_Cloaked_Ships, "Show Cloaked Ships"},
    {TEffect_Type::Attack_Rating_Versus_Fighters, "Attack Rating Versus Fighters"},
    {TEffect_Type::Propulsion_Bonus, "Propulsion Bonus"},
    {TEffect_Type::Acceleration_Bonus, "Acceleration Bonus"},
    {TEffect_Type::Hull_Amount, "Hull Amount"},
    {TEffect_Type::Allow_Radar_Display, "Allow Radar Display"},
    {TEffect_Type::Allow_Target_Readout_Display, "Allow Target Readout Display"},
    {TEffect_Type::Allow_Self_Readout_Display, "Allow Self Readout Display"},
    {TEffect_Type::Allow_System_Map, "Allow System Map"},
    {TEffect_Type::Allow_Galaxy_Map, "Allow Galaxy Map"},
    {TEffect_Type::Prevent_Crew_Death, "Prevent Crew Death"},
    {TEffect_Type::Attack_Rating_Versus_Satellites, "Attack Rating Versus Satellites"},
    {TEffect_Type::Hull_Tonnage, "Hull Tonnage"},
    {TEffect_Type::Cargo_Hold_Tonnage, "Cargo Hold Tonnage"},
    {TEffect_Type::Additional_Tonnage_Structure, "Additional Tonnage Structure"},
    {TEffect_Type::Additional_Energy_Consumption, "Additional Energy Consumption"},
    {TEffect_Type::Long_Range_Scan_Distance, "Long Range Scan Distance"},
    {TEffect_Type::Turn_Rate_Bonus, "Turn Rate Bonus"},
    {TEffect_Type::Regenerate_Shields_From_Damage, "Regenerate Shields From Damage"},
    {TEffect_Type::Regenerate_Energy_From_Damage, "Regenerate Energy From Damage"},
    {TEffect_Type::Lays_Mines, "Lays Mines"},
    {TEffect_Type::Launches_Recovers_Fighters, "Launches / Recovers Fighters"},
    {TEffect_Type::Is_Unit, "Is Unit"},
}};
static_assert(Well_Formed(kEffect_Types));

// A trigger's row carries the number of parameters it takes beside its name.
struct TTrigger_Row {
    // The row's position in kTrigger_Table must equal this value's number, because
    // Trigger_Param_Count indexes by number; the static_assert on kTrigger_Types enforces that.
    TTrigger_Type value;
    std::string_view name;
    // This is the count Trigger_Param_Count returns; it is 0 for None and for triggers that take
    // no parameters.
    int32_t params;
};
// None comes first, so row index equals trigger number. For example, Player_Enters_Site_Center =
// 13 is row 13 with 3 parameters.
constexpr std::array<TTrigger_Row, 31> kTrigger_Table{{
    {TTrigger_Type::None, "None", 0},
    {TTrigger_Type::Component_Given_To_Ship, "Component Given To Ship", 2},
    {TTrigger_Type::Component_Picked_Up_By_Player_Ship, "Component Picked Up By Player Ship", 1},
    {TTrigger_Type::Job_Completed, "Job Completed", 1},
    {TTrigger_Type::Job_Failed, "Job Failed", 1},
    {TTrigger_Type::Job_Any_Completed_Or_Failed, "Job Any Completed Or Failed", 0},
    {TTrigger_Type::Map_Loaded, "Map Loaded", 2},
    {TTrigger_Type::Mission_Completed, "Mission Completed", 1},
    {TTrigger_Type::Mission_Failed, "Mission Failed", 1},
    {TTrigger_Type::Mission_Visible, "Mission Visible", 2},
    {TTrigger_Type::Player_Within_Range_Of_Location, "Player Within Range Of Location", 2},
    {TTrigger_Type::Player_Within_Range_Of_Space_Obj, "Player Within Range Of Space Obj", 2},
    {TTrigger_Type::Player_Enters_Site, "Player Enters Site", 2},
    {TTrigger_Type::Player_Enters_Site_Center, "Player Enters Site Center", 3},
    {TTrigger_Type::Player_Changes_Credits, "Player Changes Credits", 0},
    {TTrigger_Type::Ship_Killed, "Ship Killed", 1},
    {TTrigger_Type::Ship_Within_Range_Of_Location, "Ship Within Range Of Location", 3},
    {TTrigger_Type::Ship_Within_Range_Of_Space_Obj, "Ship Within Range Of Space Obj", 3},
    {TTrigger_Type::Time_Elapsed, "Time Elapsed", 1},
    {TTrigger_Type::Status_Mission_Complete, "Status Mission Complete", 1},
    {TTrigger_Type::Status_Mission_Failed, "Status Mission Failed", 1},
    {TTrigger_Type::Status_Mission_In_Progress, "Status Mission In Progress", 1},
    {TTrigger_Type::Status_Component_On_Player_Ship, "Status Component On Player Ship", 2},
    {TTrigger_Type::Status_Player_Has_Cargo_Space, "Status Player Has Cargo Space", 1},
    {TTrigger_Type::Status_No_Enemy_Ships_In_System, "Status No Enemy Ships In System", 1},
    {TTrigger_Type::Status_Player_Has_Credits, "Status Player Has Credits", 1},
    {TTrigger_Type::Status_Player_Num_Jobs_Completed, "Status Player Num Jobs Completed", 2},
    {TTrigger_Type::Player_Enters_System, "Player Enters System", 1},
    {TTrigger_Type::Player_Leaves_Site, "Player Leaves Site", 2},
    {TTrigger_Type::Status_Game_Date_After_Date, "Status Game Date After Date", 1},
    {TTrigger_Type::Status_Game_Date_Before_Date, "Status Game Date Before Date", 1},
}};

// A result's row carries the number of parameters it takes beside its name.
struct TResult_Row {
    // As with triggers, the position in kResult_Table must equal this number for
    // Result_Param_Count to read the right row.
    TResult_Type value;
    std::string_view name;
    // This is the count Result_Param_Count returns for this result.
    int32_t params;
};
// Index equals result number. For example, Display_Site_Text = 3 sits at index 3 and takes 4
// parameters, and End_Game = 5 takes none.
constexpr std::array<TResult_Row, 31> kResult_Table{{
    {TResult_Type::None, "None", 0},
    {TResult_Type::Change_Mission_Description, "Change Mission Description", 2},
    {TResult_Type::Change_Topic_Section, "Change Topic Section", 3},
    {TResult_Type::Display_Site_Text, "Display Site Text", 4},
    {TResult_Type::Display_Text, "Display Text", 2},
    {TResult_Type::End_Game, "End Game", 0},
    {TResult_Type::Event_Enable, "Event Enable", 2},
    {TResult_Type::Job_Completed, "Job Completed", 2},
    {TResult_Type::Job_Failed, "Job Failed", 2},
    {TResult_Type::Job_Execute, "Job Execute", 1},
    {TResult_Type::Mission_Completed, "Mission Completed", 1},
    {TResult_Type::Mission_Failed, "Mission Failed", 1},
    {TResult_Type::Mission_Set_Visible, "Mission Set Visible", 2},
    {TResult_Type::Move_Ship_To_Location, "Move Ship To Location", 2},
    {TResult_Type::Move_Player_To_Location, "Move Player To Location", 1},
    {TResult_Type::Move_Ship_Within_Range_Of_Space_Object, "Move Ship Within Range Of Space Object", 3},
    {TResult_Type::Move_Player_Within_Range_Of_Space_Object, "Move Player Within Range Of Space Object", 2},
    {TResult_Type::Play_Music, "Play Music", 1},
    {TResult_Type::Quadrant_Map_System_Visible, "Quadrant Map System Visible", 2},
    {TResult_Type::Change_Player_Credits, "Change Player Credits", 1},
    {TResult_Type::Remove_Player_Cargo, "Remove Player Cargo", 1},
    {TResult_Type::Remove_Player_Job, "Remove Player Job", 1},
    {TResult_Type::Delete_Event_Group_ID, "Delete Event Group ID", 1},
    {TResult_Type::Add_Player_Cargo, "Add Player Cargo", 3},
    {TResult_Type::Change_Race_Allies, "Change Race Allies", 2},
    {TResult_Type::Change_Enemy_Appearance_Group, "Change Enemy Appearance Group", 2},
    {TResult_Type::Change_Map_System_Type, "Change Map System Type", 2},
    {TResult_Type::Change_Quad_Map_System_Type, "Change Quad Map System Type", 2},
    {TResult_Type::Change_Quad_Map_Link_Types, "Change Quad Map Link Types", 2},
    {TResult_Type::Go_To_Next_Campaign, "Go To Next Campaign", 1},
    {TResult_Type::Change_Player_Experience, "Change Player Experience", 1},
}};

// The name tables of triggers and results, drawn from the rows above so names and counts stay together.
template <typename Row, size_t N> constexpr auto Name_Rows(const std::array<Row, N>& table) {
    // The array is value-initialised so it is fully formed in a constant expression before each
    // element is assigned. Its element type comes from the row's value member, so one template
    // serves triggers, results and key commands.
    std::array<TEnum_Row<decltype(Row::value)>, N> rows{};
    for (size_t i = 0; i < N; ++i) {
        // Rows are copied in place, so the name table keeps the wide table's order and count. Each
        // string_view still refers to the same string literal.
        rows[i] = {table[i].value, table[i].name};
    }
    return rows;
}
// The projected table is a namespace-scope constexpr object with static storage, so the span Rows
// returns over it stays valid for the whole run.
constexpr auto kTrigger_Types = Name_Rows(kTrigger_Table);
// Besides Well_Formed, the first value is pinned to 0, which Trigger_Param_Count's
// index-equals-number lookup needs. Without a None row, each trigger would read the next trigger's
// count.
static_assert(Well_Formed(kTrigger_Types) && Enum_Number(kTrigger_Types[0].value) == 0);
constexpr auto kResult_Types = Name_Rows(kResult_Table);
// The same pin at 0 keeps Result_Param_Count's index equal to the result number.
static_assert(Well_Formed(kResult_Types) && Enum_Number(kResult_Types[0].value) == 0);

// This table and kLink_Colors list the same names for separate enum types, so each type gets its
// own table and its own lookups.
constexpr std::array<TEnum_Row<TSystem_Color>, 8> kSystem_Colors{{
    {TSystem_Color::Blue, "Blue"},
    {TSystem_Color::Green, "Green"},
    {TSystem_Color::Red, "Red"},
    {TSystem_Color::Yellow, "Yellow"},
    {TSystem_Color::Purple, "Purple"},
    {TSystem_Color::Brown, "Brown"},
    {TSystem_Color::Orange, "Orange"},
    {TSystem_Color::Dark_Green, "Dark Green"},
}};
static_assert(Well_Formed(kSystem_Colors));

// Enum_From_Name<TLink_Color>("Red") returns TLink_Color::Red (3), which matches
// TSystem_Color::Red only by number.
constexpr std::array<TEnum_Row<TLink_Color>, 8> kLink_Colors{{
    {TLink_Color::Blue, "Blue"},
    {TLink_Color::Green, "Green"},
    {TLink_Color::Red, "Red"},
    {TLink_Color::Yellow, "Yellow"},
    {TLink_Color::Purple, "Purple"},
    {TLink_Color::Brown, "Brown"},
    {TLink_Color::Orange, "Orange"},
    {TLink_Color::Dark_Green, "Dark Green"},
}};
static_assert(Well_Formed(kLink_Colors));

// There are eleven rows, 1 to 11, and a stored Not_Set (0) has no name.
constexpr std::array<TEnum_Row<TDamage_Type>, 11> kDamage_Types{{
    {TDamage_Type::Normal, "Normal"},
    {TDamage_Type::Normal_Shield_Piercing, "Normal Shield Piercing"},
    {TDamage_Type::Shields_Only, "Shields Only"},
    {TDamage_Type::Shield_Piercing, "Shield Piercing"},
    {TDamage_Type::Armor_Piercing, "Armor Piercing"},
    {TDamage_Type::Shield_And_Armor_Piercing, "Shield And Armor Piercing"},
    {TDamage_Type::Speed_Slowing, "Speed Slowing"},
    {TDamage_Type::Psychic, "Psychic"},
    {TDamage_Type::Energy_Absorbing, "Energy Absorbing"},
    {TDamage_Type::Crew_Toxins, "Crew Toxins"},
    {TDamage_Type::Disrupt_Reload_Time, "Disrupt Reload Time"},
}};
static_assert(Well_Formed(kDamage_Types));

// The rows run from Component = 1 to Distance = 7, in enum order.
constexpr std::array<TEnum_Row<TJob_Param_Type>, 7> kJob_Param_Types{{
    {TJob_Param_Type::Component, "Component"},
    {TJob_Param_Type::System, "System"},
    {TJob_Param_Type::Planet, "Planet"},
    {TJob_Param_Type::Ship, "Ship"},
    {TJob_Param_Type::Ship_With_Captain, "Ship With Captain"},
    {TJob_Param_Type::Ship_Groups, "Ship Groups"},
    {TJob_Param_Type::Distance, "Distance"},
}};
static_assert(Well_Formed(kJob_Param_Types));

// A key command's row carries the group it is listed under on the controls screen.
struct TKey_Command_Row {
    // The row's position must be this value's number minus 1, because Key_Command_Category reads
    // row number - 1.
    TKey_Command value;
    std::string_view name;
    // This is the group Key_Command_Category returns; rows of one group need not be adjacent.
    TKey_Category category;
};
// These short aliases equal the TKey_Category enumerators and only keep each table row on one
// line.
constexpr TKey_Category kNavigation = TKey_Category::Navigation;
constexpr TKey_Category kShip_Control = TKey_Category::Ship_Control;
constexpr TKey_Category kWeapons = TKey_Category::Weapons;
constexpr TKey_Category kTargeting = TKey_Category::Targeting;
constexpr TKey_Category kWindow_Display = TKey_Category::Window_Display;
constexpr TKey_Category kViews = TKey_Category::Views;
constexpr TKey_Category kGame_Options = TKey_Category::Game_Options;
constexpr TKey_Category kFighter_Control = TKey_Category::Fighter_Control;
// The table starts at Fire_Weapon_Bank_1 = 1, not 0, and its order must follow the enum numbers,
// which the header ties to the controls screen and stored bindings.
constexpr std::array<TKey_Command_Row, 48> kKey_Command_Table{{
    {TKey_Command::Fire_Weapon_Bank_1, "Fire Weapon Bank 1", kWeapons},
    {TKey_Command::Fire_Weapon_Bank_2, "Fire Weapon Bank 2", kWeapons},
    {TKey_Command::Fire_Weapon_Bank_3, "Fire Weapon Bank 3", kWeapons},
    {TKey_Command::Fire_Weapon_Bank_4, "Fire Weapon Bank 4", kWeapons},
    {TKey_Command::Increase_Speed_Quarter, "Increase Speed 1/4", kNavigation},
    {TKey_Command::Decrease_Speed_Quarter, "Decrease Speed 1/4", kNavigation},
    {TKey_Command::Full_Speed, "Full Speed", kNavigation},
    {TKey_Command::Zero_Speed, "Zero Speed", kNavigation},
    {TKey_Command::Use_Shield_Repair, "Use Shield Repair", kShip_Control},
    {TKey_Command::Use_Armor_Repair, "Use Armor Repair", kShip_Control},
    {TKey_Command::Use_Hull_Repair, "Use Hull Repair", kShip_Control},
    {TKey_Command::Next_Target_Any, "Next Target (Any)", kTargeting},
    {TKey_Command::Next_Target_Ally, "Next Target (Ally)", kTargeting},
    {TKey_Command::Next_Target_Enemy, "Next Target (Enemy)", kTargeting},
    {TKey_Command::Target_Nearest_Enemy, "Target Nearest Enemy", kTargeting},
    {TKey_Command::Clear_Targeting, "Clear Targeting", kTargeting},
    {TKey_Command::Increase_Time_Rate, "Increase Time Rate", kGame_Options},
    {TKey_Command::Decrease_Time_Rate, "Decrease Time Rate", kGame_Options},
    {TKey_Command::Next_Radar_Mode, "Next Radar Mode", kShip_Control},
    {TKey_Command::Display_Game_Menu, "Display Game Menu", kWindow_Display},
    {TKey_Command::Display_Quadrant_Map, "Display Quadrant Map", kWindow_Display},
    {TKey_Command::Display_System_Map, "Display System Map", kWindow_Display},
    {TKey_Command::Display_Missions, "Display Missions", kWindow_Display},
    {TKey_Command::Display_Inventory, "Display Inventory", kWindow_Display},
    {TKey_Command::Display_Ship_Status, "Display Ship Status", kWindow_Display},
    {TKey_Command::Change_View_Set_Offset, "Change View - Set Offset", kViews},
    {TKey_Command::Change_View_Ship_Front, "Change View - Ship Front", kViews},
    {TKey_Command::Change_View_Ship_Left_Side, "Change View - Ship Left Side", kViews},
    {TKey_Command::Change_View_Ship_Right_Side, "Change View - Ship Right Side", kViews},
    {TKey_Command::Change_View_Ship_Rear, "Change View - Ship Rear", kViews},
    {TKey_Command::Change_View_High_Above_Ship, "Change View - High Above Ship", kViews},
    {TKey_Command::Change_View_Above_And_Behind_Ship, "Change View - Above And Behind Ship", kViews},
    {TKey_Command::Change_View_Ship_And_Target, "Change View - Ship And Target", kViews},
    {TKey_Command::Show_System_Grid, "Show System Grid", kGame_Options},
    {TKey_Command::Pause_Game, "Pause Game", kGame_Options},
    {TKey_Command::Increase_Brightness, "Increase Brightness", kGame_Options},
    {TKey_Command::Decrease_Brightness, "Decrease Brightness", kGame_Options},
    {TKey_Command::Next_Target_Ship_Readout_Mode, "Next Target Ship Readout Mode", kShip_Control},
    {TKey_Command::Shuttle_Over, "Shuttle Over", kNavigation},
    {TKey_Command::Turn_Left, "Turn Left", kNavigation},
    {TKey_Command::Turn_Right, "Turn Right", kNavigation},
    {TKey_Command::Lay_Mine, "Lay Mine", kWeapons},
    {TKey_Command::Recover_All_Fighters, "Recover All Fighters", kFighter_Control},
    {TKey_Command::Recover_This_Fighter, "Recover This Fighter", kFighter_Control},
    {TKey_Command::Attack_My_Target, "Attack My Target", kFighter_Control},
    {TKey_Command::Form_Up_On_Me, "Form Up On Me", kFighter_Control},
    {TKey_Command::Break_And_Attack, "Break And Attack", kFighter_Control},
    {TKey_Command::Launch_Fighter, "Launch Fighter", kFighter_Control},
}};
// The plain name table drawn from this wide table serves Enum_Name and Enum_From_Name for key
// commands.
constexpr auto kKey_Commands = Name_Rows(kKey_Command_Table);
// The first value is pinned to 1, which the number - 1 indexing in Key_Command_Category relies on.
static_assert(Well_Formed(kKey_Commands) && Enum_Number(kKey_Commands[0].value) == 1);

// These rows name the same values the kNavigation to kFighter_Control aliases use, 1 to 8; Not_Set
// (0) has no row.
constexpr std::array<TEnum_Row<TKey_Category>, 8> kKey_Categories{{
    {TKey_Category::Navigation, "Navigation"},
    {TKey_Category::Ship_Control, "Ship Control"},
    {TKey_Category::Weapons, "Weapons"},
    {TKey_Category::Targeting, "Targeting"},
    {TKey_Category::Window_Display, "Window Display"},
    {TKey_Category::Views, "Views"},
    {TKey_Category::Game_Options, "Game Options"},
    {TKey_Category::Fighter_Control, "Fighter Control"},
}};
static_assert(Well_Formed(kKey_Categories));

// The rows run from Any = 1 to Player = 4; the stored type is uint16_t, so numbers up to 65535
// reach the bounds check in the lookups.
constexpr std::array<TEnum_Row<TFriend_Type>, 4> kFriend_Types{{
    {TFriend_Type::Any, "Any"},
    {TFriend_Type::Friend, "Friend"},
    {TFriend_Type::Enemy, "Enemy"},
    {TFriend_Type::Player, "Player"},
}};
static_assert(Well_Formed(kFriend_Types));

// "Taking Shield/Armor Damage" keeps its slash with no spaces, and a data file must write it the
// same way.
constexpr std::array<TEnum_Row<TSpeech_Event>, 8> kSpeech_Events{{
    {TSpeech_Event::Nearby, "Nearby"},
    {TSpeech_Event::In_Combat_With, "In Combat With"},
    {TSpeech_Event::Taking_Shield_Armor_Damage, "Taking Shield/Armor Damage"},
    {TSpeech_Event::Taking_Internal_Damage, "Taking Internal Damage"},
    {TSpeech_Event::Almost_Dead, "Almost Dead"},
    {TSpeech_Event::Death_Spin, "Death Spin"},
    {TSpeech_Event::Firing_Beam_On_Target, "Firing Beam On Target"},
    {TSpeech_Event::Firing_Torpedo_On_Target, "Firing Torpedo On Target"},
}};
static_assert(Well_Formed(kSpeech_Events));

// None is the 0 row here, so a stored 0 reads back as the name "None" rather than empty.
constexpr std::array<TEnum_Row<TRestriction_Type>, 2> kRestriction_Types{{
    {TRestriction_Type::None, "None"},
    {TRestriction_Type::Maximum_Number_Per_Ship, "Maximum Number Per Ship"},
}};
static_assert(Well_Formed(kRestriction_Types));

}  // namespace

// clang-format off
std::span<const TEnum_Row<TSite_Section_Type>> TEnum_Names<TSite_Section_Type>::Rows() { return kSite_Section_Types; }
// Each Rows converts its namespace-scope array to a span whose length is the array's size, so
// Enum_Count and the bounds checks follow the row count without a separate constant.
std::span<const TEnum_Row<TBitmap_Effect_Type>> TEnum_Names<TBitmap_Effect_Type>::Rows() { return kBitmap_Effect_Types; }
std::span<const TEnum_Row<TWeapon_Type>> TEnum_Names<TWeapon_Type>::Rows() { return kWeapon_Types; }
std::span<const TEnum_Row<TConnection_Type>> TEnum_Names<TConnection_Type>::Rows() { return kConnection_Types; }
std::span<const TEnum_Row<TIntelligence_Category>> TEnum_Names<TIntelligence_Category>::Rows() { return kIntelligence_Categories; }
std::span<const TEnum_Row<TPlatform_Type>> TEnum_Names<TPlatform_Type>::Rows() { return kPlatform_Types; }
std::span<const TEnum_Row<TSpace_Object_Type>> TEnum_Names<TSpace_Object_Type>::Rows() { return kSpace_Object_Types; }
std::span<const TEnum_Row<TModifier_Type>> TEnum_Names<TModifier_Type>::Rows() { return kModifier_Types; }
std::span<const TEnum_Row<TEffect_Type>> TEnum_Names<TEffect_Type>::Rows() { return kEffect_Types; }
// Triggers and results return the projected name tables, not kTrigger_Table or kResult_Table,
// whose rows carry the extra parameter count.
std::span<const TEnum_Row<TTrigger_Type>> TEnum_Names<TTrigger_Type>::Rows() { return kTrigger_Types; }
std::span<const TEnum_Row<TResult_Type>> TEnum_Names<TResult_Type>::Rows() { return kResult_Types; }
std::span<const TEnum_Row<TSystem_Color>> TEnum_Names<TSystem_Color>::Rows() { return kSystem_Colors; }
std::span<const TEnum_Row<TLink_Color>> TEnum_Names<TLink_Color>::Rows() { return kLink_Colors; }
std::span<const TEnum_Row<TDamage_Type>> TEnum_Names<TDamage_Type>::Rows() { return kDamage_Types; }
std::span<const TEnum_Row<TJob_Param_Type>> TEnum_Names<TJob_Param_Type>::Rows() { return kJob_Param_Types; }
std::span<const TEnum_Row<TKey_Command>> TEnum_Names<TKey_Command>::Rows() { return kKey_Commands; }
std::span<const TEnum_Row<TKey_Category>> TEnum_Names<TKey_Category>::Rows() { return kKey_Categories; }
std::span<const TEnum_Row<TFriend_Type>> TEnum_Names<TFriend_Type>::Rows() { return kFriend_Types; }
std::span<const TEnum_Row<TSpeech_Event>> TEnum_Names<TSpeech_Event>::Rows() { return kSpeech_Events; }
std::span<const TEnum_Row<TRestriction_Type>> TEnum_Names<TRestriction_Type>::Rows() { return kRestriction_Types; }
// clang-format on

bool Is_Amount_Effect(TEffect_Type effect) {
    // Not_Set, every other effect and any number past 53 reach default and give false. For
    // example, Hull_Amount (35) gives true and Hull_Tonnage (43) gives false.
    switch (effect) {
    case TEffect_Type::Crew_Amount:
    case TEffect_Type::Armor_Amount:
    case TEffect_Type::Shields_Amount:
    case TEffect_Type::Energy_Amount:
    case TEffect_Type::Hull_Amount:
        return true;
    default:
        return false;
    }
}

// The count is read straight from kTrigger_Table by position, without going through the name
// lookups.
int32_t Trigger_Param_Count(TTrigger_Type trigger) {
    // Enum_Number yields the uint8_t value widened to size_t, so it is never negative and 0 to 255
    // are the only inputs.
    size_t index = Enum_Number(trigger);  // the table starts at 0 ("None")
    // Stored numbers 31 to 255 fail the size check and give 0, the same as None. For example,
    // Time_Elapsed = 18 reads row 18 and gives 1.
    return index < kTrigger_Table.size() ? kTrigger_Table[index].params : 0;
}

int32_t Result_Param_Count(TResult_Type result) {
    // As with triggers, 31 to 255 give 0. For example, Add_Player_Cargo = 23 reads row 23 and
    // gives 3.
    size_t index = Enum_Number(result);  // the table starts at 0 ("None")
    return index < kResult_Table.size() ? kResult_Table[index].params : 0;
}

TKey_Category Key_Command_Category(TKey_Command command) {
    // The value is a uint16_t, so any number from 0 to 65535 can arrive from stored bindings.
    size_t number = Enum_Number(command);  // the table starts at 1
    // Not_Set (0) and any number above 48 return Not_Set; this also keeps number - 1 from wrapping
    // around when number is 0.
    if (number < 1 || number > kKey_Command_Table.size()) {
        return TKey_Category::Not_Set;
    }
    // For example, Lay_Mine = 42 reads row 41 and gives Weapons.
    return kKey_Command_Table[number - 1].category;
}
