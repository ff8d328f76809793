#pragma once

// The program's entry: reads the command line, sets up the process and runs the game or the tool
// the flags ask for. Returns the process exit code: 0 success, 1 failure, 2 a bad command line.
int Game_Main(int argc, char** argv);
