#pragma once
#include "foundation/Struct_Helpers.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// The game's small closed sets of values: kinds of space object, weapon, damage, effect, event
// trigger and result, key command and the others. Each is stored as a small unsigned integer in
// objects and saved games, and written by name in the class data files; the name is also the text
// shown to the player. Value 0 means "not set" wherever a set has no row named for 0; a stored value
// may be any number of the storage type (an old or damaged save), so every lookup is bounds-checked.
//
// Names and numbers are converted generically: Enum_Name(value), Enum_From_Name<T>(text),
// Enum_From_Number<T>(n), Enum_Rows<T>(). The small shared helpers kept beside them
// (Random_Range, Format_Thousands, Replace_Tokens, ...) come with this header from
// foundation/Struct_Helpers.h.

// A site's sections ("Section n Type").
enum class TSite_Section_Type : uint8_t {
    Not_Set = 0,
    Ship_Purchase = 1,
    Spacedock = 2,
    Job_Center = 3,
    Mission_Text = 4,
};

// Bitmap effects ("Effect Type").
enum class TBitmap_Effect_Type : uint8_t {
    Not_Set = 0,
    Blinking_Light = 1,
    Firing_Flare = 2,
    Explosion = 3,
    Weapon = 4,
    Engine_Glow = 5,
    Smoke = 6,
    Warp_Flash = 7,
    Star_Glow = 8,
    Spark = 9,
    Shield_Hit = 10,
};

// Weapon components and the projectiles they fire ("Weapon Type").
enum class TWeapon_Type : uint8_t {
    Not_Set = 0,
    Torpedo = 1,
    Directed_Torpedo = 2,
    Beam = 3,
    Bolt = 4,
    Mine = 5,
};

// How two campaign maps are connected.
enum class TConnection_Type : uint8_t {
    Not_Set = 0,
    Two_Way_Always = 1,
    Two_Way_Destination_Initiated = 2,
    Two_Way_Source_Initiated = 3,
    One_Way_Only = 4,
};

// How cleverly an enemy class fights ("Intelligence Category").
enum class TIntelligence_Category : uint16_t {
    None = 0,
    Minimal = 1,
    Animal = 2,
    Novice = 3,
    Expert = 4,
};

// Stationary platforms offered to the player ("Stationary Platform Type").
enum class TPlatform_Type : uint8_t {
    None = 0,
    Rotating = 1,
    Tracking = 2,
};

// The kind of every space object; also weapon targets and speech.
enum class TSpace_Object_Type : uint8_t {
    None = 0,
    Ship = 1,
    Base = 2,
    Fighter = 3,
    Satellite = 4,
    Torpedo = 5,
    Planet = 6,
    Asteroid = 7,
    Nebulae = 8,
    Ember = 9,
    Shield_Hit = 10,
    Explosion = 11,
    Ring_Explosion = 12,
    Warp_Point = 13,
    Star = 14,
    Cargo = 15,
    Smoke = 16,
    Beam = 17,
    Bolt = 18,
    Mine = 19,
};

// How a requirement's per-level modifier applies (key suffix " Per Level Modifier Type").
enum class TModifier_Type : uint8_t {
    Not_Set = 0,
    Number = 1,
    Percent = 2,
};

// Component and character effects ("Effect n Type").
enum class TEffect_Type : uint8_t {
    Not_Set = 0,
    Crew_Amount = 1,
    Shields_Maximum = 2,
    Energy_Maximum = 3,
    Crew_Maximum = 4,
    Hull_Regeneration = 5,
    Armor_Regeneration = 6,
    Shields_Regeneration = 7,
    Energy_Regeneration = 8,
    Crew_Regeneration = 9,
    Attack_Rating = 10,
    Defense_Rating = 11,
    Negotiation = 12,
    Resist_Shield_Piercing = 13,
    Resist_Armor_Piercing = 14,
    Resist_Crew_Toxins = 15,
    Resist_Energy_Absorption = 16,
    Resist_Psychic_Attack = 17,
    Resist_Speed_Reduction = 18,
    Resist_All = 19,
    Propulsion_Base = 20,
    Reduce_Resist_All = 21,
    Reduce_Target_Attack_Rating = 22,
    Reduce_Target_Defense_Rating = 23,
    Armor_Amount = 24,
    Shields_Amount = 25,
    Energy_Amount = 26,
    Increase_Value = 27,
    Phased_Shields_Maximum = 28,
    Damage_Resistance = 29,
    Radar_Map_Range = 30,
    Show_Cloaked_Ships = 31,
    Attack_Rating_Versus_Fighters = 32,
    Propulsion_Bonus = 33,
    Acceleration_Bonus = 34,
    Hull_Amount = 35,
    Allow_Radar_Display = 36,
    Allow_Target_Readout_Display = 37,
    Allow_Self_Readout_Display = 38,
    Allow_System_Map = 39,
    Allow_Galaxy_Map = 40,
    Prevent_Crew_Death = 41,
    Attack_Rating_Versus_Satellites = 42,
    Hull_Tonnage = 43,
    Cargo_Hold_Tonnage = 44,
    Additional_Tonnage_Structure = 45,
    Additional_Energy_Consumption = 46,
    Long_Range_Scan_Distance = 47,
    Turn_Rate_Bonus = 48,
    Regenerate_Shields_From_Damage = 49,
    Regenerate_Energy_From_Damage = 50,
    Lays_Mines = 51,
    Launches_Recovers_Fighters = 52,
    Is_Unit = 53,
};

