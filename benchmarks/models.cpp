// The cost of loading models and of what model objects do every frame. Loading: parsing a shipped
// .x file cold (the text check, assimp and the conversion) against loading it again from the cache,
// and the text check alone. Every frame: the world matrix, a sphere test that misses (so it visits
// every vertex) and a random surface point, on the largest shipped model.
#include "device/WDX_Null.h"
#include "device/WDX_XFile.h"
#include "platform/FileSystem.h"
#include "space/XFileObject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Rooted at ORVANE_SOURCE_DATA_DIR; every benchmark here reads from this folder.
const std::filesystem::path kModels =
    std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord" / "xfiles";

// state.range(0) indexes this array, so Arg(0) and Arg(1) pick the two files.
const char* const kFiles[] = {"Kite_Patrol_Cutter.x", "Lantern_Station.x"};

// A file that cannot be read gives an empty string, so the benchmark then times empty text instead
// of failing.
std::string Text_Of(const char* file) {
    return fs_util::Read_File(kModels / file).value_or("");
}

void BM_Parse_Model(benchmark::State& state) {
    // The file is read before the loop, so disk time is not part of the parse time.
    const std::string text = Text_Of(kFiles[state.range(0)]);
    TWDX_XFile_Reader reader;
    for (auto _ : state) {
        // A new model each iteration, so every parse starts from an empty object.
        TWDirect3DxFile model;
        benchmark::DoNotOptimize(reader.Read_Text(text, "model.x", model));
    }
    state.SetLabel(kFiles[state.range(0)]);
    // Bytes processed is iterations times text size, so the reported rate is text throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse_Model)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Load_Model_Cached(benchmark::State& state) {
    TWDX_XFile_Reader reader;
    const std::filesystem::path path = kModels / kFiles[state.range(0)];
    TWDirect3DxFile first;
    // This untimed first load of the same path leaves the reader's cache filled, so each timed
    // Load_File is a repeat load.
    reader.Load_File(path, first);
    for (auto _ : state) {
        TWDirect3DxFile model;
        benchmark::DoNotOptimize(reader.Load_File(path, model));
    }
    state.SetLabel(kFiles[state.range(0)]);
}
BENCHMARK(BM_Load_Model_Cached)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Check_Text(benchmark::State& state) {
    const std::string text = Text_Of(kFiles[state.range(0)]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Check_XFile_Text(text));
    }
    state.SetLabel(kFiles[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Check_Text)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class TStation : public TXFile_Object {
public:
    uint8_t Get_Kind() const override { return kKind_Planet; }
    TSpace_Object_Type Get_Type() const override { return static_cast<TSpace_Object_Type>(2); }
    float Get_Heading() const override { return 0.7f; }
};

struct TLoaded_Station {
    // The device gets the config with model_folder before Start, and the object gets the device
    // before Load_Visual, so the model is found in kModels.
    TLoaded_Station() : device(Config()) {
        device.Start();
        object.Set_Device(&device);
        TClass_XFile c;
        c.rotation_axis_z = 1;
        c.rotation_speed = 0.0015;
        c.start_rotate_x = 3;
        Apply_Class(object, c);
        object.Load_Visual("Lantern_Station.x", "", true, "");
        object.Set_Position(100, 200, 0);
        object.Set_Spin_Angle(0.3);
        // One frame is prepared in the constructor, so the world matrix and the tests below
        // already have a prepared frame before timing starts.
        object.Prepare_Frame();
    }
    static TWDX_Config Config() {
        TWDX_Config config;
        config.model_folder = kModels;
        return config;
    }
    // Declared before object, so the device is built before it and destroyed after the object that
    // holds its pointer.
    TWDirectX_Null device;
    TStation object;
};

void BM_Prepare_Frame(benchmark::State& state) {
    TLoaded_Station station;
    for (auto _ : state) {
        station.object.Prepare_Frame();
        benchmark::DoNotOptimize(station.object.World_Matrix());
    }
}
BENCHMARK(BM_Prepare_Frame);

void BM_Sphere_Test_Miss(benchmark::State& state) {
    TLoaded_Station station;
    TVector hit;
    for (auto _ : state) {
        // A sphere of radius 1 at (1000, 1000), far from the station at (100, 200), so the test
        // misses.
        benchmark::DoNotOptimize(station.object.Hit_By_Sphere(TVector{1000, 1000, 0}, 1, 1, hit));
    }
    // The vertex count in the label lets the miss cost be compared across models.
    state.SetLabel(std::to_string(station.object.Model()->Vertex_Count()) + " vertices");
}
BENCHMARK(BM_Sphere_Test_Miss)->Unit(benchmark::kMicrosecond);

void BM_Random_Surface_Point(benchmark::State& state) {
    TLoaded_Station station;
    for (auto _ : state) {
        benchmark::DoNotOptimize(station.object.Random_Surface_Point());
    }
}
BENCHMARK(BM_Random_Surface_Point)->Unit(benchmark::kMicrosecond);

}  // namespace
