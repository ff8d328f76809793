#pragma once
#include "device/WDX.h"
#include "engine/Camera.h"
#include "engine/GameUpdate.h"
#include "foundation/MachineOptions.h"
#include "space/LightSink.h"
#include "space/ViewTest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TGame_Context;
class TSpace_Object;

// The interface fonts the frame draws with (the font table's numbers).
inline constexpr int kFont_Large = 1;    // "PAUSED"
inline constexpr int kFont_Small = 6;    // the frame rate, message lines
inline constexpr int kFont_Header = 13;  // the header message

// The flags of the display object that steer the frame's drawing.
struct TDisplay_Flags {
    bool rendering_enabled = true;    // off while a loading window shows
    bool quadrant_map_open = false;   // no 3D is drawn
    bool system_map_open = false;     // the system-map filter applies to the 3D scene
    bool game_cursor_visible = true;  // the game draws its own mouse cursor
};

// The camera's view of the space objects: whether a sphere is inside the view volume of the view and
// projection last set on the device, and where the eye is.
class TFrame_View_Test final : public ViewTest {
public:
    bool Is_In_View(const TVector& centre, double radius) const override;
    TVector Eye() const override { return eye_; }
    void Set(const TWDirectX* device, const TVector& eye) {
        device_ = device;
        eye_ = eye;
    }

private:
    const TWDirectX* device_ = nullptr;
    TVector eye_{};
};

// The start-up chooser's answers: play, display settings, the maker's page, the uninstaller
// (which is never run here: it counts as quit), quit.
enum TStartup_Mode : int32_t {
    kStartup_None = 9999,
    kStartup_Play = 1,
    kStartup_Display_Settings = 2,
    kStartup_Web_Page = 3,
    kStartup_Uninstall = 4,
    kStartup_Quit = 5,
};
// Shows the chooser until it answers play or quit, showing the display settings window after each
// "display settings"; any answer other than 1, 2 and 3 ends the loop as quit. Returns
// kStartup_Play or kStartup_Quit.
int32_t Run_Startup_Mode_Loop(const std::function<int32_t()>& chooser,
                              const std::function<void()>& display_settings);

// The main window (`TFrm_Main`): owns the device, the scene light and the game screen, creates the
// game's globals in the context when the device first starts, and runs a frame whenever the
// program is idle: frame-rate count, timer pass (the game update), camera and light, 3D pass, 2D
// pass, cursor, frame rate, present. Closing frees the game screen first, then the globals, then
// stops; it may be asked twice.
class TFrm_Main final : public LightSink {
public:
    using TScreen_Factory = std::function<std::unique_ptr<IGameScreen>(TFrm_Main&)>;
    using TClock = std::function<int64_t()>;
    // The followed ship's four viewing distances (0 for each default).
    using TDistances_Of = std::function<TView_Distances(const TSpace_Object&)>;

    // Creates the window's device, light and state (FormCreate); the device starts with Start.
    TFrm_Main(TGame_Context& context, std::unique_ptr<TWDirectX> device);
    ~TFrm_Main() override;
    TFrm_Main(const TFrm_Main&) = delete;
    TFrm_Main& operator=(const TFrm_Main&) = delete;

    // --- Set-up before the start ---

    // What the game screen is made from when the device first starts (none: no game screen).
    void Set_Screen_Factory(TScreen_Factory factory) { screen_factory_ = std::move(factory); }
    // The millisecond clock of the game update (the monotonic tick unless set).
    void Set_Clock(TClock clock) { clock_ = std::move(clock); }
    void Set_Distances_Of(TDistances_Of distances_of) { distances_of_ = std::move(distances_of); }
    // The viewing distances the camera uses for an object (all 0, the defaults, when none are set).
    TView_Distances View_Distances_Of(const TSpace_Object& object) const {
        return distances_of_ ? distances_of_(object) : TView_Distances{};
    }
    // The machine options in force: device choice by the stored indices (video mode, driver,
    // 3D device; an index outside its list falls back to windowed, the first driver, the last 3D
    // device), far plane, brightness, anti-aliasing.
    void Apply_Machine_Options(const TMachine_Option_Values& options);
    const TMachine_Option_Values& Machine_Options() const { return machine_; }
    // The player's brightness raise (-255 ... 255) from now on, applied to the ambient light at once.
    void Set_Brightness(double brightness_increase);
    void Set_Generate_Debug_Output(bool on) { machine_.generate_debug_output = on; }
    // Called with the machine options whenever a command changed them, to keep them in the
    // settings file.
    void Set_Machine_Options_Saver(std::function<void(const TMachine_Option_Values&)> saver) {
        save_machine_options_ = std::move(saver);
    }
    void Save_Machine_Options() const {
        if (save_machine_options_) {
            save_machine_options_(machine_);
        }
    }
    // The Fonts folders the interface fonts are looked for in, first searched first (the system's
    // fonts after them).
    void Set_Font_Folders(std::vector<std::filesystem::path> folders) { font_folders_ = std::move(folders); }
    // The key that saves a numbered screenshot (a key number; 123 = F12) and the folder it goes to.
    void Set_Screenshot_Key(int key, std::filesystem::path folder);

