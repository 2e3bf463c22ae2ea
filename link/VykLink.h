#ifndef VYKLINK_H
#define VYKLINK_H

#include "datfile/VykDatDatei.h"
#include "state/Meldetext.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class KonfigurationsWerte;
class QProcess;
class QTimer;
class QWidget;
class VykDatEmpfang;
class VykEmpfangsseite;
class VykSendeseite;
class VykStarter;
class VykVerbindung;

// The link to the layout control program: port, send scheduler, receive
// step, layout-file transfer, communication log and launcher.
//
// It owns its parts and all its timers: those it starts and stops itself
// during a transfer, and its periodic ticks (supervision, send, receive,
// time synchronisation), which its owner starts. What it needs to know it
// is told through setters; what it has to show it says through signals, all
// emitted in the calling thread, so their effects happen where the link
// reaches that point.
class VykLink : public QObject
{
    Q_OBJECT
public:
    // The timers the link starts and stops itself, then its periodic ticks.
    enum TimerNr {
        T_Quittung = 0, T_Ablauf39, T_Ablauf39Abbruch, T_Uebertragungsfehler, T_Warte0, T_Warte1, T_Warte1b,
        T_Warte2, T_Warte3, T_EmpfangsDatenVerarbeiten, T_EmpfangsBeendet,
        T_KomTimeOut, T_Senden, T_Empfang, T_ZeitSync, T_Anzahl
    };

    explicit VykLink(QObject* parent = nullptr);
    ~VykLink() override;

    QTimer* Timer(int nr) const;

    // Starts the periodic ticks: supervision (100 ms), send (SendeTakt) and
    // receive (50 ms). Anhalten stops them and the time synchronisation.
    void TakteStarten();
    void Anhalten();
    // Synchronises the control program's clock now and then every
    // `sekunden`; 0 stops it.
    void ZeitSynchronisationStarten(int sekunden);

    // ---- what the link is told
    // Line settings, port numbers, file names and start switches; read when
    // they are used. Null: no port is opened and nothing is started.
    void EinstellungenSetzen(KonfigurationsWerte* werte) { Einstellungen = werte; }
    // Parent of the boxes the link shows.
    void DialogElternSetzen(QWidget* eltern) { DialogEltern = eltern; }
    // While the set-up runs the port stays shut and nothing is read.
    void EinrichtungLaeuftSetzen(bool laeuft) { EinrichtungLaeuft = laeuft ? 1 : 0; }
    // Frames into the trace as they go and come.
    void TraceSetzen(bool an) { TraceAn = an; }
    // Whether a transferred layout data file is taken over.
    void DatEmpfangSetzen(bool an) { DatEmpfangAn = an; }
    // The control command goes out at the next turn (the control bits of the
    // status image changed).
    void SteuerkommandoAnfordern() { SteuerkommandoAngefordert = 1; }
    // The control command goes out at the next turn and toggles the general
    // stop; two requests before it is sent give one toggle.
    void GeneralNothaltAnfordern();
    // A control key of the control program (a bit of the status image's
    // Steuerstatus, SteuerRahmen::BitTaste*) toggled or set; the control
    // command carries it at the next turn.
    void SteuerbitUmschalten(quint8 bit);
    void SteuerbitSetzen(quint8 bit, bool an);
    // Queues a command text for the control program (VykDaten::Befehle).
    void BefehlEinreihen(const QString& text);

    // True while the control program talks to us.
    bool VykProgrammLaeuft() const;

    // ---- the parts and their shared state
    VykVerbindung* Verbindung;
    VykSendeseite* Senden;
    VykEmpfangsseite* Empfang;
    VykDatEmpfang* DatEmpfang;
    VykStarter* Starter;

    quint8& VykVerbindungOK;
    quint8& VykDatenGueltig;
    quint8& AbfrageAnfordern;
    quint8& VykPortOffen;
    quint8& SendenErlaubt;
    int& SendeTakt;
    int& KomTimeOut;
    int& KomZaehler;
    int& VerbindungsStatus;

    KonfigurationsWerte* Einstellungen = nullptr;
    QWidget* DialogEltern = nullptr;
    quint8 EinrichtungLaeuft = 0;
    bool TraceAn = false;
    bool DatEmpfangAn = false;
    quint8 SteuerkommandoAngefordert = 0;
    quint8 GeneralNothaltUmschalten = 0;
    int FehlendesCTSZaehler = 0;

    // The acknowledgement wait: while it runs, nothing new is sent.
    QTimer* QuittungsTimer = nullptr;

    // Layout-file transfer bookkeeping.
    QByteArray DatEmpfangsDaten;
    int DatAbbruchIntervall = 5000;
    int DatWarteIntervall = 500;
    QString DatDateiPfad, DatDateiPfadNeu, DatDateiPfadAlt, DatTeil1Pfad, DatTeil2Pfad, DatTeil3Pfad;
    int DatPaketID = -1;
    int DatLetztePaketID = -1;
    int DatPaketTeil = -1;
    quint8 DatQuittiert = 0;
    quint8 DatQuittungSenden = 0;
    quint8 DatUebertragungLaeuft = 0;

    // The local screen-panel program once started.
    QProcess* ZelmProzess = nullptr;

public slots:
    // Port and supervision.
    bool VykSchnittstelleOeffnen();
    void ComAnzeigeSetzen(bool offen);
    void VykKommunikationAnzeigen(bool ok);
    void KomZaehlerRuecksetzen(bool);
    bool VykBereitPruefen();
    void VykEmpfangspufferLeeren();
    // The periodic ticks.
    void TimerSlotVykKomTimeOUT();
    void timerSlotWriteSlot();
    void timerAblauf();
    void timerVykZeitSlot();
    // Sends what the send buffer holds; `erzwungen` ignores the
    // acknowledgement wait and the link state.
    void RahmenSenden(bool erzwungen);
    // Launcher.
    void VykProgrammStarten();
    void ZelmLokalStarten();
    int LetzteFahrreglerlisteSpeichern();
    // Transfer diagnosis for the user.
    void diagnoseDateifehler();

signals:
    // The control-program port was opened (or not).
    void PortZustand(bool offen, int port);
    // The control program started or stopped talking to us.
    void VerbindungGeaendert(bool ok);
    // A status frame arrived with its control bits.
    void StatusGemeldet(quint8 status);
    // Bytes waiting in the receive buffer after a tick's last read, when
    // their number differs from the one reported before.
    void PufferFuellstand(int bytes);
    // A status frame: whether all parts of the layout files came through.
    void DatTeileStatus(bool fertig);
    // A packet of the transfer was asked for again or the transfer aborted.
    void DatFehlerZeile(const QString& text);
    // A transfer ended: screen panels fetch the files again.
    void DateienErneuert();
    // A transferred layout data file was written and loaded.
    void DatDateiUebernommen(const QByteArray& datName);
    // The transferred layout data file could not be loaded; the window shows
    // the report.
    void DatDateiNichtGeladen(const VykDatDatei::Ladebericht& bericht);
    void MeldetextEmpfangen(const Meldetext& text);
    // A speed frame for one throttle.
    void GeschwindigkeitGemeldet(int fahrregler, quint8 b4, quint8 b5);
    // A queued text asks for an MQTT publication instead of a frame.
    void MqttVeroeffentlichen(const QString& thema, const QString& nachricht);
    void ZelmGestartet();

private:
    QTimer* mTimer[T_Anzahl] = {};
};

#endif
