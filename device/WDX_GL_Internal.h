#pragma once
// The OpenGL renderer's objects, shared by its two source files only.
#include "device/WDX_GL.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

// Uniform locations of the 3D program.
struct TGL_Scene_Uniforms {
    GLint world = -1, view = -1, projection = -1, normal_matrix = -1, eye = -1;
    GLint lighting = -1, has_normals = -1, use_material = -1, normalize = -1;
    GLint ambient = -1, light_on = -1, light_position = -1, light_ambient = -1, light_diffuse = -1,
          light_specular = -1, light_range = -1, attenuation = -1;
    GLint mat_diffuse = -1, mat_ambient = -1, mat_specular = -1, mat_emissive = -1, mat_power = -1;
    GLint specular_enable = -1;
    GLint has_texture = -1, texture = -1, color_op = -1, color_arg1 = -1, color_arg2 = -1, alpha_op = -1,
          alpha_arg1 = -1, alpha_arg2 = -1;
    GLint alpha_test = -1, alpha_func = -1, alpha_ref = -1, transparent = -1;
    GLint fog_enable = -1, fog_mode = -1, fog_start = -1, fog_end = -1, fog_density = -1, fog_color = -1;
};

struct TGL_Surface_Texture {
    GLuint texture = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
};

struct TGL_Text_Entry {
    GLuint texture = 0;
    int width = 0, height = 0;
    uint64_t last_used = 0;
};

struct TGL_Mesh_Entry {
    std::weak_ptr<const TWDX_Mesh_Geometry> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t last_used = 0;
};

// A 2D vertex: position in output pixels, texture coordinates, colour (0xAARRGGBB) and the way
// the pixel is made (0 copy, 1 copy with colour key, 2 blend (text), 3 fill).
struct TGL_Vertex_2D {
    float x, y, u, v;
    uint32_t color;
    float mode;
};

struct TWDirectX_GL::TGL_State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool video_ready = false;  // SDL's video subsystem is up
    std::string info;

    // Where the output sits in the window's drawable area.
    int drawable_width = 0, drawable_height = 0;
    int window_width = 0, window_height = 0;
    int view_x = 0, view_y = 0, view_width = 0, view_height = 0;  // OpenGL's viewport for presenting
    TDX_Rect fitted;                                              // the same, from the window's top

    // The back surface: two pictures used in turn, so the one last presented stays readable while
    // the next is drawn. One depth buffer serves both. Everything is drawn in output pixels, but the
    // pictures have as many pixels as the output takes in the window (render scale times the
    // output, the scale at least 1), so a large window shows a sharp scene and sharp text.
    GLuint frame_fbo[2] = {0, 0}, frame_color[2] = {0, 0}, depth = 0;
    int frame_width = 0, frame_height = 0;
    float render_scale = 1;
    int drawing = 0, presented = -1;

    GLuint scene_program[2] = {0, 0};  // smooth and flat shading
    TGL_Scene_Uniforms scene_uniforms[2];
    int current_scene = -1;
    GLuint program_2d = 0, present_program = 0;
    GLint u2d_output = -1, u2d_texture = -1, upresent_frame = -1, upresent_gamma = -1;

    GLuint lit_vao = 0, lit_vbo = 0, lit_ibo = 0;
    GLuint quad_vao = 0, quad_vbo = 0, quad_ibo = 0;
    GLuint present_vao = 0;
    GLuint sampler_2d = 0, sampler_3d = 0;
    GLuint gamma_texture = 0;
    GLuint white_texture = 0;

    std::unordered_map<TSurface_Id, TGL_Surface_Texture> textures;
    std::unordered_map<std::string, TGL_Text_Entry> texts;
    std::unordered_map<const TWDX_Mesh_Geometry*, TGL_Mesh_Entry> meshes;
    uint64_t frame_number = 0;

    std::vector<TGL_Vertex_2D> batch;
    GLuint batch_texture = 0;

    // The device's state version when the 3D state was last sent; 2D drawing forces a resend.
    uint64_t applied_state_count = ~uint64_t{0};
    bool applied_mesh = false;
    bool state_2d = false;
    int errors_reported = 0;
    bool capture_next = false;
    std::optional<TImage> captured;
};
