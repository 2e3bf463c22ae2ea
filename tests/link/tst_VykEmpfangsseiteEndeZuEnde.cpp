// Timeouts are generous: they only bound a wait that ends as soon as the
// condition holds, and a loaded machine may run the timers late.
#include "state/Befehl.h"
#include "SimVykProgramm.h"
#include "state/VykDaten.h"
#include "VykWelt.h"
#include "Vyk_Manager.h"

#include <QElapsedTimer>
#include <QtTest>

// The manager's timers running against the simulated control program on the
// in-process null-modem pair.
class TestVykEmpfangsseiteEndeZuEnde : public QObject
{
    Q_OBJECT
private slots:
    void linkEndToEnd()
    {
        VykWelt w;
        std::unique_ptr<SimVykProgramm> sim = SimVykProgramm::AufPaar(w.paar, 1);
        QVERIFY(sim);
        sim->Status = 0x80;
        Vyk_Manager* f = w.bauen(false);
        sim->Starten(20, 300);

        // The status announcement brings the link up...
        QTRY_COMPARE_WITH_TIMEOUT(f->Link.VerbindungsStatus, 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(f->Link.VykVerbindungOK == 1, 10000);
        // ...and the poll follows, at the latest after the acknowledgement
        // time-out.
        const QByteArray poll = SimVykProgramm::Rahmen(0x81, QByteArray());
        QTRY_VERIFY_WITH_TIMEOUT(sim->Empfangen.contains(poll), 20000);

        // A queued command text arrives as its frame once the poll has been
        // acknowledged.
        VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("F5"), 0));
        const QByteArray befehl = SimVykProgramm::Rahmen(0x83, "F5");
        QTRY_VERIFY_WITH_TIMEOUT(sim->Empfangen.contains(befehl), 10000);
        QVERIFY(sim->Empfangen.indexOf(befehl) > sim->Empfangen.indexOf(poll));
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());

        // An LED frame shows in the status image.
        QVERIFY(!VykDatenInstanz->LedLesen(1010));
        sim->Senden(SimVykProgramm::AdressRahmen(2, 8, QByteArray(1, char(0x04))));
        QTRY_VERIFY_WITH_TIMEOUT(VykDatenInstanz->LedLesen(1011), 10000);

        // Silence: nothing more from the control program, not even
        // acknowledgements. The first text goes out and is never
        // acknowledged, the second waits; the link is dropped after 2000 ms
        // and the waiting text is discarded, never sent.
        sim->Schweigen(true);
        QElapsedTimer uhr;
        uhr.start();
        VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("F6"), 0));
        VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("F7"), 0));
        QTRY_VERIFY_WITH_TIMEOUT(f->Link.VykVerbindungOK == 0, 12000);
        QVERIFY2(uhr.elapsed() >= 1800, qPrintable(QString::number(uhr.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(VykDatenInstanz->Befehle.isEmpty(), 5000);
        QVERIFY(sim->Empfangen.contains(SimVykProgramm::Rahmen(0x83, "F6")));
        QVERIFY(!sim->Empfangen.contains(SimVykProgramm::Rahmen(0x83, "F7")));
        // Commands given while the link is down are dropped too.
        VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("F8"), 0));
        QTRY_VERIFY_WITH_TIMEOUT(VykDatenInstanz->Befehle.isEmpty(), 5000);

        // Talking again brings the link back.
        sim->Schweigen(false);
        QTRY_VERIFY_WITH_TIMEOUT(f->Link.VykVerbindungOK == 1, 10000);
        sim->Anhalten();
    }

    void corruptedBytesAreSkipped()
    {
        VykWelt w;
        std::unique_ptr<SimVykProgramm> sim = SimVykProgramm::AufPaar(w.paar, 1);
        Vyk_Manager* f = w.bauen(false);
        sim->Starten(20, 300);
        QTRY_COMPARE_WITH_TIMEOUT(f->Link.VerbindungsStatus, 3, 10000);
        // A corrupted LED frame, garbage, then a good one behind it.
        sim->Senden(SimVykProgramm::Verfaelscht(SimVykProgramm::AdressRahmen(1, 0, QByteArray(1, char(0x01))))
                    + QByteArray("\x07\x55", 2) + SimVykProgramm::AdressRahmen(1, 0, QByteArray(1, char(0x02))));
        QTRY_VERIFY_WITH_TIMEOUT(VykDatenInstanz->LedLesen(2), 10000);
        QVERIFY(!VykDatenInstanz->LedLesen(1));
        sim->Anhalten();
    }

    void linesDroppedMeansNoRead()
    {
        VykWelt w;
        std::unique_ptr<SimVykProgramm> sim = SimVykProgramm::AufPaar(w.paar, 1);
        Vyk_Manager* f = w.bauen(false);
        sim->Starten(20, 300);
        QTRY_COMPARE_WITH_TIMEOUT(f->Link.VerbindungsStatus, 3, 10000);
        sim->LeitungenSetzen(false);
        QTRY_VERIFY_WITH_TIMEOUT(f->Link.VykVerbindungOK == 0, 12000);
        sim->LeitungenSetzen(true);
        QTRY_VERIFY_WITH_TIMEOUT(f->Link.VykVerbindungOK == 1, 10000);
        sim->Anhalten();
    }
};

QTEST_MAIN(TestVykEmpfangsseiteEndeZuEnde)
#include "tst_VykEmpfangsseiteEndeZuEnde.moc"
