#pragma once
// Where the MIDI ports window and the track-arm window open. A window manager, a compositor or a
// desktop places new windows itself, and the program leaves that to it. Where nothing places them
// (X11 without a window manager, the offscreen and frame-buffer platforms) every window opens at
// the screen's top-left corner, on top of the one before: there the program puts these two windows
// beside the main window, on the primary screen.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// True where the platform places new windows itself.
bool platformplaces();

// The top-left corner for a window of the given frame size: beside one of the rects of keep or
// spare, or in a corner of area; inside area as far as the window fits; overlapping the rects of
// keep as little as it can, then those of spare as little as it can. The first best place wins.
QPoint freeplace(QSize size, const QRect& area, const std::vector<QRect>& keep,
                 const std::vector<QRect>& spare);

// The MIDI ports window beside the main window, clear of its wide layout where the screen has room.
void placeportswindow();
// The track-arm window clear of the main window and its menu bar, sparing the ports window.
void placetrackarmwindow();
