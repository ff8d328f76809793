/*
 * Tests the component class loader and list against text files built in memory. Gun holds a
 * complete weapon record, Record alters it key by key, and File_Of wraps records in the header,
 * *BEGIN*, general record and *END* layout. Load runs the loader on that text and keeps both the
 * class list and the error lines. A table of cases checks each error line word for word and that
 * the class survives. Other tests check the parsed values, weapon scaling, lookups, and how
 * Load_Comp_Classes remembers the last good file on disk.
 */
#include "foundation/ErrorReport.h"
#include "ships/Class_Comp.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The general record, read before any component; its four per-level modifiers come back from
// Modifiers() as {12, 4, 10, 1} in this order. Every line ends in CRLF like the rest of the file.
const char* const kGeneral = "Comp Base Credit Value Mod Per Level Add Percent := 12\r\n"
                             "Comp Energy Consumption Mod Per Level Add Percent := 4\r\n"
                             "Comp Base Credit Value Mod Per Level Add Amt := 10\r\n"
                             "Comp Energy Consumption Mod Per Level Add Amt := 1\r\n";

// A complete weapon record as (key, value) in file order; cases change or drop keys.
std::vector<std::pair<std::string, std::string>> Gun() {
    // Every value here is valid, so an unchanged record loads with no errors. The type Bolt makes
    // the weapon fields required, and one effect and one requirement are listed to match their
    // counts of 1.
    return {
        {"Class Name", "Test Gun"},
        {"Name", "Test Gun Mk I"},
        {"Description", "Shoots things."},
        {"Allowed Vehicle Types", "Ship, Base"},
        {"Space Object XFile Name", ""},
        {"Picture Bitmap Index", "3"},
        {"Placement Locations", "Weapon (Light)"},
        {"Default Repair Priority", "4"},
        {"Tonnage Space Taken", "8"},
        {"Tonnage Structure", "10"},
        {"Level Minimum", "2"},
        {"Restriction Type", "None"},
        {"Restriction Value", "0"},
        {"Illegal Cargo", "No"},
        {"Event ID", "0"},
        {"Base Credit Value", "900"},
        {"Sound Filename", ""},
        {"Energy Consumption", "2"},
        {"Weapon Type", "Bolt"},
        {"Weapon Target", "Ship, Fighter"},
        {"Weapon Damage Point Blank", "6"},
        {"Weapon Damage Dec Per 10 Rng", "0.3"},
        {"Weapon Damage Inc Per Level", "0.6"},
        {"Weapon Damage Maximum Range", "80"},
        {"Weapon Damage Type", "Normal"},
        {"Weapon Reload Rate MS", "700"},
        {"Weapon Display Effect Name", "Pulse Blue"},
        {"Weapon Explosion Effect Name", "Hit A"},
        {"Weapon Beam Burn Color", "255,128,0"},
        {"Weapon Autofires", "No"},
        {"Number of Effects", "1"},
        {"Effect 1 Type", "Attack Rating"},
        {"Effect 1 Base Amount", "5"},
        {"Effect 1 Amount Per Level", "0.25"},
        {"Number of Requirements", "1"},
        {"Req 1 Type", "Level Required"},
        {"Req 1 Amount", "3"},
        {"Req 1 Per Level Modifier Type", "Number"},
        {"Req 1 Amt Per Level Modifier", "0"},
    };
}

// Changes: a value replaces the key's value (or is appended when the key is new); "<drop>"
// removes the key.
using Changes = std::map<std::string, std::string>;
// A marker value that Record never writes: a key mapped to it is left out of the record entirely.
const std::string kDrop = "<drop>";

