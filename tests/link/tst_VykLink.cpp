#include "LinkAufPaar.h"
#include "SimVykProgramm.h"
#include "VykLink.h"
#include "platform/NullModemPaar.h"
#include "state/Befehl.h"
#include "seams/Dialoge.h"
#include "state/VykDaten.h"

#include <QSignalSpy>
#include <QtTest>

// The link without any window: its settings come from a plain record, its
// ticks are called by the test, and what it has to show arrives as signals.
class TestVykLink : public QObject
{
    Q_OBJECT

    using Fixture = LinkAufPaar;

private slots:
    void portStateReachesTheWindowOnlyBySignal()
    {
        Fixture x;
        QSignalSpy port(&x.link, &VykLink::PortZustand);
        QVERIFY(x.link.VykSchnittstelleOeffnen());
        QCOMPARE(port.size(), 1);
        QCOMPARE(port.at(0).at(0).toBool(), true);
        QCOMPARE(port.at(0).at(1).toInt(), 4);

        // No settings: nothing is opened.
        VykLink ohne;
        QSignalSpy keiner(&ohne, &VykLink::PortZustand);
        QVERIFY(!ohne.VykSchnittstelleOeffnen());
        QVERIFY(keiner.isEmpty());
    }

    void statusBringsTheLinkUpAndACommandGoesOut()
    {
        Fixture x;
        QSignalSpy verbindung(&x.link, &VykLink::VerbindungGeaendert);
        QSignalSpy status(&x.link, &VykLink::StatusGemeldet);
        QSignalSpy teile(&x.link, &VykLink::DatTeileStatus);
        QVERIFY(x.link.VykSchnittstelleOeffnen());

        x.sim->Status = 0x24;
        x.sim->Lebenszeichen();
        x.tick();
        QCOMPARE(verbindung.size(), 1);
        QCOMPARE(verbindung.at(0).at(0).toBool(), true);
        QVERIFY(x.link.VykProgrammLaeuft());
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.at(0).at(0).value<quint8>(), quint8(0x24));
        QCOMPARE(teile.size(), 1);
        QCOMPARE(x.link.VerbindungsStatus, 3);

