// A revision reply loads its generation's option tables into the main window's twenty
// selectors: the same generation again (every reply of a running unit) and the other one.
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "app.h"
#include "mainwin.h"
#include "startup.h"

namespace {

void BM_loadtables_same(benchmark::State& state) {
    mainwin& w = mainwin::instance();
    w.Setrev2();
    for (auto _ : state) w.Setrev2();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_loadtables_same);

void BM_loadtables_other(benchmark::State& state) {
    mainwin& w = mainwin::instance();
    bool gen2 = false;
    for (auto _ : state) {
        gen2 = !gen2;
        if (gen2) w.Setrev2(); else w.Setrev0();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_loadtables_other);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    App app(argc, argv);
    QTemporaryDir folder;
    // Without a MIDI service start-up says so in a message box: close it.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    dismiss.start(20);
    startup(app, folder.path());
    dismiss.stop();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
