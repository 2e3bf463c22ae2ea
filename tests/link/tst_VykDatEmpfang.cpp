/*
 * Tests how the main window receives the layout data file: name frames, packet frames split into
 * parts, acknowledgements, wait and abort timers, error boxes, and the join that writes the file
 * and loads it. Welt builds the window on a temporary installation with every timer stopped, and
 * each case calls the slots itself in the order that real timers would. Most cases share one Welt
 * through geteilt(), which puts it back to the state recorded right after building. Cases that
 * change the settings or load a layout call frisch() first and build their own. Frames come from
 * VykRahmen and go straight into VykDatEmpfang, and replies are read from the connection's send
 * buffer.
 */
#include "DatBuilder.h"
#include "DateiStand.h"
#include "LinkZustand.h"
#include "protocol/DatProtokoll.h"
#include "files/KonfigurationsWerte.h"
#include "Konfiguration.h"
#include "ServerSocket.h"
#include "SimpleServer.h"
#include "SimZelm.h"
#include "Statusanzeigen.h"
#include "BenutzerEintrag.h"
#include "TestUmgebung.h"
#include "VykDatEmpfang.h"
#include "state/VykDaten.h"
#include "protocol/VykRahmen.h"
#include "VykVerbindung.h"
#include "Vyk_Manager.h"
#include "ui_Konfiguration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Paths relative to the working directory that TestUmgebung sets: System holds the manager
// configuration, and Dat holds the received layout files together with their backups and part
// files.
const QString System = QStringLiteral("../Vyk_System/");
const QString Dat = QStringLiteral("../Vyk_Dat/Manager/");

// The main window on a fresh installation, its timers stopped so that the
// test calls every slot itself.
struct Welt {
    // Declared first, so it is built before the window and destroyed after it.
    TestUmgebung u;
    std::unique_ptr<Vyk_Manager> fenster;
    // Plain alias of fenster for shorter access; it is valid only while fenster holds the window.
    Vyk_Manager* f = nullptr;

    // The flag goes into the configuration file before the window is built, so the window already
    // starts with receiving switched on or off.
    explicit Welt(bool empfangen = true)
    {
        u.VerzeichnisseSetzen();
        // Points each of VYK_COM1 to VYK_COM40 at an entry named "fehlt" under the test root; no
        // case creates it, and the destructor removes the variables again.
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
        KonfigurationsWerte w;
        w.VykDatenEmpfangen = empfangen ? 1 : 0;
        TestUmgebung::DateiSchreiben(System + "Manager_Konfiguration.dat", w.KonfigurationZeile());
        fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        f = fenster.get();
        // A null result means there is no timer with that number; every timer that exists is
        // stopped so that nothing fires while a case is running.
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        u.Boxen.clear();
        u.Hinweise.clear();
        // Closes boxes left open by earlier cases, so Aussenhinweise::Offen() counts only the
        // boxes raised by this case.
        Aussenhinweise::AlleSchliessen();
        // The valid and ready flags are cleared before the snapshot below, so every reset starts
        // with both of them at 0.
        f->Link.VykDatenGueltig = 0;
        daten().DateienBereit = 0;
        // Copy of the whole status image; zuruecksetzen assigns it back, which restores every
        // counter, part status and flag in one step.
        mBild = std::make_unique<VykDaten>(daten());
        // mLink records the link's flags and transfer state, and mDateien records the files under
        // the test root; each eintragen call later restores them.
        mLink.lesen(*f);
        mDateien.lesen(u.Wurzel());
        // Both counters start at the current row count; zeile() reads rows relative to them.
        mZeilenAnfang = mZeilenReset = f->ui.tableDAT->rowCount();
    }
    ~Welt()
    {
        // The window is destroyed before the VYK_COM variables are removed; u, as the first
        // member, is destroyed last of all.
        fenster.reset();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    // The status image the window works on, reached through the global VykDatenInstanz pointer.
    static VykDaten& daten() { return *VykDatenInstanz; }

    // Building the window is the slow part of a case. Cases that only feed
    // the transfer and look at its bookkeeping, timers, boxes and files share
    // one window and call this before each: timers stopped, the status image
    // and the link's flags and transfer state as right after building, send
    // and receive buffers empty, no boxes, the temporary tree as it was.
    void zuruecksetzen()
    {
        // Unlike the constructor, this loop starts at timer 0; the separate acknowledgement timer
        // is stopped as well.
        for (int n = 0; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        f->QuittungsTimer->stop();
        daten() = *mBild;
        mLink.eintragen(*f);
        // Bytes left over from the previous case would otherwise be read back by quittung() or
        // sent out.
        f->Verbindung->SendepufferLeeren();
        f->Verbindung->VykEmpfangspufferLeeren();
        mDateien.eintragen();
        u.Boxen.clear();
        u.Antworten.clear();
        u.Hinweise.clear();
        Aussenhinweise::AlleSchliessen();
        // Rows written by earlier cases stay in the table; this value marks where the current case
        // begins.
        mZeilenReset = f->ui.tableDAT->rowCount();
    }

    // Text of the k-th line of the transfer's error table written since the
    // case began (lines are kept in the order they came).
    QString zeile(int k) const
    {
        // Example: with 0 rows when the window was built and 4 at the last reset, zeile(0) reads
        // row 4. A row that does not exist gives an empty string.
        const QTableWidgetItem* i = f->ui.tableDAT->item(mZeilenReset - mZeilenAnfang + k, 0);
        return i ? i->text() : QString();
    }

    void name(const QByteArray& n)
    {
        // Type 35 carries the file name exactly as the control program sends it; the handler gets
        // the whole frame together with its length.
        const QByteArray r = VykRahmen::EinfacherRahmen(35, n);
        f->DatEmpfang->DatDateiNameVerarbeiten(reinterpret_cast<const quint8*>(r.constData()), r.size());
    }

    void paket(int id, int teil, bool letztes, const QByteArray& inhalt = "xy")
    {
        QByteArray d;
        d.append(char(id & 0xFF));
        // Header of a type 36 packet: the first byte is the low 8 bits of the id. In the second
        // byte, bit 0 is id bit 8, bits 4 to 6 hold the part, and bit 7 marks the last packet.
        // Example: paket(256, 4, true) gives the bytes 0x00 and 0xC1.
        d.append(char(((id >> 8) & 1) | ((teil & 7) << 4) | (letztes ? 0x80 : 0)));
        d += inhalt;
        const QByteArray r = VykRahmen::EinfacherRahmen(36, d);
        f->DatEmpfang->DatPaketVerarbeiten(reinterpret_cast<const quint8*>(r.constData()), r.size());
    }

    // The acknowledgement waiting in the send buffer (empty when none);
    // taking it clears the buffer as sending would.
    QByteArray quittung()
    {
        // Only a pending acknowledgement counts. Clearing the flag and SendeLaenge means the next
        // call finds nothing unless a later packet queues a new one.
        if (!f->Link.DatQuittungSenden)
            return QByteArray();
        f->Link.DatQuittungSenden = 0;
        QByteArray q(reinterpret_cast<const char*>(f->Verbindung->Sendepuffer()), f->Verbindung->SendeLaenge);
        f->Verbindung->SendeLaenge = 0;
        return q;
    }

    QTimer* timer(int nr) const { return f->Timer(nr); }

    // The texts of the boxes the transfer raised, in order.
    QStringList texte() const
    {
        // Collects only the boxes raised through Aussenhinweise (Hinweise); direct boxes in Boxen
        // are left out.
        QStringList t;
        for (const auto& h : u.Hinweise)
            t << h.first.text;
        return t;
    }

    // Sends a whole file in the three DAT parts, packets of at most 253 bytes.
    void dateiSenden(const QByteArray& datei, int teil2, int teil3, bool mitQuittungen, QList<QByteArray>* quittungen)
    {
        // Bytes before teil2, bytes from teil2 up to teil3, and bytes from teil3 on; they go out
        // as parts 0, 1 and 4 of the header's part field.
        const QByteArray stuecke[3] = {datei.left(teil2), datei.mid(teil2, teil3 - teil2), datei.mid(teil3)};
        const int teile[3] = {0, 1, 4};
        for (int k = 0; k < 3; ++k) {
            const QByteArray& s = stuecke[k];
            // Rounds up: 600 bytes give (600+252)/253 = 3 packets of 253, 253 and 94 bytes. An
            // empty piece gives 0 packets, so that part is never sent.
            const int anzahl = (s.size() + 252) / 253;
            for (int i = 0; i < anzahl; ++i) {
                // Ids restart at 0 in each part, and only the last packet of each part carries the
                // last flag.
                paket(i, teile[k], i == anzahl - 1, s.mid(i * 253, 253));
                // Always taken, even when the acknowledgements are not collected, so the send
                // buffer is empty before the next packet arrives.
                const QByteArray q = quittung();
                if (mitQuittungen && quittungen)
                    quittungen->append(q);
            }
        }
    }

private:
    // Snapshot of the status image taken after building, with the valid and ready flags cleared.
    std::unique_ptr<VykDaten> mBild;
    LinkZustand mLink;
    DateiStand mDateien;
    // Row count of the error table when the window was built, and at the last reset.
    int mZeilenAnfang = 0, mZeilenReset = 0;
};

// The acknowledgement expected for packet id of part teil: fertig marks a part's last packet, and
// wiederholen asks for that id to be sent again.
QByteArray q(int id, int teil, bool fertig, bool wiederholen = false)
{
    return DatProtokoll::QuittungBauen(id, wiederholen, false, fertig, teil);
}

// A layout data file of version 3.9 the reader takes without a box, with
// route `route` in it.
QByteArray datei39(int route, int* teil2 = nullptr, int* teil3 = nullptr)
{
    DatBuilder b('3', '9', 'a');
    DatBuilder::Fahrstrasse r;
    r.nummer = route;
    // Section 1 gets a routes record that holds one route, so the route number can later be found
    // in the loaded layout.
    b.Abschnitt[1] = DatBuilder::FahrstrassenSatz(r);
    QByteArray d = b.Bauen();
    d[5] = '.';
    // Teil2 and Teil3 are the byte offsets where DAT parts 2 and 3 start, which is the form
    // dateiSenden takes.
    if (teil2)
        *teil2 = b.Teil2;
    if (teil3)
        *teil3 = b.Teil3;
    return d;
}

} // namespace

class TestVykDatEmpfang : public QObject
{
    Q_OBJECT
private slots:
    // Drops the shared window after the last case, so its destructor runs and removes the VYK_COM
    // variables.
    void cleanupTestCase() { frisch(); }

