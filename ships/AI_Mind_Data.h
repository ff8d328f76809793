#pragma once
#include <cstdint>
#include <string>

class TSave_Writer;
class TSave_Reader;

// The movement types a mind's state can have; 0 = none.
inline constexpr uint8_t kLast_AI_Movement_Type = 9;

// The pilot's memory of a computer ship: which AI type of the campaign's script it runs, which state
// it is in and for how long, and where its flight pattern has got to. Owned by its ship and saved
// with it; the script that gives these indexes their meaning, and the thinking that changes them,
// belong to the pilot.
class TAI_Mind {
public:
    TAI_Mind() = default;
    // A fresh mind for a system of this width and height (destinations are kept within 0 ... limit).
    TAI_Mind(int32_t system_width, int32_t system_height) : x_limit(system_width), y_limit(system_height) {}

    std::string ai_name;         // the AI type in use; empty at creation
    uint16_t ai_type = 0;        // its index in the script; 0 = none
    uint16_t state = 0;          // the current state in the AI type; 0 = none
    int32_t x_limit = 0;         // the system's width
    int32_t y_limit = 0;         // the system's height
    uint8_t movement = 0;        // the current state's movement type; 0 = none
    uint16_t pattern = 0;        // the pattern flown in a Pattern state
    std::string pattern_name;    // its name; empty when none
    uint16_t pattern_point = 0;  // the pattern point flown to
    double minimum_distance = 0.0;
    double maximum_distance = 0.0;
    int32_t state_timer = 0;   // ms left in the current state
    int32_t random_timer = 0;  // ms since the last random point
    double last_pattern_x = 0.0;
    double last_pattern_y = 0.0;
    double previous_x = 0.0;  // the ship's position at the last step
    double previous_y = 0.0;

    friend bool operator==(const TAI_Mind&, const TAI_Mind&) = default;

    // Save record: string AI name; word AI type; word state; int x limit; int y limit; word
    // movement; word pattern; string pattern name; word pattern point; reals minimum and maximum
    // distance; int state timer; int random timer; reals last pattern destination x, y and previous
    // x, y.
    void Write(TSave_Writer& writer) const;
    // Reads a record written by Write. False, with the reason in the reader, on a damaged stream, a
    // negative system size, a movement type above 9 or a distance or position that is not a finite
    // number; the mind is then unspecified and must be dropped with its ship.
    bool Read(TSave_Reader& reader);
};
