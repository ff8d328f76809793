#pragma once
#include "device/WDX_Fonts.h"
#include "device/WDX_Image.h"
#include "device/WDX_Model.h"
#include "device/WDX_Types.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// How the device is set up before it starts.
struct TWDX_Config {
    std::string caption = "Orvane";
    // The picture the game draws: 1024 x 768 unless a full-screen mode of another size is chosen.
    // The window shows it scaled to fit, with black bars where the shapes differ.
    int output_width = 1024, output_height = 768;
    // The window's client size; 0 = the output size (shrunk to fit the desktop).
    int window_width = 0, window_height = 0;
    bool full_screen = false;
    bool resizable = true;
    bool z_buffer = true;
    bool anti_alias = false;
    bool vsync = true;  // wait for the display at present; frames are otherwise unthrottled
    // Where relative picture names are looked for (each resolved without regard to letter case).
    std::filesystem::path image_folder = "images", image_folder_alternate;
    std::filesystem::path model_folder = "xfiles", model_folder_alternate;
};

// What the device tells its owner.
struct TWDX_Events {
    std::function<void()> after_start;  // the device has started: surfaces can be made, frames run
    std::function<void()> after_stop;
    std::function<void(const std::string&)> exception;  // a device error; the program goes on
    // Whether to offer a full-screen mode (width, height, bits per pixel); all are offered when unset.
    std::function<bool(int, int, int)> accept_video_mode;
};

// The graphics device (`TWDirectX`): the window, the 2D surfaces and the 3D device. This class keeps
// every state, transform, surface and count, checks every argument, and hands the drawing itself to
// a renderer: `TWDirectX_GL` (SDL2 window, OpenGL 3.3) or `TWDirectX_Null` (draws nothing, for
// tests and --headless). Every operation returns false or nothing on failure; none throws.
//
// The rest of the family: a surface (`TWDirectDrawSurface`) is owned by the device and reached by
// its handle (TSurface_Id), so a released one can never be drawn through a stale pointer; a texture
// (`TWDirect3DTexture`) is a surface bound to stage 0; the back surface is kBack_Surface; a model
// (`TWDirect3DxFile`) belongs to its owner and is drawn with Render_Model; the light
// (`TWDirect3DLight`) is given with Set_Light; every copy clips to its destination, which is all the
// clipper (`TWDirectDrawClipper`) did.
class TWDirectX {
public:
    static constexpr TSurface_Id kBack_Surface = 0xFFFFFFFF;  // the picture being drawn

    explicit TWDirectX(TWDX_Config config = {});
    virtual ~TWDirectX();
    TWDirectX(const TWDirectX&) = delete;
    TWDirectX& operator=(const TWDirectX&) = delete;

    // --- Set-up ---------------------------------------------------------------------------------
    void Configure(const TWDX_Config& config);  // takes effect at the next start
    const TWDX_Config& Config() const { return config_; }
    TWDX_Events& Events() { return events_; }
    // The renderer's name ("OpenGL", "null").
    virtual std::string Renderer_Name() const = 0;

    // Fills the driver, video mode and 3D device lists (each a list of display texts). A video mode
    // reads "W x H x BITS" or "Windowed"; modes the accept_video_mode event refuses are left out.
    void Enumerate();
    const std::vector<std::string>& Driver_Names() const { return driver_names_; }
    const std::vector<std::string>& Video_Mode_Names() const { return mode_names_; }
    const std::vector<std::string>& Device_Names() const { return device_names_; }
    // Select by index; an index outside the list falls back (driver: the first; video mode:
    // windowed; 3D device: the last) and the index actually chosen is returned.
    int Select_Driver(int index);
    int Select_Video_Mode(int index);
    int Select_Device(int index);
    int Current_Driver() const { return driver_index_; }
    int Current_Video_Mode() const { return mode_index_; }
    int Current_Device() const { return device_index_; }

    // --- Start and stop -------------------------------------------------------------------------
    // Opens the window and the 3D device, resets every render state and fires after_start. False,
    // with the reason reported through the exception event and Last_Error, when it cannot.
    bool Start();
    // Releases the window and the 3D device and fires after_stop. Surfaces keep their pictures and
    // are shown again after the next start.
    void Stop();
    bool Is_Active() const { return active_; }
    const std::string& Last_Error() const { return last_error_; }
    // Makes every surface current on the graphics card again (after the display was lost).
    void Restore_All();
    // Works out where the output sits in the window after a move or resize; only the viewport changes.
    void Recompute_Output_Rect();

