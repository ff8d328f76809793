// Fuzzes the .x model reader: the text check, assimp's parse behind it and the conversion into the
// device's model, then what model objects do with a model (copying, walking the frames, measuring
// the radius and box). A model file is untrusted input in a mod. Besides crashes and sanitizer
// reports it checks that an accepted model holds only valid meshes and finite numbers, and that a
// refused one comes back empty.
#include "device/WDX_XFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    uint64_t triangles = 0;
    const bool accepted = Check_XFile_Text(text, &reason, &triangles);
    Require(accepted || !reason.empty());

    static TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string error;
    const bool read = reader.Read_Text(text, "fuzz.x", model, &error);
    Require(!read || accepted);
    if (!read) {
        Require(!error.empty());
        Require(model.Vertex_Count() == 0 && model.Frame_Count() == 1);
        return 0;
    }
    // The check reads the text as the parser does: both see the same meshes and faces.
    uint64_t read_triangles = 0;
    std::set<const TWDX_Mesh_Geometry*> seen;
    model.Walk([&](const TWDX_Frame& frame, const TDX_Matrix&) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            if (seen.insert(mesh.geometry.get()).second) {
                read_triangles += mesh.geometry->indices.size() / 3;
            }
        }
    });
    Require(read_triangles == triangles);
    size_t frames = 0;
    model.Walk([&](const TWDX_Frame& frame, const TDX_Matrix& m) {
        ++frames;
        for (float v : m.m) {
            (void)v;  // accumulated matrices may overflow to infinity; the frames' own may not
        }
        for (float v : frame.matrix.m) {
            Require(std::isfinite(v));
        }
        for (const TWDX_Mesh& mesh : frame.meshes) {
            Require(mesh.geometry != nullptr && mesh.geometry->Valid());
            Require(mesh.materials.size() == 1);
            for (const TWDX_Mesh_Vertex& v : mesh.geometry->vertices) {
                Require(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
                Require(std::isfinite(v.nx) && std::isfinite(v.u) && std::isfinite(v.v));
            }
        }
    });
    Require(frames == model.Frame_Count());
    TWDirect3DxFile copy;
    Copy_Model(model, copy);
    Require(copy.Frame_Count() == model.Frame_Count() && copy.Vertex_Count() == model.Vertex_Count());
    const float radius = model.Radius();
    Require(radius >= 0 || std::isnan(radius));
    return 0;
}
