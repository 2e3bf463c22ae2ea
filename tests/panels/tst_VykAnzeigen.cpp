/*
 * Tests the VykAnzeigen key pad dialog: its fixed layout of 36 buttons in three rows (plain,
 * Shift, Ctrl) of twelve keys, and the command texts each button or key sends, as recorded by
 * TestUmgebung::Befehlstexte. It also checks that only F11 closes the pad. A local Hauptfenster
 * subclass registers itself as Hauptfenster::Instanz for its lifetime and counts
 * FokusGeneralNothalt calls, which the key tests compare per press. Each test builds its
 * environment and then the pad on the stack, so the pad is destroyed first.
 */
#include "FensterPruefung.h"
#include "TestUmgebung.h"
#include "VykAnzeigen.h"
#include "seams/Hauptfenster.h"
#include "platform/Schriften.h"
#include "state/VykDaten.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Counts the focus returns to the main window's general stop.
struct Fenster : Hauptfenster {
    // Incremented on every FokusGeneralNothalt call, including presses of a modifier alone.
    int fokus = 0;
    // Registration lasts exactly as long as the object, so Instanz is set while the pad is alive
    // and cleared when the test returns.
    Fenster() { Hauptfenster::Instanz = this; }
    ~Fenster() override { Hauptfenster::Instanz = nullptr; }
    // Grants every right, so no rights check stops a key.
    bool BedienrechtPruefen(int) override { return true; }
    void FokusGeneralNothalt() override { ++fokus; }
    void MelderTestModusSetzen() override {}
    void BetriebKnopfFreigeben(bool) override {}
    void VykDatenGueltigSetzen() override {}
};

} // namespace

class tst_VykAnzeigen : public QObject
{
    Q_OBJECT
private slots:
    void form()
    {
        TestUmgebung u;
        VykAnzeigen pad;
        QCOMPARE(pad.objectName(), QString("VykAnzeigen"));
        QCOMPARE(pad.windowTitle(), QString("Vyk - Anzeigen"));
        QCOMPARE(pad.size(), QSize(1005, 310));
        QCOMPARE(pad.pos(), QPoint(10, 455));
        const QStringList reihen = {"", "Shift", "Ctrl"};
        const int ys[] = {48, 138, 228};
        for (int r = 0; r < 3; ++r)
            for (int k = 1; k <= 12; ++k) {
                auto* b = pad.findChild<QPushButton*>(QString("pushButton%1F%2").arg(reihen[r]).arg(k));
                QVERIFY(b);
                // Key k of row r sits at x = 38 + 80·(k−1): F12 starts at 918 and ends at 998,
                // inside the 1005-wide dialog.
                QCOMPARE(b->geometry(), QRect(38 + 80 * (k - 1), ys[r], 80, 80));
            }
        QCOMPARE(pad.ui.pushButtonF9->text(), QString::fromUtf8("noch \nfahrende \nZüge"));
        QCOMPARE(pad.ui.pushButtonF11->text(), QString("Fenster\nschliessen"));
        QCOMPARE(pad.ui.pushButtonShiftF1->text(), QString::fromUtf8("Meßstrecken"));
        QCOMPARE(pad.ui.pushButtonCtrlF10->text(), QString("von-\nnach \nFSTR"));
        QCOMPARE(pad.ui.textLabelF9_2->text(), QString("F11"));
        QCOMPARE(pad.ui.textLabelF10_2->text(), QString("F12"));
        QCOMPARE(pad.ui.textLabel1_11_2_2->text(), QString("Strg +"));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QStringList>("texte");
        const QStringList keine;
        for (int k = 1; k <= 10; ++k) {
            // F k sends ^(58+k), Shift F k ^(83+k) and Ctrl F k ^(93+k); F3, for example, sends
            // ^61.
            QTest::addRow("F%d", k) << QString("pushButtonF%1").arg(k) << QStringList{QString("^%1").arg(58 + k)};
            QTest::addRow("Shift F%d", k) << QString("pushButtonShiftF%1").arg(k) << QStringList{QString("^%1").arg(83 + k)};
            QTest::addRow("Ctrl F%d", k) << QString("pushButtonCtrlF%1").arg(k) << QStringList{QString("^%1").arg(93 + k)};
        }
        // These five buttons send nothing when clicked; plain F11 closes the pad and is tested in
        // closeButton.
        for (const char* k : {"pushButtonF12", "pushButtonShiftF11", "pushButtonShiftF12", "pushButtonCtrlF11", "pushButtonCtrlF12"})
            QTest::newRow(k) << k << keine;
    }
    void buttons()
    {
        QFETCH(QString, knopf);
        QFETCH(QStringList, texte);
        TestUmgebung u;
        VykAnzeigen pad;
        pad.show();
        pad.findChild<QPushButton*>(knopf)->click();
        // Each click sends exactly the listed texts and leaves the pad open.
        QCOMPARE(TestUmgebung::Befehlstexte(), texte);
        QVERIFY(pad.isVisible());
    }

