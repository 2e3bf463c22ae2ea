/*
 * Runs the manager's configuration page. It loads a settings record from the System directory into
 * the widgets, reads the widgets back and saves on every change. The saved values are put into use
 * by reopening the serial port, reloading the layout data file and starting the ISA port helper.
 * Every change first asks the main window for the right; when mAusSteuerung is set, the request
 * comes from the control program and messages go to Aussenhinweise instead of modal boxes.
 * mAnzeigeLaeuft blocks saves while FelderAnzeigen fills the widgets.
 */
#include "Konfiguration.h"

#include "anzeige/Anzeigefarbe.h"
#include "seams/Dialoge.h"
#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"
#include "seams/Hauptfenster.h"
#include "state/Bedienrechte.h"
#include "isa/IoBericht.h"
#include "files/VykStartBatch.h"
#include "serial/SerialPort.h"
#include "Com0ComWerkzeug.h"
#include "ComPortSuche.h"
#include "VykDatDateiAuswaehlen.h"
#include "Vyk_Manager_Intro.h"
#include "ui_Konfiguration.h"

#include "seams/Prozesse.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>

#include <cstring>

Konfiguration::Konfiguration(QWidget* parent, bool ersterStart)
    : QWidget(parent)
    , ui(new Ui::Konfiguration)
    , ErsterStart(ersterStart ? 1 : 0)
{
    ui->setupUi(this);
    Com0ComInstalliert = 0;
    std::memset(ComVorhanden, 0, sizeof ComVorhanden);
    // Set before the load, because showing the loaded values may already check the ISA ranges.
    IsaPortBereich::TabellenSetzen();

    // Port numbers stop at 32, the highest port the probe covers.
    ui->spinBoxKonfigCOM->setMaximum(32);
    ui->spinBoxVirtuellerPortVykManager->setMaximum(32);
    ui->comboBoxPort1->hide();
    ui->comboBoxPort2->hide();

    // Loaded before any connection, so showing the file's values triggers
    // nothing.
    KonfigurationLaden();

    connect(ui->pushButtonKonfigWerteSpeichen, &QPushButton::clicked, this, &Konfiguration::KonfigurationSpeichern);
    // Applied once before its connection, so the enabling matches the loaded box from the start.
    SlotVirtuellerComPortEinrichten();
    connect(ui->checkBoxVirtuellerComPortEinrichten, &QCheckBox::stateChanged, this,
            &Konfiguration::SlotVirtuellerComPortEinrichten);
    connect(ui->checkBoxVykHardwareWindowsXP, &QCheckBox::stateChanged, this,
            &Konfiguration::SlotVykHardwareWindowsXP);
    connect(ui->pushButtonVirtuellerPortInstallieren, &QPushButton::clicked, this,
            &Konfiguration::VirtuellerPortInstallieren);
    // Each of these boxes saves the whole page as soon as it changes.
    for (QCheckBox* box : {ui->checkBoxVYK_DatenEmpfangen, ui->checkBoxAutostartVykProgramm,
                           ui->checkBoxAutostartVykZelm, ui->checkBoxKSR_DateiVerwenden})
        connect(box, &QCheckBox::stateChanged, this, &Konfiguration::UiUpdate);
    // The manager's end of the virtual pair follows the main COM port number.
    connect(ui->spinBoxKonfigCOM, &QSpinBox::valueChanged, this,
            &Konfiguration::SetSpinBoxVirtuellerPortVykManager);
    connect(ui->pushButtonDATDateiAuswaehlen, &QPushButton::clicked, this, &Konfiguration::DATDateiAuswaehlen);
    connect(ui->pushButtonCFK_KSRDateiAuswaehlen, &QPushButton::clicked, this, &Konfiguration::KSRDateiAuswaehlen);
    connect(ui->pushButtonZELMDateiAuswaehlen, &QPushButton::clicked, this, &Konfiguration::ZELMDateiAuswaehlen);
    connect(ui->pushButtonInstall, &QPushButton::clicked, this,
            &Konfiguration::Vyk_Manager_ErsterStartDurchlauf);
    connect(ui->pushButtonInstallationsbeispiele, &QPushButton::clicked, this,
            &Konfiguration::SlotInstallationsbeispiele);
    connect(ui->pushButtonDATDateiImportieren, &QPushButton::clicked, this, &Konfiguration::SlotDATDateiImportieren);
    connect(ui->pushButtonZELMDateiImportieren, &QPushButton::clicked, this,
            &Konfiguration::SlotZELMDateiImportieren);
    connect(ui->pushButtonDATZelmDateiExportieren, &QPushButton::clicked, this,
            &Konfiguration::SlotDATZelmDateiExportieren);

    // Each timeout probes the virtual pair again into PortTestErgebnis.
    PortPruefTimer = new QTimer(this);
    connect(PortPruefTimer, &QTimer::timeout, this, &Konfiguration::PrufeOpenComPorts);
    connect(ui->pushButtonPufferLeeren, &QPushButton::clicked, this, &Konfiguration::PufferLeeren);
    // Toggling reception also calls DatEmpfangGeschaltet, besides the save connected above.
    connect(ui->checkBoxVYK_DatenEmpfangen, &QCheckBox::toggled, this, &Konfiguration::DatEmpfangGeschaltet);

    ui->pushButtonDATDateiImportieren->setEnabled(true);
    ui->pushButtonCFK_KSRDateiImportieren->setEnabled(true);

    // Probed once at construction, then shown from the result.
    IsaHardwarePruefen();
    IsaAnzeigeAktualisieren();

    // The lookup is asynchronous; the address arrives later in lookedUpLocalHost.
    QHostInfo::lookupHost(QHostInfo::localHostName(), this, &Konfiguration::lookedUpLocalHost);

    // On a first start the port status probe is skipped.
    if (!ErsterStart)
        ComStatusAnzeigen();
}

