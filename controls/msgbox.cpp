/*
 * Blocks the caller until the box closes; exec runs its own event loop, so timers go on meanwhile.
 */
#include "msgbox.h"

#include <QApplication>
#include <QMessageBox>

void msgbox(const QString& text, QWidget* parent) {
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
