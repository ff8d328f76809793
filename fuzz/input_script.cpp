// Feeds arbitrary text to the input script reader and, line by line, to the debug console's
// reader, so no script file and nothing typed at the console crashes the game.
#include "engine/Input_Script.h"
#include "engine/Player_Commands.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TInput_Script script;
    std::vector<std::string> errors;
    if (script.Parse(text, "fuzz.txt", errors)) {
        script.Take_Due(0);
        script.Take_Due(INT64_MAX);
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const TConsole_Command command = Read_Console_Text(line);
        TFire_Point_Edit edit;
        Read_Fire_Point_Edit(command.argument, edit);
        Console_Integer(command.argument);
        Key_From_Name(line);
    }
    return 0;
}
