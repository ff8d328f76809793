// The CPU cost of building and submitting a frame of 2,000 textured sprites on the real device, as a
// ratio to uploading the same amount of vertex data alone. Software OpenGL is fill-bound, so the
// graphics card's own work is waited for outside the measured time; what is measured is the game's
// side: checking, clipping and gathering the copies, and handing them to the driver.
#define GL_GLEXT_PROTOTYPES 1
#include "device/WDX_GL.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSprites = 2000;
constexpr int kVertex_Bytes = 24;  // one 2D vertex: position, texture position, colour, kind

using Clock = std::chrono::steady_clock;

struct Bench_Device {
    std::unique_ptr<TWDirectX_GL> device;
    TSurface_Id sheet = 0;

    Bench_Device() {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        TWDX_Config config;
        config.vsync = false;
        device = std::make_unique<TWDirectX_GL>(config);
        if (!device->Start()) {
            return;
        }
        // A 256 x 256 sheet of 64 sprites of 32 x 32 on black (the colour key).
        TImage picture(256, 256, 0xFF000000);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const int dx = x % 32 - 16, dy = y % 32 - 16;
                if (dx * dx + dy * dy < 160) {
                    picture.At(x, y) = 0xFF000000 | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x80;
                }
            }
        }
        sheet = device->Create_Surface_From_Image(picture, true, "sprites");
    }
    bool Ready() const { return device && device->Is_Active() && sheet != 0; }
};

Bench_Device& Shared() {
    static Bench_Device bench;
    return bench;
}

// Uploading the vertex data of 2,000 quads (four vertices each) to a buffer, nothing more.
double Upload_Seconds(int repeats) {
    std::vector<uint8_t> data(static_cast<size_t>(kSprites) * 4 * kVertex_Bytes, 0x3F);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    double total = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_STREAM_DRAW);
        glFlush();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        glFinish();
    }
    glDeleteBuffers(1, &buffer);
    return total / repeats;
}

// Uploading the same amount of ready-made vertex data and drawing it with one call through a bare
// shader: what the driver costs without anything of the game's own.
double Upload_And_Draw_Seconds(int repeats) {
    const char* vs = "#version 330 core\nlayout(location=0) in vec2 p; layout(location=1) in vec2 t;"
                     "layout(location=2) in vec4 c; out vec2 v; void main(){ v = t; "
                     "gl_Position = vec4(p.x / 512.0 - 1.0, 1.0 - p.y / 384.0, 0.0, 1.0); }";
    const char* fs =
        "#version 330 core\nin vec2 v; uniform sampler2D s; out vec4 o; void main(){ o = texture(s, v); }";
    GLuint program = glCreateProgram();
    for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    // Quads of 32 x 32 over the output, as the sprites are.
    struct Vertex {
        float x, y, u, v;
        uint32_t color;
        float kind;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < kSprites; ++i) {
        const float x = float((i * 37) % 1024), y = float((i * 53) % 768);
        const uint16_t b = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), {{x, y, 0, 0, ~0u, 1},
                                         {x + 32, y, 1, 0, ~0u, 1},
                                         {x + 32, y + 32, 1, 1, ~0u, 1},
                                         {x, y + 32, 0, 1, ~0u, 1}});
        if (vertices.size() <= 65536) {
            indices.insert(indices.end(),
                           {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
        }
    }
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glUseProgram(program);
    double total = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFlush();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        glFinish();
    }
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteProgram(program);
    return total / repeats;
}

void Sprite_Positions(std::vector<TDX_Rect>& sources, std::vector<std::pair<int, int>>& places) {
    for (int i = 0; i < kSprites; ++i) {
        const int cell = i % 64;
        sources.push_back(TDX_Rect{cell % 8 * 32, cell / 8 * 32, cell % 8 * 32 + 32, cell / 8 * 32 + 32});
        places.emplace_back((i * 37) % (1024 + 32) - 32,
                            (i * 53) % (768 + 32) - 32);  // some clipped at the edges
    }
}

