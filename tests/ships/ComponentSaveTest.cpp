/*
 * Tests the save-stream form of ship components. TShip_Component, TShip_Component_List,
 * TEffect_List and TRequirements each write through a TSave_Writer. The writer's bytes are taken
 * and read back by a TSave_Reader opened with Begin_Read_Stream. The cases cover round trips that
 * keep indices and empty registry slots, the older record layout without restriction fields, cut
 * or malformed streams that must leave the registry empty, NaN damage, and the effect and
 * requirement lists.
 */
#include "foundation/Io.h"
#include "ships/Component.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every field is given a non-default value so that an equality check after a round trip catches
// any field that is dropped or misread. The final Not_Set effect keeps an entry of an empty type
// in the list.
TShip_Component Full_Component() {
    TShip_Component c;
    c.class_name = "Lance Beam II";
    c.name = "Lance Beam II";
    c.description = "The Navy's main battery.";
    c.allowed_vehicle_types = "Ship, Base, Satellite";
    c.model_file = "";
    c.picture_index = 14;
    c.placement_locations = "Weapon (Heavy)";
    c.repair_priority = 4;
    c.tonnage_space_taken = 26;
    c.tonnage_structure = 26;
    c.damage = 7.25;
    c.store_goods = true;
    c.level = 12;
    c.event_id = -5;
    c.credit_value = 75000;
    c.restriction_type = TRestriction_Type::Maximum_Number_Per_Ship;
    c.restriction_value = 2;
    c.illegal_cargo = true;
    c.sound_file = "Sounds\\Lance.wav";
    c.energy_consumption = 17;
    c.weapon_type = TWeapon_Type::Beam;
    c.weapon_targets[0] = true;
    c.weapon_targets[2] = true;
    c.weapon_targets[18] = true;
    c.damage_at_level = 63.0;
    c.damage_decrease_per_10 = 0.5;
    c.maximum_range = 105;
    c.damage_type = TDamage_Type::Normal;
    c.reload_time = 2200;
    c.display_effect = "Lance Blue";
    c.explosion_effect = "Hit A";
    c.beam_color = 0x7FC8FF;
    c.autofires = true;
    c.mine_activation_time = 1.5;
    c.requirements.Add_Requirement({TRequirement_Type::Level_Required, 10, TModifier_Type::Number, 0});
    c.requirements.Add_Requirement({TRequirement_Type::Energy_Required, 90, TModifier_Type::Percent, 5});
    c.effects.Add_Effect({TEffect_Type::Attack_Rating, 2, 0.5});
    c.effects.Add_Effect({TEffect_Type::Not_Set, 0, 0});
    return c;
}

// Take_Bytes hands over the writer's output. Begin_Read_Stream is called before any read,
// mirroring Begin_Write_Stream on the writing side.
TSave_Reader Reader_Of(TSave_Writer& writer) {
    TSave_Reader reader(writer.Take_Bytes(), "test save");
    reader.Begin_Read_Stream();
    return reader;
}

}  // namespace

