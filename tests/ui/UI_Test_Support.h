#pragma once
#include "sound/Recording_Sound.h"
#include "ui/DC_Base_DisplayClass.h"
#include "ui/UI_Canvas.h"
#include "ui/UI_Context.h"
#include "ui/UI_Image_Sheets.h"

#include <memory>
#include <string>
#include <vector>

// A widget tree's surroundings for tests: a recording canvas (7 pixels a character, 14 a line),
// recorded sounds, no picture files unless a test adds them, a clock the test sets, and the debug
// lines kept.
struct TUI_Test_World {
    std::vector<std::string> log;
    TUI_Recording_Canvas canvas;
    TRecording_Sound sound;
    TUI_Image_Sheets sheets{canvas, {}, [this](const std::string& line) { log.push_back(line); }};
    TUI_Context context{canvas, sound, sheets};
    int64_t now = 1000;

    TUI_Test_World() {
        context.now_ms = [this] { return now; };
        context.log = [this](int, const std::string& line) { log.push_back(line); };
    }
};

// A control that writes every event it receives to a shared journal as "name:event".
class TProbe : public TDisplay_Class {
public:
    TProbe(TUI_Context& context, std::vector<std::string>& journal)
        : TDisplay_Class(context), journal_(journal) {}

    // Visible, placed and (optionally) modal.
    void Setup(const std::string& name, int left, int top, int width, int height, bool modal = false) {
        Set_Bounds(name, left, top, width, height, modal);
        Set_Visible(true);
    }

    void On_Mouse_Down(uint8_t, uint8_t, int, int) override { journal_.push_back(Name() + ":down"); }
    void On_Mouse_Up(uint8_t, uint8_t, int, int, bool blocked) override {
        if (!blocked) {
            journal_.push_back(Name() + ":up");
        }
        if (on_up) {
            on_up();
        }
    }
    bool On_Key_Down(int key, uint8_t) override {
        journal_.push_back(Name() + ":key" + std::to_string(key));
        if (on_key) {
            on_key();
        }
        if (block_keys) {
            Block_Keys();
        }
        return handles_keys;
    }
    bool On_Mouse_Wheel(int steps, uint8_t, int, int) override {
        journal_.push_back(Name() + ":wheel" + std::to_string(steps));
        return handles_wheel;
    }
    void Child_Closed(const std::string& child_name) override {
        journal_.push_back(Name() + ":closed " + child_name);
        if (on_closed) {
            on_closed(child_name);
        }
    }
    void On_Draw() override { journal_.push_back(Name() + ":draw"); }

    bool handles_keys = false;
    bool block_keys = false;
    bool handles_wheel = false;
    std::function<void()> on_up;
    std::function<void()> on_key;
    std::function<void(const std::string&)> on_closed;

private:
    std::vector<std::string>& journal_;
};
