// Timeouts are generous: they only bound a wait that ends as soon as the
// condition holds, and a loaded machine may run the timers late.
#include "ServerSocket.h"
#include "SimVykProgramm.h"
#include "SimZelm.h"
#include "SimpleServer.h"
#include "state/VykDaten.h"
#include "VykWelt.h"
#include "Vyk_Manager.h"

#include <QElapsedTimer>
#include <QtTest>

// A screen panel on the manager's panel server and the simulated control
// program on the serial side, the manager's timers running.
class TestZelmEndeZuEnde : public QObject
{
    Q_OBJECT
private slots:
    void panelSeesTheLayoutAndOperatesIt()
    {
        ServerSocket::LesenZuruecksetzen();
        VykWelt w;
        std::unique_ptr<SimVykProgramm> sim = SimVykProgramm::AufPaar(w.paar, 1);
        QVERIFY(sim);
        Vyk_Manager* f = w.bauen(false);
        sim->Starten(20, 300);
        QTRY_VERIFY_WITH_TIMEOUT(f->Link.VykVerbindungOK == 1, 10000);

        SimZelm panel;
        QVERIFY(panel.VerbindenMit(f->pServer));

        // An LED frame on the serial side shows in the next LED reply.
        sim->Senden(SimVykProgramm::AdressRahmen(2, 8, QByteArray(1, char(0x04))));
        QTRY_VERIFY_WITH_TIMEOUT(VykDatenInstanz->LedLesen(1011), 10000);
        panel.Senden(SimZelm::Anfrage(0x7B, 0x7B));
        QVERIFY(panel.WartenAuf(1, 10000));
        const QByteArray leds = SimZelm::Nutzdaten(panel.Antworten[0]);
        QCOMPARE(quint8(leds[127 + 2 + 1]), quint8(0x04));
        // The link is up: status bit 0.
        QVERIFY(quint8(panel.Antworten[0][3]) & 0x01);

        // A text command from the panel reaches the serial side as its frame.
        panel.Senden(SimZelm::Text(0x86, "F5"));
        QVERIFY(panel.WartenAuf(2, 10000));
        QTRY_VERIFY_WITH_TIMEOUT(sim->Empfangen.contains(SimVykProgramm::Rahmen(0x83, "F5")), 20000);
        sim->Anhalten();
    }
};

QTEST_MAIN(TestZelmEndeZuEnde)
#include "tst_ZelmEndeZuEnde.moc"
