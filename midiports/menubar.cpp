/*
 * Holds the one bar handed to the windows, without owning it, and substitutes a do-nothing bar
 * while there is none.
 */
#include "menubar.h"

namespace {

class nobar : public menubar {
public:
    void install(QMainWindow*) override {}
    void bindwindow(QWidget*, const QString&, handler) override {}
};

menubar* handed = nullptr;

}  // namespace

void setmenubar(menubar* bar) { handed = bar; }

menubar& appmenubar() {
    static nobar none;
    return handed ? *handed : none;
}
