// The simulated control program's demo layout, end to end: the main window
// linked over a null-modem pair to the simulated program, which answers the
// manager's first poll with the layout-file transfer. The window's timers are
// stopped; the test runs the send and receive steps and the join step itself.
#include "files/KonfigurationsWerte.h"
#include "Konfiguration.h"
#include "platform/NullModemPaar.h"
#include "protocol/DatProtokoll.h"
#include "serial/SerialPort.h"
#include "SimVykProgramm.h"
#include "state/VykDaten.h"
#include "TestUmgebung.h"
#include "VykDatEmpfang.h"
#include "VykEmpfangsseite.h"
#include "VykLink.h"
#include "VykSendeseite.h"
#include "Vyk_Manager.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

class TestSimVykDemoAnlage : public QObject
{
    Q_OBJECT
private slots:
    void firstPollBringsTheDemoLayout()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
        std::shared_ptr<NullModemPaar> paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(4, paar, 0);
        KonfigurationsWerte w;
        w.VykDatenEmpfangen = 1;
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/Manager_Konfiguration.dat"), w.KonfigurationZeile());
        auto f = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        std::unique_ptr<SimVykProgramm> sim = SimVykProgramm::AufPaar(paar, 1);
        QVERIFY(sim);
        const QList<QByteArray> uebertragung = SimVykProgramm::DemoUebertragung();
        sim->AntwortAufAbfrage = uebertragung;
        u.Boxen.clear();

        // The simulated program's signs of life, the manager's receive step
        // and link supervision, its send step (the poll first), the simulated
        // program's answer, until the manager has taken the last part and
        // joins the file (1 ms after it).
        QTimer* zusammenfuegen = f->Timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten);
        int lebenszeichen = 0;
        for (int i = 0; i < 100 && !(zusammenfuegen->isActive() && zusammenfuegen->interval() == 1); ++i) {
            sim->Lebenszeichen();
            ++lebenszeichen;
            f->Empfang->timerAblauf();
            f->Link.TimerSlotVykKomTimeOUT();
            // Building the poll holds the sender until an acknowledgement or
            // the end of its 5 s wait: here the wait runs out at once.
            if (sim->Empfangen.isEmpty() && !f->Link.SendenErlaubt)
                f->Senden->TimerVyk_EmpfangsbufferLeer();
            f->Link.timerSlotWriteSlot();
            sim->Bearbeiten();
            f->Empfang->timerAblauf();
        }
        QVERIFY(zusammenfuegen->isActive());
        QCOMPARE(zusammenfuegen->interval(), 1);
        f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        sim->Bearbeiten();

        QVERIFY(!sim->Empfangen.isEmpty());
        QCOMPARE(sim->Empfangen.first(), SimVykProgramm::Rahmen(0x81, QByteArray()));
        // Every packet acknowledged, none asked again.
        QList<QByteArray> quittungen;
        for (const QByteArray& r : sim->Empfangen)
            if (quint8(r.at(0)) == DatProtokoll::QuittungsTyp)
                quittungen << r;
        QCOMPARE(quittungen.size(), uebertragung.size() - 1);
        for (const QByteArray& q : quittungen)
            QCOMPARE(quint8(q.at(2)) & 0x0C, 0);
        // The simulated program acknowledged the poll, and only the poll: an
        // acknowledgement while the packets are taken would end the transfer.
        QCOMPARE(sim->Empfangen.size(), 1 + quittungen.size());
        QCOMPARE(sim->GesendeteRahmen, 2 * lebenszeichen + 1 + int(uebertragung.size()));

        for (const auto& b : u.Boxen)
            QFAIL(qPrintable("unexpected box: " + b.titel + ": " + b.text));
        QCOMPARE(TestUmgebung::DateiLesen(QStringLiteral("../Vyk_Dat/Manager/DEMO.dat")), SimVykProgramm::DemoDatei());
        QCOMPARE(QByteArray(f->pKonfiguration->DatDatei), QByteArray("DEMO.dat"));
        const VykDatDatei& dat = VykDatenInstanz->DatDatei;
        QCOMPARE(dat.Fahrstrassen[1].Nummer, 1);
        QCOMPARE(dat.Fahrstrassen[2].Nummer, 2);
        QCOMPARE(dat.Abschnitte.Fahrauftraege.size(), 1);
        QCOMPARE(QByteArray(dat.Abschnitte.Fahrauftraege.first().Kurzname), QByteArray("DEMO"));

        // The next status report finds every part of the file complete: the
        // waiting or error label goes.
        sim->Senden(SimVykProgramm::StatusRahmen(0));
        f->Empfang->timerAblauf();
        QVERIFY(f->ui.textLabelWarteStatusVyk->isHidden());

        sim.reset();
        f.reset();
        SerialPort::VirtuellePortsEntfernen();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }
};

QTEST_MAIN(TestSimVykDemoAnlage)
#include "tst_SimVykDemoAnlage.moc"