Konfiguration::~Konfiguration()
{
    delete ui;
}

void Konfiguration::DatDateiUebernehmen(const QByteArray& name)
{
    // The control program may send transfer after transfer, while nobody
    // sits at the screen: a box per transfer would pile up, and a modal one
    // would hold the link's step until someone answers it.
    const QScopedValueRollback<bool> aussen(mAusSteuerung, true);
    // Setting the field first makes the save take the transferred name; the reload then shows what
    // was written. The rollback gives mAusSteuerung its old value back on return.
    ui->lineEditVykDatDatei->setText(QString::fromLatin1(name));
    KonfigurationSpeichern();
    KonfigurationLaden();
}

bool Konfiguration::DatEmpfangAn() const
{
    return ui->checkBoxVYK_DatenEmpfangen->isChecked();
}

void Konfiguration::PufferFuellstandAnzeigen(int bytes)
{
    ui->spinBoxPufferfuellstand->setValue(bytes);
}

QString Konfiguration::KonfigurationsDateiPfad()
{
    // Both file paths make the System directory when it is missing.
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[SystemSlot])
        + QLatin1Char('/') + QLatin1String(KonfigurationsDateiName);
}

QString Konfiguration::VykProgrammDateiPfad()
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[SystemSlot])
        + QLatin1Char('/') + QLatin1String(VykProgrammDateiName);
}

void Konfiguration::KonfigurationLaden()
{
    QByteArray inhalt;
    // A file that cannot be read gives the presets instead.
    if (TextDatei::Lesen(KonfigurationsDateiPfad(), inhalt))
        Lesen(inhalt);
    else
        VorgabenSetzen();
    // Shown in every case, so that the widgets never hold values the record
    // does not: the next save writes what is shown.
    mAnzeigeLaeuft = true;
    FelderAnzeigen();
    mAnzeigeLaeuft = false;
}

void Konfiguration::FelderAnzeigen()
{
    ui->spinBoxKonfigCOM->setValue(ComPort);
    ui->spinBoxVirtuellerPortVykManager->setValue(ComPort);
    ui->comboBoxKonfigBaudrate->setCurrentIndex(BaudIndex);
    ui->spinBoxKonfigStopBits->setValue(StopBitsIndex);
    // Stop bits, data bits and parity are shown but cannot be edited.
    ui->spinBoxKonfigStopBits->setEnabled(false);
    ui->spinBoxKonfigDatenBits->setValue(DatenBitsIndex);
    ui->spinBoxKonfigDatenBits->setEnabled(false);
    ui->spinBoxKonfigParityBit->setValue(ParityIndex);
    ui->spinBoxKonfigParityBit->setEnabled(false);
    ui->lineEditVykDatDatei->setText(QString::fromLatin1(DatDatei));
    ui->lineEditCFK_KSRDatei->setText(QString::fromLatin1(KSRDatei));
    ui->checkBoxKSR_DateiVerwenden->setChecked(KSRDateiVerwenden != 0);
    ui->checkBoxVYK_DatenEmpfangen->setChecked(VykDatenEmpfangen != 0);
    if (VykDatenEmpfangen == 0) {
        // Nothing will be transferred: the layout files on disk are the ones.
        if (VykDatenInstanz)
            VykDatenInstanz->DateienBereit = 1;
        if (Hauptfenster::Instanz)
            Hauptfenster::Instanz->VykDatenGueltigSetzen();
    }
    ui->checkBoxAutostartVykProgramm->setChecked(AutostartVykProgramm != 0);
    ui->checkBoxAutostartVykZelm->setChecked(AutostartZelm != 0);
    ui->lineEditAutostartVykZelmGleisplan->setText(QString::fromLatin1(ZelmGleisplanDatei));
    ui->checkBoxVirtuellerComPortEinrichten->setChecked(VirtuellerComPortEinrichten != 0);
    ui->spinBoxVirtuellerPortVykProgramm->setValue(VirtuellerPortVykProgramm);
    ui->spinBoxVirtuellerPortVykManager->setValue(ComPort);

    // Without the virtual pair the control program cannot be started here, so its autostart and
    // the ISA hardware are switched off, as in SlotVirtuellerComPortEinrichten.
    if (!ui->checkBoxVirtuellerComPortEinrichten->isChecked()) {
        ui->checkBoxAutostartVykProgramm->setEnabled(false);
        ui->checkBoxAutostartVykProgramm->setChecked(false);
        ui->checkBoxVykHardwareWindowsXP->setChecked(false);
        if (Hauptfenster::Instanz)
            Hauptfenster::Instanz->BetriebKnopfFreigeben(false);
        AutostartVykProgramm = 0;
    }
    if (!ui->checkBoxVYK_DatenEmpfangen->isChecked())
        VykDatenEmpfangen = 0;

    ui->checkBoxVykHardwareWindowsXP->setChecked(VykHardwareWindowsXP != 0);
    ui->comboBoxPort1->setCurrentIndex(IsaPortIndex1);
    ui->comboBoxPort2->setCurrentIndex(IsaPortIndex2);
    // Run after the boxes are set, so the enabling matches them.
    SlotVirtuellerComPortEinrichten();
    // ISA hardware is kept only on a recognised Windows XP, and only when the card has a free
    // range.
    if (!WindowsXPErkannt)
        VykHardwareWindowsXP = 0;
    if (VykHardwareWindowsXP) {
        IsaHardwarePruefen();
        // A card without a free range on either port cannot be used.
        if (!IsaPortsFrei())
            VykHardwareWindowsXP = 0;
    }
    // Started without a rights check, so the helper follows the loaded setting even for a user who
    // may not change it.
    UserPortStarten(false);
    ui->groupBoxPortAdressen->setEnabled(ui->checkBoxVykHardwareWindowsXP->isChecked());
    IsaAnzeigeAktualisieren();
}

