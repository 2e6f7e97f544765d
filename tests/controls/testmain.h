#pragma once
// main() of a control test: a QApplication without native dialogs, then the Qt Test class.
#include <QApplication>
#include <QtTest>

#define CONTROLS_TEST_MAIN(TestClass)                                  \
    int main(int argc, char** argv) {                                  \
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);   \
        QApplication app(argc, argv);                                  \
        TestClass t;                                                   \
        return QTest::qExec(&t, argc, argv);                           \
    }
