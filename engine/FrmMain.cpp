/*
 * Runs the main window's life around its device. The constructor hooks the device's start, stop,
 * exception and video-mode events. Each device start creates the game's globals once, loads the
 * fonts and makes the cursor and screen once, and resets render states, projection, light and
 * ambient. Idle polls window events and runs a frame: device tick, the screen's timer, the camera
 * from the followed ship, the 3D, 2D and overlay passes, the cursor, the frame rate and present,
 * then any pending screenshot. Close tears down in a fixed order and returns at once on any later
 * call, including the destructor's.
 */
#include "engine/FrmMain.h"

#include "engine/GameContext.h"
#include "foundation/DebugLog.h"
#include "foundation/GameOptions.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "space/SpaceObject.h"
#include "space/SpaceObjectList.h"
#include "ui/Display_Fonts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

// The vertical field of view: pi / 3, as the float 0x3F860A92.
constexpr float kField_Of_View = 1.0471976f;
// Also the bound a far plane must exceed in Far_Plane.
constexpr float kNear_Plane = 1.0f;
// Used when the player's back clipping plane is not a finite value beyond the near plane.
constexpr float kDefault_Far_Plane = 1000.0f;

void Log(const char* text) {
    Log_Line(kLog_Engine_Startup, text);
}

TDX_Vector To_DX(const TVector& v) {
    return TDX_Vector{v.x, v.y, v.z};
}

// The game's mouse pointer until the interface pictures exist: a light arrow with a dark edge
// (exact black is the transparent colour).
TImage Cursor_Picture() {
    constexpr int kW = 14, kH = 21;
    // The image starts filled with the transparent colour, so pixels that neither pass below
    // paints do not show.
    TImage image(kW, kH, 0xFF000000);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The arrow's edges: the left side, the diagonal down to the right, and the tail.
            const bool in_head = y < 15 && x <= y * 2 / 3 + 1 && x <= 14 - (y > 10 ? (y - 10) * 2 : 0);
            // Example: at row 12 the head covers x 0 ... 9 (12 * 2 / 3 + 1 = 9, below the slant
            // limit 14 - 4 = 10) and the tail x 4 ... 6. The tail moves one pixel right every
            // three rows.
            const bool in_tail = y >= 12 && y < kH && x >= 4 + (y - 12) / 3 && x <= 6 + (y - 12) / 3;
            if (in_head || in_tail) {
                image.At(x, y) = 0xFF1A1E24;
            }
        }
    }
    // The inside, one pixel in from the edge.
    TImage inner = image;
    // Reads from image but writes to inner, so pixels filled in this pass do not count as
    // neighbours for later ones. A pixel whose four neighbours are all painted gets the light
    // fill, which leaves a one-pixel dark edge; border rows and columns are never filled.
    for (int y = 1; y < kH - 1; ++y) {
        for (int x = 1; x < kW - 1; ++x) {
            const bool all = image.At(x - 1, y) != 0xFF000000 && image.At(x + 1, y) != 0xFF000000 &&
                             image.At(x, y - 1) != 0xFF000000 && image.At(x, y + 1) != 0xFF000000;
            if (all) {
                inner.At(x, y) = 0xFFF0F4FA;
            }
        }
    }
    return inner;
}

}  // namespace

bool TFrame_View_Test::Is_In_View(const TVector& centre, double radius) const {
    // Until Place_Camera_For_Frame first sets a device, nothing is culled.
    if (device_ == nullptr) {
        return true;
    }
    // Objects are tested in world space, whatever world transform the last object drew with.
    const TDX_Matrix view_projection = wdx::Matrix_Multiply(
        device_->Get_Transform(TTransform_Kind::View), device_->Get_Transform(TTransform_Kind::Projection));
    return wdx::Sphere_In_Frustum(view_projection, To_DX(centre), static_cast<float>(radius));
}

