/*
 * Checks TGame_Options::Read_Game_Options and Write_Game_Options against a save record built field
 * by field with TSave_Writer. Write_By_Hand lays the record down, and Read_Back reads it for a
 * given TSave_Version. The tests cover five things. Every field must land in its place, and
 * writing then reading must give back the same bytes and options. Older versions must be read as
 * they were written, and out-of-range values must fall back to defaults. A cut record must leave
 * the options untouched.
 */
#include "foundation/GameOptions.h"
#include "foundation/Io.h"

#include <gtest/gtest.h>

namespace {

// The record's fields written one by one in the documented order, so the reader is checked
// against the layout rather than against the writer under test.
struct Record_Fields {
    // These four values vary per test, and the defaults lie inside each field's range. The member
    // order matches the brace lists in the domain test.
    uint8_t difficulty = 3;
    uint8_t radar = 2;
    uint8_t time_rate = 6;
    uint8_t readout = 2;
    bool fourth_filter = true;  // written only from version 1.04 on
};

// Everything but the Record_Fields values is fixed, with mostly distinct numbers and texts so that
// a read shifted by a field shows up. Leaving out the fourth filter mimics a file from before
// 1.04.
std::string Write_By_Hand(const Record_Fields& f) {
    TSave_Writer w;
    w.Begin_Write_Stream(4);
    w.Write_Byte(f.difficulty);
    w.Write_Word(7);          // reserved
    w.Write_Word(12);         // player level
    w.Write_String("spare");  // reserved
    w.Write_Integer(250123);  // game date
    w.Write_Integer(250100);  // map saved date
    w.Write_String("Ines Varro");
    w.Write_String("Lantern's Due");
    w.Write_String("Corvette");
    w.Write_Word(12);        // captain level
    w.Write_Integer(45210);  // experience
    w.Write_String("Commander II");
    w.Write_Byte(f.radar);
    w.Write_Byte(f.time_rate);
    w.Write_Byte(f.readout);
    w.Write_String("Second Campaign");
    w.Write_Boolean(true);  // background grid
    w.Write_Boolean(true);  // frame rate
    for (int i = 0; i < 14; ++i) {
        w.Write_Boolean(i % 3 == 0);  // debug switches
    }
    w.Write_Boolean(false);  // filters 1 to 3
    w.Write_Boolean(true);
    w.Write_Boolean(true);
    if (f.fourth_filter) {
        w.Write_Boolean(false);
    }
    w.Write_Integer(3);  // system map zoom and offsets
    w.Write_Integer(-40);
    w.Write_Integer(900);
    w.Write_Boolean(false);  // mission status toggle
    for (int i = 0; i < 10; ++i) {
        w.Write_Boolean(i % 2 == 1);  // window toggles
    }
    EXPECT_TRUE(w.Ok());
    return w.Take_Bytes();
}

// Begin_Read_Stream comes first, matching Begin_Write_Stream in the writers. ok receives
// Read_Game_Options' result when a pointer is given.
TGame_Options Read_Back(const std::string& bytes, TSave_Version version, bool* ok = nullptr) {
    TSave_Reader r(bytes, "test");
    r.Begin_Read_Stream();
    TGame_Options o;
    bool read = o.Read_Game_Options(r, version);
    if (ok) {
        *ok = read;
    }
    return o;
}

TEST(GameOptionsRecord, ReadsEveryFieldInItsPlace) {
    bool ok = false;
    TGame_Options o = Read_Back(Write_By_Hand({}), TSave_Version::Current(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(o.difficulty, 3);
    EXPECT_EQ(o.reserved_word, 7);
    EXPECT_EQ(o.player_level, 12);
    EXPECT_EQ(o.reserved_text, "spare");
    EXPECT_EQ(o.game_date, 250123);
    EXPECT_EQ(o.map_saved_date, 250100);
    EXPECT_EQ(o.captain_name, "Ines Varro");
    EXPECT_EQ(o.ship_name, "Lantern's Due");
    EXPECT_EQ(o.ship_class_text, "Corvette");
    EXPECT_EQ(o.captain_level, 12);
    EXPECT_EQ(o.captain_experience, 45210);
    EXPECT_EQ(o.captain_rank_text, "Commander II");
    EXPECT_EQ(o.radar_mode, 2);
    EXPECT_EQ(o.time_rate, 6);
    EXPECT_EQ(o.readout_mode, 2);
    EXPECT_EQ(o.next_campaign_name, "Second Campaign");
    EXPECT_TRUE(o.show_background_grid);
    EXPECT_TRUE(o.show_frame_rate);
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(o.debug_switches[i], i % 3 == 0) << i;
    }
    EXPECT_EQ(o.system_map_filters, (std::array<bool, 4>{false, true, true, false}));
    EXPECT_EQ(o.system_map_view, (std::array<int32_t, 3>{3, -40, 900}));
    EXPECT_FALSE(o.mission_status_toggle);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(o.window_toggles[i], i % 2 == 1) << i;
    }
}

// The writer must reproduce Write_By_Hand byte for byte, and the result must read back to an equal
// object. Default options must also survive the trip.
TEST(GameOptionsRecord, WriteThenReadGivesTheSameOptions) {
    TGame_Options o = Read_Back(Write_By_Hand({}), TSave_Version::Current());
    TSave_Writer w;
    w.Begin_Write_Stream(4);  // the selector of Write_By_Hand
    o.Write_Game_Options(w);
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Bytes(), Write_By_Hand({})) << "the writer lays the fields out as the record says";
    TGame_Options back = Read_Back(w.Bytes(), TSave_Version::Current());
    EXPECT_TRUE(back == o);
    TGame_Options defaults;
    TSave_Writer d;
    d.Begin_Write_Stream(1);
    defaults.Write_Game_Options(d);
    EXPECT_TRUE(Read_Back(d.Bytes(), TSave_Version::Current()) == defaults);
}

