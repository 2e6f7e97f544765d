#pragma once
// main() for a Qt Test class: widgets offscreen (set by CTest), non-native dialogs.
#include <QApplication>
#include <QtTest>

#define TRACKARM_TEST_MAIN(TestClass)                                 \
    int main(int argc, char** argv) {                                 \
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);  \
        QApplication app(argc, argv);                                 \
        TestClass tc;                                                 \
        return QTest::qExec(&tc, argc, argv);                         \
    }