int32_t Run_Startup_Mode_Loop(const std::function<int32_t()>& chooser,
                              const std::function<void()>& display_settings) {
    // kStartup_None only starts the loop; it is neither play nor quit.
    int32_t mode = kStartup_None;
    // Display settings and web page answers loop back to the chooser; only play and quit leave the
    // loop.
    while (mode != kStartup_Play && mode != kStartup_Quit) {
        // Without a chooser the answer is play, so the loop runs once.
        mode = chooser ? chooser() : kStartup_Play;
        if (mode == kStartup_Display_Settings) {
            if (display_settings) {
                display_settings();
            }
        } else if (mode != kStartup_Play && mode != kStartup_Web_Page) {
            // The uninstaller (4), and any answer the chooser should not give, end the program
            // without running anything.
            mode = kStartup_Quit;
        }
    }
    return mode;
}

// --- Creation -------------------------------------------------------------------------------------

TFrm_Main::TFrm_Main(TGame_Context& context, std::unique_ptr<TWDirectX> device)
    : context_(context), device_(std::move(device)), clock_([] { return Tick_Ms(); }) {
    Log("*** FormCreate - Start ***");
    Log("Create DirectX Object");
    TWDX_Events& events = device_->Events();
    // Each device start and stop runs After_Start or After_Stop, so the start steps are redone on
    // every restart.
    events.after_start = [this] { After_Start(); };
    events.after_stop = [this] { After_Stop(); };
    events.exception = [](const std::string& text) {
        Log_Line(kLog_Engine_Startup, "*** Exception ***");
        Log_Line(kLog_Engine_Startup, text);
    };
    // Modes of 8 bits per pixel or fewer, or smaller than 1024 x 768, cannot show the game.
    events.accept_video_mode = [](int width, int height, int bits) {
        return bits > 8 && width >= 1024 && height >= 768;
    };
    Log("Create Direct 3D Light");
    light_ = TWDirect3DLight{};  // a point light over (500, 500, 0), in effect of unlimited range
    Log("Select 3D Device");
    device_->Select_Device(-1);
    Log("*** FormCreate - End ***");
}

TFrm_Main::~TFrm_Main() {
    Close();
}

void TFrm_Main::Apply_Machine_Options(const TMachine_Option_Values& options) {
    // Stored first, so Init_Device_Objects, Far_Plane and Set_Scene_Ambient read these values at
    // the next device start.
    machine_ = options;
    device_->Select_Video_Mode(options.video_mode_index);
    device_->Select_Driver(options.display_driver_index);
    device_->Select_Device(options.device_3d_index);
    // The config is read, changed and written back, so only anti-aliasing changes in it.
    TWDX_Config config = device_->Config();
    config.anti_alias = options.anti_aliasing;
    device_->Configure(config);
}

void TFrm_Main::Set_Screenshot_Key(int key, std::filesystem::path folder) {
    screenshot_key_ = key;
    screenshot_folder_ = std::move(folder);
}

bool TFrm_Main::Start() {
    // Once closed, the device cannot be started again from here.
    if (closed_) {
        return false;
    }
    return device_->Start();
}

void TFrm_Main::After_Start() {
    // The guard is cleared only by After_Stop, so a second start event without a stop between them
    // does nothing.
    if (start_guard_) {
        return;
    }
    start_guard_ = true;
    ++device_starts_;
    device_->Set_Caption("Orvane");
    Log("*** DirectXAfterStart - Start ***");

    // The globals live for the whole process: a restart of the device redoes only the device's own
    // steps below, so a game in progress survives it.
    Log("Load Global Structs");
    // The view test, light sink and device are handed to the space object list only when the
    // globals are made; Close takes the view test and light sink back.
    if (!context_.Globals_Created()) {
        context_.Create_Globals(device_.get());
        if (TSpace_Object_List* list = context_.Space_Objects()) {
            list->Set_View_Test(&view_test_);
            list->Set_Light_Sink(this);
            list->Set_Device(device_.get());
        }
    }
    // Does its work on the first start only; fonts_loaded_ stays set for the window's life.
    Load_Interface_Fonts();

    Log("App_OneTimeSceneInit");
    device_->Set_Transform(TTransform_Kind::World, TDX_Matrix{});
    device_->Set_Transform(TTransform_Kind::View, TDX_Matrix{});
    Log("App_InitDeviceObjects");
    Init_Device_Objects();
    Log("SetTransform_World");
    // The world transform is set again after Init_Device_Objects. The projection then uses the
    // current far plane, so a restart keeps a distance asked for by Set_Far_Plane_At_Least.
    device_->Set_Transform(TTransform_Kind::World, TDX_Matrix{});
    Log("SetTransform_Projection");
    device_->Set_Projection(kField_Of_View, kNear_Plane, Far_Plane());
    device_->Set_Light(light_);
    Log("SetRender_Ambient");
    // Reapplied on each start, because Set_Brightness and Set_Ambient_Level touch the device only
    // while it is active.
    Set_Scene_Ambient();
    flags_.game_cursor_visible = true;
    device_->Show_System_Cursor(false);
    // The cursor surface is made once and kept across restarts; Close releases it.
    if (cursor_ == 0) {
        cursor_ = device_->Create_Surface_From_Image(Cursor_Picture(), true, "game cursor");
    }

    // The screen is made at most once; later restarts keep the screen and the game in it.
    if (!screen_ && screen_factory_) {
        Log("TDC_Main.create");
        screen_ = screen_factory_(*this);
        ++screens_made_;
    }
    Log("*** DirectXAfterStart - End ***");
}

