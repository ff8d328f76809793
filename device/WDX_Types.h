#pragma once
#include "device/WDX_Math.h"

#include <array>
#include <cstdint>
#include <string>

// The plain types of the device layer: vertices, rectangles, render and texture stage states with
// their value codes, the light, the gamma ramp, window events and per-frame counts.

// A handle to a surface of the device (a picture in memory, also usable as a texture); 0 = none.
// Handles of released surfaces never come back to life: a stale handle finds nothing.
using TSurface_Id = uint32_t;

// The vertex of every line, point and quad the game hands to the 3D device: already lit, with
// its own colours. Colours are packed as alpha << 24 | red << 16 | green << 8 | blue. 32 bytes.
struct TLit_Vertex {
    float x = 0, y = 0, z = 0;
    uint32_t reserved = 0;
    uint32_t diffuse = 0xFFFFFFFF;
    uint32_t specular = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(TLit_Vertex) == 32);

TLit_Vertex Make_Lit_Vertex(float x, float y, float z, uint32_t diffuse, uint32_t specular, float u, float v);

// A rectangle; right and bottom are excluded.
struct TDX_Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// Where an output of output_w x output_h sits in a drawable area of drawable_w x drawable_h: scaled
// as large as fits without changing its shape, centred, with black bars on the other sides.
TDX_Rect Fit_Output(int drawable_w, int drawable_h, int output_w, int output_h);
// A point of the window (in window units, which differ from drawable pixels on high-density
// displays) in output pixels; points on the bars fall outside 0..output size.
void Window_To_Output(int window_x, int window_y, int window_w, int window_h, int drawable_w, int drawable_h,
                      const TDX_Rect& fitted, int output_w, int output_h, int& x, int& y);

// 24-bit colours as the game writes them for 2D drawing: red in the low byte (0x00BBGGRR).
constexpr uint32_t RGB_Color(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}
// 3D colours: alpha << 24 | red << 16 | green << 8 | blue.
constexpr uint32_t ARGB_Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// The render states of the 3D device. Values are 32-bit; booleans are 0 or 1; floats (fog start,
// end and density) are passed as their bit patterns (Float_State).
enum class TRender_State : uint8_t {
    Lighting,             // bool [1]: lit vertices take the scene's light, not their own colour
    Z_Enable,             // bool [1]: depth test
    Z_Write,              // bool [1]
    Z_Func,               // TCompare [Less_Equal]
    Texture_Perspective,  // bool [1]
    Alpha_Blend,          // bool [0]
    Src_Blend,            // TBlend [One]
    Dest_Blend,           // TBlend [Zero]
    Alpha_Test,           // bool [0]
    Alpha_Ref,            // 0..255 [0]
    Alpha_Func,           // TCompare [Always]
    Ambient,              // 0xAARRGGBB [0]: the scene's ambient light
    Dither,               // bool [0]
    Specular,             // bool [0]: add the specular colour after texturing
    Normalize_Normals,    // bool [0]
    Cull_Mode,            // TCull [CCW]
    Shade_Mode,           // TShade [Gouraud]
    Fill_Mode,            // TFill [Solid]
    Fog_Enable,           // bool [0]
    Fog_Color,            // 0x00RRGGBB [0]
    Fog_Table_Mode,       // TFog_Mode [None]: None takes the fog factor from the specular alpha
    Fog_Start,            // float [0]
    Fog_End,              // float [1]
    Fog_Density,          // float [1]
    Anti_Alias,           // bool [0]
    Count
};

// Blend factors, comparison functions and the other codes keep the numbers the game stores.
enum TBlend : uint32_t {
    Blend_Zero = 1,
    Blend_One = 2,
    Blend_Src_Color = 3,
    Blend_Inv_Src_Color = 4,
    Blend_Src_Alpha = 5,
    Blend_Inv_Src_Alpha = 6,
    Blend_Dest_Alpha = 7,
    Blend_Inv_Dest_Alpha = 8,
    Blend_Dest_Color = 9,
    Blend_Inv_Dest_Color = 10,
    Blend_Src_Alpha_Sat = 11,
    Blend_Both_Src_Alpha = 12,      // source: src alpha, destination: 1 - src alpha
    Blend_Both_Inv_Src_Alpha = 13,  // source: 1 - src alpha, destination: src alpha
};
enum TCompare : uint32_t {
    Cmp_Never = 1,
    Cmp_Less = 2,
    Cmp_Equal = 3,
    Cmp_Less_Equal = 4,
    Cmp_Greater = 5,
    Cmp_Not_Equal = 6,
    Cmp_Greater_Equal = 7,
    Cmp_Always = 8,
};
enum TCull : uint32_t { Cull_None = 1, Cull_CW = 2, Cull_CCW = 3 };
enum TShade : uint32_t { Shade_Flat = 1, Shade_Gouraud = 2 };
enum TFill : uint32_t { Fill_Point = 1, Fill_Wireframe = 2, Fill_Solid = 3 };
enum TFog_Mode : uint32_t { Fog_None = 0, Fog_Exp = 1, Fog_Exp2 = 2, Fog_Linear = 3 };

