#pragma once
#include "engine/GameUpdate.h"

#include <string>
#include <vector>

class TFrm_Main;

// The screen the game shows in its window when it cannot go on, such as when its content cannot be
// loaded: a title, the lines that say why (each "file:line: text", wrapped to the window; what
// does not fit is counted, and the terminal has them all) and how to leave. Any key but a
// modifier, a click or closing the window closes it.
class TMessage_Screen final : public IGameScreen {
public:
    TMessage_Screen(TFrm_Main& frame, std::string title, std::vector<std::string> lines);

    void On_Timer(int64_t /*now_ms*/) override {}
    void Draw_3D() override {}
    void Draw_2D() override;
    bool Input(const TWindow_Event& event) override;

    const std::string& Title() const { return title_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    TFrm_Main& frame_;
    std::string title_;
    std::vector<std::string> lines_;
};
