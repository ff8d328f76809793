/*
 * Keeps the device-independent state of a graphics device: the driver, mode and device lists and
 * choices, render and texture-stage states, transforms, per-frame and running statistics, and a
 * table of software surfaces keyed by id. Each request is checked here before it reaches a Do_
 * hook that does the platform work. Start enumerates if needed, applies the mode choice and calls
 * Do_Start. Draws need an active device between Begin_Scene and End_Scene, and Present closes a
 * frame's statistics. Fills, blits and text onto surfaces are done here on their pixels and bump
 * the surface version, while those onto kBack_Surface go to Do_Back_ hooks.
 */
#include "device/WDX.h"

#include "platform/Clock.h"
#include "platform/ContentPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The largest width or height accepted for a surface, window size or video mode.
constexpr int kMax_Surface_Side = 16384;

// The whole-number rectangle of a surface.
TDX_Rect Bounds(int width, int height) {
    // Right and bottom are exclusive: a 100 x 100 surface gives {0, 0, 100, 100}.
    return TDX_Rect{0, 0, width, height};
}

// With no overlap the result is an empty or inverted rectangle, and every caller tests Empty()
// before using it.
TDX_Rect Intersect(const TDX_Rect& a, const TDX_Rect& b) {
    return TDX_Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
}

// Stretch_Blit uses this to refuse source rectangles that reach outside the source surface.
bool Inside(const TDX_Rect& inner, const TDX_Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// 0x00BBGGRR (the way texts are coloured) to 0x00RRGGBB.
uint32_t Color_Ref_To_Rgb(uint32_t c) {
    // For example, 0x00332211 becomes 0x00112233.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Used only for statistics. For example, 7 vertices make 2 triangles as a list but 5 as a strip or
// fan.
size_t Primitive_Count(TPrimitive_Type type, size_t n) {
    switch (type) {
    case TPrimitive_Type::Point_List:
        return n;
    case TPrimitive_Type::Line_List:
        return n / 2;
    case TPrimitive_Type::Line_Strip:
        return n >= 2 ? n - 1 : 0;
    case TPrimitive_Type::Triangle_List:
        return n / 3;
    case TPrimitive_Type::Triangle_Strip:
    case TPrimitive_Type::Triangle_Fan:
        return n >= 3 ? n - 2 : 0;
    }
    return 0;
}

// Whether n vertices (or indices) make whole primitives of the type.
bool Count_Fits(TPrimitive_Type type, size_t n) {
    // Draw calls are refused unless this holds. For example, 4 vertices pass as a line list but
    // fail as a triangle list.
    switch (type) {
    case TPrimitive_Type::Point_List:
        return n >= 1;
    case TPrimitive_Type::Line_List:
        return n >= 2 && n % 2 == 0;
    case TPrimitive_Type::Line_Strip:
        return n >= 2;
    case TPrimitive_Type::Triangle_List:
        return n >= 3 && n % 3 == 0;
    case TPrimitive_Type::Triangle_Strip:
    case TPrimitive_Type::Triangle_Fan:
        return n >= 3;
    }
    return false;
}

// The most vertices or indices one call may hand over.
constexpr size_t kMax_Vertices_Per_Call = size_t{1} << 20;

}  // namespace

// config_ is set before Reset_States runs, because Z_Enable is taken from config_.z_buffer. The
// output size stays the configured one until Apply_Mode_Choice.
TWDirectX::TWDirectX(TWDX_Config config) : config_(std::move(config)) {
    Reset_States();
    output_width_ = config_.output_width;
    output_height_ = config_.output_height;
}

TWDirectX::~TWDirectX() = default;

// Only stores the config. The output size and full-screen choice take effect at the next Start,
// through Apply_Mode_Choice.
void TWDirectX::Configure(const TWDX_Config& config) {
    config_ = config;
}

// Everything returns to its default, so a restarted device carries no state over. state_version_
// is bumped so anything that compares versions sees the change.
void TWDirectX::Reset_States() {
    for (size_t i = 0; i < render_states_.size(); ++i) {
        render_states_[i] = Render_State_Default(static_cast<TRender_State>(i));
    }
    render_states_[static_cast<size_t>(TRender_State::Z_Enable)] = config_.z_buffer ? 1 : 0;
    for (size_t i = 0; i < stage_states_.size(); ++i) {
        stage_states_[i] = Texture_Stage_Default(static_cast<TTexture_Stage_State>(i));
    }
    texture_ = 0;
    world_ = view_ = projection_ = TDX_Matrix{};
    ++state_version_;
}

// The error is kept for last_error_ even when no exception handler is set.
void TWDirectX::Report(const std::string& error) {
    last_error_ = error;
    if (events_.exception) {
        events_.exception(error);
    }
}

// --- Set-up ---------------------------------------------------------------------------------------

void TWDirectX::Enumerate() {
    std::vector<std::string> drivers, devices;
    std::vector<std::array<int, 3>> modes;
    Do_Enumerate(drivers, modes, devices);
    driver_names_ = drivers.empty() ? std::vector<std::string>{"Default display"} : drivers;
    device_names_ = devices.empty() ? std::vector<std::string>{Renderer_Name()} : devices;
    // Mode 0 is always "Windowed" with no size, and Apply_Mode_Choice reads index 0 as "use the
    // configured window".
    mode_names_ = {"Windowed"};
    modes_ = {{0, 0, 0}};
    for (const auto& m : modes) {
        // A mode is dropped if its width or height is outside 1 to 16384, if the accept_video_mode
        // event refuses it, or if it repeats an earlier one. Its name is the three numbers joined
        // by " x ".
        if (m[0] <= 0 || m[1] <= 0 || m[0] > kMax_Surface_Side || m[1] > kMax_Surface_Side) {
            continue;
        }
        if (events_.accept_video_mode && !events_.accept_video_mode(m[0], m[1], m[2])) {
            continue;
        }
        if (std::find(modes_.begin(), modes_.end(), m) != modes_.end()) {
            continue;
        }
        modes_.push_back(m);
        mode_names_.push_back(std::to_string(m[0]) + " x " + std::to_string(m[1]) + " x " +
                              std::to_string(m[2]));
    }
    // Earlier driver and mode choices are kept but pulled back into range, while the device choice
    // always becomes the last device listed.
    driver_index_ = std::clamp(driver_index_, 0, static_cast<int>(driver_names_.size()) - 1);
    mode_index_ = std::clamp(mode_index_, 0, static_cast<int>(mode_names_.size()) - 1);
    device_index_ = static_cast<int>(device_names_.size()) - 1;
}

int TWDirectX::Select_Driver(int index) {
    if (driver_names_.empty()) {
        Enumerate();
    }
    // An index out of range falls back to 0. The lists are enumerated first if that has not
    // happened yet.
    driver_index_ = index >= 0 && index < static_cast<int>(driver_names_.size()) ? index : 0;
    return driver_index_;
}

int TWDirectX::Select_Video_Mode(int index) {
    if (mode_names_.empty()) {
        Enumerate();
    }
    mode_index_ = index >= 0 && index < static_cast<int>(mode_names_.size()) ? index : 0;
    return mode_index_;
}

int TWDirectX::Select_Device(int index) {
    if (device_names_.empty()) {
        Enumerate();
    }
    const int last = static_cast<int>(device_names_.size()) - 1;
    // Unlike the driver and mode choices, a device index out of range falls back to the last
    // device, not the first.
    device_index_ = index >= 0 && index <= last ? index : last;
    return device_index_;
}

// Mode 0 uses the configured size and full-screen flag, and any other mode forces full screen at
// its own size. For example, a chosen mode of {800, 600, 16} gives 800 x 600 full screen. A size
// outside 1 to 16384 becomes 1024 x 768.
void TWDirectX::Apply_Mode_Choice() {
    int width = config_.output_width, height = config_.output_height;
    full_screen_ = config_.full_screen;
    if (mode_index_ > 0 && mode_index_ < static_cast<int>(modes_.size())) {
        full_screen_ = true;
        width = modes_[mode_index_][0];
        height = modes_[mode_index_][1];
    }
    if (width < 1 || height < 1 || width > kMax_Surface_Side || height > kMax_Surface_Side) {
        width = 1024;
        height = 768;
    }
    output_width_ = width;
    output_height_ = height;
}

// --- Start and stop -------------------------------------------------------------------------------

bool TWDirectX::Start() {
    // Calling Start on a running device does nothing and succeeds.
    if (active_) {
        return true;
    }
    if (mode_names_.empty()) {
        Enumerate();
    }
    Apply_Mode_Choice();
    std::string error;
    if (!Do_Start(error)) {
        Report(error.empty() ? "the graphics device could not start" : error);
        return false;
    }
    active_ = true;
    in_scene_ = false;
    // States are reset after Do_Start so the new device begins from defaults. The stored gamma
    // ramp is then sent again, because it is kept across Stop and Start.
    Reset_States();
    Do_Set_Gamma(gamma_);
    if (events_.after_start) {
        events_.after_start();
    }
    return true;
}

void TWDirectX::Stop() {
    if (!active_) {
        return;
    }
    // The scene flag is cleared before Do_Stop, so no draw is accepted while the device shuts
    // down.
    in_scene_ = false;
    Do_Stop();
    active_ = false;
    if (events_.after_stop) {
        events_.after_stop();
    }
}

void TWDirectX::Restore_All() {
    if (active_) {
        Do_Restore_All();
    }
}

void TWDirectX::Recompute_Output_Rect() {
    if (active_) {
        Do_Recompute_Output_Rect();
    }
}

// Only the width and height are set; the other viewport fields keep their defaults.
TDX_Viewport TWDirectX::Viewport() const {
    TDX_Viewport v;
    v.width = output_width_;
    v.height = output_height_;
    return v;
}

bool TWDirectX::Set_Full_Screen(bool full_screen) {
    // While stopped, the choice is only stored, and Start applies it through Apply_Mode_Choice
    // when mode 0 is chosen.
    if (!active_) {
        config_.full_screen = full_screen;
        return true;
    }
    if (full_screen == full_screen_) {
        return true;
    }
    // On failure full_screen_ keeps the old value, so it still matches the device.
    if (!Do_Set_Full_Screen(full_screen)) {
        Report(full_screen ? "could not switch to full screen" : "could not leave full screen");
        return false;
    }
    full_screen_ = full_screen;
    return true;
}

void TWDirectX::Set_Caption(const std::string& caption) {
    config_.caption = caption;
    if (active_) {
        Do_Set_Caption(caption);
    }
}

void TWDirectX::Show_System_Cursor(bool show) {
    Do_Show_System_Cursor(show);
}

void TWDirectX::Set_Window_Size(int width, int height) {
    // The size is always stored, clamped to 1 to 16384, but it is applied at once only when the
    // device is running windowed.
    width = std::clamp(width, 1, kMax_Surface_Side);
    height = std::clamp(height, 1, kMax_Surface_Side);
    config_.window_width = width;
    config_.window_height = height;
    if (active_ && !full_screen_) {
        Do_Set_Window_Size(width, height);
    }
}

std::vector<TWindow_Event> TWDirectX::Poll_Events() {
    std::vector<TWindow_Event> events;
    Do_Poll_Events(events);
    return events;
}

bool TWDirectX::Cursor_Position(int& x, int& y) const {
    return Do_Cursor_Position(x, y);
}

// --- The frame ------------------------------------------------------------------------------------

void TWDirectX::Frame_Tick() {
    Frame_Tick_At(Tick_Ms());
}

// last_frame_ms_ becomes 0 when the clock steps back. Once at least 1000 ms have passed since the
// rate window began, fps_ = frames * 1000 / elapsed: for example, 61 frames over 1016 ms gives 60.
void TWDirectX::Frame_Tick_At(int64_t now_ms) {
    ++frames_since_rate_;
    if (previous_frame_ms_ >= 0) {
        last_frame_ms_ = std::max<int64_t>(0, now_ms - previous_frame_ms_);
    }
    previous_frame_ms_ = now_ms;
    if (rate_start_ms_ < 0 || now_ms < rate_start_ms_) {
        // The first frame, or a clock that stepped back: the count starts over with this frame.
        rate_start_ms_ = now_ms;
        frames_since_rate_ = 1;
        return;
    }
    const int64_t elapsed = now_ms - rate_start_ms_;
    if (elapsed >= 1000) {
        fps_ = static_cast<int>(frames_since_rate_ * 1000 / elapsed);
        frames_since_rate_ = 0;
        rate_start_ms_ = now_ms;
    }
}

void TWDirectX::Clear_Viewport(uint32_t rgb, float depth) {
    if (!active_) {
        return;
    }
    // A depth outside 0 to 1, or NaN, which fails both tests, becomes 1. The top byte of the
    // colour is dropped.
    if (!(depth >= 0 && depth <= 1)) {
        depth = 1;
    }
    Do_Clear(rgb & 0xFFFFFF, depth);
}

void TWDirectX::Present() {
    if (!active_) {
        return;
    }
    // The finished frame's statistics move to last_frame_ and the counters start over for the next
    // frame. The frame counters count presents.
    Do_Present();
    ++frame_.frames;
    ++total_.frames;
    last_frame_ = frame_;
    frame_ = TWDX_Stats{};
}

// --- The 3D device --------------------------------------------------------------------------------

bool TWDirectX::Begin_Scene() {
    // Fails when stopped or when a scene is already open. End_Scene only clears the flag.
    if (!active_ || in_scene_) {
        return false;
    }
    in_scene_ = true;
    return true;
}

void TWDirectX::End_Scene() {
    in_scene_ = false;
}

void TWDirectX::Count_State_Change() {
    ++frame_.state_changes;
    ++total_.state_changes;
}

bool TWDirectX::Set_Render_State(TRender_State state, uint32_t value) {
    // An unknown state or a value the state does not allow is refused without counting. Only
    // accepted changes count and bump state_version_.
    if (state >= TRender_State::Count || !Render_State_Value_Valid(state, value)) {
        return false;
    }
    render_states_[static_cast<size_t>(state)] = value;
    Count_State_Change();
    ++state_version_;
    return true;
}

uint32_t TWDirectX::Get_Render_State(TRender_State state) const {
    return state < TRender_State::Count ? render_states_[static_cast<size_t>(state)] : 0;
}

bool TWDirectX::Set_Texture_Stage_State(TTexture_Stage_State state, uint32_t value) {
    if (state >= TTexture_Stage_State::Count || !Texture_Stage_Value_Valid(state, value)) {
        return false;
    }
    stage_states_[static_cast<size_t>(state)] = value;
    Count_State_Change();
    ++state_version_;
    return true;
}

uint32_t TWDirectX::Get_Texture_Stage_State(TTexture_Stage_State state) const {
    return state < TTexture_Stage_State::Count ? stage_states_[static_cast<size_t>(state)] : 0;
}

bool TWDirectX::Set_Texture(TSurface_Id texture) {
    // Counted even when it fails. An id that names no surface leaves no texture bound, and 0 means
    // none.
    Count_State_Change();
    if (texture != 0 && !Find_Surface(texture)) {
        texture_ = 0;
        return false;
    }
    texture_ = texture;
    return true;
}

void TWDirectX::Set_Transform(TTransform_Kind kind, const TDX_Matrix& matrix) {
    Count_State_Change();
    switch (kind) {
    // World changes do not bump state_version_. Only view and projection changes do.
    case TTransform_Kind::World:
        world_ = matrix;
        break;
    case TTransform_Kind::View:
        view_ = matrix;
        ++state_version_;
        break;
    case TTransform_Kind::Projection:
        projection_ = matrix;
        ++state_version_;
        break;
    }
}

// A kind that is not listed gives the world matrix.
const TDX_Matrix& TWDirectX::Get_Transform(TTransform_Kind kind) const {
    switch (kind) {
    case TTransform_Kind::View:
        return view_;
    case TTransform_Kind::Projection:
        return projection_;
    case TTransform_Kind::World:
        break;
    }
    return world_;
}

void TWDirectX::Set_View(TDX_Vector eye, TDX_Vector at, TDX_Vector up) {
    Set_Transform(TTransform_Kind::View, wdx::Look_At_LH(eye, at, up));
}

// The aspect is taken from the current output size, so the projection must be set again after that
// size changes.
void TWDirectX::Set_Projection(float fov_y, float near_plane, float far_plane) {
    const float aspect = static_cast<float>(output_height_) / static_cast<float>(output_width_);
    Set_Transform(TTransform_Kind::Projection, wdx::Perspective_LH(fov_y, aspect, near_plane, far_plane));
}

void TWDirectX::Set_Light(const TWDirect3DLight& light) {
    light_ = light;
    Count_State_Change();
    ++state_version_;
}

// Indexed draws pass the index count. For example, 36 indices as a triangle list count 1 call, 12
// primitives and 36 vertices.
void TWDirectX::Count_Draw(TPrimitive_Type type, size_t vertex_count) {
    const size_t primitives = Primitive_Count(type, vertex_count);
    for (TWDX_Stats* s : {&frame_, &total_}) {
        ++s->draw_calls;
        s->primitives += primitives;
        s->vertices += vertex_count;
    }
}

bool TWDirectX::Draw_Primitive(TPrimitive_Type type, std::span<const TLit_Vertex> vertices) {
    // Refused draws are not counted and are not passed on.
    if (!active_ || !in_scene_ || type > TPrimitive_Type::Triangle_Fan ||
        !Count_Fits(type, vertices.size()) || vertices.size() > kMax_Vertices_Per_Call) {
        return false;
    }
    Count_Draw(type, vertices.size());
    Do_Draw(type, vertices, {});
    return true;
}

bool TWDirectX::Draw_Indexed_Primitive(TPrimitive_Type type, std::span<const TLit_Vertex> vertices,
                                       std::span<const uint16_t> indices) {
    if (!active_ || !in_scene_ || type > TPrimitive_Type::Triangle_Fan || !Count_Fits(type, indices.size()) ||
        vertices.empty() || vertices.size() > kMax_Vertices_Per_Call ||
        indices.size() > kMax_Vertices_Per_Call) {
        return false;
    }
    // Every index must name one of the given vertices, or nothing is drawn.
    for (uint16_t index : indices) {
        if (index >= vertices.size()) {
            return false;
        }
    }
    Count_Draw(type, indices.size());
    Do_Draw(type, vertices, indices);
    return true;
}

bool TWDirectX::Render_Model(const TWDirect3DxFile& model) {
    if (!active_ || !in_scene_) {
        return false;
    }
    const TWDX_Material plain;
    // Walk hands each frame its combined world matrix. Meshes without valid geometry and subsets
    // without indices are skipped.
    model.Walk([&](const TWDX_Frame& frame, const TDX_Matrix& world) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            if (!mesh.geometry || !mesh.geometry->Valid()) {
                continue;
            }
            for (const TWDX_Subset& subset : mesh.geometry->subsets) {
                if (subset.index_count == 0) {
                    continue;
                }
                // A material index past the mesh's list uses the plain default material. A texture
                // set on the frame overrides the material's texture.
                const TWDX_Material& material =
                    subset.material < mesh.materials.size() ? mesh.materials[subset.material] : plain;
                TSurface_Id texture = frame.texture != 0 ? frame.texture : material.texture;
                // A texture id whose surface has been released is drawn untextured.
                if (texture != 0 && !Find_Surface(texture)) {
                    texture = 0;
                }
                Count_Draw(TPrimitive_Type::Triangle_List, subset.index_count);
                Do_Draw_Mesh(mesh.geometry, subset, material, texture, frame.transparent, world);
            }
        }
    });
    // The model is counted even when none of its subsets was drawn.
    ++frame_.models;
    ++total_.models;
    return true;
}

