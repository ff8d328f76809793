/*
 * Turns the program's arguments into a TCommand_Line, or into the first error found. Flags are
 * looked up in two local maps: switches, which take no value, and valued flags, whose lambdas
 * check the value, store it into the options and return an error text or "". A value comes either
 * inline, as "--flag=value", or from the next argument. After all arguments are read, flags asking
 * for conflicting displays are rejected. The help and version texts are also built here.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// from_chars accepts no leading whitespace or '+', and the text must be consumed to its end, so
// "12x" and " 12" both fail.
bool Parse_Int(const std::string& text, int64_t& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// For an unsigned target, from_chars rejects a leading '-', so "-1" fails instead of wrapping.
bool Parse_Unsigned(const std::string& text, uint64_t& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// strtod skips leading whitespace and accepts forms like "inf" and "nan"; the end test rejects
// trailing characters, and isfinite rejects infinities and NaN.
bool Parse_Real(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

TCommand_Line_Result Parse_Command_Line(const std::vector<std::string>& args) {
    TCommand_Line_Result result;
    TCommand_Line& o = result.options;

    using Switch = std::function<void()>;
    // The lambdas capture o by reference; the maps live only for this call, so they never outlive
    // the options they write.
    const std::map<std::string, Switch> switches = {
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
        {"--windowed", [&] { o.windowed = true; }},
        {"--fullscreen", [&] { o.fullscreen = true; }},
        {"--headless", [&] { o.headless = true; }},
    };
    // Flags with one value; each returns an error text or "".
    using Valued = std::function<std::string(const std::string&)>;
    // Repeating a flag runs its lambda again, so the last value given wins.
    const std::map<std::string, Valued> valued = {
        {"--frames",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!Parse_Int(v, n) || n < 0) {
                 return "--frames needs a whole number of frames, 0 or more";
             }
             o.frames = n;
             return "";
         }},
        {"--seconds",
         [&](const std::string& v) -> std::string {
             double s = 0;
             if (!Parse_Real(v, s) || s < 0) {
                 return "--seconds needs a number of seconds, 0 or more";
             }
             o.seconds = s;
             return "";
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             uint64_t n = 0;
             if (!Parse_Unsigned(v, n)) {
                 return "--seed needs a whole number, 0 or more";
             }
             o.seed = n;
             return "";
         }},
        {"--width",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!Parse_Int(v, n) || n < 320 || n > 16384) {
                 return "--width needs a number of pixels from 320 to 16384";
             }
             o.width = static_cast<int>(n);
             return "";
         }},
        {"--height",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!Parse_Int(v, n) || n < 240 || n > 16384) {
                 return "--height needs a number of pixels from 240 to 16384";
             }
             o.height = static_cast<int>(n);
             return "";
         }},
        {"--data-dir",
         [&](const std::string& v) -> std::string {
             o.data_dir = v;
             return "";
         }},
        {"--user-dir",
         [&](const std::string& v) -> std::string {
             o.user_dir = v;
             return "";
         }},
        {"--check-data",
         [&](const std::string& v) -> std::string {
             o.check_data = v;
             return "";
         }},
        {"--arena",
         [&](const std::string& v) -> std::string {
             int64_t n = 0;
             if (!Parse_Int(v, n) || n < 2 || n > 2000) {
                 return "--arena needs a number of ships from 2 to 2000";
             }
             o.arena = static_cast<int32_t>(n);
             return "";
         }},
        {"--screenshot",
         [&](const std::string& v) -> std::string {
             o.screenshot = v;
             return "";
         }},
        {"--script",
         [&](const std::string& v) -> std::string {
             o.script = v;
             return "";
         }},
    };

    // Stops at the first bad argument and returns what was parsed so far, with the error set.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inline_value;
        // Only "--" flags may carry an inline value, split at the first '='. So "--data-dir=a=b"
        // gives "a=b", while "-h=1" stays whole and is reported as unknown.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        if (auto s = switches.find(flag); s != switches.end()) {
            if (inline_value) {
                result.error = flag + " takes no value";
                return result;
            }
            s->second();
            continue;
        }
        if (auto v = valued.find(flag); v != valued.end()) {
            std::string value;
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even if it looks like a flag:
                // "--data-dir --help" sets the data directory to "--help".
                value = args[++i];
            } else {
                result.error = flag + " needs a value";
                return result;
            }
            // Also catches "--frames=" and an empty next argument, so no validator ever sees an
            // empty value.
            if (value.empty()) {
                result.error = flag + " needs a value";
                return result;
            }
            if (std::string e = v->second(value); !e.empty()) {
                // Example: "--frames=-1" gives "--frames needs a whole number of frames, 0 or more
                // (got "-1")".
                result.error = e + " (got \"" + value + "\")";
                return result;
            }
            continue;
        }
        // Reports the argument as given, including any inline value, not just the part before '='.
        result.error = "unknown option \"" + args[i] + "\"";
        return result;
    }
    // Flags that ask for two different displays: the run cannot honour both.
    if (o.windowed && o.fullscreen) {
        result.error = "--windowed and --fullscreen cannot both be given";
    } else if (o.headless && (o.windowed || o.fullscreen)) {
        // Names the display flag given alongside --headless, preferring --windowed when both are
        // present.
        result.error = std::string("--headless and ") + (o.windowed ? "--windowed" : "--fullscreen") +
                       " cannot both be given: --headless runs with no window";
    }
    return result;
}

std::string Unbounded_Headless_Note() {
    // Ends in a newline, so callers can write it out as it is.
    return "orvane: running headless with no end set; press Ctrl+C (or send SIGTERM) to stop, or give "
           "--frames N or --seconds S to end the run by itself\n";
}

std::string Help_Text() {
    // The option list must match the flags in the two maps in Parse_Command_Line.
    return "Usage: orvane [options]\n"
           "\n"
           "Orvane, a single-player space game: captain one ship through a campaign.\n"
           "\n"
           "Options:\n"
           "  --help, -h          show this help and exit\n"
           "  --version           show the version and exit\n"
           "  --windowed          play in a window\n"
           "  --fullscreen        play full screen\n"
           "  --width N           window width in pixels\n"
           "  --height N          window height in pixels\n"
           "  --headless          run with no window and no sound (for tests and benchmarks);\n"
           "                      with neither --frames nor --seconds it runs until Ctrl+C\n"
           "  --frames N          run N frames, then exit\n"
           "  --seconds S         run S seconds of game time as fast as possible, then exit\n"
           "  --seed N            seed the random generator, for a run that replays exactly\n"
           "  --data-dir DIR      read the game's content from DIR instead of the installed data\n"
           "  --user-dir DIR      keep settings, saved games, high scores and the log in DIR\n"
           "  --check-data DIR    check the class data files in DIR, print every error as\n"
           "                      file:line: message, and exit 1 if there were any\n"
           "  --screenshot PATH   write the last frame to PATH (PNG) on exit\n"
           "  --script FILE       play timed input from FILE, one event a line, times in ms of\n"
           "                      game time (20 ms a frame): \"<ms> down|up|press <key>\" (A, 7,\n"
           "                      F1, Space, Left, Escape, Equals, Ctrl+R ...), \"<ms> click\n"
           "                      left|right <x> <y>\", \"<ms> move <x> <y>\", \"<ms> quit\"; # comments\n"
           "  --arena N           watch N computer ships of two hostile races fight (Tab follows\n"
           "                      a ship, Home shows them all); with --headless --seconds S,\n"
           "                      print a summary line after S seconds\n"
           "\n"
           "Environment:\n"
           "  ORVANE_DATA_DIR     as --data-dir\n"
           "  ORVANE_USER_DIR     as --user-dir\n"
           "  XDG_CONFIG_HOME     the settings file goes in $XDG_CONFIG_HOME/orvane\n"
           "  XDG_DATA_HOME       saved games, high scores and the log go in $XDG_DATA_HOME/orvane\n";
}

std::string Version_Text() {
    return std::string("orvane ") + ORVANE_VERSION + "\n";
}
