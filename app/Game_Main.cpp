#include "app/Game_Main.h"

#include "app/CommandLine.h"
#include "app/Data_Checks.h"
#include "foundation/StartOfRun.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/UserDirs.h"

#include <clocale>
#include <cstdio>
#include <iostream>

std::unique_ptr<TStart_Of_Run> Start_Game_Run(const TCommand_Line& options) {
    TUser_Dir_Overrides overrides;
    if (options.data_dir) {
        overrides.data_dir = *options.data_dir;
    }
    if (options.user_dir) {
        overrides.user_dir = *options.user_dir;
    }
    std::unique_ptr<TStart_Of_Run> run = Start_Of_Run(overrides, Executable_Path());
    for (const std::string& warning : run->warnings) {
        std::cerr << "orvane: " << warning << '\n';
    }
    return run;
}

int Game_Main(int argc, char** argv) {
    // Numbers in data files, settings and saves always use "." as the decimal separator.
    std::setlocale(LC_ALL, "C");

    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    TCommand_Line_Result parsed = Parse_Command_Line(args);
    if (!parsed.error.empty()) {
        std::cerr << "orvane: " << parsed.error << "\nTry 'orvane --help' for the list of options.\n";
        return 2;
    }
    const TCommand_Line& options = parsed.options;
    if (options.help) {
        std::cout << Help_Text();
        return 0;
    }
    if (options.version) {
        std::cout << Version_Text();
        return 0;
    }
    if (options.check_data) {
        const TData_Check_Result result = Check_Data_Folder(*options.check_data, Game_Data_Checks());
        // A folder that cannot be checked at all is a failure of the command, reported on stderr.
        std::ostream& out = (result.exit_code != 0 && result.files_checked == 0) ? std::cerr : std::cout;
        for (const std::string& line : result.lines) {
            out << line << '\n';
        }
        return result.exit_code;
    }
    Global_Random().Seed(options.seed ? *options.seed : static_cast<uint64_t>(Tick_Ms()));
    std::unique_ptr<TStart_Of_Run> run = Start_Game_Run(options);

    std::cerr << "orvane: the game itself is not built yet; only --help and --version work in this version\n";
    return 1;
}
