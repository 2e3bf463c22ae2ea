#include "Vyk_Manager.h"

#include "AnalogUhr.h"
#include "AnlageDaten.h"
#include "Anweisungen.h"
#include "Dialoge.h"
#include "Fahrregler.h"
#include "KommunikationsLog.h"
#include "Konfiguration.h"
#include "MelderTest.h"
#include "SerialPort.h"
#include "ServerSocket.h"
#include "SimpleServer.h"
#include "BenutzerEintrag.h"
#include "Statusanzeigen.h"
#include "TextDatei.h"
#include "Verzeichnisse.h"
#include "VykDaten.h"
#include "VykDatEmpfang.h"
#include "VykEmpfangsseite.h"
#include "VykSendeseite.h"
#include "VykStarter.h"
#include "VykVerbindung.h"
#include "ui_Konfiguration.h"
#include "Vyk_7342.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <cstring>

Vyk_Manager* VykManagerInstanz = nullptr;
SerialPort* KSRPort = nullptr;

namespace {
void hintergrund(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void textfarbe(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    p.setColor(QPalette::ButtonText, farbe);
    w->setPalette(p);
}
}

Vyk_Manager::Vyk_Manager(int, char**, QWidget* parent, int serverPort)
    : QWidget(parent),
      Verbindung(new VykVerbindung()),
      Senden(new VykSendeseite(*this)),
      Empfang(new VykEmpfangsseite(*this)),
      DatEmpfang(new VykDatEmpfang(*this)),
      Starter(new VykStarter(*this)),
      VykVerbindungOK(Verbindung->VykVerbindungOK),
      VykDatenGueltig(Verbindung->VykDatenGueltig),
      AbfrageAnfordern(Verbindung->AbfrageAnfordern),
      VykPortOffen(Verbindung->VykPortOffen),
      SendenErlaubt(Verbindung->SendenErlaubt),
      SendeTakt(Verbindung->SendeTakt),
      KomTimeOut(Verbindung->KomTimeOut),
      KomZaehler(Verbindung->KomZaehler),
      VerbindungsStatus(Verbindung->VerbindungsStatus),
      Mqtt(parent)
{
    // IP-module link first: later steps and the login may already ask it.
    Vyk7342Instanz = nullptr;
    Vyk7342Instanz = new Vyk_7342(this);

    DatPaketID = DatLetztePaketID = DatPaketTeil = -1;
    DatQuittiert = DatQuittungSenden = 0;
    DatUebertragungLaeuft = 0;
    VerbindungsStatus = 0;

    ZelmAlleBeenden = 0;
    FehlendesCTSZaehler = 0;
    ErsterStart = 0;
    ErsterStart = ErststartPruefen();

    VykManagerInstanz = this;

    ui.setupUi(this);

    EinrichtungLaeuft = 0;
    pZelmProzess = new QProcess();

    // The function-key row decides the window size; the window never resizes.
    const QRect ft = ui.groupBoxFTasten->geometry();
    const QSize fest(ft.right() + 10, ft.bottom() + 10);
    setMinimumSize(fest);
    setMaximumSize(fest);
    setGeometry(4, 25, fest.width(), fest.height());

    // Turntable link starts in its set-up state.
    KSRHardwareAktiv = 1;
    KSRBedienzustand = 6;
    VykPort = nullptr;
    KSRPort = nullptr;
    KSRVerbunden = 0;
    KSRVerbindungGetrennt = 0;
    KSRStadeInit();
    KSRAntwortFlagsLoeschen();
    KSRStade = 0;

    VykVerbindungOK = 0;
    VykDatenGueltig = 0;
    KSREmpfangsAnzahl = 0;
    KSREmpfangsPuffer = QByteArray(1000000, '\0');
    KSRSendeLaenge = KSRSendePosition = 0;
    KSRSendePuffer = QByteArray(1000000, '\0');
    pFahrregler = nullptr;

    // Panels. The state display must exist before the status window, whose
    // login sets its simulation permission.
    pAnweisungen = new Anweisungen(ui.tab_BefehleAnweisungen);
    PanelEinsetzen(pAnweisungen, ui.tab_BefehleAnweisungen);
    pFahrregler = new Fahrregler(ui.tab_Fahrregler);
    PanelEinsetzen(pFahrregler, ui.tab_Fahrregler);
    pMelderTest = new MelderTest(ui.tab_VykDaten);
    PanelEinsetzen(pMelderTest, ui.tab_VykDaten);
    pKonfiguration = new Konfiguration(this, ui.tab_Konfiguration, ErsterStart);
    PanelEinsetzen(pKonfiguration, ui.tab_Konfiguration);
    // Returns only after a successful login.
    Statusanzeigen* status = new Statusanzeigen(this, ui.tab_Statusanzeigen, ErsterStart);
    pStatusanzeigen = status;
    PanelEinsetzen(pStatusanzeigen, ui.tab_Statusanzeigen);
    pAnlageDaten = new AnlageDaten(ui.tab_AnlageDaten);
    PanelEinsetzen(pAnlageDaten, ui.tab_AnlageDaten);

    hintergrund(ui.groupBoxUhr_2, Qt::white);
    pUhr = new AnalogUhr(ui.groupBoxUhr_2, nullptr);
    pUhr->setGeometry(200, 5, 540, 540);
    pUhr->show();

    ui.textLabelVersion->setText(VersionText());
    pStatusanzeigen->ui.textLabelVersion->setText(VersionText());

    pServer = new SimpleServer(this, serverPort);
    connect(pServer, &SimpleServer::newConnect, this, &Vyk_Manager::newConnect);
    connect(pServer, &SimpleServer::closeConnection, this, &Vyk_Manager::closeConnection);

    TimerAnlegen(T_7342Anzeige, &Vyk_Manager::timerVyk7342ConnectedSlot, 200, true);
    KomZaehler = 0;
    KomTimeOutTimer = TimerAnlegen(T_KomTimeOut, &Vyk_Manager::TimerSlotVykKomTimeOUT, 100, true);
    SendenErlaubt = 1;
    QuittungsTimer = TimerAnlegen(T_Quittung, &Vyk_Manager::TimerVyk_EmpfangsbufferLeer, 5000, false);
    QuittungsTimer->stop();

    VykPortOffen = 0;

    if (ErsterStart == 0)
        ComPortsPruefen();

    const bool offen = VykSchnittstelleOeffnen();
    ComAnzeigeSetzen(offen);
    VykKommunikationAnzeigen(false);
    SetInfoVyk();
    AbfrageAnfordern = 1;

    connect(pKonfiguration->ui->pushButtonPufferLeeren, &QPushButton::clicked, this,
            &Vyk_Manager::VykEmpfangspufferLeeren);
    connect(ui.pushButtonDiagnoseDateifehler, &QPushButton::clicked, this, &Vyk_Manager::diagnoseDateifehler);
    connect(ui.pushButtonBeenden, &QPushButton::clicked, this, &Vyk_Manager::quit);
    connect(ui.tabWidget2, &QTabWidget::currentChanged, this,
            [this](int i) { tabChanged(ui.tabWidget2->widget(i)); });
    connect(ui.lineEditSlotEingabezeile, &QLineEdit::returnPressed, this, &Vyk_Manager::SlotEingabezeile);
    connect(ui.pushButtonSlotBetriebBeenden, &QPushButton::clicked, this, &Vyk_Manager::SlotBetriebBeenden);
    connect(ui.pushButtonSlotNothaltAlleFahrregler, &QPushButton::clicked, this,
            &Vyk_Manager::SlotNothaltAlleFahrregler);
    connect(ui.pushButtonSlotSlotGeneralNothalt, &QPushButton::clicked, this, &Vyk_Manager::SlotGeneralNothalt);
    connect(ui.pushButtonSlot7342, &QPushButton::clicked, this, &Vyk_Manager::SlotToggleVyk7342Connection);
    ui.pushButtonSlotSlotGeneralNothalt->setShortcut(QKeySequence(Qt::Key_Space));
    ui.pushButtonSlotBetriebBeenden->setShortcut(QKeySequence(Qt::Key_F9));
    ui.pushButtonBeenden->setShortcut(QKeySequence(Qt::Key_F12));
    connect(ui.pushButtonKommunikationSichern, &QPushButton::clicked, this,
            &Vyk_Manager::SlotKommunikationSichern);
    ui.pushButtonSlotSlotGeneralNothalt->setFont(QFont(QStringLiteral("Arial"), 8));
    connect(ui.pushButtonVykLServerStatus, &QPushButton::clicked, this, &Vyk_Manager::SlotF4);
    connect(ui.pushButtonAnweisungen, &QPushButton::clicked, this, &Vyk_Manager::SlotF5);
    connect(ui.pushButtonFahrregler, &QPushButton::clicked, this, &Vyk_Manager::SlotF6);
    connect(ui.pushButtonVykDaten, &QPushButton::clicked, this, &Vyk_Manager::SlotF7);
    connect(ui.pushButtonKonfiguration, &QPushButton::clicked, this, &Vyk_Manager::SlotF8);
    connect(ui.pushButtonSlotF11, &QPushButton::clicked, this, &Vyk_Manager::SlotF11);
    connect(ui.pushButtonSlotF10, &QPushButton::clicked, this, &Vyk_Manager::SlotF10);
    connect(ui.pushButtonSlotF10Beenden, &QPushButton::clicked, this, &Vyk_Manager::SlotF10Beenden);
    connect(ui.lineEditSlotEingabezeile, &QLineEdit::textChanged, this, &Vyk_Manager::lineEditSlot);

    TimerAnlegen(T_Senden, &Vyk_Manager::timerSlotWriteSlot, SendeTakt, true);
    TimerAnlegen(T_Empfang, &Vyk_Manager::timerAblauf, 50, true);
    TimerAnlegen(T_Ablauf39, &Vyk_Manager::timerAblauf39, 500, false);
    DatWarteIntervall = 500;
    TimerAnlegen(T_Ablauf39Abbruch, &Vyk_Manager::timerAblauf39Abbruch, 5000, false);
    DatAbbruchIntervall = 5000;
    TimerAnlegen(T_Debug, &Vyk_Manager::TimerSlotVykDebug, 1000, true);
    TimerAnlegen(T_SetInfo, &Vyk_Manager::SetInfoVyk, 200, true);
    TimerAnlegen(T_Zyklus, &Vyk_Manager::timerZyklusSlot, 10000, true);
    TimerAnlegen(T_Blinken, &Vyk_Manager::SlotBlinkenTimer, 100, true);
    TimerAnlegen(T_KSRAblauf, &Vyk_Manager::TimerSlotKSRAblauf, 200, true);
    TimerAnlegen(T_KSRStade, &Vyk_Manager::TimerSlotKSRStade, 200, true);
    TimerAnlegen(T_KSRStatusLesen, &Vyk_Manager::TimerKSRStadeStatusLesen, 1000, true);
    TimerAnlegen(T_KSRPruefeStartDrehen, &Vyk_Manager::TimerKSRStadePruefeStartDrehen, 1000, true);
    TimerAnlegen(T_KSRTimeOut, &Vyk_Manager::TimerSlotKSRTimeOut, 1000, false);
    KSRAntwortTimeOut = 1000;
    KSRDrehTimeOut = 2000;
    TimerAnlegen(T_Uebertragungsfehler, &Vyk_Manager::timertimerUebertragungsfehlerSlot, 5000, false);
    TimerAnlegen(T_Warte0, &Vyk_Manager::timertimerUebertragungsfehlerSlotWarte0, 15000, false);
    TimerAnlegen(T_Warte1, &Vyk_Manager::timertimerUebertragungsfehlerSlotWarte1, 15000, false);
    TimerAnlegen(T_Warte1b, &Vyk_Manager::timertimerUebertragungsfehlerSlotWarte1b, 15000, false);
    TimerAnlegen(T_Warte2, &Vyk_Manager::timertimerUebertragungsfehlerSlotWarte2, 0, false);
    TimerAnlegen(T_Warte3, &Vyk_Manager::timertimerUebertragungsfehlerSlotWarte3, 0, false);

    connect(ui.pushButtonZeitSynchronisation, &QPushButton::clicked, this,
            &Vyk_Manager::slotVykZeitSynchronisation);
    ZeitSynchronisationLesen();

    Verbindung->VykEmpfangspufferLeeren();
    Verbindung->SendepufferLeeren();

    VykDatenInstanz->DatDatei.DatDateiLaden(QByteArray(pKonfiguration->DatDatei), VerzeichnisTabelle.Verzeichnis[4]);

    pAnlageDaten->FahrauftragBeschreibungenLesen();
    pAnlageDaten->RouteBeschreibungenLesen();
    pAnlageDaten->KSRKonfigurationLesen();

    SteuerkommandoAnfordern = 0;
    GeneralNothaltUmschalten = 0;

    ui.tabWidget2->setCurrentWidget(ComFehler ? ui.tab_Konfiguration : ui.tab_Fahrregler);

    setFocusPolicy(Qt::NoFocus);

    TimerAnlegen(T_Systemstart, &Vyk_Manager::TimerSlotSystemstart, 100, false);

    FensterTitelSetzen(QString::fromLatin1(pKonfiguration->DatDatei),
                       QString::fromLatin1(pKonfiguration->ZelmGleisplanDatei));

    LinkAnzeigeOhneVerbindung();

    TimerAnlegen(T_EmpfangsDatenVerarbeiten, &Vyk_Manager::TimerSlotVykEmpfangsDatenVerarbeiten, 6000, false);
    TimerAnlegen(T_EmpfangsBeendet, &Vyk_Manager::TimerSlotVykEmpfangsBeendet, 2000, false);
    TimerAnlegen(T_Fragezeichen, &Vyk_Manager::timerSlotFragezeichenMeldung, 500, true);

    FragezeichenAnfrage = 0;

    {
        QPalette p = ui.textEdit_Kommunikation_Vyk->palette();
        p.setColor(QPalette::Base, Qt::black);
        ui.textEdit_Kommunikation_Vyk->setPalette(p);
    }
    // Trace lines of the link go to the trace page.
    KommunikationsLog::TraceAusgabe = [this](const QString& zeile, const QColor& farbe) {
        ui.textEdit_Kommunikation_Vyk->setTextColor(farbe);
        ui.textEdit_Kommunikation_Vyk->append(zeile);
    };

    VykDatenInstanz->ZusatzEbenenLoeschen();

    ui.tab_VykAnlageDaten->setEnabled(true);
    ui.tab_Vyk7346->setEnabled(true);
    ui.tab_Debug->setEnabled(true);
}

Vyk_Manager::~Vyk_Manager()
{
    delete pZelmProzess;
    pZelmProzess = nullptr;
    // The panels and windows on the pages go with the form's widgets; the
    // link state is ours.
    KommunikationsLog::TraceAusgabe = nullptr;
    delete Starter;
    delete DatEmpfang;
    delete Empfang;
    delete Senden;
    delete Verbindung;
    if (VykManagerInstanz == this)
        VykManagerInstanz = nullptr;
}

QTimer* Vyk_Manager::Timer(int nr) const
{
    return (nr > 0 && nr < T_Anzahl) ? mTimer[nr] : nullptr;
}

QString Vyk_Manager::VersionText()
{
    return QString::asprintf("Version : %lf (%d) ", 3.3, 8613) + QString::asprintf("%d.%d.%d", 29, 3, 2024)
           + QString::asprintf(" (%d:%d:%d)", 8, 32, 48);
}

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

void Vyk_Manager::PanelEinsetzen(QWidget* panel, QWidget*)
{
    panel->show();
    panel->move(0, 0);
}

void Vyk_Manager::ComPortsPruefen()
{
    const QString text = QString::fromUtf8(
        "Serielle Schnittstelle COM%1 ist nicht verfügbar,\n"
        "oder das Vyk-Programm ist gestartet und benutzt diese Schnittstelle !");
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
    const QString pfad = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2])
                         + QStringLiteral("/Manager_VykZeit.dat");
    QByteArray inhalt;
    if (TextDatei::Lesen(pfad, inhalt)) {
        // The last line counts; a file without lines means no synchronisation.
        int wert = 0;
        for (const QByteArray& zeile : TextDatei::Zeilen(inhalt))
            wert = TextDatei::Zahl(zeile);
        if (wert < 0)
            wert = 60;
        ui.spinBoxZeitSynchronisation->setValue(wert);
    }
    const int sekunden = ui.spinBoxZeitSynchronisation->value();
    ZeitSynchronisationsTimer = TimerAnlegen(T_ZeitSync, &Vyk_Manager::timerVykZeitSlot, sekunden * 1000, false);
    if (sekunden > 0) {
        timerVykZeitSlot();
        ZeitSynchronisationsTimer->start(sekunden * 1000);
    }
}

