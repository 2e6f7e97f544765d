// Record-key panel: layout, keys and events, and the messages built from its bitmap.
#include <QSignalSpy>

#include "hexbytes.h"
#include "qtestmain.h"
#include "recpanelkeys.h"

namespace {

// The 9-pin builders' results are handled as std::string; copying into bytes first lets
// testbytes::hex print values above 7F correctly.
std::string hex(const std::string& s) {
    return testbytes::hex(std::vector<uint8_t>(s.begin(), s.end()));
}

// Ten elements in hex. Element 0 holds the auxiliary keys from bit 0 (A1) to bit 6 (I); elements 1
// to 3 hold the tracks, eight to an element with the lowest track in bit 0.
std::string bitmap(const recpanel& p) {
    return testbytes::hex(std::vector<uint8_t>(p.reccmd.begin(), p.reccmd.end()));
}

}  // namespace

// Each test builds its own panel, so no state passes between them. Key presses, the readers of
// received data and direct writes to reccmd all end in the same ten-element bitmap, from which the
// lights and both kinds of message are derived. Several tests rely on bitmap and lights being
// separate: a change to one shows in the other only after a refresh.
class TestRecpanel : public QObject {
    Q_OBJECT

    // A panel the size of the track-arm window's two, opened and shown.
    std::unique_ptr<recpanel> panel(bool showarec = true, bool showonoff = true) {
        auto p = std::make_unique<recpanel>();
        p->setGeometry(0, 20, 228, 116);
        // Both row flags and the geometry are set before Event_Open(), so the keys are laid out
        // for the rows wanted.
        p->showarec = showarec;
        p->showonoff = showonoff;
        p->Event_Open();
        p->show();
        return p;
    }

private slots:
    void opensWithItsKeys() {
        auto p = panel();
        QCOMPARE(p->ArmAll()->caption, QString("Arm All"));
        QCOMPARE(p->Editoff()->caption, QString("Edit Off"));
        QCOMPARE(p->editon()->caption, QString("Edit On"));
        const char* aux[] = {"A1", "A2", "A3", "A4", "V", "A", "I"};
        for (int i = 0; i < 7; ++i) QCOMPARE(p->areck(i)->caption, QString(aux[i]));
        for (int i = 0; i < 24; ++i) QCOMPARE(p->qvk(i)->caption, QString::number(i + 1));
        QVERIFY(p->Editoff()->lit);
        QVERIFY(!p->editon()->lit);
        QVERIFY(!p->ArmAll()->lit);
        QVERIFY(!p->editonf);
        QCOMPARE(p->qvk(0)->litcolor, QRgb(0xFF0000));
        QCOMPARE(p->ArmAll()->litcolor, QRgb(0xFF0000));
        QCOMPARE(p->Editoff()->litcolor, QRgb(0x80FF80));
        QCOMPARE(p->Editoff()->TextLitcolor, QRgb(0x000000));
        // Text size follows key height as h * 4 / 7 in whole numbers: 20 * 4 / 7 is 11.
        QCOMPARE(p->qvk(0)->textsize, 11);
    }

