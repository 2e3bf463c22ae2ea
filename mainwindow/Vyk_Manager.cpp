/*
 * Main window of the manager. It builds the pages, wires the serial link (Link) and the turntable
 * device to them, runs the display timers, and turns operator keys and buttons into queued link
 * commands. The constructor's order matters: the window registers itself globally before any page
 * is built, and the configuration page exists before the status window and editor that read it.
 * The link is wired before its port is opened. Device timers are reached through Timer(), which
 * maps the window's timer numbers onto the link's and turntable's timers. Operator actions check
 * the operator right first and end by putting the focus back on the general-stop button.
 */
#include "Vyk_Manager.h"

#include "anzeige/Anzeigefarbe.h"
#include "anzeige/Anzeigegrenzen.h"
#include "AnalogUhr.h"
#include "AnlageDaten.h"
#include "Anweisungen.h"
#include "seams/Aussenhinweise.h"
#include "seams/Dialoge.h"
#include "Fahrregler.h"
#include "KSRGeraet.h"
#include "KommunikationsLog.h"
#include "anzeige/Anzeigegrenzen.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"
#include "Konfiguration.h"
#include "MelderTest.h"
#include "serial/SerialPort.h"
#include "ServerSocket.h"
#include "SimpleServer.h"
#include "BenutzerEintrag.h"
#include "Statusanzeigen.h"
#include "files/Verzeichnisse.h"
#include "files/ZeitSynchronisation.h"
#include "VykAnzeigen.h"
#include "state/Bedienrechte.h"
#include "state/MeldetextListe.h"
#include "protocol/SteuerRahmen.h"
#include "state/VykDaten.h"
#include "Systemstart.h"
#include "VykBefehle.h"
#include "VykDatEmpfang.h"
#include "VykEmpfangsseite.h"
#include "VykSendeseite.h"
#include "VykVerbindung.h"
#include "Vyk_Manager_Intro.h"
#include "ui_Konfiguration.h"
#include "Vyk_7342.h"
#include "ipmodule/Vyk7342Trace.h"
#include "panelserver/ZelmAntwort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTextDocument>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <iterator>

// Set by the constructor and cleared by the destructor when it still points at the destroyed
// window.
Vyk_Manager* VykManagerInstanz = nullptr;


