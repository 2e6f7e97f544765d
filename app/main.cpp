/*
 * Constructs the application before startup, which needs it, then runs events.
 */
#include "app.h"
#include "startup.h"

int main(int argc, char** argv) {
    App app(argc, argv);
    startup(app, QCoreApplication::applicationDirPath());
    return app.exec();
}
