/*
 * Tests the .x model reader: text parsing into frames, meshes and materials, refusal of malformed
 * text with a reason, tolerance of comments, templates and unknown objects, the reader's file
 * cache, and model name lookup across two folders. In-memory text goes through Read_Text, and
 * Check_XFile_Text only validates. Disk reads go through Load_File, which keeps parse, hit and
 * failure counts in Stats, while Find_Model_File and Load_Model_File turn a bare name into a path.
 * The tests share the Marker.x fixture and the kHead, kThree and kFace fragments, which together
 * make the smallest valid mesh. The cache tests run in a temporary folder per process.
 */
#include "device/WDX.h"
#include "device/WDX_XFile.h"
#include "platform/FileSystem.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ORVANE_TEST_FIXTURES must be defined by the build as the fixtures directory.
const fs::path kModels = fs::path(ORVANE_TEST_FIXTURES) / "models";

std::string Marker_Text() {
    // Each call reads the fixture from disk again, so a test can edit its own copy of the text
    // without touching other tests.
    return *fs_util::Read_File(kModels / "Marker.x");
}

struct Triangle {
    TWDX_Mesh_Vertex a, b, c;
};

// Groups the index list three at a time into triangles of resolved vertices; indices left over
// after the last full triangle are dropped. With 9 indices t takes 0, 3 and 6, giving 3 triangles;
// 10 indices still give 3. Writing the test as t + 2 < size avoids unsigned underflow when the
// list is empty.
std::vector<Triangle> Triangles(const TWDX_Mesh& mesh) {
    std::vector<Triangle> out;
    const TWDX_Mesh_Geometry& g = *mesh.geometry;
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        out.push_back({g.vertices[g.indices[t]], g.vertices[g.indices[t + 1]], g.vertices[g.indices[t + 2]]});
    }
    return out;
}

// Exact float comparison, which works because the fixture's coordinates are small values floats
// hold exactly.
bool Same(const TWDX_Mesh_Vertex& v, float x, float y, float z) {
    return v.x == x && v.y == y && v.z == z;
}

}  // namespace