void Vyk_Manager::LinkAnzeigeOhneVerbindung()
{
    ui.textLabelGeneralVykOK->setText(QStringLiteral("Vyk NOK"));
    hintergrund(ui.textLabelGeneralVykOK, Qt::red);
    ui.textLabelWarteStatusVyk->setText(QStringLiteral("Warte auf Status von Vyk"));
    hintergrund(ui.textLabelWarteStatusVyk, Qt::red);
    ui.textLabelDAT1_OK->setVisible(true);
    ui.textLabelDAT2_OK->setVisible(true);
    ui.textLabelDAT3_OK->setVisible(true);
    ui.textLabelBDA_OK->setVisible(true);
    ui.textLabelBTR_OK->setVisible(true);
    ui.pushButtonDiagnoseDateifehler->setVisible(false);
    hintergrund(ui.textLabelF9, Qt::red);
    textfarbe(ui.textLabelF9, Qt::white);
    hintergrund(ui.textLabelF10, Qt::red);
    textfarbe(ui.textLabelF10, Qt::white);
    ui.pushButtonSlotBetriebBeenden->setText(QStringLiteral("Vyk-\nProgramm\nStarten"));
}

quint8 Vyk_Manager::ErststartPruefen()
{
    const QString system = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]);
    const QString marke = system + QStringLiteral("/Vyk_Manager.init");
    ErsterStart = 0;
    if (QFile::exists(system + QStringLiteral("/Manager_Konfiguration.dat")))
        QFile::remove(marke);
    if (QFile::exists(marke))
        ErsterStart = 1;
    return ErsterStart;
}

