/*
 * Decides where the ports and track-arm windows open when the platform does not place them itself.
 * platformplaces makes that choice, on X11 by asking the server whether a window manager is alive.
 * Otherwise freeplace tries spots beside the given frames and in the screen's corners, scoring
 * each by the area it would cover. The frames come in two ranks: the main window as it stands must
 * stay clear first, its wide layout and the ports window second.
 */
#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

#include "mainwin.h"
#include "midiio.h"
#include "trackarmf.h"

namespace {

constexpr int gap = 4;  // between two windows

// A window-valued property of an X window, XCB_NONE when it has none.
xcb_window_t windowproperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t a) {
    // The reply is null on an error, for instance when the window no longer exists. It is
    // allocated by xcb and must be freed here on every path.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t v = XCB_NONE;
    // Type, format and length are all checked before the cast, because a property may hold
    // anything; exactly one 32-bit window id is four bytes.
    if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) == 4)
        v = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return v;
}

// A running window manager names its own window on the root window and on that window itself;
// one that has gone leaves only the root's property behind.
bool x11windowmanager() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without the X11 interface nothing can be asked, so placement is left to the platform.
    if (!x11) return true;
    xcb_connection_t* c = x11->connection();
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 means only if it exists: the server then creates no atom, and none at all already
    // proves that no manager has set the property. The length leaves out the terminating zero.
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = a ? a->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(a);
    if (atom == XCB_ATOM_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t check = windowproperty(c, root, atom);
    return check != XCB_NONE && windowproperty(c, check, atom) == check;
}

long long overlap(const QRect& r, const std::vector<QRect>& rects) {
    long long sum = 0;
    for (const QRect& o : rects) {
        const QRect i = r & o;
        // Disjoint rects intersect in an empty one and add 0. The cast comes before the product so
        // that it is computed in 64 bits. Where two rects overlap each other, their common area
        // counts twice.
        sum += static_cast<long long>(i.width()) * i.height();
    }
    return sum;
}

QRect primaryarea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The main window's frame now and at its wide width.
QRect mainframe(const mainwin& m) { return m.frameGeometry(); }
QRect mainwideframe(const mainwin& m) {
    // Moves only the right edge: a width of 200 and a wide width of 500 add 300. In the wide
    // layout the difference is 0, and max keeps the frame from shrinking.
    return m.frameGeometry().adjusted(0, 0, std::max(0, m.widewidth() - m.Width()), 0);
}

}  // namespace

bool platformplaces() {
    const QString p = QGuiApplication::platformName();
    if (p == QLatin1String("xcb")) return x11windowmanager();
    // These show every window straight on the screen, with nothing that places it.
    static const QStringList unplaced = {"offscreen", "minimal", "minimalegl", "linuxfb",
                                         "eglfs",     "vnc",     "vkkhrdisplay"};
    // Any platform not listed, including one unknown here, counts as placing windows itself.
    return !unplaced.contains(p);
}

QPoint freeplace(QSize size, const QRect& area, const std::vector<QRect>& keep,
                 const std::vector<QRect>& spare) {
    std::vector<QPoint> spots;
    for (const auto* rects : {&keep, &spare})
        for (const QRect& r : *rects) {
            // QRect's right() is left + width - 1, hence the + 1: a rect at x 0, 187 wide, has
            // right() 186, and the spot starts at 191.
            spots.emplace_back(r.right() + 1 + gap, r.top());
            spots.emplace_back(r.left(), r.bottom() + 1 + gap);
        }
    spots.push_back(QPoint(area.right() + 1 - size.width(), area.top()));
    spots.push_back(QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height()));
    spots.push_back(QPoint(area.left(), area.bottom() + 1 - size.height()));
    spots.push_back(area.topLeft());
    QPoint best;
    long long bestkeep = -1, bestspare = -1;
    for (QPoint s : spots) {
        // Inside the area; a window larger than the area keeps its top-left corner on it.
        s.setX(std::max(area.left(), std::min(s.x(), area.right() + 1 - size.width())));
        // Clamping can push a spot back over the rect it was meant to avoid, which is why the
        // overlap is measured afterwards.
        s.setY(std::max(area.top(), std::min(s.y(), area.bottom() + 1 - size.height())));
        const QRect r(s, size);
        const long long k = overlap(r, keep), p = overlap(r, spare);
        // Strict comparisons let the earlier spot win a tie. Take a 1000x800 area at 0,0, a keep
        // rect of 187x400 and a spare of 500x400, both at 0,0, and a 300x500 window: the spot at x
        // 191 covers 0 of keep but 120000 of spare, so x 504, covering neither, replaces it, and
        // the later corners cannot.
        if (bestkeep < 0 || k < bestkeep || (k == bestkeep && p < bestspare)) {
            best = s;
            bestkeep = k;
            bestspare = p;
        }
    }
    return best;
}

void placeportswindow() {
    if (platformplaces()) return;
    const mainwin& m = mainwin::instance();
    midiio& ports = midiio::instance();
    ports.move(freeplace(ports.frameGeometry().size(), primaryarea(), {mainframe(m)},
                         {mainwideframe(m)}));
}

void placetrackarmwindow() {
    if (platformplaces()) return;
    const mainwin& m = mainwin::instance();
    trackarmf& t = trackarmf::instance();
    std::vector<QRect> spare = {mainwideframe(m)};
    // existing() may give null, and a hidden ports window takes no room, so it is left out.
    if (midiio* ports = midiio::existing(); ports && ports->isVisible())
        spare.push_back(ports->frameGeometry());
    t.move(freeplace(t.frameGeometry().size(), primaryarea(), {mainframe(m)}, spare));
}