// The first pass keeps Gun's order, replacing or omitting values; the second appends keys Gun
// lacks, in the map's sorted key order. For example, {"Weapon Type", "Mine"} plus {"Weapon Mine
// Activation Time (s)", "3"} changes the type in place and puts the activation line after the last
// requirement line.
std::string Record(const Changes& changes) {
    auto fields = Gun();
    std::string text;
    for (const auto& [key, value] : fields) {
        auto it = changes.find(key);
        if (it == changes.end()) {
            text += key + " := " + value + "\r\n";
        } else if (it->second != kDrop) {
            text += key + " := " + it->second + "\r\n";
        }
    }
    for (const auto& [key, value] : changes) {
        bool known = false;
        for (const auto& field : fields) {
            known = known || field.first == key;
        }
        if (!known && value != kDrop) {
            text += key + " := " + value + "\r\n";
        }
    }
    return text;
}

// The two lines after *BEGIN* are placeholders, and the first record after them is read as the
// general record whatever it holds (see RecordOneIsAlwaysTheGeneralRecord). The blank line after
// kGeneral ends that record; callers end each of their own records with a blank line as well.
std::string File_Of(const std::string& records) {
    return std::string("Components\r\n*BEGIN*\r\nskipped\r\nskipped\r\n") + kGeneral + "\r\n" + records +
           "*END*\r\n";
}

// Keeps the list and the error lines together so both can be checked after the loader is gone.
struct Loaded {
    TComp_Class_List list;
    std::vector<std::string> errors;
};

// Loads from a string rather than from disk. weapon_scale multiplies point-blank damage and
// maximum range only, so 2.5 turns 6 and 80 into 15 and 200.
Loaded Load(const std::string& text, double weapon_scale = 1.0) {
    Loaded loaded;
    TComp_Class_Data_File_Loader loader("ComponentClasses.txt", loaded.list);
    loader.Weapon_Scale = weapon_scale;
    loader.Load_Text(text);
    loaded.errors = loader.Errors();
    return loaded;
}

// Builds the exact missing-field error line; the record is named by its Class Name, hence the
// default "Test Gun".
std::string Missing(const std::string& field, const std::string& record = "Test Gun") {
    return "Could not find field \"" + field + "\" in record \"" + record + "\".";
}

// Builds the exact unknown-value error line for a field whose value must be one of a set of names.
std::string Unknown(const std::string& value, const std::string& field,
                    const std::string& record = "Test Gun") {
    return "Unknown value \"" + value + "\" for " + field + " in record \"" + record + "\".";
}

}  // namespace

// ---- A table of records: each change and the error lines it gives, word for word --------------

struct RecordCase {
    // Shown as the test's name when a row fails.
    const char* name;
    // Applied to Gun through Record; an empty map yields the complete record.
    Changes changes;
    // The expected error lines, in the order the loader reports them.
    std::vector<std::string> want_errors;
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
};

