#pragma once
// Helpers for tests of the whole program: watch message boxes, read the ports window's output
// list (the next modal window: dialogs.h).
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include <QtTest>

#include "app.h"
#include "arrival.h"
#include "dialogs.h"
#include "midiio.h"
#include "monitorlist.h"

namespace programtest {

// Types path into the next non-native file dialog and accepts it; the dialog loads its folder
// in the background and may drop an early entry, so this retries while it is open and gives up
// (rejecting) after a few seconds. Keep the watcher while the dialog may come; seen() tells
// whether it came.
inline nextmodal<QFileDialog> choosefile(const QString& path) {
    return nextmodal<QFileDialog>([path](QFileDialog* d) {
        auto* retry = new QTimer(d);  // ends with the dialog
        QObject::connect(retry, &QTimer::timeout, [d, path, until = QDeadlineTimer(4000)] {
            if (until.hasExpired()) {
                d->reject();
                return;
            }
            d->selectFile(path);
            if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) edit->setText(path);
            static_cast<QDialog*>(d)->accept();
        });
        retry->start(200);
    });
}

// Accepts every message box that opens while it lives, each after it has been open for
// holdms, and keeps their texts, their titles and the deepest number of boxes open at once.
class messagewatch {
public:
    explicit messagewatch(int holdms = 0) : holdms_(holdms) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    std::vector<QString> texts;
    std::vector<QString> titles;
    int maxopen = 0;

private:
    void poll() {
        const auto boxes = QApplication::topLevelWidgets();
        int open = 0;
        for (QWidget* w : boxes)
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++open;
        maxopen = std::max(maxopen, open);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box != current_) {
            current_ = box;
            texts.push_back(box->text());
            titles.push_back(box->windowTitle());
            QPointer<QMessageBox> p(box);
            QTimer::singleShot(holdms_, [p] {
                if (p) p->accept();
            });
        }
    }
    int holdms_;
    QTimer timer_;
    QMessageBox* current_ = nullptr;
};

inline std::vector<std::string> outputrows() {
    std::vector<std::string> rows;
    monitorlist* l = midiio::instance().eListout();
    for (int i = l->rowcount() - 1; i >= 0; --i) rows.push_back(l->row(i));  // oldest first
    return rows;
}

inline std::string longdata(const std::string& hex) { return "Output: Long Data " + hex; }

// As at quit: the MIDI ports window closes and its MIDI clients with it, so that the next
// program on the server does not wait for the clients of a process that has gone. (Under
// QTest the application's quit, which does this, never comes.)
inline void closeasatquit(App& app) {
    app.Event_Close();
    QTRY_VERIFY(!midiio::existing());
}

}  // namespace programtest