TEST(XFileReader, ReadsFramesMatricesMeshesAndMaterialsAsTheFileStatesThem) {
    TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string error;
    ASSERT_TRUE(reader.Read_Text(Marker_Text(), "Marker.x", model, &error)) << error;
    EXPECT_EQ(model.File_Name(), "Marker.x");
    const TWDX_Frame& root = model.Root();
    EXPECT_EQ(root.name, "Marker");
    // One mesh per material: three faces of "Hull.bmp", one of "Glass.bmp".
    ASSERT_EQ(root.meshes.size(), 2u);
    EXPECT_EQ(root.meshes[0].materials.at(0).texture_file, "Hull.bmp");
    EXPECT_EQ(root.meshes[1].materials.at(0).texture_file, "Glass.bmp");
    EXPECT_EQ(Triangles(root.meshes[0]).size(), 3u);
    ASSERT_EQ(Triangles(root.meshes[1]).size(), 1u);
    // The material's colours: face colour (0.5, 0.5, 1, alpha 0.5), no specular, emissive 0.2.
    const TWDX_Material& glass = root.meshes[1].materials[0];
    // Colours pack as ARGB with alpha in the top byte: alpha 0.5 and red and green 0.5 each become
    // 0x80 (128), and blue 1 becomes 0xFF.
    EXPECT_EQ(glass.diffuse, 0x808080FFu);
    // Emissive 0.2 scales to 51, which is 0x33, in each channel; emissive and specular carry an
    // opaque alpha of 0xFF.
    EXPECT_EQ(glass.emissive, 0xFF333333u);
    EXPECT_EQ(glass.specular, 0xFF000000u);
    EXPECT_EQ(root.meshes[0].materials[0].power, 10.0f);

    // The left-handed coordinates and the clockwise winding come back unchanged: the file's face
    // "3;0,2,1" is (1,0,0), (2,1,0), (3,0,0), whose front faces -z.
    const Triangle bottom = Triangles(root.meshes[0])[0];
    EXPECT_TRUE(Same(bottom.a, 1, 0, 0) && Same(bottom.b, 2, 1, 0) && Same(bottom.c, 3, 0, 0));
    // Normals the file does not give are made pointing out of the model.
    for (const TWDX_Mesh_Vertex& v : root.meshes[0].geometry->vertices) {
        // Dot product of the vertex normal with the direction from (2, 0.25, 0.25), which the test
        // treats as a point inside the hull; a positive value means the made-up normal points away
        // from it.
        const float outward = (v.x - 2) * v.nx + (v.y - 0.25f) * v.ny + (v.z - 0.25f) * v.nz;
        EXPECT_GT(outward, 0) << "vertex " << v.x << " " << v.y << " " << v.z;
    }

    // The child frame keeps its own matrix (row vectors: the translation in row 3).
    ASSERT_EQ(root.children.size(), 1u);
    const TWDX_Frame& mast = *root.children[0];
    EXPECT_EQ(mast.name, "Mast");
    // Indices 12, 13 and 14 are the translation row, so the mast sits 5 units along z from the
    // root.
    EXPECT_EQ(mast.matrix.m[12], 0.0f);
    EXPECT_EQ(mast.matrix.m[13], 0.0f);
    EXPECT_EQ(mast.matrix.m[14], 5.0f);
    EXPECT_EQ(mast.matrix.m[0], 1.0f);
    ASSERT_EQ(mast.meshes.size(), 1u);
    // A set makes the check independent of the order in which the reader emits vertices; the
    // coordinates stay in the mast frame's own space, not moved by its matrix.
    std::set<std::tuple<float, float, float>> tip;
    for (const TWDX_Mesh_Vertex& v : mast.meshes[0].geometry->vertices) {
        tip.insert({v.x, v.y, v.z});
    }
    EXPECT_EQ(tip, (std::set<std::tuple<float, float, float>>{{0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0}}));

    // The radius: the mast's vertex (0.5, 0, 0) moved 5 along z.
    EXPECT_FLOAT_EQ(model.Radius(), std::sqrt(25.25f));
    // The root frame plus the Mast child.
    EXPECT_EQ(model.Frame_Count(), 2u);
}

TEST(XFileReader, ATopLevelMeshWithoutFramesIsReadToo) {
    // Three vertices (0,0,0), (0,2,0) and (2,0,0) with one face, all outside any frame; the radius
    // of 2 is the distance of the two far corners from the origin.
    const std::string text =
        "xof 0303txt 0032\nMesh Plate {\n 3;\n 0;0;0;,\n 0;2;0;,\n 2;0;0;;\n 1;\n 3;0,1,2;;\n}\n";
    TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string error;
    ASSERT_TRUE(reader.Read_Text(text, "Plate.x", model, &error)) << error;
    EXPECT_EQ(model.Vertex_Count(), 3u);
    EXPECT_FLOAT_EQ(model.Radius(), 2.0f);
    // A material-less mesh draws in the plain white material.
    model.Walk([](const TWDX_Frame& frame, const TDX_Matrix&) {
        for (const TWDX_Mesh& mesh : frame.meshes) {
            ASSERT_EQ(mesh.materials.size(), 1u);
            EXPECT_TRUE(mesh.materials[0].texture_file.empty());
        }
    });
}

// One malformed input: reason is a fragment that must appear somewhere in the refusal text, not
// the whole message.
struct RefusedCase {
    const char* name;
    std::string text;
    const char* reason;  // part of the refusal
};

