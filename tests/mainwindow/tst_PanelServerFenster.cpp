#include "AnlageDaten.h"
#include "anzeige/Anzeigegrenzen.h"
#include "state/Meldetext.h"
#include "ServerSocket.h"
#include "SimZelm.h"
#include "SimZelmRemote.h"
#include "SimpleServer.h"
#include "TestUmgebung.h"
#include "Statusanzeigen.h"
#include "state/VykDaten.h"
#include "VykWelt.h"
#include "Vyk_Manager.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <vector>

// The panel server as the main window wires it: the connection log and the
// trace in the status window, and what the panels' requests reach in the
// window.
class TestPanelServerFenster : public QObject
{
    Q_OBJECT
private:
    static QStringList zeilen(Vyk_Manager* f)
    {
        QStringList z;
        QListWidget* l = f->pStatusanzeigen->ui.listboxServerVerbindungen;
        for (int i = 0; i < l->count(); ++i)
            z.append(l->item(i)->text());
        return z;
    }

private slots:
    void init() { ServerSocket::LesenZuruecksetzen(); }

    void connectionLog()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        SimZelm panel;
        SimZelmRemote handy;
        QVERIFY(panel.VerbindenMit(f->pServer));
        QVERIFY(handy.Verbinden(f->pServer->serverPort()));
        QTRY_COMPARE(f->pServer->Verbindungen.size(), 2);
        // Connecting alone logs nothing; the first valid frame does.
        QVERIFY(zeilen(f).isEmpty());
        panel.Senden(SimZelm::Anfrage(0x86, 0x86));
        QVERIFY(panel.WartenAuf(1));
        handy.Senden(SimZelmRemote::Rahmen('@', 1));
        QTRY_COMPARE(zeilen(f).size(), 2);
        QCOMPARE(zeilen(f), QStringList({"ZelmRemote hat Verbindung aufgebaut", "Zelm hat Verbindung aufgebaut"}));
        panel.Trennen();
        QTRY_COMPARE(zeilen(f).size(), 3);
        QCOMPARE(zeilen(f).first(), QString("Verbindung beendet"));
        QCOMPARE(f->pServer->Verbindungen.size(), 1);