void Konfiguration::SlotVirtuellerComPortEinrichten()
{
    // Checked means both programs share this computer, joined by the virtual pair.
    const bool einRechner = ui->checkBoxVirtuellerComPortEinrichten->isChecked();
    ui->groupBoxVirtuellerPort->setEnabled(einRechner);
    Hauptfenster* start = Hauptfenster::Instanz;
    if (einRechner) {
        ui->checkBoxAutostartVykProgramm->setEnabled(true);
        if (start)
            start->BetriebKnopfFreigeben(true);
    } else {
        // The control program runs elsewhere: this computer cannot start it.
        ui->checkBoxAutostartVykProgramm->setEnabled(false);
        ui->checkBoxAutostartVykProgramm->setChecked(false);
        ui->checkBoxVykHardwareWindowsXP->setChecked(false);
        if (start)
            start->BetriebKnopfFreigeben(false);
        AutostartVykProgramm = 0;
    }
}

void Konfiguration::SetSpinBoxVirtuellerPortVykManager()
{
    ui->spinBoxVirtuellerPortVykManager->setValue(ui->spinBoxKonfigCOM->value());
}

void Konfiguration::ComPortsSuchen(int n)
{
    // n = -1 probes every port; a single number probes only that port.
    ComPortSuche::Suchen(ComVorhanden, n);
}

bool Konfiguration::ComPortVorhanden(int n)
{
    // Probes n afresh before answering, so the answer never comes from a stale entry; n outside
    // 1..32 probes nothing and gives false.
    ComPortsSuchen(n);
    return ComPortSuche::Vorhanden(ComVorhanden, n);
}

void Konfiguration::VirtuellePortsLesen()
{
    VirtuellerComPortEinrichten = ui->checkBoxVirtuellerComPortEinrichten->isChecked() ? 1 : 0;
    VirtuellerPortVykProgramm = ui->spinBoxVirtuellerPortVykProgramm->value();
    VirtuellerPortVykManager = ui->spinBoxVirtuellerPortVykManager->value();
    VykHardwareWindowsXP = ui->checkBoxVykHardwareWindowsXP->isChecked() ? 1 : 0;
    // Without ISA hardware the port choices are cleared rather than kept.
    if (VykHardwareWindowsXP) {
        IsaPortIndex1 = ui->comboBoxPort1->currentIndex();
        IsaPortIndex2 = ui->comboBoxPort2->currentIndex();
    } else {
        IsaWerteLoeschen();
    }
}

void Konfiguration::LeitungswerteAusWidgets()
{
    // The widgets allow indexes the value tables do not have (an 11th baud
    // rate, parity up to 255): such an index takes its preset.
    auto index = [](int wert, int vorgabe) { return (wert >= 0 && wert < 10) ? wert : vorgabe; };
    ComPort = ui->spinBoxKonfigCOM->value();
    BaudIndex = index(ui->comboBoxKonfigBaudrate->currentIndex(), 5);
    StopBitsIndex = index(ui->spinBoxKonfigStopBits->value(), 1);
    DatenBitsIndex = index(ui->spinBoxKonfigDatenBits->value(), 8);
    ParityIndex = index(ui->spinBoxKonfigParityBit->value(), 0);
}

void Konfiguration::FelderAusWidgetsLesen()
{
    LeitungswerteAusWidgets();
    NameSetzen(DatDatei, TextDatei::Latin1(ui->lineEditVykDatDatei->text()));
    NameSetzen(KSRDatei, TextDatei::Latin1(ui->lineEditCFK_KSRDatei->text()));
    NameSetzen(ZelmGleisplanDatei, TextDatei::Latin1(ui->lineEditAutostartVykZelmGleisplan->text()));
    KSRDateiVerwenden = ui->checkBoxKSR_DateiVerwenden->isChecked() ? 1 : 0;
    VykDatenEmpfangen = ui->checkBoxVYK_DatenEmpfangen->isChecked() ? 1 : 0;
    AutostartVykProgramm = ui->checkBoxAutostartVykProgramm->isChecked() ? 1 : 0;
    AutostartZelm = ui->checkBoxAutostartVykZelm->isChecked() ? 1 : 0;
}