// What makes a story event fire ("Trigger n Type").
enum class TTrigger_Type : uint8_t {
    None = 0,
    Component_Given_To_Ship = 1,
    Component_Picked_Up_By_Player_Ship = 2,
    Job_Completed = 3,
    Job_Failed = 4,
    Job_Any_Completed_Or_Failed = 5,
    Map_Loaded = 6,
    Mission_Completed = 7,
    Mission_Failed = 8,
    Mission_Visible = 9,
    Player_Within_Range_Of_Location = 10,
    Player_Within_Range_Of_Space_Obj = 11,
    Player_Enters_Site = 12,
    Player_Enters_Site_Center = 13,
    Player_Changes_Credits = 14,
    Ship_Killed = 15,
    Ship_Within_Range_Of_Location = 16,
    Ship_Within_Range_Of_Space_Obj = 17,
    Time_Elapsed = 18,
    Status_Mission_Complete = 19,
    Status_Mission_Failed = 20,
    Status_Mission_In_Progress = 21,
    Status_Component_On_Player_Ship = 22,
    Status_Player_Has_Cargo_Space = 23,
    Status_No_Enemy_Ships_In_System = 24,
    Status_Player_Has_Credits = 25,
    Status_Player_Num_Jobs_Completed = 26,
    Player_Enters_System = 27,
    Player_Leaves_Site = 28,
    Status_Game_Date_After_Date = 29,
    Status_Game_Date_Before_Date = 30,
};

// What a story event does when it fires ("Result n Type").
enum class TResult_Type : uint8_t {
    None = 0,
    Change_Mission_Description = 1,
    Change_Topic_Section = 2,
    Display_Site_Text = 3,
    Display_Text = 4,
    End_Game = 5,
    Event_Enable = 6,
    Job_Completed = 7,
    Job_Failed = 8,
    Job_Execute = 9,
    Mission_Completed = 10,
    Mission_Failed = 11,
    Mission_Set_Visible = 12,
    Move_Ship_To_Location = 13,
    Move_Player_To_Location = 14,
    Move_Ship_Within_Range_Of_Space_Object = 15,
    Move_Player_Within_Range_Of_Space_Object = 16,
    Play_Music = 17,
    Quadrant_Map_System_Visible = 18,
    Change_Player_Credits = 19,
    Remove_Player_Cargo = 20,
    Remove_Player_Job = 21,
    Delete_Event_Group_ID = 22,
    Add_Player_Cargo = 23,
    Change_Race_Allies = 24,
    Change_Enemy_Appearance_Group = 25,
    Change_Map_System_Type = 26,
    Change_Quad_Map_System_Type = 27,
    Change_Quad_Map_Link_Types = 28,
    Go_To_Next_Campaign = 29,
    Change_Player_Experience = 30,
};

// The type of a system on the quadrant map ("System Type").
enum class TSystem_Color : uint8_t {
    Not_Set = 0,
    Blue = 1,
    Green = 2,
    Red = 3,
    Yellow = 4,
    Purple = 5,
    Brown = 6,
    Orange = 7,
    Dark_Green = 8,
};

// The type of a link between two quadrant map systems ("Link n Type"); same names as TSystem_Color.
enum class TLink_Color : uint8_t {
    Not_Set = 0,
    Blue = 1,
    Green = 2,
    Red = 3,
    Yellow = 4,
    Purple = 5,
    Brown = 6,
    Orange = 7,
    Dark_Green = 8,
};

// Weapon damage ("Weapon Damage Type").
enum class TDamage_Type : uint8_t {
    Not_Set = 0,
    Normal = 1,
    Normal_Shield_Piercing = 2,
    Shields_Only = 3,
    Shield_Piercing = 4,
    Armor_Piercing = 5,
    Shield_And_Armor_Piercing = 6,
    Speed_Slowing = 7,
    Psychic = 8,
    Energy_Absorbing = 9,
    Crew_Toxins = 10,
    Disrupt_Reload_Time = 11,
};