bool TWDirectX::Sphere_In_View(TDX_Vector centre, float radius) const {
    // Uses the current world, view and projection together, so the centre is in the space of the
    // world matrix last set.
    const TDX_Matrix m = wdx::Matrix_Multiply(wdx::Matrix_Multiply(world_, view_), projection_);
    return wdx::Sphere_In_Frustum(m, centre, radius);
}

// --- Surfaces -------------------------------------------------------------------------------------

const TWDirectX::TWDirectDrawSurface* TWDirectX::Find_Surface(TSurface_Id id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

TWDirectX::TWDirectDrawSurface* TWDirectX::Find_Surface_Mutable(TSurface_Id id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

TSurface_Id TWDirectX::Create_Surface(int width, int height, std::string name) {
    // The new surface is filled with opaque black, 0xFF000000.
    if (width < 1 || height < 1 || width > kMax_Surface_Side || height > kMax_Surface_Side) {
        Report("cannot create a surface of " + std::to_string(width) + " x " + std::to_string(height));
        return 0;
    }
    return Create_Surface_From_Image(TImage(width, height, 0xFF000000), false, std::move(name));
}

TSurface_Id TWDirectX::Create_Surface_From_Image(TImage image, bool color_key, std::string name) {
    // The pixel buffer must hold exactly width * height values.
    if (image.width < 1 || image.height < 1 || image.width > kMax_Surface_Side ||
        image.height > kMax_Surface_Side ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        return 0;
    }
    if (next_surface_id_ == 0 || next_surface_id_ == kBack_Surface) {
        next_surface_id_ = 1;  // after four billion surfaces; never reached in a game
    }
    const TSurface_Id id = next_surface_id_++;
    TWDirectDrawSurface& s = surfaces_[id];
    s.image = std::move(image);
    s.name = std::move(name);
    s.color_key = color_key;
    return id;
}

TSurface_Id TWDirectX::Create_Surface_From_File(const std::filesystem::path& file, bool color_key,
                                                std::string name, std::string* error) {
    // An absolute path, or one that exists as given, is used directly. Otherwise the two image
    // folders are tried in order, and if neither resolves, the name as given goes to the loader,
    // which reports the failure.
    std::filesystem::path path = file;
    std::error_code ec;
    if (!file.is_absolute() && !std::filesystem::exists(file, ec)) {
        // A relative name is looked for in the image folders, without regard to letter case.
        for (const std::filesystem::path& folder : {config_.image_folder, config_.image_folder_alternate}) {
            if (folder.empty()) {
                continue;
            }
            auto resolved = Resolve_Content_Name(folder, file.generic_string());
            if (resolved && std::filesystem::exists(*resolved, ec)) {
                path = *resolved;
                break;
            }
        }
    }
    std::string why;
    std::optional<TImage> image = Load_Picture_File(path, &why);
    // Pictures larger than a surface can be are refused with their own message.
    if (image && (image->width > kMax_Surface_Side || image->height > kMax_Surface_Side)) {
        image.reset();
        why = path.string() + ": the picture is larger than a surface can be";
    }
    if (!image) {
        if (error) {
            *error = why;
        }
        Report(why);
        return 0;
    }
    // Without a name, the surface is named after the file as given, while .file records the path
    // actually read.
    TSurface_Id id =
        Create_Surface_From_Image(std::move(*image), color_key, name.empty() ? file.string() : name);
    if (id != 0) {
        surfaces_[id].file = path;
    }
    return id;
}

void TWDirectX::Release_Surface(TSurface_Id id) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) {
        return;
    }
    // A bound texture that is being released is unbound, so later draws do not use a dead id.
    if (texture_ == id) {
        texture_ = 0;
    }
    Do_Release_Surface(id);
    surfaces_.erase(it);
}

