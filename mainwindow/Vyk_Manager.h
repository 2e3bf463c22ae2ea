#ifndef VYK_MANAGER_H
#define VYK_MANAGER_H

#include "VykLink.h"
#include "Vyk_MQTT.h"
#include "seams/Hauptfenster.h"
#include "state/Meldetext.h"
#include "ui_Vyk_Manager.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <string>

class QProcess;
class QTimer;
class AnalogUhr;
class AnlageDaten;
class Anweisungen;
class Fahrregler;
class Konfiguration;
class MelderTest;
class ServerSocket;
class SimpleServer;
class Statusanzeigen;
class Systemstart;
class KSRVerbindung;
class KSRStadeMaschine;
class KSRGeraet;

// The main window and root object of the running system: it owns the form,
// the panels and windows, the panel server, the MQTT bridge, the link to the
// control program and every periodic timer, and wires them together. Reached
// through VykManagerInstanz, and by the layers below as their Hauptfenster.
class Vyk_Manager : public QWidget, public Hauptfenster
{
    Q_OBJECT
public:
    // Timer rows: the window's own display ticks and, under the rows they
    // had when the window made them, the devices' timers. Timer(n) gives
    // row n (1..27); the rows that were never of use (10, 11, 14, 16) are
    // null.
    enum TimerNr {
        T_7342Anzeige = 1, T_KomTimeOut, T_Quittung, T_Senden, T_Empfang, T_Ablauf39,
        T_Ablauf39Abbruch, T_Debug, T_SetInfo, T_Zyklus, T_Blinken, T_KSRAblauf, T_KSRStade,
        T_KSRStatusLesen, T_KSRPruefeStartDrehen, T_KSRTimeOut, T_Uebertragungsfehler,
        T_Warte0, T_Warte1, T_Warte1b, T_Warte2, T_Warte3, T_ZeitSync, T_Systemstart,
        T_EmpfangsDatenVerarbeiten, T_EmpfangsBeendet, T_Fragezeichen, T_Anzahl
    };

    // serverPort: 4242 in the program; tests pass 0 for any free port.
    Vyk_Manager(int argc, char** argv, QWidget* parent = nullptr, int serverPort = 4242);
    ~Vyk_Manager() override;

    QTimer* Timer(int nr) const;
    static QString VersionText();

    // Start-up after show, first run, window title.
    void SystemstartNachShow(bool erstesMal);
    quint8 ErststartPruefen();
    void FensterTitelSetzen(const QString& datName, const QString& gleisplanName);

    // IP-module link.
    void Vyk7342VerbindungBeenden();
    // Trace of an IP-module frame (direction 1 sent, 2 received), shown
    // while the trace check box is on.
    void Vyk7342Rahmenanzeige(int richtung, const quint8* bytes, int laenge, const QColor& farbe);

    // Rights and panels.
    bool BedienrechtPruefen(int recht) override;
    bool BedienrechtPruefenAussen(int recht, Aussenhinweise::Art art) override;
    void MelderTestModusSetzen() override;
    void FokusGeneralNothalt() override;
    void BetriebKnopfFreigeben(bool frei) override;
    void VykDatenGueltigSetzen() override;
    // The throttle list changed: the panel server tells its app clients.
    void FahrreglerListeAnAlleMelden();

    // The start/stop key changes its text with the link; setting a button's
    // text replaces its shortcut by the text's mnemonic, so F9 is set again.
    void BetriebKnopfTextSetzen(const QString& text);

    bool VykBereitPruefen() override;
    bool VykVerbindungSteht() override { return Link.VykVerbindungOK == 1; }

    Ui::Vyk_Manager ui;

    SimpleServer* pServer = nullptr;
    Anweisungen* pAnweisungen = nullptr;
    MelderTest* pMelderTest = nullptr;
    Konfiguration* pKonfiguration = nullptr;
    Statusanzeigen* pStatusanzeigen = nullptr;
    AnlageDaten* pAnlageDaten = nullptr;
    Fahrregler* pFahrregler = nullptr;
    QProcess* pZelmProzess = nullptr;
    AnalogUhr* pUhr = nullptr;