void Vyk_Manager::FensterTitelSetzen(const QString& datName, const QString& gleisplanName)
{
    setWindowTitle(QStringLiteral("Vyk-Manager : ") + datName + QStringLiteral(" | ") + gleisplanName);
}

void Vyk_Manager::KSRStadeInit()
{
    KSRStade = KSRStadeVorher = KSRStadeNaechster = KSRStadeMerker = 2;
    KSRBedienzustand = 6;
}

void Vyk_Manager::KSRAntwortFlagsLoeschen()
{
    std::memset(KSRAntwortFlags, 0, sizeof KSRAntwortFlags);
}

void Vyk_Manager::Vyk7342VerbindungBeenden()
{
    if (Vyk7342Instanz)
        Vyk7342Instanz->VerbindungSchalten(1);
}

bool Vyk_Manager::BedienrechtPruefen(int recht)
{
    // During the first login the status window does not exist yet.
    if (!pStatusanzeigen)
        return false;
    return pStatusanzeigen->PruefeBerechtigung(recht);
}

void Vyk_Manager::MelderTestModusSetzen()
{
    if (pMelderTest)
        pMelderTest->SimulationErlaubt = AktuellerBenutzer.Anmeldestufe == 3 ? 1 : 0;
    if (pMelderTest)
        pMelderTest->ModusAnzeigen(false);
    ui.pushButtonSlotSlotGeneralNothalt->setFocus(Qt::OtherFocusReason);
}