void TWDirectX::Release_All_Surfaces() {
    // The ids are collected first, because Release_Surface erases from surfaces_.
    std::vector<TSurface_Id> ids;
    ids.reserve(surfaces_.size());
    for (const auto& [id, surface] : surfaces_) {
        ids.push_back(id);
    }
    for (TSurface_Id id : ids) {
        Release_Surface(id);
    }
}

std::optional<TWDirectX::TSurface_Info> TWDirectX::Surface_Info(TSurface_Id id) const {
    // The back surface is not in the table. It is reported with the output size, no file and no
    // colour key.
    if (id == kBack_Surface) {
        return TSurface_Info{"back surface", {}, output_width_, output_height_, false};
    }
    const TWDirectDrawSurface* s = Find_Surface(id);
    if (!s) {
        return std::nullopt;
    }
    return TSurface_Info{s->name, s->file, s->image.width, s->image.height, s->color_key};
}

const TImage* TWDirectX::Surface_Pixels(TSurface_Id id) const {
    const TWDirectDrawSurface* s = Find_Surface(id);
    return s ? &s->image : nullptr;
}

bool TWDirectX::Set_Color_Key(TSurface_Id id, bool color_key) {
    TWDirectDrawSurface* s = Find_Surface_Mutable(id);
    if (!s) {
        return false;
    }
    // The version changes only when the key really changes.
    if (s->color_key != color_key) {
        s->color_key = color_key;
        ++s->version;
    }
    return true;
}

