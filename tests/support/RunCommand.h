#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// What a shell command printed on its standard output (redirect inside the command to collect
// anything else) and the status it exited with: -1 when it could not be run or did not exit.
struct TCommand_Result {
    std::string out;
    int status = -1;
};

// Runs the command through the shell and waits for it.
inline TCommand_Result Run_Command(const std::string& command) {
    TCommand_Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        r.out += buffer.data();
    }
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
