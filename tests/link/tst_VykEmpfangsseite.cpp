#include "Bytes.h"
#include "KommunikationsLog.h"
#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"
#include "ServerSocket.h"
#include "SimVykProgramm.h"
#include "SimpleServer.h"
#include "SimZelm.h"
#include "state/VykDaten.h"
#include "VykEmpfangsseite.h"
#include "VykSendeseite.h"
#include "VykVerbindung.h"
#include "VykWelt.h"
#include "Vyk_Manager.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

using S = SimVykProgramm;

// A window on side 0 with its port open and the far end holding its lines.
struct Aufbau {
    VykWelt w;
    Vyk_Manager* f = nullptr;
    Aufbau()
    {
        w.paar->RtsSetzen(1, true);
        w.paar->DtrSetzen(1, true);
        f = w.bauen();
    }
    void von(const QByteArray& bytes) { w.paar->Senden(1, bytes); }
    void takt() { f->Empfang->timerAblauf(); }
    int anzahl() const { return f->Verbindung->EmpfangsAnzahl(); }
};

} // namespace

class TestVykEmpfangsseite : public QObject
{
    Q_OBJECT
private slots:
    void init() { KommunikationsLog::NeuerLauf(); }

    void portOpenedAtConstruction()
    {
        Aufbau a;
        QVERIFY(VykPort);
        QCOMPARE(int(a.f->Link.VykPortOffen), 1);
        // A closed port is opened again by the next tick.
        a.f->Link.VykPortOffen = 0;
        a.takt();
        QCOMPARE(int(a.f->Link.VykPortOffen), 1);
    }

    void perTickFrameLimit()
    {
        Aufbau a;
        QByteArray bytes;
        for (int i = 0; i < 25; ++i)
            bytes += S::Quittung();
        a.von(bytes);
        a.takt();
        // 75 bytes buffered: 0 + 20 frames per tick, the rest waits.
        QCOMPARE(a.anzahl(), 15);
        QCOMPARE(int(a.f->Link.VykDatenGueltig), 1);
        a.takt();
        QCOMPARE(a.anzahl(), 0);
    }

    void limitGrowsWithTheBuffer()
    {
        Aufbau a;
        // 30 frames of 10 bytes: 300 bytes give 3 + 20 in the first tick.
        QByteArray bytes;
        for (int i = 0; i < 30; ++i)
            bytes += S::AdressRahmen(1, 0, B({i, 0, 0, 0, 0}));
        a.von(bytes);
        a.takt();
        // The limit is taken anew at each frame from what is buffered then:
        // 23 for the first (300 bytes), 22 down to 200 bytes, 21 down to
        // 100; the 22nd frame meets a limit of 20 and waits.
        QCOMPARE(a.anzahl(), 300 - 10 * 21);
    }

    void twoFramesInOneReadBothDispatched()
    {
        Aufbau a;
        KommunikationsLog::NeuerLauf();
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Manager/vyk-manager-log.txt"), QByteArray());
        a.von(S::MeldetextRahmen(9, {"Halt"}) + S::AdressRahmen(1, 0, B({0x02})));
        a.takt();
        QCOMPARE(a.anzahl(), 0);
        QCOMPARE(a.f->Meldetexte.size(), 1);
        QCOMPARE(int(a.f->Meldetexte.at(0).Nummer), 9);
        QVERIFY(VykDatenInstanz->LedLesen(2));
        const QByteArray log = TestUmgebung::DateiLesen(QStringLiteral("../Vyk_Manager/vyk-manager-log.txt"));
        QVERIFY(log.contains(">> Vyk_RS232_MeldetexteZeilenText"));
        QVERIFY(!log.contains("verworfen"));
    }

    void emptyReadsEmptyTheBuffer()
    {
        Aufbau a;
        // The head of an LED frame that never completes.
        a.von(B({0x01, 0x10, 0x00, 0x00}));
        a.takt();
        QCOMPARE(a.anzahl(), 4);
        for (int i = 0; i < 10; ++i)
            a.takt();
        // A byte arriving starts the count again.
        a.von(B({0x00}));
        a.takt();
        for (int i = 1; i <= 21; ++i) {
            a.takt();
            QVERIFY2(a.anzahl() == 5, qPrintable(QString("empty read %1").arg(i)));
        }
        a.takt();
        QCOMPARE(a.anzahl(), 0);
    }