        f->pServer->Zugang.Netze.clear();
        SimZelm fremd;
        QVERIFY(fremd.Verbinden(f->pServer->serverPort()));
        QTRY_COMPARE(zeilen(f).size(), 4);
        QCOMPARE(zeilen(f).first(), QString("Verbindung von 127.0.0.1 abgewiesen (Netz nicht erlaubt)"));
    }

    void logKeeps1001Lines()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        for (int i = 1; i <= 1005; ++i)
            f->VerbindungsLogEintragen("Zeile " + std::to_string(i));
        const QStringList z = zeilen(f);
        QCOMPARE(z.size(), 1001);
        QCOMPARE(z.first(), QString("Zeile 1005"));
        QCOMPARE(z.last(), QString("Zeile 5"));
    }

    // The trace keeps its newest lines; a log line still trims as before.
    void traceKeepsItsNewestLines()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        const ZelmAnbindung& a = f->pServer->Anbindung;
        const int grenze = Anzeigegrenzen::ProtokollZeilen;
        for (int i = 1; i <= grenze + 5; ++i)
            a.ProtokollZeile(QStringLiteral("von APP Datenpaket %1").arg(i));
        const QStringList z = zeilen(f);
        QCOMPARE(z.size(), grenze);
        QCOMPARE(z.first(), QString("von APP Datenpaket %1").arg(grenze + 5));
        QCOMPARE(z.last(), QString("von APP Datenpaket 6"));
    }

    // Refusals and cut-offs of the server, each with its reason.
    void refusalsAndCutOffsAreLogged()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        f->pServer->Zugang.HoechstVerbindungen = 1;
        SimZelm eins, zwei;
        ServerSocket* s = eins.VerbindenMit(f->pServer);
        QVERIFY(s);
        QVERIFY(zwei.Verbinden(f->pServer->serverPort()));
        QTRY_COMPARE(zeilen(f).size(), 1);
        QCOMPARE(zeilen(f).first(), QString("Verbindung von 127.0.0.1 abgewiesen (zu viele Verbindungen)"));
        emit f->pServer->verbindungGetrennt("127.0.0.1", "Antworten nicht abgenommen, 120 Bytes nicht verarbeitet");
        QCOMPARE(zeilen(f).first(), QString("Verbindung zu 127.0.0.1 getrennt (Antworten nicht abgenommen, 120 Bytes nicht verarbeitet)"));
    }

    void traceFollowsTheCheckBox()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        SimZelmRemote handy;
        QVERIFY(handy.Verbinden(f->pServer->serverPort()));
        QTRY_COMPARE(f->pServer->Verbindungen.size(), 1);
        handy.Senden(SimZelmRemote::Rahmen('@', 1));
        QTRY_COMPARE(zeilen(f).size(), 1);
        f->pStatusanzeigen->ui.checkBox_AppLogEinAus->setChecked(true);
        handy.Senden(SimZelmRemote::Rahmen('@', 1));
        QTRY_VERIFY(zeilen(f).contains("von APP Datenpaket Verarbeitung ENDE"));
        QVERIFY(zeilen(f).contains("von APP Kopfbyte   64(  40h) OK"));
        f->pStatusanzeigen->ui.checkBox_AppLogEinAus->setChecked(false);
        const int vorher = int(zeilen(f).size());
        // The configuration request behind it is answered: by the time the
        // answer arrives both frames have been handled (and would be traced).
        const int antworten = int(handy.Empfangen.size());
        handy.Senden(SimZelmRemote::Rahmen('@', 1) + SimZelmRemote::Rahmen('C', 1));
        QVERIFY(handy.WartenAuf(antworten + 1, 20000));
        QCOMPARE(zeilen(f).size(), vorher);
    }

    // Saving descriptions in the editor changes a file the panels hold: every
    // connected panel gets its files again on its next request.
    void descriptionSaveResendsTheFilesToEveryPanel()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        TestUmgebung::DateiSchreiben("../Vyk_Dat/Manager/Anlage.dat", QByteArray(600, 'd'));
        VykDaten& d = *VykDatenInstanz;
        qstrcpy(d.DatDateiName, "Anlage");
        d.DateienBereit = 1;
        std::vector<std::unique_ptr<SimZelm>> panels;
        for (int i = 0; i < 3; ++i) {
            panels.push_back(std::make_unique<SimZelm>());
            QVERIFY(panels.back()->VerbindenMit(f->pServer));
        }
        const QByteArray datAnfrage = SimZelm::Anfrage(0xFB, 0xFB);
        for (auto& p : panels) {
            QCOMPARE(p->Fragen(datAnfrage).size(), 3); // 255 + 255 + 90 bytes
            QVERIFY(p->Fragen(datAnfrage).isEmpty());  // sent once
        }
        f->pAnlageDaten->ui.pushButtonRouteBeschreibungenSpeichern->click();
        for (auto& p : panels)
            QCOMPARE(p->Fragen(datAnfrage).size(), 3);
    }

    void requestsReachTheWindow()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        SimZelm panel;
        QVERIFY(panel.VerbindenMit(f->pServer));
        f->Link.SteuerkommandoAngefordert = f->Link.GeneralNothaltUmschalten = 0;
        panel.Senden(SimZelm::Text(0x86, "TOGGLE_GENERALNOTHALT"));
        QVERIFY(panel.WartenAuf(1));
        QCOMPARE(int(f->Link.SteuerkommandoAngefordert), 1);
        QCOMPARE(int(f->Link.GeneralNothaltUmschalten), 1);

        f->KSRLink->KSRBewegung = 1;
        f->KSRLink->KSRAktuellerAbgang = 12;
        f->KSRMaschine->KSRPolaritaet = 1;
        f->KSRLink->KSRZielAbgang = 30;
        f->KSRLink->KSRDrehrichtung = 2;
        f->KSRMaschine->KSRZielGleis = 7;
        panel.Senden(SimZelm::Text(0x65, "KSR_NOTSTOP_RESET"));
        QVERIFY(panel.WartenAuf(2));
        QCOMPARE(f->KSRMaschine->KSRStade, 23);
        QCOMPARE(f->KSRMaschine->KSRBedienzustand, 3);
        // The state reply written afterwards shows the turntable's fields,
        // the operating state last.
        const QByteArray zustand = SimZelm::Nutzdaten(panel.Antworten[1]);
        QCOMPARE(zustand.size(), 7);
        QCOMPARE(zustand, QByteArray() + char(f->KSRLink->KSRBewegung) + char(f->KSRLink->KSRAktuellerAbgang) + char(f->KSRMaschine->KSRPolaritaet)
                              + char(f->KSRLink->KSRZielAbgang) + char(f->KSRLink->KSRDrehrichtung) + char(f->KSRMaschine->KSRZielGleis) + char(3));
        QCOMPARE(int(zustand[5]), 7);
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());

        // Status bits from the window's flags.
        VykDatenInstanz->Steuerstatus = 0;
        f->Link.VykVerbindungOK = 1;
        f->ZelmAlleBeenden = 1;
        panel.Senden(SimZelm::Anfrage(0x86, 0x86));
        QVERIFY(panel.WartenAuf(3));
        QCOMPARE(quint8(panel.Antworten[2][3]), quint8(0x81));

        // Message texts from the window's list, each sent once.
        Meldetext m;
        m.Nummer = 12;
        m.Zeilen.push_back(MeldetextZeile(4, "Zug 12 steht"));
        f->Meldetexte.append(m);
        panel.Senden(SimZelm::Anfrage(0x82, 0x82) + SimZelm::Anfrage(0x82, 0x82));
        QVERIFY(panel.WartenAuf(5));
        QCOMPARE(SimZelm::Nutzdaten(panel.Antworten[3]), QByteArray("\x0c\x00\x01\x04\x0cZug 12 steht", 17));
        QCOMPARE(SimZelm::Laenge(panel.Antworten[4]), 0);
        QCOMPARE(int(f->Meldetexte[0].Gesendet), 1);
    }

    // What the app side reaches in the window: the editor's key tables and
    // throttle fields, the status window's test switches, the general stop
    // and the throttle-list notice.
    void appsReachTheWindow()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        const ZelmAnbindung& a = f->pServer->Anbindung;
        QCOMPARE(a.ZelmMobil(), &f->pAnlageDaten->ZelmMobil);

        QCOMPARE(a.TestSchalter(), quint8(0));
        f->pStatusanzeigen->ui.checkBox_TestZugKlemmt->setChecked(true);
        QCOMPARE(a.TestSchalter(), quint8(0x10));
        f->pStatusanzeigen->ui.checkBox_TestKurzschluss->setChecked(true);
        f->pStatusanzeigen->ui.checkBox_TestZugVerloren->setChecked(true);
        f->pStatusanzeigen->ui.checkBox_TestZugZuLang->setChecked(true);
        QCOMPARE(a.TestSchalter(), quint8(0x1E));

        f->pAnlageDaten->ui.spinBox_ZelmMobilIndex->setValue(3);
        QCOMPARE(a.ZelmMobilAngezeigt(), 3);
        a.ZelmMobilFahrreglerAnzeigen(12, "BR 218", "IC 2012");
        QCOMPARE(f->pAnlageDaten->ui.spinBox_FR->value(), 12);
        QCOMPARE(f->pAnlageDaten->ui.lineEdit_FR_Lokname->text(), QString("BR 218"));
        QCOMPARE(f->pAnlageDaten->ui.lineEdit_FR_Zugname->text(), QString("IC 2012"));

        SimZelmRemote handy;
        ServerSocket* s = handy.VerbindenMit(f->pServer);
        QVERIFY(s);
        f->Link.SteuerkommandoAngefordert = f->Link.GeneralNothaltUmschalten = 0;
        handy.Senden(SimZelmRemote::Rahmen('U', 1, QByteArray(1, '\x01')));
        QTRY_COMPARE(int(f->Link.GeneralNothaltUmschalten), 1);
        QCOMPARE(int(f->Link.SteuerkommandoAngefordert), 1);

        QCOMPARE(int(s->FahrreglerListeNeu), 0);
        f->FahrreglerListeAnAlleMelden();
        QCOMPARE(int(s->FahrreglerListeNeu), 1);
    }

    // Any host on the network may drive for any phone id without a throttle
    // selected, as fast as it likes: the window warns in one box for all of
    // them, which names the latest phone and holds nothing up.
    void driveWithoutThrottleRaisesOneBoxForAllPhones()
    {
        VykWelt w;
        Vyk_Manager* f = w.bauen();
        SimZelmRemote handy, zweites;
        QVERIFY(handy.VerbindenMit(f->pServer));
        QVERIFY(zweites.VerbindenMit(f->pServer));
        // The window's own start-up boxes stay as they are.
        const int boxen = int(w.u.Boxen.size());
        const QByteArray fahren("\0\0\0\x28\0", 5);
        QByteArray stoss = SimZelmRemote::Rahmen('Q', 3, QByteArray("\xF4\x01", 2));
        for (int id = 1; id <= 40; ++id)
            stoss += SimZelmRemote::Rahmen('R', quint8(id), fahren);
        zweites.Senden(SimZelmRemote::Rahmen('R', 7, fahren));
        QTRY_COMPARE(w.u.Hinweise.size(), 1);
        handy.Senden(stoss);
        QTRY_COMPARE(w.u.Hinweise.size(), 41);
        QCOMPARE(Aussenhinweise::Offen(), 1);
        const Dialoge::Anfrage a = Aussenhinweise::Inhalt(Aussenhinweise::ZelmRemoteOhneFahrregler);
        QCOMPARE(a.art, Dialoge::Warnung);
        QCOMPARE(a.titel, QString(" ZelmRemote Nr. 40"));
        QCOMPARE(a.text, QString::fromUtf8("Kein Fahrregler angewählt!"));
        QCOMPARE(a.eltern, nullptr);

        // Closed by the operator, the box comes back at the next report,
        // also for phone id 0; other connections' reports go to the same box.
        Aussenhinweise::Schliessen(Aussenhinweise::ZelmRemoteOhneFahrregler);
        QCOMPARE(Aussenhinweise::Offen(), 0);
        handy.Senden(SimZelmRemote::Rahmen('R', 0, fahren));
        QTRY_COMPARE(w.u.Hinweise.size(), 42);
        zweites.Senden(SimZelmRemote::Rahmen('R', 9, fahren));
        QTRY_COMPARE(w.u.Hinweise.size(), 43);
        QCOMPARE(w.u.Hinweise[41].first.titel, QString(" ZelmRemote Nr. 0"));
        QCOMPARE(Aussenhinweise::Offen(), 1);
        QCOMPARE(Aussenhinweise::Inhalt(Aussenhinweise::ZelmRemoteOhneFahrregler).titel, QString(" ZelmRemote Nr. 9"));
        QCOMPARE(int(w.u.Boxen.size()), boxen);
    }
};

QTEST_MAIN(TestPanelServerFenster)
#include "tst_PanelServerFenster.moc"
