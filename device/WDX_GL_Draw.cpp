/*
 * Builds and drives the OpenGL side of TWDirectX_GL. Create_Pipeline compiles the scene, 2D and
 * present programs, sets up the vertex layouts, samplers, gamma texture and the two back surface
 * framebuffers; Destroy_Pipeline frees those plus the surface texture, text and mesh caches. 3D
 * draws go through Apply_3D_State, which sends the fixed-function state as uniforms again only
 * when State_Version, the shade program, the mesh flag or an intervening 2D flush has changed.
 * Fills, copies and texts are queued as quads by Add_Quad_2D and drawn by Flush_2D, and every 3D
 * draw, clear and target remake flushes the queue first so drawing order is kept. Game surfaces
 * are uploaded lazily by Texture_For according to their version, and Sweep_Caches prunes texts and
 * meshes by frame age.
 */
#include "device/WDX_GL_Internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// --- Shaders --------------------------------------------------------------------------------------

// The 3D program: per-vertex lighting as the fixed-function device does it (Gouraud), texture
// stage 0, specular added after texturing, fog, alpha test. Matrices arrive as the game writes them
// (row-major, acting on row vectors), which GLSL reads as their transposes: m * v is then v x M.
const char* kScene_Vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_diffuse;
layout(location = 2) in vec4 a_specular;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec3 a_normal;

uniform mat4 u_world, u_view, u_projection;
uniform mat3 u_normal_matrix;
uniform vec3 u_eye;
uniform bool u_lighting, u_has_normals, u_use_material, u_normalize, u_specular_enable;
uniform vec3 u_ambient;
uniform bool u_light_on;
uniform vec3 u_light_position, u_light_ambient, u_light_diffuse, u_light_specular, u_attenuation;
uniform float u_light_range;
uniform vec4 u_mat_diffuse, u_mat_ambient, u_mat_specular, u_mat_emissive;
uniform float u_mat_power;

INTERPOLATION out vec4 v_diffuse;
INTERPOLATION out vec4 v_specular;
out vec2 v_uv;
out float v_depth;

void main() {
    vec4 world = u_world * vec4(a_position, 1.0);
    vec4 view = u_view * world;
    gl_Position = u_projection * view;
    v_depth = view.z;
    v_uv = a_uv;
    vec4 diffuse = u_use_material ? u_mat_diffuse : a_diffuse;
    vec4 specular = u_use_material ? vec4(0.0, 0.0, 0.0, 1.0) : a_specular;
    if (!u_lighting) {
        v_diffuse = diffuse;
        v_specular = specular;
        return;
    }
    vec3 ambient_light = u_ambient;
    vec3 diffuse_light = vec3(0.0);
    vec3 specular_light = vec3(0.0);
    if (u_light_on) {
        vec3 to_light = u_light_position - world.xyz;
        float distance = length(to_light);
        if (distance <= u_light_range) {
            float a = u_attenuation.x + u_attenuation.y * distance + u_attenuation.z * distance * distance;
            float attenuation = a > 0.0 ? 1.0 / a : 1.0;
            ambient_light += u_light_ambient * attenuation;
            if (u_has_normals) {
                vec3 n = u_normal_matrix * a_normal;
                if (u_normalize) {
                    n = normalize(n);
                }
                vec3 l = distance > 0.0 ? to_light / distance : vec3(0.0, 0.0, -1.0);
                float n_dot_l = max(dot(n, l), 0.0);
                diffuse_light = u_light_diffuse * n_dot_l * attenuation;
                if (u_specular_enable && n_dot_l > 0.0 && u_mat_power > 0.0) {
                    vec3 h = normalize(l + normalize(u_eye - world.xyz));
                    specular_light = u_light_specular * pow(max(dot(n, h), 0.0), u_mat_power) * attenuation;
                }
            }
        }
    }
    // Vertices without normals (the pre-lit ones) take the ambient light only.
    vec3 material_ambient = u_use_material ? u_mat_ambient.rgb : vec3(1.0);
    vec3 material_diffuse = u_use_material ? u_mat_diffuse.rgb : vec3(1.0);
    vec3 emissive = u_use_material ? u_mat_emissive.rgb : vec3(0.0);
    vec3 lit = emissive + material_ambient * ambient_light + material_diffuse * diffuse_light;
    v_diffuse = vec4(clamp(lit, 0.0, 1.0), diffuse.a);
    vec3 material_specular = u_use_material ? u_mat_specular.rgb : vec3(1.0);
    v_specular = vec4(clamp(material_specular * specular_light, 0.0, 1.0), specular.a);
}
)";

// The per-fragment half of the 3D program. The global texel is set at the start of main so
// argument() can return it: code 2 picks the texel, 4 the specular colour, any other code the
// diffuse one. stage() combines two arguments by the integer operation code sent from texture
// stage 0: 2 keeps the first, 3 the second, 4 multiplies, 5 and 6 multiply and double or
// quadruple, and any other code adds, all clamped. The alpha test compares alpha rounded to
// 0..255, e.g. 0.5 becomes 128.
const char* kScene_Fragment = R"(
INTERPOLATION in vec4 v_diffuse;
INTERPOLATION in vec4 v_specular;
in vec2 v_uv;
in float v_depth;
out vec4 o_color;

uniform sampler2D u_texture;
uniform bool u_has_texture;
uniform int u_color_op, u_color_arg1, u_color_arg2, u_alpha_op, u_alpha_arg1, u_alpha_arg2;
uniform bool u_specular_enable;
uniform bool u_alpha_test, u_transparent;
uniform int u_alpha_func;
uniform float u_alpha_ref;
uniform bool u_fog_enable;
uniform int u_fog_mode;
uniform float u_fog_start, u_fog_end, u_fog_density;
uniform vec3 u_fog_color;

vec4 texel;

vec4 argument(int a) {
    if (a == 2) return texel;
    if (a == 4) return v_specular;
    return v_diffuse;  // diffuse, and the current colour, which at stage 0 is the diffuse one
}

// One texture operation. A stage without a texture passes its other argument on.
vec4 stage(int op, int a1, int a2) {
    if (op == 1) return v_diffuse;
    if (!u_has_texture) {
        bool t1 = a1 == 2, t2 = a2 == 2;
        if (op == 2) return t1 ? v_diffuse : argument(a1);
        if (op == 3) return t2 ? v_diffuse : argument(a2);
        if (t1 && t2) return v_diffuse;
        if (t1) return argument(a2);
        if (t2) return argument(a1);
    }
    vec4 x = argument(a1), y = argument(a2);
    if (op == 2) return x;
    if (op == 3) return y;
    if (op == 4) return x * y;
    if (op == 5) return clamp(2.0 * x * y, 0.0, 1.0);
    if (op == 6) return clamp(4.0 * x * y, 0.0, 1.0);
    return clamp(x + y, 0.0, 1.0);
}

