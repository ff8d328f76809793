#include "app/Game_Main.h"

#include "app/CommandLine.h"
#include "app/Data_Checks.h"
#include "engine/Arena.h"
#include "engine/DC_Main.h"
#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "engine/Input_Script.h"
#include "engine/Message_Screen.h"
#include "engine/Player_Status.h"
#include "engine/Test_Scene.h"
#include "foundation/DebugLog.h"
#include "foundation/StartOfRun.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Stop_Signals.h"
#include "platform/UserDirs.h"
#include "ui/Display_Fonts.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

// The key that saves a screenshot: "Screenshot Key" of the settings file (a key number), F12
// when it is not set.
int Screenshot_Key(const TMachine_Options& options) {
    constexpr int kF12 = 123;
    TSettings_Store store;
    if (!store.Load(options.Settings_File())) {
        return kF12;
    }
    const TSetting_Read<int32_t> key = store.Get_Integer("Screenshot Key");
    return key.Ok() && key.value > 0 && key.value < 256 ? key.value : kF12;
}

// What the window shows above the reasons when the content cannot be loaded.
constexpr const char* kContent_Failed = "The game's content could not be loaded, so the game cannot start.";

// Where the content folder came from, for the message about one that does not exist.
std::string Data_Folder_Source(const TCommand_Line& options) {
    if (options.data_dir) {
        return "--data-dir";
    }
    const char* env = std::getenv("ORVANE_DATA_DIR");
    return env != nullptr && *env != '\0' ? "ORVANE_DATA_DIR" : "";
}

// Tells the player on stderr and in the log why the content cannot be loaded: each reason on a line
// of its own, "file:line: text" where a file is concerned, so an editor can jump to it.
void Report_Content_Problems(const std::vector<std::string>& problems) {
    std::cerr << "orvane: " << kContent_Failed << '\n';
    Log_Line(kLog_Engine_Startup, kContent_Failed);
    for (const std::string& problem : problems) {
        std::cerr << problem << '\n';
        Log_Line(kLog_Engine_Startup, problem);
    }
    std::cerr << "orvane: \"orvane --check-data FOLDER\" lists every mistake in a content folder.\n";
}

