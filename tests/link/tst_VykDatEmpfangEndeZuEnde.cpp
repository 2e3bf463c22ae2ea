#include "DatBuilder.h"
#include "DateiStand.h"
#include "LinkZustand.h"
#include "protocol/DatProtokoll.h"
#include "Konfiguration.h"
#include "files/KonfigurationsWerte.h"
#include "platform/NullModemPaar.h"
#include "serial/SerialPort.h"
#include "SimVykProgramm.h"
#include "TestUmgebung.h"
#include "VykDatEmpfang.h"
#include "state/VykDaten.h"
#include "VykEmpfangsseite.h"
#include "VykVerbindung.h"
#include "Vyk_Manager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString System = QStringLiteral("../Vyk_System/");
const QString Dat = QStringLiteral("../Vyk_Dat/Manager/");

// The main window linked over a null-modem pair to the simulated control
// program. All timers are stopped: the test runs the receive step and the
// transfer's timer slots itself.
struct Anlage {
    TestUmgebung u;
    std::shared_ptr<NullModemPaar> paar;
    std::unique_ptr<Vyk_Manager> fenster;
    std::unique_ptr<SimVykProgramm> sim;
    Vyk_Manager* f = nullptr;

    explicit Anlage(bool empfangen = true)
    {
        u.VerzeichnisseSetzen();
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
        paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(4, paar, 0);
        KonfigurationsWerte w;
        w.VykDatenEmpfangen = empfangen ? 1 : 0;
        TestUmgebung::DateiSchreiben(System + "Manager_Konfiguration.dat", w.KonfigurationZeile());
        fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        f = fenster.get();
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        sim = SimVykProgramm::AufPaar(paar, 1);
        // The control program does not answer the manager's packet
        // acknowledgements; its own acknowledgements are sent by the tests.
        sim->Quittieren = false;
        u.Boxen.clear();
        u.Hinweise.clear();
        Aussenhinweise::AlleSchliessen();
        mBild = std::make_unique<VykDaten>(daten());
        mLink.lesen(*f);
        mDateien.lesen(u.Wurzel());
    }
    ~Anlage()
    {
        sim.reset();
        fenster.reset();
        SerialPort::VirtuellePortsEntfernen();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    static VykDaten& daten() { return *VykDatenInstanz; }

    // Building the window is the slow part of a case. Cases that only run a
    // transfer through the line share one window and call this before each:
    // timers stopped, the status image and the link's flags and transfer
    // state as right after building, buffers and both directions of the pair
    // empty, a new simulated control program, no boxes, the temporary tree as
    // it was.
    void zuruecksetzen()
    {
        for (int n = 0; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        f->QuittungsTimer->stop();
        sim.reset();
        daten() = *mBild;
        mLink.eintragen(*f);
        f->Verbindung->SendepufferLeeren();
        f->Verbindung->VykEmpfangspufferLeeren();
        paar->Abholen(0);
        paar->Abholen(1);
        sim = SimVykProgramm::AufPaar(paar, 1);
        sim->Quittieren = false;
        mDateien.eintragen();
        u.Boxen.clear();
        u.Antworten.clear();
        u.Hinweise.clear();
        Aussenhinweise::AlleSchliessen();
    }

    // One frame from the control program through one receive step; what the
    // manager answered is then in the simulator's list.
    void senden(const QByteArray& rahmen)
    {
        sim->Senden(rahmen);
        f->Empfang->timerAblauf();
        sim->Bearbeiten();
    }

    void name(const QByteArray& n) { senden(SimVykProgramm::Rahmen(35, n)); }

    void paket(int id, int teil, bool letztes, const QByteArray& inhalt)
    {
        QByteArray d;
        d.append(char(id & 0xFF));
        d.append(char(((id >> 8) & 1) | ((teil & 7) << 4) | (letztes ? 0x80 : 0)));
        d += inhalt;
        senden(SimVykProgramm::Rahmen(36, d));
    }

    // The packet acknowledgements received since the last call.
    QList<QByteArray> quittungen()
    {
        QList<QByteArray> q;
        for (const QByteArray& r : sim->Empfangen)
            if (quint8(r.at(0)) == DatProtokoll::QuittungsTyp)
                q << r;
        sim->Empfangen.clear();
        return q;
    }

    // A whole file in the three DAT parts, at most 253 bytes a packet;
    // `bisTeil` 0..3 stops after that many parts.
    void dateiSenden(const QByteArray& datei, int teil2, int teil3, int bisTeil = 3)
    {
        const QByteArray stuecke[3] = {datei.left(teil2), datei.mid(teil2, teil3 - teil2), datei.mid(teil3)};
        const int teile[3] = {0, 1, 4};
        for (int k = 0; k < bisTeil; ++k) {
            const int anzahl = (stuecke[k].size() + 252) / 253;
            for (int i = 0; i < anzahl; ++i)
                paket(i, teile[k], i == anzahl - 1, stuecke[k].mid(i * 253, 253));
        }
    }

    QTimer* timer(int nr) const { return f->Timer(nr); }

private:
    std::unique_ptr<VykDaten> mBild;
    LinkZustand mLink;
    DateiStand mDateien;
};

QByteArray q(int id, int teil, bool fertig, bool wiederholen = false)
{
    return DatProtokoll::QuittungBauen(id, wiederholen, false, fertig, teil);
}

// Layout data file of version 3.9 (bytes 4..6 "3.9") with route `route`.
struct Datei {
    QByteArray bytes;
    int teil2 = 0;
    int teil3 = 0;
    explicit Datei(int route, char neben = '9')
    {
        DatBuilder b('3', neben, 'a');
        DatBuilder::Fahrstrasse r;
        r.nummer = route;
        b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(r);
        // Enough records that a part spans several packets.
        for (int i = 0; i < 40; ++i)
            b.Abschnitt[14] += DatBuilder::TextSatz(i + 1, QByteArray("Text ") + QByteArray::number(i));
        bytes = b.Bauen();
        bytes[5] = '.';
        teil2 = b.Teil2;
        teil3 = b.Teil3;
    }
    int pakete(int k) const
    {
        const int groesse[3] = {teil2, teil3 - teil2, int(bytes.size()) - teil3};
        return (groesse[k] + 252) / 253;
    }
};

QStringList dateienUnter(const QString& wurzel)
{
    QStringList l;
    QDirIterator it(wurzel, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir::cleanPath(it.next());
    l.sort();
    return l;
}

} // namespace

class TestVykDatEmpfangEndeZuEnde : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { frisch(); }

    void gapIsRepeatedFromMissingPacket()
    {
        Anlage& a = geteilt();
        a.name("b.DAT");
        a.paket(0, 0, false, "Vyk 3.9a ");
        a.paket(1, 0, false, "eins ");
        a.paket(3, 0, false, "drei ");
        QCOMPARE(a.quittungen(), (QList<QByteArray>{q(0, 0, false), q(1, 0, false), q(2, 0, false, true)}));
        // The control program repeats from packet 2.
        a.paket(2, 0, false, "zwei ");
        a.paket(3, 0, true, "drei");
        QCOMPARE(a.quittungen(), (QList<QByteArray>{q(2, 0, false), q(3, 0, true)}));
        QCOMPARE(a.f->Link.DatEmpfangsDaten, QByteArray("Vyk 3.9a eins zwei drei"));
        QCOMPARE(Anlage::daten().DatTeilStatus[0], 2);
    }

    // A peer that sends the packets of the second part over and over: what
    // no transfer can carry is a packet error, the table of repeated packets
    // stays bounded, and the join step writes no file.
    void repeatingPeerStaysBounded()
    {
        Anlage& a = geteilt();
        a.name("b.DAT");
        a.paket(0, 0, true, "Vyk 3.9a ");
        const QByteArray voll(253, 'x');
        for (int runde = 0; runde < 4; ++runde)
            for (int id = 0; id < 512; ++id)
                a.paket(id, 1, false, voll);
        QVERIFY(a.f->Link.DatEmpfangsDaten.size() <= DatProtokoll::HoechstDaten);
        QCOMPARE(Anlage::daten().DatTeilStatus[1], -1);
        QCOMPARE(Anlage::daten().DatTeilZaehler[4], 1);

        // Out of sequence again and again: each asks for a repeat.
        const int zeilen = a.f->ui.tableDAT->rowCount();
        for (int i = 0; i < 300; ++i)
            a.paket(600, 1, false, voll);
        QVERIFY2(a.f->ui.tableDAT->rowCount() <= zeilen + 200,
                 qPrintable(QString::number(a.f->ui.tableDAT->rowCount())));

        a.paket(0, 4, true, voll);
        a.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        QVERIFY(!QFile::exists(Dat + "b.dat"));
        QVERIFY(!QFile::exists(Dat + "b.datneu"));
    }

    void gapUnacknowledgedFailsPart()
    {
        Anlage& a = geteilt();
        a.name("b.DAT");
        a.paket(0, 0, false, "Vyk 3.7b ");
        a.paket(1, 0, false, "eins ");
        a.paket(3, 0, false, "drei ");
        a.paket(4, 0, true, "vier");
        QCOMPARE(a.quittungen(), QList<QByteArray>());
        QCOMPARE(Anlage::daten().DatTeilStatus[0], -1);
        QCOMPARE(Anlage::daten().DatTeilZaehler[3], 1);
        QCOMPARE(a.f->Link.DatEmpfangsDaten, QByteArray("Vyk 3.7b eins "));
        a.senden(SimVykProgramm::StatusRahmen(0));
        QCOMPARE(a.f->ui.textLabelWarteStatusVyk->text(), QString("Fehler bei Dateiübertragung"));
        QVERIFY(!a.f->ui.pushButtonDiagnoseDateifehler->isHidden());
        a.f->ui.pushButtonDiagnoseDateifehler->click();
        QCOMPARE(a.u.Boxen.size(), 1);
        QVERIFY(a.u.Boxen[0].text.contains("beim 1. Teil der DAT-Datei - Paketfehler"));
    }

    void silenceSendsOneAbort()
    {
        Anlage& a = geteilt();
        a.name("b.DAT");
        a.paket(0, 0, false, "Vyk 3.9a ");
        a.paket(1, 0, false, "eins");
        QCOMPARE(a.quittungen().size(), 2);
        QVERIFY(a.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
        QCOMPARE(a.timer(Vyk_Manager::T_Ablauf39Abbruch)->interval(), 5000);
        // Five seconds without a packet.
        a.f->DatEmpfang->timerAblauf39Abbruch();
        a.sim->Bearbeiten();
        QCOMPARE(a.quittungen(), (QList<QByteArray>{QByteArray("\x8B\x00\x0C\x87", 4)}));
        QVERIFY(!a.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
        // Nothing more follows by itself.
        a.f->Empfang->timerAblauf();
        a.sim->Bearbeiten();
        QCOMPARE(a.quittungen(), QList<QByteArray>());
    }

    void interruptionShowsOneBoxAndWritesNothing()
    {
        Anlage& a = geteilt();
        const Datei d(9);
        TestUmgebung::DateiSchreiben(Dat + "b.dat", "ALT");
        a.name("b.DAT");
        a.dateiSenden(d.bytes, d.teil2, d.teil3, 1);
        a.senden(SimVykProgramm::Quittung());
        QVERIFY(a.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QCOMPARE(a.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->interval(), 100);
        a.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        // A later acknowledgement is no interruption any more.
        a.senden(SimVykProgramm::Quittung());
        QVERIFY(!a.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QVERIFY(a.u.Boxen.isEmpty());
        QCOMPARE(a.u.Hinweise.size(), 1);
        QCOMPARE(Aussenhinweise::Offen(), 1);
        QCOMPARE(a.u.Hinweise[0].first.titel, QString("Abbruch der Datenübertragung!"));
        QCOMPARE(a.u.Hinweise[0].first.text, QString("Die Vyk-Steuerung hat die Datenübertragung (*.DAT) unterbrochen!"));
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.dat"), QByteArray("ALT"));
        QVERIFY(!QFile::exists(Dat + "b.datneu"));
        QVERIFY(!QFile::exists(Dat + "b.datalt"));
    }

    // The cases below build a window of their own.
    void acknowledgedTransfer()
    {
        frisch();
        Anlage a;
        const Datei d(321);
        QVERIFY(d.pakete(0) > 1 && d.pakete(1) >= 1 && d.pakete(2) >= 1);
        TestUmgebung::DateiSchreiben(Dat + "b.dat", "ALT");
        for (const char* e : {"b.dat1", "b.dat2", "b.dat3"})
            TestUmgebung::DateiSchreiben(Dat + e, "teil");

        a.name("C:\\LAYOUT\\b.DAT");
        QCOMPARE(QByteArray(Anlage::daten().DatDateiName), QByteArray("b"));
        a.dateiSenden(d.bytes, d.teil2, d.teil3);

        QList<QByteArray> erwartet;
        const int teile[3] = {0, 1, 4};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < d.pakete(k); ++i)
                erwartet << q(i, teile[k], i == d.pakete(k) - 1);
        QCOMPARE(a.quittungen(), erwartet);

        QVERIFY(a.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QCOMPARE(a.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->interval(), 1);
        a.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();

        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.datalt"), QByteArray("ALT"));
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.datneu"), d.bytes);
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.dat"), d.bytes);
        for (const char* e : {"b.dat1", "b.dat2", "b.dat3"})
            QVERIFY(!QFile::exists(Dat + e));
        for (const auto& b : a.u.Boxen)
            QFAIL(qPrintable("unexpected box: " + b.titel + ": " + b.text));
        QCOMPARE(VykDatenInstanz->DatDatei.Fahrstrassen[321].Nummer, 321);
        QCOMPARE(QByteArray(a.f->pKonfiguration->DatDatei), QByteArray("b.dat"));
        QCOMPARE(a.f->Link.DatUebertragungLaeuft, quint8(0));
        QCOMPARE(Anlage::daten().DatUebertragungLaeuft, quint8(0));
        // The port was reopened by saving the settings, and the link goes on.
        QVERIFY(a.f->Link.VykPortOffen);
        a.senden(SimVykProgramm::StatusRahmen(0));
        QVERIFY(a.f->ui.textLabelWarteStatusVyk->isHidden());
        QVERIFY(a.f->ui.pushButtonDiagnoseDateifehler->isHidden());
    }

    void receivingOffAnswersNothing()
    {
        frisch();
        Anlage a(false);
        const Datei d(9);
        Anlage::daten().DateienBereit = 0;
        a.name("b.DAT");
        a.timer(Vyk_Manager::T_EmpfangsBeendet)->stop();
        a.dateiSenden(d.bytes, d.teil2, d.teil3);
        QCOMPARE(a.quittungen(), QList<QByteArray>());
        QCOMPARE(Anlage::daten().DateienBereit, quint8(1));
        QVERIFY(!a.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QVERIFY(!QFile::exists(Dat + "b.dat"));
        a.senden(SimVykProgramm::StatusRahmen(0));
        QVERIFY(a.f->ui.textLabelWarteStatusVyk->isHidden());
    }

    void namesStayInDataDirectory_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("datei");
        QTest::newRow("drive and directory") << QByteArray("C:\\LAYOUT\\PLAN1.DAT") << QString("PLAN1.dat");
        QTest::newRow("parent steps") << QByteArray("../../x.DAT") << QString("x.dat");
        QTest::newRow("steps after a directory") << QByteArray("a/../../b.DAT") << QString("b.dat");
        QTest::newRow("backslash steps") << QByteArray("..\\..\\y.DAT") << QString("y.dat");
        QTest::newRow("control character") << QByteArray("x\x01y.DAT") << QString();
        QTest::newRow("only steps") << QByteArray("...DAT") << QString();
    }
    void namesStayInDataDirectory()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, datei);
        // A name taken over changes the settings and loads the layout:
        // that case gets its own window.
        std::unique_ptr<Anlage> eigene;
        if (!datei.isEmpty()) {
            frisch();
            eigene = std::make_unique<Anlage>();
        }
        Anlage& a = eigene ? *eigene : geteilt();
        const Datei d(12);
        const QStringList vorher = dateienUnter(a.u.Wurzel());
        a.name(name);
        a.dateiSenden(d.bytes, d.teil2, d.teil3);
        a.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        const QString datVerzeichnis = QDir::cleanPath(a.u.Arbeitsverzeichnis() + "/" + Dat);
        QStringList neu;
        for (const QString& p : dateienUnter(a.u.Wurzel()))
            // The settings file is saved with the new name; the log's side
            // file appears with the run's first frame; the layout data
            // editor keeps the configured layout's side files on the change.
            if (!vorher.contains(p) && !p.endsWith("/Manager_Konfiguration.dat")
                && !p.endsWith("/vyk-manager-log.t_t") && !p.contains("/Vyk_Daten/zelmdemo_"))
                neu << p;
        for (const QString& p : neu)
            QVERIFY2(QFileInfo(p).path() == datVerzeichnis, qPrintable(p));
        if (datei.isEmpty()) {
            QCOMPARE(neu, QStringList());
            QCOMPARE(QByteArray(Anlage::daten().DatDateiName), QByteArray());
        } else {
            QCOMPARE(QByteArray(Anlage::daten().DatDateiName) + ".dat", datei.toLatin1());
            QCOMPARE(TestUmgebung::DateiLesen(Dat + datei), d.bytes);
        }
    }

private:
    // The window the cases share, built when first needed and put back to
    // its state after building on every later use.
    Anlage& geteilt()
    {
        if (mGeteilt)
            mGeteilt->zuruecksetzen();
        else
            mGeteilt = std::make_unique<Anlage>();
        return *mGeteilt;
    }
    // A case that needs a window of its own: only one window at a time.
    void frisch() { mGeteilt.reset(); }

    std::unique_ptr<Anlage> mGeteilt;
};

QTEST_MAIN(TestVykDatEmpfangEndeZuEnde)
#include "tst_VykDatEmpfangEndeZuEnde.moc"