    int Output_Width() const { return output_width_; }
    int Output_Height() const { return output_height_; }
    bool Is_Full_Screen() const { return full_screen_; }
    int Bits_Per_Pixel() const { return 32; }
    TDX_Viewport Viewport() const;
    // Switches between full screen (at the desktop's size) and the window.
    bool Set_Full_Screen(bool full_screen);
    void Set_Caption(const std::string& caption);
    void Show_System_Cursor(bool show);
    // Changes the window's client size (windowed only); the output is rescaled into it, never
    // restarted. Sizes are raised to at least 1 x 1.
    void Set_Window_Size(int width, int height);

    // --- Window input ---------------------------------------------------------------------------
    // Everything the window reported since the last call, in order.
    std::vector<TWindow_Event> Poll_Events();
    // The mouse position in output pixels; false when it is not over the output.
    bool Cursor_Position(int& x, int& y) const;

    // --- The frame ------------------------------------------------------------------------------
    // Counts a frame; once at least 1000 ms passed since the last computation, frames per second :=
    // frames x 1000 / elapsed (integer division) and the count restarts.
    void Frame_Tick();
    void Frame_Tick_At(int64_t now_ms);
    int Frames_Per_Second() const { return fps_; }
    int64_t Last_Frame_Ms() const { return last_frame_ms_; }
    uint64_t Frame_Count() const { return total_.frames; }
    // Counts of what was drawn: since the last present, in the frame last presented, since the start.
    const TWDX_Stats& Current_Stats() const { return frame_; }
    const TWDX_Stats& Last_Frame_Stats() const { return last_frame_; }
    const TWDX_Stats& Total_Stats() const { return total_; }

    // Clears the viewport to the colour (0x00RRGGBB) and the depth buffer to depth.
    void Clear_Viewport(uint32_t rgb, float depth = 1.0f);
    // Shows the picture: the back surface, scaled into the window, through the gamma ramp. As after
    // a flip, what the back surface holds afterwards is not defined: each frame starts with a clear.
    void Present();

    // --- The 3D device --------------------------------------------------------------------------
    // A scene brackets 3D drawing. Begin fails when the device is not active or a scene is open;
    // 3D drawing outside a scene is refused.
    bool Begin_Scene();
    void End_Scene();
    bool In_Scene() const { return in_scene_; }

    // Invalid values are refused (false) and change nothing.
    bool Set_Render_State(TRender_State state, uint32_t value);
    uint32_t Get_Render_State(TRender_State state) const;
    bool Set_Texture_Stage_State(TTexture_Stage_State state, uint32_t value);
    uint32_t Get_Texture_Stage_State(TTexture_Stage_State state) const;
    // The texture of stage 0; 0 for none. False (and no texture) for a handle that names nothing.
    bool Set_Texture(TSurface_Id texture);
    TSurface_Id Texture() const { return texture_; }
    bool Has_Alpha_Test() const { return true; }

    void Set_Transform(TTransform_Kind kind, const TDX_Matrix& matrix);
    const TDX_Matrix& Get_Transform(TTransform_Kind kind) const;
    // The view of a camera at eye looking at at with up as the screen's up.
    void Set_View(TDX_Vector eye, TDX_Vector at, TDX_Vector up);
    // A perspective projection; its aspect is output height / output width.
    void Set_Projection(float fov_y, float near_plane, float far_plane);

    void Set_Light(const TWDirect3DLight& light);
    const TWDirect3DLight& Light() const { return light_; }

    // Draws pre-lit vertices. Vertex counts must suit the primitive (a whole number of lines or
    // triangles); false, drawing nothing, otherwise.
    bool Draw_Primitive(TPrimitive_Type type, std::span<const TLit_Vertex> vertices);
    // The same with an index list; every index must name one of the vertices.
    bool Draw_Indexed_Primitive(TPrimitive_Type type, std::span<const TLit_Vertex> vertices,
                                std::span<const uint16_t> indices);
    // Draws a model with its frame matrices (the root frame's matrix places it in the world), its
    // materials and the scene light. The world transform is the same afterwards.
    bool Render_Model(const TWDirect3DxFile& model);
    // Whether a sphere (centre, radius) is at least partly inside the view volume under the current
    // world, view and projection transforms.
    bool Sphere_In_View(TDX_Vector centre, float radius) const;