bool passes(int func, float a, float reference) {
    if (func == 1) return false;
    if (func == 2) return a < reference;
    if (func == 3) return a == reference;
    if (func == 4) return a <= reference;
    if (func == 5) return a > reference;
    if (func == 6) return a != reference;
    if (func == 7) return a >= reference;
    return true;
}

void main() {
    texel = u_has_texture ? texture(u_texture, v_uv) : vec4(1.0);
    if (u_transparent && u_has_texture && texel.a < 0.5 / 255.0) discard;
    vec3 rgb = stage(u_color_op, u_color_arg1, u_color_arg2).rgb;
    float alpha = stage(u_alpha_op, u_alpha_arg1, u_alpha_arg2).a;
    if (u_alpha_test && !passes(u_alpha_func, floor(alpha * 255.0 + 0.5), u_alpha_ref)) discard;
    if (u_specular_enable) rgb = clamp(rgb + v_specular.rgb, 0.0, 1.0);
    if (u_fog_enable) {
        float f = v_specular.a;  // without a table mode the vertex carries its own fog amount
        float z = max(v_depth, 0.0);
        if (u_fog_mode == 1) f = exp(-u_fog_density * z);
        else if (u_fog_mode == 2) f = exp(-(u_fog_density * z) * (u_fog_density * z));
        else if (u_fog_mode == 3) f = u_fog_end > u_fog_start ? (u_fog_end - z) / (u_fog_end - u_fog_start) : 1.0;
        rgb = mix(u_fog_color, rgb, clamp(f, 0.0, 1.0));
    }
    o_color = vec4(rgb, alpha);
}
)";

// The 2D program: copies, colour-keyed copies, blended text and fills on the back surface.
const char* kFlat_Vertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_output;
out vec2 v_uv;
out vec4 v_color;
flat out int v_mode;
void main() {
    gl_Position = vec4(a_position.x / u_output.x * 2.0 - 1.0, 1.0 - a_position.y / u_output.y * 2.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_mode = int(a_mode + 0.5);
}
)";

// The 2D modes come from Add_Quad_2D's mode argument: 3 fills opaquely with the vertex colour and
// never samples, 2 keeps the texel's own alpha so the blending set in Flush_2D smooths glyph
// edges, 1 discards texels whose three channels all round to zero, and 0 copies opaquely. Only
// fills use the vertex colour.
const char* kFlat_Fragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_mode;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    if (v_mode == 3) {
        o_color = vec4(v_color.rgb, 1.0);
        return;
    }
    vec4 t = texture(u_texture, v_uv);
    if (v_mode == 2) {
        o_color = t;
        return;
    }
    if (v_mode == 1 && all(lessThan(t.rgb, vec3(0.5 / 255.0)))) discard;  // exact black is the key
    o_color = vec4(t.rgb, 1.0);
}
)";

// Presenting: the back surface into the window's output rectangle through the gamma ramp.
const char* kPresent_Vertex = R"(
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex shader draws one oversized triangle whose uv runs over 0..2, clipped to the
// viewport's 0..1. Each channel is rounded to its 8-bit value and moved to the centre of that
// texel of the 256-wide ramp, e.g. 1.0 gives (255 + 0.5) / 256, the middle of the last texel, so
// nearest sampling reads exactly one ramp entry. Red, green and blue each read their own component
// of the RGB16 ramp.
const char* kPresent_Fragment = R"(
in vec2 v_uv;
uniform sampler2D u_frame;
uniform sampler2D u_gamma;
out vec4 o_color;
void main() {
    vec3 c = texture(u_frame, v_uv).rgb;
    vec3 i = (floor(c * 255.0 + 0.5) + 0.5) / 256.0;
    o_color = vec4(texture(u_gamma, vec2(i.r, 0.5)).r, texture(u_gamma, vec2(i.g, 0.5)).g,
                   texture(u_gamma, vec2(i.b, 0.5)).b, 1.0);
}
)";