// Opens the main window on the game (for now the test scene), runs frames until the window closes
// or the frame or time limit of the command line is reached, and closes everything in order. When
// the content cannot be loaded (problems, or a scene that fails to load), the window shows why
// instead of a scene, and the exit status is 1.
int Run_Game(const TCommand_Line& options, TStart_Of_Run& run, std::vector<std::string> problems) {
    // The start-up window comes with its own unit; until then the answer is always "play".
    if (Run_Startup_Mode_Loop(nullptr, nullptr) != kStartup_Play) {
        return 0;
    }
    TInput_Script script;
    if (options.script) {
        std::vector<std::string> errors;
        if (!script.Load(*options.script, errors)) {
            for (const std::string& error : errors) {
                std::cerr << "orvane: " << error << '\n';
            }
            return 2;
        }
    }
    TGame_Context context;
    // The arena's ships and content outlive the window, which frees the objects as it closes.
    std::unique_ptr<TArena> arena = options.arena ? std::make_unique<TArena>(context.Content()) : nullptr;
    TWDX_Config config;
    config.full_screen = options.fullscreen;
    config.window_width = options.width.value_or(0);
    config.window_height = options.height.value_or(0);
    // Runs against a limit go as fast as they can.
    config.vsync = !options.seconds && !options.frames;
    config.image_folder = run.path_settings.Program_Images_Folder();
    config.model_folder = run.path_settings.Program_Data_Folder() / "xfiles";
    TFrm_Main frame(context, Make_Device(options.headless, config));

    run.machine_options.Read_Machine_Options();
    frame.Apply_Machine_Options(run.machine_options);
    if (options.windowed || options.fullscreen) {
        // The command line wins over the stored display choice.
        frame.Device().Select_Video_Mode(0);
        TWDX_Config chosen = frame.Device().Config();
        chosen.full_screen = options.fullscreen;
        frame.Device().Configure(chosen);
    }
    frame.Set_Font_Folders(Interface_Font_Folders(run.path_settings));
    frame.Set_Screenshot_Key(Screenshot_Key(run.machine_options),
                             run.path_settings.User_Data_Folder() / "Screenshots");
    frame.Set_Machine_Options_Saver([&run](const TMachine_Option_Values& values) {
        static_cast<TMachine_Option_Values&>(run.machine_options) = values;
        std::string error;
        if (!run.machine_options.Store_Machine_Options(&error)) {
            std::cerr << "orvane: the settings were not saved: " << error << '\n';
        }
    });

    // --seconds and --script feed the game clock 20 ms per frame, however long the frame really
    // took, so a scripted run plays the same way on any machine.
    constexpr int64_t kSimulated_Step_Ms = 20;
    int64_t simulated_ms = 0;
    if (options.seconds || options.script) {
        frame.Set_Clock([&simulated_ms] {
            const int64_t now = simulated_ms;
            simulated_ms += kSimulated_Step_Ms;
            return now;
        });
    }
    const std::filesystem::path data_folder = run.path_settings.Program_Data_Folder();
    const THUD_Settings hud = run.hud_settings;
    frame.Set_Screen_Factory([&context, &arena, &options, &problems, data_folder,
                              hud](TFrm_Main& f) -> std::unique_ptr<IGameScreen> {
        if (problems.empty()) {
            auto screen = std::make_unique<TDC_Main>(f, context);
            screen->Set_HUD_Settings(hud);
            std::string error;
            const bool loaded = arena
                                    ? Load_Arena_Scene(f, *screen, *arena, data_folder, *options.arena, error)
                                    : Load_Test_Scene(f, *screen, data_folder, nullptr, &error);
            if (loaded) {
                return screen;
            }
            problems.push_back(error);
            Report_Content_Problems(problems);
        }
        return std::make_unique<TMessage_Screen>(f, kContent_Failed, problems);
    });
    if (!frame.Start()) {
        std::cerr << "orvane: the display could not start: " << frame.Device().Last_Error() << '\n';
        return 1;
    }

    // A headless run has no window to close: Ctrl+C and SIGTERM end it in order instead.
    std::optional<TStop_Signals> stop_signals;
    if (options.headless) {
        stop_signals.emplace();
        if (!options.frames && !options.seconds && problems.empty()) {
            std::cerr << Unbounded_Headless_Note() << std::flush;
        }
    }
    const int64_t seconds_ms = options.seconds ? static_cast<int64_t>(std::ceil(*options.seconds * 1000)) : 0;
    while (!frame.Close_Requested()) {
        if (stop_signals && stop_signals->Requested()) {
            std::cerr << "orvane: " << stop_signals->Signal_Name() << " received; closing the run\n";
            break;
        }
        // Without a window nobody reads the message screen: stderr has said it all.
        if (!problems.empty() && options.headless) {
            break;
        }
        if (options.frames && static_cast<int64_t>(frame.Frames_Run()) >= *options.frames) {
            break;
        }
        // The first frame's update measures nothing; the game time is what the later ones were fed.
        if (options.seconds && frame.Frames_Run() > 0 &&
            static_cast<int64_t>(frame.Frames_Run() - 1) * kSimulated_Step_Ms >= seconds_ms) {
            break;
        }
        if (options.script) {
            bool quit = false;
            for (const TScript_Event& e : script.Take_Due(simulated_ms)) {
                quit = quit || e.quit;
                if (!e.quit) {
                    frame.Handle_Event(e.event);
                }
            }
            if (quit) {
                break;
            }
        }
        frame.Idle();
    }

    if (options.headless) {
        // What became of the player, last on stdout before the window closes and frees the ships.
        std::cout << Player_Status_Line(context.Space_Objects(), context.Player_Ship_Id()) << std::endl;
    }
    int exit_code = problems.empty() ? 0 : 1;
    if (options.screenshot) {
        std::string error;
        if (!frame.Device().Save_Screenshot(*options.screenshot, &error)) {
            std::cerr << "orvane: the screenshot was not saved: " << error << '\n';
            exit_code = 1;
        }
    }
    frame.Close();
    return exit_code;
}

}  // namespace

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
        const TData_Check_Result result = Check_Game_Data(*options.check_data, Game_Data_Checks());
        // A folder that cannot be checked at all is a failure of the command, reported on stderr.
        std::ostream& out = (result.exit_code != 0 && result.files_checked == 0) ? std::cerr : std::cout;
        for (const std::string& line : result.lines) {
            out << line << '\n';
        }
        return result.exit_code;
    }
    Global_Random().Seed(options.seed ? *options.seed : static_cast<uint64_t>(Tick_Ms()));
    std::unique_ptr<TStart_Of_Run> run = Start_Game_Run(options);
    // The game starts only on content it can load whole: what is wrong is told before anything
    // starts (and shown in the window, when there is one).
    std::vector<std::string> problems = Check_Start_Content(
        run->path_settings.Program_Data_Folder(), options.arena.has_value(), Data_Folder_Source(options));
    if (!problems.empty()) {
        Report_Content_Problems(problems);
        if (options.headless) {
            return 1;
        }
    }
    if (options.arena && options.headless && options.seconds) {
        // Nothing to show: the fight runs as fast as it can and reports.
        return Run_Arena_Headless(run->path_settings.Program_Data_Folder(), *options.arena, *options.seconds,
                                  std::cout, std::cerr);
    }
    return Run_Game(options, *run, std::move(problems));
}
