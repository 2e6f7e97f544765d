#pragma once
// The application object: the application-level menu handlers, the close event and the handler
// of every exception that leaves an event handler.
#include <QApplication>

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);

    // Binds the nine application-level menu handlers by item name.
    void bindmenuhandlers();

    void Event_Close();
    // An exception left an event handler: out-of-bounds errors are reported, every other kind
    // is dropped. The event ends there and the program goes on.
    bool Event_UnhandledException(bool outofbounds);

    bool ViewAdvanced_Action();
    bool ViewMidiPorts_Action();
    bool ViewTrackArm_Action();
    bool HelpManuals_Action();
    bool FileQuit_Action();
    bool RefreshRevision_Action();
    bool FileLoad_Action();
    bool FileSaveAs_Action();
    bool RefreshUPDConfig_Action();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Set while the out-of-bounds message is shown: a burst of bad input opens one box, not
    // one nested box per message.
    bool reporting_ = false;
};
