#pragma once
#include <string>

// Names the rows of a table test after their `name` field, so that test lists, ctest and failure
// lines show "Damage/TakeHit.SplitsTheHit.../normal_with_no_shields_armor_10_then_40_less_10_inside_1"
// instead of a bare index:
//   INSTANTIATE_TEST_SUITE_P(Flight, TurnToward, ::testing::ValuesIn(kTurns), Row_Name());
// Every run of characters other than letters and digits becomes one underscore, and the row's
// index ends the name, so two rows whose names differ only in punctuation stay apart.
// A case struct given this generator also prints its name for GetParam(), e.g.
//   friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
struct Row_Name {
    template <class Info> std::string operator()(const Info& info) const {
        std::string name;
        bool gap = false;
        for (const char* p = info.param.name; *p != 0; ++p) {
            const bool word =
                (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
            if (!word) {
                gap = true;
                continue;
            }
            if (gap && !name.empty()) {
                name += '_';
            }
            gap = false;
            name += *p;
        }
        if (!name.empty()) {
            name += '_';
        }
        return name + std::to_string(info.index);
    }
};
