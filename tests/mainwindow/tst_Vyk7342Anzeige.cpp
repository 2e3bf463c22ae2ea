/*
 * Checks the main window's side of the IP-module link against an in-process SimVyk7342.
 * initTestCase starts the simulated module, writes a config file naming its port, and builds one
 * window that every slot then shares. The slots depend on each other's state and QtTest runs them
 * in declaration order. anzeigeUndKnopf connects with the button and disconnects again.
 * traceNurMitHaken reconnects, shows that the trace fills only while the check box is set, and
 * disconnects at the end. traceBehaeltDieNeuestenZeilen feeds frames straight to the trace view
 * without a link.
 */
#include "SimVyk7342.h"
#include "anzeige/Anzeigegrenzen.h"
#include "ipmodule/Vyk7342Trace.h"
#include "VykWelt.h"
#include "Vyk_7342.h"
#include "Vyk_Manager.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

// The main window's side of the IP-module link: the button, the indicator,
// the connection messages and the frame trace.
class tst_Vyk7342Anzeige : public QObject
{
    Q_OBJECT

    std::unique_ptr<VykWelt> welt;
    SimVyk7342* modul = nullptr;
    Vyk_Manager* f = nullptr;

    // The indicator's red or green is read from the palette's Window role.
    QColor hintergrund(QWidget* w) const { return w->palette().color(QPalette::Window); }

private slots:
    void initTestCase()
    {
        welt = std::make_unique<VykWelt>();
        modul = new SimVyk7342(this);
        QVERIFY(modul->Starten());
        // The line reads address, mask and port separated by semicolons. It is written before the
        // window is built, so the link the window sets up points at the simulated module's port.
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/Manager_AVyk7342config.dat"),
                                     "127.0.0.1;255.255.255.0;" + QByteArray::number(modul->Port()) + ";\r\n");
        f = welt->bauen(true);
        QVERIFY(Vyk7342Instanz);
        // A 60 s interval keeps the periodic send from firing within these short tests.
        // traceNurMitHaken calls timerEventVyk_7342 by hand instead.
        Vyk7342Instanz->SendeIntervall = 60000;
    }

    void cleanupTestCase()
    {
        welt.reset();
        // Tearing the world down must also clear the global instance. Otherwise a later window
        // would find a stale link.
        QVERIFY(!Vyk7342Instanz);
    }

    void anzeigeUndKnopf()
    {
        QCOMPARE(f->Timer(Vyk_Manager::T_7342Anzeige)->interval(), 200);
        // The slot is invoked by name with a direct connection, so the label updates at once
        // instead of after the 200 ms timer.
        QMetaObject::invokeMethod(f, "timerVyk7342ConnectedSlot", Qt::DirectConnection);
        QCOMPARE(f->ui.textLabelF3->text(), QStringLiteral("7348 NOK"));
        QCOMPARE(hintergrund(f->ui.textLabelF3), QColor(Qt::red));

        f->ui.pushButtonSlot7342->click();
        // Both sides must agree before the indicator is checked. The client alone may report a
        // connection the module has not yet taken.
        QVERIFY(QTest::qWaitFor([&] { return Vyk7342Instanz->istVerbunden() && modul->Verbunden(); }, 5000));
        QMetaObject::invokeMethod(f, "timerVyk7342ConnectedSlot", Qt::DirectConnection);
        QCOMPARE(f->ui.textLabelF3->text(), QStringLiteral("7348 OK"));
        QCOMPARE(hintergrund(f->ui.textLabelF3), QColor(Qt::green));
        QVERIFY(QTest::qWaitFor(
            [&] { return f->ui.label_Verbunden7342->text() == QStringLiteral("Verbindung mit Vyk-7342 hergestellt."); },
            5000));

        // The second press disconnects.
        f->ui.pushButtonSlot7342->click();
        // Disconnecting is checked without waiting, so the second button press takes effect
        // synchronously.
        QVERIFY(!Vyk7342Instanz->istVerbunden());
        QMetaObject::invokeMethod(f, "timerVyk7342ConnectedSlot", Qt::DirectConnection);
        QCOMPARE(f->ui.textLabelF3->text(), QStringLiteral("7348 NOK"));
        QCOMPARE(f->ui.label_Verbunden7342->text(), QStringLiteral("Verbindung durch Vyk-7342 unterbrochen!"));
    }

    void traceNurMitHaken()
    {
        f->ui.textEdit_Kommunikation_Vyk->clear();
        f->ui.checkBoxAnzeigeEnpfangen->setChecked(false);
        // Counting the module's accepted connections makes the wait below see this new connection,
        // not the one from anzeigeUndKnopf.
        const int vorher = modul->Verbindungen;
        f->ui.pushButtonSlot7342->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return modul->Verbindungen == vorher + 1 && modul->Verbunden() && Vyk7342Instanz->istVerbunden(); },
            5000));
        // A tick by hand with the box cleared must leave the view empty.
        Vyk7342Instanz->timerEventVyk_7342();
        QVERIFY(f->ui.textEdit_Kommunikation_Vyk->toPlainText().isEmpty());

        f->ui.checkBoxAnzeigeEnpfangen->setChecked(true);
        modul->Senden(SimVyk7342::Meldung(3, QByteArray::fromHex("0a")));
        // The report is only traced once the answer timer has stopped. The link must still be up
        // before the next hand tick.
        QVERIFY(QTest::qWaitFor([&] { return !Vyk7342Instanz->AntwortTimer->isActive(); }, 5000));
        QVERIFY(Vyk7342Instanz->istVerbunden());
        Vyk7342Instanz->timerEventVyk_7342();
        const QStringList zeilen = f->ui.textEdit_Kommunikation_Vyk->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(zeilen.size() >= 2, qPrintable(zeilen.join("|")));
        QCOMPARE(zeilen.first(), QStringLiteral("--> Von Vyk :           K003 A001  00  00  00  0a P08"));
        // Only the start of the outgoing line is compared, because its remaining bytes are not
        // fixed by this test.
        QVERIFY(zeilen.at(1).startsWith(QStringLiteral("<-- An  Vyk :           K001 A128  05  00  01 ")));

        // At program end the window disconnects the link.
        f->Vyk7342VerbindungBeenden();
        QVERIFY(!Vyk7342Instanz->istVerbunden());
        // The box is left cleared, as traceNurMitHaken found it.
        f->ui.checkBoxAnzeigeEnpfangen->setChecked(false);
    }

    // The trace runs as long as the link does: the view keeps its newest
    // lines.
    void traceBehaeltDieNeuestenZeilen()
    {
        QTextEdit* ansicht = f->ui.textEdit_Kommunikation_Vyk;
        ansicht->clear();
        f->ui.checkBoxAnzeigeEnpfangen->setChecked(true);
        const int grenze = Anzeigegrenzen::ProtokollZeilen;
        // Each report is one line, numbered by its two data bytes.
        auto meldung = [](int n) {
            // The two data bytes carry n high byte first, so every line differs. For example, n =
            // 300 gives 0x01 0x2C.
            return SimVyk7342::Meldung(3, QByteArray(1, char(n >> 8)) + QByteArray(1, char(n & 0xff)));
        };
        for (int n = 0; n < grenze + 25; ++n) {
            const QByteArray m = meldung(n);
            // Direction 2 and green go straight to the window's display routine, so no live link
            // is involved.
            f->Vyk7342Rahmenanzeige(2, reinterpret_cast<const quint8*>(m.constData()), int(m.size()), Qt::green);
        }
        // The box is cleared before counting, so nothing else can add a line.
        f->ui.checkBoxAnzeigeEnpfangen->setChecked(false);
        QCOMPARE(ansicht->document()->blockCount(), grenze);
        auto zeile = [](const QByteArray& m) {
            return Vyk7342Trace::Zeile(2, reinterpret_cast<const quint8*>(m.constData()), int(m.size()));
        };
        // grenze + 25 lines were written and grenze kept, so reports 0 to 24 are gone: the first
        // block is report 25 and the last is report grenze + 24.
        QCOMPARE(ansicht->document()->firstBlock().text(), zeile(meldung(25)));
        QCOMPARE(ansicht->document()->lastBlock().text(), zeile(meldung(grenze + 24)));
    }
};

QTEST_MAIN(tst_Vyk7342Anzeige)
#include "tst_Vyk7342Anzeige.moc"