    // --- Surfaces -------------------------------------------------------------------------------
    // An empty surface filled with black; 0 when the size is not 1..16384 on a side.
    TSurface_Id Create_Surface(int width, int height, std::string name = {});
    // A surface holding the picture file (bmp, jpg/jpeg, tga); relative names are looked for in the
    // image folders. With color_key, exact black pixels are transparent. 0 (and the reason in error
    // and through the exception event) when the file is missing or not a picture.
    TSurface_Id Create_Surface_From_File(const std::filesystem::path& file, bool color_key,
                                         std::string name = {}, std::string* error = nullptr);
    TSurface_Id Create_Surface_From_Image(TImage image, bool color_key, std::string name = {});
    // A texture is a surface: the same table serves 2D copies and stage 0. black_transparent sets
    // the colour key.
    TSurface_Id Create_Texture_From_File(const std::filesystem::path& file, bool black_transparent,
                                         std::string* error = nullptr) {
        return Create_Surface_From_File(file, black_transparent, {}, error);
    }
    void Release_Surface(TSurface_Id id);
    void Release_All_Surfaces();
    size_t Surface_Count() const { return surfaces_.size(); }

    struct TSurface_Info {
        std::string name;
        std::filesystem::path file;  // empty when not from a file
        int width = 0, height = 0;
        bool color_key = false;
    };
    // What the surface is; nullopt for a handle that names nothing. The back surface answers too.
    std::optional<TSurface_Info> Surface_Info(TSurface_Id id) const;
    // The surface's pixels (not the back surface's); nullptr for an unknown handle.
    const TImage* Surface_Pixels(TSurface_Id id) const;
    bool Set_Color_Key(TSurface_Id id, bool color_key);

