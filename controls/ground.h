#pragma once
// What a widget's parents show where it stands, without the widget: what a label or a combo box
// that fills its own ground must fill it with to look as it does transparent (the default style
// tints a group box's inside, a box inside a box tints it again, and a box's frame may run
// under the widget). A widget that fills its own ground is repainted alone when it changes,
// not its parents under it. The parents must be laid out; siblings are not drawn.
#include <QImage>

class QWidget;

// Of the widget's size.
QImage groundbehind(const QWidget& w);
