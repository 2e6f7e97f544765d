#pragma once
// Push-key: a caption on a rounded face, lit or dark, with an optional cursor block over one
// character. It reacts to no input itself; the owner handles MouseDown and KeyDown and calls the
// setters. Every drawing puts the caption over a copy of the face and under the outline, both
// drawn again only when what they show changes: onto the window's surface when the key paints,
// into an off-screen picture when that is read. A setter's drawing is shown by the key's next
// paint, which the event loop delivers as soon as the current event is done; the key paints every
// pixel itself, so its parent is never repainted behind it.
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

class QPainter;

class qvkey : public QWidget {
    Q_OBJECT
public:
    explicit qvkey(QWidget* parent = nullptr);

    // Properties (plain stores do not draw; a change shows at the next redraw).
    QRgb litcolor = 0x00FF40;
    QRgb offcolor = 0xD0D0D0;
    bool lit = false;
    QString caption = QStringLiteral("Caption");
    QString Textfont = QStringLiteral("tahoma");  // every name maps to one face (keyfont.h)
    QRgb TextLitcolor = 0x000000;
    QRgb TextOffColor = 0x000000;
    int32_t textsize = 12;          // replaced by the key's open handling (height x 4 div 7)
    bool Bold = true;
    bool underline = false;
    bool Italic = false;
    int32_t deltay = -5;            // replaced at every redraw
    bool highlight = false;         // cursor block; each caption character then sits in a cell
    int32_t kursor = 0;
    int32_t Tag = 0;

    // The settings every window's layout gives a key it places: lit colour 0x80FF80, font
    // "System", bold, caption "Caption", deltay -5, textsize 0. Call once after creating it.
    void setlayoutdefaults();

    void redraw();
    void setcaption(const QString& s);  // draws only when s differs, ignoring case
    void setlit(bool b);                // draws only on a change
    void setcolor(const QString& scheme);  // "red" / "lime" (any case); always draws
    void setkursor(int32_t k);          // draws only on a change
    void setheight(int32_t h);          // no drawing
    void tag2caption();
    void settag(int32_t t);
    void settagnum(int32_t t);

    // The key's open handling: textsize from the height. Runs on first show; owners that lay a
    // key out before showing may call it directly.
    void Event_Open();
    bool opened() const { return opened_; }

    // Number of drawings so far: redraws and paints (observable for tests).
    int redraws() const { return redraws_; }
    // The picture of the last drawing, rendered now when the key has changed since it was read.
    const QImage& picture();

signals:
    // The canvas's mouse press, to the owner (a direct call). The framework's Boolean result
    // would only ask for the following mouse-up and drag events, which no owner uses, so it is
    // not modelled.
    void MouseDown(int x, int y);
    // A key press as the one-character text of keytext() (controls/keytext.h).
    void KeyDown(const QString& key);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // What the face under the caption shows.
    struct facestate {
        int W = 0, H = 0;
        QRgb face = 0, other = 0;
        bool highlight = false;
        int32_t kursor = 0, textsize = 0;
        bool operator==(const facestate& o) const {
            return W == o.W && H == o.H && face == o.face && other == o.other && highlight == o.highlight &&
                   kursor == o.kursor && textsize == o.textsize;
        }
    };
    // What the caption's font is made from.
    struct fontstate {
        QString name;
        int32_t size = -1;
        bool bold = false, italic = false, underline = false;
        bool operator==(const fontstate& o) const {
            return name == o.name && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline;
        }
    };
    bool prepare();          // the face for the key's state and size; false when it has no pixels
    void draw(QPainter& p);  // face, caption and outline, over the key's whole rectangle
    void render();           // a drawing into picture_
    void drawface(const facestate& f);
    QImage picture_;
    QImage face_, outline_;
    facestate facestate_;
    QFont font_;
    fontstate fontstate_;
    bool stale_ = false;  // a drawing was asked for and picture_ does not hold it yet
    bool asked_ = false;  // a paint was asked for and has not come yet
    int redraws_ = 0;
    bool opened_ = false;
};
