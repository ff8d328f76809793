/*
 * Tests component classes and the instances made from them. Create_Component turns a TComp_Class
 * into a TShip_Component at a drawn level, with levelled price and energy and with structure and
 * energy effects folded in. An instance's damage then drives its percent destroyed, absorbing,
 * repairing, weapon reload and range figures, value and effect totals. The file also covers
 * restriction text, vehicle-type matching and the registry's slot reuse. Many expectations are
 * whole-number percentages chosen where real arithmetic would truncate to a different figure.
 */
#include "ships/Component.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Structure 20 is fixed here, and the copying test expects it on the instance.
TComp_Class Class_With_Price(int32_t base_credit_value) {
    TComp_Class c;
    c.class_name = "Ward Shield";
    c.name = "Ward Shield I";
    c.base_credit_value = base_credit_value;
    c.tonnage_structure = 20;
    return c;
}

// Only structure and damage are set, which is all the damage and weapon figures below read besides
// the fields each test sets itself.
TShip_Component Instance(uint16_t structure, double damage) {
    TShip_Component c;
    c.tonnage_structure = structure;
    c.damage = damage;
    return c;
}

}  // namespace

// ---- Prices and energy by level ----------------------------------------------------------------

struct LevelCase {
    const char* name;
    int32_t base;
    int32_t min_level, max_level;
    // The amounts are added once per level above 1, then the percents are applied once per level
    // above 1. For example, at level 3 with credit amount 10 and credit percent 5: (100 + 2*10) *
    // (100 + 2*5) / 100 = 132.
    TComp_Level_Modifiers modifiers;  // credit %, energy %, credit amount, energy amount
    int32_t energy;
    int32_t want_level, want_credit, want_energy;
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

// Equal minimum and maximum fix the level, so the seeded draw does not affect these rows. Where
// the maximum is below the minimum, level 5 is used, giving 100 + 4*10 = 140. Levels of 0 or below
// become 1, where no amount or percent applies.
const LevelCase kLevels[] = {
    // (100 + 2 * 10) * (100 + 2 * 5) / 100 = 120 * 110 / 100 = 132
    {"level 3 adds amount then percent", 100, 3, 3, {5, 0, 10, 0}, 0, 3, 132, 0},
    {"level 1 is the base price", 900, 1, 1, {12, 4, 50, 2}, 7, 1, 900, 7},
    // 10 000 000 * (100 + 49 * 5) / 100 = 34 500 000; the product 3.45e9 overflows 32 bits
    {"a dear item at level 50 does not overflow", 10000000, 50, 50, {5, 0, 0, 0}, 0, 50, 34500000, 0},
    // 2e9 * (100 + 2 * 100) / 100 = 6e9, clamped to the largest 32-bit price
    {"a price past 32 bits is clamped", 2000000000, 3, 3, {100, 0, 0, 0}, 0, 3, 2147483647, 0},
    // -100 * 110 / 100 = -110, truncated toward zero
    {"a negative base stays negative", -100, 2, 2, {10, 0, 0, 0}, 0, 2, -110, 0},
    // energy (6 + 4 * 1) * (100 + 4 * 4) / 100 = 10 * 116 / 100 = 11.6 -> 11
    {"energy grows with its own modifiers", 0, 5, 5, {0, 4, 0, 1}, 6, 5, 0, 11},
    {"a maximum below the minimum gives the minimum", 100, 5, 3, {0, 0, 10, 0}, 0, 5, 140, 0},
    {"level 0 counts as level 1, never a discount", 100, 0, 0, {0, 0, 10, 0}, 0, 1, 100, 0},
    {"a negative level range counts as level 1", 100, -4, -2, {10, 0, 0, 0}, 0, 1, 100, 0},
    // the largest level and modifiers: (2^31-1 + 65534 * 65535) * (100 + 65534 * 65535) saturates
    {"the largest level and modifiers saturate",
     2147483647,
     65535,
     65535,
     {65535, 65535, 65535, 65535},
     2147483647,
     65535,
     2147483647,
     2147483647},
};

class CreateComponentLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CreateComponentLevels, PricesAndEnergyFollowTheLevel) {
    const LevelCase& c = GetParam();
    TComp_Class comp_class = Class_With_Price(c.base);
    comp_class.energy_consumption = c.energy;
    TShip_Component instance;
    // The generator is seeded so that the draw is repeatable.
    TRandom_Generator random(7);
    Create_Component(instance, comp_class, c.min_level, c.max_level, c.modifiers, random);
    EXPECT_EQ(instance.level, c.want_level) << c.name;
    EXPECT_EQ(instance.credit_value, c.want_credit) << c.name;
    EXPECT_EQ(instance.energy_consumption, c.want_energy) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Components, CreateComponentLevels, ::testing::ValuesIn(kLevels), Row_Name());