// Verbindung, Senden, Empfang and DatEmpfang alias parts of Link; KSRLink and KSRMaschine alias
// the parts of the turntable device created just before them.
Vyk_Manager::Vyk_Manager(int, char**, QWidget* parent, int serverPort)
    : QWidget(parent),
      Verbindung(Link.Verbindung),
      Senden(Link.Senden),
      Empfang(Link.Empfang),
      DatEmpfang(Link.DatEmpfang),
      Starter(new Systemstart(*this)),
      Drehscheibe(new KSRGeraet(this)),
      KSRLink(Drehscheibe->Link),
      KSRMaschine(Drehscheibe->Maschine),
      Mqtt(parent)
{
    // The pages built below already ask the window (rights, focus) from
    // their constructors.
    Hauptfenster::Instanz = this;

    // IP-module link first: later steps and the login may already ask it.
    Vyk7342Instanz = nullptr;
    // Parented to the window, so Qt deletes it together with the window.
    Vyk7342Instanz = new Vyk_7342(this);

    // Sets ErsterStart now, because the configuration and status pages built below receive its
    // value in their constructors.
    ErststartPruefen();
    // Captures this; the destructor clears the hook before the window goes.
    Vyk_Manager_Intro::ErsterStartLaeuft = [this] { return ErsterStart != 0; };

    VykManagerInstanz = this;

    // The MQTT cycle publishes only while the link is up, its data are valid
    // and no data-file transfer runs; the system topics name the chosen files.
    Mqtt.VeroeffentlichenErlaubt = [this] {
        // All three conditions are read on every publish cycle, so a link that drops or a transfer
        // that starts stops publishing at the next cycle.
        return Link.VykVerbindungOK == 1 && Link.VykDatenGueltig == 1 && Link.DatUebertragungLaeuft != 1;
    };
    Mqtt.DatDateiName = [this] {
        return pKonfiguration ? QString::fromLatin1(pKonfiguration->DatDatei) : QString();
    };
    Mqtt.GleisplanDateiName = [this] {
        return pKonfiguration ? QString::fromLatin1(pKonfiguration->ZelmGleisplanDatei) : QString();
    };

    // No widget of the form exists before this line; everything above it touches only non-widget
    // state.
    ui.setupUi(this);

    // The window keeps the link's process object for the local panel program; the destructor drops
    // this copy.
    pZelmProzess = Link.ZelmProzess;
    Link.DialogElternSetzen(this);

    // The function-key row decides the window size; the window never resizes.
    const QRect ft = ui.groupBoxFTasten->geometry();
    // With the key row ending at x 1019 and y 739, for example, the window is fixed at 1029 by
    // 749.
    const QSize fest(ft.right() + 10, ft.bottom() + 10);
    setMinimumSize(fest);
    setMaximumSize(fest);
    setGeometry(4, 25, fest.width(), fest.height());

    VykPort = nullptr;

    // The turntable link asks the serial link's set-up flag each time, so it follows the set-up
    // wizard as it opens and closes.
    KSRLink->EinrichtungLaeuft = [this] { return Link.EinrichtungLaeuft != 0; };
    // Without the configuration window the turntable machine reads 0, so it does not use its file.
    KSRMaschine->DateiVerwenden = [this] { return pKonfiguration ? pKonfiguration->KSRDateiVerwenden : 0; };

    // Panels. The state display must exist before the status window, whose
    // login sets its simulation permission.
    pAnweisungen = new Anweisungen(ui.tab_BefehleAnweisungen);
    // Each panel is shown at the top-left corner of its page.
    PanelEinsetzen(pAnweisungen);
    pFahrregler = new Fahrregler(ui.tab_Fahrregler);
    PanelEinsetzen(pFahrregler);
    // Needs pFahrregler and Meldetexte, so it follows the throttle panel's creation.
    FahrreglerAnbinden();
    pMelderTest = new MelderTest(ui.tab_VykDaten);
    PanelEinsetzen(pMelderTest);
    // Receives the first-run flag as read by ErststartPruefen above.
    pKonfiguration = new Konfiguration(ui.tab_Konfiguration, ErsterStart);
    PanelEinsetzen(pKonfiguration);
    // The link needs these settings before the port is opened and before any program start reads
    // them.
    Link.EinstellungenSetzen(pKonfiguration);
    // Returns only after a successful login.
    Statusanzeigen* status = new Statusanzeigen(ui.tab_Konfiguration, ui.tab_Statusanzeigen, ErsterStart);
    status->EinstellungenSetzen(pKonfiguration);
    pStatusanzeigen = status;
    PanelEinsetzen(pStatusanzeigen);
    // The editor's files fall back to the configured DAT name; the editor
    // keeps the last one it got, the configuration window goes first at exit.
    pAnlageDaten = new AnlageDaten(
        ui.tab_AnlageDaten,
        [k = QPointer<Konfiguration>(pKonfiguration)](QByteArray& name) {
            // The QPointer turns a destroyed configuration window into a plain false, leaving the
            // name unchanged.
            if (!k)
                return false;
            name = QByteArray(k->DatDatei);
            return true;
        },
        [k = QPointer<Konfiguration>(pKonfiguration)](QByteArray& name) {
            if (!k)
                return false;
            name = QByteArray(k->KSRDatei);
            return true;
        });
    PanelEinsetzen(pAnlageDaten);
    // The turntable link shows itself on the editor's turntable page and
    // works from the editor's turntable configuration.
    pAnlageDaten->KSRAnbinden(KSRLink, KSRMaschine);
    // Points into the editor, so the machine's configuration is valid only while the editor lives.
    KSRMaschine->Konfiguration = &pAnlageDaten->KSRDaten;
    // After the editor saves descriptions, every connected client is sent the files again; empty
    // slots in the list are skipped.
    connect(pAnlageDaten, &AnlageDaten::BeschreibungenGespeichert, this, [this] {
        if (!pServer)
            return;
        for (ServerSocket* c : pServer->Verbindungen)
            if (c)
                c->DateienNeuSenden();
    });
    // The MQTT page's start button is the bridge's only start; the cycle
    // time and the publish flags come from the settings at that moment.
    connect(pAnlageDaten, &AnlageDaten::MqttVerbindungStoppen, this, [this] { Mqtt.VerbindungStoppen(); });
    connect(pAnlageDaten, &AnlageDaten::MqttVerbindungStarten, this,
            [this](const QString& broker, const QString& port, const QString& benutzer, const QString& passwort) {
                // The cycle time and publish flags are read when the button is pressed, not when
                // the connection was set up.
                const MQTTEinstellungen& m = pAnlageDaten->MQTTDaten;
                Mqtt.VerbindungStarten(broker, port, benutzer, passwort, m.UpdateZeitSekunden(), m.PublishFlags);
            });

    Anzeigefarbe::Hintergrund(ui.groupBoxUhr_2, Qt::white);
    pUhr = new AnalogUhr(ui.groupBoxUhr_2, nullptr);
    pUhr->setGeometry(200, 5, 540, 540);
    pUhr->show();
    // The clock's square reaches into the time-synchronisation group at its
    // corner, where the face leaves it empty: the group's button keeps its
    // clicks there.
    ui.groupBox->raise();

    ui.textLabelVersion->setText(VersionText());
    pStatusanzeigen->VersionAnzeigen(VersionText());

    // The panel server listens on the port handed to the constructor.
    pServer = new SimpleServer(this, serverPort);
    connect(pServer, &SimpleServer::newConnect, this, &Vyk_Manager::newConnect);
    connect(pServer, &SimpleServer::closeConnection, this, &Vyk_Manager::closeConnection);
    // Needs pServer, so it follows the server's creation.
    PanelServerAnbinden();

    // The window's first own timer: from this line on, Timer() hands out the device timers as
    // well.
    TimerAnlegen(T_7342Anzeige, &Vyk_Manager::timerVyk7342ConnectedSlot, 200, true);
    Link.KomZaehler = 0;
    KomTimeOutTimer = Link.Timer(VykLink::T_KomTimeOut);
    Link.SendenErlaubt = 1;
    QuittungsTimer = Link.QuittungsTimer;
    // Stopped at once, so no acknowledgement timeout fires before the port is even open.
    QuittungsTimer->stop();

    Link.VykPortOffen = 0;

    // Skipped on the first run, where the set-up wizard still has to choose the ports; a failure
    // sets ComFehler, which picks the opening page below.
    if (ErsterStart == 0)
        ComPortsPruefen();

    // Wired before the port is opened, so the open's port state already reaches the COM label.
    LinkVerbinden();

    // The result goes straight to the COM display; a port that fails to open leaves the window
    // running without a link.
    const bool offen = Link.VykSchnittstelleOeffnen();
    Link.ComAnzeigeSetzen(offen);
    Link.VykKommunikationAnzeigen(false);
    SetInfoVyk();
    // The first send step then asks the control program for its state.
    Link.AbfrageAnfordern = 1;

    // The configuration page can empty the receive buffer through the link.
    connect(pKonfiguration, &Konfiguration::PufferLeeren, &Link, &VykLink::VykEmpfangspufferLeeren);
    connect(ui.pushButtonDiagnoseDateifehler, &QPushButton::clicked, this, &Vyk_Manager::diagnoseDateifehler);
    connect(ui.pushButtonBeenden, &QPushButton::clicked, this, &Vyk_Manager::quit);
    // The tab widget reports an index; tabChanged is given the page widget at that index.
    connect(ui.tabWidget2, &QTabWidget::currentChanged, this,
            [this](int i) { tabChanged(ui.tabWidget2->widget(i)); });
    connect(ui.lineEditSlotEingabezeile, &QLineEdit::returnPressed, this, &Vyk_Manager::SlotEingabezeile);
    connect(ui.pushButtonSlotBetriebBeenden, &QPushButton::clicked, this, &Vyk_Manager::SlotBetriebBeenden);
    connect(ui.pushButtonSlotNothaltAlleFahrregler, &QPushButton::clicked, this,
            &Vyk_Manager::SlotNothaltAlleFahrregler);
    connect(ui.pushButtonSlotSlotGeneralNothalt, &QPushButton::clicked, this, &Vyk_Manager::SlotGeneralNothalt);
    connect(ui.pushButtonSlot7342, &QPushButton::clicked, this, &Vyk_Manager::SlotToggleVyk7342Connection);
    // Space on the general-stop button stops the layout through the button's own shortcut as well
    // as through the key table.
    ui.pushButtonSlotSlotGeneralNothalt->setShortcut(QKeySequence(Qt::Key_Space));
    ui.pushButtonSlotBetriebBeenden->setShortcut(QKeySequence(Qt::Key_F9));
    ui.pushButtonBeenden->setShortcut(QKeySequence(Qt::Key_F12));
    connect(ui.pushButtonKommunikationSichern, &QPushButton::clicked, this,
            &Vyk_Manager::SlotKommunikationSichern);
    ui.pushButtonSlotSlotGeneralNothalt->setFont(QFont(QStringLiteral("Arial"), 8));
    // The arrow keys would move the focus away from the general-stop button;
    // the window's key table wants them.
    ui.pushButtonSlotSlotGeneralNothalt->installEventFilter(this);
    connect(ui.pushButtonVykLServerStatus, &QPushButton::clicked, this, &Vyk_Manager::SlotF4);
    connect(ui.pushButtonAnweisungen, &QPushButton::clicked, this, &Vyk_Manager::SlotF5);
    connect(ui.pushButtonFahrregler, &QPushButton::clicked, this, &Vyk_Manager::SlotF6);
    connect(ui.pushButtonVykDaten, &QPushButton::clicked, this, &Vyk_Manager::SlotF7);
    connect(ui.pushButtonKonfiguration, &QPushButton::clicked, this, &Vyk_Manager::SlotF8);
    connect(ui.pushButtonSlotF11, &QPushButton::clicked, this, &Vyk_Manager::SlotF11);
    connect(ui.pushButtonSlotF10, &QPushButton::clicked, this, &Vyk_Manager::SlotF10);
    connect(ui.pushButtonSlotF10Beenden, &QPushButton::clicked, this, &Vyk_Manager::SlotF10Beenden);
    connect(ui.lineEditSlotEingabezeile, &QLineEdit::textChanged, this, &Vyk_Manager::lineEditSlot);

    // The devices' ticks and the window's own display ticks.
    Link.TakteStarten();
    // Runs once a second; among other things it resets the F10 buttons' texts.
    TimerAnlegen(T_Debug, &Vyk_Manager::TimerSlotVykDebug, 1000, true);
    // Refreshes the status labels every 200 ms.
    TimerAnlegen(T_SetInfo, &Vyk_Manager::SetInfoVyk, 200, true);
    Drehscheibe->Starten();

    connect(ui.pushButtonZeitSynchronisation, &QPushButton::clicked, this,
            &Vyk_Manager::slotVykZeitSynchronisation);
    // Reads the stored interval into its spin box and starts the synchronisation with it.
    ZeitSynchronisationLesen();

    // Both buffers start empty, whatever the port open above may have read.
    Verbindung->VykEmpfangspufferLeeren();
    Verbindung->SendepufferLeeren();

    // Loads the configured data file from directory table entry 4 and shows the load report.
    Konfiguration::DatLadeberichtZeigen(
        VykDatenInstanz->DatDatei.DatDateiLaden(QByteArray(pKonfiguration->DatDatei), VerzeichnisTabelle.Verzeichnis[4]));

    pAnlageDaten->FahrauftragBeschreibungenLesen();
    pAnlageDaten->RouteBeschreibungenLesen();
    pAnlageDaten->KSRKonfigurationLesen();

    // No control command and no general-stop toggle are pending when the window starts.
    Link.SteuerkommandoAngefordert = 0;
    Link.GeneralNothaltUmschalten = 0;

    // After a port error the operator lands on the configuration page, otherwise on the throttles.
    ui.tabWidget2->setCurrentWidget(ComFehler ? ui.tab_Konfiguration : ui.tab_Fahrregler);

    setFocusPolicy(Qt::NoFocus);

    // Created stopped; SystemstartNachShow starts it once the window is shown.
    TimerAnlegen(T_Systemstart, &Vyk_Manager::TimerSlotSystemstart, 100, false);

    FensterTitelSetzen(QString::fromLatin1(pKonfiguration->DatDatei),
                       QString::fromLatin1(pKonfiguration->ZelmGleisplanDatei));

    // Until the control program reports, every link display shows the offline state.
    LinkAnzeigeOhneVerbindung();

    // Clears sent message texts every 500 ms, see timerSlotFragezeichenMeldung.
    TimerAnlegen(T_Fragezeichen, &Vyk_Manager::timerSlotFragezeichenMeldung, 500, true);

    FragezeichenAnfrage = 0;

    {
        // The trace colours are chosen for a black base.
        QPalette p = ui.textEdit_Kommunikation_Vyk->palette();
        p.setColor(QPalette::Base, Qt::black);
        ui.textEdit_Kommunikation_Vyk->setPalette(p);
        // Both links trace here for as long as the program runs.
        ui.textEdit_Kommunikation_Vyk->document()->setMaximumBlockCount(Anzeigegrenzen::ProtokollZeilen);
    }
    // A key the editor's table file cannot hold whole is named in the log.
    ZelmMobilTastenTabelle::Meldung = [](const QByteArray& text) {
        // Goes to the log with type 0 and no data bytes.
        KommunikationsLog::Schreiben(text, 0, nullptr, 0, KommunikationsLog::GanzerEintrag);
    };
    // Trace lines of the link go to the trace page.
    KommunikationsLog::TraceAusgabe = [this](const QString& zeile, const QColor& farbe) {
        // Each line is appended in its own colour; the colour stays set until the next line sets
        // another.
        ui.textEdit_Kommunikation_Vyk->setTextColor(farbe);
        ui.textEdit_Kommunikation_Vyk->append(zeile);
    };

    // The IP-module link reports its frames and connection messages here.
    if (Vyk7342Instanz) {
        // Frames are unpacked into bytes for the trace, which shows them only while the trace box
        // is ticked.
        connect(Vyk7342Instanz, &Vyk_7342::Rahmenanzeige, this,
                [this](int richtung, const QByteArray& rahmen, const QColor& farbe) {
                    Vyk7342Rahmenanzeige(richtung, reinterpret_cast<const quint8*>(rahmen.constData()),
                                         static_cast<int>(rahmen.size()), farbe);
                });
        // The IP module's connection messages are shown unchanged in its label.
        connect(Vyk7342Instanz, &Vyk_7342::Meldung, ui.label_Verbunden7342, &QLabel::setText);
    }

    // Starts with no panel planes stored.
    VykDatenInstanz->ZusatzEbenenLoeschen();

    ui.tab_VykAnlageDaten->setEnabled(true);
    ui.tab_Vyk7346->setEnabled(true);
    ui.tab_Debug->setEnabled(true);
}