bool TWDirectX::Fill(TSurface_Id dest, uint32_t pixel, const TDX_Rect* rect) {
    // The blit counter counts every call, including ones that fail.
    for (TWDX_Stats* st : {&frame_, &total_}) {
        ++st->blits;
    }
    if (dest == kBack_Surface) {
        if (!active_) {
            return false;
        }
        // On the back surface the rectangle is clipped to the output and the alpha byte is
        // dropped.
        TDX_Rect r = Bounds(output_width_, output_height_);
        if (rect) {
            r = Intersect(*rect, r);
        }
        if (!r.Empty()) {
            Do_Back_Fill(r, pixel & 0xFFFFFF);
        }
        return true;
    }
    TWDirectDrawSurface* s = Find_Surface_Mutable(dest);
    if (!s) {
        return false;
    }
    // For example, a rectangle of {-10, -10, 20, 20} on a 100 x 100 surface fills {0, 0, 20, 20}.
    TDX_Rect r = Bounds(s->image.width, s->image.height);
    if (rect) {
        r = Intersect(*rect, r);
    }
    if (r.Empty()) {
        return true;
    }
    // Surface fills are always opaque.
    const uint32_t value = 0xFF000000 | (pixel & 0xFFFFFF);
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill_n(&s->image.At(r.left, y), r.Width(), value);
    }
    ++s->version;
    return true;
}