    void dsrLossHandledOncePerLoss()
    {
        Aufbau a;
        const QString liste = QStringLiteral("../Vyk_System/LetzteFahrreglerliste.dat");
        const quint8 zustand[8] = {0, 0, 0, 0, 5, 0, 6, 0};
        VykDatenInstanz->Fahrregler[7].ZustandSetzen(zustand); // one throttle in use
        a.w.paar->DtrSetzen(1, false);
        a.von(S::Quittung());
        for (int i = 0; i < 10; ++i) {
            a.f->Link.AbfrageAnfordern = 0;
            a.f->Link.SendenErlaubt = 0;
            a.f->QuittungsTimer->start();
            a.takt();
            QCOMPARE(int(a.f->Link.AbfrageAnfordern), 1);
            QCOMPARE(int(a.f->Link.SendenErlaubt), 1);
            QVERIFY(!a.f->QuittungsTimer->isActive());
            // The throttle list is written on the first tick of the loss only.
            QCOMPARE(QFile::exists(liste), i == 0);
            QFile::remove(liste);
        }
        QCOMPARE(a.f->Empfang->DsrVerluste(), 1);
        // Nothing is read while DSR is off; the manager keeps its DTR up.
        QCOMPARE(a.w.paar->Wartend(0), 3);
        QVERIFY(a.w.paar->Dtr(0));

        a.w.paar->DtrSetzen(1, true);
        a.takt();
        QCOMPARE(a.w.paar->Wartend(0), 0);
        QCOMPARE(a.f->Empfang->DsrVerluste(), 1);
        a.w.paar->DtrSetzen(1, false);
        a.takt();
        a.takt();
        QCOMPARE(a.f->Empfang->DsrVerluste(), 2);
    }

    void nearlyFullBufferHoldsTheLine()
    {
        Aufbau a;
        const QByteArray nullen(999701, '\0');
        QCOMPARE(a.f->Verbindung->Anhaengen(nullen.constData(), int(nullen.size())), 999701);
        a.von(S::Quittung());
        a.takt();
        QVERIFY(!a.w.paar->Cts(1));
        QCOMPARE(a.w.paar->Wartend(0), 3);
        a.f->Link.VykEmpfangspufferLeeren();
        a.takt();
        QVERIFY(a.w.paar->Cts(1));
        QCOMPARE(a.w.paar->Wartend(0), 0);
    }

    void setupRunningOnlySleeps()
    {
        Aufbau a;
        a.f->Link.EinrichtungLaeuft = 1;
        a.von(S::StatusRahmen(0));
        a.takt();
        QCOMPARE(a.w.paar->Wartend(0), 4);
        QCOMPARE(a.f->Link.VerbindungsStatus, 0);
    }

    void acknowledgementFreesTheSender()
    {
        Aufbau a;
        // No poll pending: the send step of the same tick would wait for an
        // acknowledgement of its own.
        a.f->Link.AbfrageAnfordern = 0;
        a.f->Link.SendenErlaubt = 0;
        a.f->QuittungsTimer->start();
        a.von(S::Quittung());
        a.takt();
        QCOMPARE(int(a.f->Link.SendenErlaubt), 1);
        QVERIFY(!a.f->QuittungsTimer->isActive());
    }

    void speedsReachEveryClient()
    {
        Aufbau a;
        SimZelm panel1, panel2;
        ServerSocket* eins = panel1.VerbindenMit(a.f->pServer);
        ServerSocket* zwei = panel2.VerbindenMit(a.f->pServer);
        QVERIFY(eins && zwei);
        // A null entry is skipped; the loop must not trip over it.
        a.f->pServer->Verbindungen.insert(1, nullptr);
        // Both panels asked for throttle 263; each is a phone with it selected.
        eins->GeschwindigkeitFahrregler = zwei->GeschwindigkeitFahrregler = 263;
        eins->HandyId = 1;
        zwei->HandyId = 2;
        struct Uebergabe {
            int handy, w1, w2;
            bool schonGemerkt;
        };
        QList<Uebergabe> uebergaben;
        ZelmAnbindung& an = a.f->pServer->Anbindung;
        an.ZelmMobilFahrregler = [](int) { return 263; };
        an.ZelmMobilWerteSetzen = [&](int handy, int w1, int w2) {
            ServerSocket* c = handy == 1 ? eins : zwei;
            // The panel's speed is noted before the phone's values are set.
            uebergaben.append({handy, w1, w2, c->GeschwindigkeitAntwort == 1 && c->GeschwindigkeitWert1 == w1});
        };
        a.von(S::Rahmen(32, B({7, 1, 40, 41})));
        a.takt();
        QCOMPARE(a.anzahl(), 0);
        for (ServerSocket* c : {eins, zwei}) {
            QCOMPARE(int(c->GeschwindigkeitAntwort), 1);
            QCOMPARE(c->GeschwindigkeitWert1, 40);
            QCOMPARE(c->GeschwindigkeitWert2, 41);
        }
        QCOMPARE(uebergaben.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(uebergaben[i].handy, i + 1);
            QCOMPARE(uebergaben[i].w1, 40);
            QCOMPARE(uebergaben[i].w2, 41);
            QVERIFY(uebergaben[i].schonGemerkt);
        }
        a.f->pServer->Verbindungen.removeAll(nullptr);
    }