// Each row changes the complete record and lists the exact errors. A missing key whose value must
// be a known name (a restriction, weapon, damage, effect or requirement type) is reported twice:
// once as missing, then as an unknown empty value. Names match only in their exact case, except
// restriction None, which matches in any case. None is no damage type. A missing Class Name is
// reported under the previous record's name, "General Item Info", and later errors in that record
// name it by number, 2.
const RecordCase kRecords[] = {
    {"a complete record", {}, {}},
    {"missing name", {{"Name", kDrop}}, {Missing("Name")}},
    {"missing description", {{"Description", kDrop}}, {Missing("Description")}},
    {"missing allowed vehicles", {{"Allowed Vehicle Types", kDrop}}, {Missing("Allowed Vehicle Types")}},
    {"missing model file", {{"Space Object XFile Name", kDrop}}, {Missing("Space Object XFile Name")}},
    {"missing picture", {{"Picture Bitmap Index", kDrop}}, {Missing("Picture Bitmap Index")}},
    {"missing placement", {{"Placement Locations", kDrop}}, {Missing("Placement Locations")}},
    {"missing repair priority", {{"Default Repair Priority", kDrop}}, {Missing("Default Repair Priority")}},
    {"missing tonnage", {{"Tonnage Space Taken", kDrop}}, {Missing("Tonnage Space Taken")}},
    {"missing structure", {{"Tonnage Structure", kDrop}}, {Missing("Tonnage Structure")}},
    {"missing level minimum", {{"Level Minimum", kDrop}}, {Missing("Level Minimum")}},
    {"missing restriction type: missing, then unknown \"\"",
     {{"Restriction Type", kDrop}},
     {Missing("Restriction Type"), Unknown("", "Restriction Type")}},
    {"restriction type in the wrong case",
     {{"Restriction Type", "maximum number per ship"}},
     {Unknown("maximum number per ship", "Restriction Type")}},
    {"restriction none in any case", {{"Restriction Type", "NONE"}}, {}},
    {"missing restriction value", {{"Restriction Value", kDrop}}, {Missing("Restriction Value")}},
    {"missing illegal cargo", {{"Illegal Cargo", kDrop}}, {Missing("Illegal Cargo")}},
    {"missing event id", {{"Event ID", kDrop}}, {Missing("Event ID")}},
    {"missing price", {{"Base Credit Value", kDrop}}, {Missing("Base Credit Value")}},
    {"malformed price is silently 0", {{"Base Credit Value", "12k"}}, {}},
    {"missing sound", {{"Sound Filename", kDrop}}, {Missing("Sound Filename")}},
    {"missing energy", {{"Energy Consumption", kDrop}}, {Missing("Energy Consumption")}},
    // Not a weapon once the type is unknown: no weapon field is asked for.
    {"missing weapon type: missing, then unknown \"\"",
     {{"Weapon Type", kDrop}},
     {Missing("Weapon Type"), Unknown("", "Weapon Type")}},
    {"weapon type in the wrong case", {{"Weapon Type", "bolt"}}, {Unknown("bolt", "Weapon Type")}},
    {"missing weapon target", {{"Weapon Target", kDrop}}, {Missing("Weapon Target")}},
    {"missing point blank", {{"Weapon Damage Point Blank", kDrop}}, {Missing("Weapon Damage Point Blank")}},
    {"missing falloff", {{"Weapon Damage Dec Per 10 Rng", kDrop}}, {Missing("Weapon Damage Dec Per 10 Rng")}},
    {"missing growth", {{"Weapon Damage Inc Per Level", kDrop}}, {Missing("Weapon Damage Inc Per Level")}},
    {"missing range", {{"Weapon Damage Maximum Range", kDrop}}, {Missing("Weapon Damage Maximum Range")}},
    {"missing damage type: missing, then unknown \"\"",
     {{"Weapon Damage Type", kDrop}},
     {Missing("Weapon Damage Type"), Unknown("", "Weapon Damage Type")}},
    {"damage type in the wrong case",
     {{"Weapon Damage Type", "normal"}},
     {Unknown("normal", "Weapon Damage Type")}},
    {"damage type none is not a name",
     {{"Weapon Damage Type", "None"}},
     {Unknown("None", "Weapon Damage Type")}},
    {"missing reload", {{"Weapon Reload Rate MS", kDrop}}, {Missing("Weapon Reload Rate MS")}},
    {"missing display effect",
     {{"Weapon Display Effect Name", kDrop}},
     {Missing("Weapon Display Effect Name")}},
    {"missing explosion effect",
     {{"Weapon Explosion Effect Name", kDrop}},
     {Missing("Weapon Explosion Effect Name")}},
    {"missing beam colour", {{"Weapon Beam Burn Color", kDrop}}, {Missing("Weapon Beam Burn Color")}},
    {"missing autofires", {{"Weapon Autofires", kDrop}}, {Missing("Weapon Autofires")}},
    {"a mine needs its activation time",
     {{"Weapon Type", "Mine"}},
     {Missing("Weapon Mine Activation Time (s)")}},
    {"a mine with its activation time",
     {{"Weapon Type", "Mine"}, {"Weapon Mine Activation Time (s)", "3"}},
     {}},
    {"a non-weapon asks for no weapon field",
     {{"Weapon Type", "None"},
      {"Weapon Target", kDrop},
      {"Weapon Damage Point Blank", kDrop},
      {"Weapon Damage Type", kDrop},
      {"Weapon Beam Burn Color", kDrop}},
     {}},
    {"missing effect count", {{"Number of Effects", kDrop}}, {Missing("Number of Effects")}},
    {"unknown effect type",
     {{"Effect 1 Type", "Attack rating"}},
     {Unknown("Attack rating", "Effect 1 Type")}},
    {"missing effect type: missing, then unknown \"\"",
     {{"Effect 1 Type", kDrop}},
     {Missing("Effect 1 Type"), Unknown("", "Effect 1 Type")}},
    {"missing effect amount", {{"Effect 1 Base Amount", kDrop}}, {Missing("Effect 1 Base Amount")}},
    {"missing effect growth", {{"Effect 1 Amount Per Level", kDrop}}, {Missing("Effect 1 Amount Per Level")}},
    {"an effect counted but not given",
     {{"Number of Effects", "2"}},
     {Missing("Effect 2 Type"), Unknown("", "Effect 2 Type")}},
    {"missing requirement count", {{"Number of Requirements", kDrop}}, {Missing("Number of Requirements")}},
    {"unknown requirement type", {{"Req 1 Type", "Level"}}, {Unknown("Level", "Req 1 Type")}},
    {"missing requirement amount", {{"Req 1 Amount", kDrop}}, {Missing("Req 1 Amount")}},
    {"unknown modifier type",
     {{"Req 1 Per Level Modifier Type", "percent"}},
     {Unknown("percent", "Req 1 Per Level Modifier Type")}},
    {"missing modifier growth",
     {{"Req 1 Amt Per Level Modifier", kDrop}},
     {Missing("Req 1 Amt Per Level Modifier")}},
    // Without a class name the record keeps the general record's name, then has none.
    {"missing class name",
     {{"Class Name", kDrop}, {"Name", kDrop}},
     {"Could not find field \"Class Name\" in record \"General Item Info\".",
      "Could not find field \"Name\" in record 2."}},
};

