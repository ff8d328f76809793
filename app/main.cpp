/*
 * Hands the process's arguments to Game_Main unchanged and returns its result as the exit code.
 */
#include "app/Game_Main.h"

int main(int argc, char** argv) {
    return Game_Main(argc, argv);
}
