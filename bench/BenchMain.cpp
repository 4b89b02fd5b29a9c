#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <filesystem>

#include "axle/physics/SolverBanner.h"

namespace bench {

std::string selfPath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace bench

int main(int argc, char** argv) {
    // The reports (--benchmark_format=json) and a child's figure are read from stdout.
    axle::sendSolverBannerToStderr();
    if (argc == 3 && std::strcmp(argv[1], bench::kOpenLevelFlag) == 0) return bench::openLevelOnce(argv[2]);
    // Freed memory stays mapped: a side's frame must not pay for the kernel handing out fresh
    // pages because the other side (or the last play of a script) gave some back.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