class CompClassRecord : public ::testing::TestWithParam<RecordCase> {};

// Each row is loaded as the only component. The class is still counted when errors are reported,
// so none of these problems drops the record.
TEST_P(CompClassRecord, ReportsEachProblemWordForWordAndKeepsTheClass) {
    const RecordCase& c = GetParam();
    // The trailing CRLF adds the blank line that ends the record before *END*.
    Loaded loaded = Load(File_Of(Record(c.changes) + "\r\n"));
    EXPECT_EQ(loaded.errors, c.want_errors) << c.name;
    EXPECT_EQ(loaded.list.Comp_Class_Count(), 1) << c.name;  // the record is still used
}
INSTANTIATE_TEST_SUITE_P(Components, CompClassRecord, ::testing::ValuesIn(kRecords), Row_Name());

// ---- The values read ---------------------------------------------------------------------------

TEST(CompClassLoader, ReadsEveryFieldOfAWeapon) {
    // Overrides the values whose Gun defaults would hide the parsing. Illegal Cargo "yes" and
    // Weapon Autofires "TRUE" both read as true, so case does not matter for these yes/no values.
    Loaded loaded = Load(File_Of(Record({{"Restriction Type", "Maximum Number Per Ship"},
                                         {"Restriction Value", "2"},
                                         {"Illegal Cargo", "yes"},
                                         {"Event ID", "60001"},
                                         {"Sound Filename", "Sounds\\Gun.wav"},
                                         {"Space Object XFile Name", "Mine 1"},
                                         {"Weapon Autofires", "TRUE"}}) +
                                 "\r\n"));
    ASSERT_TRUE(loaded.errors.empty());
    // Comes from the general record, not from a component.
    EXPECT_EQ(loaded.list.Modifiers(), (TComp_Level_Modifiers{12, 4, 10, 1}));
    // Classes are numbered from 1, and the general record is not one of them.
    const TComp_Class* c = loaded.list.Get_Comp_Class(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->index, 1);
    EXPECT_EQ(c->class_name, "Test Gun");
    EXPECT_EQ(c->name, "Test Gun Mk I");
    EXPECT_EQ(c->description, "Shoots things.");
    EXPECT_EQ(c->allowed_vehicle_types, "Ship, Base");
    EXPECT_EQ(c->model_file, "Mine 1");
    EXPECT_EQ(c->picture_index, 3);
    EXPECT_EQ(c->placement_locations, "Weapon (Light)");
    EXPECT_EQ(c->default_repair_priority, 4);
    EXPECT_EQ(c->tonnage_space_taken, 8);
    EXPECT_EQ(c->tonnage_structure, 10);
    EXPECT_EQ(c->level_minimum, 2);
    EXPECT_EQ(c->restriction_type, TRestriction_Type::Maximum_Number_Per_Ship);
    EXPECT_EQ(c->restriction_value, 2);
    EXPECT_TRUE(c->illegal_cargo);
    EXPECT_EQ(c->event_id, 60001);
    EXPECT_EQ(c->base_credit_value, 900);
    EXPECT_EQ(c->sound_file, "Sounds\\Gun.wav");
    EXPECT_EQ(c->energy_consumption, 2);
    EXPECT_EQ(c->weapon_type, TWeapon_Type::Bolt);
    EXPECT_TRUE(c->Targets(TSpace_Object_Type::Ship));
    EXPECT_TRUE(c->Targets(TSpace_Object_Type::Fighter));
    // The target list "Ship, Fighter" names no Base, so bases are not targets.
    EXPECT_FALSE(c->Targets(TSpace_Object_Type::Base));
    EXPECT_DOUBLE_EQ(c->damage_point_blank, 6);
    EXPECT_DOUBLE_EQ(c->damage_decrease_per_10, 0.3);
    EXPECT_DOUBLE_EQ(c->damage_increase_per_level, 0.6);
    EXPECT_DOUBLE_EQ(c->maximum_range, 80);
    EXPECT_EQ(c->damage_type, TDamage_Type::Normal);
    EXPECT_EQ(c->reload_time, 700);
    EXPECT_EQ(c->display_effect, "Pulse Blue");
    EXPECT_EQ(c->explosion_effect, "Hit A");
    // "255,128,0" packs as 255 << 16 | 128 << 8 | 0 = 0xFF8000.
    EXPECT_EQ(c->beam_color, 0xFF8000u);  // red in bits 16 to 23
    EXPECT_TRUE(c->autofires);
    // Entries are numbered from 1, like the "Effect 1" keys they come from.
    ASSERT_EQ(c->effects.Effect_Count(), 1);
    EXPECT_EQ(*c->effects.Entry(1), (TEffect_Entry{TEffect_Type::Attack_Rating, 5, 0.25}));
    ASSERT_EQ(c->requirements.Requirement_Count(), 1);
    EXPECT_EQ(*c->requirements.Requirement(1),
              (TRequirement{TRequirement_Type::Level_Required, 3, TModifier_Type::Number, 0}));
}