void TFrm_Main::After_Stop() {
    // Clearing the guard lets the next start run its steps again.
    start_guard_ = false;
    device_->Set_Caption("Orvane");
}

void TFrm_Main::Init_Device_Objects() {
    TWDirectX& d = *device_;
    // This ambient of 0 is replaced by Set_Scene_Ambient later in After_Start.
    d.Set_Render_State(TRender_State::Ambient, 0);
    d.Set_Texture_Stage_State(TTexture_Stage_State::Color_Arg1, Arg_Texture);
    d.Set_Texture_Stage_State(TTexture_Stage_State::Color_Arg2, Arg_Diffuse);
    // The texture's colour is multiplied by the lit diffuse colour.
    d.Set_Texture_Stage_State(TTexture_Stage_State::Color_Op, Op_Modulate);
    d.Set_Texture_Stage_State(TTexture_Stage_State::Min_Filter, Filter_Linear);
    d.Set_Texture_Stage_State(TTexture_Stage_State::Mag_Filter, Filter_Linear);
    d.Set_Render_State(TRender_State::Dither, 1);
    d.Set_Render_State(TRender_State::Specular, 0);
    d.Set_Render_State(TRender_State::Z_Enable, 1);
    d.Set_Render_State(TRender_State::Normalize_Normals, 1);
    d.Set_Render_State(TRender_State::Cull_Mode, Cull_CCW);
    d.Set_Render_State(TRender_State::Shade_Mode, Shade_Gouraud);
    d.Set_Render_State(TRender_State::Fill_Mode, Fill_Solid);
    // The display object's default set: depth writes, perspective, no alpha test or blending, lit.
    d.Set_Render_State(TRender_State::Z_Write, 1);
    d.Set_Render_State(TRender_State::Texture_Perspective, 1);
    d.Set_Render_State(TRender_State::Alpha_Test, 0);
    d.Set_Render_State(TRender_State::Alpha_Blend, 0);
    d.Set_Render_State(TRender_State::Lighting, 1);
    // Follows the anti-aliasing stored by Apply_Machine_Options.
    d.Set_Render_State(TRender_State::Anti_Alias, machine_.anti_aliasing ? 1 : 0);
    d.Clear_Viewport(0, 1.0f);
}

void TFrm_Main::Set_Scene_Ambient() {
    // The campaign's level, or a grey of 5 % without one, raised by the player's brightness.
    constexpr double kLevel_Without_Campaign = 0.05;
    const double level = ambient_level_ ? std::clamp(*ambient_level_, 0.0, 1.0) : kLevel_Without_Campaign;
    // Example: without a campaign, 0.05 * 255 = 12.75 rounds to 13. A raise of 20 makes 33,
    // written as grey 0x212121 into red, green and blue.
    const int grey = static_cast<int>(std::lround(level * 255));
    const double raise = std::isfinite(machine_.brightness_increase) ? machine_.brightness_increase : 0;
    // Clamped, so large raises saturate at white and large negative ones at black.
    const int value = std::clamp(static_cast<int>(grey + raise), 0, 255);
    const uint32_t colour = (uint32_t(value) << 16) | (uint32_t(value) << 8) | uint32_t(value);
    device_->Set_Render_State(TRender_State::Ambient, colour);
}