bool TWDirectX::Blit(TSurface_Id dest, int x, int y, TSurface_Id source, const TDX_Rect* source_rect) {
    const TWDirectDrawSurface* src = Find_Surface(source);
    if (!src) {
        return false;
    }
    const TDX_Rect whole = Bounds(src->image.width, src->image.height);
    // Unlike Stretch_Blit, a source rectangle here is clipped to the source. For example, {-5, 0,
    // 10, 10} on an 8-pixel-wide source becomes {0, 0, 8, 10}, and x moves right by 5.
    TDX_Rect from = source_rect ? Intersect(*source_rect, whole) : whole;
    if (source_rect) {
        // A source rectangle cut on its left or top moves the picture as the cut says.
        x += from.left - source_rect->left;
        y += from.top - source_rect->top;
    }
    if (from.Empty()) {
        return true;
    }
    // The copy is then done 1:1 by Stretch_Blit, with a destination the same size as the source.
    return Stretch_Blit(dest, TDX_Rect{x, y, x + from.Width(), y + from.Height()}, source, &from);
}

bool TWDirectX::Stretch_Blit(TSurface_Id dest, const TDX_Rect& dest_rect, TSurface_Id source,
                             const TDX_Rect* source_rect) {
    const TWDirectDrawSurface* src = Find_Surface(source);
    if (!src) {
        return false;
    }
    const TDX_Rect whole = Bounds(src->image.width, src->image.height);
    const TDX_Rect from = source_rect ? *source_rect : whole;
    // The source rectangle must lie wholly inside the source surface, or nothing is drawn and the
    // call fails.
    if (from.Empty() || dest_rect.Empty() || !Inside(from, whole)) {
        return false;
    }
    TDX_Rect dest_bounds;
    TWDirectDrawSurface* target = nullptr;
    if (dest == kBack_Surface) {
        if (!active_) {
            return false;
        }
        dest_bounds = Bounds(output_width_, output_height_);
    } else {
        target = Find_Surface_Mutable(dest);
        if (!target) {
            return false;
        }
        dest_bounds = Bounds(target->image.width, target->image.height);
    }
    // Only calls with a valid source and destination are counted here.
    for (TWDX_Stats* st : {&frame_, &total_}) {
        ++st->blits;
    }
    const TDX_Rect to = Intersect(dest_rect, dest_bounds);
    if (to.Empty()) {
        return true;
    }
    // The part of the source that lands on the clipped destination.
    const double sx = static_cast<double>(from.Width()) / dest_rect.Width();
    const double sy = static_cast<double>(from.Height()) / dest_rect.Height();
    // The destination is clipped and the source is scaled to match. For example, a 64-pixel-wide
    // source drawn 128 wide gives sx = 0.5, and a destination clipped 10 pixels from its left
    // starts the source 5 pixels in.
    const double src_left = from.left + (to.left - dest_rect.left) * sx;
    const double src_top = from.top + (to.top - dest_rect.top) * sy;
    const double src_right = from.left + (to.right - dest_rect.left) * sx;
    const double src_bottom = from.top + (to.bottom - dest_rect.top) * sy;
    if (!target) {
        Do_Back_Blit(to, source, static_cast<float>(src_left), static_cast<float>(src_top),
                     static_cast<float>(src_right), static_cast<float>(src_bottom));
        return true;
    }
    // Copying within one surface reads from a copy, so overlapping rectangles come out right.
    TImage copy;
    const TImage* pixels = &src->image;
    if (target == src) {
        copy = src->image;
        pixels = &copy;
    }
    const bool keyed = src->color_key;
    for (int y = to.top; y < to.bottom; ++y) {
        // Each destination pixel takes the nearest source pixel at its centre, clamped so rounding
        // never reads outside the source rectangle.
        const int from_y = std::clamp(static_cast<int>(std::floor(src_top + (y - to.top + 0.5) * sy)),
                                      from.top, from.bottom - 1);
        for (int x = to.left; x < to.right; ++x) {
            const int from_x = std::clamp(static_cast<int>(std::floor(src_left + (x - to.left + 0.5) * sx)),
                                          from.left, from.right - 1);
            const uint32_t p = pixels->At(from_x, from_y);
            // With the colour key on, pixels whose colour is black are transparent, whatever their
            // alpha.
            if (keyed && (p & 0xFFFFFF) == 0) {
                continue;
            }
            target->image.At(x, y) = p;
        }
    }
    ++target->version;
    return true;
}