TEST(ComponentSave, RegistryRoundTripKeepsIndicesAndEmptySlots) {
    TShip_Component_List registry;
    TShip_Component a = Full_Component();
    TShip_Component b = Full_Component();
    b.name = "Second";
    b.effects.Clear();
    b.requirements.Clear();
    registry.Add_Component(a);
    registry.Add_Component(b);
    registry.Add_Component(a);
    // After the removal and the put, the slots are: 1 a, 2 empty, 3 a, 4 and 5 empty, 6 b. That
    // gives six slots with three in use.
    registry.Remove_Component(2);
    registry.Put_Component(b, 6);

    TSave_Writer writer;
    writer.Begin_Write_Stream(4);
    registry.Write(writer);
    // This trailing integer shows that Read consumes exactly the registry's bytes and no more.
    writer.Write_Integer(12345);  // the next record follows untouched
    ASSERT_TRUE(writer.Ok());

    TSave_Reader reader = Reader_Of(writer);
    TShip_Component_List loaded;
    loaded.Add_Component(b);  // reading clears what was there
    // Reading replaces whatever the list held before, here the b added just above.
    ASSERT_TRUE(loaded.Read(reader, TSave_Version::Current())) << reader.Error();
    EXPECT_EQ(reader.Read_Integer(), 12345);
    ASSERT_EQ(loaded.Component_Count(), 6);
    for (int i = 1; i <= 6; ++i) {
        const TShip_Component* want = registry.Get_Component(i);
        const TShip_Component* got = loaded.Get_Component(i);
        ASSERT_EQ(want == nullptr, got == nullptr) << i;
        if (want) {
            EXPECT_EQ(*got, *want) << i;
            EXPECT_EQ(got->index, i);
        }
    }
    // The reused slot comes first after loading too.
    EXPECT_EQ(loaded.Add_Component(b), 2);
}

// The record of a game older than 1.02, written field by field in the documented order: no
// restriction type and value after the credit value.
TEST(ComponentSave, OldSavesHaveNoRestrictions) {
    TShip_Component c = Full_Component();
    TSave_Writer w;
    w.Begin_Write_Stream(7);
    // The stream holds a slot count, then for each slot a used mark followed by that component's
    // fields.
    w.Write_Word(1);  // one slot
    w.Write_Word(1);  // used
    w.Write_Word(c.index);
    for (const std::string* s :
         {&c.class_name, &c.name, &c.description, &c.allowed_vehicle_types, &c.model_file}) {
        w.Write_String(*s);
    }
    w.Write_Word(c.picture_index);
    w.Write_String(c.placement_locations);
    w.Write_Byte(c.repair_priority);
    w.Write_Word(c.tonnage_space_taken);
    w.Write_Word(c.tonnage_structure);
    w.Write_Float(c.damage);
    w.Write_Boolean(c.store_goods);
    w.Write_Word(c.level);
    w.Write_Integer(c.event_id);
    w.Write_Integer(c.credit_value);
    w.Write_Boolean(c.illegal_cargo);
    // These two strings fill a position in the older layout. The loaded component equals c without
    // them, so the reader passes over them.
    w.Write_String("old text one");
    w.Write_String("old text two");
    w.Write_String(c.sound_file);
    w.Write_Integer(c.energy_consumption);
    w.Write_Byte(static_cast<uint8_t>(c.weapon_type));
    for (bool target : c.weapon_targets) {
        w.Write_Boolean(target);
    }
    w.Write_Float(c.damage_at_level);
    w.Write_Float(c.damage_decrease_per_10);
    w.Write_Float(c.maximum_range);
    w.Write_Byte(static_cast<uint8_t>(c.damage_type));
    w.Write_Integer(c.reload_time);
    w.Write_String(c.display_effect);
    w.Write_String(c.explosion_effect);
    w.Write_3D_Color(c.beam_color);
    w.Write_Boolean(c.autofires);
    w.Write_Float(c.mine_activation_time);
    c.requirements.Write(w);
    c.effects.Write(w);
    ASSERT_TRUE(w.Ok());

    TSave_Reader reader = Reader_Of(w);
    TShip_Component_List loaded;
    // At_End confirms that version 1.1 reading consumed every byte written in the older order.
    ASSERT_TRUE(loaded.Read(reader, TSave_Version{1, 1})) << reader.Error();
    EXPECT_TRUE(reader.At_End());
    TShip_Component want = c;
    want.index = 1;
    // With no restriction data in the stream, the loaded component gets no restriction and a value
    // of 0.
    want.restriction_type = TRestriction_Type::None;
    want.restriction_value = 0;
    EXPECT_EQ(*loaded.Get_Component(1), want);
}