void TFrm_Main::Set_Brightness(double brightness_increase) {
    // A non-finite raise counts as none.
    machine_.brightness_increase =
        std::isfinite(brightness_increase) ? std::clamp(brightness_increase, -255.0, 255.0) : 0;
    if (device_->Is_Active()) {
        Set_Scene_Ambient();
    }
}

void TFrm_Main::Set_Ambient_Level(std::optional<double> level) {
    // A non-finite level falls back to the no-campaign grey.
    ambient_level_ = level && std::isfinite(*level) ? level : std::nullopt;
    if (device_->Is_Active()) {
        Set_Scene_Ambient();
    }
}

float TFrm_Main::Far_Plane() const {
    float far_plane = static_cast<float>(machine_.back_clipping_plane);
    // The negated comparison also sends NaN to the default, and isfinite catches infinity.
    if (!(far_plane > kNear_Plane) || !std::isfinite(far_plane)) {
        far_plane = kDefault_Far_Plane;
    }
    // A scene's request can only lengthen the player's far plane. Example: a setting of 800 and a
    // request of 5000 give 5000.
    return std::max(far_plane, far_plane_at_least_);
}

void TFrm_Main::Set_Far_Plane_At_Least(float distance) {
    // A non-positive or non-finite request becomes 0, which never wins the max in Far_Plane.
    far_plane_at_least_ = std::isfinite(distance) && distance > 0 ? distance : 0;
    if (device_->Is_Active()) {
        device_->Set_Projection(kField_Of_View, kNear_Plane, Far_Plane());
    }
}

void TFrm_Main::Load_Interface_Fonts() {
    if (fonts_loaded_) {
        return;
    }
    fonts_loaded_ = true;
    std::vector<std::string> errors;
    // Failures are logged line by line but do not stop the start; the fonts are not tried again.
    if (!Register_Interface_Fonts(device_->Fonts(), font_folders_, &errors)) {
        for (const std::string& line : errors) {
            Log_Line(kLog_Engine_Startup, line);
        }
    }
}

// --- Events ---------------------------------------------------------------------------------------

void TFrm_Main::App_Deactivate() {
    Log("AppDeactivate");
    // Only a full-screen window deactivates; a windowed game keeps running frames in the
    // background.
    if (device_->Is_Full_Screen() && !deactivated_) {
        Log("-- f_app_deactivated := true");
        deactivated_ = true;
    }
}

void TFrm_Main::App_Restore() {
    Log("AppRestore");
    // Restore_All brings the device's surfaces back before frames resume.
    if (device_->Is_Full_Screen() && deactivated_) {
        Log("-- ActivateAll");
        device_->Restore_All();
        deactivated_ = false;
    }
}

void TFrm_Main::Handle_Event(const TWindow_Event& event) {
    switch (event.kind) {
    case TWindow_Event::Close_Requested:
        Request_Close();
        return;
    case TWindow_Event::Focus_Lost:
    case TWindow_Event::Minimized:
        App_Deactivate();
        return;
    case TWindow_Event::Restored:
    case TWindow_Event::Focus_Gained:
        // A full-screen window may get the focus back without being restored first; either way
        // the surfaces are made current again before the next frame.
        App_Restore();
        return;
    case TWindow_Event::Resized:
        // The output keeps its size and is only rescaled into the window: nothing restarts.
        device_->Recompute_Output_Rect();
        return;
    case TWindow_Event::Key_Down:
        // The screenshot key is kept from the screen. Key repeats are ignored, and a key number of
        // 0 or less turns it off; the shot is taken after the next frame is presented.
        if (event.key == screenshot_key_ && screenshot_key_ > 0 && !event.repeat) {
            screenshot_pending_ = true;
            return;
        }
        break;
    default:
        break;
    }
    // All other events go to the game screen, except while deactivated.
    if (screen_ && !deactivated_) {
        screen_->Input(event);
    }
}

bool TFrm_Main::Idle() {
    for (const TWindow_Event& event : device_->Poll_Events()) {
        Handle_Event(event);
    }
    // A close asked for during these events skips the frame.
    if (close_requested_) {
        return false;
    }
    if (Run_Frame()) {
        return true;
    }
    // Nothing to draw (a full-screen game that lost the focus): wait for the window's news.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // False tells the caller that no frame ran.
    return false;
}

