/*
 * Maps the player's keys, mouse clicks and console text to actions on the player's ship, the game
 * options and the camera. The free functions at the top hold the rules that need no screen:
 * key-binding lookup, heading arithmetic, option messages and console parsing.
 * TDC_Main::On_Key_Down routes a key either into the console buffer, which Execute_Console reads
 * when the grave key closes it, or through Command_For_Key to Execute_Command. On_Mouse_Down
 * hit-tests the HUD and the view and reaches the same command, weapon and item paths. Most key
 * commands do nothing without a player ship.
 */
#include "engine/Player_Commands.h"

#include "engine/DC_Main.h"
#include "engine/FrmMain.h"
#include "engine/GameContext.h"
#include "foundation/DebugLog.h"
#include "foundation/GameOptions.h"
#include "platform/KeyCodes.h"
#include "platform/Message_Text.h"
#include "ships/Component.h"
#include "ships/Ship_Flight_Control.h"
#include "ships/SpaceObject_Ship.h"
#include "space/DebugSwitches.h"
#include "space/SpaceObjectList.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

// --- Rules without a screen -----------------------------------------------------------------------

TKey_Command Command_For_Key(const TMachine_Option_Values& options, int key, bool ctrl) {
    // A Ctrl binding is stored as the key plus kCtrl_Key_Offset, so it never matches the plain
    // key. Slot n-1 holds command n. The search runs from the highest command down, so when two
    // commands share a key the higher-numbered one wins.
    const int32_t wanted = key + (ctrl ? kCtrl_Key_Offset : 0);
    for (int n = kKey_Binding_Count; n >= 1; --n) {
        if (options.key_bindings[static_cast<size_t>(n - 1)] == wanted) {
            return static_cast<TKey_Command>(n);
        }
    }
    return TKey_Command::Not_Set;
}

// Wraps heading + delta into [0, 2π), treating a non-finite heading as 0 and turning a non-finite
// result into 0. For example, heading 0.05 turned right by 0.0873 gives -0.0373; fmod leaves it
// negative, and adding 2π gives about 6.2459.
double Turned_Heading(double heading, double delta) {
    constexpr double kTwo_Pi = 2 * std::numbers::pi;
    double h = std::isfinite(heading) ? heading + delta : delta;
    h = std::fmod(h, kTwo_Pi);
    if (h < 0) {
        h += kTwo_Pi;
    }
    // fmod of a value just below 0 may round up to exactly 2π.
    return h >= kTwo_Pi || !std::isfinite(h) ? 0.0 : h;
}

std::string Time_Rate_Message(int rate) {
    static const char* const kRates[] = {"1/8X", "1/4X", "1/2X", "1X", "2X", "4X", "8X"};
    // Rates 1 to 7 index the table, so 4 reads "1X"; any other rate gives an empty text.
    return rate >= 1 && rate <= 7 ? std::string("Time Rate set to ") + kRates[rate - 1] : std::string();
}

std::string Radar_Mode_Message(int mode) {
    static const char* const kModes[] = {"Radar set to entire system", "Radar set to 300 ls range",
                                         "Radar set to 150 ls range", "Radar set to 75 ls range"};
    // Modes outside 1 to 4 give an empty text, as do readout modes other than 1 and 2 below.
    return mode >= 1 && mode <= 4 ? kModes[mode - 1] : "";
}

std::string Readout_Mode_Message(int mode) {
    return mode == 1 ? "Ship Readout set to vertical" : mode == 2 ? "Ship Readout set to horizontal" : "";
}

namespace {

// Only the space character is trimmed; tabs stay.
std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The console words that take an argument, longest first so that no word is read as a shorter
// one it starts with.
constexpr std::array<std::string_view, 5> kArgument_Words = {"triggerevent", "setfirepoint", "warpmap",
                                                             "setid", "warp"};
// These words are tried only after every argument word has failed, and they must equal the whole
// trimmed text, so "debug on" matches nothing.
constexpr std::array<std::string_view, 18> kWhole_Words = {
    "rep",          "credits",          "level",           "debug",
    "stop",         "nomove",           "collisiongrid",   "playeristarget",
    "inv",          "hideship",         "hidereticle",     "lrs",
    "movecomps",    "showfiringpoints", "showmodelcenter", "sysmapall",
    "showtargetid", "listfiringpoints"};

}  // namespace