TEST(CreateComponent, DrawsTheLevelWithinTheRange) {
    TComp_Class comp_class = Class_With_Price(100);
    TRandom_Generator random(11);
    // Four entries let the drawn level, 1 to 3, index the array directly.
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        TShip_Component instance;
        Create_Component(instance, comp_class, 1, 3, {}, random);
        ASSERT_GE(instance.level, 1);
        ASSERT_LE(instance.level, 3);
        seen[instance.level] = true;
    }
    // Two hundred draws with seed 11 reach each level in the range.
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST(CreateComponent, CopiesTheClassAndScalesWeaponDamage) {
    TComp_Class c = Class_With_Price(500);
    c.description = "Strips screens.";
    c.allowed_vehicle_types = "Ship, Base";
    c.model_file = "Mine 1";
    c.picture_index = 12;
    c.placement_locations = "Weapon (Light)";
    c.default_repair_priority = 4;
    c.tonnage_space_taken = 7;
    c.restriction_type = TRestriction_Type::Maximum_Number_Per_Ship;
    c.restriction_value = 2;
    c.illegal_cargo = true;
    c.event_id = 60002;
    c.sound_file = "Ion.wav";
    c.weapon_type = TWeapon_Type::Bolt;
    c.weapon_targets[0] = true;
    c.damage_point_blank = 9.0;
    c.damage_increase_per_level = 0.5;
    c.damage_decrease_per_10 = 0.3;
    c.maximum_range = 70;
    c.damage_type = TDamage_Type::Shields_Only;
    c.reload_time = 600;
    c.display_effect = "Ion Green";
    c.explosion_effect = "Hit A";
    c.beam_color = 0x00FF8000;
    c.autofires = true;
    c.mine_activation_time = 3.0;
    c.effects.Add_Effect({TEffect_Type::Attack_Rating, 5, 1});
    c.requirements.Add_Requirement({TRequirement_Type::Level_Required, 3, TModifier_Type::Number, 0});

    TShip_Component i;
    // The damage and the stored-goods flag set here must be reset by creation.
    i.damage = 4;  // a fresh instance replaces whatever the target held
    i.store_goods = true;
    TRandom_Generator random(1);
    Create_Component(i, c, 4, 4, {}, random);
    EXPECT_EQ(i.name, "Ward Shield I");
    EXPECT_EQ(i.class_name, "Ward Shield");
    EXPECT_EQ(i.description, "Strips screens.");
    EXPECT_EQ(i.allowed_vehicle_types, "Ship, Base");
    EXPECT_EQ(i.model_file, "Mine 1");
    EXPECT_EQ(i.picture_index, 12);
    EXPECT_EQ(i.placement_locations, "Weapon (Light)");
    // The instance's repair priority comes from the class's default_repair_priority.
    EXPECT_EQ(i.repair_priority, 4);
    EXPECT_EQ(i.tonnage_space_taken, 7);
    EXPECT_EQ(i.tonnage_structure, 20);
    EXPECT_EQ(i.restriction_type, TRestriction_Type::Maximum_Number_Per_Ship);
    EXPECT_EQ(i.restriction_value, 2);
    EXPECT_TRUE(i.illegal_cargo);
    EXPECT_EQ(i.event_id, 60002);
    EXPECT_EQ(i.sound_file, "Ion.wav");
    EXPECT_EQ(i.weapon_type, TWeapon_Type::Bolt);
    // With only weapon_targets[0] set, Targets reports Ship but not Base.
    EXPECT_TRUE(i.Targets(TSpace_Object_Type::Ship));
    EXPECT_FALSE(i.Targets(TSpace_Object_Type::Base));
    // The damage at level is the point-blank damage plus (level - 1) times the per-level increase:
    // 9 + 3*0.5 = 10.5.
    EXPECT_DOUBLE_EQ(i.damage_at_level, 10.5);  // 9 + 3 * 0.5
    EXPECT_DOUBLE_EQ(i.damage_decrease_per_10, 0.3);
    EXPECT_DOUBLE_EQ(i.maximum_range, 70);
    EXPECT_EQ(i.damage_type, TDamage_Type::Shields_Only);
    EXPECT_EQ(i.reload_time, 600);
    EXPECT_EQ(i.display_effect, "Ion Green");
    EXPECT_EQ(i.explosion_effect, "Hit A");
    EXPECT_EQ(i.beam_color, 0x00FF8000u);
    EXPECT_TRUE(i.autofires);
    EXPECT_DOUBLE_EQ(i.mine_activation_time, 3.0);
    EXPECT_EQ(i.effects, c.effects);
    EXPECT_EQ(i.requirements, c.requirements);
    EXPECT_DOUBLE_EQ(i.damage, 0.0);
    EXPECT_FALSE(i.store_goods);

    TShip_Component copy;
    // Copy_Component carries the name, effects and requirements over to the target.
    Copy_Component(copy, i);
    EXPECT_EQ(copy.name, i.name);
    EXPECT_EQ(copy.effects, i.effects);
    EXPECT_EQ(copy.requirements, i.requirements);
}

