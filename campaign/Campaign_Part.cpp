/*
 * Writes and reads the empty records of campaign parts whose owners are not installed. For each
 * kind, Write emits zero counts and the counters it keeps. Read requires every count to be zero
 * and keeps the counters it reads; on failure it calls Clear, so the part is left as in a new
 * campaign. Name gives the word used in the failure message.
 */
#include "campaign/Campaign_Part.h"

namespace {

// Each empty list is a single word 0, its count: Quadrant_Map writes two and Speech eight.
void Write_Empty_Lists(TSave_Writer& writer, int count) {
    for (int i = 0; i < count; ++i) {
        writer.Write_Word(0);
    }
}

}  // namespace

std::string TEmpty_Campaign_Part::Name() const {
    switch (kind_) {
    case TEmpty_Campaign_Part_Kind::Missions:
        return "missions";
    case TEmpty_Campaign_Part_Kind::Events:
        return "events";
    case TEmpty_Campaign_Part_Kind::Quadrant_Map:
        return "quadrant map";
    case TEmpty_Campaign_Part_Kind::Preset_Models:
        return "preset models";
    case TEmpty_Campaign_Part_Kind::Speech:
        return "speech";
    case TEmpty_Campaign_Part_Kind::Specific_Jobs:
        return "specific jobs";
    }
    // Reached only for a value outside the enumerators, since every kind returns above.
    return "part";
}

void TEmpty_Campaign_Part::Write(TSave_Writer& writer) const {
    switch (kind_) {
    case TEmpty_Campaign_Part_Kind::Missions:
        writer.Write_Word(0);
        writer.Write_Integer(counters_[0]);
        break;
    case TEmpty_Campaign_Part_Kind::Events:
        writer.Write_Word(0);
        // Read takes each of these two empty lists as one count word, which is why expect_empty(3)
        // covers the word above and both lists.
        writer.Write_String_List({});
        writer.Write_String_List({});
        writer.Write_Integer(counters_[0]);
        writer.Write_Integer(counters_[1]);
        break;
    case TEmpty_Campaign_Part_Kind::Quadrant_Map:
        Write_Empty_Lists(writer, 2);
        break;
    case TEmpty_Campaign_Part_Kind::Preset_Models:
    case TEmpty_Campaign_Part_Kind::Specific_Jobs:
        writer.Write_Word(0);
        break;
    case TEmpty_Campaign_Part_Kind::Speech:
        Write_Empty_Lists(writer, 8);
        break;
    }
}

bool TEmpty_Campaign_Part::Read(TSave_Reader& reader) {
    // Every count of an empty part is a word 0; the counters that follow may hold any value.
    auto expect_empty = [&](int count) {
        for (int i = 0; i < count && reader.Ok(); ++i) {
            // Ok is checked after the read, so a stream that ran short keeps its own failure
            // instead of being reported as content.
            if (reader.Read_Word() != 0 && reader.Ok()) {
                reader.Fail("the campaign's " + Name() + " hold content this game cannot keep");
            }
        }
    };
    switch (kind_) {
    case TEmpty_Campaign_Part_Kind::Missions:
        expect_empty(1);
        counters_[0] = reader.Read_Integer();
        break;
    case TEmpty_Campaign_Part_Kind::Events:
        expect_empty(3);
        counters_[0] = reader.Read_Integer();
        counters_[1] = reader.Read_Integer();
        break;
    case TEmpty_Campaign_Part_Kind::Quadrant_Map:
        expect_empty(2);
        break;
    case TEmpty_Campaign_Part_Kind::Preset_Models:
    case TEmpty_Campaign_Part_Kind::Specific_Jobs:
        expect_empty(1);
        break;
    case TEmpty_Campaign_Part_Kind::Speech:
        expect_empty(8);
        break;
    }
    // A failed read resets both counters, so values half read from a damaged record are not
    // written back later.
    if (!reader.Ok()) {
        Clear();
    }
    return reader.Ok();
}

void TEmpty_Campaign_Part::Clear() {
    counters_[0] = kFirst_Counter;
    counters_[1] = kFirst_Counter;
}
