// bench_scan: the comparison engine in process on each synthetic pair (pairgen.h), with a row
// function that only counts. The files are written once to a temporary folder of its own; each
// iteration is one ScanCompareFiles call, reading included.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pairgen.h"
#include "support/scan/scan.h"

namespace {

int64_t rowsSeen;

int16_t CountRow(int16_t, int16_t, int16_t, const char*, uint32_t, int16_t, int16_t, const char*, uint32_t)
{
    rowsSeen++;
    return 1;
}

// A folder made afresh under $TMPDIR (or /tmp), removed at the end.
std::string tempFolder;

std::string WriteTemp(const std::string& name, const std::string& text)
{
    std::string path = tempFolder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return path;
}

void ComparePair(benchmark::State& state, const BenchPair& pair)
{
    std::string first = WriteTemp(pair.name + ".1", pair.first);
    std::string second = WriteTemp(pair.name + ".2", pair.second);
    for (auto _ : state) {
        int16_t result = ScanCompareFiles(first.c_str(), second.c_str(), 0, CountRow, 0, 0);
        if (result != SCAN_OK) {
            state.SkipWithError("compare failed");
            break;
        }
    }
    benchmark::DoNotOptimize(rowsSeen);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/bench_scan-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("bench_scan: no temporary folder");
        return 1;
    }
    tempFolder = pattern;
    for (const BenchPair& pair : MakeAllPairs())
        benchmark::RegisterBenchmark(("Compare/" + pair.name).c_str(), ComparePair, pair)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(tempFolder, ignored);
    return 0;
}