    // The link to the control program; the window starts its ticks and
    // shows what it reports.
    VykLink Link;
    VykVerbindung* Verbindung;
    VykSendeseite* Senden;
    VykEmpfangsseite* Empfang;
    VykDatEmpfang* DatEmpfang;
    // The window's side of starting the system.
    Systemstart* Starter;
    // The turntable controller with its ticks; its serial link and its
    // state machine.
    KSRGeraet* Drehscheibe;
    KSRVerbindung* KSRLink;
    KSRStadeMaschine* KSRMaschine;

    QTimer* KomTimeOutTimer = nullptr;
    QTimer* QuittungsTimer = nullptr;
    QTimer* ZeitSynchronisationsTimer = nullptr;

    quint8 FragezeichenAnfrage = 0;
    quint8 ZelmAlleBeenden = 0;
    QList<Meldetext> Meldetexte;

    quint8 ErsterStart = 0;
    // Set when the COM check at construction found a missing port.
    bool ComFehler = false;

    // Last member on purpose: destroyed before the other members.
    Vyk_MQTT Mqtt;

    // Connection log of the panel server in the status window: the newest
    // line on top, at most 1001 lines right after an entry.
    void VerbindungsLogEintragen(std::string text);

public slots:
    void newConnect(ServerSocket* client);
    void lineEditSlot(const QString& text);

private slots:
    void closeConnection(ServerSocket* client);
    void timerVyk7342ConnectedSlot();
    void TimerSlotVykDebug();
    void SetInfoVyk();
    void TimerSlotSystemstart();
    void timerSlotFragezeichenMeldung();

    void diagnoseDateifehler();
    void quit();
    void tabChanged(QWidget* seite);
    void SlotEingabezeile();
    void SlotEingabezeileFocus();
    void SlotBetriebBeenden();
    void SlotNothaltAlleFahrregler();
    void SlotGeneralNothalt();
    void SlotToggleVyk7342Connection();
    void SlotKommunikationSichern();
    void SlotF4();
    void SlotF5();
    void SlotF6();
    void SlotF7();
    void SlotF8();
    void SlotF10();
    void SlotF10Beenden();
    void SlotF11();
    void slotVykZeitSynchronisation();

    void on_checkBox_StrgF_stateChanged(int);
    void on_checkBox_StrgW_stateChanged(int);
    void on_checkBox_StrgV_stateChanged(int);

private:
    QTimer* TimerAnlegen(int nr, void (Vyk_Manager::*slot)(), int intervall, bool starten);
    // What the panel server needs of the window.
    void PanelServerAnbinden();
    // What the link reports reaches the form and the other parts.
    void LinkVerbinden();
    void LinkVerbindungAnzeigen(bool ok);
    void DatTeileStatusAnzeigen(bool fertig);
    void DatFehlerZeileAnzeigen(const QString& text);
    void DatDateiUebernehmen(const QByteArray& datName);
    // Shows a panel built on its page at the page's top left corner.
    void PanelEinsetzen(QWidget* panel);
    void ComPortsPruefen();
    void ZeitSynchronisationLesen();
    void LinkAnzeigeOhneVerbindung();

    QTimer* mTimer[T_Anzahl] = {};

    // Operator side: keyboard, general stop, quitting.
public:
    // General stop for the screen panels and apps, passed on by the panel
    // server; it has no rights check of its own.
    void FernGeneralNothalt();
    // True while the link label shows that the control program answers.
    bool VykProgrammLaeuft() const;
    // Asks all connected screen panels to stop.
    void AlleZelmBeenden();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    bool EigenesRechtPruefen();
    bool BeendenPruefen();
    bool ZelmClientVerbunden() const;
    void InfoAnfrage();
    void TasteAnSeite(QKeyEvent* e);
    void FahrreglerAnbinden();

    // Rows written into the transfer table during this run.
    int mDatFehlerZeilen = 0;
};

extern Vyk_Manager* VykManagerInstanz;

#endif