TEST(CreateComponent, FoldsStructureAndEnergyEffectsAndKeepsTheRest) {
    TComp_Class c = Class_With_Price(100);
    c.tonnage_structure = 10;
    c.energy_consumption = 4;
    c.effects.Add_Effect({TEffect_Type::Shields_Maximum, 40, 8});
    c.effects.Add_Effect({TEffect_Type::Additional_Tonnage_Structure, 5, 2});     // 5 + 2 * 2 = 9 at level 3
    // This second structure effect sits right after the first one, which is removed when folded.
    // It checks that folding does not skip the entry that follows a removal.
    c.effects.Add_Effect({TEffect_Type::Additional_Tonnage_Structure, 1, 0});     // follows a deletion
    c.effects.Add_Effect({TEffect_Type::Additional_Energy_Consumption, 3.7, 0});  // trunc 3
    c.effects.Add_Effect({TEffect_Type::Energy_Maximum, 80, 0});
    TShip_Component i;
    TRandom_Generator random(1);
    Create_Component(i, c, 3, 3, {}, random);
    // Structure effects add their value plus (level - 1) times their per-level figure to the class
    // structure. Energy effects add their value truncated, so 3.7 adds 3 to the class's 4.
    EXPECT_EQ(i.tonnage_structure, 20);  // 10 + 9 + 1
    EXPECT_EQ(i.energy_consumption, 7);  // 4 + 3
    // Folded effects leave the instance's list, and the rest keep their order.
    ASSERT_EQ(i.effects.Effect_Count(), 2);
    EXPECT_EQ(i.effects.Effect_Type(1), TEffect_Type::Shields_Maximum);
    EXPECT_EQ(i.effects.Effect_Type(2), TEffect_Type::Energy_Maximum);
    EXPECT_EQ(c.effects.Effect_Count(), 5);  // the class keeps its own
}

TEST(CreateComponent, FoldedStructureStaysWithinAWord) {
    TRandom_Generator random(1);
    TComp_Class big = Class_With_Price(1);
    big.tonnage_structure = 65000;
    big.effects.Add_Effect({TEffect_Type::Additional_Tonnage_Structure, 1000, 0});
    TShip_Component i;
    // 65000 + 1000 is capped at the word maximum 65535.
    Create_Component(i, big, 1, 1, {}, random);
    EXPECT_EQ(i.tonnage_structure, 65535);

    TComp_Class small = Class_With_Price(1);
    small.tonnage_structure = 10;
    small.effects.Add_Effect({TEffect_Type::Additional_Tonnage_Structure, -50, 0});
    // 10 - 50 stops at 0, and the reused instance is overwritten by the new creation.
    Create_Component(i, small, 1, 1, {}, random);
    EXPECT_EQ(i.tonnage_structure, 0);
}

// ---- Damage ------------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    uint16_t structure;
    double damage;
    int32_t want_percent;
    bool want_destroyed;
    uint16_t want_left;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

