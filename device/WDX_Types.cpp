/*
 * Builds lit vertices, stores floats as render-state words, checks and defaults render and
 * texture-stage values, and maps between window, drawable and output coordinates. Float states
 * keep their bit pattern in a uint32, so they share one value type with integer states.
 * Render_State_Value_Valid decodes those bits to reject NaN and infinity. Fit_Output letterboxes
 * the output inside the drawable, and Window_To_Output undoes that mapping for mouse positions.
 */
#include "device/WDX_Types.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TLit_Vertex Make_Lit_Vertex(float x, float y, float z, uint32_t diffuse, uint32_t specular, float u,
                            float v) {
    TLit_Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.diffuse = diffuse;
    vertex.specular = specular;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// memcpy copies the bits without breaking aliasing rules, and State_Float reverses it.
uint32_t Float_State(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float State_Float(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

namespace {

bool Is_Bool(uint32_t v) {
    // Only 0 and 1 pass, not any non-zero value.
    return v <= 1;
}
bool Is_Blend(uint32_t v) {
    // This is a range test, so it relies on the blend values lying consecutively from Blend_Zero
    // to Blend_Both_Inv_Src_Alpha.
    return v >= Blend_Zero && v <= Blend_Both_Inv_Src_Alpha;
}
bool Is_Compare(uint32_t v) {
    return v >= Cmp_Never && v <= Cmp_Always;
}

}  // namespace

bool Render_State_Value_Valid(TRender_State state, uint32_t value) {
    switch (state) {
    case TRender_State::Lighting:
    case TRender_State::Z_Enable:
    case TRender_State::Z_Write:
    case TRender_State::Texture_Perspective:
    case TRender_State::Alpha_Blend:
    case TRender_State::Alpha_Test:
    case TRender_State::Dither:
    case TRender_State::Specular:
    case TRender_State::Normalize_Normals:
    case TRender_State::Fog_Enable:
    case TRender_State::Anti_Alias:
        return Is_Bool(value);
    case TRender_State::Z_Func:
    case TRender_State::Alpha_Func:
        return Is_Compare(value);
    case TRender_State::Src_Blend:
    case TRender_State::Dest_Blend:
        return Is_Blend(value);
    case TRender_State::Alpha_Ref:
        // An alpha reference is one byte.
        return value <= 255;
    case TRender_State::Ambient:
        return true;
    case TRender_State::Fog_Color:
        // Fog colour allows only 24 bits, so a value with its top byte set fails.
        return value <= 0xFFFFFF;
    case TRender_State::Cull_Mode:
        return value >= Cull_None && value <= Cull_CCW;
    case TRender_State::Shade_Mode:
        return value == Shade_Flat || value == Shade_Gouraud;
    case TRender_State::Fill_Mode:
        return value >= Fill_Point && value <= Fill_Solid;
    case TRender_State::Fog_Table_Mode:
        // The value is unsigned, so only an upper bound is needed.
        return value <= Fog_Linear;
    case TRender_State::Fog_Start:
    case TRender_State::Fog_End:
    case TRender_State::Fog_Density: {
        float f = State_Float(value);
        // f == f fails for NaN, and for an infinity f - f is NaN, which is not 0.
        return f == f && f - f == 0;  // finite
    }
    // Count is not a real state. It, and any other value outside the enumeration, falls through to
    // false.
    case TRender_State::Count:
        break;
    }
    return false;
}

uint32_t Render_State_Default(TRender_State state) {
    switch (state) {
    case TRender_State::Lighting:
    case TRender_State::Z_Enable:
    case TRender_State::Z_Write:
    case TRender_State::Texture_Perspective:
        return 1;
    case TRender_State::Z_Func:
        return Cmp_Less_Equal;
    case TRender_State::Src_Blend:
        return Blend_One;
    case TRender_State::Dest_Blend:
        return Blend_Zero;
    case TRender_State::Alpha_Func:
        return Cmp_Always;
    case TRender_State::Cull_Mode:
        return Cull_CCW;
    case TRender_State::Shade_Mode:
        return Shade_Gouraud;
    case TRender_State::Fill_Mode:
        return Fill_Solid;
    case TRender_State::Fog_End:
    case TRender_State::Fog_Density:
        return Float_State(1.0f);
    // Every state not listed, such as Alpha_Blend, Fog_Enable or Fog_Start, defaults to 0.
    default:
        return 0;
    }
}

bool Texture_Stage_Value_Valid(TTexture_Stage_State state, uint32_t value) {
    switch (state) {
    case TTexture_Stage_State::Color_Op:
    case TTexture_Stage_State::Alpha_Op:
        return value >= Op_Disable && value <= Op_Add;
    case TTexture_Stage_State::Color_Arg1:
    case TTexture_Stage_State::Color_Arg2:
    case TTexture_Stage_State::Alpha_Arg1:
    case TTexture_Stage_State::Alpha_Arg2:
        // Only these four arguments are accepted, each checked by name rather than by range.
        return value == Arg_Diffuse || value == Arg_Current || value == Arg_Texture || value == Arg_Specular;
    case TTexture_Stage_State::Min_Filter:
    case TTexture_Stage_State::Mag_Filter:
        return value == Filter_Point || value == Filter_Linear;
    case TTexture_Stage_State::Address:
        return value >= Address_Wrap && value <= Address_Clamp;
    case TTexture_Stage_State::Count:
        break;
    }
    return false;
}

uint32_t Texture_Stage_Default(TTexture_Stage_State state) {
    switch (state) {
    case TTexture_Stage_State::Color_Op:
        return Op_Modulate;
    case TTexture_Stage_State::Color_Arg1:
    case TTexture_Stage_State::Alpha_Arg1:
        return Arg_Texture;
    case TTexture_Stage_State::Color_Arg2:
    case TTexture_Stage_State::Alpha_Arg2:
        return Arg_Diffuse;
    case TTexture_Stage_State::Alpha_Op:
        return Op_Select_Arg1;
    case TTexture_Stage_State::Min_Filter:
    case TTexture_Stage_State::Mag_Filter:
        return Filter_Linear;
    case TTexture_Stage_State::Address:
        return Address_Wrap;
    case TTexture_Stage_State::Count:
        break;
    }
    return 0;
}

TGamma_Ramp TGamma_Ramp::Identity() {
    TGamma_Ramp ramp;
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 repeats the byte in both halves: 255 gives 65535, and 128 gives
        // 32896.
        uint16_t value = static_cast<uint16_t>(i * 257);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    return ramp;
}

TDX_Rect Fit_Output(int drawable_w, int drawable_h, int output_w, int output_h) {
    // Sizes below 1 are raised to 1, so the divisions below never divide by zero.
    drawable_w = std::max(1, drawable_w);
    drawable_h = std::max(1, drawable_h);
    output_w = std::max(1, output_w);
    output_h = std::max(1, output_h);
    // Taking the smaller ratio keeps the aspect ratio. A 1920 x 1080 drawable and a 1024 x 768
    // output give a scale of 1.40625, w = 1440, h = 1080 and the rect (240, 0, 1680, 1080).
    const double scale = std::min(double(drawable_w) / output_w, double(drawable_h) / output_h);
    // The clamp stops rounding from pushing the size past the drawable.
    const int w = std::clamp(static_cast<int>(std::lround(output_w * scale)), 1, drawable_w);
    const int h = std::clamp(static_cast<int>(std::lround(output_h * scale)), 1, drawable_h);
    const int x = (drawable_w - w) / 2, y = (drawable_h - h) / 2;
    return TDX_Rect{x, y, x + w, y + h};
}

void Window_To_Output(int window_x, int window_y, int window_w, int window_h, int drawable_w, int drawable_h,
                      const TDX_Rect& fitted, int output_w, int output_h, int& x, int& y) {
    // The window and drawable sizes can differ, so these ratios turn window units into drawable
    // pixels. A window size of 0 falls back to 1.
    const double sx = window_w > 0 ? double(drawable_w) / window_w : 1.0;
    const double sy = window_h > 0 ? double(drawable_h) / window_h : 1.0;
    // floor, unlike truncation, sends points left of or above the fitted rect to negative values.
    // In the example above, drawable x 239 gives -1, and 1680 gives 1024, one past the last
    // column.
    x = static_cast<int>(std::floor((window_x * sx - fitted.left) * output_w / std::max(1, fitted.Width())));
    y = static_cast<int>(std::floor((window_y * sy - fitted.top) * output_h / std::max(1, fitted.Height())));
}