    void nameAnnouncesTransfer()
    {
        Welt& w = geteilt();
        // Stale values set on purpose; the checks below show that a new name clears each of them.
        w.f->Link.DatEmpfangsDaten = "alt";
        w.f->Link.VerbindungsStatus = 3;
        Welt::daten().DatTeilZaehler[4] = 1;
        Welt::daten().DatTeilZeitUeberschreitung[1] = -2;
        // The directory and the extension are dropped: "C:\LAYOUT\PLAN1.DAT" gives the name
        // "PLAN1" and six paths under Dat, with lowercase extensions.
        w.name("C:\\LAYOUT\\PLAN1.DAT");
        QCOMPARE(QByteArray(Welt::daten().DatDateiName), QByteArray("PLAN1"));
        QCOMPARE(w.f->Link.DatDateiPfad, Dat + "PLAN1.dat");
        QCOMPARE(w.f->Link.DatDateiPfadNeu, Dat + "PLAN1.datneu");
        QCOMPARE(w.f->Link.DatDateiPfadAlt, Dat + "PLAN1.datalt");
        QCOMPARE(w.f->Link.DatTeil1Pfad, Dat + "PLAN1.dat1");
        QCOMPARE(w.f->Link.DatTeil2Pfad, Dat + "PLAN1.dat2");
        QCOMPARE(w.f->Link.DatTeil3Pfad, Dat + "PLAN1.dat3");
        QCOMPARE(w.f->Link.DatPaketID, 0);
        QCOMPARE(w.f->Link.DatLetztePaketID, 0);
        QCOMPARE(w.f->Link.VerbindungsStatus, 0);
        // The DAT parts (0 to 2) at 2 and the side files (3 and 4) at 1: the same states
        // errorDialog treats as nothing wrong.
        const int status[5] = {2, 2, 2, 1, 1};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(Welt::daten().DatTeilStatus[i], status[i]);
            QCOMPARE(Welt::daten().DatTeilZeitUeberschreitung[i], 0);
        }
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Welt::daten().DatTeilZaehler[i], 0);
        QVERIFY(w.f->Link.DatEmpfangsDaten.isEmpty());
        // If no packet follows the name, this 2 s timer ends things; its slot, called below, marks
        // the data valid and the files ready.
        QVERIFY(w.timer(Vyk_Manager::T_EmpfangsBeendet)->isActive());
        QCOMPARE(w.timer(Vyk_Manager::T_EmpfangsBeendet)->interval(), 2000);
        QCOMPARE(w.f->Link.DatUebertragungLaeuft, quint8(0));

