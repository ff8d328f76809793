#pragma once
#include "device/WDX.h"

#include <filesystem>
#include <string>

// A small scene drawn through the device, for checking a renderer by eye and for the program to
// show before any content exists: a planet, a ship hull and a station built from generated shapes,
// lit by the scene light and textured with generated pictures; a line grid and an additive glow;
// a colour-keyed sprite and a line of text over them.
class TWDX_Test_Scene {
public:
    // Makes the textures and models on the device, and registers font_handle with a system font
    // when no font has that number. False with error when a surface cannot be made.
    bool Create(TWDirectX& device, int font_handle, std::string* error = nullptr);
    // Draws one frame at the given time (seconds) on the back surface: clear, 3D pass, 2D pass.
    // The caller presents.
    void Draw(TWDirectX& device, double seconds, const std::string& caption = {});
    void Release(TWDirectX& device);

private:
    TSurface_Id planet_texture_ = 0, hull_texture_ = 0, station_texture_ = 0, glow_texture_ = 0, sprite_ = 0;
    TWDirect3DxFile planet_, hull_, station_;
    int font_ = 0;
};

// Starts the device if needed, draws the test scene for the number of frames, presents each and saves
// the last as a PNG file. False with error on failure.
bool Render_Test_Scene_To_Png(TWDirectX& device, const std::filesystem::path& path, int frames,
                              std::string* error = nullptr);
