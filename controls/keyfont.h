#pragma once
// The font a control's font name stands for: "System", "tahoma" and every other name map to
// the platform's default UI font.
#include <QFont>
#include <QString>

// Font for a name and a size in pixels (0 or less keeps the default size).
QFont keyfont(const QString& name, int pixels, bool bold = false, bool italic = false,
              bool underline = false);
