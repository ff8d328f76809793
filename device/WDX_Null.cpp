/*
 * Supplies the display-free device's hooks: fixed driver, mode and device lists, a start that
 * fails once on request, events drained from the queue tests fill, and the cursor position tests
 * set.
 */
#include "device/WDX_Null.h"

TWDirectX_Null::TWDirectX_Null(TWDX_Config config) : TWDirectX(std::move(config)) {}

TWDirectX_Null::~TWDirectX_Null() {
    // Once this destructor ends, C++ sends virtual calls to TWDirectX's own functions, so stopping
    // here keeps this class's overrides in reach of Stop.
    Stop();
}

void TWDirectX_Null::Do_Enumerate(std::vector<std::string>& drivers, std::vector<std::array<int, 3>>& modes,
                                  std::vector<std::string>& devices) {
    drivers = {"Null display"};
    modes = {{1024, 768, 32}, {1280, 1024, 32}};
    devices = {"Null 3D device"};
}

bool TWDirectX_Null::Do_Start(std::string& error) {
    if (!fail_start_.empty()) {
        error = fail_start_;
        // Cleared so that only one start fails.
        fail_start_.clear();
        return false;
    }
    return true;
}

void TWDirectX_Null::Do_Poll_Events(std::vector<TWindow_Event>& out) {
    while (!pending_.empty()) {
        out.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
}

bool TWDirectX_Null::Do_Cursor_Position(int& x, int& y) const {
    x = cursor_x_;
    y = cursor_y_;
    // The starting -1,-1 reads as "not over the output" until a position is set.
    return x >= 0 && y >= 0 && x < Output_Width() && y < Output_Height();
}