    void keys_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("mod");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<bool>("offen");
        const int keine = int(Qt::NoModifier), shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier);
        const QStringList nichts;
        QTest::newRow("F1") << int(Qt::Key_F1) << keine << QStringList{"^59"} << true;
        QTest::newRow("Shift F1") << int(Qt::Key_F1) << shift << QStringList{"^84"} << true;
        QTest::newRow("Ctrl F1") << int(Qt::Key_F1) << ctrl << QStringList{"^94"} << true;
        QTest::newRow("F10") << int(Qt::Key_F10) << keine << QStringList{"^68"} << true;
        // F12 sends the same text as F10. Shift and Ctrl with F11 or F12 send the F10 text of
        // their row, 83 + 10 = 93 and 93 + 10 = 103.
        QTest::newRow("F12 as F10") << int(Qt::Key_F12) << keine << QStringList{"^68"} << true;
        QTest::newRow("Shift F11") << int(Qt::Key_F11) << shift << QStringList{"^93"} << true;
        QTest::newRow("Shift F12") << int(Qt::Key_F12) << shift << QStringList{"^93"} << true;
        QTest::newRow("Ctrl F11") << int(Qt::Key_F11) << ctrl << QStringList{"^103"} << true;
        QTest::newRow("Ctrl F12") << int(Qt::Key_F12) << ctrl << QStringList{"^103"} << true;
        QTest::newRow("F11 closes") << int(Qt::Key_F11) << keine << nichts << false;
        QTest::newRow("Escape does not close") << int(Qt::Key_Escape) << keine << nichts << true;
        QTest::newRow("Home") << int(Qt::Key_Home) << keine << QStringList{"^71"} << true;
        QTest::newRow("End") << int(Qt::Key_End) << keine << QStringList{"^79"} << true;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << keine << QStringList{"^73"} << true;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << keine << QStringList{"^81"} << true;
        // Home, End, PageUp and PageDown send only without a modifier.
        QTest::newRow("Shift Home") << int(Qt::Key_Home) << shift << nichts << true;
        QTest::newRow("Ctrl Home") << int(Qt::Key_Home) << ctrl << nichts << true;
        // Ctrl and Shift together send the plain F1 text.
        QTest::newRow("Ctrl Shift F1") << int(Qt::Key_F1) << (ctrl | shift) << QStringList{"^59"} << true;
        QTest::newRow("Ctrl B") << int(Qt::Key_B) << ctrl << QStringList{"^2"} << true;
        QTest::newRow("Ctrl F") << int(Qt::Key_F) << ctrl << QStringList{"^6"} << true;
        QTest::newRow("Ctrl R") << int(Qt::Key_R) << ctrl << QStringList{"^18"} << true;
        QTest::newRow("Ctrl S") << int(Qt::Key_S) << ctrl << QStringList{"^19"} << true;
        QTest::newRow("Ctrl V") << int(Qt::Key_V) << ctrl << QStringList{"^22"} << true;
        QTest::newRow("Ctrl W") << int(Qt::Key_W) << ctrl << QStringList{"^23"} << true;
        QTest::newRow("W alone") << int(Qt::Key_W) << keine << nichts << true;
        QTest::newRow("sharp s") << int(Qt::Key_ssharp) << keine << QStringList{"?"} << true;
        QTest::newRow("question mark") << int(Qt::Key_Question) << keine << QStringList{"?"} << true;
        QTest::newRow("question mark with Shift") << int(Qt::Key_Question) << shift << nichts << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << keine << nichts << true;
    }
    void keys()
    {
        QFETCH(int, taste);
        QFETCH(int, mod);
        QFETCH(QStringList, texte);
        QFETCH(bool, offen);
        TestUmgebung u;
        // Created before the pad, so Instanz is set when the pad reacts to keys.
        Fenster hf;
        VykAnzeigen pad;
        int& fokus = hf.fokus;
        pad.show();
        QTest::keyClick(&pad, Qt::Key(taste), Qt::KeyboardModifiers(mod));
        QCOMPARE(TestUmgebung::Befehlstexte(), texte);
        QCOMPARE(pad.isVisible(), offen);
        // Every press returns the focus, a modifier's press too.
        QCOMPARE(fokus, 1 + (mod & Qt::ShiftModifier ? 1 : 0) + (mod & Qt::ControlModifier ? 1 : 0));
    }

    // Keys reach whatever holds the focus on the open pad, not the dialog
    // itself: Space and Return there must not click a button and send its
    // key, also not after a button was clicked with the mouse.
    void keysAtTheFocusClickNoButton_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("mausVorher");
        for (bool maus : {false, true}) {
            const char* wann = maus ? " after a click" : "";
            QTest::addRow("Space%s", wann) << int(Qt::Key_Space) << maus;
            QTest::addRow("Return%s", wann) << int(Qt::Key_Return) << maus;
            QTest::addRow("Enter%s", wann) << int(Qt::Key_Enter) << maus;
        }
    }
    void keysAtTheFocusClickNoButton()
    {
        QFETCH(int, taste);
        QFETCH(bool, mausVorher);
        TestUmgebung u;
        Fenster hf;
        VykAnzeigen pad;
        pad.show();
        // The window has to be active, or the key sent through its handle reaches no widget.
        pad.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pad));
        QStringList erwartet;
        if (mausVorher) {
            // A mouse click sends F2's ^60; the key that follows must not click a button and send
            // it again.
            QTest::mouseClick(pad.ui.pushButtonF2, Qt::LeftButton);
            erwartet << "^60";
        }
        QCOMPARE(TestUmgebung::Befehlstexte(), erwartet);
        // Through the window, as the keyboard delivers it: to the focus.
        QTest::keyClick(pad.windowHandle(), Qt::Key(taste));
        QCOMPARE(TestUmgebung::Befehlstexte(), erwartet);
        QVERIFY(pad.isVisible());
        // The focus widget is a non-button, so Space or Return cannot press a key.
        QVERIFY(!qobject_cast<QPushButton*>(QApplication::focusWidget()));
    }

    void closeButton()
    {
        TestUmgebung u;
        VykAnzeigen pad;
        pad.show();
        // Clicking F11 hides the pad without sending any text.
        pad.ui.pushButtonF11->click();
        QVERIFY(!pad.isVisible());
        QVERIFY(TestUmgebung::Befehlstexte().isEmpty());
    }

    // The pad as the operator sees it, at its own size in the program's
    // fonts: every key's text whole, every widget inside the dialog. The
    // backdrop frame runs off the top and right edges on purpose, so that
    // only its left and bottom lines show.
    void padShowsItsTexts()
    {
        const QFont alt = QApplication::font();
        // Restores the previous application font even if a check fails.
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        TestUmgebung u;
        VykAnzeigen pad;
        pad.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        QVERIFY(FensterPruefung::BildAblegen(&pad, QStringLiteral("vykanzeigen")));
        VYK_FENSTER_PRUEFEN_AUSSER(&pad, QList<const QWidget*>{pad.ui.groupBox9_3});
    }
};

QTEST_MAIN(tst_VykAnzeigen)
#include "tst_VykAnzeigen.moc"
