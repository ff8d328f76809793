/*
 * Caches checks on shared mesh geometry, walks the frame hierarchy with accumulated matrices, and
 * builds simple convex meshes. Valid and Bounding_Sphere work out their result on the first call
 * and keep it in mutable members, so the geometry must not change after that call. Walk hands each
 * frame its own matrix times its parent's accumulated one, and Radius, Frame_Count and
 * Vertex_Count are all built on the const Walk. The three shape makers fill a geometry and pass it
 * to Finish_Convex, which turns inward-facing triangles around and seals the result behind a
 * shared const pointer with one subset.
 */
#include "device/WDX_Model.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool TWDX_Mesh_Geometry::Valid() const {
    // validity_ is -1 until the first call and 0 or 1 after it, so changes made to the vectors
    // later are never seen.
    if (validity_ >= 0) {
        return validity_ == 1;
    }
    auto check = [&] {
        // A length that is not a multiple of 3 would leave a partial triangle at the end.
        if (indices.size() % 3 != 0) {
            return false;
        }
        for (uint32_t index : indices) {
            if (index >= vertices.size()) {
                return false;
            }
        }
        for (const TWDX_Subset& s : subsets) {
            // first_index is tested first so that size minus first_index cannot wrap, and the
            // count is compared with that remainder so no sum can overflow. With 6 indices, first
            // 3 and count 3 pass, but first 3 and count 6 fail.
            if (s.index_count % 3 != 0 || s.first_index > indices.size() ||
                s.index_count > indices.size() - s.first_index) {
                return false;
            }
        }
        return true;
    };
    validity_ = check() ? 1 : 0;
    return validity_ == 1;
}

const TWDX_Mesh_Geometry::TBounding_Sphere& TWDX_Mesh_Geometry::Bounding_Sphere() const {
    if (sphere_) {
        return *sphere_;
    }
    TBounding_Sphere sphere;
    // Without vertices the sphere keeps its default centre and radius of 0.
    if (!vertices.empty()) {
        // The box is seeded with the first vertex, so min and max need no infinite starting
        // values.
        double low[3] = {vertices[0].x, vertices[0].y, vertices[0].z};
        double high[3] = {low[0], low[1], low[2]};
        bool finite = true;
        for (const TWDX_Mesh_Vertex& v : vertices) {
            const double p[3] = {v.x, v.y, v.z};
            for (int axis = 0; axis < 3; ++axis) {
                finite = finite && std::isfinite(p[axis]);
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        }
        // Any non-finite coordinate discards the box. The infinite radius then marks the bounds as
        // unknown, rather than leaving a centre worked out from non-finite values.
        if (!finite) {
            sphere.radius = std::numeric_limits<double>::infinity();
        } else {
            // The centre is the box centre, not the smallest enclosing sphere, but the radius is
            // the largest vertex distance, so every vertex lies inside. For vertices (0,0,0) and
            // (2,0,0), the centre is (1,0,0) and the radius 1.
            sphere.x = (low[0] + high[0]) / 2;
            sphere.y = (low[1] + high[1]) / 2;
            sphere.z = (low[2] + high[2]) / 2;
            for (const TWDX_Mesh_Vertex& v : vertices) {
                const double dx = v.x - sphere.x;
                const double dy = v.y - sphere.y;
                const double dz = v.z - sphere.z;
                sphere.radius = std::max(sphere.radius, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        }
    }
    sphere_ = sphere;
    return *sphere_;
}

TWDirect3DxFile::TWDirect3DxFile() = default;
TWDirect3DxFile::TWDirect3DxFile(std::string file_name) : file_name_(std::move(file_name)) {}

namespace {

template <typename Frame, typename Visit>
void Walk_Frame(Frame& frame, const TDX_Matrix& parent, const Visit& visit) {
    // With row vectors, the frame's own matrix acts first and the parent's second. A child
    // translation (1,0,0) under a parent translation (0,5,0) moves the origin to (1,5,0).
    TDX_Matrix accumulated = wdx::Matrix_Multiply(frame.matrix, parent);
    // The frame is visited before its children (pre-order). The template lets one body serve both
    // the const and the non-const Walk.
    visit(frame, accumulated);
    for (auto& child : frame.children) {
        Walk_Frame(*child, accumulated, visit);
    }
}

}  // namespace

void TWDirect3DxFile::Walk(const std::function<void(TWDX_Frame&, const TDX_Matrix&)>& visit,
                           const TDX_Matrix& top) {
    Walk_Frame(root_, top, visit);
}

void TWDirect3DxFile::Walk(const std::function<void(const TWDX_Frame&, const TDX_Matrix&)>& visit,
                           const TDX_Matrix& top) const {
    Walk_Frame(root_, top, visit);
}

float TWDirect3DxFile::Radius() const {
    float radius = 0;
    // Each vertex is measured from the model origin after its accumulated matrix. Meshes without
    // geometry are skipped.
    Walk([&](const TWDX_Frame& frame, const TDX_Matrix& m) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            if (!mesh.geometry) {
                continue;
            }
            for (const TWDX_Mesh_Vertex& v : mesh.geometry->vertices) {
                float d = wdx::Vector_Length(wdx::Transform_Point(m, {v.x, v.y, v.z}));
                if (d > radius) {
                    radius = d;
                }
            }
        }
    });
    return radius;
}

size_t TWDirect3DxFile::Frame_Count() const {
    size_t count = 0;
    // The root counts as a frame too.
    Walk([&](const TWDX_Frame&, const TDX_Matrix&) { ++count; });
    return count;
}

size_t TWDirect3DxFile::Vertex_Count() const {
    size_t count = 0;
    Walk([&](const TWDX_Frame& frame, const TDX_Matrix&) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            // A geometry shared by several meshes is counted once for each mesh.
            count += mesh.geometry ? mesh.geometry->vertices.size() : 0;
        }
    });
    return count;
}