// The missing priority is still reported (see the table), but the field gets 9 rather than 0.
TEST(CompClassLoader, MissingRepairPriorityIsNine) {
    Loaded loaded = Load(File_Of(Record({{"Default Repair Priority", kDrop}}) + "\r\n"));
    EXPECT_EQ(loaded.list.Get_Comp_Class(1)->default_repair_priority, 9);
}

// Target names are matched regardless of case and as parts of the text, so "RING EXPLOSION" also
// counts as Explosion.
TEST(CompClassLoader, WeaponTargetNamesAreFoundAnywhere) {
    Loaded loaded = Load(File_Of(Record({{"Weapon Target", "ship, RING EXPLOSION"}}) + "\r\n"));
    const TComp_Class* c = loaded.list.Get_Comp_Class(1);
    EXPECT_TRUE(c->Targets(TSpace_Object_Type::Ship));
    EXPECT_TRUE(c->Targets(TSpace_Object_Type::Ring_Explosion));
    EXPECT_TRUE(c->Targets(TSpace_Object_Type::Explosion));  // inside "Ring Explosion"
    EXPECT_FALSE(c->Targets(TSpace_Object_Type::Fighter));
}

// 6 × 2.5 = 15 and 80 × 2.5 = 200, while the per-level and per-10 rates stay as written.
TEST(CompClassLoader, WeaponScaleMultipliesDamageAndRangeOnly) {
    Loaded loaded = Load(File_Of(Record({}) + "\r\n"), 2.5);
    const TComp_Class* c = loaded.list.Get_Comp_Class(1);
    EXPECT_DOUBLE_EQ(c->damage_point_blank, 15);
    EXPECT_DOUBLE_EQ(c->maximum_range, 200);
    EXPECT_DOUBLE_EQ(c->damage_increase_per_level, 0.6);
    EXPECT_DOUBLE_EQ(c->damage_decrease_per_10, 0.3);
}

