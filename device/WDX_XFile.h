#pragma once
#include "device/WDX_Model.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Assimp {
class Importer;
}
struct TWDX_Config;

// The largest model file read; a larger one is refused.
constexpr uint64_t kMax_XFile_Bytes = uint64_t{32} << 20;
// The deepest nesting of frames and other data objects accepted.
constexpr int kMax_XFile_Depth = 48;

// Checks the text of a DirectX .x model file before it is parsed: the text form only ("xof "
// header with format "txt "), nesting no deeper than kMax_XFile_Depth, and every count and index of
// the mesh data objects (vertices, faces, normals, texture coordinates, colours, material indices,
// skin weights) non-negative, backed by enough bytes of the file and naming only elements that
// exist. A model file comes from a mod and is untrusted: this keeps a short file from making the
// parser allocate without bound or read past its arrays. False with the reason when refused; when
// accepted, triangles (if given) receives the number of triangles the file's meshes make.
bool Check_XFile_Text(std::string_view text, std::string* reason = nullptr, uint64_t* triangles = nullptr);

// Reads .x model files into models (`TWDirect3DxFile`) through assimp: the frame hierarchy with
// each frame's matrix (as the file states it, left-handed, row vectors), each mesh's triangles with
// positions, normals and texture coordinates, and each material's colours and texture file name.
// Keeps every file it has read, by path, with its size and time on disk: a model asked for again is
// a copy of the kept frame tree whose mesh geometry is shared, not a second parse. Never throws.
class TWDX_XFile_Reader {
public:
    TWDX_XFile_Reader();
    ~TWDX_XFile_Reader();
    TWDX_XFile_Reader(const TWDX_XFile_Reader&) = delete;
    TWDX_XFile_Reader& operator=(const TWDX_XFile_Reader&) = delete;

    // Parses the bytes of a model file (nothing is cached); name becomes the model's file name.
    // False with the reason in error when the text is refused or the model cannot be read.
    bool Read_Text(std::string_view text, const std::string& name, TWDirect3DxFile& model,
                   std::string* error = nullptr);
    // Loads the file, from the cache when it was read before and has not changed on disk since (a
    // file that failed fails again without a second parse). False with the reason in error.
    bool Load_File(const std::filesystem::path& path, TWDirect3DxFile& model, std::string* error = nullptr);

    // Forgets every file read.
    void Clear_Cache() { cache_.clear(); }
    size_t Cache_Size() const { return cache_.size(); }

    struct TStats {
        uint64_t parses = 0;      // files parsed
        uint64_t cache_hits = 0;  // loads answered from the cache
        uint64_t failures = 0;    // loads that gave no model
    };
    const TStats& Stats() const { return stats_; }

private:
    struct TCached {
        uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        std::shared_ptr<const TWDirect3DxFile> model;  // nullptr when the file failed
        std::string error;
    };

    std::unique_ptr<Assimp::Importer> importer_;
    std::unordered_map<std::string, TCached> cache_;
    TStats stats_;
};

// Makes target a copy of source: the same frames, matrices, materials and textures; the mesh
// geometry is shared, not copied.
void Copy_Model(const TWDirect3DxFile& source, TWDirect3DxFile& target);

// The reader whose cache every model of the process is loaded through. Tests may clear its cache.
TWDX_XFile_Reader& Global_XFile_Reader();

// Where a model file named in content is: looked for first in the alternate model folder (the
// campaign's own) and then in the model folder, without regard to letter case and never outside
// them. Empty when it is in neither.
std::filesystem::path Find_Model_File(const TWDX_Config& config, std::string_view name);

// Finds the model file as Find_Model_File does and loads it through the global reader. False with
// the reason in error ("model file not found: ..." or the reader's reason).
bool Load_Model_File(const TWDX_Config& config, std::string_view name, TWDirect3DxFile& model,
                     std::string* error = nullptr);