bool TWDirectX::Text_Out(TSurface_Id dest, int x, int y, int font, uint32_t color_ref,
                         std::string_view text) {
    // An unknown font fails before anything is counted. The colour is turned from 0x00BBGGRR into
    // 0x00RRGGBB first.
    if (!fonts_.Has_Font(font)) {
        return false;
    }
    const uint32_t rgb = Color_Ref_To_Rgb(color_ref);
    for (TWDX_Stats* st : {&frame_, &total_}) {
        ++st->texts;
    }
    if (dest == kBack_Surface) {
        if (!active_) {
            return false;
        }
        // An empty text succeeds without drawing.
        if (!text.empty()) {
            Do_Back_Text(x, y, font, rgb, text);
        }
        return true;
    }
    TWDirectDrawSurface* target = Find_Surface_Mutable(dest);
    if (!target) {
        return false;
    }
    std::optional<TImage> glyphs = fonts_.Render(font, text, rgb);
    if (!glyphs) {
        return true;  // nothing to draw
    }
    const TDX_Rect to = Intersect(TDX_Rect{x, y, x + glyphs->width, y + glyphs->height},
                                  Bounds(target->image.width, target->image.height));
    for (int ty = to.top; ty < to.bottom; ++ty) {
        for (int tx = to.left; tx < to.right; ++tx) {
            const uint32_t g = glyphs->At(tx - x, ty - y);
            // The glyph alpha blends each colour channel, with rounding, while the destination
            // alpha is kept. For example, s = 255, b = 0, a = 128 gives (32640 + 127) / 255 = 128.
            const uint32_t a = g >> 24;
            if (a == 0) {
                continue;
            }
            uint32_t& d = target->image.At(tx, ty);
            uint32_t out = d & 0xFF000000;
            for (int shift : {0, 8, 16}) {
                const uint32_t s = (g >> shift) & 0xFF, b = (d >> shift) & 0xFF;
                out |= ((s * a + b * (255 - a) + 127) / 255) << shift;
            }
            d = out;
        }
    }
    ++target->version;
    return true;
}