Vyk_Manager::~Vyk_Manager()
{
    // The intro must not call back into a window that is being destroyed.
    Vyk_Manager_Intro::ErsterStartLaeuft = nullptr;
    // The configuration window goes before the editor, whose last writes
    // still need the configured DAT name.
    if (pAnlageDaten)
        pAnlageDaten->KonfigurationLoesen();
    // Only this copy is dropped; the process object itself belongs to the link.
    pZelmProzess = nullptr;
    // The panels and windows on the pages go with the form's widgets; the
    // link (and the control program's port with it) goes with its member.
    KommunikationsLog::TraceAusgabe = nullptr;
    // Goes before the turntable device and the pages; nothing calls it during destruction.
    delete Starter;
    // Closes the turntable port.
    delete Drehscheibe;
    // The pages may still ask while they are destroyed; nobody answers now.
    if (Hauptfenster::Instanz == this)
        Hauptfenster::Instanz = nullptr;
    // Other code that checks VykManagerInstanz then sees no window.
    if (VykManagerInstanz == this)
        VykManagerInstanz = nullptr;
}

// Rows of the table go to the link or the turntable device: for example, Timer(T_Senden) returns
// Link.Timer(VykLink::T_Senden), and a row with link -1 asks the turntable instead. Any other
// number reads the window's own array.
QTimer* Vyk_Manager::Timer(int nr) const
{
    // The devices' timers under the rows they once had here.
    static const struct {
        int nr;
        int link;
        int drehscheibe;
    } geraete[] = {
        {T_KomTimeOut, VykLink::T_KomTimeOut, -1},
        {T_Quittung, VykLink::T_Quittung, -1},
        {T_Senden, VykLink::T_Senden, -1},
        {T_Empfang, VykLink::T_Empfang, -1},
        {T_Ablauf39, VykLink::T_Ablauf39, -1},
        {T_Ablauf39Abbruch, VykLink::T_Ablauf39Abbruch, -1},
        {T_KSRAblauf, -1, KSRGeraet::T_Ablauf},
        {T_KSRStade, -1, KSRGeraet::T_Stade},
        {T_KSRPruefeStartDrehen, -1, KSRGeraet::T_PruefeStartDrehen},
        {T_Uebertragungsfehler, VykLink::T_Uebertragungsfehler, -1},
        {T_Warte0, VykLink::T_Warte0, -1},
        {T_Warte1, VykLink::T_Warte1, -1},
        {T_Warte1b, VykLink::T_Warte1b, -1},
        {T_Warte2, VykLink::T_Warte2, -1},
        {T_Warte3, VykLink::T_Warte3, -1},
        {T_ZeitSync, VykLink::T_ZeitSync, -1},
        {T_EmpfangsDatenVerarbeiten, VykLink::T_EmpfangsDatenVerarbeiten, -1},
        {T_EmpfangsBeendet, VykLink::T_EmpfangsBeendet, -1},
    };
    for (const auto& g : geraete) {
        if (g.nr != nr)
            continue;
        // The rows fill once the login is over and the window takes up its
        // run (its first own timer): before that nothing of it may tick.
        if (!mTimer[T_7342Anzeige])
            return nullptr;
        return g.link >= 0 ? Link.Timer(g.link) : Drehscheibe->Timer(g.drehscheibe);
    }
    // Number 0, and anything outside 1..T_Anzahl-1, gives null.
    return (nr > 0 && nr < T_Anzahl) ? mTimer[nr] : nullptr;
}

// The same text goes to the window's version label and to the status page.
QString Vyk_Manager::VersionText()
{
    return QString::asprintf("Version : %lf (%d) ", 3.3, 8613) + QString::asprintf("%d.%d.%d", 29, 3, 2024)
           + QString::asprintf(" (%d:%d:%d)", 8, 32, 48);
}

// Always repeating; the window is the timer's Qt parent and deletes it. With `starten` false the
// caller starts it, as SystemstartNachShow does for the system-start timer.
QTimer* Vyk_Manager::TimerAnlegen(int nr, void (Vyk_Manager::*slot)(), int intervall, bool starten)
{
    auto* t = new QTimer(this);
    t->setSingleShot(false);
    t->setInterval(intervall);
    connect(t, &QTimer::timeout, this, slot);
    if (starten)
        t->start();
    mTimer[nr] = t;
    return t;
}