    void traceWhenTicked()
    {
        Aufbau a;
        a.f->ui.checkBoxAnzeigeEnpfangen->setChecked(true);
        a.von(S::Quittung());
        a.takt();
        QVERIFY(a.f->ui.textEdit_Kommunikation_Vyk->toPlainText().contains("--> Von Vyk : K099 A000 P099"));
        a.f->ui.checkBoxAnzeigeEnpfangen->setChecked(false);
        a.f->ui.textEdit_Kommunikation_Vyk->clear();
        a.von(S::Quittung());
        a.takt();
        QVERIFY(!a.f->ui.textEdit_Kommunikation_Vyk->toPlainText().contains("Von Vyk"));
    }

    void refusedAndShortFramesAreNotLogged()
    {
        Aufbau a;
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_Manager/vyk-manager-log.txt"), QByteArray());
        a.von(S::AdressRahmen(1, 992, B({1, 1})) + S::AdressRahmen(2, 992, B({1})) + S::Rahmen(25, B({1, 2, 3}))
              + S::TasterRahmen(5, 0x01, 200));
        a.takt();
        QCOMPARE(a.anzahl(), 0);
        const QByteArray log = TestUmgebung::DateiLesen(QStringLiteral("../Vyk_Manager/vyk-manager-log.txt"));
        QVERIFY(!log.contains(">> Vyk_RS232_LED0"));
        QVERIFY(log.contains(">> Vyk_RS232_LED1 = 02h 01h E0h 03h 01h"));
        QVERIFY(!log.contains("Modellbahnzeit"));
        // The button entry lists its six bytes, whatever byte 1 says.
        const QByteArray taster = S::TasterRahmen(5, 0x01, 200);
        QByteArray erwartet = ">> Vyk_RS232_Taster = ";
        for (char c : taster)
            erwartet += QString::asprintf("%02Xh ", quint8(c)).toLatin1();
        QVERIFY(log.contains(erwartet + "\r\n") || log.contains(erwartet + "\n"));
        QVERIFY(VykDatenInstanz->TasterLesen(5));
    }

    void statusFlipsBoxAndSendsControlCommand()
    {
        Aufbau a;
        QVERIFY(!a.f->ui.checkBox_StrgW->isChecked());
        a.von(S::StatusRahmen(0x08));
        a.takt();
        QVERIFY(a.f->ui.checkBox_StrgW->isChecked());
        QVERIFY(!a.f->ui.checkBox_StrgF->isChecked());
        QVERIFY(!a.f->ui.checkBox_StrgV->isChecked());
        QCOMPARE(a.f->Link.VerbindungsStatus, 3);
        QVERIFY(VykDatenInstanz->Steuerstatus & 0x08);
        QVERIFY(a.f->Link.SteuerkommandoAngefordert);
        // The status made the link valid: the poll is built now and leaves
        // with the next acknowledgement.
        QCOMPARE(a.w.paar->Abholen(1), QByteArray());
        a.von(S::Quittung());
        a.takt();
        QCOMPARE(a.w.paar->Abholen(1), B({0x81, 0x00, 0x81}));
        a.von(S::Quittung());
        a.takt();
        const QByteArray aus = a.w.paar->Abholen(1);
        QVERIFY2(aus.size() >= 4 && quint8(aus.at(0)) == 0x84, aus.toHex(' ').constData());
        QVERIFY(quint8(aus.at(2)) & 0x08);
        // Unchanged boxes request nothing.
        a.von(S::Quittung() + S::StatusRahmen(0x08));
        a.takt();
        a.takt();
        QCOMPARE(a.w.paar->Abholen(1), QByteArray());
    }
};

QTEST_MAIN(TestVykEmpfangsseite)
#include "tst_VykEmpfangsseite.moc"