// --- The frame ------------------------------------------------------------------------------------

bool TFrm_Main::Run_Frame() {
    if (closed_ || !device_->Is_Active() || deactivated_) {
        return false;
    }
    // The clock is read once, so the timer pass sees one time for the whole frame.
    const int64_t now = clock_();
    device_->Frame_Tick();
    if (screen_) {
        screen_->On_Timer(now);
    }
    // The camera is placed after the timer pass, so the view uses this frame's update; drawing
    // follows it.
    Place_Camera_For_Frame();
    Render();
    Draw_Frame_Rate();
    device_->Present();
    ++frames_run_;
    // The shot is taken only after the frame is presented.
    if (screenshot_pending_) {
        screenshot_pending_ = false;
        Save_Key_Screenshot();
    }
    return true;
}

void TFrm_Main::Place_Camera_For_Frame() {
    TSpace_Object_List* list = context_.Space_Objects();
    if (list != nullptr) {
        list->Prepare_All();
    }
    TFollow_Info follow;
    // The camera follows the player ship; an id reused by another kind of object is no ship to follow.
    const TSpace_Object* followed = list != nullptr && camera_.followed_id > 0 && camera_.follow
                                        ? list->Find_Ship(camera_.followed_id)
                                        : nullptr;
    if (followed != nullptr) {
        follow.exists = true;
        follow.position = followed->Position();
        follow.heading = followed->Get_Heading();
        if (distances_of_) {
            follow.distances = distances_of_(*followed);
        }
        // A target id with no object leaves has_target false.
        if (const TSpace_Object* target = list->Find(followed->Get_Target_Id())) {
            follow.has_target = true;
            follow.target_position = target->Position();
        }
    }
    camera_.Apply(Place_Camera(follow, camera_.Terms()));
    // Until the first good placement the camera has no direction; the device keeps its view then.
    if (Vector_Length(Vector_Subtract(camera_.look_at, camera_.eye)) >= 1e-6f) {
        device_->Set_View(To_DX(camera_.eye), To_DX(camera_.look_at), To_DX(camera_.up));
    }
    // The view test gets the device here, so culling starts with the first frame; the sound
    // listener follows the eye.
    view_test_.Set(device_.get(), camera_.eye);
    context_.Sound().Set_Listener(camera_.eye, camera_.basis.back, camera_.basis.up);
}

void TFrm_Main::Render() {
    // Cleared even with rendering off, so nothing from the previous frame shows.
    device_->Clear_Viewport(0, 1.0f);
    if (!flags_.rendering_enabled) {
        return;
    }
    // Skipped while the quadrant map is open or when Begin_Scene fails. The world transform is
    // reset first, so the scene does not start with the last object's transform.
    if (screen_ && !flags_.quadrant_map_open && device_->Begin_Scene()) {
        device_->Set_Transform(TTransform_Kind::World, TDX_Matrix{});
        screen_->Draw_3D();
        device_->End_Scene();
    }
    if (screen_) {
        screen_->Draw_2D();
        // The overlay is a second scene drawn over the 2D pass, only when the screen asks for it.
        if (screen_->Wants_3D_Overlay() && !flags_.quadrant_map_open && device_->Begin_Scene()) {
            screen_->Draw_3D_Overlay();
            device_->End_Scene();
        }
    }
    // The cursor is drawn last, over everything else.
    Draw_Cursor();
}

void TFrm_Main::Draw_Cursor() {
    int x = 0, y = 0;
    if (!flags_.game_cursor_visible || cursor_ == 0 || !device_->Cursor_Position(x, y)) {
        return;
    }
    // Positions off the output are not drawn.
    if (x >= 0 && y >= 0 && x <= device_->Output_Width() && y <= device_->Output_Height()) {
        device_->Blit(TWDirectX::kBack_Surface, x, y, cursor_);
    }
}

