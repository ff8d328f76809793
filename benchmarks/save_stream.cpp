// Save stream speed: writing and reading back 10 MB of mixed values, as MB/s and as a ratio to a
// plain memcpy of the same number of bytes measured in the same run (x_memcpy: how many memcpys of
// the stream fit in the time it takes; lower is better).
#include "foundation/Io.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 10,000,000 bytes.
constexpr size_t kTarget_Bytes = 10 * 1000 * 1000;

// One field per Write_ call in Write_Records, in the same order.
struct TRecord {
    bool flag;
    uint8_t byte;
    uint16_t word;
    int32_t integer;
    double real;
    std::string name;
    TVector position;
    int32_t color;
    uint32_t color_3d;
};

// A fixed mix of values, like a ship or component record: small and large integers, names, floats.
const std::vector<TRecord>& Records() {
    // Built once on first call, so every benchmark writes the same 256 records.
    static const std::vector<TRecord> records = [] {
        std::vector<TRecord> out;
        uint32_t x = 12345;
        auto next = [&x] {
            // A linear congruential step that wraps modulo 2^32 through unsigned overflow; the
            // fixed seed gives the same records on every run.
            x = x * 1664525u + 1013904223u;
            return x;
        };
        for (int i = 0; i < 256; ++i) {
            TRecord r;
            r.flag = (next() & 1) != 0;
            r.byte = static_cast<uint8_t>(next());
            r.word = static_cast<uint16_t>(next());
            // Shifting by 0 ... 30 spreads magnitudes from full 32-bit down to tiny: a shift of 30
            // leaves only -2 ... 1.
            r.integer = static_cast<int32_t>(next()) >> (next() % 31);
            r.real = static_cast<double>(static_cast<int32_t>(next())) / 1024.0;
            // Names are "Component " plus one to five digits plus 0 ... 23 x's, so string lengths
            // vary.
            r.name = "Component " + std::to_string(next() % 100000) + std::string(next() % 24, 'x');
            r.position = TVector{static_cast<float>(next() % 20000) - 10000.0f,
                                 static_cast<float>(next() % 999), 0.5f * static_cast<float>(next() % 64)};
            r.color = static_cast<int32_t>(next() & 0xFFFFFF);
            r.color_3d = next();
            out.push_back(r);
        }
        return out;
    }();
    return records;
}

size_t Write_Records(TSave_Writer& w) {
    size_t count = 0;
    w.Begin_Write_Stream(7);
    w.Write_Version();
    // Size is checked only between full passes of 256 records, so the stream can pass
    // kTarget_Bytes by up to one pass; count is 256 times the number of passes, which Read_Records
    // needs.
    while (w.Bytes().size() < kTarget_Bytes) {
        for (const TRecord& r : Records()) {
            w.Write_Boolean(r.flag);
            w.Write_Byte(r.byte);
            w.Write_Word(r.word);
            w.Write_Integer(r.integer);
            w.Write_Float(r.real);
            w.Write_String(r.name);
            w.Write_Vector(r.position);
            w.Write_Color(r.color);
            w.Write_3D_Color(r.color_3d);
            ++count;
        }
    }
    return count;
}

// Reads in exactly the order Write_Records wrote; the sum only gives DoNotOptimize something to
// keep, and its value is never checked.
uint64_t Read_Records(TSave_Reader& r, size_t count) {
    uint64_t sum = 0;
    r.Begin_Read_Stream();
    r.Read_Version();
    for (size_t i = 0; i < count; ++i) {
        sum += r.Read_Boolean();
        sum += r.Read_Byte();
        sum += r.Read_Word();
        sum += static_cast<uint32_t>(r.Read_Integer());
        sum += static_cast<uint64_t>(r.Read_Float());
        sum += r.Read_String().size();
        TVector v = r.Read_Vector();
        sum += static_cast<uint64_t>(v.y);
        sum += static_cast<uint32_t>(r.Read_Color());
        sum += r.Read_3D_Color();
    }
    return sum;
}

// Seconds for one memcpy of size bytes, best of several, between two buffers already touched.
double Memcpy_Seconds(size_t size) {
    // Both buffers are filled when built, so their pages are touched before the timed copies.
    std::vector<char> from(size, 'a'), to(size, 'b');
    double best = 1e9;
    // The best of ten copies is kept, which takes out the slower runs.
    for (int i = 0; i < 10; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Report(benchmark::State& state, size_t bytes, double seconds) {
    const double iterations = static_cast<double>(state.iterations());
    // Bytes times iterations over total seconds: 10.1 MB per iteration and 5 iterations in 0.5 s
    // gives 101 MB/s.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * iterations / 1e6 / seconds);
    // Seconds per iteration over one memcpy: 20 ms per write against 2 ms per memcpy gives 10; the
    // memcpy is measured here, after the timed loop.
    state.counters["x_memcpy"] = benchmark::Counter(seconds / iterations / Memcpy_Seconds(bytes));
    state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6);
}

void BM_Save_Stream_Write(benchmark::State& state) {
    size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        // The file's own timer covers constructing the writer as well as writing.
        auto start = std::chrono::steady_clock::now();
        TSave_Writer w;
        Write_Records(w);
        benchmark::DoNotOptimize(w.Bytes().data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Every iteration writes the same records, so the last iteration's size stands for all of
        // them.
        bytes = w.Bytes().size();
        // The error check comes after the timer stops, so it is not counted.
        if (!w.Ok()) {
            state.SkipWithError(w.Error().c_str());
            return;
        }
    }
    Report(state, bytes, seconds);
}
BENCHMARK(BM_Save_Stream_Write)->Unit(benchmark::kMillisecond);

void BM_Save_Stream_Read(benchmark::State& state) {
    TSave_Writer w;
    const size_t count = Write_Records(w);
    const std::string bytes = w.Take_Bytes();
    double seconds = 0;
    for (auto _ : state) {
        // The own timer also starts only after ResumeTiming, so both measures leave out building
        // the reader.
        state.PauseTiming();
        TSave_Reader r(bytes);  // the copy into the reader is not part of reading
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Read_Records(r, count));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r.Ok()) {
            state.SkipWithError(r.Error().c_str());
            return;
        }
    }
    Report(state, bytes.size(), seconds);
}
BENCHMARK(BM_Save_Stream_Read)->Unit(benchmark::kMillisecond);

void BM_Save_Stream_Round_Trip(benchmark::State& state) {
    size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        TSave_Writer w;
        const size_t count = Write_Records(w);
        bytes = w.Bytes().size();
        // Unlike the read benchmark, handing the bytes to the reader is timed here.
        TSave_Reader r(w.Take_Bytes());
        benchmark::DoNotOptimize(Read_Records(r, count));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r.Ok()) {
            state.SkipWithError(r.Error().c_str());
            return;
        }
    }
    Report(state, bytes, seconds);
}
BENCHMARK(BM_Save_Stream_Round_Trip)->Unit(benchmark::kMillisecond);

void BM_Memcpy_Baseline(benchmark::State& state) {
    TSave_Writer w;
    // The stream is written only to learn its size, so the baseline copies the same number of
    // bytes as the other benchmarks.
    Write_Records(w);
    const size_t size = w.Bytes().size();
    std::vector<char> from(size, 'a'), to(size, 'b');
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
}
BENCHMARK(BM_Memcpy_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