// googletest calls this to print a parameter in failure output; printing only the name keeps raw
// text, which can hold NUL bytes, out of the log.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class XFileRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(XFileRefused, GivesNoModelAndAReason) {
    const RefusedCase& c = GetParam();
    std::string reason;
    // The validator alone and the full reader must both refuse the same text.
    EXPECT_FALSE(Check_XFile_Text(c.text, &reason)) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;

    TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string error;
    EXPECT_FALSE(reader.Read_Text(c.text, "bad.x", model, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A model that failed to read matches an empty one: just the root frame and no vertices.
    EXPECT_EQ(model.Frame_Count(), 1u) << c.name << ": a failed read leaves an empty model";
    EXPECT_EQ(model.Vertex_Count(), 0u) << c.name;
}

// Text-form header; the binary, compressed and unknown rows below differ only in the four
// characters after the version.
const std::string kHead = "xof 0303txt 0032\n";
// One face with corners 0, 1 and 2, valid against the three vertices of kThree.
const std::string kFace = " 1;\n 3;0,1,2;;\n";
// Three vertices, (0,0,0), (0,1,0) and (1,0,0), enough for kFace's triangle.
const std::string kThree = " 3;\n 0;0;0;,\n 0;1;0;,\n 1;0;0;;\n";

// Row_Name() gives each row the name googletest shows in the test list, taken from the case rather
// than its index.
INSTANTIATE_TEST_SUITE_P(
    Files, XFileRefused,
    ::testing::Values(
        RefusedCase{"empty", "", "not a .x model file"},
        RefusedCase{"not a model", "Hello, this is not a model file at all.\n", "not a .x model file"},
        RefusedCase{"binary form", "xof 0303bin 0032" + std::string(40, '\0'), "binary"},
        RefusedCase{"compressed form", "xof 0303tzip0032" + std::string(40, 'x'), "compressed"},
        RefusedCase{"unknown form", "xof 0303abcd0032\n", "unknown .x file format"},
        // A count the rest of the file cannot hold would make the parser size an array by it.
        RefusedCase{"huge vertex count", kHead + "Mesh { 400000000;\n 0;0;0;;\n 0;\n}\n", "vertex count"},
        RefusedCase{"negative vertex count", kHead + "Mesh { -1;\n 0;0;0;;\n 0;\n}\n", "negative"},
        RefusedCase{"count past 32 bits", kHead + "Mesh { 99999999999;\n}\n", "too large"},
        RefusedCase{"huge face count", kHead + "Mesh {\n" + kThree + " 300000000;\n 3;0,1,2;;\n}\n",
                    "face count"},
        RefusedCase{"face corner past the vertices", kHead + "Mesh {\n" + kThree + " 1;\n 3;0,1,3;;\n}\n",
                    "vertex the mesh does not have"},
        RefusedCase{"face of two corners", kHead + "Mesh {\n" + kThree + " 1;\n 2;0,1;;\n}\n",
                    "fewer than 3"},
        RefusedCase{"normal face count",
                    kHead + "Mesh {\n" + kThree + kFace +
                        " MeshNormals { 1;\n 0;0;1;;\n 2;\n 3;0,0,0;,\n 3;0,0,0;;\n }\n}\n",
                    "normal face count"},
        RefusedCase{"normal index",
                    kHead + "Mesh {\n" + kThree + kFace +
                        " MeshNormals { 1;\n 0;0;1;;\n 1;\n 3;0,0,1;;\n }\n}\n",
                    "normal the mesh does not have"},
        RefusedCase{"normal face corners",
                    kHead + "Mesh {\n" + kThree + kFace +
                        " MeshNormals { 1;\n 0;0;1;;\n 1;\n 4;0,0,0,0;;\n }\n}\n",
                    "corner count"},
        RefusedCase{"texture coordinate count",
                    kHead + "Mesh {\n" + kThree + kFace + " MeshTextureCoords { 2;\n 0;0;,\n 1;1;;\n }\n}\n",
                    "texture coordinate count"},
        RefusedCase{"vertex colour index",
                    kHead + "Mesh {\n" + kThree + kFace +
                        " MeshVertexColors { 3;\n 0;1;1;1;1;;,\n 1;1;1;1;1;;,\n "
                        "7;1;1;1;1;;;\n }\n}\n",
                    "vertex colour names a vertex"},
        RefusedCase{"skin weight index",
                    kHead + "Mesh {\n" + kThree + kFace +
                        " SkinWeights { \"Bone\";\n 1;\n 9;\n 1.0;\n "
                        "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;\n }\n}\n",
                    "skin weight names a vertex"},
        RefusedCase{"material index count",
                    kHead + "Mesh {\n" + kThree + kFace + " MeshMaterialList { 1;\n 3;\n 0,0,0;;\n }\n}\n",
                    "material index count"},
        // Found by fuzzing: the importer reads the material of a list that has none.
        RefusedCase{"material list without materials",
                    kHead + "Mesh {\n" + kThree + kFace + " MeshMaterialList { 1;\n 1;\n 0;;\n }\n}\n",
                    "without materials"},
        RefusedCase{"material index past the list",
                    kHead + "Mesh {\n" + kThree + kFace +
                        " MeshMaterialList { 1;\n 1;\n 1;;\n Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; "
                        "0.0;0.0;0.0;; }\n }\n}\n",
                    "material the list does not have"},
        RefusedCase{
            "two material lists",
            kHead + "Mesh {\n" + kThree + kFace +
                " MeshMaterialList { 1;\n 1;\n 0;;\n { M }\n }\n MeshMaterialList { 1;\n 1;\n 0;;\n { M "
                "}\n }\n}\n",
            "two material lists"},
        // Integers in a float list: the parser reads "1,0" as one number with a decimal comma.
        RefusedCase{"decimal commas",
                    kHead + "Frame F {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n}\n",
                    "number expected"},
        RefusedCase{"mesh beside a frame",
                    kHead + "Mesh {\n" + kThree + kFace + "}\nFrame F {\n Mesh {\n" + kThree + kFace +
                        " }\n}\n",
                    "outside every frame"},
        RefusedCase{"deep nesting",
                    kHead +
                        [] {
                            // Opens 200 Frame blocks and closes none; the expected reason is
                            // nesting depth, so depth is refused before the reader reaches the end
                            // of the text.
                            std::string t;
                            for (int i = 0; i < 200; ++i) {
                                t += "Frame F {\n";
                            }
                            return t;
                        }(),
                    "nested deeper"},
        RefusedCase{"cut short", kHead + "Frame A {\n Mesh {\n" + kThree + kFace, "ends inside"},
        RefusedCase{"unclosed string",
                    kHead + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a.bmp",
                    "quoted text"},
        RefusedCase{"number where a count belongs", kHead + "Mesh { x;\n}\n", "whole number expected"}),
    Row_Name());

TEST(XFileReader, CommentsTemplatesAndUnknownObjectsAreAccepted) {
    // Braces inside both comment styles must not count as nesting, and the template, the unknown
    // Extra object with its large number, and VertexDuplicationIndices inside the mesh are all
    // skipped without being read as counts.
    const std::string text = kHead +
                             "// a comment { with braces\n"
                             "# another } comment\n"
                             "template Extra {\n <11111111-2222-3333-4444-555555555555>\n DWORD n;\n}\n"
                             "Extra { 99999999; { nested } }\n"
                             "Frame F {\n Mesh {\n" +
                             kThree + kFace + " VertexDuplicationIndices { 3; 3; 0, 1, 2; }\n }\n}\n";
    std::string reason;
    EXPECT_TRUE(Check_XFile_Text(text, &reason)) << reason;
    TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string error;
    EXPECT_TRUE(reader.Read_Text(text, "ok.x", model, &error)) << error;
    EXPECT_EQ(model.Vertex_Count(), 3u);
}

TEST(XFileReader, NumbersThatAreNotFiniteGiveNoModel) {
    // The first vertex's x is nan, so the whole read fails, not just that vertex.
    const std::string text = kHead + "Mesh {\n 3;\n nan;0;0;,\n 0;1;0;,\n 1;0;0;;\n" + kFace + "}\n";
    TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string error;
    EXPECT_FALSE(reader.Read_Text(text, "nan.x", model, &error));
    EXPECT_EQ(model.Vertex_Count(), 0u);
}

class XFileCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs of the test binary from sharing a folder, and
        // remove_all clears anything a crashed earlier run left.
        folder = fs::temp_directory_path() / ("orvane_xfile_cache_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "campaign");
        fs::create_directories(folder / "program");
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(XFileCache, AFileReadTwiceIsParsedOnceAndSharesItsGeometry) {
    const fs::path path = folder / "program" / "Marker.x";
    ASSERT_TRUE(fs_util::Write_File(path, Marker_Text()));
    TWDX_XFile_Reader reader;
    TWDirect3DxFile first, second;
    ASSERT_TRUE(reader.Load_File(path, first));
    ASSERT_TRUE(reader.Load_File(path, second));
    // The second load is served from the cache: one parse, one hit.
    EXPECT_EQ(reader.Stats().parses, 1u);
    EXPECT_EQ(reader.Stats().cache_hits, 1u);
    // Both models point at the same geometry object rather than holding equal copies.
    EXPECT_EQ(first.Root().meshes[0].geometry, second.Root().meshes[0].geometry);
    // Each copy has its own frames and materials.
    second.Root().meshes[0].materials[0].texture = 42;
    second.Root().children[0]->matrix.m[14] = 9;
    EXPECT_EQ(first.Root().meshes[0].materials[0].texture, 0u);
    EXPECT_EQ(first.Root().children[0]->matrix.m[14], 5.0f);

    // A file changed on disk is read again.
    std::string text = Marker_Text();
    // The inserted comment changes the file's text but not the model it describes; a second parse
    // shows the cache notices the rewrite all the same.
    text.insert(text.find("Frame Marker"), "// changed\n");
    ASSERT_TRUE(fs_util::Write_File(path, text));
    TWDirect3DxFile third;
    ASSERT_TRUE(reader.Load_File(path, third));
    EXPECT_EQ(reader.Stats().parses, 2u);
}

TEST_F(XFileCache, ABrokenFileFailsEveryTimeWithoutASecondParse) {
    const fs::path path = folder / "program" / "Broken.x";
    // The count is far larger than the text after it could hold, so the parse fails on the vertex
    // count.
    ASSERT_TRUE(fs_util::Write_File(path, kHead + "Mesh { 400000000;\n}\n"));
    TWDX_XFile_Reader reader;
    TWDirect3DxFile model;
    std::string first_error, second_error;
    EXPECT_FALSE(reader.Load_File(path, model, &first_error));
    EXPECT_FALSE(reader.Load_File(path, model, &second_error));
    // A remembered failure gives back the same message the parse gave.
    EXPECT_EQ(first_error, second_error);
    EXPECT_NE(first_error.find("vertex count"), std::string::npos) << first_error;
    // One parse but two failures: the second Load_File reports the cached failure without parsing
    // again.
    EXPECT_EQ(reader.Stats().parses, 1u);
    EXPECT_EQ(reader.Stats().failures, 2u);
    // A file that does not exist fails as well; the error argument is optional.
    EXPECT_FALSE(reader.Load_File(folder / "program" / "Missing.x", model));
}

TEST_F(XFileCache, ModelNamesResolveInTheCampaignFolderFirstAndIgnoreLetterCase) {
    ASSERT_TRUE(fs_util::Write_File(folder / "program" / "Marker.x", Marker_Text()));
    ASSERT_TRUE(fs_util::Write_File(folder / "program" / "Only_Here.x", Marker_Text()));
    ASSERT_TRUE(fs_util::Write_File(folder / "campaign" / "MARKER.X", Marker_Text()));
    TWDX_Config config;
    config.model_folder = folder / "program";
    config.model_folder_alternate = folder / "campaign";
    // The campaign folder is searched first, names match regardless of letter case, and the result
    // carries the name as it is spelled on disk.
    EXPECT_EQ(Find_Model_File(config, "marker.x"), folder / "campaign" / "MARKER.X");
    EXPECT_EQ(Find_Model_File(config, "only_here.X"), folder / "program" / "Only_Here.x");
    EXPECT_EQ(Find_Model_File(config, "Nowhere.x"), fs::path());
    // Names that climb out of the model folders, or that are absolute paths, resolve to an empty
    // path even when a file exists there.
    EXPECT_EQ(Find_Model_File(config, "../program/Marker.x"), fs::path());
    EXPECT_EQ(Find_Model_File(config, "/etc/passwd"), fs::path());

    TWDirect3DxFile model;
    std::string error;
    EXPECT_TRUE(Load_Model_File(config, "Marker.x", model, &error)) << error;
    EXPECT_FALSE(Load_Model_File(config, "Nowhere.x", model, &error));
    // The not-found message quotes the name exactly as the caller gave it.
    EXPECT_EQ(error, "model file not found: \"Nowhere.x\"");
}