void Konfiguration::DatLadeberichtZeigen(const VykDatDatei::Ladebericht& bericht, bool aussen)
{
    if (bericht.Gelungen())
        return;
    // A critical report gets the critical icon, any other failure a warning.
    const Dialoge::Art symbol = bericht.kritisch ? Dialoge::Kritisch : Dialoge::Warnung;
    // A report from outside goes through Aussenhinweise as DatLadefehler; otherwise a box without
    // parent opens.
    if (aussen)
        Aussenhinweise::Zeigen(Aussenhinweise::DatLadefehler, nullptr, symbol, bericht.titel, bericht.text);
    else
        Dialoge::Zeigen(nullptr, symbol, bericht.titel, bericht.text);
}

void Konfiguration::KonfigurationSpeichern()
{
    if (!RechtPruefen())
        return;

    FelderAusWidgetsLesen();
    // Taken before writing, whether or not the file can be written, so the
    // record never holds half of the page's values.
    VirtuellePortsLesen();
    // A file that cannot be written is not reported; the record keeps the
    // new values and they are put into use all the same.
    TextDatei::Schreiben(KonfigurationsDateiPfad(), KonfigurationZeile());

    // Reopens the port with the new line values; this step checks the right once more.
    OpenCOMButton();

    if (VykDatenInstanz) {
        // A transferred file that cannot be read is the one the link has
        // just reported: the same box.
        DatLadeberichtZeigen(VykDatenInstanz->DatDatei.DatDateiLaden(
                                 QByteArray(DatDatei),
                                 Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[DatSlot])),
                             mAusSteuerung);
    }

    // Sent after the DAT load, so listeners read the files that were just set.
    emit DateienNeuLesen();
    // The helper follows the ISA setting just saved.
    UserPortStarten(true);
    FokusAufNothalt();
}

void Konfiguration::OpenCOMButton()
{
    if (!RechtPruefen())
        return;

    // Closed first so the port can be probed and reopened; the indicator stays off until the
    // reopening.
    if (VykPort)
        VykPort->Close();
    emit ComAnzeige(false);

    // The spin box, not the saved ComPort, decides which port is probed.
    const int n = ui->spinBoxKonfigCOM->value();
    // Reported, but the settings still go into use: the indicator then shows
    // the port as not open.
    if (!ComPortVorhanden(n)) {
        Melden(Aussenhinweise::KonfigurationComFehlt, this, Dialoge::Kritisch,
               QStringLiteral("Fehler Konfiguration Vyk-Manager"),
               QStringLiteral("Serielle Schnittstelle COM%1 ist nicht verfügbar !").arg(n));
    }

    // Line values go into the record even when the port is missing.
    LeitungswerteAusWidgets();

    // The main window may have gone while the box was open.
    if (!Hauptfenster::Instanz)
        return;
    emit PortNeuOeffnen();
    FokusAufNothalt();
}

void Konfiguration::KonfigurationVykProgrammSpeichern()
{
    if (!RechtPruefen())
        return;
    VirtuellePortsLesen();
    // Writes only the control program's settings file, from the virtual port values just read.
    TextDatei::Schreiben(VykProgrammDateiPfad(), VykProgrammZeile());
    UserPortStarten(true);
    FokusAufNothalt();
}

void Konfiguration::Vyk_Manager_ErsterStartDurchlauf()
{
    emit EinrichtungStarten();
}

void Konfiguration::FokusAufNothalt()
{
    if (Hauptfenster::Instanz)
        Hauptfenster::Instanz->FokusGeneralNothalt();
}

// Without a main window there is nobody to ask for the right: refuse.
bool Konfiguration::RechtPruefen()
{
    Hauptfenster* f = Hauptfenster::Instanz;
    if (!f)
        return false;
    // A request from the control program is checked through the outside path, with
    // KonfigurationOhneRecht as its kind.
    if (mAusSteuerung)
        return f->BedienrechtPruefenAussen(Bedienrechte::ManagerKonfigurationAendern,
                                           Aussenhinweise::KonfigurationOhneRecht);
    return f->BedienrechtPruefen(Bedienrechte::ManagerKonfigurationAendern);
}

void Konfiguration::Melden(Aussenhinweise::Art art, QWidget* eltern, Dialoge::Art symbol, const QString& titel,
                           const QString& text)
{
    // Same split as the rights check: an outside request never opens a modal box here.
    if (mAusSteuerung)
        Aussenhinweise::Zeigen(art, eltern, symbol, titel, text);
    else
        Dialoge::Zeigen(eltern, symbol, titel, text);
}

QString Konfiguration::IsaBerichtVerzeichnis()
{
    // The tools directory is made when missing, the report's folder is not:
    // without it there is no system information tool to run.
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[ToolsSlot])
        + QStringLiteral("/msinfo32");
}

