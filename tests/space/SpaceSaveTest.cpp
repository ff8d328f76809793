/*
 * Checks that a space object list saves and loads intact. A list is written with TSave_Writer and
 * read back through a factory that builds each object from its kind, then compared field by field.
 * Records built by hand check that bad headers and bad objects fail the load, report through the
 * reader's error, and leave the list empty but usable. Further tests cover older saves with empty
 * slots, streams cut short at every length, a load refused while Update_All runs, and which kinds
 * and creators the factory accepts.
 */
#include "tests/support/TestObjects.h"

#include "foundation/Io.h"
#include "space/LightSink.h"
#include "space/SpaceObjectFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A test object with a record of its own after the base record, which remembers what loading did.
class TSaved_Object : public TTest_Object {
public:
    // Ships pass 1 as the base's second argument and every other kind passes 6.
    explicit TSaved_Object(uint8_t kind) : TTest_Object(kind, kind == kKind_Ship ? 1 : 6) {}
    // The round-trip test expects Load_Visual to receive exactly this path after a load.
    std::string Get_Model_File() const override { return "xfiles\\" + cargo; }
    // Writes the base record first, then payload and cargo in the order Read takes them. The
    // result is the writer's state, so any failed write makes this return false.
    bool Write(TSave_Writer& writer) const override {
        TTest_Object::Write(writer);
        writer.Write_Integer(payload);
        writer.Write_String(cargo);
        return writer.Ok();
    }
    // Returns at once if the base record fails, so a broken base never reaches the extra fields.
    bool Read(TSave_Reader& reader) override {
        if (!TTest_Object::Read(reader)) {
            return false;
        }
        payload = reader.Read_Integer();
        cargo = reader.Read_String();
        return reader.Ok() && payload >= 0;  // a negative payload stands for a record the class rejects
    }
    // Keeps the model only when asked to load, so a test can tell a loaded visual from a skipped
    // one.
    void Load_Visual(const std::string& model, const std::string&, bool load, const std::string&) override {
        loaded_model = load ? model : "";
    }

    int32_t payload = 0;
    std::string cargo;
    std::string loaded_model;
};

// Registers only planet, ship and cargo, so the bad-record cases can use a real but unregistered
// kind such as kKind_Beam. Each creator captures its own kind, so every object it makes reports
// that kind.
TSpace_Object_Factory Test_Factory() {
    TSpace_Object_Factory factory;
    for (uint8_t kind : {kKind_Planet, kKind_Ship, kKind_Cargo}) {
        factory.Register(kind, [kind] { return std::make_unique<TSaved_Object>(kind); });
    }
    return factory;
}

// Failures are recorded with EXPECT rather than ASSERT, so the bytes are still returned and the
// caller goes on.
std::string Write_List(const TSpace_Object_List& list) {
    TSave_Writer writer;
    writer.Begin_Write_Stream(3);
    EXPECT_TRUE(list.Write(writer));
    EXPECT_TRUE(writer.Ok()) << writer.Error();
    return writer.Bytes();
}

// Stores every position passed to Move_Scene_Light, so a test can count the moves and check each
// place.
class RecordingLight : public LightSink {
public:
    void Move_Scene_Light(const TVector& position) override { moves.push_back(position); }
    std::vector<TVector> moves;
};