namespace {

TDX_Vector Position(const TWDX_Mesh_Vertex& v) {
    return {v.x, v.y, v.z};
}

// Orders every triangle of a convex shape around the origin so that its front (clockwise seen from
// outside) faces outward, and gives the mesh one subset.
std::shared_ptr<const TWDX_Mesh_Geometry> Finish_Convex(TWDX_Mesh_Geometry g) {
    // t + 2 < size ignores a trailing partial triangle. The origin serves as the inside point, so
    // shapes that do not surround the origin come out wrongly ordered.
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        TDX_Vector a = Position(g.vertices[g.indices[t]]);
        TDX_Vector b = Position(g.vertices[g.indices[t + 1]]);
        TDX_Vector c = Position(g.vertices[g.indices[t + 2]]);
        TDX_Vector n = wdx::Vector_Cross(wdx::Vector_Subtract(b, a), wdx::Vector_Subtract(c, a));
        TDX_Vector centre = wdx::Vector_Scale(wdx::Vector_Add(wdx::Vector_Add(a, b), c), 1.0f / 3);
        // A negative dot means the normal points back toward the origin. Swapping the last two
        // corners reverses the winding.
        if (wdx::Vector_Dot(n, centre) < 0) {
            std::swap(g.indices[t + 1], g.indices[t + 2]);
        }
    }
    // Any subsets already present are replaced by one subset, material 0, covering every index.
    g.subsets = {TWDX_Subset{0, 0, static_cast<uint32_t>(g.indices.size())}};
    return std::make_shared<const TWDX_Mesh_Geometry>(std::move(g));
}

TWDX_Mesh_Vertex Vertex(TDX_Vector p, TDX_Vector n, float u, float v) {
    return TWDX_Mesh_Vertex{p.x, p.y, p.z, n.x, n.y, n.z, u, v};
}

}  // namespace

std::shared_ptr<const TWDX_Mesh_Geometry> Make_Box_Geometry(float hx, float hy, float hz) {
    struct Face {
        TDX_Vector n, u, v;
    };
    // Each face has a normal n and two in-plane axes u and v. The corner n + cu*u + cv*v, for cu
    // and cv of ±1, lies on the unit cube. On the +x face, corner (-1,-1) gives (1,-1,-1), which
    // is scaled to (hx,-hy,-hz).
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    TWDX_Mesh_Geometry g;
    auto scale = [&](TDX_Vector v) { return TDX_Vector{v.x * hx, v.y * hy, v.z * hz}; };
    for (const Face& f : faces) {
        // Each face gets its own four vertices so they can carry that face's normal. The index
        // pattern 0,1,2 and 0,2,3 splits the quad into two triangles.
        uint32_t base = static_cast<uint32_t>(g.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            TDX_Vector p = wdx::Vector_Add(f.n, wdx::Vector_Add(wdx::Vector_Scale(f.u, corners[k][0]),
                                                                wdx::Vector_Scale(f.v, corners[k][1])));
            g.vertices.push_back(Vertex(scale(p), f.n, uv[k][0], uv[k][1]));
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            g.indices.push_back(base + i);
        }
    }
    return Finish_Convex(std::move(g));
}