// The 2D pass: 2,000 colour-keyed copies from one sheet onto the back surface.
void BM_Sprites_2D(benchmark::State& state) {
    Bench_Device& bench = Shared();
    if (!bench.Ready()) {
        state.SkipWithError("the OpenGL device did not start");
        return;
    }
    TWDirectX_GL& device = *bench.device;
    std::vector<TDX_Rect> sources;
    std::vector<std::pair<int, int>> places;
    Sprite_Positions(sources, places);
    const double upload = Upload_Seconds(200);
    const double upload_and_draw = Upload_And_Draw_Seconds(50);
    device.Present();  // the device's own state is set again after the bare drawing
    double total = 0;
    for (auto _ : state) {
        device.Clear_Viewport(0);
        device.Finish();
        const auto start = Clock::now();
        for (int i = 0; i < kSprites; ++i) {
            device.Blit(TWDirectX::kBack_Surface, places[i].first, places[i].second, bench.sheet,
                        &sources[i]);
        }
        device.Flush();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        device.Finish();
        device.Present();
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["upload_us"] = upload * 1e6;
    state.counters["ratio_to_upload"] = mean / upload;
    state.counters["upload_draw_us"] = upload_and_draw * 1e6;
    state.counters["ratio_to_upload_draw"] = mean / upload_and_draw;
    state.counters["ns_per_sprite"] = mean * 1e9 / kSprites;
}
BENCHMARK(BM_Sprites_2D)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Only the game's side of the 2D pass: checking, clipping and gathering 2,000 copies, without
// handing them to the driver.
void BM_Sprites_2D_Gather_Only(benchmark::State& state) {
    Bench_Device& bench = Shared();
    if (!bench.Ready()) {
        state.SkipWithError("the OpenGL device did not start");
        return;
    }
    TWDirectX_GL& device = *bench.device;
    std::vector<TDX_Rect> sources;
    std::vector<std::pair<int, int>> places;
    Sprite_Positions(sources, places);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kSprites; ++i) {
            device.Blit(TWDirectX::kBack_Surface, places[i].first, places[i].second, bench.sheet,
                        &sources[i]);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        device.Finish();
        device.Present();
    }
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(kSprites) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Sprites_2D_Gather_Only)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same number of textured quads drawn as 3D effects are: one call each, with its own world
// transform (the path of explosions and glows), for comparison with the gathered 2D pass.
void BM_Sprites_3D_Quads(benchmark::State& state) {
    Bench_Device& bench = Shared();
    if (!bench.Ready()) {
        state.SkipWithError("the OpenGL device did not start");
        return;
    }
    TWDirectX_GL& device = *bench.device;
    const double upload = Upload_Seconds(200);
    const TLit_Vertex quad[4] = {Make_Lit_Vertex(-1, 1, 0, 0xFFFFFFFF, 0, 0, 0),
                                 Make_Lit_Vertex(1, 1, 0, 0xFFFFFFFF, 0, 0.125f, 0),
                                 Make_Lit_Vertex(1, -1, 0, 0xFFFFFFFF, 0, 0.125f, 0.125f),
                                 Make_Lit_Vertex(-1, -1, 0, 0xFFFFFFFF, 0, 0, 0.125f)};
    const uint16_t indices[12] = {0, 1, 3, 1, 2, 3, 3, 1, 0, 3, 2, 1};
    device.Set_View({0, 0, -100}, {0, 0, 0}, {0, 1, 0});
    device.Set_Projection(1.0471976f, 1, 1000);
    double total = 0;
    for (auto _ : state) {
        device.Clear_Viewport(0);
        device.Finish();
        const auto start = Clock::now();
        device.Begin_Scene();
        device.Set_Render_State(TRender_State::Lighting, 0);
        device.Set_Render_State(TRender_State::Z_Write, 0);
        device.Set_Render_State(TRender_State::Alpha_Blend, 1);
        device.Set_Render_State(TRender_State::Src_Blend, Blend_One);
        device.Set_Render_State(TRender_State::Dest_Blend, Blend_One);
        device.Set_Texture(bench.sheet);
        for (int i = 0; i < kSprites; ++i) {
            device.Set_Transform(
                TTransform_Kind::World,
                wdx::Matrix_Translation(float(i % 50 - 25) * 2.4f, float(i / 50 - 20) * 1.8f, 0));
            device.Draw_Indexed_Primitive(TPrimitive_Type::Triangle_List, quad, indices);
        }
        device.End_Scene();
        device.Flush();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        device.Finish();
        device.Present();
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["upload_us"] = upload * 1e6;
    state.counters["ratio_to_upload"] = mean / upload;
    state.counters["ns_per_sprite"] = mean * 1e9 / kSprites;
}
BENCHMARK(BM_Sprites_3D_Quads)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