// An unknown effect type still takes its slot, as a default entry whose amounts are not read. The
// next effect therefore stays at index 2, and the unknown name is the only error.
TEST(CompClassLoader, AnUnknownEffectKeepsItsPlace) {
    Loaded loaded = Load(File_Of(Record({{"Number of Effects", "2"},
                                         {"Effect 1 Type", "Warp Speed"},
                                         {"Effect 2 Type", "Energy Maximum"},
                                         {"Effect 2 Base Amount", "80"},
                                         {"Effect 2 Amount Per Level", "4"}}) +
                                 "\r\n"));
    EXPECT_EQ(loaded.errors, std::vector<std::string>{Unknown("Warp Speed", "Effect 1 Type")});
    const TComp_Class* c = loaded.list.Get_Comp_Class(1);
    ASSERT_EQ(c->effects.Effect_Count(), 2);
    EXPECT_EQ(*c->effects.Entry(1), TEffect_Entry{});  // inert, amounts not read
    EXPECT_EQ(*c->effects.Entry(2), (TEffect_Entry{TEffect_Type::Energy_Maximum, 80, 4}));
}

// Requirement 2 has an unknown modifier type, so it is reported and dropped. Requirement 3 moves
// up to index 2, leaving no empty slot. Requirement 1 keeps Gun's amount and modifier lines.
TEST(CompClassLoader, ABadRequirementIsDroppedAndTheListHasNoGaps) {
    Loaded loaded = Load(File_Of(Record({{"Number of Requirements", "3"},
                                         {"Req 1 Type", "Level Required"},
                                         {"Req 2 Type", "Hull Required"},
                                         {"Req 2 Amount", "200"},
                                         {"Req 2 Per Level Modifier Type", "Sometimes"},
                                         {"Req 2 Amt Per Level Modifier", "1"},
                                         {"Req 3 Type", "Energy Required"},
                                         {"Req 3 Amount", "80"},
                                         {"Req 3 Per Level Modifier Type", "Percent"},
                                         {"Req 3 Amt Per Level Modifier", "10"}}) +
                                 "\r\n"));
    EXPECT_EQ(loaded.errors, std::vector<std::string>{Unknown("Sometimes", "Req 2 Per Level Modifier Type")});
    const TComp_Class* c = loaded.list.Get_Comp_Class(1);
    ASSERT_EQ(c->requirements.Requirement_Count(), 2);
    EXPECT_EQ(c->requirements.Requirement(2)->type, TRequirement_Type::Energy_Required);
    EXPECT_EQ(c->requirements.Requirement(2)->modifier_type, TModifier_Type::Percent);
}

// A count of 65535 is cut to the number of lines in the record, here 2, so only two effects are
// looked for. The missing effect fields also produce error lines, which is why the cap message is
// searched for rather than compared as the whole list.
TEST(CompClassLoader, AHostileCountIsCutToTheRecord) {
    Loaded loaded = Load(File_Of("Class Name := Greedy\r\nNumber of Effects := 65535\r\n\r\n"));
    const TComp_Class* c = loaded.list.Get_Comp_Class(1);
    ASSERT_NE(c, nullptr);
    // The record has 2 lines, so at most 2 effects are looked for.
    EXPECT_EQ(c->effects.Effect_Count(), 2);
    bool reported = false;
    for (const std::string& line : loaded.errors) {
        reported = reported ||
                   line == "The count 65535 of \"Number of Effects\" in record \"Greedy\" is more than the "
                           "record can hold; only the first 2 are read.";
    }
    EXPECT_TRUE(reported);
}