void Vyk_Manager::FahrauftragBeschreibungenNeuLesen()
{
    if (pAnlageDaten)
        pAnlageDaten->FahrauftragBeschreibungenLesen();
}

void Vyk_Manager::RouteBeschreibungenNeuLesen()
{
    if (pAnlageDaten)
        pAnlageDaten->RouteBeschreibungenLesen();
}

void Vyk_Manager::KSRKonfigurationNeuLesen()
{
    if (pAnlageDaten)
        pAnlageDaten->KSRKonfigurationLesen();
}

// Slots and operations. Most of the link's work is done by its own classes;
// the window forwards to them under the names the rest of the system uses.

void Vyk_Manager::SystemstartNachShow(bool erstesMal)
{
    Starter->SystemstartNachShow(erstesMal);
}

bool Vyk_Manager::VykSchnittstelleOeffnen()
{
    return Senden->VykSchnittstelleOeffnen();
}

void Vyk_Manager::ComAnzeigeSetzen(bool offen)
{
    Senden->ComAnzeigeSetzen(offen);
}

void Vyk_Manager::VykKommunikationAnzeigen(bool ok)
{
    Senden->VykKommunikationAnzeigen(ok);
}

void Vyk_Manager::VykEmpfangspufferLeeren()
{
    Verbindung->VykEmpfangspufferLeeren();
}

