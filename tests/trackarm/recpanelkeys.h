#pragma once
// The record-key panel's keys as the tests press and read them.
#include <QString>
#include <QtTest>

#include "qvkey.h"
#include "recpanel.h"

inline void press(qvkey* k) { QTest::mouseClick(k, Qt::LeftButton); }

// Lights of the 24 track keys, then the 7 auxiliary keys: "1" lit, "0" dark.
inline QString lights(const recpanel& p) {
    QString s;
    for (int i = 0; i < recpanel::tracks; ++i) s += p.qvk(i)->lit ? '1' : '0';
    s += ' ';
    for (int i = 0; i < recpanel::auxkeys; ++i) s += p.areck(i)->lit ? '1' : '0';
    return s;
}