void TFrm_Main::Draw_Frame_Rate() {
    const TGame_Options* options = context_.Game_Options();
    if (options == nullptr || !options->show_frame_rate) {
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, " FPS: %d [%d x %d x %d]", device_->Frames_Per_Second(),
                  device_->Output_Width(), device_->Output_Height(), device_->Bits_Per_Pixel());
    device_->Text_Out(TWDirectX::kBack_Surface, 0, 0, kFont_Small, RGB_Color(255, 255, 255), text);
}

void TFrm_Main::Save_Key_Screenshot() {
    // Cleared first, so a success leaves no error behind; each failure path below records its own.
    last_screenshot_error_.clear();
    // The player hears on screen what became of the key press, named by the folder they know.
    auto tell = [this](const std::string& text, bool failure) {
        if (screen_) {
            screen_->Show_Notice(text, failure);
        }
    };
    if (screenshot_folder_.empty()) {
        last_screenshot_error_ = "no folder for screenshots";
        tell("Screenshot not saved: " + last_screenshot_error_, true);
        return;
    }
    if (!fs_util::Create_Folders(screenshot_folder_)) {
        last_screenshot_error_ = screenshot_folder_.string() + ": the folder could not be made";
        Log_Line(kLog_Engine_Startup, last_screenshot_error_);
        tell("Screenshot not saved: the folder " + screenshot_folder_.string() + " could not be made", true);
        return;
    }
    // Next_Screenshot_Path picks the next numbered file in the folder.
    const std::filesystem::path path = TWDirectX::Next_Screenshot_Path(screenshot_folder_);
    std::string error;
    if (device_->Save_Screenshot(path, &error)) {
        last_screenshot_ = path;
        Log_Line(kLog_Engine_Startup, "Screenshot saved: " + path.string());
        // The notice names just the folder's last part and the file, joined with a forward slash.
        tell("Screenshot saved: " + (screenshot_folder_.filename() / path.filename()).generic_string(),
             false);
    } else {
        last_screenshot_error_ = error;
        Log_Line(kLog_Engine_Startup, "Screenshot not saved: " + error);
        tell("Screenshot not saved: " + error, true);
    }
}

// --- Services -------------------------------------------------------------------------------------

void TFrm_Main::Set_Light_Colors(uint32_t ambient, uint32_t diffuse, uint32_t specular) {
    // The top byte is dropped from each colour, and every change sends the whole light to the
    // device.
    light_.ambient = ambient & 0xFFFFFF;
    light_.diffuse = diffuse & 0xFFFFFF;
    light_.specular = specular & 0xFFFFFF;
    device_->Set_Light(light_);
}

void TFrm_Main::Set_Light_Position(float x, float y, float z) {
    light_.position = TDX_Vector{x, y, z};
    device_->Set_Light(light_);
}

void TFrm_Main::Set_Light_On(bool on) {
    light_.enabled = on;
    device_->Set_Light(light_);
}

void TFrm_Main::Full_Screen_Dialog(bool opened) {
    // Only at exactly 1024 x 768 does a dialog count as covering; at any other size covered_ stays
    // as it was.
    if (device_->Output_Width() == 1024 && device_->Output_Height() == 768) {
        covered_ = opened;
    }
}

// --- Closing --------------------------------------------------------------------------------------

void TFrm_Main::Close() {
    if (closed_) {
        return;
    }
    // Set first, so a second call, including the destructor's, returns at once.
    closed_ = true;
    close_requested_ = true;
    // The game screen goes first: its windows play their closing sound and let go of the display
    // object while both still exist.
    if (screen_) {
        screen_.reset();
        context_.Note("free Game Screen");
    }
    if (device_->Is_Active()) {
        device_->Stop();
    }
    // The list's view test and light sink are taken back before the globals are destroyed.
    if (TSpace_Object_List* list = context_.Space_Objects()) {
        list->Set_View_Test(nullptr);
        list->Set_Light_Sink(nullptr);
    }
    context_.Destroy_Globals();
    // The cursor and fonts are released after the device stops, through the device this window
    // still owns.
    if (cursor_ != 0) {
        device_->Release_Surface(cursor_);
        cursor_ = 0;
    }
    if (fonts_loaded_) {
        // Handles 1 to kInterface_Font_Count are unregistered, and only if the fonts were loaded.
        for (int handle = 1; handle <= kInterface_Font_Count; ++handle) {
            device_->Fonts().Unregister_Font(handle);
        }
    }
}