// Builds five objects with distinct values in each field, kills and purges some, saves, loads into
// a fresh list and compares slot by slot.
TEST(SpaceSave, AListReadsBackAsItWasWritten) {
    const TSpace_Object_Factory factory = Test_Factory();
    TSpace_Object_List list;
    ASSERT_TRUE(list.Setup_Map(1000, 800));
    for (int i = 0; i < 5; ++i) {
        // Even i gives planets and odd i gives ships, so the list mixes two classes under ids 1 to
        // 5.
        auto object = std::make_unique<TSaved_Object>(i % 2 == 0 ? kKind_Planet : kKind_Ship);
        object->Set_Name("Object " + std::to_string(i));
        object->Set_Displayed_Name("Shown " + std::to_string(i));
        object->Set_Description(std::string(300, static_cast<char>('a' + i)));
        object->Set_Generated(i == 3);
        object->Set_Landing_Site(i == 0 ? "Harbour" : "", i == 0 ? "Images\\Harbour.jpg" : "", 12.5);
        object->Set_Position(10.25f * static_cast<float>(i), -3.5f, 0.75f);
        object->Set_Step_Accumulator(i * 3);
        object->Set_Radius(2.5 + i);
        object->payload = 100 + i;
        object->cargo = "Model" + std::to_string(i) + ".x";
        list.Add(std::move(object));
    }
    // Id 2 is removed by the purge. Id 4 is killed twice and the missing id 77 once, yet the
    // loaded kill list holds 4 only once, so neither the repeat nor the unknown id survives the
    // round trip.
    list.Kill(2);
    list.Purge();  // ids 1, 3, 4, 5; last id 5
    list.Kill(4);  // pending at the save
    list.Kill(4);
    list.Kill(77);

    const std::string bytes = Write_List(list);

    RecordingLight light;
    TSpace_Object_List loaded;
    loaded.Set_Factory(&factory);
    loaded.Set_Light_Sink(&light);
    TSave_Reader reader(bytes, "System.map");
    reader.Begin_Read_Stream();
    ASSERT_TRUE(loaded.Read(reader, "Kessel Reach")) << reader.Error();
    EXPECT_TRUE(reader.At_End());
    EXPECT_EQ(loaded.Map_Name(), "Kessel Reach");
    EXPECT_EQ(loaded.Map_Width(), 1000);
    EXPECT_EQ(loaded.Map_Height(), 800);
    // The grid is rebuilt from the loaded size: a width of 1000 gives 200 columns.
    EXPECT_EQ(loaded.Grid().Columns(), 200);
    ASSERT_EQ(light.moves.size(), 1u);
    // The scene light is moved once, to the centre of the 1000 x 800 map.
    EXPECT_EQ(light.moves[0], (TVector{500, 400, 0}));
    EXPECT_EQ(loaded.Last_Id(), 5);
    EXPECT_EQ(loaded.Kill_List(), (std::vector<uint16_t>{4}));
    EXPECT_EQ(Slot_Ids(loaded), (std::vector<uint16_t>{1, 3, 4, 5}));
    // Count is 4 after the purge, so this walks slots 1 to 4 of both lists.
    for (int32_t slot = 1; slot <= list.Count(); ++slot) {
        const auto* a = static_cast<const TSaved_Object*>(list.Get_By_Slot(slot));
        const auto* b = static_cast<const TSaved_Object*>(loaded.Get_By_Slot(slot));
        EXPECT_EQ(b->Get_Kind(), a->Get_Kind());
        EXPECT_EQ(b->Get_Id(), a->Get_Id());
        EXPECT_EQ(b->Get_Name(), a->Get_Name());
        EXPECT_EQ(b->Get_Displayed_Name(), a->Get_Displayed_Name());
        EXPECT_EQ(b->Get_Description(), a->Get_Description());
        EXPECT_EQ(b->Is_Generated(), a->Is_Generated());
        EXPECT_EQ(b->Get_Landing_Site_Name(), a->Get_Landing_Site_Name());
        EXPECT_EQ(b->Get_Landscape_Bitmap(), a->Get_Landscape_Bitmap());
        EXPECT_EQ(b->Get_Landing_Distance(), a->Get_Landing_Distance());
        EXPECT_EQ(b->Position(), a->Position());
        EXPECT_EQ(b->Step_Accumulator(), a->Step_Accumulator());
        EXPECT_EQ(b->Get_Radius(), a->Get_Radius());
        EXPECT_EQ(b->payload, a->payload);
        EXPECT_EQ(b->cargo, a->cargo);
        EXPECT_EQ(b->loaded_model, "xfiles\\" + a->cargo) << "loading loads the object's visual";
        EXPECT_EQ(b->List(), &loaded);
        EXPECT_EQ(loaded.Find(b->Get_Id()), b) << "a loaded object is found by its id";
    }
    // The purged id stays gone after loading.
    EXPECT_EQ(loaded.Find(2), nullptr);
    // New ids continue after the loaded last id.
    EXPECT_EQ(loaded.Add(std::make_unique<TSaved_Object>(kKind_Cargo)), 6);
    // The loaded list writes the same record again.
    TSpace_Object_List again;
    again.Set_Factory(&factory);
    // This reader gets no file name; the round trip still works. The count of 5 includes the cargo
    // object added above as id 6.
    TSave_Reader reread(Write_List(loaded));
    reread.Begin_Read_Stream();
    ASSERT_TRUE(again.Read(reread, "Kessel Reach")) << reread.Error();
    EXPECT_EQ(again.Count(), 5);
}

