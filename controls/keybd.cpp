#include "keybd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRegion>
#include <QScreen>

#include "config.h"
#include "keyfont.h"
#include "keytext.h"
#include "qvsr.h"

namespace {
QPointer<keybd> single;

// The window's place as the settings store sees it: the content area's left and top. The
// stored edges are collected here; the window takes the place only after it has been checked.
struct keybdpoz : config::poswindow {
    keybdpoz(const QWidget& w, QPoint at) : name(w.windowTitle().toLatin1().toStdString()), place(at) {}
    std::string title() const override { return name; }
    int left() const override { return place.x(); }
    int top() const override { return place.y(); }
    void setleft(int v) override { place.setX(v); }
    void settop(int v) override { place.setY(v); }

    std::string name;
    QPoint place;
};

// The content place that centres a window of this size on the screen of the window that
// opens it (the active one), else on the primary screen.
QPoint centredplace(QSize size) {
    const QWidget* caller = QApplication::activeWindow();
    const QScreen* screen = caller ? caller->screen() : QGuiApplication::primaryScreen();
    const QRect desk = screen->availableGeometry();
    return {desk.x() + (desk.width() - size.width()) / 2, desk.y() + (desk.height() - size.height()) / 2};
}

// Whether a window of this size at this place lies wholly on the screens. A place read from
// the settings file may be anything, so the bounds are compared in 64 bits first.
bool onscreens(QPoint place, QSize size) {
    const QRect all = QGuiApplication::primaryScreen()->virtualGeometry();
    const qint64 x = place.x(), y = place.y();
    if (x < all.left() || y < all.top() || x + size.width() > qint64(all.right()) + 1 ||
        y + size.height() > qint64(all.bottom()) + 1)
        return false;
    QRegion uncovered(QRect(place, size));
    for (const QScreen* s : QGuiApplication::screens()) uncovered -= s->geometry();
    return uncovered.isEmpty();
}

std::string latin1(const QString& s) { return s.toLatin1().toStdString(); }
QString fromlatin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
}  // namespace

keybd& keybd::instance() {
    if (!single) single = new keybd();
    return *single;
}

keybd* keybd::existing() { return single.data(); }

keybd::keybd() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Keyboard"));
    setFixedSize(182, 257);

    auto key = [this](int x, int y, int w, int h) {
        qvkey* k = new qvkey(this);
        k->setlayoutdefaults();
        k->setGeometry(x, y, w, h);
        k->setFocusPolicy(Qt::NoFocus);
        return k;
    };
    auto bevel = [this](const QString& text, int x, int y, int w, int h, int size, bool bold) {
        QPushButton* b = new QPushButton(text, this);
        b->setGeometry(x, y, w, h);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFont(keyfont(QStringLiteral("System"), size, bold));
        return b;
    };

    poz_ = key(40, 10, 103, 28);
    poz_->setFocusPolicy(Qt::StrongFocus);
    static const int at[10][2] = {{67, 217}, {10, 176}, {67, 176}, {125, 176}, {10, 134},
                                  {68, 134}, {125, 134}, {10, 92}, {67, 92},   {125, 92}};
    for (int i = 0; i < 10; ++i) {
        numk_[i] = bevel(QStringLiteral("0"), at[i][0], at[i][1], 45, 30, 0, false);
        connect(numk_[i], &QPushButton::clicked, this, [this, i] { addkey(QString(QChar(48 + i))); });
    }
    decpoz_ = bevel(QStringLiteral("-"), 10, 50, 35, 30, 20, true);
    reset_ = bevel(QStringLiteral("Reset"), 54, 50, 75, 30, 0, false);
    incpoz_ = bevel(QStringLiteral("+"), 138, 50, 35, 30, 20, true);
    left_ = bevel(QStringLiteral("<"), 10, 10, 25, 28, 20, true);
    right_ = bevel(QStringLiteral(">"), 148, 10, 25, 28, 20, true);
    kabort_ = key(10, 217, 45, 30);
    kok_ = key(125, 217, 45, 30);

    connect(poz_, &qvkey::KeyDown, this, &keybd::kdown);
    connect(decpoz_, &QPushButton::clicked, this, &keybd::decpoz1);
    connect(reset_, &QPushButton::clicked, this, &keybd::Reset);
    connect(incpoz_, &QPushButton::clicked, this, &keybd::incpoz1);
    connect(left_, &QPushButton::clicked, this, &keybd::deckursor);
    connect(right_, &QPushButton::clicked, this, &keybd::inckursor);
    connect(kabort_, &qvkey::MouseDown, this, [this] { leave(false); });
    connect(kabort_, &qvkey::KeyDown, this, &keybd::kdown);
    connect(kok_, &qvkey::MouseDown, this, [this] { leave(true); });

    // The controls open before the window does: each push-key takes its text size from its height.
    poz_->Event_Open();
    kabort_->Event_Open();
    kok_->Event_Open();
    Event_Open();
    // The position is stored when the program ends.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &keybd::Event_Close);
}

