#pragma once
#include "foundation/MachineOptions.h"
#include "foundation/Struct.h"

#include <cstdint>
#include <string>
#include <string_view>

// The rules of the player's commands that need no game screen: which command a key runs, the
// heading a turn gives, the texts the commands show, and how a console text is read. The game
// screen (DC_Main) carries the commands out.

// The command bound to a key: the highest-numbered of the 48 bindings equal to key, or to
// key + 1000 when ctrl is held; Not_Set when none is.
TKey_Command Command_For_Key(const TMachine_Option_Values& options, int key, bool ctrl);

// A heading turned by delta radians and brought into [0, 2π); a heading that is not finite (a
// damaged save) counts as 0.
double Turned_Heading(double heading, double delta);

// "Time Rate set to 1/8X" ... "Time Rate set to 8X" for rates 1 ... 7; empty otherwise.
std::string Time_Rate_Message(int rate);
// "Radar set to entire system" ... for radar modes 1 ... 4; empty otherwise.
std::string Radar_Mode_Message(int mode);
// "Ship Readout set to vertical" / "... horizontal" for readout modes 1 and 2.
std::string Readout_Mode_Message(int mode);

// A console text read: the word it starts with and the rest after it. Texts are lower-cased; the
// keywords that take an argument match as a prefix, the longest first (so "triggerevent warpgate"
// forces an event and never warps); the others must be the whole text.
struct TConsole_Command {
    std::string word;      // empty when nothing matches
    std::string argument;  // the rest of the text, trimmed
};
TConsole_Command Read_Console_Text(std::string_view text);

// setfirepoint's argument: two characters of firing point number, one axis digit, then a float.
// False when it is malformed.
struct TFire_Point_Edit {
    int32_t point = 0;
    int32_t axis = 0;
    float value = 0;
};
bool Read_Fire_Point_Edit(std::string_view argument, TFire_Point_Edit& edit);

// A whole number, or 0 when the text is not one.
int32_t Console_Integer(std::string_view text);

// A number in its shortest form that reads back the same ("1.5", "-3", "0.1").
std::string Shortest_Text(float value);