const DamageCase kDamage[] = {
    {"intact", 20, 0, 0, false, 20},
    {"less than one point counts as none", 20, 0.9, 0, false, 20},
    {"a quarter", 20, 5, 25, false, 15},
    // 29 * 100 div 100 = 29; the real quotient 0.29 * 100 truncates to 28
    {"whole-number percent has no rounding slip", 100, 29, 29, false, 71},
    {"58 of 100 is 58 percent", 100, 58.7, 58, false, 42},
    {"a third truncates down", 3, 1, 33, false, 2},
    {"all of it", 20, 20, 100, true, 0},
    {"beyond it", 20, 35, 100, true, 0},
    {"no structure is destroyed at once", 0, 0, 0, true, 0},
    {"no structure with damage", 0, 3, 100, true, 0},
    {"negative damage from a damaged save counts as none", 20, -8, 0, false, 20},
};

class ComponentDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ComponentDamage, PercentDestroyedAndStructureLeft) {
    const DamageCase& c = GetParam();
    TShip_Component i = Instance(c.structure, c.damage);
    EXPECT_EQ(i.Damage_Percent(), c.want_percent) << c.name;
    EXPECT_EQ(i.Damage_Percent_Text(), std::to_string(c.want_percent) + "%") << c.name;
    EXPECT_EQ(i.Is_Destroyed(), c.want_destroyed) << c.name;
    EXPECT_EQ(i.Structure_Left(), c.want_left) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Components, ComponentDamage, ::testing::ValuesIn(kDamage), Row_Name());

TEST(ComponentDamage, NotANumberCountsAsNoDamage) {
    // NaN damage is treated the same as no damage.
    TShip_Component i = Instance(20, std::nan(""));
    EXPECT_EQ(i.Damage_Percent(), 0);
    EXPECT_FALSE(i.Is_Destroyed());
}

TEST(ComponentDamage, AbsorbTakesWhatIsLeftAndReturnsTheRest) {
    TShip_Component i = Instance(20, 5);
    // Only the 15 points of structure left are taken, and the other 5 are returned.
    EXPECT_DOUBLE_EQ(i.Absorb_Damage(20), 5);  // 15 taken
    EXPECT_DOUBLE_EQ(i.damage, 20);
    EXPECT_TRUE(i.Is_Destroyed());
    // Once destroyed, the component returns all further damage.
    EXPECT_DOUBLE_EQ(i.Absorb_Damage(7), 7);  // nothing left to take
    EXPECT_DOUBLE_EQ(i.damage, 20);

    TShip_Component j = Instance(20, 5);
    EXPECT_DOUBLE_EQ(j.Absorb_Damage(15), 0);  // exactly to the structure
    EXPECT_DOUBLE_EQ(j.damage, 20);
}

TEST(ComponentDamage, RepairMendsAndReturnsWhatWasNotNeeded) {
    TShip_Component i = Instance(20, 5);
    // Repair lowers damage toward 0 and returns any amount left over: 8 against damage 5 gives
    // back 3.
    EXPECT_DOUBLE_EQ(i.Repair(8), 3);
    EXPECT_DOUBLE_EQ(i.damage, 0);
    TShip_Component j = Instance(20, 5);
    EXPECT_DOUBLE_EQ(j.Repair(2), 0);
    EXPECT_DOUBLE_EQ(j.damage, 3);
    j.Repair_All();
    EXPECT_DOUBLE_EQ(j.damage, 0);
}

// ---- Weapon figures ----------------------------------------------------------------------------

TEST(WeaponFigures, EffectiveReloadGrowsWithDamage) {
    TShip_Component i = Instance(100, 29);
    i.reload_time = 1000;
    // The reload is lengthened by the damage percent. Energy per second is energy * 1000 /
    // effective reload, so 129 * 1000 / 1290 = 100.
    EXPECT_EQ(i.Effective_Reload(), 1290);         // (29 + 100) * 1000 div 100
    EXPECT_DOUBLE_EQ(i.Energy_Per_Second(), 0.0);  // no energy per shot
    i.energy_consumption = 129;
    EXPECT_DOUBLE_EQ(i.Energy_Per_Second(), 100.0);  // 1000 / 1290 * 129
    i.damage = 100;
    // Full damage is handled apart: the expected reload is 100000, a hundred times the base.
    EXPECT_EQ(i.Effective_Reload(), 100000);
    i.damage = 0;
    i.reload_time = 0;
    // A zero reload gives 0 energy per second instead of dividing by zero.
    EXPECT_DOUBLE_EQ(i.Energy_Per_Second(), 0.0);
}