// Here the two blank lines after *BEGIN* are the placeholders, so the first complete Record is
// read as the general record. Only its four missing modifiers are reported, and its component keys
// are neither used nor reported. That leaves "Second" as class 1.
TEST(CompClassLoader, RecordOneIsAlwaysTheGeneralRecord) {
    Loaded loaded;
    TComp_Class_Data_File_Loader loader("ComponentClasses.txt", loaded.list);
    loader.Load_Text("x\r\n*BEGIN*\r\n\r\n\r\n" + Record({}) + "\r\n" + Record({{"Class Name", "Second"}}) +
                     "\r\n*END*\r\n");
    const std::vector<std::string> want = {
        Missing("Comp Base Credit Value Mod Per Level Add Percent", "General Item Info"),
        Missing("Comp Energy Consumption Mod Per Level Add Percent", "General Item Info"),
        Missing("Comp Base Credit Value Mod Per Level Add Amt", "General Item Info"),
        Missing("Comp Energy Consumption Mod Per Level Add Amt", "General Item Info"),
    };
    EXPECT_EQ(loader.Errors(), want);
    ASSERT_EQ(loaded.list.Comp_Class_Count(), 1);  // the first component is lost
    EXPECT_EQ(loaded.list.Get_Comp_Class(1)->class_name, "Second");
}

// Add_Comp_Class returns the new class's index, counting from 1, and sets that index on the class;
// 0 and indexes past the end give null. Pick_Comp_Class compares class names regardless of case.
// Given a random generator, it chooses among classes that share a name: 400 picks with seed 5 must
// give each of the two more than 140.
TEST(CompClassList, LookupsAndPickingByClassName) {
    TComp_Class_List list;
    TComp_Class a;
    a.class_name = "Ward Shield";
    a.name = "first";
    TComp_Class b = a;
    b.name = "second";
    TComp_Class other;
    other.class_name = "Plate Armor";
    EXPECT_EQ(list.Add_Comp_Class(a), 1);
    EXPECT_EQ(list.Add_Comp_Class(other), 2);
    EXPECT_EQ(list.Add_Comp_Class(b), 3);
    EXPECT_EQ(list.Get_Comp_Class(0), nullptr);
    EXPECT_EQ(list.Get_Comp_Class(4), nullptr);
    EXPECT_EQ(list.Get_Comp_Class(2)->index, 2);
    EXPECT_EQ(list.Pick_Comp_Class("Nothing"), nullptr);
    EXPECT_EQ(list.Pick_Comp_Class("plate ARMOR")->index, 2);
    TRandom_Generator random(5);
    int first = 0;
    int second = 0;
    for (int i = 0; i < 400; ++i) {
        const TComp_Class* pick = list.Pick_Comp_Class("WARD SHIELD", random);
        ASSERT_NE(pick, nullptr);
        (pick->name == "first" ? first : second)++;
    }
    EXPECT_GT(first, 140);  // about half each
    EXPECT_GT(second, 140);
}

// ---- The owner's load routine and its memory of the last file ----------------------------------

