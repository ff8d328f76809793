// Speed of reading class data files: the parser alone, and a loader reading every field, against a
// plain split of the same bytes into lines (memchr for each line end). The goal is a parser within
// 3x of the plain split; Parse_Vs_Split reports the ratio measured in the same run.
#include "foundation/DataFile_Loader.h"
#include "foundation/DataFile_Parser.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <time.h>
#include <vector>

namespace {

// About 16 MB of component-like records: a comment, fields of every kind, counted repeats.
const std::string& Large_File() {
    static const std::string text = [] {
        std::string t =
            "Generated component classes for the parser benchmark\n*BEGIN*\n// skipped\n// skipped\n";
        int n = 0;
        while (t.size() < (size_t{16} << 20)) {
            ++n;
            const std::string i = std::to_string(n);
            t += "// Component " + i + "\n";
            t += "Class Name := Ward Shield Mark " + i + "\n";
            t += "Description := A light screen for small hulls, made in yard " + i + ".\n";
            t += "Picture Bitmap Index := " + std::to_string(n % 400) + "\n";
            t += "Tonnage Space Taken := " + std::to_string(n % 60) + "\n";
            t += "Base Credit Value := " + std::to_string(1200 + n) + "\n";
            t += "Illegal Cargo := " + std::string(n % 3 ? "No" : "Yes") + "\n";
            t += "Glow Color := 255, " + std::to_string(n % 256) + ", 0\n";
            t += "Number Of Effects := 2\n";
            t += "Effect 1 Type := Shield Strength\n";
            t += "Effect 1 Base Amount := " + std::to_string(n % 97) + ".5\n";
            t += "Effect 2 Type := Energy Drain\n";
            t += "Effect 2 Base Amount := -1.25e1\n";
            t += "\n";
        }
        t += "*END*\n";
        return t;
    }();
    return text;
}

// The baseline: every line of the bytes as a view, line ends found with memchr.
size_t Split_Lines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (nl == nullptr) {
            nl = end;
        }
        lines.emplace_back(p, static_cast<size_t>(nl - p));
        p = nl + 1;
    }
    return lines.size();
}

size_t Parse_Records(std::string_view text, TData_File_Field_List& fields) {
    TData_File_Parser parser(text);
    size_t entries = 0;
    while (parser.Read_Record(fields)) {
        entries += static_cast<size_t>(fields.Count());
        if (parser.Finished()) {
            break;
        }
    }
    return entries;
}

void BM_Split_Lines(benchmark::State& state) {
    const std::string& text = Large_File();
    std::vector<std::string_view> lines;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Split_Lines(text, lines));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Split_Lines)->Unit(benchmark::kMillisecond);

void BM_Parse_Records(benchmark::State& state) {
    const std::string& text = Large_File();
    TData_File_Field_List fields;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Parse_Records(text, fields));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse_Records)->Unit(benchmark::kMillisecond);

// This thread's CPU seconds: the machines are shared, so wall time would count other programs.
double Thread_Seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The parser and the plain split timed in turn in every iteration; "ratio" is parse time over
// split time (goal: 3 or less).
void BM_Parse_Vs_Split(benchmark::State& state) {
    const std::string& text = Large_File();
    TData_File_Field_List fields;
    std::vector<std::string_view> lines;
    double parse_seconds = 0, split_seconds = 0;
    for (auto _ : state) {
        const double t0 = Thread_Seconds();
        benchmark::DoNotOptimize(Parse_Records(text, fields));
        const double t1 = Thread_Seconds();
        benchmark::DoNotOptimize(Split_Lines(text, lines));
        const double t2 = Thread_Seconds();
        parse_seconds += t1 - t0;
        split_seconds += t2 - t1;
    }
    const double megabytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["parse_MBps"] = megabytes / parse_seconds;
    state.counters["split_MBps"] = megabytes / split_seconds;
    state.counters["ratio"] = parse_seconds / split_seconds;
}
BENCHMARK(BM_Parse_Vs_Split)->Unit(benchmark::kMillisecond);

// A loader that reads every field of every record with its conversion, as a content loader does.
class Component_Bench_Loader : public TData_File_Loader {
public:
    using TData_File_Loader::TData_File_Loader;
    uint64_t sum = 0;

protected:
    void Process_Record(int32_t) override {
        Set_Record_Name(Read_String("Class Name"));
        sum += Read_String("Description").size();
        sum += Read_Word("Picture Bitmap Index");
        sum += Read_Word("Tonnage Space Taken");
        sum += static_cast<uint64_t>(Read_Integer("Base Credit Value"));
        sum += Read_Boolean("Illegal Cargo");
        sum += Read_Color("Glow Color");
        const uint16_t effects = Read_Word("Number Of Effects");
        for (uint16_t i = 1; i <= effects; ++i) {
            const std::string e = "Effect " + std::to_string(i);
            sum += Read_String(e + " Type").size();
            sum += static_cast<uint64_t>(Read_Float(e + " Base Amount"));
        }
    }
};

void BM_Load_Every_Field(benchmark::State& state) {
    const std::string& text = Large_File();
    for (auto _ : state) {
        Component_Bench_Loader loader("Components.txt");
        loader.Load_Text(text);  // the copy of the bytes stands for reading the file
        benchmark::DoNotOptimize(loader.sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Load_Every_Field)->Unit(benchmark::kMillisecond);

}  // namespace