TEST(ComponentSave, ADamagedStreamLeavesTheRegistryEmpty) {
    TShip_Component_List registry;
    registry.Add_Component(Full_Component());
    registry.Add_Component(Full_Component());
    TSave_Writer writer;
    writer.Begin_Write_Stream(2);
    registry.Write(writer);
    std::string bytes = writer.Take_Bytes();
    // Every cut short of the whole stream fails cleanly.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        TSave_Reader reader(bytes.substr(0, cut), "cut");
        reader.Begin_Read_Stream();
        TShip_Component_List loaded;
        EXPECT_FALSE(loaded.Read(reader, TSave_Version::Current())) << cut;
        EXPECT_EQ(loaded.Component_Count(), 0) << cut;
    }
}

TEST(ComponentSave, ACountLargerThanTheFileFails) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    // The count claims 65535 slots, but only one slot mark follows.
    writer.Write_Word(65535);
    writer.Write_Word(0);
    TSave_Reader reader = Reader_Of(writer);
    TShip_Component_List loaded;
    EXPECT_FALSE(loaded.Read(reader, TSave_Version::Current()));
    EXPECT_EQ(loaded.Component_Count(), 0);
}

TEST(ComponentSave, ASlotMarkNeitherZeroNorOneFails) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    writer.Write_Word(2);
    writer.Write_Word(0);
    // The slot mark 2 is neither "empty" (0) nor "used" (1), so the read is rejected.
    writer.Write_Word(2);
    TSave_Reader reader = Reader_Of(writer);
    TShip_Component_List loaded;
    EXPECT_FALSE(loaded.Read(reader, TSave_Version::Current()));
    EXPECT_EQ(loaded.Component_Count(), 0);
}

TEST(ComponentSave, NotANumberDamageLoadsAsNone) {
    TShip_Component c = Full_Component();
    c.damage = std::numeric_limits<double>::quiet_NaN();
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    c.Write(writer);
    TSave_Reader reader = Reader_Of(writer);
    TShip_Component loaded;
    ASSERT_TRUE(loaded.Read(reader, TSave_Version::Current()));
    // A NaN written as damage is read back as 0.
    EXPECT_EQ(loaded.damage, 0.0);
}

TEST(ComponentSave, EffectAndRequirementListsRoundTrip) {
    TEffect_List effects;
    effects.Add_Effect({TEffect_Type::Propulsion_Base, 1.25, 0.025});
    // An effect type with no named value and a large figure round-trip unchanged.
    effects.Add_Effect({static_cast<TEffect_Type>(200), -3, 1e9});  // any stored number survives
    TRequirements requirements;
    requirements.Add_Requirement({TRequirement_Type::Hull_Required, -7, TModifier_Type::Percent, 65535});
    TSave_Writer writer;
    writer.Begin_Write_Stream(9);
    effects.Write(writer);
    requirements.Write(writer);
    TSave_Reader reader = Reader_Of(writer);
    TEffect_List effects_read;
    TRequirements requirements_read;
    ASSERT_TRUE(effects_read.Read(reader));
    ASSERT_TRUE(requirements_read.Read(reader));
    EXPECT_EQ(effects_read, effects);
    EXPECT_EQ(requirements_read, requirements);
}

TEST(ComponentSave, RequirementListsOfDifferentLengthsFail) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(3);
    TbyteList two;
    two.Add(1);
    two.Add(2);
    TLongintList one;
    one.Add(5);
    TWordList words;
    // Requirements are read as four lists. Here their lengths are 2, 1, 2 and 0, and because they
    // disagree, Read fails and leaves no requirements.
    writer.Write_Byte_List(two);
    writer.Write_Integer_List(one);
    writer.Write_Byte_List(two);
    writer.Write_Word_List(words);
    TSave_Reader reader = Reader_Of(writer);
    TRequirements read;
    EXPECT_FALSE(read.Read(reader));
    EXPECT_EQ(read.Requirement_Count(), 0);
}