// Job class parameters ("Job Param n Type").
enum class TJob_Param_Type : uint8_t {
    Not_Set = 0,
    Component = 1,
    System = 2,
    Planet = 3,
    Ship = 4,
    Ship_With_Captain = 5,
    Ship_Groups = 6,
    Distance = 7,
};

// The player's key commands, in the order of the controls screen and of the stored bindings.
enum class TKey_Command : uint16_t {
    Not_Set = 0,
    Fire_Weapon_Bank_1 = 1,
    Fire_Weapon_Bank_2 = 2,
    Fire_Weapon_Bank_3 = 3,
    Fire_Weapon_Bank_4 = 4,
    Increase_Speed_Quarter = 5,
    Decrease_Speed_Quarter = 6,
    Full_Speed = 7,
    Zero_Speed = 8,
    Use_Shield_Repair = 9,
    Use_Armor_Repair = 10,
    Use_Hull_Repair = 11,
    Next_Target_Any = 12,
    Next_Target_Ally = 13,
    Next_Target_Enemy = 14,
    Target_Nearest_Enemy = 15,
    Clear_Targeting = 16,
    Increase_Time_Rate = 17,
    Decrease_Time_Rate = 18,
    Next_Radar_Mode = 19,
    Display_Game_Menu = 20,
    Display_Quadrant_Map = 21,
    Display_System_Map = 22,
    Display_Missions = 23,
    Display_Inventory = 24,
    Display_Ship_Status = 25,
    Change_View_Set_Offset = 26,
    Change_View_Ship_Front = 27,
    Change_View_Ship_Left_Side = 28,
    Change_View_Ship_Right_Side = 29,
    Change_View_Ship_Rear = 30,
    Change_View_High_Above_Ship = 31,
    Change_View_Above_And_Behind_Ship = 32,
    Change_View_Ship_And_Target = 33,
    Show_System_Grid = 34,
    Pause_Game = 35,
    Increase_Brightness = 36,
    Decrease_Brightness = 37,
    Next_Target_Ship_Readout_Mode = 38,
    Shuttle_Over = 39,
    Turn_Left = 40,
    Turn_Right = 41,
    Lay_Mine = 42,
    Recover_All_Fighters = 43,
    Recover_This_Fighter = 44,
    Attack_My_Target = 45,
    Form_Up_On_Me = 46,
    Break_And_Attack = 47,
    Launch_Fighter = 48,
};

// Groups of key commands on the controls screen.
enum class TKey_Category : uint8_t {
    Not_Set = 0,
    Navigation = 1,
    Ship_Control = 2,
    Weapons = 3,
    Targeting = 4,
    Window_Display = 5,
    Views = 6,
    Game_Options = 7,
    Fighter_Control = 8,
};

// Whom a speech set applies to ("Friend Type").
enum class TFriend_Type : uint16_t {
    Not_Set = 0,
    Any = 1,
    Friend = 2,
    Enemy = 3,
    Player = 4,
};

// Situations that make a ship speak ("Speech n Event").
enum class TSpeech_Event : uint16_t {
    Not_Set = 0,
    Nearby = 1,
    In_Combat_With = 2,
    Taking_Shield_Armor_Damage = 3,
    Taking_Internal_Damage = 4,
    Almost_Dead = 5,
    Death_Spin = 6,
    Firing_Beam_On_Target = 7,
    Firing_Torpedo_On_Target = 8,
};

// Limits on fitting a component class ("Restriction Type").
enum class TRestriction_Type : uint8_t {
    None = 0,
    Maximum_Number_Per_Ship = 1,
};

// ---- Names and numbers -------------------------------------------------------------------------

// One row of an enumeration's name table.
template <typename T> struct TEnum_Row {
    T value;
    std::string_view name;
};

// The name table of an enumeration: its rows in order, with consecutive values and no gaps.
// Specialised below for every enumeration that has names; the primary template has none.
template <typename T> struct TEnum_Names {};