TEST(WeaponFigures, EffectiveReloadOfAHugeReloadIsClamped) {
    TShip_Component i = Instance(100, 99);
    i.reload_time = 2000000000;
    // 199 * 2e9 / 100 = 3.98e9, which is capped at the 32-bit maximum.
    EXPECT_EQ(i.Effective_Reload(), 2147483647);  // 199 * 2e9 / 100 does not fit
}

struct RangeCase {
    const char* name;
    double damage;  // the instance's damage (structure 20, or 100 for the percent case)
    uint16_t structure;
    double distance;
    int32_t want;
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

// With damage 50, falling by 2 per 10 of distance: 100 gives 30, 250 gives 0, and 300 would go
// negative, so 0. Past the maximum range of 300 the result is 0. The damage percent then scales
// what is left, so half damaged gives 15.
const RangeCase kRanges[] = {
    {"at distance 100 loses 20", 0, 20, 100, 30},
    {"at distance 250 the raw damage is 0", 0, 20, 250, 0},
    {"at 300 still in range but nothing left", 0, 20, 300, 0},
    {"beyond maximum range", 0, 20, 301, 0},
    {"half damaged does half", 10, 20, 100, 15},
    {"point blank", 0, 20, 0, 50},
    // (100 - 29) * 30 div 100 = 21.3 -> 21
    {"whole-number percent of the damage", 29, 100, 100, 21},
    {"destroyed does nothing", 20, 20, 0, 0},
};

class DamageAtRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DamageAtRange, FallsOffWithDistanceAndDamage) {
    const RangeCase& c = GetParam();
    TShip_Component i = Instance(c.structure, c.damage);
    i.damage_at_level = 50;
    i.damage_decrease_per_10 = 2;
    i.maximum_range = 300;
    EXPECT_EQ(i.Damage_At_Range(c.distance), c.want) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Components, DamageAtRange, ::testing::ValuesIn(kRanges), Row_Name());

TEST(WeaponFigures, DamageAtRangeExactPercentAgainstRealArithmetic) {
    // (100 - 29) * 100 div 100 = 71, where 0.71 * 100 truncates to 70
    TShip_Component i = Instance(100, 29);
    i.damage_at_level = 100;
    i.maximum_range = 10;
    // Multiplying by the whole-number percent before dividing gives 71, not 70.
    EXPECT_EQ(i.Damage_At_Range(0), 71);
}

TEST(CurrentValue, LosesHalfTheDamagePercent) {
    TShip_Component i = Instance(100, 58);
    i.credit_value = 100;
    // The value is (200 - damage percent) * credit / 200. So full damage halves the value, and 58
    // percent gives 142 * 100 / 200 = 71.
    EXPECT_EQ(i.Current_Value(), 71);  // (200 - 58) * 100 div 200; the real form gives 70
    i.damage = 0;
    EXPECT_EQ(i.Current_Value(), 100);
    i.damage = 100;
    EXPECT_EQ(i.Current_Value(), 50);
}

TEST(CurrentValue, IncreaseValueRaisesIt) {
    TShip_Component i = Instance(100, 50);
    i.credit_value = 1000;
    i.level = 2;
    // The increase is 30 + 10 * (level - 1) = 40 percent. Like other effects, it is scaled by the
    // 50 percent of the component still working, which gives 20 percent.
    i.effects.Add_Effect({TEffect_Type::Increase_Value, 30, 10});  // (40) * 50 % = 20 % at level 2
    EXPECT_EQ(i.Current_Value(), 900);  // 150 * 1000 div 200 = 750, * 120 / 100 = 900
    i.credit_value = 2147483647;
    i.damage = 0;
    i.effects.Clear();
    i.effects.Add_Effect({TEffect_Type::Increase_Value, 100, 0});
    // 2147483647 raised by 100 percent exceeds 32 bits and is capped.
    EXPECT_EQ(i.Current_Value(), 2147483647);  // doubled, then clamped
}