// Returns 0 with the driver's log in error when compilation fails, deleting the shader; the log
// read is capped one byte short of the buffer so the text stays zero-terminated. On success the
// caller owns the shader name.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        error = std::string("a shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const std::string& defines, std::string& error) {
    // Both stages get the GLSL 3.30 core header and then the defines, so the same source can be
    // built with a different INTERPOLATION.
    const std::string head = "#version 330 core\n" + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs) {
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting the shaders after linking only marks them; the program keeps them until it is
    // itself deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // On failure error holds the link log and every object made here is freed, so a 0 result leaks
    // nothing.
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        error = std::string("a shader program did not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Looks up every uniform name the scene program may use; a name the compiler dropped as unused
// gives -1, and glUniform calls on -1 are ignored. Each variant is queried separately because
// locations may differ between programs.
TGL_Scene_Uniforms Scene_Uniforms(GLuint p) {
    TGL_Scene_Uniforms u;
    auto at = [&](const char* name) { return glGetUniformLocation(p, name); };
    u.world = at("u_world");
    u.view = at("u_view");
    u.projection = at("u_projection");
    u.normal_matrix = at("u_normal_matrix");
    u.eye = at("u_eye");
    u.lighting = at("u_lighting");
    u.has_normals = at("u_has_normals");
    u.use_material = at("u_use_material");
    u.normalize = at("u_normalize");
    u.ambient = at("u_ambient");
    u.light_on = at("u_light_on");
    u.light_position = at("u_light_position");
    u.light_ambient = at("u_light_ambient");
    u.light_diffuse = at("u_light_diffuse");
    u.light_specular = at("u_light_specular");
    u.light_range = at("u_light_range");
    u.attenuation = at("u_attenuation");
    u.mat_diffuse = at("u_mat_diffuse");
    u.mat_ambient = at("u_mat_ambient");
    u.mat_specular = at("u_mat_specular");
    u.mat_emissive = at("u_mat_emissive");
    u.mat_power = at("u_mat_power");
    u.specular_enable = at("u_specular_enable");
    u.has_texture = at("u_has_texture");
    u.texture = at("u_texture");
    u.color_op = at("u_color_op");
    u.color_arg1 = at("u_color_arg1");
    u.color_arg2 = at("u_color_arg2");
    u.alpha_op = at("u_alpha_op");
    u.alpha_arg1 = at("u_alpha_arg1");
    u.alpha_arg2 = at("u_alpha_arg2");
    u.alpha_test = at("u_alpha_test");
    u.alpha_func = at("u_alpha_func");
    u.alpha_ref = at("u_alpha_ref");
    u.transparent = at("u_transparent");
    u.fog_enable = at("u_fog_enable");
    u.fog_mode = at("u_fog_mode");
    u.fog_start = at("u_fog_start");
    u.fog_end = at("u_fog_end");
    u.fog_density = at("u_fog_density");
    u.fog_color = at("u_fog_color");
    return u;
}

// Unpacks 0x00RRGGBB into 0..1 floats, ignoring the top byte; e.g. 0x00FF8000 gives (1.0, 0.502,
// 0.0).
void Color3(GLint location, uint32_t rgb) {
    glUniform3f(location, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f);
}

// Like Color3 but the top byte becomes the fourth component; e.g. 0x80FFFFFF gives white with
// alpha 128/255, about 0.502.
void Color4(GLint location, uint32_t argb) {
    glUniform4f(location, ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
}

// Unknown codes fall back to GL_ONE. The two codes that set source and destination together are
// handled by Apply_3D_State before this is called.
GLenum Blend_Factor(uint32_t code) {
    switch (code) {
    case Blend_Zero:
        return GL_ZERO;
    case Blend_One:
        return GL_ONE;
    case Blend_Src_Color:
        return GL_SRC_COLOR;
    case Blend_Inv_Src_Color:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend_Src_Alpha:
        return GL_SRC_ALPHA;
    case Blend_Inv_Src_Alpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend_Dest_Alpha:
        return GL_DST_ALPHA;
    case Blend_Inv_Dest_Alpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case Blend_Dest_Color:
        return GL_DST_COLOR;
    case Blend_Inv_Dest_Color:
        return GL_ONE_MINUS_DST_COLOR;
    case Blend_Src_Alpha_Sat:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Unknown comparison codes become GL_ALWAYS, so an unexpected value lets every fragment through
// rather than none.
GLenum Depth_Func(uint32_t code) {
    switch (code) {
    case Cmp_Never:
        return GL_NEVER;
    case Cmp_Less:
        return GL_LESS;
    case Cmp_Equal:
        return GL_EQUAL;
    case Cmp_Less_Equal:
        return GL_LEQUAL;
    case Cmp_Greater:
        return GL_GREATER;
    case Cmp_Not_Equal:
        return GL_NOTEQUAL;
    case Cmp_Greater_Equal:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// Every enumerator is covered; the trailing return only serves values outside the enum.
GLenum Primitive_Mode(TPrimitive_Type type) {
    switch (type) {
    case TPrimitive_Type::Point_List:
        return GL_POINTS;
    case TPrimitive_Type::Line_List:
        return GL_LINES;
    case TPrimitive_Type::Line_Strip:
        return GL_LINE_STRIP;
    case TPrimitive_Type::Triangle_List:
        return GL_TRIANGLES;
    case TPrimitive_Type::Triangle_Strip:
        return GL_TRIANGLE_STRIP;
    case TPrimitive_Type::Triangle_Fan:
        return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

// Pixels for the graphics card: with the colour key, exact black becomes fully transparent, so
// black-keyed textures can be cut out by the alpha test in 3D.
const uint32_t* Upload_Pixels(const TImage& image, bool color_key, std::vector<uint32_t>& scratch) {
    // Without the key the surface's own pixel buffer is returned, with no copy.
    if (!color_key) {
        return image.pixels.data();
    }
    // The key is applied to a copy so the surface's pixels stay unchanged; the returned pointer
    // lives only as long as scratch.
    scratch = image.pixels;
    for (uint32_t& p : scratch) {
        // Only the RGB bits are tested, so black with any alpha becomes 0, which also sets alpha
        // to zero for the 3D alpha test and the transparent discard.
        if ((p & 0xFFFFFF) == 0) {
            p = 0;
        }
    }
    return scratch.data();
}

// 16383 quads take 65532 vertices, so the largest index, 65531, fits in 16 bits; the shared index
// list holds 16383 x 6 = 98298 entries.
constexpr size_t kMax_Quads_Per_Batch = 16383;  // 16-bit indices
// Number of cached text textures at which Do_Back_Text starts evicting.
constexpr size_t kMax_Text_Entries = 1024;
// Text textures unused for more than this many frames are deleted by Sweep_Caches.
constexpr uint64_t kText_Frames_Kept = 120;
// Mesh buffers unused for more than this many frames are deleted by Sweep_Caches.
constexpr uint64_t kMesh_Frames_Kept = 600;
// The back surface has at most this many pixels per output pixel each way, which bounds its memory.
constexpr float kMax_Render_Scale = 4;

}  // namespace

// --- Pipeline -------------------------------------------------------------------------------------

bool TWDirectX_GL::Create_Pipeline(std::string& error) {
    // Index 0 is the smooth (Gouraud) variant and 1 the flat one, picked by Shade_Mode in
    // Apply_3D_State. On a failure false is returned at once with error set, and objects made
    // before it are not freed here.
    TGL_State& g = *gl_;
    for (int flat = 0; flat < 2; ++flat) {
        g.scene_program[flat] =
            Link(kScene_Vertex, kScene_Fragment,
                 flat ? "#define INTERPOLATION flat\n" : "#define INTERPOLATION smooth\n", error);
        if (!g.scene_program[flat]) {
            return false;
        }
        g.scene_uniforms[flat] = Scene_Uniforms(g.scene_program[flat]);
    }
    // Both are linked before either is checked; Link writes error only on failure, so when both
    // fail error holds the present program's message.
    g.program_2d = Link(kFlat_Vertex, kFlat_Fragment, "", error);
    g.present_program = Link(kPresent_Vertex, kPresent_Fragment, "", error);
    if (!g.program_2d || !g.present_program) {
        return false;
    }
    g.u2d_output = glGetUniformLocation(g.program_2d, "u_output");
    g.u2d_texture = glGetUniformLocation(g.program_2d, "u_texture");
    g.upresent_frame = glGetUniformLocation(g.present_program, "u_frame");
    g.upresent_gamma = glGetUniformLocation(g.present_program, "u_gamma");
    // The present program's samplers are fixed once: frame on unit 0, gamma on unit 1, so
    // presenting must bind its textures to those units.
    glUseProgram(g.present_program);
    glUniform1i(g.upresent_frame, 0);
    glUniform1i(g.upresent_gamma, 1);

    // Pre-lit vertices, straight from the game's layout.
    glGenVertexArrays(1, &g.lit_vao);
    glGenBuffers(1, &g.lit_vbo);
    glGenBuffers(1, &g.lit_ibo);
    glBindVertexArray(g.lit_vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.lit_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.lit_ibo);
    // Attribute locations match the layout qualifiers in kScene_Vertex.
    const GLsizei lit = sizeof(TLit_Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lit, reinterpret_cast<void*>(offsetof(TLit_Vertex, x)));
    glEnableVertexAttribArray(1);
    // Size GL_BGRA reads the packed colour as four normalised bytes in BGRA order, so the shader
    // sees the channels as red, green, blue, alpha.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, lit,
                          reinterpret_cast<void*>(offsetof(TLit_Vertex, diffuse)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, lit,
                          reinterpret_cast<void*>(offsetof(TLit_Vertex, specular)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, lit, reinterpret_cast<void*>(offsetof(TLit_Vertex, u)));
    // Pre-lit vertices have no normal: attribute 4 is disabled and given a constant zero, and
    // Apply_3D_State sends u_has_normals as 0 for them anyway.
    glDisableVertexAttribArray(4);
    glVertexAttrib3f(4, 0, 0, 0);

    // 2D quads: four vertices each, drawn through one fixed index list.
    glGenVertexArrays(1, &g.quad_vao);
    glGenBuffers(1, &g.quad_vbo);
    glGenBuffers(1, &g.quad_ibo);
    glBindVertexArray(g.quad_vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quad_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quad_ibo);
    // Each quad becomes triangles 0,1,2 and 0,2,3 of its corners in the order Add_Quad_2D writes
    // them (top-left, top-right, bottom-right, bottom-left); e.g. quad 2 gives 8,9,10,8,10,11. The
    // list is built once for the largest batch so Flush_2D only uploads vertices.
    std::vector<uint16_t> quad_indices;
    quad_indices.reserve(kMax_Quads_Per_Batch * 6);
    for (size_t q = 0; q < kMax_Quads_Per_Batch; ++q) {
        const uint16_t b = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
            quad_indices.push_back(static_cast<uint16_t>(b + i));
        }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, quad_indices.size() * sizeof(uint16_t), quad_indices.data(),
                 GL_STATIC_DRAW);
    // Attribute locations match kFlat_Vertex: position, uv, packed colour read in BGRA order, and
    // the mode as a float.
    const GLsizei flat = sizeof(TGL_Vertex_2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, flat,
                          reinterpret_cast<void*>(offsetof(TGL_Vertex_2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, flat,
                          reinterpret_cast<void*>(offsetof(TGL_Vertex_2D, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, flat,
                          reinterpret_cast<void*>(offsetof(TGL_Vertex_2D, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, flat,
                          reinterpret_cast<void*>(offsetof(TGL_Vertex_2D, mode)));

    // The present VAO has no attributes because the present vertex shader makes its corners from
    // gl_VertexID, but a core profile context still needs a VAO bound to draw.
    glGenVertexArrays(1, &g.present_vao);
    glBindVertexArray(0);

    // 2D copies sample nearest and clamp, so texels are neither blended with neighbours nor
    // wrapped from the opposite edge; sampler_3d's filters and wrapping are set from the stage
    // states in Apply_3D_State.
    glGenSamplers(1, &g.sampler_2d);
    glSamplerParameteri(g.sampler_2d, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(g.sampler_2d, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(g.sampler_2d, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(g.sampler_2d, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &g.sampler_3d);

    // The gamma ramp as a 256 x 1 texture of 16-bit channels.
    glGenTextures(1, &g.gamma_texture);
    glBindTexture(GL_TEXTURE_2D, g.gamma_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The storage is allocated empty; the current ramp is then handed to Do_Set_Gamma.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, nullptr);
    Do_Set_Gamma(Get_Gamma_Ramp());

    // The back surface.
    if (g.frame_width <= 0 || g.frame_height <= 0) {
        g.frame_width = Output_Width();
        g.frame_height = Output_Height();
        g.render_scale = 1;
    }
    if (!Create_Frame_Targets()) {
        error = "the back surface could not be created";
        return false;
    }
    // Picture 0 is drawn into first; -1 in presented means nothing has been shown yet.
    g.drawing = 0;
    g.presented = -1;
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // flat shading takes a triangle's first vertex
    // Uploaded rows are 32-bit pixels, so 4-byte row alignment always holds.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    Bind_Scene_Target();
    // glGetError reports one recorded error per call, so this only tells whether any of the setup
    // above failed.
    if (glGetError() != GL_NO_ERROR) {
        error = "the OpenGL renderer could not be set up";
        return false;
    }
    return true;
}

// glDelete calls ignore the name 0, so this also works on a pipeline that was only partly created;
// every name is reset to 0 afterwards.
void TWDirectX_GL::Destroy_Pipeline() {
    TGL_State& g = *gl_;
    for (auto& [id, t] : g.textures) {
        glDeleteTextures(1, &t.texture);
    }
    for (auto& [key, t] : g.texts) {
        glDeleteTextures(1, &t.texture);
    }
    for (auto& [key, m] : g.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    g.textures.clear();
    g.texts.clear();
    g.meshes.clear();
    for (GLuint p : {g.scene_program[0], g.scene_program[1], g.program_2d, g.present_program}) {
        if (p) {
            glDeleteProgram(p);
        }
    }
    g.scene_program[0] = g.scene_program[1] = g.program_2d = g.present_program = 0;
    glDeleteVertexArrays(1, &g.lit_vao);
    glDeleteVertexArrays(1, &g.quad_vao);
    glDeleteVertexArrays(1, &g.present_vao);
    GLuint buffers[] = {g.lit_vbo, g.lit_ibo, g.quad_vbo, g.quad_ibo};
    glDeleteBuffers(4, buffers);
    glDeleteSamplers(1, &g.sampler_2d);
    glDeleteSamplers(1, &g.sampler_3d);
    glDeleteTextures(1, &g.gamma_texture);
    Destroy_Frame_Targets();
    g.lit_vao = g.quad_vao = g.present_vao = g.lit_vbo = g.lit_ibo = g.quad_vbo = g.quad_ibo = 0;
    g.sampler_2d = g.sampler_3d = g.gamma_texture = 0;
    g.batch.clear();
    g.batch_texture = 0;
    // current_scene -1 and an all-ones state count force the next Apply_3D_State to bind its
    // program and send every uniform again.
    g.current_scene = -1;
    g.applied_state_count = ~uint64_t{0};
}

// Binds the picture being drawn into, with a viewport covering the whole frame in back surface
// pixels.
void TWDirectX_GL::Bind_Scene_Target() {
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->frame_fbo[gl_->drawing]);
    glViewport(0, 0, gl_->frame_width, gl_->frame_height);
}

bool TWDirectX_GL::Create_Frame_Targets() {
    TGL_State& g = *gl_;
    // Sizes are held to at least 1 so GL never gets a zero-sized texture or renderbuffer.
    const int w = std::max(1, g.frame_width), h = std::max(1, g.frame_height);
    // One depth renderbuffer is shared by both pictures; each picture's depth starts cleared to
    // 1.0 by the loop below.
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenTextures(2, g.frame_color);
    glGenFramebuffers(2, g.frame_fbo);
    bool complete = true;
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, g.frame_color[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering on the pictures themselves is what smooths the scaling when the frame
        // is drawn into the window's output rectangle.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, g.frame_fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.frame_color[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        // An incomplete framebuffer skips its clear but the other one is still made; the objects
        // stay generated, and the result reports whether both were complete.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            complete = false;
            continue;
        }
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Drawing restarts at picture 0 with nothing presented, whatever the targets held before.
    g.drawing = 0;
    g.presented = -1;
    return complete;
}

void TWDirectX_GL::Destroy_Frame_Targets() {
    TGL_State& g = *gl_;
    glDeleteTextures(2, g.frame_color);
    glDeleteFramebuffers(2, g.frame_fbo);
    glDeleteRenderbuffers(1, &g.depth);
    // Zeroed names are how Update_Render_Scale tells that the targets are gone.
    g.frame_color[0] = g.frame_color[1] = g.frame_fbo[0] = g.frame_fbo[1] = 0;
    g.depth = 0;
    g.presented = -1;
}

float TWDirectX_GL::Render_Scale() const {
    return gl_->render_scale;
}

// The scale is the smaller of the view's width and height ratios to the output, clamped to 1..4.
// E.g. output 640 x 480 in a 1920 x 1080 view gives min(3, 2.25) = 2.25 and a 1440 x 1080 frame; a
// 320 x 240 view gives 0.5, raised to 1, so 640 x 480; without a view size the scale stays 1.
void TWDirectX_GL::Update_Render_Scale() {
    TGL_State& g = *gl_;
    const int ow = std::max(1, Output_Width()), oh = std::max(1, Output_Height());
    float scale = 1;
    if (g.view_width > 0 && g.view_height > 0) {
        scale = std::min(float(g.view_width) / float(ow), float(g.view_height) / float(oh));
        scale = std::clamp(scale, 1.0f, kMax_Render_Scale);
    }
    const int w = std::max(1, static_cast<int>(std::lround(ow * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(oh * scale)));
    if (w == g.frame_width && h == g.frame_height && scale == g.render_scale) {
        return;
    }
    // Before the pipeline exists only the sizes are stored.
    const bool made = g.frame_fbo[0] != 0;
    if (made) {
        // Queued quads belong to the old targets, so they are drawn before those are deleted.
        Flush_2D();
        Destroy_Frame_Targets();
    }
    g.frame_width = w;
    g.frame_height = h;
    g.render_scale = scale;
    if (!made) {
        return;  // the pipeline makes them at this size
    }
    // Texts were rasterised for the old scale.
    for (auto& [key, t] : g.texts) {
        glDeleteTextures(1, &t.texture);
    }
    g.texts.clear();
    // On failure the sizes are already updated and the error is only reported; the scene target is
    // still bound.
    if (!Create_Frame_Targets()) {
        Report("the back surface could not be made for the new window size");
    }
    Bind_Scene_Target();
}

// Ages are frame_number minus last_used; e.g. at frame 500 a text last used at 379 is 121 frames
// old and is deleted, one used at 380 is kept. Meshes are also dropped as soon as their geometry
// is freed, because the map key is a raw address that a new geometry may reuse.
void TWDirectX_GL::Sweep_Caches() {
    TGL_State& g = *gl_;
    for (auto it = g.texts.begin(); it != g.texts.end();) {
        if (g.frame_number - it->second.last_used > kText_Frames_Kept) {
            glDeleteTextures(1, &it->second.texture);
            it = g.texts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = g.meshes.begin(); it != g.meshes.end();) {
        if (it->second.owner.expired() || g.frame_number - it->second.last_used > kMesh_Frames_Kept) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = g.meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// --- Surfaces on the graphics card ----------------------------------------------------------------

unsigned TWDirectX_GL::Texture_For(TSurface_Id id) {
    // Returns 0 for an id with no surface. Textures are cached per id and uploaded again only when
    // the surface's version differs from the one stored; operator[] makes an empty record on first
    // use.
    const TWDirectDrawSurface* s = Find_Surface(id);
    if (!s) {
        return 0;
    }
    TGL_Surface_Texture& t = gl_->textures[id];
    if (t.texture != 0 && t.version == s->version) {
        return t.texture;
    }
    if (t.texture != 0 && t.texture == gl_->batch_texture && !gl_->batch.empty()) {
        Flush_2D();  // copies gathered so far show the picture as it was when they were asked for
    }
    std::vector<uint32_t> scratch;
    const uint32_t* pixels = Upload_Pixels(s->image, s->color_key, scratch);
    // No texture parameters are set here; sampling comes from the sampler object bound on unit 0
    // by Flush_2D or Apply_3D_State.
    if (t.texture == 0) {
        glGenTextures(1, &t.texture);
    }
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // Same size reuses the storage with a sub-image upload; a new size, including the first upload
    // when the record's size is still unset, reallocates it.
    if (t.width == s->image.width && t.height == s->image.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->image.width, s->image.height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        t.width = s->image.width;
        t.height = s->image.height;
    }
    t.version = s->version;
    return t.texture;
}

// Without a context only the record is dropped. Otherwise queued copies from this texture are
// drawn before it is deleted.
void TWDirectX_GL::Do_Release_Surface(TSurface_Id id) {
    auto it = gl_->textures.find(id);
    if (it == gl_->textures.end()) {
        return;
    }
    if (gl_->context) {
        if (gl_->batch_texture == it->second.texture) {
            Flush_2D();
        }
        glDeleteTextures(1, &it->second.texture);
    }
    gl_->textures.erase(it);
}

// --- 3D -------------------------------------------------------------------------------------------

void TWDirectX_GL::Apply_3D_State(bool mesh) {
    // Pending 2D quads are drawn first, since everything below changes GL state they depend on.
    TGL_State& g = *gl_;
    Flush_2D();
    const int flat = Get_Render_State(TRender_State::Shade_Mode) == Shade_Flat ? 1 : 0;
    const TGL_Scene_Uniforms& u = g.scene_uniforms[flat];
    // Uniforms belong to a program, so switching variant forces all of them to be sent again.
    if (g.current_scene != flat) {
        glUseProgram(g.scene_program[flat]);
        g.current_scene = flat;
        g.applied_state_count = ~uint64_t{0};
    }
    const uint64_t count = State_Version();
    // Skipped only when the state version, the mesh flag and the program are unchanged and no 2D
    // flush has since overwritten depth, blending, culling, fill mode and the unit 0 sampler.
    if (g.applied_state_count == count && !g.state_2d && g.applied_mesh == mesh) {
        return;
    }
    g.applied_state_count = count;
    g.applied_mesh = mesh;
    g.state_2d = false;
    auto rs = [&](TRender_State s) { return Get_Render_State(s); };
    auto ts = [&](TTexture_Stage_State s) { return static_cast<GLint>(Get_Texture_Stage_State(s)); };

    // Fixed-function states.
    if (rs(TRender_State::Z_Enable)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Depth_Func(rs(TRender_State::Z_Func)));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs(TRender_State::Z_Write) ? GL_TRUE : GL_FALSE);
    if (rs(TRender_State::Alpha_Blend)) {
        glEnable(GL_BLEND);
        const uint32_t src = rs(TRender_State::Src_Blend), dst = rs(TRender_State::Dest_Blend);
        // These two codes set both factors at once and ignore Dest_Blend; the second is the
        // inverse pairing of the first.
        if (src == Blend_Both_Src_Alpha) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else if (src == Blend_Both_Inv_Src_Alpha) {
            glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        } else {
            glBlendFunc(Blend_Factor(src), Blend_Factor(dst));
        }
    } else {
        glDisable(GL_BLEND);
    }
    // The world is left-handed: faces are front when clockwise on screen. "Cull counter-clockwise"
    // keeps clockwise faces.
    switch (rs(TRender_State::Cull_Mode)) {
    case Cull_CCW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        break;
    case Cull_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        break;
    default:
        glDisable(GL_CULL_FACE);
    }
    // Any fill code other than point or wireframe draws solid.
    const uint32_t fill = rs(TRender_State::Fill_Mode);
    glPolygonMode(GL_FRONT_AND_BACK, fill == Fill_Point       ? GL_POINT
                                     : fill == Fill_Wireframe ? GL_LINE
                                                              : GL_FILL);

    // Transforms (the world is sent per draw).
    glUniformMatrix4fv(u.view, 1, GL_FALSE, Get_Transform(TTransform_Kind::View).m);
    glUniformMatrix4fv(u.projection, 1, GL_FALSE,
                       wdx::To_GL_Clip(Get_Transform(TTransform_Kind::Projection)).m);
    // In that convention a matrix's translation sits in row 3, so row 3 of the inverse view is the
    // camera position in world space, used for the specular half vector.
    TDX_Matrix inverse_view;
    wdx::Matrix_Inverse(Get_Transform(TTransform_Kind::View), inverse_view);
    glUniform3f(u.eye, inverse_view(3, 0), inverse_view(3, 1), inverse_view(3, 2));

    // Lighting.
    glUniform1i(u.lighting, rs(TRender_State::Lighting) ? 1 : 0);
    glUniform1i(u.normalize, rs(TRender_State::Normalize_Normals) ? 1 : 0);
    glUniform1i(u.specular_enable, rs(TRender_State::Specular) ? 1 : 0);
    Color3(u.ambient, rs(TRender_State::Ambient));
    const TWDirect3DLight& light = Light();
    glUniform1i(u.light_on, light.enabled ? 1 : 0);
    glUniform3f(u.light_position, light.position.x, light.position.y, light.position.z);
    Color3(u.light_ambient, light.ambient);
    Color3(u.light_diffuse, light.diffuse);
    Color3(u.light_specular, light.specular);
    // A non-finite or negative range becomes 3.0e38, so the shader's range test passes for any
    // finite distance.
    glUniform1f(u.light_range, std::isfinite(light.range) && light.range >= 0 ? light.range : 3.0e38f);
    glUniform3f(u.attenuation, light.attenuation0, light.attenuation1, light.attenuation2);

    // Texture stage 0.
    glUniform1i(u.texture, 0);
    // Operation and argument codes are sent as they are; the fragment shader's stage() gives them
    // meaning.
    glUniform1i(u.color_op, ts(TTexture_Stage_State::Color_Op));
    glUniform1i(u.color_arg1, ts(TTexture_Stage_State::Color_Arg1));
    glUniform1i(u.color_arg2, ts(TTexture_Stage_State::Color_Arg2));
    glUniform1i(u.alpha_op, ts(TTexture_Stage_State::Alpha_Op));
    glUniform1i(u.alpha_arg1, ts(TTexture_Stage_State::Alpha_Arg1));
    glUniform1i(u.alpha_arg2, ts(TTexture_Stage_State::Alpha_Arg2));
    // Only Filter_Linear gives linear filtering; any other code samples nearest, and no mipmaps
    // are used.
    const bool linear_min = ts(TTexture_Stage_State::Min_Filter) == Filter_Linear;
    const bool linear_mag = ts(TTexture_Stage_State::Mag_Filter) == Filter_Linear;
    glSamplerParameteri(g.sampler_3d, GL_TEXTURE_MIN_FILTER, linear_min ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(g.sampler_3d, GL_TEXTURE_MAG_FILTER, linear_mag ? GL_LINEAR : GL_NEAREST);
    // Clamp and mirror map to their GL modes; any other address code repeats.
    const GLint address = ts(TTexture_Stage_State::Address) == Address_Clamp    ? GL_CLAMP_TO_EDGE
                          : ts(TTexture_Stage_State::Address) == Address_Mirror ? GL_MIRRORED_REPEAT
                                                                                : GL_REPEAT;
    glSamplerParameteri(g.sampler_3d, GL_TEXTURE_WRAP_S, address);
    glSamplerParameteri(g.sampler_3d, GL_TEXTURE_WRAP_T, address);

    // Alpha test and fog.
    glUniform1i(u.alpha_test, rs(TRender_State::Alpha_Test) ? 1 : 0);
    glUniform1i(u.alpha_func, static_cast<GLint>(rs(TRender_State::Alpha_Func)));
    // The reference stays on the 0..255 scale; the shader rounds alpha onto the same scale before
    // comparing.
    glUniform1f(u.alpha_ref, static_cast<float>(rs(TRender_State::Alpha_Ref)));
    glUniform1i(u.fog_enable, rs(TRender_State::Fog_Enable) ? 1 : 0);
    // The shader reads mode 1 as exponential, 2 as squared exponential and 3 as linear from fog
    // start to end; any other value uses the fog amount carried in the vertex's specular alpha.
    glUniform1i(u.fog_mode, static_cast<GLint>(rs(TRender_State::Fog_Table_Mode)));
    glUniform1f(u.fog_start, State_Float(rs(TRender_State::Fog_Start)));
    glUniform1f(u.fog_end, State_Float(rs(TRender_State::Fog_End)));
    glUniform1f(u.fog_density, State_Float(rs(TRender_State::Fog_Density)));
    Color3(u.fog_color, rs(TRender_State::Fog_Color));

    // Meshes take their colours from the material and are lit with their normals; pre-lit draws
    // keep their vertex colours and get only ambient light.
    glUniform1i(u.use_material, mesh ? 1 : 0);
    glUniform1i(u.has_normals, mesh ? 1 : 0);
    // For pre-lit draws transparency is off; the world sent here is sent again by Do_Draw anyway.
    if (!mesh) {
        glUniform1i(u.transparent, 0);
        glUniformMatrix4fv(u.world, 1, GL_FALSE,
                           Get_Transform(TTransform_Kind::World).m);  // part of the state count
    }
    glBindSampler(0, g.sampler_3d);
}

// The depth mask must be on for glClear to touch depth, and since that can undo Z_Write, the state
// count is invalidated so the next draw restores it. Depth is cleared only when the configuration
// has a z buffer.
void TWDirectX_GL::Do_Clear(uint32_t rgb, float depth) {
    Flush_2D();
    glDepthMask(GL_TRUE);
    gl_->applied_state_count = ~uint64_t{0};
    glClearColor(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f);
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | (config_.z_buffer ? GL_DEPTH_BUFFER_BIT : 0));
}

void TWDirectX_GL::Do_Draw(TPrimitive_Type type, std::span<const TLit_Vertex> vertices,
                           std::span<const uint16_t> indices) {
    TGL_State& g = *gl_;
    Apply_3D_State(false);
    const TGL_Scene_Uniforms& u = g.scene_uniforms[g.current_scene];
    // The world transform changes with nearly every object; it goes with every draw.
    glUniformMatrix4fv(u.world, 1, GL_FALSE, Get_Transform(TTransform_Kind::World).m);
    // A texture id of 0 means no texture; an id whose surface is missing also gives 0, and the
    // shader then treats the stage as untextured.
    const GLuint texture = Texture() ? Texture_For(Texture()) : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : 0);
    glUniform1i(u.has_texture, texture ? 1 : 0);

    if (type == TPrimitive_Type::Point_List) {
        // A point covers one output pixel, however many back surface pixels that takes.
        glPointSize(std::max(1.0f, std::round(g.render_scale)));
    }
    glBindVertexArray(g.lit_vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.lit_vbo);
    // Vertices are uploaded again for every draw; the index buffer used is the one recorded in
    // lit_vao.
    glBufferData(GL_ARRAY_BUFFER, vertices.size_bytes(), vertices.data(), GL_STREAM_DRAW);
    if (indices.empty()) {
        glDrawArrays(Primitive_Mode(type), 0, static_cast<GLsizei>(vertices.size()));
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size_bytes(), indices.data(), GL_STREAM_DRAW);
        glDrawElements(Primitive_Mode(type), static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                       nullptr);
    }
}

// Mesh buffers are cached by the geometry's address; owner, a weak pointer, tells whether the
// cached buffers still belong to the geometry at that address.
void TWDirectX_GL::Do_Draw_Mesh(const std::shared_ptr<const TWDX_Mesh_Geometry>& geometry,
                                const TWDX_Subset& subset, const TWDX_Material& material,
                                TSurface_Id texture_id, bool transparent, const TDX_Matrix& world) {
    TGL_State& g = *gl_;
    Apply_3D_State(true);
    const TGL_Scene_Uniforms& u = g.scene_uniforms[g.current_scene];

    TGL_Mesh_Entry& entry = g.meshes[geometry.get()];
    if (entry.vao == 0 || entry.owner.lock() != geometry) {
        // First use of this geometry (or a new one at the address of a freed one): send it once.
        if (entry.vao == 0) {
            glGenVertexArrays(1, &entry.vao);
            glGenBuffers(1, &entry.vbo);
            glGenBuffers(1, &entry.ibo);
        }
        entry.owner = geometry;
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
        glBufferData(GL_ARRAY_BUFFER, geometry->vertices.size() * sizeof(TWDX_Mesh_Vertex),
                     geometry->vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, geometry->indices.size() * sizeof(uint32_t),
                     geometry->indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(TWDX_Mesh_Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(TWDX_Mesh_Vertex, x)));
        // With colour attributes disabled the shader sees constant values, but u_use_material
        // makes it take diffuse and specular from the material instead.
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(TWDX_Mesh_Vertex, u)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(TWDX_Mesh_Vertex, nx)));
    }
    // Marks the entry as used this frame so Sweep_Caches keeps it.
    entry.last_used = g.frame_number;

    glUniformMatrix4fv(u.world, 1, GL_FALSE, world.m);
    // Normals turn with the inverse transpose of the world's 3 x 3 part.
    TDX_Matrix inverse;
    wdx::Matrix_Inverse(world, inverse);
    float normal_matrix[9];
    // The loop transposes the inverse's 3 x 3 part into the array, which GL reads column-major, so
    // the shader's matrix equals that part as it stands; m * n then equals n times the inverse
    // transpose in the game's row-vector convention.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            normal_matrix[r * 3 + c] = inverse(c, r);
        }
    }
    glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, normal_matrix);
    Color4(u.mat_diffuse, material.diffuse);
    Color4(u.mat_ambient, material.ambient);
    Color4(u.mat_specular, material.specular);
    Color4(u.mat_emissive, material.emissive);
    // A non-finite power becomes 0, which turns specular highlights off in the vertex shader.
    glUniform1f(u.mat_power, std::isfinite(material.power) ? material.power : 0.0f);
    glUniform1i(u.transparent, transparent ? 1 : 0);
    const GLuint texture = texture_id ? Texture_For(texture_id) : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(u.has_texture, texture ? 1 : 0);

    glBindVertexArray(entry.vao);
    // The offset is in bytes: e.g. first_index 300 starts 1200 bytes into the index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(subset.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(subset.first_index) * sizeof(uint32_t)));
}

// --- 2D -------------------------------------------------------------------------------------------

void TWDirectX_GL::Add_Quad_2D(unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0,
                               float u1, float v1, uint32_t color, float mode) {
    TGL_State& g = *gl_;
    // Fills need no texture and join any batch; a copy from another picture starts a new one.
    if (mode != 3 && texture != g.batch_texture) {
        Flush_2D();
        g.batch_texture = texture;
    }
    // The cap keeps indices within the 16-bit list; after the flush batch_texture is set again,
    // and for a fill it is the same texture as before.
    if (g.batch.size() / 4 >= kMax_Quads_Per_Batch) {
        Flush_2D();
        g.batch_texture = texture;
    }
    // The corner order matches the index list built in Create_Pipeline.
    g.batch.push_back({x0, y0, u0, v0, color, mode});
    g.batch.push_back({x1, y0, u1, v0, color, mode});
    g.batch.push_back({x1, y1, u1, v1, color, mode});
    g.batch.push_back({x0, y1, u0, v1, color, mode});
}

// The full 2D state is set on every flush, and current_scene and state_2d are marked so the next
// 3D draw rebinds its program and sends its state again.
void TWDirectX_GL::Flush_2D() {
    TGL_State& g = *gl_;
    if (g.batch.empty()) {
        return;
    }
    glUseProgram(g.program_2d);
    g.current_scene = -1;
    g.state_2d = true;
    // Vertices are in output pixels, e.g. x 320 of a 640-wide output maps to clip 0; the viewport
    // covers the whole frame, so the render scale is applied by the viewport.
    glUniform2f(g.u2d_output, static_cast<float>(Output_Width()), static_cast<float>(Output_Height()));
    glUniform1i(g.u2d_texture, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // A batch of fills only may bind texture 0; fill mode never samples it.
    glBindTexture(GL_TEXTURE_2D, g.batch_texture);
    glBindSampler(0, g.sampler_2d);
    glBindVertexArray(g.quad_vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quad_vbo);
    glBufferData(GL_ARRAY_BUFFER, g.batch.size() * sizeof(TGL_Vertex_2D), g.batch.data(), GL_STREAM_DRAW);
    // Six indices per four queued vertices, e.g. 40 vertices, 10 quads, draw 60 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.batch.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    g.batch.clear();
}

// The top byte is forced to opaque so the blending leaves the fill solid, and the current batch
// texture is passed so a fill never breaks a batch.
void TWDirectX_GL::Do_Back_Fill(const TDX_Rect& r, uint32_t pixel) {
    Add_Quad_2D(gl_->batch_texture, float(r.left), float(r.top), float(r.right), float(r.bottom), 0, 0, 0, 0,
                0xFF000000 | pixel, 3);
}

// Source coordinates are divided by the surface size, e.g. x 32..64 of a 128-wide surface become
// 0.25..0.5; colour-keyed surfaces use mode 1 so their black is discarded.
void TWDirectX_GL::Do_Back_Blit(const TDX_Rect& dest, TSurface_Id source, float src_left, float src_top,
                                float src_right, float src_bottom) {
    const TWDirectDrawSurface* s = Find_Surface(source);
    const GLuint texture = Texture_For(source);
    if (!s || !texture) {
        return;
    }
    const float w = static_cast<float>(s->image.width), h = static_cast<float>(s->image.height);
    Add_Quad_2D(texture, float(dest.left), float(dest.top), float(dest.right), float(dest.bottom),
                src_left / w, src_top / h, src_right / w, src_bottom / h, 0xFFFFFFFF,
                s->color_key ? 1.0f : 0.0f);
}

void TWDirectX_GL::Do_Back_Text(int x, int y, int font, uint32_t rgb, std::string_view text) {
    TGL_State& g = *gl_;
    // Font, colour and text together form the cache key; the cache is cleared whenever the render
    // scale changes, so the scale needs no place in it.
    std::string key = std::to_string(font) + ':' + std::to_string(rgb) + ':';
    key.append(text);
    auto it = g.texts.find(key);
    // In a back surface larger than the output the glyphs are rasterised at its resolution and
    // drawn texel for pixel, so text stays sharp while the layout stays in output pixels.
    const float scale = g.render_scale;
    if (it == g.texts.end()) {
        std::optional<TImage> glyphs =
            scale == 1 ? fonts_.Render(font, text, rgb) : fonts_.Render_Scaled(font, text, rgb, scale);
        if (!glyphs) {
            return;
        }
        // The queue is drawn before evicting, because an evicted texture could still be waiting in
        // the batch.
        if (g.texts.size() >= kMax_Text_Entries) {
            Flush_2D();
            Sweep_Caches();
            if (g.texts.size() >= kMax_Text_Entries) {
                // Every entry is in use this very frame: drop the oldest half.
                std::vector<std::pair<uint64_t, std::string>> by_age;
                for (auto& [k, e] : g.texts) {
                    by_age.emplace_back(e.last_used, k);
                }
                // Sorting by last use, then key, puts the oldest first; e.g. 1024 entries lose the
                // 512 oldest.
                std::sort(by_age.begin(), by_age.end());
                for (size_t i = 0; i < by_age.size() / 2; ++i) {
                    glDeleteTextures(1, &g.texts[by_age[i].second].texture);
                    g.texts.erase(by_age[i].second);
                }
            }
        }
        TGL_Text_Entry entry;
        entry.width = glyphs->width;
        entry.height = glyphs->height;
        glGenTextures(1, &entry.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, glyphs->width, glyphs->height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, glyphs->pixels.data());
        it = g.texts.emplace(std::move(key), entry).first;
    }
    it->second.last_used = g.frame_number;
    const TGL_Text_Entry& e = it->second;
    // The text's corner on a whole back surface pixel, its size in output pixels.
    const float ew = float(e.width) / scale, eh = float(e.height) / scale;
    float x0 = std::round(float(x) * scale) / scale, y0 = std::round(float(y) * scale) / scale;
    float x1 = x0 + ew, y1 = y0 + eh;
    // Texts are clipped to the output like every other copy.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    const float ow = float(Output_Width()), oh = float(Output_Height());
    // A text wholly outside the output adds nothing.
    if (x1 <= 0 || y1 <= 0 || x0 >= ow || y0 >= oh) {
        return;
    }
    // Clipping moves the texture coordinates by the same share: e.g. x0 -5 with a width of 20
    // gives u0 = 0.25.
    if (x0 < 0) {
        u0 = -x0 / ew;
        x0 = 0;
    }
    if (y0 < 0) {
        v0 = -y0 / eh;
        y0 = 0;
    }
    if (x1 > ow) {
        u1 = 1 - (x1 - ow) / ew;
        x1 = ow;
    }
    if (y1 > oh) {
        v1 = 1 - (y1 - oh) / eh;
        y1 = oh;
    }
    // Mode 2 keeps the glyphs' alpha so their edges blend with what is below.
    Add_Quad_2D(e.texture, x0, y0, x1, y1, u0, v0, u1, v1, 0xFFFFFFFF, 2);
}