void Vyk_Manager::newConnect(ServerSocket*)
{
}

void Vyk_Manager::closeConnection(ServerSocket*)
{
}

void Vyk_Manager::lineEditSlot(const QString&)
{
}

void Vyk_Manager::TimerSlotKSRStade()
{
}

void Vyk_Manager::timerVyk7342ConnectedSlot()
{
    const bool verbunden = Vyk7342Instanz && Vyk7342Instanz->istVerbunden();
    ui.textLabelF3->setText(verbunden ? QStringLiteral("7348 OK") : QStringLiteral("7348 NOK"));
    hintergrund(ui.textLabelF3, verbunden ? Qt::green : Qt::red);
}

void Vyk_Manager::TimerSlotVykKomTimeOUT()
{
    Senden->TimerSlotVykKomTimeOUT();
}

void Vyk_Manager::TimerVyk_EmpfangsbufferLeer()
{
    Senden->TimerVyk_EmpfangsbufferLeer();
}

void Vyk_Manager::timerSlotWriteSlot()
{
    Senden->timerSlotWriteSlot();
}

void Vyk_Manager::timerAblauf()
{
    Empfang->timerAblauf();
}

void Vyk_Manager::timerAblauf39()
{
}

void Vyk_Manager::timerAblauf39Abbruch()
{
    DatEmpfang->timerAblauf39Abbruch();
}

