#pragma once
// A modal message box with one text and an OK key, as every failure of the program is reported.
#include <QString>

class QWidget;

// parent null: over the active window.
void msgbox(const QString& text, QWidget* parent = nullptr);
