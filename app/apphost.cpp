/*
 * Carries the engine's calls to the windows and dialogs, converting between its byte strings and
 * Qt's text. Most calls go straight through, but the progress count and bar are stored first and
 * drawn by one queued call. Plain text is read as Latin-1, while paths and messages that may hold
 * one use the file system's encoding in both directions.
 */
#include "apphost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "led8h.h"
#include "mainwin.h"
#include "midiio.h"
#include "msgbox.h"
#include "trackarmf.h"

namespace {
mainwin& mw() { return mainwin::instance(); }
midiio& ports() { return midiio::instance(); }
// Latin-1 maps each byte to one character, so no byte value can fail to convert.
QString text(const std::string& s) { return QString::fromLatin1(s); }
// Paths, and messages that carry one, are in the file system's encoding.
QString pathtext(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }
}  // namespace

// Sending comes first. Both calls get the same block by reference, so fwsent sees it as outlong
// leaves it.
void apphost::outlong(MemoryBlock& mb) {
    ports().outlong(mb);
    mw().fwsent(mb);
}

bool apphost::eListin_visible() { return ports().eListin_visible(); }
void apphost::eListin_insertrow0(const std::string& line) { ports().eListin_insertrow0(line); }

bool apphost::mtcbox_visible() { return ports().mtcbox_visible(); }
int apphost::allmtc_listindex() { return ports().allmtc_listindex(); }
bool apphost::mtccapture_value() { return ports().mtccapture_value(); }
void apphost::mtcstr_settext(int index, const std::string& t) { ports().mtcstr_settext(index, t); }
void apphost::pointerr(int received, int expected) { ports().pointerr(received, expected); }
void apphost::Frmerr() { ports().Frmerr(); }
void apphost::Secerr() { ports().Secerr(); }

void apphost::corerev_setcaption(const std::string& t) { mw().corerev_setcaption(t); }
void apphost::mainrev_setcaption(const std::string& t) { mw().mainrev_setcaption(t); }
void apphost::setfrqrev(bool on) { mw().setfrqrev(on); }
void apphost::Setrev0() { mw().Setrev0(); }
void apphost::Setrev2() { mw().Setrev2(); }
void apphost::gpin_display(uint8_t bits) { mw().gpin()->display(bits); }
ConfigBlock& apphost::Uconfig() { return mw().Uconfig; }
ConfigBlock& apphost::iconfig() { return mw().iconfig; }
ConfigBlock& apphost::mconfig() { return mw().mconfig; }
void apphost::updconf() { mw().updconf(); }
void apphost::updpoz(const std::string& tc) { mw().updpoz(tc); }
std::string apphost::mpoz_caption() { return mw().mpoz_caption(); }

int apphost::pb1_maximum() { return mw().pb1()->maximum(); }
// Only the newest value is kept: 1, 2 and 3 set within one event give a single setValue(3).
void apphost::pb1_setvalue(int v) {
    pb1value_ = v;
    showprogress();
}
void apphost::Downcount_settext(const std::string& t) {
    downcount_ = t;
    showprogress();
}

void apphost::showprogress() {
    // A queued call reads the stored values when it runs, so it picks up this change too and a
    // second one would be redundant.
    if (progressqueued_) return;
    progressqueued_ = true;
    // The queued connection defers the lambda until control returns to the event loop, even when
    // the caller is already on the GUI thread. A direct call would repaint in the middle of the
    // engine's work.
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            progressqueued_ = false;
            if (downcount_) mw().Downcount()->setText(text(*downcount_));
            if (pb1value_) mw().pb1()->setValue(*pb1value_);
            // Emptied so that a later run with only a new count leaves the bar alone, and the
            // other way round.
            downcount_.reset();
            pb1value_.reset();
        },
        Qt::QueuedConnection);
}
void apphost::KReset_setenabled(bool on) { mw().KReset()->setEnabled(on); }
void apphost::Flagfinished() { mw().Flagfinished(); }
void apphost::Desc_deleteallrows() { mw().Desc()->clear(); }
// Rows and messages may carry file paths.
void apphost::Desc_addrow(const std::string& t) { mw().Desc()->addItem(pathtext(t)); }

std::string apphost::Mmccmd(MemoryBlock& mb) { return trackarmf::instance().Mmccmd(mb); }
std::string apphost::Mmctally(MemoryBlock& mb) { return trackarmf::instance().Mmctally(mb); }

// The leading :: is needed: inside the class the plain name finds this member, which takes a
// std::string, and hides the free function.
void apphost::msgbox(const std::string& t) { ::msgbox(pathtext(t)); }

std::string apphost::openfiledialog(const std::string& title, const std::string& startfolder,
                                    const std::string& filtername, const std::string& extension) {
    // Builds the dialog's pattern: "Text" and "txt" give "Text (*.txt)". Passing both to one arg()
    // call keeps a % in the first from being taken as a placeholder.
    const QString filter = QStringLiteral("%1 (*.%2)").arg(text(filtername), text(extension));
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), text(title),
                                                        pathtext(startfolder), filter);
    // A cancelled dialog gives a null QString, which comes back to the engine as an empty string,
    // so callers must test for that.
    return QFile::encodeName(chosen).toStdString();
}

void apphost::opendocument(const std::string& path) {
    // Kept as text for the error message as well; fromLocalFile takes it as a path, so a # in a
    // folder name does not start a URL fragment.
    const QString file = pathtext(path);
    // False when no application could be started for it (no viewer, no launcher).
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ::msgbox(QStringLiteral("Couldn't open the manual: ") + file);
}