struct VersionCase {
    const char* version;
    int stored_rate;
    bool has_fourth_filter;
    int want_rate;
    bool want_fourth_filter;
};

// For versions up to 1.02 the stored rate is raised by 3 and then range-checked. For example, 2
// becomes 5, while 5 becomes 8, which lies outside 1 to 7 and gives the default 4. Versions before
// 1.04 lack the fourth filter, which stays true. The map view read after it proves that later
// fields stay aligned.
TEST(GameOptionsRecord, OlderFilesAreReadAsTheyWereWritten) {
    const VersionCase cases[] = {
        {"1.08", 2, true, 2, false},   {"1.04", 2, true, 2, false},
        {"1.03", 2, false, 2, true},  // no fourth filter: it keeps its default
        {"1.02", 2, false, 5, true},  // 1.02 and earlier: the rate read is raised by 3
        {"1.01", 4, false, 7, true},   {"1.00", 0, false, 3, true},
        {"1.02", 5, false, 4, true},    // 8 is no rate: the default
        {"1.02", 253, false, 4, true},  // would wrap in a byte: the default
        {"1.10", 3, true, 3, false},    // versions compare as numbers: 1.10 is newer than 1.04
        {"0.9", 1, false, 4, true},
    };
    for (const VersionCase& c : cases) {
        Record_Fields f;
        f.time_rate = static_cast<uint8_t>(c.stored_rate);
        f.fourth_filter = c.has_fourth_filter;
        bool ok = false;
        TGame_Options o = Read_Back(Write_By_Hand(f), TSave_Version::Parse(c.version).value(), &ok);
        ASSERT_TRUE(ok) << c.version;
        EXPECT_EQ(o.time_rate, c.want_rate) << c.version << " rate " << c.stored_rate;
        EXPECT_EQ(o.system_map_filters[3], c.want_fourth_filter) << c.version;
        EXPECT_EQ(o.system_map_view, (std::array<int32_t, 3>{3, -40, 900}))
            << c.version << ": fields stay aligned";
    }
}

struct DomainCase {
    uint8_t difficulty, radar, time_rate, readout;
    uint8_t want_difficulty, want_radar, want_time_rate, want_readout;
};

// The rows show each range and default. Difficulty runs from 1 to 4 with default 2, and radar from
// 1 to 4 with default 1. Time rate runs from 1 to 7 with default 4, and readout from 1 to 2 with
// default 1. Zero, a value just above the range and 255 all take the default.
TEST(GameOptionsRecord, ValuesOutsideTheirDomainTakeTheirDefault) {
    const DomainCase cases[] = {
        {1, 1, 1, 1, 1, 1, 1, 1}, {4, 4, 7, 2, 4, 4, 7, 2},         {0, 0, 0, 0, 2, 1, 4, 1},
        {5, 5, 8, 3, 2, 1, 4, 1}, {255, 255, 255, 255, 2, 1, 4, 1},
    };
    for (const DomainCase& c : cases) {
        bool ok = false;
        TGame_Options o = Read_Back(Write_By_Hand({c.difficulty, c.radar, c.time_rate, c.readout, true}),
                                    TSave_Version::Current(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(o.difficulty, c.want_difficulty) << int(c.difficulty);
        EXPECT_EQ(o.radar_mode, c.want_radar) << int(c.radar);
        EXPECT_EQ(o.time_rate, c.want_time_rate) << int(c.time_rate);
        EXPECT_EQ(o.readout_mode, c.want_readout) << int(c.readout);
    }
}

// The record is cut after 1, 5, half and all but one byte. Each cut must make the read fail, while
// captain_name and game_date keep their earlier values; 243700 is the game_date of a new object.
TEST(GameOptionsRecord, ADamagedRecordLeavesTheOptionsAsTheyWere) {
    std::string bytes = Write_By_Hand({});
    for (size_t cut : {size_t{1}, size_t{5}, bytes.size() / 2, bytes.size() - 1}) {
        TSave_Reader r(bytes.substr(0, cut), "cut");
        r.Begin_Read_Stream();
        TGame_Options o;
        o.captain_name = "before";
        EXPECT_FALSE(o.Read_Game_Options(r, TSave_Version::Current())) << cut;
        EXPECT_EQ(o.captain_name, "before") << cut;
        EXPECT_EQ(o.game_date, 243700) << cut;
    }
}

}  // namespace