void Vyk_Manager::LinkVerbinden()
{
    connect(&Link, &VykLink::PortZustand, this, [this](bool offen, int port) {
        // A port 3 that opened shows "COM3 OK" on green; one that failed shows "COM3 NOK" on red.
        ui.textLabelCOMOK->setText(QString::asprintf(offen ? "COM%d OK" : "COM%d NOK", port));
        Anzeigefarbe::Hintergrund(ui.textLabelCOMOK, offen ? Qt::green : Qt::red);
    });
    connect(&Link, &VykLink::VerbindungGeaendert, this, &Vyk_Manager::LinkVerbindungAnzeigen);
    // A box that changes runs its handler, which sends the control command
    // again with the reported bits.
    connect(&Link, &VykLink::StatusGemeldet, this, [this](quint8 status) {
        // Each box follows its own bit of the reported status byte.
        ui.checkBox_StrgF->setChecked(status & SteuerRahmen::BitTasteF);
        ui.checkBox_StrgW->setChecked(status & SteuerRahmen::BitTasteW);
        ui.checkBox_StrgV->setChecked(status & SteuerRahmen::BitTasteV);
    });
    // The configuration page shows how full the buffer is.
    connect(&Link, &VykLink::PufferFuellstand, pKonfiguration, &Konfiguration::PufferFuellstandAnzeigen);
    connect(&Link, &VykLink::DatTeileStatus, this, &Vyk_Manager::DatTeileStatusAnzeigen);
    connect(&Link, &VykLink::DatFehlerZeile, this, &Vyk_Manager::DatFehlerZeileAnzeigen);
    // The control program sent the file: a box per transfer would pile up.
    connect(&Link, &VykLink::DatDateiNichtGeladen, this,
            [](const VykDatDatei::Ladebericht& bericht) { Konfiguration::DatLadeberichtZeigen(bericht, true); });
    // A data file the control program hands over becomes the configured one, and the title
    // follows.
    connect(&Link, &VykLink::DatDateiUebernommen, this, &Vyk_Manager::DatDateiUebernehmen);
    connect(&Link, &VykLink::DateienErneuert, this, [this] {
        if (!pServer)
            return;
        for (ServerSocket* client : pServer->Verbindungen)
            if (client)
                client->DateienNeuSenden();
    });
    connect(&Link, &VykLink::GeschwindigkeitGemeldet, this, [this](int fahrregler, quint8 b4, quint8 b5) {
        if (!pServer)
            return;
        // By index: a client may leave the list while it is served.
        for (int i = 0; i < pServer->Verbindungen.size(); ++i) {
            ServerSocket* client = pServer->Verbindungen.at(i);
            if (!client)
                continue;
            client->GeschwindigkeitMerken(fahrregler, b4, b5);
            // Each client both stores the reported speed and shows it on its throttle.
            client->FahrreglerWerteSetzen(fahrregler, b4, b5);
        }
    });
    connect(&Link, &VykLink::MeldetextEmpfangen, this,
            [this](const Meldetext& m) { MeldetextListe::Anfuegen(Meldetexte, m); });
    connect(&Link, &VykLink::MqttVeroeffentlichen, this,
            [this](const QString& thema, const QString& nachricht) { Mqtt.Publish(thema, nachricht, false); });
    connect(&Link, &VykLink::ZelmGestartet, this, [this] {
        // The start text lasts only until the next debug tick, which puts the standard text back.
        ui.pushButtonSlotF10->setText(QStringLiteral("Vyk-\nZelm\nStoppen"));
        Anzeigefarbe::Hintergrund(ui.textLabelF10, Qt::green);
        Anzeigefarbe::Text(ui.textLabelF10, Qt::black);
    });

    // The switches the link reads live in widgets.
    Link.TraceSetzen(ui.checkBoxAnzeigeEnpfangen->isChecked());
    connect(ui.checkBoxAnzeigeEnpfangen, &QCheckBox::toggled, &Link, &VykLink::TraceSetzen);
    // The link starts with the page's current switch state and then follows its signal.
    Link.DatEmpfangSetzen(pKonfiguration->DatEmpfangAn());
    connect(pKonfiguration, &Konfiguration::DatEmpfangGeschaltet, &Link, &VykLink::DatEmpfangSetzen);

    // The configuration page puts its settings into use.
    connect(pKonfiguration, &Konfiguration::ComAnzeige, &Link, &VykLink::ComAnzeigeSetzen);
    // Reopens the port after a port change; the result goes to the COM display.
    connect(pKonfiguration, &Konfiguration::PortNeuOeffnen, this, [this] {
        const bool offen = Link.VykSchnittstelleOeffnen();
        Link.ComAnzeigeSetzen(offen);
    });
    // The editor rereads its description files and turntable configuration when the configuration
    // asks.
    connect(pKonfiguration, &Konfiguration::DateienNeuLesen, this, [this] {
        if (!pAnlageDaten)
            return;
        pAnlageDaten->FahrauftragBeschreibungenLesen();
        pAnlageDaten->RouteBeschreibungenLesen();
        pAnlageDaten->KSRKonfigurationLesen();
    });
    // false marks the call as coming from the configuration page, not from the first show.
    connect(pKonfiguration, &Konfiguration::EinrichtungStarten, this, [this] { SystemstartNachShow(false); });
    connect(pKonfiguration, &Konfiguration::FensterTitel, this, &Vyk_Manager::FensterTitelSetzen);
    connect(pKonfiguration, &Konfiguration::DatImportieren, pStatusanzeigen, &Statusanzeigen::DATDateImportieren);
    connect(pKonfiguration, &Konfiguration::ZelmImportieren, pStatusanzeigen, &Statusanzeigen::ZelmDateiImportieren);
    connect(pKonfiguration, &Konfiguration::DateienExportieren, pStatusanzeigen,
            &Statusanzeigen::DATZelmDateiExportieren);
}

// On a lost link the file-part labels and the waiting text come back; the diagnosis button hides
// until a transfer error shows it again.
void Vyk_Manager::LinkVerbindungAnzeigen(bool ok)
{
    if (ok) {
        ui.textLabelGeneralVykOK->setText(QStringLiteral("Vyk OK"));
        Anzeigefarbe::Hintergrund(ui.textLabelGeneralVykOK, Qt::green);
        Anzeigefarbe::Hintergrund(ui.textLabelF9, Qt::green);
        Anzeigefarbe::Text(ui.textLabelF9, Qt::black);
        BetriebKnopfTextSetzen(QString::fromUtf8("Vyk-Prog.\nläuft !\nBetrieb\nbeenden ?"));
        return;
    }
    ui.textLabelGeneralVykOK->setText(QStringLiteral("Vyk NOK"));
    Anzeigefarbe::Hintergrund(ui.textLabelGeneralVykOK, Qt::red);
    Anzeigefarbe::Hintergrund(ui.textLabelF9, Qt::red);
    Anzeigefarbe::Text(ui.textLabelF9, Qt::white);
    BetriebKnopfTextSetzen(QStringLiteral("Vyk-\nProgramm\nStarten"));
    ui.textLabelWarteStatusVyk->setText(QStringLiteral("Warte auf Status von Vyk"));
    ui.textLabelWarteStatusVyk->setVisible(true);
    ui.textLabelDAT1_OK->setVisible(true);
    ui.textLabelDAT2_OK->setVisible(true);
    ui.textLabelDAT3_OK->setVisible(true);
    ui.textLabelBDA_OK->setVisible(true);
    ui.textLabelBTR_OK->setVisible(true);
    ui.pushButtonDiagnoseDateifehler->setVisible(false);
}

void Vyk_Manager::DatTeileStatusAnzeigen(bool fertig)
{
    // A complete transfer hides the waiting text and every part label.
    if (fertig) {
        ui.textLabelWarteStatusVyk->setVisible(false);
        ui.textLabelDAT1_OK->setVisible(false);
        ui.textLabelDAT2_OK->setVisible(false);
        ui.textLabelDAT3_OK->setVisible(false);
        ui.textLabelBDA_OK->setVisible(false);
        ui.textLabelBTR_OK->setVisible(false);
    } else {
        // A failed one keeps the part labels visible and offers the diagnosis.
        ui.textLabelWarteStatusVyk->setText(QStringLiteral("Fehler bei Dateiübertragung"));
        ui.pushButtonDiagnoseDateifehler->setVisible(true);
    }
}

void Vyk_Manager::DatFehlerZeileAnzeigen(const QString& text)
{
    // The newest rows stay; a peer asked again and again must not grow the
    // table without end.
    if (mDatFehlerZeilen >= Anzeigegrenzen::DatFehlerZeilen) {
        ui.tableDAT->removeRow(0);
        --mDatFehlerZeilen;
    }
    const int r = mDatFehlerZeilen++;
    ui.tableDAT->insertRow(r + 1);
    ui.tableDAT->setItem(r, 0, new QTableWidgetItem(text));
}

