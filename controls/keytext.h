#pragma once
// A key press as the one-character text that keyboard handlers dispatch on: Return 13,
// Escape 27, arrows left/right/up/down 28 to 31, Backspace 8, Tab 9, the numeric keypad's
// Enter 3, otherwise the text the key types (empty when it types none).
#include <QString>

class QKeyEvent;

QString keytext(const QKeyEvent* e);
