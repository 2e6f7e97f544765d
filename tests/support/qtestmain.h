#pragma once
// main() of a widget test: a QApplication without native dialogs (offscreen, set by CTest),
// then the Qt Test class.
#include <QApplication>
#include <QtTest>

#define WIDGET_TEST_MAIN(TestClass)                                    \
    int main(int argc, char** argv) {                                  \
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);   \
        QApplication app(argc, argv);                                  \
        TestClass t;                                                   \
        return QTest::qExec(&t, argc, argv);                           \
    }