void Konfiguration::IsaHardwarePruefen()
{
    const QString verzeichnis = IsaBerichtVerzeichnis();
    // Without Windows XP no report is made, and every range counts as taken.
    if (!WindowsXPErkannt) {
        IsaPortBereich::AlleBelegt();
        return;
    }

    const QString batch = verzeichnis + QLatin1Char('/') + QLatin1String(IoBericht::BatchName);
    // Not written without the folder; the start below then fails.
    TextDatei::Schreiben(batch, IoBericht::BatchInhalt());

    bool gelesen = false;
    QProcess prozess;
    prozess.setWorkingDirectory(QFileInfo(verzeichnis).absoluteFilePath());
    prozess.setProgram(QFileInfo(batch).absoluteFilePath());
    // A batch file that was not written counts as not started, and nothing is run.
    const WerkzeugLauf::Ergebnis lauf =
        QFile::exists(batch) ? Prozesse::Ausfuehren(prozess, this) : WerkzeugLauf::NichtGestartet;
    if (lauf == WerkzeugLauf::NichtGestartet) {
        Melden(Aussenhinweise::KonfigurationIoBericht, this, Dialoge::Kritisch,
               QStringLiteral("Fehler beim Aufruf von io.exe"),
               QStringLiteral("Die Datei \n\n..\\Vyk_Tools\\msinfo32\\msinfo32.exe\n\n"
                              "konnte nicht gestartet werden"));
    } else if (lauf != WerkzeugLauf::Beendet) {
        // Cancelled or ended after the limit: no report.
        QFile::remove(batch);
    } else {
        // The batch is removed before the report is read; only a run that finished is evaluated.
        QFile::remove(batch);
        QByteArray bericht;
        gelesen = TextDatei::Lesen(verzeichnis + QLatin1Char('/') + QLatin1String(IoBericht::BerichtName), bericht)
                  && IoBericht::Auswerten(bericht, IoAdressBelegung);
    }
    // A report that could not be made or read leaves no range free.
    if (!gelesen)
        std::memset(IoAdressBelegung, 1, sizeof IoAdressBelegung);
    // Free ranges are worked out from the occupation table in every case, so all are taken when
    // nothing was read.
    IsaPortBereich::FreiBestimmen(IoAdressBelegung);
}

void Konfiguration::IsaAnzeigeAktualisieren()
{
    // The labels are disabled; their colour is set for every state, so it
    // shows on a disabled label too.
    auto farbe = [](QLabel* l, const QColor& f) {
        l->setEnabled(false);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, f);
        l->setPalette(p);
    };
    farbe(ui->textLabelNOK, Qt::red);
    farbe(ui->textLabelOK, Qt::darkGreen);
    farbe(ui->textLabelPort1_10, Qt::black);
    farbe(ui->textLabelPort1_11, Qt::black);
    farbe(ui->label_3, Qt::black);

    // Status text: a red warning without XP, a red reminder when the ISA box is set (with the port
    // choices shown), empty otherwise with the choices hidden.
    if (!WindowsXPErkannt) {
        farbe(ui->textLabelISAStatus, Qt::red);
        ui->textLabelISAStatus->setText(
            QString::fromUtf8("Funktion nicht möglich, da Windows XP nicht installiert ist !"));
    } else if (ui->checkBoxVykHardwareWindowsXP->isChecked()) {
        farbe(ui->textLabelISAStatus, Qt::red);
        ui->textLabelISAStatus->setText(
            QString::fromUtf8("Prüfen Sie ob in diesem Computer wirklich ein ISA-Slot vorhanden ist !"));
        ui->comboBoxPort1->show();
        ui->comboBoxPort2->show();
    } else {
        ui->textLabelISAStatus->clear();
        ui->comboBoxPort1->hide();
        ui->comboBoxPort2->hide();
    }

    QLabel* const port1[] = {ui->textLabelPort1_1, ui->textLabelPort1_2, ui->textLabelPort1_3,
                             ui->textLabelPort1_4, ui->textLabelPort1_5};
    QLabel* const port2[] = {ui->textLabelPort2_1, ui->textLabelPort2_2, ui->textLabelPort2_3,
                             ui->textLabelPort2_4, ui->textLabelPort2_5};
    // The range tables start at index 1 and the label arrays at 0: range i belongs to label i-1.
    for (int i = 1; i <= IsaPortBereich::Anzahl; ++i) {
        farbe(port1[i - 1], IsaPortBereiche1[i].Frei ? Qt::darkGreen : Qt::red);
        farbe(port2[i - 1], IsaPortBereiche2[i].Frei ? Qt::darkGreen : Qt::red);
    }
}

void Konfiguration::SlotVykHardwareWindowsXP()
{
    ui->groupBoxPortAdressen->setEnabled(ui->checkBoxVykHardwareWindowsXP->isChecked());
    IsaAnzeigeAktualisieren();
}