void Vyk_Manager::DatDateiUebernehmen(const QByteArray& datName)
{
    // Without the configuration window the handed-over name is dropped.
    if (!pKonfiguration)
        return;
    pKonfiguration->DatDateiUebernehmen(datName);
    FensterTitelSetzen(QString::fromLatin1(pKonfiguration->DatDatei),
                       QString::fromLatin1(pKonfiguration->ZelmGleisplanDatei));
}

void Vyk_Manager::PanelEinsetzen(QWidget* panel)
{
    panel->show();
    panel->move(0, 0);
}

void Vyk_Manager::ComPortsPruefen()
{
    // One text serves both checks; %1 takes the port number of the check that failed.
    const QString text = QString::fromUtf8(
        "Serielle Schnittstelle COM%1 ist nicht verfügbar,\n"
        "oder das Vyk-Programm ist gestartet und benutzt diese Schnittstelle !");
    // Both ports are checked, so two boxes can appear one after the other; ComFehler stays set
    // after either.
    if (!pKonfiguration->ComPortVorhanden(pKonfiguration->ComPort)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler Konfiguration Vyk-Manager"),
                        text.arg(pKonfiguration->ComPort));
        ComFehler = true;
    }
    if (pKonfiguration->VirtuellerComPortEinrichten != 0
        && !pKonfiguration->ComPortVorhanden(pKonfiguration->VirtuellerPortVykProgramm)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler Konfiguration Vyk-Programm"),
                        text.arg(pKonfiguration->VirtuellerPortVykProgramm));
        ComFehler = true;
    }
}

void Vyk_Manager::ZeitSynchronisationLesen()
{
    int gelesen = 0;
    // When the file cannot be read, the spin box keeps its current value and the synchronisation
    // starts with that.
    if (ZeitSynchronisation::Lesen(gelesen))
        ui.spinBoxZeitSynchronisation->setValue(gelesen);
    // The window keeps its own pointer to the link's synchronisation timer.
    ZeitSynchronisationsTimer = Link.Timer(VykLink::T_ZeitSync);
    Link.ZeitSynchronisationStarten(ui.spinBoxZeitSynchronisation->value());
}

// The F10 display also turns red here; the debug tick turns it green once a panel client connects.
void Vyk_Manager::LinkAnzeigeOhneVerbindung()
{
    ui.textLabelGeneralVykOK->setText(QStringLiteral("Vyk NOK"));
    Anzeigefarbe::Hintergrund(ui.textLabelGeneralVykOK, Qt::red);
    ui.textLabelWarteStatusVyk->setText(QStringLiteral("Warte auf Status von Vyk"));
    Anzeigefarbe::Hintergrund(ui.textLabelWarteStatusVyk, Qt::red);
    ui.textLabelDAT1_OK->setVisible(true);
    ui.textLabelDAT2_OK->setVisible(true);
    ui.textLabelDAT3_OK->setVisible(true);
    ui.textLabelBDA_OK->setVisible(true);
    ui.textLabelBTR_OK->setVisible(true);
    ui.pushButtonDiagnoseDateifehler->setVisible(false);
    Anzeigefarbe::Hintergrund(ui.textLabelF9, Qt::red);
    Anzeigefarbe::Text(ui.textLabelF9, Qt::white);
    Anzeigefarbe::Hintergrund(ui.textLabelF10, Qt::red);
    Anzeigefarbe::Text(ui.textLabelF10, Qt::white);
    BetriebKnopfTextSetzen(QStringLiteral("Vyk-\nProgramm\nStarten"));
}

quint8 Vyk_Manager::ErststartPruefen()
{
    // ErststartMarkeVorhanden also deletes a marker made stale by saved settings, so this call can
    // remove a file.
    ErsterStart = Systemstart::ErststartMarkeVorhanden() ? 1 : 0;
    return ErsterStart;
}

// A data file "A" and a panel file "B" give "Vyk-Manager : A | B".
void Vyk_Manager::FensterTitelSetzen(const QString& datName, const QString& gleisplanName)
{
    setWindowTitle(QStringLiteral("Vyk-Manager : ") + datName + QStringLiteral(" | ") + gleisplanName);
}

void Vyk_Manager::BetriebKnopfTextSetzen(const QString& text)
{
    ui.pushButtonSlotBetriebBeenden->setText(text);
    // setText gives the button the mnemonic of its new text as shortcut, which would drop F9, so
    // F9 is set again.
    ui.pushButtonSlotBetriebBeenden->setShortcut(QKeySequence(Qt::Key_F9));
}

void Vyk_Manager::Vyk7342VerbindungBeenden()
{
    // main calls this once the event loop has ended, before it deletes the window.
    if (Vyk7342Instanz)
        Vyk7342Instanz->VerbindungSchalten(true);
}

void Vyk_Manager::Vyk7342Rahmenanzeige(int richtung, const quint8* bytes, int laenge, const QColor& farbe)
{
    // Frames of the IP-module link are traced only while the receive-trace box is ticked.
    if (!ui.checkBoxAnzeigeEnpfangen->isChecked())
        return;
    // The view is black from the start (constructor).
    ui.textEdit_Kommunikation_Vyk->setTextColor(farbe);
    ui.textEdit_Kommunikation_Vyk->append(Vyk7342Trace::Zeile(richtung, bytes, laenge));
}

// False until the status window exists, whatever right is asked.
bool Vyk_Manager::BedienrechtPruefen(int recht)
{
    // During the first login the status window does not exist yet.
    if (!pStatusanzeigen)
        return false;
    // PruefeBerechtigung decides the answer for every right.
    return pStatusanzeigen->PruefeBerechtigung(recht);
}

bool Vyk_Manager::BedienrechtPruefenAussen(int recht, Aussenhinweise::Art art)
{
    // Same as BedienrechtPruefen, with the kind of outside hint passed on.
    if (!pStatusanzeigen)
        return false;
    return pStatusanzeigen->PruefeBerechtigung(recht, art);
}

void Vyk_Manager::BetriebKnopfFreigeben(bool frei)
{
    ui.pushButtonSlotBetriebBeenden->setEnabled(frei);
}

void Vyk_Manager::VykDatenGueltigSetzen()
{
    // Marks the link's data valid; the MQTT cycle publishes only from then on.
    Link.VykDatenGueltig = 1;
}

void Vyk_Manager::MelderTestModusSetzen()
{
    // Only login level 3 may simulate sensors; any other level loses the permission.
    if (pMelderTest)
        pMelderTest->SimulationErlaubt = AktuellerBenutzer.Anmeldestufe == 3 ? 1 : 0;
    // Shows the mode after the permission change, without switching simulation on.
    if (pMelderTest)
        pMelderTest->ModusAnzeigen(false);
    ui.pushButtonSlotSlotGeneralNothalt->setFocus(Qt::OtherFocusReason);
}

// Slots and operations. Most of the link's work is done by its own classes;
// the window forwards to them under the names the rest of the system uses.

void Vyk_Manager::SystemstartNachShow(bool erstesMal)
{
    Starter->SystemstartNachShow(erstesMal);
}

void Vyk_Manager::newConnect(ServerSocket* client)
{
    // A null client is logged as a remote connection.
    VerbindungsLogEintragen(client && client->IstZelm() ? "Zelm hat Verbindung aufgebaut"
                                                        : "ZelmRemote hat Verbindung aufgebaut");
}

void Vyk_Manager::closeConnection(ServerSocket*)
{
    VerbindungsLogEintragen("Verbindung beendet");
}

void Vyk_Manager::VerbindungsLogEintragen(std::string text)
{
    // Before the status window exists, connection messages are dropped.
    if (pStatusanzeigen)
        pStatusanzeigen->ServerVerbindungEintragen(QString::fromLatin1(text.c_str()));
}