// Argument words match as prefixes with or without a following space, so "warp2" and "warp 2" both
// give word "warp" and argument "2". The text is lowered first, so the argument comes back
// lower-case. Text that matches no word gives an empty command.
TConsole_Command Read_Console_Text(std::string_view text) {
    std::string lower = Trim(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view word : kArgument_Words) {
        if (lower.starts_with(word)) {
            return TConsole_Command{std::string(word), Trim(std::string_view(lower).substr(word.size()))};
        }
    }
    for (std::string_view word : kWhole_Words) {
        if (lower == word) {
            return TConsole_Command{std::string(word), {}};
        }
    }
    return {};
}

// Anything that is not wholly an int32 number, including empty text and overflow, gives 0. Callers
// therefore treat 0 as "no number".
int32_t Console_Integer(std::string_view text) {
    const std::string trimmed = Trim(text);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return ec == std::errc() && end == trimmed.data() + trimmed.size() ? value : 0;
}

std::string Shortest_Text(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The argument is fixed-width: two characters of point number, one axis digit, then a float.
// "023-1.5" gives point 2, axis 3 and value -1.5. "12 3 4" fails because its third character is a
// blank.
bool Read_Fire_Point_Edit(std::string_view argument, TFire_Point_Edit& edit) {
    const std::string text = Trim(argument);
    // Four characters is the least that holds a point, an axis and one value character.
    if (text.size() < 4) {
        return false;
    }
    const std::string point = Trim(std::string_view(text).substr(0, 2));
    int32_t number = 0;
    auto [p_end, p_ec] = std::from_chars(point.data(), point.data() + point.size(), number);
    if (point.empty() || p_ec != std::errc() || p_end != point.data() + point.size()) {
        return false;
    }
    const char axis = text[2];
    // Any digit is accepted here; Execute_Console refuses axes outside 1 to 3 and points the ship
    // lacks.
    if (axis < '0' || axis > '9') {
        return false;
    }
    const std::string rest = Trim(std::string_view(text).substr(3));
    float value = 0;
    auto [v_end, v_ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // from_chars accepts "inf" and "nan", so the isfinite check keeps them out of the model.
    if (rest.empty() || v_ec != std::errc() || v_end != rest.data() + rest.size() || !std::isfinite(value)) {
        return false;
    }
    edit = TFire_Point_Edit{number, axis - '0', value};
    return true;
}

// --- The game screen's commands -------------------------------------------------------------------

namespace {

constexpr uint32_t kCommand_Colour = 0xFFFF;  // yellow
constexpr double kTurn_Step = 0.0872664626;   // 5 degrees

}  // namespace

// Returns true when the key was used here. Keys are handled in a fixed order: the open console,
// Ctrl bindings, a refusal of Shift keys, the fixed Escape and grave keys, the offset-camera keys,
// and finally plain bindings. Nothing is handled while no game runs or while the game is paused.
bool TDC_Main::On_Key_Down(int key, uint8_t shift) {
    if (!game_running_ || Is_Paused()) {
        return false;
    }
    // While the console is open every key is swallowed. Only digit and letter codes, minus, period
    // and space are typed, so the buffer holds upper-case letters that Read_Console_Text lowers.
    if (console_mode_) {
        if (key == vkey::Grave) {
            // The text is copied and the console closed before the command runs, so the console is
            // already shut while the command acts.
            const std::string text = console_text_;
            console_mode_ = false;
            console_text_.clear();
            Execute_Console(text);
        } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
            console_text_ += static_cast<char>(key);
        } else if (key == vkey::Minus) {
            console_text_ += '-';
        } else if (key == vkey::Period) {
            console_text_ += '.';  // for setfirepoint's coordinates
        } else if (key == vkey::Space) {
            console_text_ += ' ';
        } else if (key == vkey::Backspace && !console_text_.empty()) {
            console_text_.pop_back();
        }
        return true;
    }
    const TMachine_Option_Values& options = frame_.Machine_Options();
    // With Ctrl held, only Ctrl bindings are consulted, and an unbound Ctrl key is passed on
    // unused.
    if (shift & TWindow_Event::Shift_Ctrl) {
        const TKey_Command command = Command_For_Key(options, key, true);
        if (command == TKey_Command::Not_Set) {
            return false;
        }
        Execute_Command(command);
        return true;
    }
    if (shift & TWindow_Event::Shift_Shift) {
        return false;
    }
    // Escape and grave are checked before the bindings, so binding either of them without Ctrl has
    // no effect.
    if (key == vkey::Escape) {
        Open_Game_Menu();
        return true;
    }
    if (key == vkey::Grave) {
        console_mode_ = true;
        console_text_.clear();
        return true;
    }
    TCamera_State& camera = frame_.Camera();
    // In the set-offset view these four keys steer the camera and take precedence over any binding
    // on the same keys.
    if (camera.view_mode == kView_Set_Offset) {
        switch (key) {
        case vkey::Numpad_Add:
            camera.tilt += 1;
            return true;
        case vkey::Numpad_Subtract:
            camera.tilt -= 1;
            return true;
        case vkey::Up:
            camera.height += 1;
            return true;
        case vkey::Down:
            camera.height -= 1;
            return true;
        default:
            break;
        }
    }
    const TKey_Command command = Command_For_Key(options, key, false);
    if (command == TKey_Command::Not_Set) {
        return false;
    }
    Execute_Command(command);
    return true;
}

// The speed and the message both apply only when there is a player ship.
void TDC_Main::Speed_Message(double desired, const char* text) {
    if (TShip* ship = Player_Ship()) {
        ship->Set_Desired_Speed(desired);
        Add_Message(text, kCommand_Colour);
    }
}

// A positive delta turns left, which is why Turn_Left passes +kTurn_Step.
void TDC_Main::Turn(double delta) {
    if (TShip* ship = Player_Ship()) {
        ship->Set_Desired_Heading(Turned_Heading(ship->flight.desired_heading, delta));
    }
}

void TDC_Main::Execute_Command(TKey_Command command) {
    using K = TKey_Command;
    // ship and options may both be null; each case checks what it needs.
    TShip* ship = Player_Ship();
    TGame_Options* options = context_.Game_Options();
    // The fire cases pass this number as the bank. The target and view cases count from the first
    // command of their group to get a mode that starts at 1.
    const int n = static_cast<int>(command);

    switch (command) {
    case K::Fire_Weapon_Bank_1:
    case K::Fire_Weapon_Bank_2:
    case K::Fire_Weapon_Bank_3:
    case K::Fire_Weapon_Bank_4:
        if (ship != nullptr) {
            ship->Services().weapons->Fire_Bank(*ship, n);
        }
        break;
    case K::Increase_Speed_Quarter:
        if (ship != nullptr) {
            // A quarter of top speed per press: with desired speed 50 and top speed 100, one press
            // asks for 75.
            Speed_Message(ship->flight.desired_speed + 0.25 * ship->flight.top_speed, "Speed increased 25%");
        }
        break;
    case K::Decrease_Speed_Quarter:
        if (ship != nullptr) {
            Speed_Message(ship->flight.desired_speed - 0.25 * ship->flight.top_speed, "Speed decreased 25%");
        }
        break;
    case K::Full_Speed:
        if (ship != nullptr) {
            Speed_Message(ship->flight.top_speed, "Speed set to full");
        }
        break;
    case K::Zero_Speed:
        // No ship check is needed here because Speed_Message makes its own.
        Speed_Message(0, "Speed set to zero");
        break;
    case K::Use_Shield_Repair:
        if (Use_Item_With_Effect(TItem_Kind::Shields)) {
            Add_Message("Shields energized", kCommand_Colour);
        }
        break;
    case K::Use_Armor_Repair:
        if (Use_Item_With_Effect(TItem_Kind::Armor)) {
            Add_Message("Armor repaired", kCommand_Colour);
        }
        break;
    case K::Use_Hull_Repair:
        if (Use_Item_With_Effect(TItem_Kind::Hull)) {
            Add_Message("Hull repaired", kCommand_Colour);
        }
        break;
    case K::Next_Target_Any:
    case K::Next_Target_Ally:
    case K::Next_Target_Enemy:
    case K::Target_Nearest_Enemy:
    case K::Clear_Targeting:
        // The mode is the distance from Next_Target_Any plus 1. Select_Target reads 1 to 3 as
        // cycling, 4 as the nearest enemy and 5 as clearing the target.
        Select_Target(n - static_cast<int>(K::Next_Target_Any) + 1);
        break;
    case K::Increase_Time_Rate:
        // The rate moves one step inside kMin_Time_Rate to kMax_Time_Rate; at a limit the key does
        // nothing and shows no message.
        if (options != nullptr && options->time_rate < kMax_Time_Rate) {
            ++options->time_rate;
            Add_Message(Time_Rate_Message(options->time_rate), kCommand_Colour);
        }
        break;
    case K::Decrease_Time_Rate:
        if (options != nullptr && options->time_rate > kMin_Time_Rate) {
            --options->time_rate;
            Add_Message(Time_Rate_Message(options->time_rate), kCommand_Colour);
        }
        break;
    case K::Next_Radar_Mode:
        if (options != nullptr) {
            // Cycles 1, 2, 3, 4, 1; any stored value outside 1 to 3 restarts at 1.
            options->radar_mode =
                options->radar_mode >= 1 && options->radar_mode < 4 ? options->radar_mode + 1 : 1;
            Add_Message(Radar_Mode_Message(options->radar_mode), kCommand_Colour);
        }
        break;
    case K::Display_Game_Menu:
        Open_Game_Menu();
        break;
    case K::Display_Quadrant_Map:
        Open_Quadrant_Map(false);
        break;
    case K::Display_System_Map:
        Open_System_Map();
        break;
    case K::Display_Missions:
        Open_Mission_Status();
        break;
    case K::Display_Inventory:
        Open_Inventory();
        break;
    case K::Display_Ship_Status:
        Open_Ship_Status();
        break;
    case K::Change_View_Set_Offset:
    case K::Change_View_Ship_Front:
    case K::Change_View_Ship_Left_Side:
    case K::Change_View_Ship_Right_Side:
    case K::Change_View_Ship_Rear:
    case K::Change_View_High_Above_Ship:
    case K::Change_View_Above_And_Behind_Ship:
    case K::Change_View_Ship_And_Target:
        frame_.Camera().view_mode = n - static_cast<int>(K::Change_View_Set_Offset) + 1;
        break;
    case K::Show_System_Grid:
        if (options != nullptr) {
            options->show_background_grid = !options->show_background_grid;
        }
        break;
    case K::Pause_Game:
        user_pause_ = !user_pause_;
        break;
    case K::Increase_Brightness:
    case K::Decrease_Brightness: {
        // Steps of 5 within -255 to 255, with a non-finite stored value treated as 0, so 253 plus
        // one press gives 255. The new value is saved at once.
        const double step = command == K::Increase_Brightness ? 5 : -5;
        const double now = frame_.Machine_Options().brightness_increase;
        frame_.Set_Brightness(std::clamp((std::isfinite(now) ? now : 0) + step, -255.0, 255.0));
        frame_.Save_Machine_Options();
        break;
    }
    case K::Next_Target_Ship_Readout_Mode:
        if (options != nullptr) {
            // Toggles between 1 and 2; any other stored value becomes 1.
            options->readout_mode = options->readout_mode == 1 ? 2 : 1;
            Add_Message(Readout_Mode_Message(options->readout_mode), kCommand_Colour);
        }
        break;
    case K::Shuttle_Over:
        if (Shuttle_Usable()) {
            Open_Planet(true);
        }
        break;
    case K::Turn_Left:
        Turn(kTurn_Step);
        break;
    case K::Turn_Right:
        Turn(-kTurn_Step);
        break;
    case K::Lay_Mine:
        if (Use_Item_With_Effect(TItem_Kind::Mine)) {
            Add_Message("Mine away!", kCommand_Colour);
        }
        break;
    case K::Recover_All_Fighters:
        if (ship != nullptr) {
            ship->Services().weapons->Order_Fighters(*ship, kFighter_Order_Return);
            Add_Message("All fighters are returning to our ship", kCommand_Colour);
        }
        break;
    case K::Recover_This_Fighter:
        if (ship != nullptr) {
            TSpace_Object_List* list = context_.Space_Objects();
            // The player's target is looked up as a ship. It gets the order only if it is a
            // launched fighter whose carrier is the player's ship; otherwise nothing happens and
            // no message is shown.
            auto* fighter =
                list != nullptr ? dynamic_cast<TShip*>(list->Find_Ship(ship->Get_Target_Id())) : nullptr;
            if (fighter != nullptr && fighter->craft.is_launched_fighter &&
                fighter->craft.carrier_id == ship->Get_Id()) {
                fighter->craft.fighter_order = kFighter_Order_Return;
                Add_Message(fighter->Get_Displayed_Name() + " is returning to its bay", kCommand_Colour);
            }
        }
        break;
    case K::Attack_My_Target:
        if (ship != nullptr) {
            ship->Services().weapons->Order_Fighters(*ship, kFighter_Order_Attack_My_Target);
            Add_Message("All fighters have received new target", kCommand_Colour);
        }
        break;
    case K::Form_Up_On_Me:
        if (ship != nullptr) {
            ship->Services().weapons->Order_Fighters(*ship, kFighter_Order_Form_Up);
            Add_Message("All fighters are forming up on us", kCommand_Colour);
        }
        break;
    case K::Break_And_Attack:
        if (ship != nullptr) {
            ship->Services().weapons->Order_Fighters(*ship, kFighter_Order_Attack);
            Add_Message("To all fighters - Break and Attack!", kCommand_Colour);
        }
        break;
    case K::Launch_Fighter:
        if (Use_Item_With_Effect(TItem_Kind::Fighter)) {
            Add_Message("Fighter launched!", kCommand_Colour);
        }
        break;
    case K::Not_Set:
        break;
    }
}

// Candidates come from the object cells within 400 of the player, in the list's order.
// target_cycle_index_ persists between calls, so each press moves on from the last pick.
void TDC_Main::Select_Target(int32_t mode) {
    TShip* ship = Player_Ship();
    TSpace_Object_List* list = context_.Space_Objects();
    if (ship == nullptr || list == nullptr) {
        return;
    }
    if (mode == 5) {
        ship->pilot.selected_target_id = 0;
        return;
    }
    std::vector<uint16_t> ids;
    list->Ids_In_Cells_Near(*ship, 400, ids);
    const IShip_Weapons& weapons = *ship->Services().weapons;
    // The candidate's own view of the player counts, so captain hostility and illegal cargo do.
    auto hostile = [&](const TSpace_Object& object) {
        const auto* other = dynamic_cast<const TShip*>(&object);
        return other != nullptr && weapons.Is_Hostile(*other, *ship);
    };
    auto is_ship = [](const TSpace_Object& object) { return object.Get_Kind() == kKind_Ship; };

    // If no hostile ship is near, the current selection stays as it was.
    if (mode == 4) {
        double best = 999999;
        uint16_t best_id = 0;
        for (uint16_t id : ids) {
            const TSpace_Object* object = list->Find(id);
            if (object == nullptr || id == ship->Get_Id() || !is_ship(*object) || !hostile(*object)) {
                continue;
            }
            const double distance = ship->Distance_To(object);
            if (distance < best) {
                best = distance;
                best_id = id;
            }
        }
        if (best_id != 0) {
            ship->pilot.selected_target_id = best_id;
        }
        return;
    }
    if (mode < 1 || mode > 3 || ids.empty()) {
        return;
    }
    const int32_t count = static_cast<int32_t>(ids.size());
    // At most count + 1 steps are tried, so the loop ends even when no candidate is accepted,
    // leaving the selection unchanged. The index is 1-based: with 3 ids and the index at 3, the
    // next step wraps to 1.
    for (int32_t tries = 0; tries <= count; ++tries) {
        // The stored index may lie past a list that has since shrunk: it starts over.
        ++target_cycle_index_;
        if (target_cycle_index_ > count || target_cycle_index_ < 1) {
            target_cycle_index_ = 1;
        }
        const uint16_t id = ids[static_cast<size_t>(target_cycle_index_ - 1)];
        const TSpace_Object* object = list->Find(id);
        if (object == nullptr || id == ship->Get_Id()) {
            continue;
        }
        // Mode 1 accepts any object, planets and cargo included; mode 2 accepts only non-hostile
        // ships and mode 3 only hostile ones.
        const bool accepted = mode == 1 || (mode == 2 && is_ship(*object) && !hostile(*object)) ||
                              (mode == 3 && is_ship(*object) && hostile(*object));
        if (accepted) {
            ship->pilot.selected_target_id = id;
            return;
        }
    }
}

// Uses the first usable item, in the ship's order, that has the wanted effect, and returns whether
// that use succeeded. Later matching items are not tried when it fails.
bool TDC_Main::Use_Item_With_Effect(TItem_Kind kind) {
    TShip* ship = Player_Ship();
    if (ship == nullptr) {
        return false;
    }
    std::vector<uint16_t> indices;
    std::vector<int32_t> positions;
    ship->Usable_Items(indices, positions);
    const TShip_Component_List& registry = ship->Registry();
    // Both lists bound the loop, so a length mismatch cannot index past the shorter one.
    for (size_t i = 0; i < indices.size() && i < positions.size(); ++i) {
        const TShip_Component* component = registry.Get_Component(indices[i]);
        if (component == nullptr) {
            continue;
        }
        bool match = false;
        switch (kind) {
        case TItem_Kind::Shields:
            match = component->effects.Has_Effect(TEffect_Type::Shields_Amount);
            break;
        case TItem_Kind::Armor:
            match = component->effects.Has_Effect(TEffect_Type::Armor_Amount);
            break;
        case TItem_Kind::Hull:
            match = component->effects.Has_Effect(TEffect_Type::Hull_Amount);
            break;
        case TItem_Kind::Mine:
            match = ship->capabilities.lays_mines && component->weapon_type == TWeapon_Type::Mine;
            break;
        case TItem_Kind::Fighter:
            // A fighter item matches only while fewer fighters are out than the ship can carry.
            match = ship->craft.fighters_out.size() < ship->capabilities.fighter_capacity &&
                    component->Has_Working_Effect(TEffect_Type::Is_Unit, false);
            break;
        }
        if (match) {
            return ship->Services().weapons->Use_Item(*ship, indices[i], positions[i]);
        }
    }
    return false;
}

// n is a 1-based slot in the ship's usable-item list, so n = 1 uses the first item.
bool TDC_Main::Use_Usable_Item(int32_t n) {
    TShip* ship = Player_Ship();
    if (ship == nullptr || n < 1) {
        return false;
    }
    std::vector<uint16_t> indices;
    std::vector<int32_t> positions;
    ship->Usable_Items(indices, positions);
    if (static_cast<size_t>(n) > indices.size() || static_cast<size_t>(n) > positions.size()) {
        return false;
    }
    return ship->Services().weapons->Use_Item(*ship, indices[static_cast<size_t>(n - 1)],
                                              positions[static_cast<size_t>(n - 1)]);
}

// Map numbers run from 1 to Map_Count. The warp lockout is cleared, and the ship's current
// position is passed on to the new map.
bool TDC_Main::Debug_Warp(int32_t map) {
    TShip* ship = Player_Ship();
    if (ship == nullptr || map < 1 || map > maps_->Map_Count()) {
        return false;
    }
    ship->visuals.warp_lockout_ms = 0;
    return Move_Player_To_New_Map(map, ship->Position());
}

namespace {

constexpr uint32_t kConsole_Refusal_Colour = RGB_Color(255, 0, 0);

std::string Upper_Ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// Blank text is dropped silently. An unknown word is refused with the typed text echoed, and each
// known word gets a line on screen telling what it did or why not.
void TDC_Main::Execute_Console(const std::string& text) {
    const TConsole_Command command = Read_Console_Text(text);
    const std::string& word = command.word;
    TShip* ship = Player_Ship();
    TGame_Options* options = context_.Game_Options();
    // Every console text gets an answer on screen, so the player knows what it did.
    auto answer = [&](const std::string& line) { Add_Message(line, kCommand_Colour); };
    auto refuse = [&](const std::string& line) { Add_Message(line, kConsole_Refusal_Colour); };
    // The range is checked before Debug_Warp so that the refusal can name the campaign's map
    // count, in the singular for one map.
    auto warp_to = [&](int32_t map, const std::string& asked) {
        if (ship == nullptr) {
            refuse("No ship to warp");
        } else if (map < 1 || map > maps_->Map_Count()) {
            refuse("No map " + asked + " (the campaign has " + std::to_string(maps_->Map_Count()) +
                   (maps_->Map_Count() == 1 ? " map)" : " maps)"));
        } else if (Debug_Warp(map)) {
            answer("Warped to " + maps_->Display_Name(map));
        } else {
            refuse("The warp to " + maps_->Display_Name(map) + " did not happen");
        }
    };
    if (word.empty()) {
        const std::string typed = Trim(text);
        if (!typed.empty()) {
            refuse("Unknown command: " + Printable_Message_Text(typed, 40));
        }
        return;
    }
    if (word == "warpmap") {
        if (command.argument.empty()) {
            refuse("WARPMAP needs the name of a map");
        } else {
            // Map_Number gives 0 when no map has the (lower-case) name.
            const int32_t map = maps_->Map_Number(command.argument);
            if (map == 0) {
                refuse("No map named " + Printable_Message_Text(Upper_Ascii(command.argument), 40));
            } else {
                warp_to(map, std::to_string(map));
            }
        }
    } else if (word == "warp") {
        // "WARP 0" and "WARP x" both read as 0 and get the same refusal.
        const int32_t map = Console_Integer(command.argument);
        if (map == 0) {
            refuse("WARP needs a map number, such as WARP 2");
        } else {
            warp_to(map, std::to_string(map));
        }
    } else if (word == "rep") {
        if (ship != nullptr) {
            ship->Repair_All_Free();
            ship->Fill_Shields();
            answer("Ship repaired and shields filled");
        } else {
            refuse("No ship to repair");
        }
    } else if (word == "credits" || word == "level") {
        // Credits and levels belong to the captain's record, which comes with its own unit.
        Log_Line(kLog_Engine_Startup, "console \"" + word + "\": the captain's record is not available yet");
        refuse(Upper_Ascii(word) + ": the captain's record is not available yet");
    } else if (word == "debug") {
        const bool on = !frame_.Machine_Options().generate_debug_output;
        frame_.Set_Generate_Debug_Output(on);
        frame_.Save_Machine_Options();
        answer(std::string("Debug output ") + (on ? "on" : "off"));
    } else if (word == "setid") {
        // A missing or non-numeric argument reads as 0 and clears the debug object.
        debug_object_id_ = Console_Integer(command.argument);
        answer(debug_object_id_ == 0 ? std::string("Debug object cleared")
                                     : "Debug object set to " + std::to_string(debug_object_id_));
    } else if (word == "setfirepoint") {
        TFire_Point_Edit edit;
        TSpace_Object_List* list = context_.Space_Objects();
        // The id must lie in 1 to 65535 so the cast to uint16_t cannot cut it short.
        auto* target = list != nullptr && debug_object_id_ > 0 && debug_object_id_ <= 0xFFFF
                           ? dynamic_cast<TShip*>(list->Find_Ship(static_cast<uint16_t>(debug_object_id_)))
                           : nullptr;
        // Out-of-range firing points and axes are refused, never written past the model's list.
        if (!Read_Fire_Point_Edit(command.argument, edit)) {
            refuse("SETFIREPOINT needs a point (two digits), an axis (1 to 3) and a number, such as "
                   "SETFIREPOINT 023-1.5");
        } else if (target == nullptr) {
            refuse("SETFIREPOINT needs a ship: choose one with SETID");
        } else if (edit.point < 1 || edit.point > target->Firing_Point_Count()) {
            refuse("No firing point " + std::to_string(edit.point) + " on that ship (it has " +
                   std::to_string(target->Firing_Point_Count()) + ")");
        } else if (edit.axis < 1 || edit.axis > 3) {
            refuse("No axis " + std::to_string(edit.axis) + " (the axes are 1 to 3)");
        } else {
            target->Set_Firing_Point_Coordinate(edit.point, edit.axis, edit.value);
            answer("Firing point " + std::to_string(edit.point) + " axis " + std::to_string(edit.axis) +
                   " set to " + Shortest_Text(edit.value));
        }
    } else if (word == "triggerevent") {
        const std::string shown = Printable_Message_Text(Upper_Ascii(command.argument), 40);
        if (command.argument.empty()) {
            refuse("TRIGGEREVENT needs the name of an event");
        } else if (story_->Force_Event(command.argument)) {
            answer("Event triggered: " + shown);
        } else {
            refuse("No event named " + shown);
        }
    } else {
        // One of the debug switches: kept in the game options (saved with the game) and lent to
        // the object list through the context.
        DebugSwitches& switches = context_.Debug_Switches();
        bool on = false;
        if (options != nullptr) {
            if (bool* flag = options->Find_Debug_Switch(word)) {
                *flag = !*flag;
                on = *flag;
                // After the option's flag flips, the context's switches are rebuilt from all the
                // option flags so the two agree.
                switches = DebugSwitches::From_Flags(options->debug_switches);
            }
        } else {
            // Without game options, the context's switches are flipped directly. Flag i copies the
            // current switch and flips only when word equals name i, so current must list the
            // switches in the order of kDebug_Switch_Names.
            std::array<bool, 14> flags{};
            const DebugSwitches& s = switches;
            const bool current[14] = {
                s.hideship,    s.stop,      s.nomove,       s.playeristarget,   s.showfiringpoints,
                s.inv,         s.sysmapall, s.showtargetid, s.listfiringpoints, s.collisiongrid,
                s.hidereticle, s.lrs,       s.movecomps,    s.showmodelcenter};
            for (size_t i = 0; i < flags.size(); ++i) {
                flags[i] = current[i] != (word == kDebug_Switch_Names[i]);
                on = on || (flags[i] && word == kDebug_Switch_Names[i]);
            }
            switches = DebugSwitches::From_Flags(flags);
        }
        answer(Upper_Ascii(word) + (on ? " on" : " off"));
    }
}

// Clicks are ignored unless a game is running, unpaused, with the view following an object.
// Regions are tested in order: fighter panel, HUD, then space. A region that contains the click
// consumes it even when no control inside it is hit.
void TDC_Main::On_Mouse_Down(uint8_t button, int x, int y) {
    if (!game_running_ || user_pause_ || Is_Paused() || view_->Followed_Id() < 1) {
        return;
    }
    TShip* ship = Player_Ship();
    const THud_Rect hud = view_->Hud_Rect();
    const int x0 = hud.x, y0 = hud.y;

    if (view_->Fighter_Panel_Shown()) {
        const int left = x0 + hud_.fighter_control_x, top = y0 + hud_.fighter_control_y;
        // The panel is 152 by 86 pixels and holds five rows, 15 pixels apart from 6 pixels down.
        // Row edges touch, so a y on a boundary hits two rows and the later row wins because the
        // loop keeps the last hit.
        if (x >= left && x <= left + 152 && y >= top && y <= top + 86) {
            int row_hit = -1;
            for (int i = 0; i <= 4; ++i) {
                const int row_top = top + 15 * i + 6;
                if (x >= left + 6 && x <= left + 6 + 137 && y >= row_top && y <= row_top + 15) {
                    row_hit = i;
                }
            }
            if (row_hit >= 0) {
                context_.Sound().Play_Interface_Sound("Button Click");
                Execute_Command(static_cast<TKey_Command>(43 + row_hit));
            }
            return;
        }
    }
    if (hud.Contains(x, y)) {
        if (ship == nullptr) {
            return;
        }
        if (x >= x0 + 318 && x <= x0 + 449 && y >= y0 + 61 && y <= y0 + 90) {
            // Banks are 34 pixels wide from x0 + 318, so a click at x0 + 352 fires bank 2.
            const int bank = (x - x0 - 318) / 34 + 1;
            if (bank <= 4) {
                ship->Services().weapons->Fire_Bank(*ship, bank);
            }
            return;
        }
        const int speed_left = x0 + hud_.speed_bar_x + 4;
        if (x >= speed_left && x <= speed_left + 143 && y >= y0 + hud_.speed_bar_y + 5 &&
            y <= y0 + hud_.speed_bar_y + 18) {
            // The bar is 143 pixels wide and maps linearly onto top speed, so a click 71 pixels in
            // asks for about 49.7% of top speed.
            ship->Set_Desired_Speed(static_cast<double>(x - speed_left) / 143.0 * ship->flight.top_speed);
            return;
        }
        const int items_left = x0 + hud_.comps_for_use_start_x, items_top = y0 + hud_.comps_for_use_start_y;
        if (x >= items_left && x <= items_left + 408 && y >= items_top && y <= items_top + 39) {
            // Item slots are 41 pixels wide, so a click 90 pixels in gives n = 2 and uses the
            // third item.
            const int n = (x - items_left) / 41;
            if (n <= 9) {
                Use_Usable_Item(n + 1);
            }
        }
        return;
    }
    if (button == 1) {
        // The left button first drops a held item. Otherwise it turns the ship toward the cursor,
        // projected onto the plane at the ship's own z.
        if (hand_.Is_Holding() && ship != nullptr) {
            Drop_In_Space(ship, hand_);
            return;
        }
        TVector point{};
        if (ship != nullptr && view_->Project_Cursor(x, y, ship->Position().z, point)) {
            const TVector& p = ship->Position();
            ship->Set_Desired_Heading(Heading_Along(point.x - p.x, point.y - p.y));
        }
        return;
    }
    if (button == 2 && ship != nullptr) {
        const uint16_t id = view_->Pick(x, y);
        TSpace_Object_List* list = context_.Space_Objects();
        const TSpace_Object* object = list != nullptr && id != 0 ? list->Find(id) : nullptr;
        if (object == nullptr || id == ship->Get_Id()) {
            return;
        }
        switch (object->Get_Kind()) {
        case kKind_Planet:
        case kKind_Asteroid:
        case kKind_Ship:
        case kKind_Cargo:
        case kKind_Warp_Point:
        case kKind_Star:
            // A right-click on a selectable kind toggles it: clicking the current target clears
            // the selection.
            ship->pilot.selected_target_id = ship->pilot.selected_target_id == id ? 0 : id;
            break;
        default:
            break;
        }
    }
}