TEST(Effects, TotalIsReducedByDamageAndDestroyedGivesNothing) {
    TShip_Component i = Instance(20, 5);
    i.level = 3;
    i.effects.Add_Effect({TEffect_Type::Shields_Maximum, 40, 8});
    i.effects.Add_Effect({TEffect_Type::Shields_Maximum, 4, 0});
    // (40 + 16 + 4) * 75 % = 45
    EXPECT_DOUBLE_EQ(i.Effect_Total(TEffect_Type::Shields_Maximum), 45.0);
    EXPECT_DOUBLE_EQ(i.Effect_Total(TEffect_Type::Energy_Maximum), 0.0);
    EXPECT_TRUE(i.Has_Working_Effect(TEffect_Type::Shields_Maximum, false));
    EXPECT_FALSE(i.Has_Working_Effect(TEffect_Type::Energy_Maximum, true));
    i.damage = 20;
    EXPECT_DOUBLE_EQ(i.Effect_Total(TEffect_Type::Shields_Maximum), 0.0);
    EXPECT_FALSE(i.Has_Working_Effect(TEffect_Type::Shields_Maximum, false));
    // With the flag set, a destroyed component still reports an effect it has. Without the flag,
    // only a working one does.
    EXPECT_TRUE(i.Has_Working_Effect(TEffect_Type::Shields_Maximum, true));
}

TEST(RestrictionText, NamesTheLimit) {
    TShip_Component i;
    // The default, no restriction, gives empty text.
    EXPECT_EQ(i.Restriction_Text(), "");
    i.restriction_type = TRestriction_Type::Maximum_Number_Per_Ship;
    i.restriction_value = 1;
    EXPECT_EQ(i.Restriction_Text(), "Only 1 component allowed per ship");
    i.restriction_value = 2;
    // The noun becomes plural for a limit above 1.
    EXPECT_EQ(i.Restriction_Text(), "Only 2 components allowed per ship");
}

struct VehicleCase {
    const char* allowed;
    TSpace_Object_Type type;
    bool want;
    friend void PrintTo(const VehicleCase& c, std::ostream* os) {
        *os << '"' << c.allowed << "\" for " << Enum_Name(c.type);
    }
};

// Matching ignores case and spacing between names. Types without a name never match, and empty
// text matches nothing.
const VehicleCase kVehicles[] = {
    {"Ship, Base", TSpace_Object_Type::Ship, true},
    {"Ship, Base", TSpace_Object_Type::Base, true},
    {"ship,base", TSpace_Object_Type::Base, true},
    {"Ship, Base", TSpace_Object_Type::Fighter, false},
    {"Fighter", TSpace_Object_Type::Fighter, true},
    {"Ship, Base", static_cast<TSpace_Object_Type>(20), false},  // unnamed: "" would match anything
    {"Ship, Base", static_cast<TSpace_Object_Type>(200), false},
    {"", TSpace_Object_Type::Ship, false},
};

class AllowsVehicleType : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(AllowsVehicleType, MatchesTheTypeNameInTheText) {
    const VehicleCase& c = GetParam();
    TComp_Class comp_class;
    comp_class.allowed_vehicle_types = c.allowed;
    TShip_Component instance;
    instance.allowed_vehicle_types = c.allowed;
    // The class and instance checks must agree on every row.
    EXPECT_EQ(Class_Allows_Vehicle_Type(comp_class, c.type), c.want) << c.allowed;
    EXPECT_EQ(instance.Allows_Vehicle_Type(c.type), c.want) << c.allowed;
}
INSTANTIATE_TEST_SUITE_P(Components, AllowsVehicleType, ::testing::ValuesIn(kVehicles));

TEST(ClassEnergy, PerSecondFromReloadAndEnergy) {
    TComp_Class c;
    c.reload_time = 2000;
    c.energy_consumption = 8;
    // The figure is energy * 1000 / reload: 8 * 1000 / 2000 = 4. A reload of zero or below gives
    // 0.
    EXPECT_DOUBLE_EQ(Comp_Class_Energy_Per_Second(c), 4.0);
    c.reload_time = 0;
    EXPECT_DOUBLE_EQ(Comp_Class_Energy_Per_Second(c), 0.0);
    c.reload_time = -5;
    EXPECT_DOUBLE_EQ(Comp_Class_Energy_Per_Second(c), 0.0);
}

// ---- Registry ----------------------------------------------------------------------------------

TShip_Component Named(const std::string& name) {
    TShip_Component c;
    c.name = name;
    return c;
}