    // The pixel value of a colour in the surfaces' format (0x00RRGGBB), for fills.
    static uint32_t Color_Match(uint8_t r, uint8_t g, uint8_t b) {
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
    // Fills the surface, or a rectangle of it (clipped), with a pixel value.
    bool Fill(TSurface_Id dest, uint32_t pixel, const TDX_Rect* rect = nullptr);
    // Copies the source (or a rectangle of it) with its top-left corner at (x, y), clipped to the
    // destination; pixels equal to the source's colour key are not copied.
    bool Blit(TSurface_Id dest, int x, int y, TSurface_Id source, const TDX_Rect* source_rect = nullptr);
    // Copies a rectangle of the source scaled onto a rectangle of the destination, with the colour key.
    bool Stretch_Blit(TSurface_Id dest, const TDX_Rect& dest_rect, TSurface_Id source,
                      const TDX_Rect* source_rect = nullptr);

    // --- Text -----------------------------------------------------------------------------------
    TWDX_Font_Table& Fonts() { return fonts_; }
    int Text_Width(int font, std::string_view text) const { return fonts_.Text_Width(font, text); }
    int Text_Height(int font, std::string_view text) const { return fonts_.Text_Height(font, text); }
    // Draws the text with its top-left at (x, y) in a colour written red-low (0x00BBGGRR), with a
    // transparent background. False for an unknown font or surface.
    bool Text_Out(TSurface_Id dest, int x, int y, int font, uint32_t color_ref, std::string_view text);

    // --- Gamma, screenshots ---------------------------------------------------------------------
    // The brightness curve applied to the final picture by the renderer (the display's own ramp is
    // never touched, so nothing stays changed after the game ends).
    bool Has_Gamma_Control() const { return true; }
    const TGamma_Ramp& Get_Gamma_Ramp() const { return gamma_; }
    void Set_Gamma_Ramp(const TGamma_Ramp& ramp);
    // The last presented frame as the player saw it (gamma applied), output size; nullopt when
    // there is none (the null device has no pixels). With full_resolution, at the resolution it
    // was drawn at: larger than the output when the window is (see the GL device's render scale).
    std::optional<TImage> Read_Last_Frame(bool full_resolution = false);
    // Writes the last presented frame, at the resolution it was drawn at, as a PNG file; false with
    // error when there is none or the file cannot be written.
    bool Save_Screenshot(const std::filesystem::path& path, std::string* error = nullptr);
    // "Screenshot0001.png" ... : the first name in folder that does not exist yet.
    static std::filesystem::path Next_Screenshot_Path(const std::filesystem::path& folder);

protected:
    // One surface: its picture in memory (the graphics card holds a copy made when it is used).
    struct TWDirectDrawSurface {
        TImage image;
        std::string name;
        std::filesystem::path file;
        bool color_key = false;
        uint64_t version = 1;  // changes whenever the pixels or the key change
    };
    const TWDirectDrawSurface* Find_Surface(TSurface_Id id) const;

    // What a renderer provides. The class above has checked every argument.
    virtual void Do_Enumerate(std::vector<std::string>& drivers, std::vector<std::array<int, 3>>& modes,
                              std::vector<std::string>& devices) = 0;
    virtual bool Do_Start(std::string& error) = 0;
    virtual void Do_Stop() = 0;
    virtual void Do_Restore_All() {}
    virtual void Do_Recompute_Output_Rect() {}
    virtual bool Do_Set_Full_Screen(bool) { return true; }
    virtual void Do_Set_Caption(const std::string&) {}
    virtual void Do_Show_System_Cursor(bool) {}
    virtual void Do_Set_Window_Size(int, int) {}
    virtual void Do_Poll_Events(std::vector<TWindow_Event>& out) = 0;
    virtual bool Do_Cursor_Position(int& x, int& y) const = 0;
    virtual void Do_Clear(uint32_t rgb, float depth) = 0;
    virtual void Do_Present() = 0;
    virtual void Do_Draw(TPrimitive_Type type, std::span<const TLit_Vertex> vertices,
                         std::span<const uint16_t> indices) = 0;
    // One subset of a model mesh with its material, texture and world matrix.
    virtual void Do_Draw_Mesh(const std::shared_ptr<const TWDX_Mesh_Geometry>& geometry,
                              const TWDX_Subset& subset, const TWDX_Material& material, TSurface_Id texture,
                              bool transparent, const TDX_Matrix& world) = 0;
    // 2D drawing on the back surface: rectangles already clipped to the output; the source rectangle
    // may be fractional after clipping a stretched copy.
    virtual void Do_Back_Fill(const TDX_Rect& rect, uint32_t pixel) = 0;
    virtual void Do_Back_Blit(const TDX_Rect& dest, TSurface_Id source, float src_left, float src_top,
                              float src_right, float src_bottom) = 0;
    virtual void Do_Back_Text(int x, int y, int font, uint32_t rgb, std::string_view text) = 0;
    virtual void Do_Release_Surface(TSurface_Id) {}
    virtual void Do_Set_Gamma(const TGamma_Ramp&) {}
    // The last presented frame in output pixels, or (full) at the back surface's own resolution.
    virtual std::optional<TImage> Do_Read_Last_Frame(bool full) = 0;

    void Report(const std::string& error);
    void Count_State_Change();
    // Changes whenever a render or texture stage state, the light, the view or the projection
    // changes (not the world transform or the texture, which change with nearly every object).
    uint64_t State_Version() const { return state_version_; }

    TWDX_Config config_;
    TWDX_Events events_;
    TWDX_Font_Table fonts_;

private:
    void Reset_States();
    void Count_Draw(TPrimitive_Type type, size_t vertex_count);
    TWDirectDrawSurface* Find_Surface_Mutable(TSurface_Id id);
    void Apply_Mode_Choice();

    std::vector<std::string> driver_names_, mode_names_, device_names_;
    std::vector<std::array<int, 3>> modes_;  // parallel to mode_names_; windowed is {0, 0, 0}
    int driver_index_ = 0, mode_index_ = 0, device_index_ = 0;

    bool active_ = false;
    bool in_scene_ = false;
    bool full_screen_ = false;
    int output_width_ = 1024, output_height_ = 768;
    std::string last_error_;

    std::array<uint32_t, static_cast<size_t>(TRender_State::Count)> render_states_{};
    std::array<uint32_t, static_cast<size_t>(TTexture_Stage_State::Count)> stage_states_{};
    TSurface_Id texture_ = 0;
    TDX_Matrix world_, view_, projection_;
    TWDirect3DLight light_;
    TGamma_Ramp gamma_ = TGamma_Ramp::Identity();

    std::unordered_map<TSurface_Id, TWDirectDrawSurface> surfaces_;
    TSurface_Id next_surface_id_ = 1;

    int64_t rate_start_ms_ = -1, previous_frame_ms_ = -1, last_frame_ms_ = 0;
    int frames_since_rate_ = 0, fps_ = 0;
    TWDX_Stats frame_, last_frame_, total_;
    uint64_t state_version_ = 1;
};

// The device the program draws through: the OpenGL one, or with headless the null one. Neither has
// started yet.
std::unique_ptr<TWDirectX> Make_Device(bool headless, const TWDX_Config& config);