void Vyk_Manager::TimerSlotVykDebug()
{
}

void Vyk_Manager::SetInfoVyk()
{
}

void Vyk_Manager::timerZyklusSlot()
{
}

void Vyk_Manager::SlotBlinkenTimer()
{
}

void Vyk_Manager::TimerSlotKSRAblauf()
{
}

void Vyk_Manager::TimerKSRStadeStatusLesen()
{
}

void Vyk_Manager::TimerKSRStadePruefeStartDrehen()
{
}

void Vyk_Manager::TimerSlotKSRTimeOut()
{
    KSRStade = 40;
    if (mTimer[T_KSRTimeOut])
        mTimer[T_KSRTimeOut]->stop();
}

void Vyk_Manager::timertimerUebertragungsfehlerSlot()
{
    DatEmpfang->timertimerUebertragungsfehlerSlot();
}

void Vyk_Manager::timertimerUebertragungsfehlerSlotWarte0()
{
    DatEmpfang->timertimerUebertragungsfehlerSlotWarte0();
}

void Vyk_Manager::timertimerUebertragungsfehlerSlotWarte1()
{
    DatEmpfang->timertimerUebertragungsfehlerSlotWarte1();
}

void Vyk_Manager::timertimerUebertragungsfehlerSlotWarte1b()
{
    DatEmpfang->timertimerUebertragungsfehlerSlotWarte1b();
}

