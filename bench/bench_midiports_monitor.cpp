// Painting a traffic list that shows one row of a given length (a 1 MB system-exclusive
// message is a row of 3 M characters) among short ones.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "monitorlist.h"

namespace {

void BM_paint_row(benchmark::State& state) {
    monitorlist l(QStringLiteral("Input Events"));
    l.resize(300, 140);
    for (int i = 0; i < 10; ++i) l.insertrow0("F8 ");
    l.insertrow0(std::string(static_cast<size_t>(state.range(0)), '7'));
    for (int i = 0; i < 2; ++i) l.insertrow0("FE ");
    l.flush();
    QImage image(l.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) l.viewport()->render(&image);
    state.SetLabel(std::to_string(state.range(0)) + " characters");
}
BENCHMARK(BM_paint_row)->RangeMultiplier(32)->Range(1 << 10, 1 << 20)->Arg(3 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
