// The benchmark program's entry: Google Benchmark's usual one, except that the
// runs of all benchmarks (each repetition of the store writes among them) are
// interleaved at random unless the command line says otherwise, so that a
// change of load on the machine falls alike on the figures being compared.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool chosen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with("--benchmark_enable_random_interleaving")) chosen = true;
    }
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!chosen) args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