// A list that never had Setup_Map called refuses to write.
TEST(SpaceSave, AListWithoutAMapIsNotWritten) {
    TSpace_Object_List list;
    TSave_Writer writer;
    writer.Begin_Write_Stream(1);
    EXPECT_FALSE(list.Write(writer));
}

// --- Records written by hand ---

// One object record as the test class writes it.
void Write_Object(TSave_Writer& w, uint16_t kind, uint16_t id, int32_t payload = 1) {
    // The kind word comes first, and it is the value the list's error messages quote for unknown
    // kinds. Payload comes after the base fields, so a negative value makes TSaved_Object::Read
    // reject the record.
    w.Write_Word(kind);
    w.Write_Word(id);
    for (int i = 0; i < 3; ++i) {
        w.Write_String("x");
    }
    w.Write_Boolean(false);
    w.Write_String("");
    w.Write_Float(0);
    w.Write_String("");
    w.Write_Vector(TVector{1, 2, 0});
    w.Write_Integer(0);
    w.Write_Float(1);
    w.Write_Integer(payload);
    w.Write_String("m.x");
}

// Brace initialisation overrides fields in order, so {1} means one slot with the other defaults,
// and {} keeps count 2 and last id 9.
struct TList_Header {
    uint16_t count = 2;
    int32_t last_id = 9;
    int32_t width = 500;
    int32_t height = 500;
};

// The header ends with an empty word list.
void Write_Header(TSave_Writer& w, const TList_Header& h) {
    w.Write_Word(h.count);
    w.Write_Integer(h.last_id);
    w.Write_Integer(h.width);
    w.Write_Integer(h.height);
    w.Write_Word_List(TWordList{});
}