class CompClassFiles : public ::testing::Test {
protected:
    // Builds a folder name from the random seed and the test name so that tests do not share
    // files; TearDown deletes the folder.
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("orvane_comp_classes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        // Binary mode writes the CRLF line ends exactly as built.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder_;
};

// Load_Comp_Classes remembers the path and weapon scale of its last good load. The same pair
// returns true without reading the file again, even though it has changed. A new scale reads it
// again: 6 × 2 = 12.
TEST_F(CompClassFiles, TheSameGoodFileIsNotLoadedTwice) {
    const auto good = Write("good.txt", File_Of(Record({}) + "\r\n"));
    TComp_Class_List list;
    // A good load empties the list, so "stale" must be gone afterwards.
    std::vector<std::string> errors = {"stale"};
    ASSERT_TRUE(list.Load_Comp_Classes(good, &errors, 1.0));
    EXPECT_TRUE(errors.empty());
    Write("good.txt", File_Of(Record({{"Class Name", "Changed"}}) + "\r\n"));
    EXPECT_TRUE(list.Load_Comp_Classes(good, &errors, 1.0));
    EXPECT_EQ(list.Get_Comp_Class(1)->class_name, "Test Gun");  // kept, not read again
    // Another weapon scale needs the file read again.
    EXPECT_TRUE(list.Load_Comp_Classes(good, &errors, 2.0));
    EXPECT_EQ(list.Get_Comp_Class(1)->class_name, "Changed");
    EXPECT_DOUBLE_EQ(list.Get_Comp_Class(1)->damage_point_blank, 12);
}

// A failed load returns false but keeps the records read before the error, so "Broken" is class 1,
// and it records b as the file name. It is not taken for a good load: asking for a reads a again,
// and b is read again each time. Each failure replaces the error lines rather than adding to them,
// so there is still only one.
TEST_F(CompClassFiles, AFailedLoadIsNotTakenForTheGoodFile) {
    const auto a = Write("a.txt", File_Of(Record({}) + "\r\n"));
    const auto b = Write("b.txt", File_Of(Record({{"Class Name", "Broken"}, {"Name", kDrop}}) + "\r\n"));
    TComp_Class_List list;
    std::vector<std::string> errors;
    ASSERT_TRUE(list.Load_Comp_Classes(a, &errors, 1.0));
    EXPECT_FALSE(list.Load_Comp_Classes(b, &errors, 1.0));
    EXPECT_EQ(errors, std::vector<std::string>{Missing("Name", "Broken")});
    EXPECT_EQ(list.Get_Comp_Class(1)->class_name, "Broken");  // records before the error stay
    EXPECT_EQ(list.File_Name(), b);
    // Asking for A again loads A, not B's partial classes.
    EXPECT_TRUE(list.Load_Comp_Classes(a, &errors, 1.0));
    EXPECT_EQ(list.Get_Comp_Class(1)->class_name, "Test Gun");
    // A failed file is tried again each time.
    EXPECT_FALSE(list.Load_Comp_Classes(b, &errors, 1.0));
    EXPECT_FALSE(list.Load_Comp_Classes(b, &errors, 1.0));
    EXPECT_EQ(errors.size(), 1u);
}

// With a null error list, the lines go to the current error reporter as one report with a header,
// the file name and the lines. TScoped_Error_Reporter installs the recording reporter for this
// scope.
TEST_F(CompClassFiles, WithoutAnErrorListTheReportIsShown) {
    const auto b = Write("b.txt", File_Of(Record({{"Name", kDrop}}) + "\r\n"));
    TRecording_Error_Reporter reporter;
    TScoped_Error_Reporter scope(reporter);
    TComp_Class_List list;
    EXPECT_FALSE(list.Load_Comp_Classes(b, nullptr, 1.0));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].header, "Item Class Data File Errors: ");
    EXPECT_EQ(reporter.reports[0].file_name, b.string());
    EXPECT_EQ(reporter.reports[0].errors, std::vector<std::string>{Missing("Name")});
}

// A file that cannot be opened gives false and one error line naming its path.
TEST_F(CompClassFiles, AMissingFileCannotBeLoaded) {
    TComp_Class_List list;
    std::vector<std::string> errors;
    const auto missing = folder_ / "none.txt";
    EXPECT_FALSE(list.Load_Comp_Classes(missing, &errors, 1.0));
    EXPECT_EQ(errors, std::vector<std::string>{"Unable to load data file: \"" + missing.string() + "\"."});
}
