#include "Konfiguration.h"

#include "seams/Dialoge.h"
#include "serial/SerialPort.h"
#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"
#include "seams/Hauptfenster.h"
#include "isa/IoBericht.h"
#include "ui_Konfiguration.h"

#include "seams/Prozesse.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

#include <cstring>

Konfiguration::Konfiguration(QWidget* parent, bool ersterStart)
    : QWidget(parent)
    , ui(new Ui::Konfiguration)
    , ErsterStart(ersterStart ? 1 : 0)
{
    ui->setupUi(this);
    std::memset(ComVorhanden, 0, sizeof ComVorhanden);
    IsaPortBereich::TabellenSetzen();

    ui->spinBoxKonfigCOM->setMaximum(32);
    ui->spinBoxVirtuellerPortVykManager->setMaximum(32);
    // Kept for the settings they carry; the user never operates them here.
    ui->spinBoxVirtuellerPortVykManager->hide();
    ui->comboBoxPort1->hide();
    ui->comboBoxPort2->hide();

    // Loaded before any connection, so showing the file's values triggers
    // nothing.
    KonfigurationLaden();

    SlotVirtuellerComPortEinrichten();
    connect(ui->checkBoxVirtuellerComPortEinrichten, &QCheckBox::stateChanged, this,
            &Konfiguration::SlotVirtuellerComPortEinrichten);
    connect(ui->spinBoxKonfigCOM, &QSpinBox::valueChanged, this,
            &Konfiguration::SetSpinBoxVirtuellerPortVykManager);
    connect(ui->pushButtonInstall, &QPushButton::clicked, this,
            &Konfiguration::Vyk_Manager_ErsterStartDurchlauf);
    connect(ui->checkBoxVykHardwareWindowsXP, &QCheckBox::stateChanged, this,
            &Konfiguration::SlotVykHardwareWindowsXP);

    IsaHardwarePruefen();
    IsaAnzeigeAktualisieren();
}

Konfiguration::~Konfiguration()
{
    delete ui;
}

QString Konfiguration::KonfigurationsDateiPfad()
{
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
    if (TextDatei::Lesen(KonfigurationsDateiPfad(), inhalt))
        Lesen(inhalt);
    else
        VorgabenSetzen();
    // Shown in every case, so that the widgets never hold values the record
    // does not: the next save writes what is shown.
    FelderAnzeigen();
}

void Konfiguration::FelderAnzeigen()
{
    ui->spinBoxKonfigCOM->setValue(ComPort);
    ui->spinBoxVirtuellerPortVykManager->setValue(ComPort);
    ui->comboBoxKonfigBaudrate->setCurrentIndex(BaudIndex);
    ui->spinBoxKonfigStopBits->setValue(StopBitsIndex);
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
    SlotVirtuellerComPortEinrichten();
}

void Konfiguration::SlotVirtuellerComPortEinrichten()
{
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
    int von;
    int bis;
    if (n == -1) {
        std::memset(ComVorhanden, 0, sizeof ComVorhanden);
        von = 1;
        bis = 32;
    } else if (n >= 1 && n <= 32) {
        ComVorhanden[n] = 0;
        von = bis = n;
    } else {
        return;
    }
    for (int k = von; k <= bis; ++k) {
        SerialPort port;
        if (port.Open(k) == 0)
            ComVorhanden[k] = 1;
        port.Close();
    }
}

bool Konfiguration::ComPortVorhanden(int n)
{
    ComPortsSuchen(n);
    if (n < 1 || n > 32)
        return false;
    return ComVorhanden[n] != 0;
}

void Konfiguration::VirtuellePortsLesen()
{
    VirtuellerComPortEinrichten = ui->checkBoxVirtuellerComPortEinrichten->isChecked() ? 1 : 0;
    VirtuellerPortVykProgramm = ui->spinBoxVirtuellerPortVykProgramm->value();
    VirtuellerPortVykManager = ui->spinBoxVirtuellerPortVykManager->value();
    VykHardwareWindowsXP = ui->checkBoxVykHardwareWindowsXP->isChecked() ? 1 : 0;
    if (VykHardwareWindowsXP) {
        IsaPortIndex1 = ui->comboBoxPort1->currentIndex();
        IsaPortIndex2 = ui->comboBoxPort2->currentIndex();
    } else {
        IsaWerteLoeschen();
    }
}