// clang-format off
template <> struct TEnum_Names<TSite_Section_Type> { static std::span<const TEnum_Row<TSite_Section_Type>> Rows(); };
template <> struct TEnum_Names<TBitmap_Effect_Type> { static std::span<const TEnum_Row<TBitmap_Effect_Type>> Rows(); };
template <> struct TEnum_Names<TWeapon_Type> { static std::span<const TEnum_Row<TWeapon_Type>> Rows(); };
template <> struct TEnum_Names<TConnection_Type> { static std::span<const TEnum_Row<TConnection_Type>> Rows(); };
template <> struct TEnum_Names<TIntelligence_Category> { static std::span<const TEnum_Row<TIntelligence_Category>> Rows(); };
template <> struct TEnum_Names<TPlatform_Type> { static std::span<const TEnum_Row<TPlatform_Type>> Rows(); };
template <> struct TEnum_Names<TSpace_Object_Type> { static std::span<const TEnum_Row<TSpace_Object_Type>> Rows(); };
template <> struct TEnum_Names<TModifier_Type> { static std::span<const TEnum_Row<TModifier_Type>> Rows(); };
template <> struct TEnum_Names<TEffect_Type> { static std::span<const TEnum_Row<TEffect_Type>> Rows(); };
template <> struct TEnum_Names<TTrigger_Type> { static std::span<const TEnum_Row<TTrigger_Type>> Rows(); };
template <> struct TEnum_Names<TResult_Type> { static std::span<const TEnum_Row<TResult_Type>> Rows(); };
template <> struct TEnum_Names<TSystem_Color> { static std::span<const TEnum_Row<TSystem_Color>> Rows(); };
template <> struct TEnum_Names<TLink_Color> { static std::span<const TEnum_Row<TLink_Color>> Rows(); };
template <> struct TEnum_Names<TDamage_Type> { static std::span<const TEnum_Row<TDamage_Type>> Rows(); };
template <> struct TEnum_Names<TJob_Param_Type> { static std::span<const TEnum_Row<TJob_Param_Type>> Rows(); };
template <> struct TEnum_Names<TKey_Command> { static std::span<const TEnum_Row<TKey_Command>> Rows(); };
template <> struct TEnum_Names<TKey_Category> { static std::span<const TEnum_Row<TKey_Category>> Rows(); };
template <> struct TEnum_Names<TFriend_Type> { static std::span<const TEnum_Row<TFriend_Type>> Rows(); };
template <> struct TEnum_Names<TSpeech_Event> { static std::span<const TEnum_Row<TSpeech_Event>> Rows(); };
template <> struct TEnum_Names<TRestriction_Type> { static std::span<const TEnum_Row<TRestriction_Type>> Rows(); };
// clang-format on

// An enumeration of the game with a name table.
template <typename T>
concept Named_Enum = std::is_enum_v<T> && requires {
    { TEnum_Names<T>::Rows() } -> std::same_as<std::span<const TEnum_Row<T>>>;
};

// The stored number of a value.
template <Named_Enum T> constexpr std::underlying_type_t<T> Enum_Number(T value) {
    return static_cast<std::underlying_type_t<T>>(value);
}

// Every named value with its name, first row to last.
template <Named_Enum T> std::span<const TEnum_Row<T>> Enum_Rows() {
    return TEnum_Names<T>::Rows();
}

// The number of named values.
template <Named_Enum T> size_t Enum_Count() {
    return Enum_Rows<T>().size();
}

// The first and last named values; every value between them has a name.
template <Named_Enum T> T Enum_First() {
    return Enum_Rows<T>().front().value;
}
template <Named_Enum T> T Enum_Last() {
    return Enum_Rows<T>().back().value;
}

// The name of a value, as data files write it and the player sees it; empty for a value without a
// row (0 where 0 means "not set", or any number past the last row).
template <Named_Enum T> std::string_view Enum_Name(T value) {
    auto rows = Enum_Rows<T>();
    auto first = Enum_Number(rows.front().value);
    auto number = Enum_Number(value);
    if (number < first || static_cast<size_t>(number - first) >= rows.size()) {
        return {};
    }
    return rows[number - first].name;
}

// True when the value has a row (a name).
template <Named_Enum T> bool Enum_Is_Named(T value) {
    return !Enum_Name(value).empty();
}

// The value whose name equals the text, letter case exact, searched from the first row to the last;
// nullopt when no name matches (the caller leaves its field "not set" and reports the text).
template <Named_Enum T> std::optional<T> Enum_From_Name(std::string_view text) {
    for (const TEnum_Row<T>& row : Enum_Rows<T>()) {
        if (row.name == text) {
            return row.value;
        }
    }
    return std::nullopt;
}

// The value with this number when it has a row; nullopt for any other number, including numbers
// too large for the storage type.
template <Named_Enum T> std::optional<T> Enum_From_Number(int64_t number) {
    auto rows = Enum_Rows<T>();
    int64_t first = Enum_Number(rows.front().value);
    if (number < first || number - first >= static_cast<int64_t>(rows.size())) {
        return std::nullopt;
    }
    return rows[static_cast<size_t>(number - first)].value;
}

// ---- Classification ----------------------------------------------------------------------------

// True for exactly the five amount effects (Crew, Armor, Shields, Energy and Hull Amount); false for
// every other value.
bool Is_Amount_Effect(TEffect_Type effect);

// The number of parameters an event trigger takes; 0 for None and for any value without a row.
int32_t Trigger_Param_Count(TTrigger_Type trigger);

// The number of parameters an event result takes; 0 for None and for any value without a row.
int32_t Result_Param_Count(TResult_Type result);

// The group a key command is listed under on the controls screen; Not_Set for a value without a row.
TKey_Category Key_Command_Category(TKey_Command command);