void Konfiguration::UserPortStarten(bool mitRechtePruefung)
{
    // Passing false lets loading start the helper without asking for the right.
    if (mitRechtePruefung && !RechtPruefen())
        return;
    // Reads the ISA choices from the widgets first, so the helper gets what is shown.
    VirtuellePortsLesen();

    QStringList argumente;
    if (VykHardwareWindowsXP) {
        // A card without a free range on both ports returns before any helper is started.
        if (!IsaPortsFrei()) {
            Melden(Aussenhinweise::KonfigurationIsaPorts, this, Dialoge::Kritisch,
                   QStringLiteral("ACHTUNG Fehler ISA Ports"),
                   QString::fromUtf8("Es muß mindestens ein Port 1 und ein Port 2 in grün angezeigt "
                                     "werden.\n\nSiehe Einstellungen unter F8-Konfiguration"));
            return;
        }
        // Item 0 opens all five ranges; an index no item has (a combo box
        // without a current item) is taken as item 0 too.
        auto maske = [](int index) {
            // Example: index 3 gives mask 8, passed as "8"; index 0 gives 0x3E, bits 1 to 5,
            // passed as "3e".
            return (index >= 1 && index <= IsaPortBereich::Anzahl) ? 1 << index : 0x3E;
        };
        IsaPortMaske1 = maske(IsaPortIndex1);
        IsaPortMaske2 = maske(IsaPortIndex2);
        argumente = QStringList{QStringLiteral("vyk37userport"), QString::number(IsaPortMaske1, 16),
                                QString::number(IsaPortMaske2, 16)};
    } else {
        // Without ISA hardware the helper is told to stop its driver.
        argumente = QStringList{QStringLiteral("vyk37userportStopDriver")};
    }

    // Runs on its own; nothing waits for it.
    QProcess prozess;
    prozess.setProgram(QLatin1String(UserPortProgramm));
    prozess.setArguments(argumente);
    // Only a failure to start is reported; the helper's outcome is not looked at.
    if (!Prozesse::Starten(prozess)) {
        Melden(Aussenhinweise::KonfigurationUserPort, this, Dialoge::Kritisch,
               QStringLiteral("Fehler beim Aufruf von userport"),
               QStringLiteral("Die Datei \n\n..\\Vyk_Tools\\userport\\VykUserPort.exe\n\n"
                              "konnte nicht gestartet werden"));
    }
}

namespace {

void StatusFarben(QLabel* l, const QColor& hintergrund)
{
    Anzeigefarbe::Hintergrund(l, hintergrund);
    Anzeigefarbe::Text(l, Qt::black);
    // Readable on a disabled page too.
    QPalette p = l->palette();
    // Sets the text colour for the disabled state, which the colour set above does not cover.
    p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    l->setPalette(p);
}

} // namespace

void Konfiguration::ComStatusAnzeigen()
{
    const int com = ui->spinBoxKonfigCOM->value();
    // The port is probed directly here; ComVorhanden stays as it was.
    const bool ok = ComPortSuche::OeffnetSich(com);
    ui->textLabeKonfigCOM->setText((ok ? QStringLiteral("COM%1 OK") : QStringLiteral("COM%1 NOK")).arg(com));
    StatusFarben(ui->textLabeKonfigCOM, ok ? Qt::green : Qt::red);

    const bool einRechner = ui->checkBoxVirtuellerComPortEinrichten->isChecked();
    // The control program runs elsewhere and sends its own layout data file:
    // there is nothing to choose here and no virtual cable.
    const bool datVonSteuerung = !einRechner && ui->checkBoxVYK_DatenEmpfangen->isChecked();
    ui->groupBox8->setEnabled(!datVonSteuerung);
    ui->groupBox8->setVisible(!datVonSteuerung);
    ui->progressBarNullModemkabel->setVisible(!datVonSteuerung);
    ui->textLabelNullModemkabel->setVisible(!datVonSteuerung);

    if (!einRechner) {
        VirtuellerPortStatus(false);
        return;
    }
    // The program's end is probed only when the pair is set up; its result colours the label.
    VirtuellerPortStatus(ComPortSuche::OeffnetSich(ui->spinBoxVirtuellerPortVykProgramm->value()));
}

void Konfiguration::VirtuellerPortStatus(bool ok)
{
    QLabel* l = ui->textLabelVirtuellerPortVykProgramm;
    if (!ui->checkBoxVirtuellerComPortEinrichten->isChecked()) {
        l->setText(QStringLiteral("Nicht verwendet"));
        StatusFarben(l, Qt::red);
        return;
    }
    const int com = ui->spinBoxVirtuellerPortVykProgramm->value();
    l->setText((ok ? QStringLiteral("COM%1 OK") : QStringLiteral("COM%1 NOK")).arg(com));
    StatusFarben(l, ok ? Qt::green : Qt::red);
}

void Konfiguration::PrufeOpenComPorts()
{
    // Each result of 1 means a fault. Example: pair set up, manager end opens, program end does
    // not gives [0]=0, [1]=0, [2]=1; if both fail, [0] is set as well. Without the pair, [0] is 1
    // even when the manager end opens.
    PortTestErgebnis[0] = PortTestErgebnis[1] = PortTestErgebnis[2] = 0;
    const bool manager = ComPortSuche::OeffnetSich(VirtuellerPortVykManager);
    PortTestErgebnis[1] = manager ? 0 : 1;
    if (VirtuellerComPortEinrichten == 0) {
        PortTestErgebnis[0] = 1;
        return;
    }
    const bool programm = ComPortSuche::OeffnetSich(VirtuellerPortVykProgramm);
    PortTestErgebnis[2] = programm ? 0 : 1;
    if (!manager && !programm)
        PortTestErgebnis[0] = 1;
}