// PrintTo makes gtest show the case name instead of dumping the lambda.
struct BadCase {
    const char* name;
    std::function<void(TSave_Writer&)> write;
    const char* want_error;  // part of the reader's error
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

const BadCase kBad[] = {
    {"an unknown kind",
     [](TSave_Writer& w) {
         Write_Header(w, {});
         Write_Object(w, kKind_Planet, 1);
         // The first record is valid, so the error must name slot 2.
         Write_Object(w, 42, 2);
     },
     "unknown space object kind 42 in slot 2"},
    {"a kind beyond the last",
     [](TSave_Writer& w) {
         Write_Header(w, {1});
         // Kind 18 lies above the range; Register(18) is refused in the factory test below.
         Write_Object(w, 18, 1);
     },
     "unknown space object kind 18"},
    {"a kind the game does not register here",
     [](TSave_Writer& w) {
         Write_Header(w, {1});
         // kKind_Beam is a real kind, but Test_Factory does not register it, so it fails with the
         // same message as an unknown kind.
         Write_Object(w, kKind_Beam, 1);
     },
     "unknown space object kind 9"},
    {"id 0",
     [](TSave_Writer& w) {
         Write_Header(w, {1});
         // Ids must lie in 1 to 49999, so 0 is rejected.
         Write_Object(w, kKind_Ship, 0);
     },
     "space object id 0 in slot 1 is outside 1 to 49999"},
    {"an id in the overflow range of the grid",
     [](TSave_Writer& w) {
         Write_Header(w, {1});
         // 50003 lies above 49999.
         Write_Object(w, kKind_Ship, 50003);
     },
     "id 50003"},
    {"a duplicate id",
     [](TSave_Writer& w) {
         Write_Header(w, {});
         // Ids must rise strictly from slot to slot, so a repeat fails just like a step back.
         Write_Object(w, kKind_Ship, 5);
         Write_Object(w, kKind_Ship, 5);
     },
     "space object id 5 in slot 2 does not follow id 5"},
    {"unsorted ids",
     [](TSave_Writer& w) {
         Write_Header(w, {});
         Write_Object(w, kKind_Ship, 5);
         Write_Object(w, kKind_Planet, 3);
     },
     "id 3 in slot 2 does not follow id 5"},
    {"zero map width",
     [](TSave_Writer& w) {
         // Header {0, 0, 0, 500} means no slots, last id 0, width 0 and height 500.
         Write_Header(w, {0, 0, 0, 500});
     },
     "map size 0 x 500"},
    {"negative map height",
     [](TSave_Writer& w) {
         Write_Header(w, {0, 0, 500, -1});
     },
     "map size 500 x -1"},
    {"a huge map",
     [](TSave_Writer& w) {
         // Both sides are positive, but the size is still refused.
         Write_Header(w, {0, 0, 2147483647, 2147483647});
     },
     "is not usable"},
    {"a last id beyond 49999",
     [](TSave_Writer& w) {
         Write_Header(w, {0, 60000, 500, 500});
     },
     "last space object id 60000"},
    {"a negative last id",
     [](TSave_Writer& w) {
         Write_Header(w, {0, -1, 500, 500});
     },
     "last space object id -1"},
    {"more slots than records",
     [](TSave_Writer& w) {
         // The header promises 3 slots but the stream ends after one. An empty want_error matches
         // any message, because find("") returns 0.
         Write_Header(w, {3});
         Write_Object(w, kKind_Ship, 1);
     },
     ""},
    {"a record its class rejects",
     [](TSave_Writer& w) {
         Write_Header(w, {1});
         // A payload of -5 makes TSaved_Object::Read return false; the message reports kind 11 for
         // kKind_Cargo.
         Write_Object(w, kKind_Cargo, 1, -5);
     },
     "space object of kind 11 in slot 1 could not be read"},
};

class BadRecord : public ::testing::TestWithParam<BadCase> {};

// The list starts with a map and one ship. After the failed load it must hold neither those nor
// any read objects, and still accept rebuilding, updating and new ids from 1.
TEST_P(BadRecord, FailsTheLoadCleanlyAndLeavesAnEmptyList) {
    const BadCase& c = GetParam();
    const TSpace_Object_Factory factory = Test_Factory();
    TSave_Writer writer;
    writer.Begin_Write_Stream(4);
    c.write(writer);
    // Writing must succeed, so any failure comes from the content rather than from the writer.
    ASSERT_TRUE(writer.Ok()) << c.name;

    TSpace_Object_List list;
    list.Set_Factory(&factory);
    ASSERT_TRUE(list.Setup_Map(100, 100));
    list.Add(std::make_unique<TSaved_Object>(kKind_Ship));  // what was there before the load
    TSave_Reader reader(writer.Bytes(), "Bad.map");
    reader.Begin_Read_Stream();
    EXPECT_FALSE(list.Read(reader, "Bad")) << c.name;
    EXPECT_FALSE(reader.Ok()) << c.name << ": the error is reported through the stream";
    EXPECT_NE(reader.Error().find(c.want_error), std::string::npos) << c.name << ": " << reader.Error();
    EXPECT_EQ(list.Count(), 0) << c.name;
    EXPECT_FALSE(list.Grid().Is_Set_Up()) << c.name;
    EXPECT_EQ(list.Map_Width(), 0) << c.name;
    EXPECT_EQ(list.Last_Id(), 0) << c.name;
    EXPECT_EQ(list.Find(1), nullptr) << c.name << ": neither the old objects nor the read ones are found";
    list.Rebuild_Grid();
    list.Update_All(20);
    EXPECT_EQ(list.Add(std::make_unique<TSaved_Object>(kKind_Ship)), 1)
        << c.name << ": the list stays usable";
}
INSTANTIATE_TEST_SUITE_P(Records, BadRecord, ::testing::ValuesIn(kBad), Row_Name());

// The header declares 4 slots and last id 7. A kind word of 0 stands for an empty slot and has no
// record after it.
TEST(SpaceSave, EmptySlotsOfAnOlderSaveAreSkipped) {
    const TSpace_Object_Factory factory = Test_Factory();
    TSave_Writer writer;
    writer.Begin_Write_Stream(2);
    Write_Header(writer, {4, 7, 300, 300});
    writer.Write_Word(0);
    Write_Object(writer, kKind_Planet, 2);
    writer.Write_Word(0);
    Write_Object(writer, kKind_Ship, 7);
    TSpace_Object_List list;
    list.Set_Factory(&factory);
    TSave_Reader reader(writer.Bytes());
    reader.Begin_Read_Stream();
    ASSERT_TRUE(list.Read(reader, "Old")) << reader.Error();
    EXPECT_EQ(Slot_Ids(list), (std::vector<uint16_t>{2, 7}));
    EXPECT_EQ(list.Find(7)->Get_Kind(), kKind_Ship);
}

// Tries every prefix shorter than the full stream, including length 0. Each must fail and leave no
// objects behind.
TEST(SpaceSave, TruncatedStreamsFailAtEveryLength) {
    const TSpace_Object_Factory factory = Test_Factory();
    TSave_Writer writer;
    writer.Begin_Write_Stream(6);
    Write_Header(writer, {2, 9, 300, 300});
    Write_Object(writer, kKind_Planet, 2);
    Write_Object(writer, kKind_Ship, 9);
    const std::string bytes = writer.Bytes();
    for (size_t length = 0; length < bytes.size(); ++length) {
        TSpace_Object_List list;
        list.Set_Factory(&factory);
        TSave_Reader reader(bytes.substr(0, length));
        reader.Begin_Read_Stream();
        EXPECT_FALSE(list.Read(reader, "Cut")) << length;
        EXPECT_EQ(list.Count(), 0) << length;
    }
}

// Starts a reload from inside an object's own update. The load must fail and the list must keep
// its one object.
TEST(SpaceSave, ALoadDuringTheUpdateIsRefused) {
    const TSpace_Object_Factory factory = Test_Factory();
    TSpace_Object_List list;
    list.Set_Factory(&factory);
    ASSERT_TRUE(list.Setup_Map(300, 300));
    TTest_Object* object = Add_Object(list, kKind_Ship, 0, 0);
    const std::string bytes = Write_List(list);
    bool refused = false;
    object->on_update = [&](TTest_Object&) {
        TSave_Reader reader(bytes);
        reader.Begin_Read_Stream();
        refused = !list.Read(reader, "During");
    };
    list.Update_All(20);
    EXPECT_TRUE(refused);
    EXPECT_EQ(list.Count(), 1);
}

TEST(SpaceObjectFactory, CreatesOnlyRegisteredKindsOfTheRightClass) {
    TSpace_Object_Factory factory;
    // Kind 0, kind 18 and a null creator are all refused.
    EXPECT_FALSE(factory.Register(0, [] { return std::make_unique<TTest_Object>(); }));
    EXPECT_FALSE(factory.Register(18, [] { return std::make_unique<TTest_Object>(); }));
    EXPECT_FALSE(factory.Register(kKind_Star, nullptr));
    EXPECT_TRUE(factory.Register(kKind_Star, [] { return std::make_unique<TTest_Object>(kKind_Star, 14); }));
    // A creator registered under the wrong kind would load records as another class.
    EXPECT_TRUE(factory.Register(kKind_Mine, [] { return std::make_unique<TTest_Object>(kKind_Star, 14); }));
    ASSERT_NE(factory.Create(kKind_Star), nullptr);
    EXPECT_EQ(factory.Create(kKind_Star)->Get_Kind(), kKind_Star);
    // The creator for kKind_Mine builds a star, so Create returns null rather than an object of
    // the wrong kind.
    EXPECT_EQ(factory.Create(kKind_Mine), nullptr);
    EXPECT_EQ(factory.Create(kKind_Planet), nullptr);
    // A kind of 300 is outside the range, so nothing is created.
    EXPECT_EQ(factory.Create(300), nullptr);
}

}  // namespace
