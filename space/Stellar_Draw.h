#pragma once
#include "device/WDX_Types.h"
#include "foundation/MatrixFunctions.h"

#include <array>
#include <cstdint>
#include <vector>

// How a camera-facing square of a stellar object is blended into the frame.
enum class TQuad_Blend : uint8_t {
    Alpha = 1,     // source colour over inverse source colour (nebula clouds)
    Additive = 2,  // one plus one (warp point clouds and centre)
    Glow = 3,      // source colour plus one (star glow)
};

// One textured square: the texture slot and its surface, the four world-space corners with their
// texture coordinates, the ambient colour (0xAARRGGBB) and the blending. Every square is drawn
// without depth writes, cut by the effects' alpha test, with an identity world transform.
struct TStellar_Quad {
    int32_t texture = 0;     // texture list slot
    TSurface_Id surface = 0;  // the slot's surface when the square was queued
    std::array<TVector, 4> corners{};
    std::array<float, 4> u{};
    std::array<float, 4> v{};
    uint32_t colour = 0xFFFFFFFF;
    TQuad_Blend blend = TQuad_Blend::Alpha;
    bool lit = true;
};

// The squares the stellar objects queue while a frame is drawn, in drawing order. The renderer
// draws and clears the list; tests read it without a graphics device.
class TStellar_Draw_List {
public:
    void Add(const TStellar_Quad& quad) { quads_.push_back(quad); }
    const std::vector<TStellar_Quad>& Quads() const { return quads_; }
    void Clear() { quads_.clear(); }

private:
    std::vector<TStellar_Quad> quads_;
};