std::shared_ptr<const TWDX_Mesh_Geometry> Make_Sphere_Geometry(float radius, int slices, int stacks) {
    // The counts are clamped, so slices 1 becomes 3. At most 257 x 257 vertices are made.
    slices = std::clamp(slices, 3, 256);
    stacks = std::clamp(stacks, 2, 256);
    TWDX_Mesh_Geometry g;
    const float pi = 3.14159265358979f;
    // Theta runs from the +z pole (0) to the -z pole (pi), and phi runs around z. Each ring
    // repeats its first position at j = slices with u = 1, so the texture wraps without a seam.
    for (int i = 0; i <= stacks; ++i) {
        float theta = pi * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            float phi = 2 * pi * j / slices;
            TDX_Vector n{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            g.vertices.push_back(
                Vertex(wdx::Vector_Scale(n, radius), n, float(j) / slices, float(i) / stacks));
        }
    }
    const uint32_t row = static_cast<uint32_t>(slices + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(stacks); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
            // a and b are neighbours on ring i; d and c are the same columns on ring i + 1.
            uint32_t a = i * row + j, b = a + 1, c = a + row + 1, d = a + row;
            // On the first stack, a and b both sit on the +z pole, and on the last stack c and d
            // sit on the -z pole. Those triangles would be degenerate, so they are skipped. Slices
            // 3 with stacks 2 gives 18 indices.
            if (i != 0) {
                g.indices.insert(g.indices.end(), {a, b, c});
            }
            if (i + 1 != static_cast<uint32_t>(stacks)) {
                g.indices.insert(g.indices.end(), {a, c, d});
            }
        }
    }
    return Finish_Convex(std::move(g));
}

std::shared_ptr<const TWDX_Mesh_Geometry> Make_Hull_Geometry(float length, float width, float height) {
    // The nose lies at 0.6 of the length, the tail at -0.4 and the ring at -0.15. That makes eight
    // triangles, each with its own three vertices so the shading is flat.
    const TDX_Vector nose{0, length * 0.6f, 0}, tail{0, -length * 0.4f, 0};
    const float ring_y = -length * 0.15f;
    const TDX_Vector ring[4] = {
        {width / 2, ring_y, 0}, {0, ring_y, -height / 2}, {-width / 2, ring_y, 0}, {0, ring_y, height / 2}};
    TWDX_Mesh_Geometry g;
    auto add_face = [&](TDX_Vector a, TDX_Vector b, TDX_Vector c) {
        TDX_Vector n =
            wdx::Vector_Normalize(wdx::Vector_Cross(wdx::Vector_Subtract(b, a), wdx::Vector_Subtract(c, a)));
        // The sum is not divided by 3, because only the sign of the dot product is used. The
        // normal is flipped together with the winding, so Finish_Convex finds nothing more to
        // swap.
        TDX_Vector centre = wdx::Vector_Add(wdx::Vector_Add(a, b), c);
        if (wdx::Vector_Dot(n, centre) < 0) {
            std::swap(b, c);
            n = wdx::Vector_Scale(n, -1);
        }
        uint32_t base = static_cast<uint32_t>(g.vertices.size());
        g.vertices.push_back(Vertex(a, n, 0.5f, 0));
        g.vertices.push_back(Vertex(b, n, 0, 1));
        g.vertices.push_back(Vertex(c, n, 1, 1));
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2});
    };
    for (int k = 0; k < 4; ++k) {
        add_face(nose, ring[k], ring[(k + 1) % 4]);
        add_face(tail, ring[(k + 1) % 4], ring[k]);
    }
    return Finish_Convex(std::move(g));
}