void Vyk_Manager::PanelServerAnbinden()
{
    // Rejections and disconnects are logged with the peer's address and the reason the server
    // gives.
    connect(pServer, &SimpleServer::verbindungAbgewiesen, this, [this](const QString& adresse, const QString& grund) {
        VerbindungsLogEintragen(
            QStringLiteral("Verbindung von %1 abgewiesen (%2)").arg(adresse, grund).toLatin1().toStdString());
    });
    connect(pServer, &SimpleServer::verbindungGetrennt, this, [this](const QString& adresse, const QString& grund) {
        VerbindungsLogEintragen(
            QStringLiteral("Verbindung zu %1 getrennt (%2)").arg(adresse, grund).toLatin1().toStdString());
    });
    ZelmAnbindung& a = pServer->Anbindung;
    // Each hook captures the window and asks its current state when called, so the server follows
    // later changes.
    a.VerbindungOK = [this]() { return Link.VykVerbindungOK != 0; };
    // Read by the server; AlleZelmBeenden sets the flag and the debug tick clears it once no
    // client is left.
    a.AlleZelmBeenden = [this]() { return ZelmAlleBeenden != 0; };
    a.FernGeneralNothalt = [this]() { FernGeneralNothalt(); };
    // Any host on the network can cause this warning, for any phone id and
    // at any rate: one box for all phones, naming the latest.
    a.KeinFahrreglerAngewaehlt = [](int handyId) {
        Dialoge::Anfrage anfrage;
        anfrage.art = Dialoge::Warnung;
        anfrage.titel = QStringLiteral(" ZelmRemote Nr. ") + QString::number(handyId);
        anfrage.text = QStringLiteral("Kein Fahrregler angewählt!");
        Aussenhinweise::Zeigen(Aussenhinweise::ZelmRemoteOhneFahrregler, anfrage);
    };
    a.KSRMaschine = KSRMaschine;
    // Captures the machine pointer itself, not the window.
    a.KSRStatus = [m = KSRMaschine]() { return m->PanelStatus(); };
    a.KSRKonfiguration = [this]() {
        // Without the editor the server gets an empty configuration.
        return pAnlageDaten ? ZelmAntwort::KSRKonfigurationBytes(pAnlageDaten->KSRDaten) : QByteArray();
    };
    a.TastenAnbinden([this]() { return pAnlageDaten ? &pAnlageDaten->ZelmMobil : nullptr; });
    // Without the editor the server reads 0.
    a.ZelmMobilAngezeigt = [this]() { return pAnlageDaten ? pAnlageDaten->ZelmMobilAngezeigt() : 0; };
    a.ZelmMobilFahrreglerAnzeigen = [this](int fahrregler, const QString& lok, const QString& zug) {
        if (pAnlageDaten)
            pAnlageDaten->ZelmMobilFahrreglerAnzeigen(fahrregler, lok, zug);
    };
    // Without the status window the test switch reads 0.
    a.TestSchalter = [this]() { return pStatusanzeigen ? pStatusanzeigen->TestSchalter() : quint8(0); };
    a.Meldetexte = &Meldetexte;
    // Lines for the app log reach the status window only while it exists and its log is on.
    a.ProtokollAn = [this]() { return pStatusanzeigen && pStatusanzeigen->AppProtokollAn(); };
    a.ProtokollZeile = [this](const QString& zeile) {
        if (pStatusanzeigen)
            pStatusanzeigen->AppProtokollZeile(zeile);
    };
}

void Vyk_Manager::lineEditSlot(const QString& text)
{
    // Only a first character of one of these two kinds asks for information; empty text, as after
    // the clearing below, returns at once.
    if (text.isEmpty() || (text.at(0) != QLatin1Char('?') && text.at(0) != QChar(0xDF)))
        return;
    InfoAnfrage();
    // Emptying the line comes back here with an empty text.
    ui.lineEditSlotEingabezeile->selectAll();
    // Removes the request character from the line, so it is never sent as a command.
    ui.lineEditSlotEingabezeile->del();
}

void Vyk_Manager::timerVyk7342ConnectedSlot()
{
    // A missing IP-module link counts as not connected.
    const bool verbunden = Vyk7342Instanz && Vyk7342Instanz->istVerbunden();
    ui.textLabelF3->setText(verbunden ? QStringLiteral("7348 OK") : QStringLiteral("7348 NOK"));
    Anzeigefarbe::Hintergrund(ui.textLabelF3, verbunden ? Qt::green : Qt::red);
}

void Vyk_Manager::TimerSlotVykDebug()
{
    // Both F10 texts come back every second, so the stop text set at a panel-program start lasts
    // at most one tick.
    ui.pushButtonSlotF10->setText(QStringLiteral("Zelm lokal\n starten"));
    ui.pushButtonSlotF10Beenden->setText(QStringLiteral("Alle Zelm's\nbeenden"));
    if (ZelmClientVerbunden()) {
        Anzeigefarbe::Hintergrund(ui.textLabelF10, Qt::green);
        Anzeigefarbe::Text(ui.textLabelF10, Qt::black);
    } else {
        // Nobody left to stop.
        ZelmAlleBeenden = 0;
        Anzeigefarbe::Hintergrund(ui.textLabelF10, Qt::red);
        Anzeigefarbe::Text(ui.textLabelF10, Qt::white);
    }
    // Shows how often the link counted a missing CTS.
    ui.Anzahl_CTS->setText(QString::number(Link.FehlendesCTSZaehler));
}

void Vyk_Manager::SetInfoVyk()
{
    // Dereferenced without a check; the status image is created in main before the window.
    const VykDaten* d = VykDatenInstanz;
    // Without the link the last reported stop state is stale.
    const bool nothalt = Link.VykVerbindungOK && (d->Steuerstatus & SteuerRahmen::BitNothalt);

    QLabel* const teile[5] = {ui.textLabelDAT1_OK, ui.textLabelDAT2_OK, ui.textLabelDAT3_OK, ui.textLabelBDA_OK,
                              ui.textLabelBTR_OK};
    for (int i = 0; i < 5; ++i) {
        // 0 is magenta, 1 is yellow for the first three parts and green for the last two, 2 is
        // green, anything else red; status 1 on part 3 (BDA) is green.
        const int st = d->DatTeilStatus[i];
        QColor farbe = Qt::red;
        if (st == 0)
            farbe = Qt::magenta;
        else if (st == 1)
            farbe = i < 3 ? Qt::yellow : Qt::green;
        else if (st == 2)
            farbe = Qt::green;
        Anzeigefarbe::Hintergrund(teile[i], farbe);
    }

    // Only a visible label is updated.
    if (ui.textLabelGeneralNothalt->isVisible()) {
        QString text;
        QColor grund, schrift;
        // A running data transfer takes precedence over the stop display.
        if (d->DatUebertragungLaeuft) {
            text = QStringLiteral("Datenübertragung läuft");
            grund = Qt::magenta;
            schrift = Qt::white;
        } else if (nothalt) {
            text = QStringLiteral("GeneralNothalt");
            grund = Qt::red;
            schrift = Qt::white;
        } else {
            text = QStringLiteral("GeneralNothalt AUS");
            grund = Qt::green;
            schrift = Qt::black;
        }
        ui.textLabelGeneralNothalt->setText(text);
        for (QLabel* l : {ui.textLabelGeneralNothalt, ui.textLabelF1}) {
            Anzeigefarbe::Hintergrund(l, grund);
            Anzeigefarbe::Text(l, schrift);
        }
    }

    struct Stoerung {
        QLabel* label;
        quint8 wert;
        const char* an;
        QColor grund, schrift;
        const char* aus;
    };
    const Stoerung stoerungen[] = {
        {ui.KurzschlussAmGleis, d->SammelStatus.Kurzschluss, "Kuzschluss am Gleis", Qt::magenta, Qt::black,
         "Kein Kurzschluss"},
        {ui.ZugVerloren, d->SammelStatus.ZugVerloren, "Zug verloren", Qt::cyan, Qt::black, "Kein Zug verloren"},
        {ui.ZugZuLang, d->SammelStatus.ZugZuLang, "Zug zu lang", Qt::yellow, Qt::black, "Kein Zug zu lang"},
        {ui.ZugKlemmt, d->SammelStatus.ZugKlemmt, "Zug klemmt", QColor(170, 85, 0), Qt::yellow, "Kein Zug klemmt"},
    };
    // Each fault label shows its on text and colours while its collective-status value is
    // non-zero, grey off text otherwise; hidden labels are skipped.
    for (const Stoerung& s : stoerungen) {
        if (!s.label->isVisible())
            continue;
        if (s.wert) {
            s.label->setText(QString::fromLatin1(s.an));
            Anzeigefarbe::Hintergrund(s.label, s.grund);
            Anzeigefarbe::Text(s.label, s.schrift);
        } else {
            s.label->setText(QString::fromLatin1(s.aus));
            Anzeigefarbe::Hintergrund(s.label, Qt::lightGray);
            Anzeigefarbe::Text(s.label, Qt::darkGray);
        }
    }
}