        // End flags once the line stays quiet.
        w.f->DatEmpfang->TimerSlotVykEmpfangsBeendet();
        QVERIFY(!w.timer(Vyk_Manager::T_EmpfangsBeendet)->isActive());
        QCOMPARE(w.f->Link.VykDatenGueltig, quint8(1));
        QCOMPARE(Welt::daten().DateienBereit, quint8(1));
    }

    void refusedNameChangesNothingElse_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("no extension") << QByteArray("PLAN1");
        QTest::newRow("parent steps only") << QByteArray("...DAT");
        QTest::newRow("control character") << QByteArray("PL\x07" "AN.DAT");
        QTest::newRow("longer than the field") << QByteArray(100, 'B') + ".DAT";
    }
    void refusedNameChangesNothingElse()
    {
        QFETCH(QByteArray, name);
        Welt& w = geteilt();
        // A valid name first, then marks on the status, the collected data and the timer, to show
        // that a refused name leaves all of them untouched.
        w.name("b.DAT");
        Welt::daten().DatTeilStatus[0] = -1;
        w.f->Link.DatEmpfangsDaten = "gesammelt";
        w.timer(Vyk_Manager::T_EmpfangsBeendet)->stop();
        w.name(name);
        // Only the name field is emptied; the paths keep the values from "b.DAT".
        QCOMPARE(QByteArray(Welt::daten().DatDateiName), QByteArray());
        QCOMPARE(w.f->Link.DatDateiPfad, Dat + "b.dat");
        QCOMPARE(Welt::daten().DatTeilStatus[0], -1);
        QCOMPARE(w.f->Link.DatEmpfangsDaten, QByteArray("gesammelt"));
        QVERIFY(!w.timer(Vyk_Manager::T_EmpfangsBeendet)->isActive());
    }

    void firstPacketUnacknowledged()
    {
        Welt& w = geteilt();
        w.name("b.DAT");
        w.f->Link.DatEmpfangsDaten = "vorher";
        // Built by hand instead of with paket(); its last byte is set to the check byte over the
        // first six. The checks show it carries packet 0 of part 0 with the data "AB".
        const QByteArray r("\x24\x04\x00\x00" "AB" "\x00", 7);
        QByteArray rahmen = r;
        rahmen[6] = char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), 6));
        w.f->DatEmpfang->DatPaketVerarbeiten(reinterpret_cast<const quint8*>(rahmen.constData()), rahmen.size());
        // The first packet of part 0 replaces data left over from before instead of appending to
        // it.
        QCOMPARE(w.f->Link.DatEmpfangsDaten, QByteArray("AB"));
        QCOMPARE(w.f->Link.DatPaketTeil, 0);
        QCOMPARE(w.f->Link.DatLetztePaketID, 0);
        QCOMPARE(w.f->Link.DatUebertragungLaeuft, quint8(1));
        QCOMPARE(Welt::daten().DatUebertragungLaeuft, quint8(1));
        QCOMPARE(Welt::daten().DatTeilStatus[0], 0);
        QCOMPARE(Welt::daten().DatTeilStatus[1], 0);
        QCOMPARE(Welt::daten().DatTeilStatus[2], 0);
        // The first packet's content decides the mode: "AB" leaves the transfer unacknowledged and
        // queues nothing, while "Vyk 3.8 " and "Vyk 3.9a" in later cases switch acknowledgements
        // on.
        QCOMPARE(w.f->Link.DatQuittiert, quint8(0));
        QCOMPARE(w.quittung(), QByteArray());
        QVERIFY(w.timer(Vyk_Manager::T_Warte0)->isActive());
        // In the unacknowledged mode part 1 waits 2 s and the overall error timer 5 s; in the
        // acknowledged mode the same wait becomes 15 s.
        QCOMPARE(w.timer(Vyk_Manager::T_Warte0)->interval(), 2000);
        QCOMPARE(w.timer(Vyk_Manager::T_Uebertragungsfehler)->interval(), 5000);
        QVERIFY(w.timer(Vyk_Manager::T_Uebertragungsfehler)->isActive());
        QVERIFY(!w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QVERIFY(!w.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());

        // Number bit 8 and the last-packet flag: out of sequence here.
        w.paket(256, 0, true);
        // The id is stored as received, but 256 does not follow packet 0, so part 0 is marked
        // failed (-1).
        QCOMPARE(w.f->Link.DatPaketID, 256);
        QCOMPARE(Welt::daten().DatTeilStatus[0], -1);
    }

    // Side-file packets are only noted; an invalid part is ignored past the
    // packet number.
    void sideFilesAndInvalidParts()
    {
        Welt& w = geteilt();
        w.name("b.DAT");
        // Part 0 collects "DAT". A part 2 packet appends nothing to the DAT data but starts the
        // join timer with 6 s.
        w.paket(0, 0, false, "DAT");
        w.paket(0, 2, false, "BDA");
        QCOMPARE(w.f->Link.DatEmpfangsDaten, QByteArray("DAT"));
        QCOMPARE(Welt::daten().DatTeilStatus[3], 1);
        QVERIFY(w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QCOMPARE(w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->interval(), 6000);
        // A part 3 packet, even with the last flag set, leaves the DAT data unchanged as well.
        w.paket(1, 3, true, "BTR");
        QCOMPARE(w.f->Link.DatEmpfangsDaten, QByteArray("DAT"));
        // A DAT packet stops the join timer again.
        w.paket(1, 0, false, "+");
        QVERIFY(!w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QCOMPARE(w.f->Link.DatEmpfangsDaten, QByteArray("DAT+"));
        // Parts 5 to 7 set DatPaketTeil to -1 and record the id, but DatLetztePaketID stays 1 and
        // nothing is appended.
        for (int teil : {5, 6, 7}) {
            w.paket(2, teil, true, "??");
            QCOMPARE(w.f->Link.DatPaketTeil, -1);
            QCOMPARE(w.f->Link.DatPaketID, 2);
            QCOMPARE(w.f->Link.DatLetztePaketID, 1);
        }
        QCOMPARE(w.f->Link.DatEmpfangsDaten, QByteArray("DAT+"));
        QVERIFY(!w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
    }

    void acknowledgedPartsAndRepeat_data()
    {
        QTest::addColumn<int>("teil");
        QTest::addColumn<int>("k");
        QTest::newRow("DAT part 1") << 0 << 0;
        QTest::newRow("DAT part 2") << 1 << 1;
        QTest::newRow("DAT part 3") << 4 << 2;
    }
    void acknowledgedPartsAndRepeat()
    {
        QFETCH(int, teil);
        QFETCH(int, k);
        Welt& w = geteilt();
        w.name("b.DAT");
        // Switches to the acknowledged mode: every packet gets an answer, the 5 s abort timer
        // runs, and the part 1 wait grows to 15 s.
        w.paket(0, 0, false, "Vyk 3.9a");
        QCOMPARE(w.f->Link.DatQuittiert, quint8(1));
        QCOMPARE(w.quittung(), q(0, 0, false));
        QVERIFY(w.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
        QCOMPARE(w.timer(Vyk_Manager::T_Ablauf39Abbruch)->interval(), 5000);
        QCOMPARE(w.timer(Vyk_Manager::T_Warte0)->interval(), 15000);
        // Parts 1 and 4 begin with a packet 0 of their own before packet 1.
        if (teil != 0) {
            w.paket(0, teil, false, "|");
            QCOMPARE(w.quittung(), q(0, teil, false));
        }
        w.paket(1, teil, false, "1");
        QCOMPARE(w.quittung(), q(1, teil, false));
        const int zeilen = w.f->ui.tableDAT->rowCount();
        // Packet 3 directly after 1 is a gap: the answer asks for 2 again, the table gets one row
        // naming the part and id 2, and packet 3 is dropped.
        w.paket(3, teil, false, "3");
        QCOMPARE(w.quittung(), q(2, teil, false, true));
        QCOMPARE(w.f->Link.DatLetztePaketID, 1);
        QCOMPARE(w.f->ui.tableDAT->rowCount(), zeilen + 1);
        QCOMPARE(w.zeile(0), QString("DAT%1 PaketID 2").arg(teil));
        w.paket(2, teil, false, "2");
        QCOMPARE(w.quittung(), q(2, teil, false));
        w.paket(3, teil, true, "E");
        // Packet 3 came again after the repeat: the first one was dropped.
        QCOMPARE(w.quittung(), q(3, teil, true));
        // The dropped "3" is missing; the part-0 prefix comes first, then the part's own packets.
        const QByteArray erwartet = teil == 0 ? QByteArray("Vyk 3.9a12E") : QByteArray("Vyk 3.9a|12E");
        QCOMPARE(w.f->Link.DatEmpfangsDaten, erwartet);
        QCOMPARE(Welt::daten().DatTeilStatus[k], 2);
        // Entries 0 to 2 of DatTeilZaehler count completed DAT parts; entries 3 to 5 count gaps in
        // them.
        QCOMPARE(Welt::daten().DatTeilZaehler[k], 1);
        QVERIFY(!w.timer(Vyk_Manager::T_Warte0 + (k == 0 ? 0 : k == 1 ? 1 : 2))->isActive());
        if (k == 2) {
            // The last part ends the acknowledged mode and joins at once.
            QCOMPARE(w.f->Link.DatQuittiert, quint8(0));
            QVERIFY(!w.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
            QVERIFY(w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
            QCOMPARE(w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->interval(), 1);
        } else {
            QCOMPARE(w.f->Link.DatQuittiert, quint8(1));
            QVERIFY(w.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
        }
        // The gap was repaired by the repeat, so the single row it caused is the only one.
        QCOMPARE(w.f->ui.tableDAT->rowCount(), zeilen + 1);
    }

    void unacknowledgedGapFailsPart_data()
    {
        acknowledgedPartsAndRepeat_data();
    }
    void unacknowledgedGapFailsPart()
    {
        QFETCH(int, teil);
        QFETCH(int, k);
        Welt& w = geteilt();
        w.name("b.DAT");
        // "Vyk 3.7b" leaves acknowledgements off, so nothing can ask for the missing packet.
        w.paket(0, 0, false, "Vyk 3.7b");
        if (teil != 0)
            w.paket(0, teil, false, "|");
        w.paket(1, teil, false, "1");
        w.paket(3, teil, false, "Q");
        QCOMPARE(Welt::daten().DatTeilStatus[k], -1);
        // The gap is counted in the part's error counter, 3 + k, and the part fails at once.
        QCOMPARE(Welt::daten().DatTeilZaehler[3 + k], 1);
        // Nobody repeats: the rest of the part is dropped and the part
        // never completes.
        w.paket(4, teil, false, "R");
        w.paket(5, teil, true, "S");
        QCOMPARE(Welt::daten().DatTeilStatus[k], -1);
        QCOMPARE(Welt::daten().DatTeilZaehler[k], 0);
        QVERIFY(!w.f->Link.DatEmpfangsDaten.contains('Q'));
        QVERIFY(!w.f->Link.DatEmpfangsDaten.contains('R'));
        QVERIFY(!w.f->Link.DatEmpfangsDaten.contains('S'));
        QCOMPARE(w.quittung(), QByteArray());
        QCOMPARE(w.f->Link.DatLetztePaketID, 1);
        // Packet errors are what the diagnosis lists.
        w.f->DatEmpfang->diagnoseDateifehler();
        QCOMPARE(w.u.Boxen.size(), 1);
        QVERIFY(w.u.Boxen[0].text.contains(QString("beim %1. Teil der DAT-Datei - Paketfehler").arg(k + 1)));
    }

    void abortAfterSilence()
    {
        Welt& w = geteilt();
        w.name("b.DAT");
        w.paket(0, 0, false, "Vyk 3.8 ");
        QCOMPARE(w.quittung(), q(0, 0, false));
        QVERIFY(w.timer(Vyk_Manager::T_Ablauf39)->isActive());
        // Called as if the abort timer had run out after silence in the acknowledged mode.
        w.f->DatEmpfang->timerAblauf39Abbruch();
        // Put in the send buffer and handed to the sender at once.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(w.f->Verbindung->Sendepuffer()), 4),
                 QByteArray("\x8B\x00\x0C\x87", 4));
        QCOMPARE(w.f->Link.DatQuittungSenden, quint8(0));
        QVERIFY(!w.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
        QVERIFY(!w.timer(Vyk_Manager::T_Ablauf39)->isActive());
        // The acknowledged mode stays on after an abort.
        QCOMPARE(w.f->Link.DatQuittiert, quint8(1));
        QCOMPARE(w.zeile(0), QString("DAT0 PaketID 0"));

        // Outside the acknowledged mode nothing is sent.
        w.f->Link.DatQuittiert = 0;
        w.f->Verbindung->SendeLaenge = 0;
        // Restarted here so the check below shows that the slot still stops it even when it sends
        // nothing.
        w.timer(Vyk_Manager::T_Ablauf39Abbruch)->start(5000);
        w.f->DatEmpfang->timerAblauf39Abbruch();
        QCOMPARE(w.f->Verbindung->SendeLaenge, 0);
        QVERIFY(!w.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
    }

    void waitTimersMarkTheirPart()
    {
        Welt& w = geteilt();
        VykDatEmpfang* e = w.f->DatEmpfang;
        const std::function<void()> slotListe[5] = {
            [e] { e->timertimerUebertragungsfehlerSlotWarte0(); }, [e] { e->timertimerUebertragungsfehlerSlotWarte1(); },
            [e] { e->timertimerUebertragungsfehlerSlotWarte1b(); }, [e] { e->timertimerUebertragungsfehlerSlotWarte2(); },
            [e] { e->timertimerUebertragungsfehlerSlotWarte3(); }};
        const int timer[5] = {Vyk_Manager::T_Warte0, Vyk_Manager::T_Warte1, Vyk_Manager::T_Warte1b,
                              Vyk_Manager::T_Warte2, Vyk_Manager::T_Warte3};
        // Each slot stops its own timer and writes -2 into its own entry. Earlier entries keep
        // their marks, so after round i the entries 0 to i are -2 and the rest 0.
        for (int i = 0; i < 5; ++i) {
            w.timer(timer[i])->start(1000);
            slotListe[i]();
            QVERIFY(!w.timer(timer[i])->isActive());
            for (int j = 0; j < 5; ++j)
                QCOMPARE(Welt::daten().DatTeilZeitUeberschreitung[j], j <= i ? -2 : 0);
        }
    }

    void errorDialog_data()
    {
        QTest::addColumn<QList<int>>("zeit");
        QTest::addColumn<QList<int>>("status");
        QTest::addColumn<QString>("zeilen");
        // Marks an error with -2 in the time list or -1 in the status list. The number in
        // parentheses counts from 0, and index 4 is named the Betriebsstunden file; the spacing of
        // each line is part of the expected text.
        QTest::newRow("nothing wrong: no box") << QList<int>{0, 0, 0, 0, 0} << QList<int>{2, 2, 2, 1, 1} << QString();
        QTest::newRow("timeout of part 2") << QList<int>{0, -2, 0, 0, 0} << QList<int>{2, 0, 2, 1, 1}
                                           << QString("Fehler bei dem Übertragen der DAT-Datei (1) - Zeitüberschreitung \n\n");
        QTest::newRow("timeout and packet error of part 1, BTR timeout")
            << QList<int>{-2, 0, 0, 0, -2} << QList<int>{-1, 2, 2, 1, 1}
            << QString("Fehler bei dem Übertragen der DAT-Datei (0) - Zeitüberschreitung\n"
                       "Fehler bei dem Übertragen der DAT-Datei (0) - Paketfehler\n\n"
                       "Fehler bei dem Übertragen der Betriebsstunden-Datei (3) - Zeitüberschreitung\n\n");
        QTest::newRow("packet error of part 3") << QList<int>{0, 0, 0, 0, 0} << QList<int>{2, 2, -1, 1, 1}
                                                << QString("Fehler bei dem Übertragen der DAT-Datei (2) - Paketfehler \n\n");
    }
    void errorDialog()
    {
        QFETCH(QList<int>, zeit);
        QFETCH(QList<int>, status);
        QFETCH(QString, zeilen);
        Welt& w = geteilt();
        for (int i = 0; i < 5; ++i) {
            Welt::daten().DatTeilZeitUeberschreitung[i] = zeit[i];
            Welt::daten().DatTeilStatus[i] = status[i];
        }
        // Started so the check below shows that the slot stops it.
        w.timer(Vyk_Manager::T_Uebertragungsfehler)->start(5000);
        w.f->DatEmpfang->timertimerUebertragungsfehlerSlot();
        QVERIFY(!w.timer(Vyk_Manager::T_Uebertragungsfehler)->isActive());
        // This slot reports only through Aussenhinweise and never through a direct box.
        QVERIFY(w.u.Boxen.isEmpty());
        if (zeilen.isEmpty()) {
            QVERIFY(w.u.Hinweise.isEmpty());
            return;
        }
        QCOMPARE(w.u.Hinweise.size(), 1);
        QCOMPARE(w.u.Hinweise[0].second, Aussenhinweise::DatUebertragungsfehler);
        const Dialoge::Anfrage b = w.u.Hinweise[0].first;
        QCOMPARE(b.art, Dialoge::Kritisch);
        QCOMPARE(b.titel, QString("Datenübertragungsfehler der Anlagedaten von der Vyk-Steuerung an den Vyk-Manager"));
        const QString schluss = QString(
            "\nDie Anlagedaten müssen noch einmal übertragen werden!\n\n"
            "1. Vyk-Steuerung : Computersteuerung mit der Taste Esc verlassen\n"
            "2. Vyk-Steuerung : Bei der Frage 'Betriebsituation speichen' mit 'J'a beantworten \n"
            "3. Vyk-Steuerung : Computersteuerung ausführen mit CS\n"
            "4. Anlagedaten werden nun erneut übertragen.\n\n\n");
        // A leading newline, then the part lines, then the fixed instruction block.
        QCOMPARE(b.text, "\n" + zeilen + schluss);
        QCOMPARE(b.eltern, w.f);
        // Failed again before the operator has read it: the same box.
        w.f->DatEmpfang->timertimerUebertragungsfehlerSlot();
        QCOMPARE(w.u.Hinweise.size(), 2);
        QCOMPARE(Aussenhinweise::Offen(), 1);
        QVERIFY(w.u.Boxen.isEmpty());
    }

    void diagnosisListsPacketErrors()
    {
        Welt& w = geteilt();
        // DAT part index 1 and side file index 3 have failed; index 4 at 1 is not listed. The text
        // numbers DAT parts from 1 and calls index 3 the BDA file.
        const int status[5] = {2, -1, 2, -1, 1};
        std::copy(status, status + 5, Welt::daten().DatTeilStatus);
        w.f->DatEmpfang->diagnoseDateifehler();
        QCOMPARE(w.u.Boxen.size(), 1);
        QVERIFY(w.u.Boxen[0].text.startsWith(
            "\nFehler bei dem Übertragen beim 2. Teil der DAT-Datei - Paketfehler\n\n"
            "Fehler bei dem Übertragen der BDA-Datei Paketfehler\n\n"
            "\nDie Anlagedaten müssen"));
    }

    void interruptionOnlyDuringTransfer()
    {
        Welt& w = geteilt();
        w.name("b.DAT");
        TestUmgebung::DateiSchreiben(Dat + "b.dat", "ALT");
        // Not during a transfer: an ordinary acknowledgement.
        w.f->DatEmpfang->DatUebertragungUnterbrochen();
        // Without packets an interruption changes nothing: the status from the name stays at 2 and
        // no join is scheduled.
        QCOMPARE(Welt::daten().DatTeilStatus[0], 2);
        QVERIFY(!w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());

        w.paket(0, 0, false, "Vyk 3.9a");
        w.paket(1, 0, false);
        // After two packets the interruption ends the transfer: the DAT states become 99, the wait
        // and abort timers stop, and the join follows after 100 ms.
        w.f->DatEmpfang->DatUebertragungUnterbrochen();
        QCOMPARE(w.f->Link.DatUebertragungLaeuft, quint8(0));
        const int status[5] = {99, 99, 99, 1, 1};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Welt::daten().DatTeilStatus[i], status[i]);
        QVERIFY(!w.timer(Vyk_Manager::T_Warte0)->isActive());
        QVERIFY(!w.timer(Vyk_Manager::T_Ablauf39Abbruch)->isActive());
        QVERIFY(w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->isActive());
        QCOMPARE(w.timer(Vyk_Manager::T_EmpfangsDatenVerarbeiten)->interval(), 100);

        // With the states at 99, the join only raises the abort box and keeps the old file
        // untouched, yet the data still counts as valid and the files as ready.
        w.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        QVERIFY(w.u.Boxen.isEmpty());
        QCOMPARE(w.u.Hinweise.size(), 1);
        QCOMPARE(w.u.Hinweise[0].second, Aussenhinweise::DatUebertragungAbgebrochen);
        QCOMPARE(w.u.Hinweise[0].first.titel, QString("Abbruch der Datenübertragung!"));
        QCOMPARE(w.u.Hinweise[0].first.text, QString("Die Vyk-Steuerung hat die Datenübertragung (*.DAT) unterbrochen!"));
        QCOMPARE(w.u.Hinweise[0].first.art, Dialoge::Kritisch);
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.dat"), QByteArray("ALT"));
        QVERIFY(!QFile::exists(Dat + "b.datneu"));
        QVERIFY(!QFile::exists(Dat + "b.datalt"));
        QCOMPARE(Welt::daten().DatUebertragungLaeuft, quint8(0));
        QCOMPARE(Welt::daten().DateienBereit, quint8(1));
        QCOMPARE(w.f->Link.VykDatenGueltig, quint8(1));
        // Acknowledged mode survives an interruption.
        QCOMPARE(w.f->Link.DatQuittiert, quint8(1));
    }

    void joinReportsFailedParts_data()
    {
        QTest::addColumn<QList<int>>("status");
        QTest::addColumn<QList<int>>("zaehler");
        QTest::addColumn<QList<int>>("teile");
        // Five part states, six counters (completions of DAT parts 0 to 2, then their gaps) and
        // the parts expected to be reported, numbered from 1. Example: counter index 4 is a gap in
        // part index 1, which is reported as part 2.
        QTest::newRow("part 2 incomplete") << QList<int>{2, 0, 2, 1, 1} << QList<int>{1, 0, 1, 0, 0, 0}
                                           << QList<int>{2};
        QTest::newRow("parts 1 and 3 failed") << QList<int>{-1, 2, -1, 1, 1} << QList<int>{0, 1, 0, 1, 0, 1}
                                              << QList<int>{1, 3};
        // Complete, but a packet was lost on the way.
        QTest::newRow("complete with lost packet") << QList<int>{2, 2, 2, 1, 1} << QList<int>{1, 1, 1, 0, 1, 0}
                                                   << QList<int>{2};
        QTest::newRow("nothing received") << QList<int>{0, 0, 0, 1, 1} << QList<int>{0, 0, 0, 0, 0, 0}
                                          << QList<int>{1, 2, 3};
    }
    void joinReportsFailedParts()
    {
        QFETCH(QList<int>, status);
        QFETCH(QList<int>, zaehler);
        QFETCH(QList<int>, teile);
        Welt& w = geteilt();
        w.name("b.DAT");
        TestUmgebung::DateiSchreiben(Dat + "b.dat", "ALT");
        w.f->Link.DatEmpfangsDaten = "NEU";
        for (int i = 0; i < 5; ++i)
            Welt::daten().DatTeilStatus[i] = status[i];
        for (int i = 0; i < 6; ++i)
            Welt::daten().DatTeilZaehler[i] = zaehler[i];
        w.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        QStringList erwartet;
        for (int j : teile)
            erwartet << QString("Der %1. Teil der DAT-Datei wurde nicht korrekt empfangen!").arg(j);
        QCOMPARE(w.texte(), erwartet);
        QVERIFY(w.u.Boxen.isEmpty());
        // One box per failed part, each of its own kind, all open together.
        for (int i = 0; i < teile.size(); ++i) {
            QCOMPARE(w.u.Hinweise[i].first.titel, QString("Fehler bei der Datenübertragung!"));
            // The box kind is DatTeil1Fehlerhaft plus the part number minus 1, so every failed
            // part keeps its own box open.
            QCOMPARE(w.u.Hinweise[i].second, Aussenhinweise::Art(Aussenhinweise::DatTeil1Fehlerhaft + teile[i] - 1));
        }
        QCOMPARE(Aussenhinweise::Offen(), int(teile.size()));
        // With any part failed, the old file stays and no .datneu file is written.
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.dat"), QByteArray("ALT"));
        QVERIFY(!QFile::exists(Dat + "b.datneu"));
    }

    // A write that fails leaves the file in use whole and untouched.
    void failedWriteKeepsPreviousFile()
    {
        Welt& w = geteilt();
        w.name("b.DAT");
        TestUmgebung::DateiSchreiben(Dat + "b.dat", "ALT");
        // An older ".datneu" that cannot be replaced (a directory in its place).
        QVERIFY(QDir().mkpath(Dat + "b.datneu"));
        w.f->Link.DatEmpfangsDaten = "NEU";
        const int status[5] = {2, 2, 2, 1, 1};
        std::copy(status, status + 5, Welt::daten().DatTeilStatus);
        const int zaehler[6] = {1, 1, 1, 0, 0, 0};
        std::copy(zaehler, zaehler + 6, Welt::daten().DatTeilZaehler);
        w.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.dat"), QByteArray("ALT"));
        const QStringList rest = QDir(Dat).entryList(QDir::Files);
        // QDir::Files leaves out the .datneu directory; the backup b.datalt exists even though the
        // write failed.
        QCOMPARE(rest, (QStringList{"b.dat", "b.datalt"}));
    }

    // The cases below build a window of their own.
    void receivingSwitchedOff()
    {
        // The shared window goes first, since only one window may exist at a time.
        frisch();
        Welt w(false);
        QVERIFY(!w.f->pKonfiguration->ui->checkBoxVYK_DatenEmpfangen->isChecked());
        w.f->Link.VykDatenGueltig = 0;
        Welt::daten().DateienBereit = 0;
        Welt::daten().DatTeilZeitUeberschreitung[0] = -2;
        // Started so it can be seen that a packet received with receiving switched off stops it.
        w.timer(Vyk_Manager::T_Warte1)->start(100000);
        // Before any transfer the part states are 0: an error is shown.
        w.f->DatEmpfang->DatTeileStatusAnzeigen();
        QCOMPARE(w.f->ui.textLabelWarteStatusVyk->text(), QString("Fehler bei Dateiübertragung"));
        QVERIFY(!w.f->ui.pushButtonDiagnoseDateifehler->isHidden());
        // With receiving switched off, the diagnosis raises no box.
        w.f->DatEmpfang->diagnoseDateifehler();
        QVERIFY(w.u.Boxen.isEmpty());

        // The packet is neither stored nor acknowledged, yet it marks the data valid and the files
        // ready, clears the timeout mark, and starts the end timer.
        w.paket(0, 0, false, "Vyk 3.9a");
        QCOMPARE(w.quittung(), QByteArray());
        QCOMPARE(w.f->Link.DatQuittiert, quint8(0));
        QVERIFY(w.f->Link.DatEmpfangsDaten.isEmpty());
        QCOMPARE(w.f->Link.DatUebertragungLaeuft, quint8(0));
        QCOMPARE(w.f->Link.VykDatenGueltig, quint8(1));
        QCOMPARE(Welt::daten().DateienBereit, quint8(1));
        QCOMPARE(Welt::daten().DatTeilZeitUeberschreitung[0], 0);
        QVERIFY(!w.timer(Vyk_Manager::T_Warte1)->isActive());
        QVERIFY(w.timer(Vyk_Manager::T_EmpfangsBeendet)->isActive());
        w.f->DatEmpfang->DatTeileStatusAnzeigen();
        // Once the files count as ready, the waiting label and every part's OK label are hidden.
        QVERIFY(w.f->ui.textLabelWarteStatusVyk->isHidden());
        for (QWidget* l : {w.f->ui.textLabelDAT1_OK, w.f->ui.textLabelDAT2_OK, w.f->ui.textLabelDAT3_OK,
                           w.f->ui.textLabelBDA_OK, w.f->ui.textLabelBTR_OK})
            QVERIFY(l->isHidden());
        // Nothing was written under Dat, whether or not the directory exists.
        QVERIFY(!QDir(Dat).exists() || QDir(Dat).entryList(QDir::Files).isEmpty());
    }

    void joinWritesLoadsAndTellsClients()
    {
        frisch();
        Welt w;
        int t2 = 0, t3 = 0;
        const QByteArray neu = datei39(77, &t2, &t3);
        TestUmgebung::DateiSchreiben(Dat + "b.dat", "ALT");
        // Old part files, which the join must remove.
        for (const char* e : {"b.dat1", "b.dat2", "b.dat3"})
            TestUmgebung::DateiSchreiben(Dat + e, "teil");
        // Two clients, one slot of the list empty.
        SimZelm panel1, panel2;
        ServerSocket* eins = panel1.VerbindenMit(w.f->pServer);
        ServerSocket* zwei = panel2.VerbindenMit(w.f->pServer);
        QVERIFY(eins && zwei);
        // Puts a null entry at index 1, so the loop over the connections meets an empty slot; it
        // is removed again after the checks.
        w.f->pServer->Verbindungen.insert(1, nullptr);
        // Every file marked as sent to both panels, so the join's reset to 0 can be seen.
        for (ServerSocket* c : {eins, zwei})
            std::fill(std::begin(c->DateiGesendet), std::end(c->DateiGesendet), quint8(1));
        // A throttle in use and a stored value, both of which loading the new layout puts back to
        // 0.
        VykDatenInstanz->Fahrregler[3].InBenutzung = 1;
        VykDatenInstanz->MqttDouble[4] = 2.5;

        w.name("C:\\VYK\\b.DAT");
        QList<QByteArray> quittungen;
        w.dateiSenden(neu, t2, t3, true, &quittungen);
        QCOMPARE(w.f->Link.DatEmpfangsDaten, neu);
        QVERIFY(!quittungen.isEmpty());
        // Id of the last packet of part 4: a third part of 300 bytes gives (300+252)/253 = 2
        // packets, so the last id is 1.
        const int letztes = (neu.size() - t3 + 252) / 253 - 1;
        QCOMPARE(quittungen.last(), q(letztes, 4, true));
        // One acknowledgement per packet of all three parts: in the acknowledged mode every packet
        // gets an answer.
        QCOMPARE(quittungen.size(), (t2 + 252) / 253 + (t3 - t2 + 252) / 253 + letztes + 1);
        // Boxes raised while sending are cleared, so only those raised by the join are checked.
        w.u.Boxen.clear();
        w.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();

        // The old file is kept as .datalt, and the new one is written as .datneu and as .dat; the
        // part files are gone.
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.datalt"), QByteArray("ALT"));
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.datneu"), neu);
        QCOMPARE(TestUmgebung::DateiLesen(Dat + "b.dat"), neu);
        for (const char* e : {"b.dat1", "b.dat2", "b.dat3"})
            QVERIFY(!QFile::exists(Dat + e));
        QCOMPARE(VykDatenInstanz->DatDatei.Fahrstrassen[77].Nummer, 77);
        QCOMPARE(VykDatenInstanz->Fahrregler[3].InBenutzung, quint8(0));
        QCOMPARE(VykDatenInstanz->MqttDouble[4], 0.0);
        QCOMPARE(QByteArray(VykDatenInstanz->DatDateiName), QByteArray("b"));
        QCOMPARE(QByteArray(w.f->pKonfiguration->DatDatei), QByteArray("b.dat"));
        QCOMPARE(w.f->windowTitle(), QString("Vyk-Manager : b.dat | zelmdemo.zelm"));
        // Every connected panel gets all five files again.
        for (ServerSocket* c : {eins, zwei})
            for (quint8 f : c->DateiGesendet)
                QCOMPARE(f, quint8(0));
        // Removes the null entry before the window, and with it the server, is destroyed.
        w.f->pServer->Verbindungen.removeAll(nullptr);
        QCOMPARE(w.f->Link.DatUebertragungLaeuft, quint8(0));
        QCOMPARE(Welt::daten().DatUebertragungLaeuft, quint8(0));
        QCOMPARE(Welt::daten().DateienBereit, quint8(1));
        // No transfer message and nothing modal; the only box is the
        // configured port that this installation does not have.
        QCOMPARE(w.u.Boxen.size(), 0);
        // Any box other than the missing configured port fails the case, showing its title and
        // text.
        for (const auto& h : w.u.Hinweise)
            QVERIFY2(h.second == Aussenhinweise::KonfigurationComFehlt, qPrintable(h.first.titel + ": " + h.first.text));
    }

    // The operator may not change the configuration: the settings keep the
    // old name, but the transferred file is loaded all the same. The refusal
    // is one box however many transfers come, and nothing waits for it.
    void joinLoadsEvenWhenSavingIsRefused()
    {
        frisch();
        Welt w;
        // Drops the user level and the configuration right, so saving the settings is refused.
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        w.f->pStatusanzeigen->ManagerBenutzerrechte[Bedienrechte::ManagerKonfigurationAendern] = 0;
        // Twenty transfers of routes 40 to 59; each one is written and loaded even though the
        // settings stay unchanged.
        for (int route = 40; route < 60; ++route) {
            int t2 = 0, t3 = 0;
            const QByteArray neu = datei39(route, &t2, &t3);
            w.name("PLAN1.DAT");
            w.dateiSenden(neu, t2, t3, true, nullptr);
            w.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
            QCOMPARE(TestUmgebung::DateiLesen(Dat + "PLAN1.dat"), neu);
            QCOMPARE(VykDatenInstanz->DatDatei.Fahrstrassen[route].Nummer, route);
        }
        // AktuellerBenutzer is global, so the administrator level is restored for the cases that
        // follow.
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeAdministrator;
        QCOMPARE(QByteArray(w.f->pKonfiguration->DatDatei), QByteArray("zelmdemo.dat"));
        QCOMPARE(w.u.Boxen.size(), 0);
        // One refusal per transfer is recorded, but only one box is open.
        QCOMPARE(w.u.Hinweise.size(), 20);
        QCOMPARE(Aussenhinweise::Offen(), 1);
        const Dialoge::Anfrage a = Aussenhinweise::Inhalt(Aussenhinweise::KonfigurationOhneRecht);
        QCOMPARE(a.art, Dialoge::Warnung);
        QCOMPARE(a.titel, QString::fromUtf8("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !"));
        QCOMPARE(a.text, QString("Bitte wenden Sie sich an einen Administrator."));
        QCOMPARE(a.eltern, static_cast<QWidget*>(w.f->pStatusanzeigen));
    }

    void refusedNamesStayInDataDirectory_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("datei");
        // Parent steps are dropped and the file lands directly in Dat; names with a control
        // character or made only of dots are refused outright.
        QTest::newRow("parent steps") << QByteArray("../../x.DAT") << QString("x.dat");
        QTest::newRow("steps after a directory") << QByteArray("a/../../b.DAT") << QString("b.dat");
        QTest::newRow("control character") << QByteArray("..\\\x01x.DAT") << QString();
        QTest::newRow("only steps") << QByteArray("...DAT") << QString();
    }
    void refusedNamesStayInDataDirectory()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, datei);
        // A name taken over changes the settings and loads the layout:
        // that case gets its own window.
        std::unique_ptr<Welt> eigene;
        // An accepted name changes the settings and loads a layout, so it must not run on the
        // shared window.
        if (!datei.isEmpty()) {
            frisch();
            eigene = std::make_unique<Welt>();
        }
        Welt& w = eigene ? *eigene : geteilt();
        int t2 = 0, t3 = 0;
        const QByteArray neu = datei39(5, &t2, &t3);
        const QDir wurzel(w.u.Wurzel());
        // Files present before the transfer, so that only the new ones are checked below.
        const QStringList vorher = dateienUnter(wurzel);
        w.name(name);
        w.dateiSenden(neu, t2, t3, true, nullptr);
        w.f->DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
        QStringList neueDateien;
        for (const QString& d : dateienUnter(wurzel))
            if (!vorher.contains(d))
                neueDateien << d;
        // Dat as a clean absolute path, in the same form that dateienUnter returns.
        const QString dat = QDir::cleanPath(w.u.Arbeitsverzeichnis() + "/" + Dat);
        // The layout data editor keeps the configured layout's side files
        // on the change.
        for (const QString& d : neueDateien)
            if (!d.endsWith("Manager_Konfiguration.dat") && !d.contains("/Vyk_Daten/zelmdemo_"))
                QVERIFY2(QFileInfo(d).path() == dat, qPrintable(d));
        if (!datei.isEmpty()) {
            QCOMPARE(TestUmgebung::DateiLesen(Dat + datei), neu);
            QCOMPARE(QByteArray(w.f->pKonfiguration->DatDatei), datei.toLatin1());
        } else {
            // A refused name takes nothing over: no file, settings unchanged.
            QCOMPARE(neueDateien, QStringList());
            QCOMPARE(QByteArray(w.f->pKonfiguration->DatDatei), QByteArray("zelmdemo.dat"));
        }
    }

private:
    // The window the cases share, built when first needed and put back to
    // its state after building on every later use.
    Welt& geteilt()
    {
        // A later use restores the state recorded after building; the first use builds the window.
        if (mGeteilt)
            mGeteilt->zuruecksetzen();
        else
            mGeteilt = std::make_unique<Welt>();
        return *mGeteilt;
    }
    // A case that needs a window of its own: only one window at a time.
    void frisch() { mGeteilt.reset(); }

    std::unique_ptr<Welt> mGeteilt;

    static QStringList dateienUnter(const QDir& d)
    {
        QStringList l;
        // Only files, walked recursively, with cleaned absolute paths so they compare directly
        // with a cleaned directory path.
        QDirIterator it(d.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << QDir::cleanPath(it.next());
        return l;
    }
};

QTEST_MAIN(TestVykDatEmpfang)
#include "tst_VykDatEmpfang.moc"