    void layout_data() {
        QTest::addColumn<bool>("showarec");
        QTest::addColumn<bool>("showonoff");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("auxtop");
        QTest::addColumn<int>("tracktop");
        // The heights fit four-pixel gaps in a panel of 116: (116 + 4) / 5 rows - 4 is 20, with 4
        // rows it is 26 and with 3 rows 36. A hidden row gives up its space and the rows below
        // move up.
        QTest::newRow("both rows") << true << true << 20 << 24 << 48;
        QTest::newRow("no auxiliary row") << false << true << 26 << 30 << 30;
        QTest::newRow("no edit row") << true << false << 26 << 0 << 30;
        QTest::newRow("neither row") << false << false << 36 << 0 << 0;
    }
    void layout() {
        QFETCH(bool, showarec);
        QFETCH(bool, showonoff);
        QFETCH(int, h);
        QFETCH(int, auxtop);
        QFETCH(int, tracktop);
        auto p = panel(showarec, showonoff);
        // Eight columns share the width of 228: (228 + 4) / 8 is a pitch of 29, less the gap of 4
        // leaves 25.
        const int w = 25, pitch = 29, q = h + 4;
        // The three upper keys span two columns and the gap between them, 2 * 25 + 4 = 54, and
        // start at columns 0, 3 and 6.
        QCOMPARE(p->ArmAll()->geometry(), QRect(0, 0, 2 * w + 4, h));
        QCOMPARE(p->Editoff()->geometry(), QRect(3 * pitch, 0, 2 * w + 4, h));
        QCOMPARE(p->editon()->geometry(), QRect(6 * pitch, 0, 2 * w + 4, h));
        for (qvkey* k : {p->ArmAll(), p->Editoff(), p->editon()}) QCOMPARE(k->isVisible(), showonoff);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(p->areck(i)->geometry(), QRect(pitch * i, auxtop, w, h));
            // Hidden auxiliary keys still get a geometry, which is why the rows without them also
            // list an auxtop.
            QCOMPARE(p->areck(i)->isVisible(), showarec);
        }
        for (int i = 0; i < 24; ++i) {
            // Eight keys to a row. With both rows shown, track 24 (i = 23) is column 7 of row 2,
            // at x 203 and y 96, so it ends exactly at the panel's 228 by 116.
            QCOMPARE(p->qvk(i)->geometry(), QRect(pitch * (i % 8), tracktop + q * (i / 8), w, h));
            QVERIFY(p->qvk(i)->isVisible());
            QCOMPARE(p->qvk(i)->textsize, h * 4 / 7);
        }
    }

    void designSize() {
        recpanel p;
        p.Event_Open();
        // No geometry was set, so Event_Open() supplies its own. The key size follows by the same
        // division: (352 + 4) / 8 - 4 = 40 and (133 + 4) / 5 - 4 = 23, remainders dropped.
        QCOMPARE(p.geometry(), QRect(32, 32, 352, 133));
        QCOMPARE(p.qvk(0)->size(), QSize(40, 23));
    }

    void trackAndAuxiliaryKeys_data() {
        QTest::addColumn<bool>("aux");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("bits");
        QTest::newRow("track 1") << false << 0 << "00 01 00 00 00 00 00 00 00 00";
        QTest::newRow("track 8") << false << 7 << "00 80 00 00 00 00 00 00 00 00";
        QTest::newRow("track 9") << false << 8 << "00 00 01 00 00 00 00 00 00 00";
        // Track index i goes to element 1 + i / 8, bit i % 8: index 23 is element 3, bit 7, which
        // is 80.
        QTest::newRow("track 24") << false << 23 << "00 00 00 80 00 00 00 00 00 00";
        QTest::newRow("A1") << true << 0 << "01 00 00 00 00 00 00 00 00 00";
        QTest::newRow("V") << true << 4 << "10 00 00 00 00 00 00 00 00 00";
        QTest::newRow("A") << true << 5 << "20 00 00 00 00 00 00 00 00 00";
    }
    void trackAndAuxiliaryKeys() {
        QFETCH(bool, aux);
        QFETCH(int, index);
        QFETCH(QString, bits);
        auto p = panel();
        QSignalSpy keys(p.get(), &recpanel::newkey);
        qvkey* k = aux ? p->areck(index) : p->qvk(index);
        press(k);
        QCOMPARE(QString::fromStdString(bitmap(*p)), bits);
        QVERIFY(k->lit);
        QCOMPARE(keys.count(), 1);
        // The signal carries the panel it came from, so a receiver connected to several panels can
        // tell them apart.
        QCOMPARE(keys.at(0).at(0).value<recpanel*>(), p.get());
        // The keys toggle: the second press clears the bit and the light and raises newkey again.
        press(k);
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("00 00 00 00 00 00 00 00 00 00"));
        QVERIFY(!k->lit);
        QCOMPARE(keys.count(), 2);
    }

    void keyIChangesNothingButShowsBit6() {
        auto p = panel();
        QSignalSpy keys(p.get(), &recpanel::newkey);
        press(p->areck(6));
        QCOMPARE(keys.count(), 0);
        QVERIFY(!p->areck(6)->lit);
        QCOMPARE(p->reccmd[0], uint8_t(0));
        press(p->ArmAll());
        QVERIFY(p->areck(6)->lit);
    }

    void armAll() {
        auto p = panel();
        QSignalSpy keys(p.get(), &recpanel::newkey);
        press(p->ArmAll());
        QVERIFY(p->ArmAll()->lit);
        // Nine elements are filled and the tenth is left at 00. The same limit of nine returns
        // when the panel is resized and in setreccmd().
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("FF FF FF FF FF FF FF FF FF 00"));
        QCOMPARE(lights(*p), QString(24, '1') + " 1111111");
        // One event for the whole change, not one for each key.
        QCOMPARE(keys.count(), 1);

        // A track pressed under Arm All goes dark; Arm All keeps its own light.
        press(p->qvk(2));
        QVERIFY(!p->qvk(2)->lit);
        QVERIFY(p->ArmAll()->lit);
        // Track 3 is bit 2 of element 1, and FF without 04 is FB.
        QCOMPARE(p->reccmd[1], uint8_t(0xFB));

        // Arm All goes by its own light, not by the tracks: with track 3 already dark, this press
        // still clears everything instead of filling the gap.
        press(p->ArmAll());
        QVERIFY(!p->ArmAll()->lit);
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("00 00 00 00 00 00 00 00 00 00"));
        QCOMPARE(lights(*p), QString(24, '0') + " 0000000");
        QCOMPARE(keys.count(), 3);
    }

    void editKeys() {
        auto p = panel();
        QSignalSpy on(p.get(), &recpanel::newediton);
        QSignalSpy off(p.get(), &recpanel::neweditoff);
        press(p->Editoff());  // already off: raised all the same
        QCOMPARE(off.count(), 1);
        press(p->editon());
        QVERIFY(p->editonf);
        QVERIFY(p->editon()->lit);
        QVERIFY(!p->Editoff()->lit);
        QCOMPARE(on.count(), 1);
        // Edittally() sets flag and lights without raising an event, so the total stays at the two
        // raised by the presses.
        p->Edittally(false);
        QVERIFY(!p->editonf);
        QVERIFY(!p->editon()->lit);
        QVERIFY(p->Editoff()->lit);
        QCOMPARE(on.count() + off.count(), 2);
    }

    void resizingClearsBitmapButKeepsLights() {
        auto p = panel();
        press(p->ArmAll());
        // A marker in the tenth element, to show that resizing clears only the first nine.
        p->reccmd[9] = 0x55;
        p->setwh(352, 133);
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("00 00 00 00 00 00 00 00 00 55"));
        QCOMPARE(lights(*p), QString(24, '1') + " 1111111");
        QCOMPARE(p->qvk(0)->size(), QSize(40, 23));
        // updrectally() brings the lights back in line with the bitmap; until it runs they show
        // the state from before the resize.
        p->updrectally();
        QCOMPARE(lights(*p), QString(24, '0') + " 0000000");
        p->reccmd[1] = 1;
        p->setwidth(228);
        QCOMPARE(p->reccmd[1], uint8_t(0));
        p->reccmd[1] = 1;
        p->setheight(116);
        QCOMPARE(p->reccmd[1], uint8_t(0));
        // Both single-dimension setters have run by now, so the keys are back at the size for 228
        // by 116.
        QCOMPARE(p->qvk(0)->size(), QSize(25, 20));
    }

    // The MMC command and response for a table of key presses.
    void mmcForms_data() {
        QTest::addColumn<QList<int>>("tracks");  // track key indexes pressed
        QTest::addColumn<QList<int>>("aux");     // auxiliary key indexes pressed
        QTest::addColumn<bool>("armall");
        QTest::addColumn<bool>("editon");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("response");
        using L = QList<int>;
        QTest::newRow("nothing armed") << L{} << L{} << false << false
            << "F0 7F 7F 06 40 07 4F 05 00 00 00 00 00 F7" << "F0 7F 7F 07 4F 05 00 00 00 00 00 F7";
        QTest::newRow("track 1") << L{0} << L{} << false << false
            << "F0 7F 7F 06 40 07 4F 05 20 00 00 00 00 F7" << "F0 7F 7F 07 4F 05 20 00 00 00 00 F7";
        // MMC data bytes hold seven bits, and the tracks start at bit 5 of the first one. Track
        // index 7 is therefore bit 12 overall: byte 1, bit 5, which is 20. Edit On turns 4F into
        // 4E in the response while the command keeps 4F.
        QTest::newRow("track 8") << L{7} << L{} << false << true
            << "F0 7F 7F 06 40 07 4F 05 00 20 00 00 00 F7" << "F0 7F 7F 07 4E 05 00 20 00 00 00 F7";
        QTest::newRow("track 9") << L{8} << L{} << false << false
            << "F0 7F 7F 06 40 07 4F 05 00 40 00 00 00 F7" << "F0 7F 7F 07 4F 05 00 40 00 00 00 F7";
        QTest::newRow("track 24") << L{23} << L{} << false << false
            << "F0 7F 7F 06 40 07 4F 05 00 00 00 00 01 F7" << "F0 7F 7F 07 4F 05 00 00 00 00 01 F7";
        // The group crosses a byte border: tracks 1 and 2 are 20 + 40 in the first byte, track 3
        // is bit 0 of the second.
        QTest::newRow("tracks 1 2 3") << L{0, 1, 2} << L{} << false << false
            << "F0 7F 7F 06 40 07 4F 05 60 01 00 00 00 F7" << "F0 7F 7F 07 4F 05 60 01 00 00 00 F7";
        QTest::newRow("A1") << L{} << L{0} << false << false
            << "F0 7F 7F 06 40 07 4F 05 08 00 00 00 00 F7" << "F0 7F 7F 07 4F 05 08 00 00 00 00 F7";
        QTest::newRow("A2") << L{} << L{1} << false << false
            << "F0 7F 7F 06 40 07 4F 05 10 00 00 00 00 F7" << "F0 7F 7F 07 4F 05 10 00 00 00 00 F7";
        QTest::newRow("A3") << L{} << L{2} << false << false
            << "F0 7F 7F 06 40 07 4F 05 04 00 00 00 00 F7" << "F0 7F 7F 07 4F 05 04 00 00 00 00 F7";
        QTest::newRow("V") << L{} << L{4} << false << false
            << "F0 7F 7F 06 40 07 4F 05 01 00 00 00 00 F7" << "F0 7F 7F 07 4F 05 01 00 00 00 00 F7";
        QTest::newRow("A4 and A are not carried") << L{} << L{3, 5} << false << false
            << "F0 7F 7F 06 40 07 4F 05 00 00 00 00 00 F7" << "F0 7F 7F 07 4F 05 00 00 00 00 00 F7";
        // 7D is 7F without 02, the one bit in the first byte that no key fills. The last byte
        // carries track 24 alone, hence 01.
        QTest::newRow("Arm All, Edit On") << L{} << L{} << true << true
            << "F0 7F 7F 06 40 07 4F 05 7D 7F 7F 7F 01 F7" << "F0 7F 7F 07 4E 05 7D 7F 7F 7F 01 F7";
    }
    void mmcForms() {
        QFETCH(QList<int>, tracks);
        QFETCH(QList<int>, aux);
        QFETCH(bool, armall);
        QFETCH(bool, editon);
        QFETCH(QString, command);
        QFETCH(QString, response);
        auto p = panel();
        QSignalSpy keys(p.get(), &recpanel::newkey);
        for (int t : tracks) press(p->qvk(t));
        for (int a : aux) press(p->areck(a));
        if (armall) press(p->ArmAll());
        if (editon) press(p->editon());
        // Every track, auxiliary and Arm All press raises newkey once; the Edit On press does not
        // count here, as it has its own event.
        QCOMPARE(keys.count(), int(tracks.size() + aux.size()) + (armall ? 1 : 0));
        QCOMPARE(QString::fromStdString(testbytes::hex(p->buildmidicmd())), command);
        QCOMPARE(QString::fromStdString(testbytes::hex(p->buildmiditally())), response);
    }

    void ninePinForms_data() {
        QTest::addColumn<QString>("bits");  // elements 0 to 9
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<int>("t");
        QTest::addColumn<QString>("tally");
        QTest::newRow("nothing armed") << "00 00 00 00 00 00 00 00 00 00" << "44 30 00 00 00 00 74"
                                       << 0x04 << "74 30 00 00 00 00";
        // The command's last byte is the low byte of the sum of those before it: 44 + 30 + 01 =
        // 75. In t the high digit is the first element and the low digit the count, so 12 asks for
        // two elements from element 1. The tally repeats the count in its first byte, 72, and has
        // no sum.
        QTest::newRow("track 1") << "00 01 00 00 00 00 00 00 00 00" << "44 30 00 01 00 00 75" << 0x12
                                 << "72 30 01 00";
        QTest::newRow("Arm All") << "FF FF FF FF FF FF FF FF FF 00" << "44 30 FF FF FF FF 70" << 0x00
                                 << "70 30";
        // The sum is 11E, of which 1E is kept. 64 asks for four elements from element 6, so the
        // tally reaches the tenth element.
        QTest::newRow("last elements") << "11 22 33 44 55 66 77 88 99 AA" << "44 30 11 22 33 44 1E"
                                       << 0x64 << "74 30 77 88 99 AA";
    }
    void ninePinForms() {
        QFETCH(QString, bits);
        QFETCH(QString, cmd);
        QFETCH(int, t);
        QFETCH(QString, tally);
        recpanel p;
        p.Event_Open();
        // Written directly, so the lights are out of step; that is harmless here because the
        // builders' output is all that is compared.
        p.reccmd = testbytes::parse(bits.toStdString());
        QCOMPARE(QString::fromStdString(hex(p.buildcmd())), cmd);
        QCOMPARE(QString::fromStdString(hex(p.buildrectally(uint8_t(t)))), tally);
    }

    void ninePinReaders() {
        auto p = panel();
        QSignalSpy tallies(p.get(), &recpanel::newtally);
        // The low digit of the first byte is the count. Four elements are copied from behind the
        // two header bytes, and the closing sum is not stored.
        p->parsereccmd(testbytes::parse("44 30 11 22 33 44 1E"));
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("11 22 33 44 00 00 00 00 00 00"));
        // One key per element: 11 has bit 0 (A1), 22 bit 1 (track 2), 33 bit 0 (track 9) and 44
        // bit 2 (track 19, index 18).
        QVERIFY(p->areck(0)->lit && p->qvk(1)->lit && p->qvk(8)->lit && p->qvk(18)->lit);

        // A count nibble of 0 copies nothing and still refreshes the lights.
        p->reccmd[1] = 0;
        p->parsereccmd(testbytes::parse("40 30"));
        QVERIFY(!p->qvk(1)->lit);

        p->parserectally(testbytes::parse("72 30 05 06"));
        // Only the two elements received are replaced; 33 and 44 remain from the command before.
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("05 06 33 44 00 00 00 00 00 00"));
        QVERIFY(p->qvk(1)->lit && p->qvk(2)->lit);

        // Unchanged elements: no refresh (a light set by hand stays).
        p->qvk(23)->setlit(true);
        p->parserectally(testbytes::parse("72 30 05 06"));
        QVERIFY(p->qvk(23)->lit);

        // Takes bare elements without a header and stops at nine even when the count says 12, so
        // the tenth stays 00.
        p->setreccmd(testbytes::parse("01 02 03 04 05 06 07 08 09 0A 0B 0C"), 12);
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("01 02 03 04 05 06 07 08 09 00"));
        QVERIFY(!p->qvk(23)->lit);
        p->setreccmd(testbytes::parse("AA AA AA"), 3);
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("AA AA AA 04 05 06 07 08 09 00"));
        p->qvk(23)->setlit(true);
        // With a count of 0 the bitmap stays as it is but the lights are still refreshed, so the
        // light set by hand goes out. parserectally() differs: it refreshes only on a change.
        p->setreccmd({}, 0);
        QVERIFY(!p->qvk(23)->lit);
        QCOMPARE(tallies.count(), 0);
    }

    // Counts past the bitmap or the data end with an out-of-bounds error; what was copied stays.
    void ninePinReadersOutOfBounds() {
        auto p = panel();
        // The count says four elements but two are present. Both are stored before the error,
        // which comes ahead of the refresh, so A1 stays dark although its bit is set.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p->parsereccmd(testbytes::parse("44 30 11 22")));
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("11 22 00 00 00 00 00 00 00 00"));
        QVERIFY(!p->areck(0)->lit);  // not refreshed
        std::vector<uint8_t> big(14, 0x33);
        // The data is long enough for 12 elements, two header bytes and twelve more, so here it is
        // the ten-element bitmap that runs out, after all ten were written.
        big[0] = 0x4C;  // 12 elements
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p->parserectally(big));
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("33 33 33 33 33 33 33 33 33 33"));
        // Three elements from element 9: the first exists, the next is past the end.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p->buildrectally(0x93));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p->setreccmd({1, 2}, 5));
        // Even the count must be read from the first byte, so empty data is an error and not a
        // count of 0.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p->parsereccmd({}));
    }

    void parserecmb() {
        auto p = panel();
        QSignalSpy tallies(p.get(), &recpanel::newtally);
        // The first four bytes equal the empty bitmap, so there is no event; 55 and 66 lie beyond
        // what is compared.
        p->parserecmb(testbytes::mb("00 00 00 00 55 66"));
        QCOMPARE(tallies.count(), 0);
        // Four bytes go to elements 0 to 3 whatever the length of the block. Unlike the 9-pin
        // readers, a change here raises newtally.
        p->parserecmb(testbytes::mb("17 00 00 80 55 66 77 88 99 AA BB CC DD EE FF 11"));
        QCOMPARE(tallies.count(), 1);
        QCOMPARE(QString::fromStdString(bitmap(*p)), QString("17 00 00 80 00 00 00 00 00 00"));
        // 17 is bits 0, 1, 2 and 4: A1, A2, A3 and V. 80 in element 3 is track 24.
        QCOMPARE(lights(*p), QString(23, '0') + "1 1110100");
        p->parserecmb(testbytes::mb("17 00 00 80 00 00"));
        QCOMPARE(tallies.count(), 1);
        // The block must hold at least four bytes; three raise the error even though they are all
        // zero.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p->parserecmb(testbytes::mb("00 00 00")));
    }
};

WIDGET_TEST_MAIN(TestRecpanel)
#include "test_recpanel.moc"