bool Konfiguration::DateinameZulaessig(const QString& name, const QString& endung, int hoechstens)
{
    // hoechstens counts the whole name, extension included.
    if (name.size() > hoechstens)
        return false;
    static const QRegularExpression stamm(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString ende = QLatin1Char('.') + endung;
    // Example: "Anlage.DAT" with endung "dat" passes here and its stem "Anlage" matches; "An
    // lage.dat" fails on the space.
    if (!name.endsWith(ende, Qt::CaseInsensitive))
        return false;
    return stamm.match(name.left(name.size() - ende.size())).hasMatch();
}

bool Konfiguration::DateiWaehlen(const QString& titel, QLineEdit* ziel, const QString& anzeige, int slot,
                                 const QString& endung, int hoechstens)
{
    // The dialog opens in the slot's data directory, which is made when missing.
    VykDatDateiAuswaehlen dialog(this, titel, -1, ziel->text(), anzeige,
                                 Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[slot]), endung);
    Dialoge::Ausfuehren(&dialog);
    // A negative number means nothing was chosen; the field keeps its old name.
    if (dialog.DateiNummer < 0)
        return false;
    // The name goes into batch files, start arguments and the control
    // program's settings: only a plain name that fits is taken, never cut.
    if (!DateinameZulaessig(dialog.DateiName, endung, hoechstens)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler Dateiname"),
                        QString::fromUtf8("Der Dateiname <%1> kann nicht verwendet werden.\n\n"
                                          "Erlaubt sind Buchstaben, Ziffern, '_' und '-' mit der Endung .%2,\n"
                                          "höchstens %3 Zeichen.")
                            .arg(dialog.DateiName, endung)
                            .arg(hoechstens));
        return false;
    }
    ziel->setText(dialog.DateiName);
    return true;
}

void Konfiguration::LayoutLoeschen()
{
    // Removes the run file and clears the layout data held in VykDatenInstanz, so nothing from the
    // old files stays loaded.
    VykStartBatch::RunDateiEntfernen();
    if (VykDatenInstanz) {
        VykDatenInstanz->AlleFahrreglerLoeschen();
        VykDatenInstanz->FahrstrassenLoeschen();
        VykDatenInstanz->MqttDoubleLoeschen();
        VykDatenInstanz->Zuruecksetzen(1);
    }
}

void Konfiguration::DATDateiAuswaehlen()
{
    // Refused while the connection to the control program stands, even before the rights check.
    if (Hauptfenster::Instanz && Hauptfenster::Instanz->VykVerbindungSteht()) {
        Dialoge::Zeigen(this, Dialoge::Kritisch,
                        QString::fromUtf8("Fehler : Einstellen der DAT-Datei nicht möglich"),
                        QString::fromUtf8("Um eine neue DAT-Datei auswählen zu können, muß zuvor die "
                                          "Vyk-Steuerung beendet werden."));
        return;
    }
    // Asked before anything is deleted or cleared.
    if (!RechtPruefen())
        return;
    // Only a newly accepted name clears the layout; the save below runs even after a cancel.
    if (DateiWaehlen(QStringLiteral("Vyk DAT-Datei auswaehlen"), ui->lineEditVykDatDatei,
                     QStringLiteral("..\\Vyk_Dat\\Manager"), DatSlot, QStringLiteral("dat"), DatNameHoechstens))
        LayoutLoeschen();
    KonfigurationSpeichern();
    // The window title follows the names just saved.
    emit FensterTitel(QString::fromLatin1(DatDatei), QString::fromLatin1(ZelmGleisplanDatei));
}

void Konfiguration::KSRDateiAuswaehlen()
{
    if (!RechtPruefen())
        return;
    // A KSR change never clears the layout; slot 6 is its directory.
    DateiWaehlen(QStringLiteral("KSR-Datei auswaehlen"), ui->lineEditCFK_KSRDatei, QStringLiteral("..\\Vyk_KSR"),
                 6, QStringLiteral("dat"), KSRNameHoechstens);
    KonfigurationSpeichern();
}

void Konfiguration::ZELMDateiAuswaehlen()
{
    if (!RechtPruefen())
        return;
    if (DateiWaehlen(QStringLiteral("Vyk Zelm-Gleisplan Datei auswaehlen"), ui->lineEditAutostartVykZelmGleisplan,
                     QStringLiteral("..\\Vyk_Stellpult"), 8, QStringLiteral("zelm"), ZelmNameHoechstens))
        LayoutLoeschen();
    KonfigurationSpeichern();
    emit FensterTitel(QString::fromLatin1(DatDatei), QString::fromLatin1(ZelmGleisplanDatei));
}

void Konfiguration::SlotInstallationsbeispiele()
{
    Vyk_Manager_Intro intro(nullptr, true, true, true);
    Dialoge::Ausfuehren(&intro);
}

void Konfiguration::SlotDATDateiImportieren()
{
    // Importing is left to whoever receives the signal.
    emit DatImportieren();
}

void Konfiguration::SlotZELMDateiImportieren()
{
    emit ZelmImportieren();
}

