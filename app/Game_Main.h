#pragma once
#include "app/CommandLine.h"
#include "foundation/StartOfRun.h"

#include <memory>

// The program's entry: reads the command line, sets up the process and runs the game or the tool
// the flags ask for. Returns the process exit code: 0 success, 1 failure, 2 a bad command line.
int Game_Main(int argc, char** argv);

// The start of a game run, before any window: the folders from --data-dir and --user-dir (or the
// environment), the machine options, the path settings, the debug and HUD settings, and the
// "New Execution" line of the debug log. Settings problems are printed to stderr.
std::unique_ptr<TStart_Of_Run> Start_Game_Run(const TCommand_Line& options);
