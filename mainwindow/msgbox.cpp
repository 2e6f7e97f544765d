/*
 * Shows the text over the active window and returns only once the box is closed.
 */
#include "msgbox.h"

#include <QApplication>
#include <QMessageBox>

void msgbox(const QString& text) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