void Vyk_Manager::TimerSlotSystemstart()
{
    Starter->TimerSlotSystemstart();
}

void Vyk_Manager::timerSlotFragezeichenMeldung()
{
    // The answer to an information request must survive one more tick so
    // the panels can still fetch it.
    if (FragezeichenAnfrage) {
        FragezeichenAnfrage = 0;
        return;
    }
    // Only texts marked as sent (1) are removed; unsent ones stay for the panels.
    Meldetexte.removeIf([](const Meldetext& m) { return m.Gesendet == 1; });
}

void Vyk_Manager::diagnoseDateifehler()
{
    // The data-file receiver runs the diagnosis.
    DatEmpfang->diagnoseDateifehler();
}

void Vyk_Manager::quit()
{
    // exit() rather than quit(): quit() would close the window and ask again.
    if (BeendenPruefen())
        QCoreApplication::exit(0);
}

void Vyk_Manager::tabChanged(QWidget*)
{
    // Reads the current page instead of the argument, so the result does not depend on what the
    // caller passes.
    QWidget* seite = ui.tabWidget2->currentWidget();
    const QWidget* const mitMelderTest[] = {ui.tab_Statusanzeigen, ui.tab_BefehleAnweisungen, ui.tab_Fahrregler,
                                            ui.tab_AnlageDaten,    ui.tab_Konfiguration,      ui.tab_VykDaten};
    // Any page not in this list leaves the sensor-test mode as it is.
    if (!pMelderTest || std::find(std::begin(mitMelderTest), std::end(mitMelderTest), seite) == std::end(mitMelderTest))
        return;
    // Keeps the current simulation state when the mode is set again.
    pMelderTest->ModusSetzen(true, pMelderTest->SimulationAktiv);
}

