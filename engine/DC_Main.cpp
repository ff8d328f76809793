#include "engine/DC_Main.h"

#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "foundation/DebugLog.h"
#include "foundation/GameOptions.h"
#include "space/SpaceObjectList.h"

namespace {

constexpr int kEscape_Key = 27;

// Whether a key press (with Ctrl as the bindings write it) is the one bound to the command.
bool Is_Bound(const TMachine_Option_Values& options, TKey_Command command, const TWindow_Event& event) {
    const int32_t pressed = event.key + ((event.shift & TWindow_Event::Shift_Ctrl) ? kCtrl_Key_Offset : 0);
    const int index = static_cast<int>(command) - 1;
    return index >= 0 && index < kKey_Binding_Count &&
           options.key_bindings[static_cast<size_t>(index)] == pressed;
}

uint8_t Fade_Component(uint8_t c, uint8_t step) {
    return c <= step ? 0 : static_cast<uint8_t>(c - step);
}

}  // namespace

TDC_Main::TDC_Main(TFrm_Main& frame, TGame_Context& context)
    : frame_(frame), context_(context), update_(context, TGame_Update_Hooks{}) {
    TGame_Update_Hooks& hooks = update_.Hooks();
    hooks.is_paused = [this] { return Is_Paused() || user_pause_; };
    hooks.fade_messages = [this] { Fade_Messages(); };
    hooks.game_running = [this] { return game_running_; };
    hooks.music_step = [this](int64_t elapsed) { context_.Sound().Music_Step(elapsed); };
    hooks.on_player_dead = [this] {
        if (death_window_open_) {
            return;
        }
        // The death window comes with the game-flow windows; until then the game stops here.
        Log_Line(kLog_Engine_Startup, "Dlg Dead");
        dialog_pause_ = true;
        death_window_open_ = true;
    };
}

TDC_Main::~TDC_Main() = default;

void TDC_Main::Set_Forced_Pause(bool flag, bool value) {
    forced_flag_ = flag;
    forced_value_ = flag && value;
}

void TDC_Main::On_Timer(int64_t now_ms) {
    update_.Run(now_ms);
}

void TDC_Main::Draw_3D() {
    TSpace_Object_List* list = context_.Space_Objects();
    if (!game_running_ || frame_.Screen_Covered() || list == nullptr) {
        return;
    }
    TWDirectX& device = frame_.Device();
    if (draw_backdrop) {
        draw_backdrop(device);
        device.Set_Transform(TTransform_Kind::World, TDX_Matrix{});
    }
    if (frame_.Display_Flags().system_map_open) {
        // The system map shows what the player ship's radar reaches; the ship's range comes with
        // the ship, so without one only what the filter shows at range 0 is drawn.
        const TSpace_Object* ship = list->Find_Ship(context_.Player_Ship_Id());
        const TVector centre = ship != nullptr ? ship->Position() : TVector{};
        const uint16_t ship_id = ship != nullptr ? ship->Get_Id() : 0;
        const DebugSwitches& switches = context_.Debug_Switches();
        Draw_Space_Objects(*list, sort_, [&](const TSpace_Object& object) {
            return Show_On_System_Map(object, centre, 0, ship_id, switches);
        });
    } else {
        Draw_Space_Objects(*list, sort_);
    }
}

void TDC_Main::Draw_2D() {
    if (!game_running_ || frame_.Screen_Covered()) {
        return;
    }
    TWDirectX& device = frame_.Device();
    const int width = device.Output_Width();
    const int height = device.Output_Height();
    if (user_pause_ && update_.Blink()) {
        const char* text = "PAUSED";
        device.Text_Out(TWDirectX::kBack_Surface, width - device.Text_Width(kFont_Large, text) - 2, 0,
                        kFont_Large, RGB_Color(255, 0, 0), text);
    }
    int y = height - 220;
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
        y -= 12;
        device.Text_Out(TWDirectX::kBack_Surface, 5, y, kFont_Small, it->colour, it->text);
    }
    if (draw_interface) {
        draw_interface(device);
    }
}

bool TDC_Main::Input(const TWindow_Event& event) {
    if (event.kind != TWindow_Event::Key_Down) {
        return false;
    }
    if (event.key == kEscape_Key) {
        frame_.Request_Close();
        return true;
    }
    const TMachine_Option_Values& options = frame_.Machine_Options();
    if (Is_Bound(options, TKey_Command::Pause_Game, event)) {
        user_pause_ = !user_pause_;
        return true;
    }
    if (!game_running_) {
        return false;
    }
    for (int mode = kView_Set_Offset; mode <= kView_Ship_And_Target; ++mode) {
        const auto command =
            static_cast<TKey_Command>(static_cast<int>(TKey_Command::Change_View_Set_Offset) + mode - 1);
        if (Is_Bound(options, command, event)) {
            frame_.Camera().view_mode = mode;
            frame_.Camera().follow = true;
            return true;
        }
    }
    return false;
}

void TDC_Main::Add_Message(const std::string& text, uint32_t colour) {
    messages_.push_back(TMessage_Line{text, colour & 0xFFFFFF});
}

void TDC_Main::Fade_Messages() {
    std::erase_if(messages_, [](const TMessage_Line& line) { return (line.colour & 0xFFFFFF) == 0; });
    for (TMessage_Line& line : messages_) {
        const uint8_t r = Fade_Component(line.colour & 0xFF, 2);
        const uint8_t g = Fade_Component((line.colour >> 8) & 0xFF, 2);
        const uint8_t b = Fade_Component((line.colour >> 16) & 0xFF, 2);
        line.colour = RGB_Color(r, g, b);
    }
}