TEST(Registry, IndicesStartAtOneAndFreedSlotsAreReused) {
    TShip_Component_List registry;
    EXPECT_EQ(registry.Add_Component(Named("a")), 1);
    EXPECT_EQ(registry.Add_Component(Named("b")), 2);
    EXPECT_EQ(registry.Add_Component(Named("c")), 3);
    EXPECT_EQ(registry.Add_Component(Named("d")), 4);
    registry.Remove_Component(3);
    registry.Remove_Component(2);
    // Removed slots still count toward Component_Count. Used_Count counts only the occupied ones.
    EXPECT_EQ(registry.Component_Count(), 4);
    EXPECT_EQ(registry.Used_Count(), 2);
    EXPECT_EQ(registry.Get_Component(3), nullptr);
    EXPECT_EQ(registry.Get_Component(4)->name, "d");  // the others do not move
    // Adds take the lowest free index first, so 2, then 3, then a new slot 5.
    EXPECT_EQ(registry.Add_Component(Named("e")), 2);
    EXPECT_EQ(registry.Add_Component(Named("f")), 3);
    EXPECT_EQ(registry.Add_Component(Named("g")), 5);
    EXPECT_EQ(registry.Get_Component(3)->name, "f");
    EXPECT_EQ(registry.Get_Component(3)->index, 3);
}

TEST(Registry, TheCallerKeepsItsOwnInstance) {
    TShip_Component_List registry;
    TShip_Component mine = Named("a");
    uint16_t index = registry.Add_Component(mine);
    mine.name = "changed";
    // The registry keeps its own copy: later changes to the caller's instance do not reach it, and
    // the caller's index stays 0.
    EXPECT_EQ(registry.Get_Component(index)->name, "a");
    EXPECT_EQ(mine.index, 0);
}

TEST(Registry, LookupsOutsideTheSlotsGiveNone) {
    TShip_Component_List registry;
    registry.Add_Component(Named("a"));
    EXPECT_EQ(registry.Get_Component(0), nullptr);
    EXPECT_EQ(registry.Get_Component(2), nullptr);
    // Indices below 1 or past the last slot give nullptr.
    EXPECT_EQ(registry.Get_Component(-1), nullptr);
    EXPECT_EQ(registry.Get_Component(65535), nullptr);
}

TEST(Registry, RemovingZeroOrPastTheEndIsIgnored) {
    TShip_Component_List registry;
    registry.Add_Component(Named("a"));
    registry.Remove_Component(0);
    registry.Remove_Component(2);
    registry.Remove_Component(-3);
    // Removing index 0, a negative index or one past the end leaves the registry as it was.
    EXPECT_EQ(registry.Component_Count(), 1);
    EXPECT_EQ(registry.Get_Component(1)->name, "a");
}

TEST(Registry, PutGrowsWithEmptySlotsAndReplacesTheOccupant) {
    TShip_Component_List registry;
    registry.Add_Component(Named("a"));
    // Putting at 5 grows the registry to 5 slots, with 2 to 4 left empty.
    EXPECT_TRUE(registry.Put_Component(Named("p"), 5));
    EXPECT_EQ(registry.Component_Count(), 5);
    EXPECT_EQ(registry.Used_Count(), 2);
    EXPECT_EQ(registry.Get_Component(5)->index, 5);
    EXPECT_EQ(registry.Get_Component(3), nullptr);
    EXPECT_TRUE(registry.Put_Component(Named("q"), 1));  // frees "a"
    EXPECT_EQ(registry.Get_Component(1)->name, "q");
    EXPECT_EQ(registry.Used_Count(), 2);
    // Index 0 is refused and nothing changes.
    EXPECT_FALSE(registry.Put_Component(Named("zero"), 0));
    EXPECT_EQ(registry.Used_Count(), 2);
    // The grown empty slots are found first.
    EXPECT_EQ(registry.Add_Component(Named("b")), 2);
}

TEST(Registry, AddGivesZeroWhenEverySlotIsTaken) {
    TShip_Component_List registry;
    // Putting at 65535 creates every lower slot empty, and the adds then fill 1 to 65534 in order.
    ASSERT_TRUE(registry.Put_Component(Named("last"), 65535));
    for (int i = 1; i < 65535; ++i) {
        ASSERT_EQ(registry.Add_Component(Named("x")), i);
    }
    // With all 65535 slots taken, Add returns 0 and the registry does not grow.
    EXPECT_EQ(registry.Add_Component(Named("one too many")), 0);
    EXPECT_EQ(registry.Component_Count(), 65535);
    registry.Remove_Component(40000);
    EXPECT_EQ(registry.Add_Component(Named("back")), 40000);
    // Clearing empties every slot, so numbering starts again at 1.
    registry.Clear_Components();
    EXPECT_EQ(registry.Component_Count(), 0);
    EXPECT_EQ(registry.Add_Component(Named("fresh")), 1);
}