void Vyk_Manager::timertimerUebertragungsfehlerSlotWarte2()
{
    DatEmpfang->timertimerUebertragungsfehlerSlotWarte2();
}

void Vyk_Manager::timertimerUebertragungsfehlerSlotWarte3()
{
    DatEmpfang->timertimerUebertragungsfehlerSlotWarte3();
}

void Vyk_Manager::timerVykZeitSlot()
{
    Starter->timerVykZeitSlot();
}

void Vyk_Manager::TimerSlotSystemstart()
{
    Starter->TimerSlotSystemstart();
}

void Vyk_Manager::TimerSlotVykEmpfangsDatenVerarbeiten()
{
    DatEmpfang->TimerSlotVykEmpfangsDatenVerarbeiten();
}

void Vyk_Manager::TimerSlotVykEmpfangsBeendet()
{
    DatEmpfang->TimerSlotVykEmpfangsBeendet();
}

void Vyk_Manager::timerSlotFragezeichenMeldung()
{
}

void Vyk_Manager::diagnoseDateifehler()
{
    DatEmpfang->diagnoseDateifehler();
}

void Vyk_Manager::quit()
{
}

void Vyk_Manager::tabChanged(QWidget*)
{
}

void Vyk_Manager::SlotEingabezeile()
{
}

void Vyk_Manager::SlotEingabezeileFocus()
{
}

void Vyk_Manager::SlotBetriebBeenden()
{
}

void Vyk_Manager::SlotBetriebStarten()
{
    Starter->SlotBetriebStarten();
}

void Vyk_Manager::SlotNothaltAlleFahrregler()
{
}

void Vyk_Manager::SlotGeneralNothalt()
{
}

void Vyk_Manager::SlotToggleVyk7342Connection()
{
    if (Vyk7342Instanz)
        Vyk7342Instanz->VerbindungSchalten(0);
}

void Vyk_Manager::SlotKommunikationSichern()
{
    KommunikationsLog::HtmlSichern(ui.textEdit_Kommunikation_Vyk->toHtml());
}

void Vyk_Manager::SlotF3()
{
}

void Vyk_Manager::SlotF4()
{
}

void Vyk_Manager::SlotF5()
{
}

void Vyk_Manager::SlotF6()
{
}

void Vyk_Manager::SlotF7()
{
}

void Vyk_Manager::SlotF8()
{
}

void Vyk_Manager::SlotF9()
{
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
}

void Vyk_Manager::SlotF12()
{
}

void Vyk_Manager::slotVykZeitSynchronisation()
{
    Starter->slotVykZeitSynchronisation();
}

void Vyk_Manager::connectionClosed()
{
}

void Vyk_Manager::on_checkBox_StrgF_stateChanged(int)
{
}

void Vyk_Manager::on_checkBox_StrgW_stateChanged(int)
{
}

void Vyk_Manager::on_checkBox_StrgV_stateChanged(int)
{
}

void Vyk_Manager::on_tabWidget2_currentChanged(int)
{
}

void Vyk_Manager::on_checkBox_stateChanged(int)
{
}

bool Vyk_Manager::VykBereitPruefen()
{
    return Senden->VykBereitPruefen();
}

void Vyk_Manager::KomZaehlerRuecksetzen(bool b)
{
    Senden->KomZaehlerRuecksetzen(b);
}

void Vyk_Manager::RahmenSenden(bool erzwungen)
{
    Senden->RahmenSenden(erzwungen);
}

void Vyk_Manager::MeldetexteZeilenTextEinlesen(const unsigned char* rahmen)
{
    Empfang->MeldetexteZeilenTextEinlesen(rahmen);
}

int Vyk_Manager::LetzteFahrreglerlisteSpeichern()
{
    return Starter->LetzteFahrreglerlisteSpeichern();
}

void Vyk_Manager::VykProgrammStarten()
{
    Starter->VykProgrammStarten();
}
