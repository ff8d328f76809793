#pragma once
#include "device/WDX.h"

#include <memory>

// The real device: an SDL2 window with an OpenGL 3.3 core context. The game draws into a picture of
// the output size (the back surface); presenting shows it scaled into the window with black bars,
// through the gamma ramp. The fixed-function states the game sets (lit vertices, texture stage 0,
// blending, alpha test, depth, fog, culling, fill mode, one point light) are reproduced by small
// shaders; 2D copies, fills and texts are gathered and drawn in as few calls as the textures allow.
class TWDirectX_GL : public TWDirectX {
public:
    explicit TWDirectX_GL(TWDX_Config config = {});
    ~TWDirectX_GL() override;

    std::string Renderer_Name() const override { return "OpenGL"; }
    // The GL version and renderer strings once started ("4.5 (Core Profile) Mesa ... | llvmpipe").
    std::string Renderer_Info() const;
    // Sends everything gathered so far (the pending 2D copies) to the graphics card, without waiting.
    void Flush();
    // Waits until the graphics card has finished everything asked so far (for measurements).
    void Finish();

    // How many back surface pixels an output pixel takes: the output's size in the window over the
    // output size, at least 1 and at most 4 (1 before the device starts).
    float Render_Scale() const;
    // Asks the next present to keep a copy of the whole window as shown (output, bars and all) for
    // Captured_Window; for checking the presentation itself.
    void Capture_Next_Present();
    std::optional<TImage> Captured_Window() const;

    struct TGL_State;  // the renderer's objects, private to its source files

protected:
    void Do_Enumerate(std::vector<std::string>& drivers, std::vector<std::array<int, 3>>& modes,
                      std::vector<std::string>& devices) override;
    bool Do_Start(std::string& error) override;
    void Do_Stop() override;
    void Do_Restore_All() override;
    void Do_Recompute_Output_Rect() override;
    bool Do_Set_Full_Screen(bool full_screen) override;
    void Do_Set_Caption(const std::string& caption) override;
    void Do_Show_System_Cursor(bool show) override;
    void Do_Set_Window_Size(int width, int height) override;
    void Do_Poll_Events(std::vector<TWindow_Event>& out) override;
    bool Do_Cursor_Position(int& x, int& y) const override;
    void Do_Clear(uint32_t rgb, float depth) override;
    void Do_Present() override;
    void Do_Draw(TPrimitive_Type type, std::span<const TLit_Vertex> vertices,
                 std::span<const uint16_t> indices) override;
    void Do_Draw_Mesh(const std::shared_ptr<const TWDX_Mesh_Geometry>& geometry, const TWDX_Subset& subset,
                      const TWDX_Material& material, TSurface_Id texture, bool transparent,
                      const TDX_Matrix& world) override;
    void Do_Back_Fill(const TDX_Rect& rect, uint32_t pixel) override;
    void Do_Back_Blit(const TDX_Rect& dest, TSurface_Id source, float src_left, float src_top,
                      float src_right, float src_bottom) override;
    void Do_Back_Text(int x, int y, int font, uint32_t rgb, std::string_view text) override;
    void Do_Release_Surface(TSurface_Id id) override;
    void Do_Set_Gamma(const TGamma_Ramp& ramp) override;
    std::optional<TImage> Do_Read_Last_Frame(bool full) override;

private:
    // Drawing helpers (WDX_GL_Draw.cpp).
    unsigned Texture_For(TSurface_Id id);
    void Flush_2D();
    void Add_Quad_2D(unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                     float v1, uint32_t color, float mode);
    void Apply_3D_State(bool mesh);
    void Bind_Scene_Target();
    // (Re)makes the two back surface pictures and the depth buffer at the frame size.
    bool Create_Frame_Targets();
    void Destroy_Frame_Targets();
    // The render scale and frame size for the output's place in the window; remakes the targets
    // when the size changes.
    void Update_Render_Scale();
    bool Create_Pipeline(std::string& error);
    void Destroy_Pipeline();
    void Sweep_Caches();

    std::unique_ptr<TGL_State> gl_;
};
