#pragma once
// A modal message box with one text, as every failure of the program is reported.
#include <QString>

void msgbox(const QString& text);