    // --- Running ---

    // Starts the device; its start creates the globals (the first time only) and sets the device
    // up. False with the device's reason when it cannot start.
    bool Start();
    // Handles what the window reported since the last frame, then runs one frame when the device
    // is active and the window not deactivated (otherwise waits a little). True when a frame ran.
    bool Idle();
    // One frame; false (nothing done) when the device is not active or the window is deactivated.
    bool Run_Frame();
    void Handle_Event(const TWindow_Event& event);
    // Asks the window to close: the run loop ends after this frame.
    void Request_Close() { close_requested_ = true; }
    bool Close_Requested() const { return close_requested_; }
    // Closes: frees the game screen, stops the device, frees the globals (and shuts sound down),
    // then releases the window's own surfaces. Idempotent.
    void Close();
    bool Closed() const { return closed_; }

    // --- Services to the rest of the game ---

    void Set_Light_Colors(uint32_t ambient, uint32_t diffuse, uint32_t specular);
    void Set_Light_Position(float x, float y, float z);
    void Set_Light_On(bool on);
    void Move_Scene_Light(const TVector& position) override {
        Set_Light_Position(position.x, position.y, position.z);
    }
    const TWDirect3DLight& Light() const { return light_; }
    // The scene's ambient light level 0 ... 1 (the campaign's ambient percentage / 100); none for the
    // 5 % used without a campaign. Applied at once and at every device start.
    void Set_Ambient_Level(std::optional<double> level);
    // A scene that must see farther than the player's back clipping plane (the arena's overview of
    // a whole system) asks for at least this distance; 0 gives the player's setting back.
    void Set_Far_Plane_At_Least(float distance);
    // The back clipping distance in use: the player's setting, or the scene's when farther.
    float Far_Plane() const;
    // A full-screen dialog covers the game screen when the output is exactly 1024 x 768.
    void Full_Screen_Dialog(bool opened);
    bool Screen_Covered() const { return covered_; }

    TWDirectX& Device() { return *device_; }
    TGame_Context& Context() { return context_; }
    IGameScreen* Game_Screen() const { return screen_.get(); }
    TCamera_State& Camera() { return camera_; }
    TDisplay_Flags& Display_Flags() { return flags_; }
    const TFrame_View_Test& View_Test() const { return view_test_; }
    bool Deactivated() const { return deactivated_; }
    uint64_t Frames_Run() const { return frames_run_; }
    // How many times the device has started, and the game screen been made (once per process).
    int Device_Starts() const { return device_starts_; }
    int Screens_Made() const { return screens_made_; }
    // The file of the last screenshot the key saved, and why the last one failed.
    const std::filesystem::path& Last_Screenshot() const { return last_screenshot_; }
    const std::string& Last_Screenshot_Error() const { return last_screenshot_error_; }

private:
    void After_Start();
    void After_Stop();
    void Init_Device_Objects();
    void Set_Scene_Ambient();
    void Place_Camera_For_Frame();
    void Render();
    void Draw_Frame_Rate();
    void Draw_Cursor();
    void Save_Key_Screenshot();
    void Load_Interface_Fonts();
    void App_Deactivate();
    void App_Restore();

    TGame_Context& context_;
    std::unique_ptr<TWDirectX> device_;
    TWDirect3DLight light_;
    std::unique_ptr<IGameScreen> screen_;
    TScreen_Factory screen_factory_;
    TClock clock_;
    TDistances_Of distances_of_;
    TMachine_Option_Values machine_;
    std::function<void(const TMachine_Option_Values&)> save_machine_options_;
    TCamera_State camera_;
    TDisplay_Flags flags_;
    TFrame_View_Test view_test_;
    TSurface_Id cursor_ = 0;
    std::optional<double> ambient_level_;
    float far_plane_at_least_ = 0;
    std::vector<std::filesystem::path> font_folders_;
    bool fonts_loaded_ = false;

    int screenshot_key_ = 123;
    std::filesystem::path screenshot_folder_;
    bool screenshot_pending_ = false;
    std::filesystem::path last_screenshot_;
    std::string last_screenshot_error_;

    bool start_guard_ = false;  // the start steps ran for this device start
    bool deactivated_ = false;
    bool covered_ = false;
    bool close_requested_ = false;
    bool closed_ = false;
    uint64_t frames_run_ = 0;
    int device_starts_ = 0;
    int screens_made_ = 0;
};