keybd::~keybd() = default;

QPushButton* keybd::numk(int i) const {
    if (i < 0 || i > 9) throw OutOfBoundsException("digit key " + std::to_string(i) + " outside 0..9");
    return numk_[i];
}

void keybd::Event_Open() {
    // Centred as on a first start, then moved to the stored left and top, each only when
    // stored, unless that would leave the window off the screens.
    const QPoint centred = centredplace(size());
    keybdpoz w(*this, centred);
    config::getwindowpoz(w);
    setGeometry(QRect(onscreens(w.place, size()) ? w.place : centred, size()));
    for (int i = 0; i < 10; ++i) numk_[i]->setText(QString::number(i));
    poz_->highlight = true;
    poz_->offcolor = 0xFFFFFF;
    kabort_->setcolor(QStringLiteral("red"));
    kabort_->lit = true;
    kok_->lit = true;
    kok_->textsize = 12;
    kabort_->textsize = 12;
    kabort_->setcaption(QStringLiteral("Abort"));
    kok_->setcaption(QStringLiteral("OK"));
    poz_->setcaption(QStringLiteral("00:00:00:00"));
}

void keybd::Event_Activate() {
    kvalid = false;
    cursor = 3;
    poz_->setkursor(cursor);
    poz_->setFocus(Qt::ActiveWindowFocusReason);
}

void keybd::Event_Close() {
    keybdpoz w(*this, geometry().topLeft());
    config::putwindowpoz(w);
}

void keybd::ShowModal() {
    // A window already shown without modality must be hidden for exec() to make it modal.
    if (isVisible() && !isModal()) hide();
    exec();
}

void keybd::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Showing makes the window active; platforms that keep a hidden window as the active one
    // send no second activation, so the show itself starts each use.
    Event_Activate();
}

bool keybd::event(QEvent* e) {
    // An activation that arrives after OK, Return, Abort or Escape has hidden the window (late,
    // on a slow machine) is not a new use: it must not clear the kvalid the caller reads.
    if (e->type() == QEvent::WindowActivate && isVisible()) Event_Activate();
    return QDialog::event(e);
}

void keybd::keyPressEvent(QKeyEvent* e) { kdown(keytext(e)); }

void keybd::closeEvent(QCloseEvent* e) {
    // The user cannot close the keypad; it only hides itself through its keys.
    e->ignore();
}

void keybd::leave(bool valid) {
    kvalid = valid;
    hide();
}

void keybd::inckursor() {
    cursor += 1;
    if (cursor == 2 || cursor == 5 || cursor == 8) cursor += 1;
    if (cursor == 11) cursor = 10;
    poz_->setkursor(cursor);
}

void keybd::deckursor() {
    cursor -= 1;
    if (cursor == -1)
        cursor = 0;
    else if (cursor == 2 || cursor == 5 || cursor == 8)
        cursor -= 1;
    poz_->setkursor(cursor);
}

void keybd::addkey(const QString& text) {
    const QString c = poz_->caption;
    poz_->setcaption(c.left(cursor) + text + c.mid(cursor + 1, 11));
    inckursor();
}

void keybd::incpoz1() { poz_->setcaption(fromlatin1(qvsr::inctcstr(latin1(poz_->caption)))); }

void keybd::decpoz1() { poz_->setcaption(fromlatin1(qvsr::dectcstr(latin1(poz_->caption)))); }

void keybd::Reset() {
    cursor = 0;
    poz_->setkursor(0);
    poz_->setcaption(QStringLiteral("00:00:00:00"));
}

void keybd::kdown(const QString& key) {
    // The first byte of the text: a non-ASCII character starts with a byte above 127.
    const int code = key.isEmpty() ? 0 : key.at(0).unicode() < 128 ? key.at(0).unicode() : 128;
    switch (code) {
    case 13: leave(true); break;
    case 27: leave(false); break;
    case 28: deckursor(); break;
    case 29: inckursor(); break;
    case 30: incpoz1(); break;
    case 31: decpoz1(); break;
    default:
        if (code >= 48 && code <= 57) addkey(key.left(1));
        break;
    }
}