// Whether value is an accepted value of the state (out-of-range codes are refused and change
// nothing).
bool Render_State_Value_Valid(TRender_State state, uint32_t value);
uint32_t Render_State_Default(TRender_State state);
uint32_t Float_State(float f);
float State_Float(uint32_t bits);

// The states of texture stage 0.
enum class TTexture_Stage_State : uint8_t {
    Color_Op,    // TTexture_Op [Modulate]
    Color_Arg1,  // TTexture_Arg [Texture]
    Color_Arg2,  // TTexture_Arg [Diffuse]
    Alpha_Op,    // TTexture_Op [Select_Arg1]
    Alpha_Arg1,  // TTexture_Arg [Texture]
    Alpha_Arg2,  // TTexture_Arg [Diffuse]
    Min_Filter,  // TTexture_Filter [Linear]
    Mag_Filter,  // TTexture_Filter [Linear]
    Address,     // TTexture_Address [Wrap]
    Count
};
enum TTexture_Op : uint32_t {
    Op_Disable = 1,
    Op_Select_Arg1 = 2,
    Op_Select_Arg2 = 3,
    Op_Modulate = 4,
    Op_Modulate_2x = 5,
    Op_Modulate_4x = 6,
    Op_Add = 7,
};
enum TTexture_Arg : uint32_t { Arg_Diffuse = 0, Arg_Current = 1, Arg_Texture = 2, Arg_Specular = 4 };
enum TTexture_Filter : uint32_t { Filter_Point = 1, Filter_Linear = 2 };
enum TTexture_Address : uint32_t { Address_Wrap = 1, Address_Mirror = 2, Address_Clamp = 3 };

bool Texture_Stage_Value_Valid(TTexture_Stage_State state, uint32_t value);
uint32_t Texture_Stage_Default(TTexture_Stage_State state);

enum class TTransform_Kind : uint8_t { World, View, Projection };

enum class TPrimitive_Type : uint8_t {
    Point_List,
    Line_List,
    Line_Strip,
    Triangle_List,
    Triangle_Strip,
    Triangle_Fan,
};

// The scene's point light. Colours are 24-bit 0x00RRGGBB; changes take effect when the light is
// given to the device.
struct TWDirect3DLight {
    bool enabled = true;
    uint32_t ambient = 0x0F0F0F;
    uint32_t diffuse = 0xBFBFBF;
    uint32_t specular = 0xBFBFBF;
    TDX_Vector position{500, 500, 0};
    float range = 1.8439090e18f;  // in effect unlimited
    float attenuation0 = 1.0f, attenuation1 = 0, attenuation2 = 0;
};

// The output's viewport: origin and size in pixels and the depth range.
struct TDX_Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float min_z = 0, max_z = 1;
};

// Three channels of 256 16-bit entries: the brightness curve applied to the final picture.
struct TGamma_Ramp {
    std::array<uint16_t, 256> red{}, green{}, blue{};
    static TGamma_Ramp Identity();
    bool operator==(const TGamma_Ramp&) const = default;
};

// Something the window reports between frames. Key codes are the game's key numbers (the
// Windows virtual-key codes the key bindings store: 27 Escape, 65 'A', 112 F1 ...); mouse
// positions are in output pixels (0,0 top-left of the 1024 x 768 picture), whatever the window's
// size.
struct TWindow_Event {
    enum Kind : uint8_t {
        Key_Down,
        Key_Up,
        Text,  // typed text (UTF-8) in text
        Mouse_Down,
        Mouse_Up,
        Mouse_Move,
        Mouse_Wheel,  // wheel steps in wheel (positive = away from the player)
        Focus_Lost,
        Focus_Gained,
        Minimized,
        Restored,
        Resized,  // the window's client size changed; the output is rescaled, never restarted
        Close_Requested,
    };
    Kind kind = Key_Down;
    int key = 0;          // key number, 0 when the key has none
    bool repeat = false;  // key held down
    uint8_t shift = 0;    // Shift_* bits
    uint8_t button = 0;   // 1 left, 2 right, 3 middle
    int x = 0, y = 0;     // mouse position (output pixels) or new window size
    int wheel = 0;
    std::string text;
    enum : uint8_t {
        Shift_Shift = 1,
        Shift_Ctrl = 2,
        Shift_Alt = 4,
        Shift_Left = 8,
        Shift_Right = 16,
        Shift_Middle = 32
    };
};

// What the device was asked to do since the last present (and in total).
struct TWDX_Stats {
    uint64_t frames = 0;
    uint64_t draw_calls = 0;  // primitive lists, indexed lists and model meshes
    uint64_t primitives = 0;  // points, lines or triangles
    uint64_t vertices = 0;
    uint64_t blits = 0;  // 2D copies, stretched copies and fills
    uint64_t texts = 0;
    uint64_t state_changes = 0;
    uint64_t models = 0;
};