void Konfiguration::SlotDATZelmDateiExportieren()
{
    emit DateienExportieren();
}

void Konfiguration::on_checkBoxVYK_DatenEmpfangen_stateChanged(int)
{
}

void Konfiguration::lookedUpLocalHost(const QHostInfo& info)
{
    // Reset first, so a failed lookup leaves 0 and an empty label.
    LokaleIPAdresse = 0;
    QString text;
    if (info.error() == QHostInfo::NoError && !info.addresses().isEmpty()) {
        const QHostAddress adresse = info.addresses().first();
        bool ipv4 = false;
        // When the first address is IPv6, its text is shown but 0 is stored.
        const quint32 wert = adresse.toIPv4Address(&ipv4);
        LokaleIPAdresse = ipv4 ? wert : 0;
        text = adresse.toString();
        // The loopback address means there was no network at start; the label says so instead.
        if (text == QLatin1String("127.0.0.1"))
            text = QString::fromUtf8("Beim Start des Vyk-Managers, war kein Netzwerk verfügbar.");
    }
    ui->textLabelNetzwerkadrese->setText(text);
}

void Konfiguration::SlotInfo()
{
    FokusAufNothalt();
}

void Konfiguration::SlotFahrreglerKonfig()
{
    FokusAufNothalt();
}

void Konfiguration::UiUpdate()
{
    // A save from inside the showing would take the widgets not yet shown
    // back into the fields just read, and write them.
    if (mAnzeigeLaeuft)
        return;
    KonfigurationSpeichern();
    emit FensterTitel(QString::fromLatin1(DatDatei), QString::fromLatin1(ZelmGleisplanDatei));
}

void Konfiguration::VirtuellerPortInstallieren()
{
    const QStringList jaNein{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    auto frage = [this, &jaNein](const QString& titel, const QString& text) {
        // True only when the first button, "&Ja", is chosen.
        return Dialoge::Zeigen(this, Dialoge::Frage, titel, text, jaNein, 1, 1) == 0;
    };

    if (!RechtPruefen())
        return;
    if (!frage(QStringLiteral("! Installation der virtuellen COM-Port Verbindung !"),
               QString::fromUtf8("Diesen Schritt brauchen Sie nur einmal auszuführen !\nFalls bereits virtuelle "
                                 "COM-Port Verbindungen installiert sind,\nwerden diese deinstalliert !\n\nMöchten Sie "
                                 "die Installation starten ?")))
        return;

    // Reads the pair from the widgets; with the pair box unchecked, nothing is installed.
    VirtuellePortsLesen();
    if (VirtuellerComPortEinrichten == 0)
        return;
    if (!Com0ComWerkzeug::PortsVerschieden(this, VirtuellerPortVykProgramm, VirtuellerPortVykManager))
        return;
    if (!frage(QStringLiteral("! Bitte beenden und schliessen Sie das Vyk-Programm !"),
               QStringLiteral("Ist das Vyk-Programm geschlossen ?")))
        return;
    if (!Com0ComWerkzeug::DateienPruefen(this))
        return;

    // The manager's port is closed before the tool removes and reinstalls the pairs.
    if (VykPort)
        VykPort->Close();
    emit ComAnzeige(false);

    const QString nochmal = QStringLiteral("Soll, falls es sich um eine bereits installierte \nVirtuelle COM-Port "
                                           "Schnittstelle handelt, \ndiese deinstalliert werden ?");
    // Each end that already opens is confirmed separately; a No for either stops before the tool
    // runs.
    if (ComPortVorhanden(VirtuellerPortVykManager)
        && !frage(QStringLiteral("Konfiguration Vyk-Manager : COM%1 ist bereits vorhanden !").arg(VirtuellerPortVykManager),
                  nochmal))
        return;
    if (ComPortVorhanden(VirtuellerPortVykProgramm)
        && !frage(QStringLiteral("Konfiguration Vyk-Programm : COM%1 ist bereits vorhanden !").arg(VirtuellerPortVykProgramm),
                  nochmal))
        return;

    Dialoge::Zeigen(this, Dialoge::Information, QStringLiteral("Installation Virtuelle COM-Port Verbindung"),
                    QString::fromUtf8("Installation com0com startet jetzt,\nbestätigen Sie bitte die Eingaben !\n\n"
                                      "Bitte warten Sie bis die Installation abgeschlossen ist, \ndie Statusanzeige der "
                                      "COM-Schnittstellen \nzeigen dann in GRÜN <COM? OK> an."));

    // Saved first, so the file holds the pair being installed.
    KonfigurationSpeichern();
    // Set before the run and taken back if any command fails.
    Com0ComInstalliert = 1;

    // The page is passed as the settings record, so its Com0ComLaeuft flag keeps the port closed
    // while the tool runs.
    if (!Com0ComWerkzeug::AlleAusfuehren(this, this,
                                         Com0ComWerkzeug::Befehle(VirtuellerPortVykProgramm, VirtuellerPortVykManager))) {
        // Not installed: no "finished" message, now or at a later opening.
        Com0ComInstalliert = 0;
        return;
    }
    // Every command ended: the opening reports the finished installation.
    emit PortNeuOeffnen();
}
