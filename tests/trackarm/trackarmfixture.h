#pragma once
// Wiring for the track-arm window's tests, as the program wires it: the engine's host (a
// recording fake) forwards long messages to the real MIDI ports window and MMC messages to
// the track-arm window. Every message sent shows in the ports window's output list, which
// the fixture reads back; the output port stays closed, so nothing leaves.
#include <QApplication>
#include <QCheckBox>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "hexbytes.h"
#include "midiio.h"
#include "monitorlist.h"
#include "qvsr.h"
#include "recordinghost.h"
#include "trackarmf.h"

class trackarmwiring {
public:
    RecordingHost rec;

    trackarmwiring() : scope_(rec) {
        rec.onoutlong = [](MemoryBlock& mb) { midiio::instance().outlong(mb); };
        rec.onmmccmd = [](MemoryBlock& mb) { return trackarmf::instance().Mmccmd(mb); };
        rec.onmmctally = [](MemoryBlock& mb) { return trackarmf::instance().Mmctally(mb); };
        midiio& io = ports();
        io.setvisible(true);
        io.miditest()->setChecked(false);
        io.eListout()->deleteallrows();
    }
    ~trackarmwiring() { closewindow(); }

    // The MIDI ports window. Where no MIDI service runs, its creation reports that it has no
    // MIDI client; that report is dismissed and the window goes on without one.
    static midiio& ports() {
        if (midiio* io = midiio::existing()) return *io;
        QTimer dismiss;
        dismiss.setInterval(20);
        QObject::connect(&dismiss, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        dismiss.start();
        midiio& io = midiio::instance();
        dismiss.stop();
        return io;
    }

    // A new track-arm window with its timer stopped, so that tests step it themselves.
    trackarmf& freshwindow() {
        closewindow();
        trackarmf& w = trackarmf::instance();
        w.Timer1()->stop();
        return w;
    }

    static void closewindow() {
        if (trackarmf* w = trackarmf::existing()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Messages sent since the last call, oldest first: "L F0 .. F7" long, "S F1 02" short.
    QStringList sent() {
        monitorlist* out = midiio::instance().eListout();
        QStringList lines;
        for (int i = out->rowcount() - 1; i >= 0; --i) {
            QString row = QString::fromStdString(out->row(i)).trimmed();
            row.replace(QLatin1String("Output: Long Data "), QLatin1String("L "));
            row.replace(QLatin1String("Output: Short Data "), QLatin1String("S "));
            lines << row;
        }
        out->deleteallrows();
        return lines;
    }

private:
    HostScope scope_;
};