void Vyk_Manager::SlotEingabezeile()
{
    // Without the right the typed line is thrown away, not kept for later.
    if (!EigenesRechtPruefen()) {
        ui.lineEditSlotEingabezeile->clear();
        FokusGeneralNothalt();
        return;
    }
    const QString text = ui.lineEditSlotEingabezeile->text();
    // An empty line queues nothing, but the focus still goes back to the general stop.
    if (!text.isEmpty()) {
        // The control program reads 8-bit text; what Latin-1 lacks becomes '?'.
        Link.BefehlEinreihen(QString::fromLatin1(text.toLatin1()));
        ui.lineEditSlotEingabezeile->clear();
    }
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotEingabezeileFocus()
{
    if (!EigenesRechtPruefen())
        return;
    ui.lineEditSlotEingabezeile->setFocus(Qt::OtherFocusReason);
}

void Vyk_Manager::SlotBetriebBeenden()
{
    // Starting the control program is an operator action like stopping it.
    if (!EigenesRechtPruefen())
        return;
    // Not running: the button starts the control program instead of stopping it.
    if (!VykProgrammLaeuft()) {
        Starter->SlotBetriebStarten();
        FokusGeneralNothalt();
        return;
    }
    const int antwort = Dialoge::Zeigen(this, Dialoge::Frage, QStringLiteral("! Sicherheitsabfrage !"),
                                        QStringLiteral("Soll die Vyk den Betrieb wirklich beenden ?"),
                                        {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1, 1);
    // Answer 0 is the first button, "&Ja"; only then are the stop commands queued, in the order
    // VykBefehle::BetriebBeenden gives.
    if (antwort == 0)
        for (const QString& befehl : VykBefehle::BetriebBeenden())
            Link.BefehlEinreihen(befehl);
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotNothaltAlleFahrregler()
{
    if (!EigenesRechtPruefen())
        return;
    // Queued like any command, so it follows those already waiting.
    Link.BefehlEinreihen(VykBefehle::NothaltAlleFahrregler());
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotGeneralNothalt()
{
    if (!EigenesRechtPruefen())
        return;
    // The link decides how the general stop is sent; the window only asks for it.
    Link.GeneralNothaltAnfordern();
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotToggleVyk7342Connection()
{
    // Switches the IP-module connection; any message it gives arrives in its label.
    if (Vyk7342Instanz)
        Vyk7342Instanz->VerbindungSchalten(false);
}

void Vyk_Manager::SlotKommunikationSichern()
{
    // The whole trace view is saved as HTML, as far as its line limit has kept it.
    KommunikationsLog::HtmlSichern(ui.textEdit_Kommunikation_Vyk->toHtml());
}

void Vyk_Manager::SlotF4()
{
    // F4 opens the model-time page.
    ui.tabWidget2->setCurrentWidget(ui.tab_Modellzeit);
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotF5()
{
    ui.tabWidget2->setCurrentWidget(ui.tab_BefehleAnweisungen);
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotF6()
{
    ui.tabWidget2->setCurrentWidget(ui.tab_Fahrregler);
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotF7()
{
    ui.tabWidget2->setCurrentWidget(ui.tab_VykDaten);
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotF8()
{
    ui.tabWidget2->setCurrentWidget(ui.tab_Konfiguration);
    FokusGeneralNothalt();
}

void Vyk_Manager::SlotF10()
{
    Starter->SlotF10();
}

void Vyk_Manager::SlotF10Beenden()
{
    Starter->SlotF10Beenden();
}

void Vyk_Manager::SlotF11()
{
    // The function-key pad has a right of its own.
    if (!pStatusanzeigen || !pStatusanzeigen->PruefeBerechtigung(Bedienrechte::ManagerF11))
        return;
    // The function-key pad runs modal and returns when it is closed.
    VykAnzeigen anzeige(nullptr);
    Dialoge::Ausfuehren(&anzeige);
    FokusGeneralNothalt();
}

void Vyk_Manager::slotVykZeitSynchronisation()
{
    Starter->slotVykZeitSynchronisation();
}

// Connected by name through setupUi; a status report that ticks the box ends here too, which sends
// the bit again.
void Vyk_Manager::on_checkBox_StrgF_stateChanged(int)
{
    Link.SteuerbitSetzen(SteuerRahmen::BitTasteF, ui.checkBox_StrgF->isChecked());
}

void Vyk_Manager::on_checkBox_StrgW_stateChanged(int)
{
    Link.SteuerbitSetzen(SteuerRahmen::BitTasteW, ui.checkBox_StrgW->isChecked());
}

void Vyk_Manager::on_checkBox_StrgV_stateChanged(int)
{
    Link.SteuerbitSetzen(SteuerRahmen::BitTasteV, ui.checkBox_StrgV->isChecked());
}

bool Vyk_Manager::VykBereitPruefen()
{
    // The link checks readiness; the window only forwards.
    return Link.VykBereitPruefen();
}

// Operator side: keyboard, general stop, quitting.

void Vyk_Manager::FernGeneralNothalt()
{
    Link.GeneralNothaltAnfordern();
    FokusGeneralNothalt();
}

bool Vyk_Manager::VykProgrammLaeuft() const
{
    return Link.VykProgrammLaeuft();
}

void Vyk_Manager::AlleZelmBeenden()
{
    // With clients connected, the flag is set only after a yes; the server then reads it through
    // its AlleZelmBeenden hook.
    if (ZelmClientVerbunden()) {
        const int antwort = Dialoge::Zeigen(this, Dialoge::Frage, QStringLiteral("! Sicherheitsabfrage !"),
                                            QStringLiteral("Sollen alle verbundenen Vyk-Zelm's wirklich beendet werden ?"),
                                            {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1, 1);
        if (antwort == 0)
            ZelmAlleBeenden = 1;
        return;
    }
    // Without clients only the F10 display changes, until the next debug tick sets it back.
    ui.pushButtonSlotF10->setText(QStringLiteral("Vyk-\nZelm\nStoppen"));
    Anzeigefarbe::Hintergrund(ui.textLabelF10, Qt::green);
    Anzeigefarbe::Text(ui.textLabelF10, Qt::black);
}

void Vyk_Manager::keyPressEvent(QKeyEvent* e)
{
    bool einfuegen = false;
    // Only exactly Control takes the first branch; Ctrl+Alt or Ctrl+Shift go to the plain-key
    // branch.
    const Qt::KeyboardModifiers mod = e->modifiers();
    // Shifted keys belong to typing, not to the layout.
    if (mod == Qt::ShiftModifier)
        return;

    if (mod == Qt::ControlModifier) {
        switch (e->key()) {
        // Ctrl+W, Ctrl+F and Ctrl+V toggle the control bits, which the boxes then show through the
        // status report.
        case Qt::Key_W: Link.SteuerbitUmschalten(SteuerRahmen::BitTasteW); break;
        case Qt::Key_F: Link.SteuerbitUmschalten(SteuerRahmen::BitTasteF); break;
        case Qt::Key_V: Link.SteuerbitUmschalten(SteuerRahmen::BitTasteV); break;
        default: {
            // Other Ctrl keys are queued only when the key table knows them; unknown ones are
            // dropped.
            const QString befehl = VykBefehle::Taste(e->key(), true);
            if (!befehl.isEmpty())
                Link.BefehlEinreihen(befehl);
            break;
        }
        }
    } else {
        switch (e->key()) {
        case Qt::Key_Space:
            // A space typed into the input line is text.
            if (ui.lineEditSlotEingabezeile->text().isEmpty())
                SlotGeneralNothalt();
            break;
        case Qt::Key_G:
        case Qt::Key_F1: SlotGeneralNothalt(); break;
        case Qt::Key_Question:
        case Qt::Key_ssharp: InfoAnfrage(); break;
        case Qt::Key_Insert:
            // Insert keeps the focus in the input line instead of sending it back to the general
            // stop.
            einfuegen = true;
            SlotEingabezeileFocus();
            break;
        case Qt::Key_F2: SlotNothaltAlleFahrregler(); break;
        // F3 is taken here and does nothing, so it never reaches a page.
        case Qt::Key_F3: break;
        case Qt::Key_F4: SlotF4(); break;
        case Qt::Key_F5: SlotF5(); break;
        case Qt::Key_F6: SlotF6(); break;
        case Qt::Key_F7: SlotF7(); break;
        case Qt::Key_F8: SlotF8(); break;
        case Qt::Key_F10: SlotF10(); break;
        case Qt::Key_F11: SlotF11(); break;
        case Qt::Key_F12: FokusGeneralNothalt(); break;
        default: {
            // The control program's own keys go to it; the rest to the page.
            const QString befehl = VykBefehle::Taste(e->key(), false);
            if (!befehl.isEmpty())
                Link.BefehlEinreihen(befehl);
            else
                TasteAnSeite(e);
            break;
        }
        }
    }

    // When the window is not active, the focus goes back to the general stop after every key
    // except Insert.
    if (!einfuegen && !isActiveWindow())
        FokusGeneralNothalt();
}

bool Vyk_Manager::focusNextPrevChild(bool)
{
    // Tab never walks through the window: the focus stays anchored on the
    // general stop.
    FokusGeneralNothalt();
    // true reports a focus change handled, so Qt does not move the focus itself.
    return true;
}

void Vyk_Manager::closeEvent(QCloseEvent* e)
{
    // The frame's close button asks what the quit button asks.
    if (BeendenPruefen())
        e->accept();
    else
        e->ignore();
}

bool Vyk_Manager::eventFilter(QObject* objekt, QEvent* e)
{
    // Only arrow keys on the general-stop button are caught; they go to the key table and are
    // consumed.
    if (objekt == ui.pushButtonSlotSlotGeneralNothalt && e->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(e);
        switch (taste->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            keyPressEvent(taste);
            return true;
        default: break;
        }
    }
    // Every other event runs the normal way.
    return QWidget::eventFilter(objekt, e);
}

bool Vyk_Manager::EigenesRechtPruefen()
{
    // The window's own actions all need right 4; a refusal shows its warning.
    return pStatusanzeigen && pStatusanzeigen->PruefeBerechtigung(Bedienrechte::ManagerEingabezeile);
}

bool Vyk_Manager::BeendenPruefen()
{
    // Without the operator right the quit stops silently here; the check itself may show its
    // warning.
    if (!EigenesRechtPruefen())
        return false;
    // A running control program blocks quitting until it is stopped with F9.
    if (VykProgrammLaeuft()) {
        Dialoge::Zeigen(this, Dialoge::Information, QStringLiteral("ACHTUNG das Vyk-Programm läuft noch"),
                        QStringLiteral("Bitte beenden Sie erst mit F9 das Vyk-Programm."));
        FokusGeneralNothalt();
        return false;
    }
    const int antwort = Dialoge::Zeigen(this, Dialoge::Frage, QStringLiteral("! Sicherheitsabfrage !"),
                                        QStringLiteral("Soll der Vyk-Manager wirklich beendet werden ?"),
                                        {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1, 1);
    FokusGeneralNothalt();
    // Only the first button (&Ja) allows the quit.
    return antwort == 0;
}

bool Vyk_Manager::ZelmClientVerbunden() const
{
    if (!pServer)
        return false;
    // Any non-null entry in the server's list counts as a connected client.
    return std::any_of(pServer->Verbindungen.cbegin(), pServer->Verbindungen.cend(),
                       [](const ServerSocket* c) { return c != nullptr; });
}

void Vyk_Manager::InfoAnfrage()
{
    // Low byte first: entries 5 and 1 give throttle 261.
    const int nr = VykDatenInstanz->BildschirmFahrregler[0] | (VykDatenInstanz->BildschirmFahrregler[1] << 8);
    Link.BefehlEinreihen(VykBefehle::InfoAnfrage(nr));
    // Keeps the answer for one more tick of the message-text timer.
    FragezeichenAnfrage = 1;
}

void Vyk_Manager::TasteAnSeite(QKeyEvent* e)
{
    QWidget* seite = ui.tabWidget2->currentWidget();
    // The throttle page handles the key itself, and the command page gets it through its own
    // handler.
    if (seite == ui.tab_Fahrregler) {
        if (pFahrregler)
            pFahrregler->TasteVerarbeiten(e);
    } else if (seite == ui.tab_BefehleAnweisungen) {
        if (pAnweisungen)
            pAnweisungen->FokusGeneralNothalt(e);
    } else if (seite == ui.tab_Konfiguration || seite == ui.tab_VykDaten) {
        // On these pages a key the table does not know only brings the focus back; on any other
        // page it is dropped.
        FokusGeneralNothalt();
    }
}

void Vyk_Manager::FahrreglerAnbinden()
{
    // The panel reads the same message list that the server hooks use.
    pFahrregler->MeldetexteSetzen(&Meldetexte);
    connect(pFahrregler, &Fahrregler::Eingabezeile, this, &Vyk_Manager::lineEditSlot);
    connect(pFahrregler, &Fahrregler::FahrreglerListeAnAlleMelden, this, &Vyk_Manager::FahrreglerListeAnAlleMelden);
}

void Vyk_Manager::FahrreglerListeAnAlleMelden()
{
    if (!pServer)
        return;
    // Every connected client is told the throttle list changed; empty slots are skipped.
    for (ServerSocket* client : pServer->Verbindungen)
        if (client)
            client->FahrreglerListeGeaendert();
}

void Vyk_Manager::FokusGeneralNothalt()
{
    // OtherFocusReason, so the button gets the focus without the effects of a tab or click.
    ui.pushButtonSlotSlotGeneralNothalt->setFocus(Qt::OtherFocusReason);
}
