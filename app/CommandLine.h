#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's command-line flags. The original game read none; these are for players, modders
// and tests.
struct TCommand_Line {
    bool help = false;
    bool version = false;
    bool windowed = false;
    bool fullscreen = false;
    bool headless = false;
    std::optional<int64_t> frames;          // --frames N: run N frames, then exit
    std::optional<double> seconds;          // --seconds S: run S simulated seconds as fast as possible
    std::optional<uint64_t> seed;           // --seed N: seed of the random generator
    std::optional<int> width, height;       // --width / --height of the window
    std::optional<std::string> data_dir;    // --data-dir DIR
    std::optional<std::string> user_dir;    // --user-dir DIR
    std::optional<std::string> check_data;  // --check-data DIR
    std::optional<std::string> screenshot;  // --screenshot PATH
    std::optional<std::string> script;      // --script FILE: timed input events
    std::optional<int32_t> arena;           // --arena N: N computer ships of two races fight
};

struct TCommand_Line_Result {
    TCommand_Line options;
    std::string error;  // empty when the line was understood
};

// Reads the flags (argv without the program name). Unknown flags, missing or malformed values and
// contradictory flags give an error text.
TCommand_Line_Result Parse_Command_Line(const std::vector<std::string>& args);

// The text printed by --help.
std::string Help_Text();

// The text printed by --version.
std::string Version_Text();

// The line printed on stderr when a headless run has neither --frames nor --seconds: how to stop it.
std::string Unbounded_Headless_Note();
