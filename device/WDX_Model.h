#pragma once
#include "device/WDX_Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Models: a hierarchy of frames, each with its own 4 x 4 matrix, meshes and materials. A mesh's
// geometry is immutable and shared (several objects built from one model file share it, and the
// device keeps one copy of it on the graphics card); its materials, whose textures the game sets per
// object, belong to each model.

// A mesh vertex: position, normal and one texture coordinate pair.
struct TWDX_Mesh_Vertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(TWDX_Mesh_Vertex) == 32);

// The faces of a mesh that share one material: a run of the index list.
struct TWDX_Subset {
    uint32_t material = 0;  // index into the mesh's materials
    uint32_t first_index = 0;
    uint32_t index_count = 0;  // a multiple of 3
};

// Triangles (clockwise seen from the front) with their subsets. Built once, never changed.
struct TWDX_Mesh_Geometry {
    std::vector<TWDX_Mesh_Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<TWDX_Subset> subsets;
    // Whether every index names a vertex and every subset lies within the index list (worked out
    // once; the geometry is not changed after it is shared).
    bool Valid() const;

    // A sphere holding every vertex: the centre of their bounding box and the largest distance of a
    // vertex from it (all 0 without vertices; an infinite radius when a vertex is not finite). Lets
    // a test rule the whole mesh out at once. Worked out once.
    struct TBounding_Sphere {
        double x = 0, y = 0, z = 0;
        double radius = 0;
    };
    const TBounding_Sphere& Bounding_Sphere() const;

private:
    mutable int8_t validity_ = -1;
    mutable std::optional<TBounding_Sphere> sphere_;
};

// A material as lighting sees it. Colours are 0xAARRGGBB; the diffuse alpha is the face's alpha.
struct TWDX_Material {
    uint32_t diffuse = 0xFFFFFFFF;
    uint32_t ambient = 0xFFFFFFFF;
    uint32_t specular = 0;
    uint32_t emissive = 0;
    float power = 0;
    std::string texture_file;  // the texture the model file names, empty for none
    TSurface_Id texture = 0;   // the device surface bound for it, 0 for none
};

struct TWDX_Mesh {
    std::shared_ptr<const TWDX_Mesh_Geometry> geometry;
    std::vector<TWDX_Material> materials;
};

struct TWDX_Frame {
    std::string name;
    TDX_Matrix matrix;  // relative to the parent frame
    std::vector<TWDX_Mesh> meshes;
    TSurface_Id texture = 0;  // when not 0, replaces the texture of every material of the frame
    bool transparent =
        false;  // texels that are fully transparent (black in a black-keyed texture) are not drawn
    std::vector<std::unique_ptr<TWDX_Frame>> children;
};

// A loaded model (the game's `TWDirect3DxFile`): its root frame and everything below it.
class TWDirect3DxFile {
public:
    TWDirect3DxFile();
    explicit TWDirect3DxFile(std::string file_name);

    const std::string& File_Name() const { return file_name_; }
    TWDX_Frame& Root() { return root_; }
    const TWDX_Frame& Root() const { return root_; }

    // Visits every frame, parents before children in file order, with its accumulated matrix: its
    // own matrix x its parent's accumulated one, the root's own matrix x top.
    void Walk(const std::function<void(TWDX_Frame&, const TDX_Matrix&)>& visit, const TDX_Matrix& top = {});
    void Walk(const std::function<void(const TWDX_Frame&, const TDX_Matrix&)>& visit,
              const TDX_Matrix& top = {}) const;

    // The largest distance from the origin of any mesh vertex moved by its accumulated frame
    // matrix; 0 for a model without vertices.
    float Radius() const;

    // A texture the model keeps for its frames (the black-keyed texture of transparent frames).
    void Register_Texture(TSurface_Id texture) { registered_texture_ = texture; }
    TSurface_Id Registered_Texture() const { return registered_texture_; }

    // Frames in the whole hierarchy, and vertices of all their meshes.
    size_t Frame_Count() const;
    size_t Vertex_Count() const;

private:
    std::string file_name_;
    TWDX_Frame root_;
    TSurface_Id registered_texture_ = 0;
};

// Simple generated shapes, front faces outward, for tests, tools and the scene shown before any
// model file exists. Texture coordinates cover 0..1 once around (sphere) or per face (box).
std::shared_ptr<const TWDX_Mesh_Geometry> Make_Box_Geometry(float half_x, float half_y, float half_z);
std::shared_ptr<const TWDX_Mesh_Geometry> Make_Sphere_Geometry(float radius, int slices, int stacks);
// A flat-shaded spindle pointing along +y: a simple ship hull.
std::shared_ptr<const TWDX_Mesh_Geometry> Make_Hull_Geometry(float length, float width, float height);