        // The poll goes first, once the acknowledgement wait (the link's own
        // timer) has run out; the command text follows the poll's
        // acknowledgement.
        VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("F5"), 0));
        const QByteArray befehl = SimVykProgramm::Rahmen(0x83, "F5");
        QVERIFY(x.link.QuittungsTimer->isActive());
        QVERIFY(QMetaObject::invokeMethod(x.link.QuittungsTimer, "timeout"));
        for (int i = 0; i < 20 && !x.sim->Empfangen.contains(befehl); ++i)
            x.tick();
        QVERIFY(x.sim->Empfangen.contains(SimVykProgramm::Rahmen(0x81, QByteArray())));
        QVERIFY(x.sim->Empfangen.contains(befehl));
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
    }

    void switchesAreValuesNotWidgets()
    {
        Fixture x;
        QVERIFY(x.link.VykSchnittstelleOeffnen());
        // While the set-up runs the step reads nothing.
        x.link.EinrichtungLaeuftSetzen(true);
        x.sim->Lebenszeichen();
        x.link.timerAblauf();
        QVERIFY(!x.link.VykProgrammLaeuft());
        x.link.EinrichtungLaeuftSetzen(false);
        x.link.timerAblauf();
        QVERIFY(x.link.VykProgrammLaeuft());

        // Two general-stop requests before the next send give one toggle.
        x.link.GeneralNothaltAnfordern();
        x.link.GeneralNothaltAnfordern();
        QCOMPARE(x.link.SteuerkommandoAngefordert, quint8(1));
        QCOMPARE(x.link.GeneralNothaltUmschalten, quint8(1));
    }

    // A modal box opened while a frame is dispatched runs its own event loop,
    // which fires the receive timer again: that call reads and dispatches
    // nothing, and the bytes wait for the next tick.
    void receiveStepIsNotReentered()
    {
        Fixture x;
        QVERIFY(x.link.VykSchnittstelleOeffnen());
        const QByteArray led = SimVykProgramm::AdressRahmen(1, 0, QByteArray(1, char(0x01)));
        bool innenGelesen = true;
        int innenWartend = -1;
        Dialoge::BeantworterSetzen([&](const Dialoge::Anfrage&) {
            x.sim->Senden(led);
            const int vorher = x.paar->Wartend(0);
            x.link.timerAblauf();
            innenWartend = x.paar->Wartend(0) - vorher;
            innenGelesen = VykDatenInstanz->LedLesen(1);
            return 0;
        });
        bool einmal = false;
        connect(&x.link, &VykLink::StatusGemeldet, this, [&] {
            if (!einmal) {
                einmal = true;
                Dialoge::Zeigen(nullptr, Dialoge::Information, QStringLiteral("t"), QStringLiteral("t"));
            }
        });
        x.sim->Lebenszeichen();
        x.link.timerAblauf();
        Dialoge::BeantworterSetzen(nullptr);
        QVERIFY(einmal);
        QCOMPARE(innenWartend, 0);
        QVERIFY(!innenGelesen);
        x.link.timerAblauf();
        QVERIFY(VykDatenInstanz->LedLesen(1));
    }

    // The fill level goes to the window once per tick, as it was after the
    // tick's last read, and only when it changed: a quiet line, or one that
    // brings whole frames, costs no display work on every tick.
    void fillLevelReportedWhenItChanges()
    {
        Fixture x;
        QSignalSpy stand(&x.link, &VykLink::PufferFuellstand);
        QVERIFY(x.link.VykSchnittstelleOeffnen());
        auto gemeldet = [&] {
            QList<int> werte;
            for (const auto& s : stand)
                werte << s.at(0).toInt();
            return werte;
        };
        for (int i = 0; i < 3; ++i)
            x.link.timerAblauf();
        QCOMPARE(gemeldet(), QList<int>{0});
        // Half a frame waits in the buffer; more of it, then the rest.
        const QByteArray led = SimVykProgramm::AdressRahmen(1, 0, QByteArray(1, char(0x01)));
        x.sim->Senden(led.left(2));
        x.link.timerAblauf();
        x.link.timerAblauf();
        x.sim->Senden(led.mid(2, 1));
        x.link.timerAblauf();
        QCOMPARE(gemeldet(), (QList<int>{0, 2, 3}));
        // The whole frame is read and taken, and the read that follows in
        // the same tick finds the buffer empty: that is what is shown.
        x.sim->Senden(led.mid(3));
        x.link.timerAblauf();
        QVERIFY(VykDatenInstanz->LedLesen(1));
        QCOMPARE(gemeldet(), (QList<int>{0, 2, 3, 0}));
        x.link.timerAblauf();
        x.link.timerAblauf();
        QCOMPARE(stand.size(), 4);
    }

    void messageTextsAndSpeedsAreHandedOn()
    {
        Fixture x;
        QList<Meldetext> texte;
        connect(&x.link, &VykLink::MeldetextEmpfangen, this, [&](const Meldetext& m) { texte.append(m); });
        QSignalSpy tempo(&x.link, &VykLink::GeschwindigkeitGemeldet);
        QVERIFY(x.link.VykSchnittstelleOeffnen());
        x.sim->Lebenszeichen();
        // Type 32: throttle 258 with its two speed bytes.
        x.sim->Senden(SimVykProgramm::Rahmen(32, QByteArray("\x02\x01\x33\x44", 4))
                      + SimVykProgramm::MeldetextRahmen(9, {QByteArray("Hallo")}));
        x.tick();
        QCOMPARE(tempo.size(), 1);
        QCOMPARE(tempo.at(0).at(0).toInt(), 258);
        QCOMPARE(tempo.at(0).at(1).value<quint8>(), quint8(0x33));
        QCOMPARE(tempo.at(0).at(2).value<quint8>(), quint8(0x44));
        QCOMPARE(texte.size(), 1);
        QCOMPARE(int(texte.at(0).Nummer), 9);
    }
};

QTEST_MAIN(TestVykLink)
#include "tst_VykLink.moc"