// --- Gamma, screenshots ---------------------------------------------------------------------------

void TWDirectX::Set_Gamma_Ramp(const TGamma_Ramp& ramp) {
    // The ramp is kept, so Start can apply it again to a device started later.
    gamma_ = ramp;
    if (active_) {
        Do_Set_Gamma(ramp);
    }
}

std::optional<TImage> TWDirectX::Read_Last_Frame(bool full_resolution) {
    // Gives nothing before the first Present or while the device is stopped.
    if (!active_ || total_.frames == 0) {
        return std::nullopt;
    }
    return Do_Read_Last_Frame(full_resolution);
}

bool TWDirectX::Save_Screenshot(const std::filesystem::path& path, std::string* error) {
    std::optional<TImage> frame = Read_Last_Frame(true);
    if (!frame) {
        if (error) {
            *error = path.string() + ": no frame has been shown that could be saved" +
                     (active_ ? std::string(" (") + Renderer_Name() + " device)"
                              : std::string(" (device not started)"));
        }
        return false;
    }
    return Save_Png(path, *frame, error);
}

std::filesystem::path TWDirectX::Next_Screenshot_Path(const std::filesystem::path& folder) {
    std::error_code ec;
    // The first free name from Screenshot0001.png on is returned, and numbers from 10000 have five
    // digits. exists reports false when it cannot check a name, and an empty path means all 99999
    // names are taken.
    for (int n = 1; n <= 99999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Screenshot%04d.png", n);
        std::filesystem::path candidate = folder / name;
        if (!std::filesystem::exists(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}
