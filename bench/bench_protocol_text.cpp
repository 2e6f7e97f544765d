// The test sender's tokens: a text of n bytes of "xx " split token by token, as "Send" reads it.
#include <benchmark/benchmark.h>
#include <string>

#include "qvsr.h"

namespace {

void BM_splitspace2_all(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += "7f ";
    text.resize(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::string_view rest = text;
        size_t tokens = 0;
        while (!rest.empty()) {
            benchmark::DoNotOptimize(qvsr::splitspace2(rest));
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_splitspace2_all)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(400000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