void Konfiguration::FelderAusWidgetsLesen()
{
    ComPort = ui->spinBoxKonfigCOM->value();
    BaudIndex = ui->comboBoxKonfigBaudrate->currentIndex();
    StopBitsIndex = ui->spinBoxKonfigStopBits->value();
    DatenBitsIndex = ui->spinBoxKonfigDatenBits->value();
    ParityIndex = ui->spinBoxKonfigParityBit->value();
    NameSetzen(DatDatei, TextDatei::Latin1(ui->lineEditVykDatDatei->text()));
    NameSetzen(KSRDatei, TextDatei::Latin1(ui->lineEditCFK_KSRDatei->text()));
    NameSetzen(ZelmGleisplanDatei, TextDatei::Latin1(ui->lineEditAutostartVykZelmGleisplan->text()));
    KSRDateiVerwenden = ui->checkBoxKSR_DateiVerwenden->isChecked() ? 1 : 0;
    VykDatenEmpfangen = ui->checkBoxVYK_DatenEmpfangen->isChecked() ? 1 : 0;
    AutostartVykProgramm = ui->checkBoxAutostartVykProgramm->isChecked() ? 1 : 0;
    AutostartZelm = ui->checkBoxAutostartVykZelm->isChecked() ? 1 : 0;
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

    OpenCOMButton();

    if (VykDatenInstanz) {
        VykDatenInstanz->DatDatei.DatDateiLaden(
            QByteArray(DatDatei),
            Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[DatSlot]));
    }

    emit DateienNeuLesen();
    FokusAufNothalt();
}

void Konfiguration::OpenCOMButton()
{
    if (!RechtPruefen())
        return;

    if (VykPort)
        VykPort->Close();
    emit ComAnzeige(false);

    const int n = ui->spinBoxKonfigCOM->value();
    // Reported, but the settings still go into use: the indicator then shows
    // the port as not open.
    if (!ComPortVorhanden(n)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler Konfiguration Vyk-Manager"),
                        QStringLiteral("Serielle Schnittstelle COM%1 ist nicht verfügbar !").arg(n));
    }

    ComPort = ui->spinBoxKonfigCOM->value();
    BaudIndex = ui->comboBoxKonfigBaudrate->currentIndex();
    StopBitsIndex = ui->spinBoxKonfigStopBits->value();
    DatenBitsIndex = ui->spinBoxKonfigDatenBits->value();
    ParityIndex = ui->spinBoxKonfigParityBit->value();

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
    TextDatei::Schreiben(VykProgrammDateiPfad(), VykProgrammZeile());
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
    return Hauptfenster::Instanz && Hauptfenster::Instanz->BedienrechtPruefen(Bedienrecht);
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
    if (!QFile::exists(batch) || !Prozesse::Ausfuehren(prozess)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler beim Aufruf von io.exe"),
                        QStringLiteral("Die Datei \n\n..\\Vyk_Tools\\msinfo32\\msinfo32.exe\n\n"
                                       "konnte nicht gestartet werden"));
    } else {
        QFile::remove(batch);
        QByteArray bericht;
        gelesen = TextDatei::Lesen(verzeichnis + QLatin1Char('/') + QLatin1String(IoBericht::BerichtName), bericht)
                  && IoBericht::Auswerten(bericht, IoAdressBelegung);
    }
    // A report that could not be made or read leaves no range free.
    if (!gelesen)
        std::memset(IoAdressBelegung, 1, sizeof IoAdressBelegung);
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
    if (mitRechtePruefung && !RechtPruefen())
        return;
    VirtuellePortsLesen();

    QStringList argumente;
    if (VykHardwareWindowsXP) {
        if (!IsaPortsFrei()) {
            Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("ACHTUNG Fehler ISA Ports"),
                            QString::fromUtf8("Es muß mindestens ein Port 1 und ein Port 2 in grün angezeigt "
                                              "werden.\n\nSiehe Einstellungen unter F8-Konfiguration"));
            return;
        }
        // Item 0 opens all five ranges; an index no item has (a combo box
        // without a current item) is taken as item 0 too.
        auto maske = [](int index) {
            return (index >= 1 && index <= IsaPortBereich::Anzahl) ? 1 << index : 0x3E;
        };
        IsaPortMaske1 = maske(IsaPortIndex1);
        IsaPortMaske2 = maske(IsaPortIndex2);
        argumente = QStringList{QStringLiteral("vyk37userport"), QString::number(IsaPortMaske1, 16),
                                QString::number(IsaPortMaske2, 16)};
    } else {
        argumente = QStringList{QStringLiteral("vyk37userportStopDriver")};
    }

    // Runs on its own; nothing waits for it.
    QProcess prozess;
    prozess.setProgram(QLatin1String(UserPortProgramm));
    prozess.setArguments(argumente);
    if (!Prozesse::Starten(prozess)) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler beim Aufruf von userport"),
                        QStringLiteral("Die Datei \n\n..\\Vyk_Tools\\userport\\VykUserPort.exe\n\n"
                                       "konnte nicht gestartet werden"));
    }
}
