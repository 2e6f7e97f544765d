// Painting a traffic list that shows one row of a given length (a 1 MB system-exclusive
// message is a row of 3 M characters) among short ones; "Send" of a test string of n bytes.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "midiio.h"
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

// The window in test mode: the message is decoded and logged, not sent.
void BM_send_test_string(benchmark::State& state) {
    midiio& w = midiio::instance();
    w.miditest()->setChecked(true);
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += "7f ";
    text.resize(static_cast<size_t>(state.range(0)));
    w.midistring()->setText(QString::fromLatin1(text));
    for (auto _ : state) {
        w.sendmidi()->click();
        state.PauseTiming();
        w.eListout()->deleteallrows();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_send_test_string)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(400000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Without a MIDI service the ports window says so in a message box: close it.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    dismiss.start(20);
    midiio::instance();
    dismiss.stop();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
