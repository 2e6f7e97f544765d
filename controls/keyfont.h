#pragma once
// The font a control's font name stands for. "System", "tahoma" and every other name map to one
// face whose widths suit the windows' fixed places: Liberation Sans (Helvetica widths), else
// DejaVu Sans Condensed, which fits them too. The platform's default UI face is not used: it is
// wider, and its size follows the desktop's settings.
#include <QFont>
#include <QString>

// Font for a name and a size in pixels (0 or less: the default size, 12 pixels).
QFont keyfont(const QString& name, int pixels, bool bold = false, bool italic = false,
              bool underline = false);
