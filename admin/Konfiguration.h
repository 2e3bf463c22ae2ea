#ifndef KONFIGURATION_H
#define KONFIGURATION_H

#include "ComPortSuche.h"
#include "datfile/VykDatDatei.h"
#include "files/KonfigurationsWerte.h"
#include "isa/IsaPortBereich.h"
#include "platform/Betriebssystem.h"
#include "seams/Aussenhinweise.h"
#include "seams/Dialoge.h"

#include <QString>
#include <QWidget>

class QHostInfo;
class QLineEdit;
class QTimer;

namespace Ui {
class Konfiguration;
}

// The configuration page of the main window and the store of record for the
// installation settings: the fields (inherited from KonfigurationsWerte) are
// what the link, the launcher and the main window read; the page's widgets
// show them and are copied back into them on every save.
class Konfiguration : public QWidget, public KonfigurationsWerte
{
    Q_OBJECT
public:
    static constexpr const char* KonfigurationsDateiName = "Manager_Konfiguration.dat";
    static constexpr const char* VykProgrammDateiName = "Manager_VykProgramm.dat";

    // Builds the page on `parent` (the main window's configuration tab) and
    // loads the settings file.
    Konfiguration(QWidget* parent, bool ersterStart);
    ~Konfiguration() override;

    // Reads "Manager_Konfiguration.dat" into the fields and shows them. A
    // missing, truncated or empty file leaves the presets; nothing is reported.
    void KonfigurationLaden();

    // Tests COM ports through the serial port layer and records the outcome
    // in ComVorhanden: -1 all of 1..32, 1..32 that one; other numbers nothing.
    void ComPortsSuchen(int n);
    // Whether COM n (1..32) can be opened right now; false for other numbers.
    bool ComPortVorhanden(int n);

    // Copies the virtual-pair and ISA widgets into their fields.
    void VirtuellePortsLesen();

    // Test-opens both ports of the page and shows their state; hides the
    // DAT file group where the control program sends its own file.
    void ComStatusAnzeigen();
    // The control program's port label: "Nicht verwendet" while the
    // one-computer box is off, else OK or NOK as `ok` says.
    void VirtuellerPortStatus(bool ok);

    // A transferred layout data file becomes the configured one: shown,
    // saved and read back. What the save and the reading back report goes to
    // the outside-input boxes: the control program sends when it likes, and
    // nothing here waits for an answer.
    void DatDateiUebernehmen(const QByteArray& name);
    // Whether a layout data file the control program transfers is taken.
    bool DatEmpfangAn() const;

    // The longest file names the choosers accept (the page's line edits).
    static constexpr int DatNameHoechstens = DatDateiHoechstLaenge;
    static constexpr int KSRNameHoechstens = KSRDateiHoechstLaenge;
    static constexpr int ZelmNameHoechstens = GleisplanHoechstLaenge;
    // A plain file name: letters, digits, '_' and '-', then "." and
    // `endung`; at most `hoechstens` characters.
    static bool DateinameZulaessig(const QString& name, const QString& endung, int hoechstens);

    // The box for a layout data file that could not be loaded; nothing for
    // one that was. `aussen`: the file came from the control program, so the
    // report goes to its outside-input box and waits for nobody.
    static void DatLadeberichtZeigen(const VykDatDatei::Ladebericht& bericht, bool aussen = false);

    static QString KonfigurationsDateiPfad();
    static QString VykProgrammDateiPfad();

    // ISA interface card. The userport tool opens the card's I/O ranges.
    static constexpr int ToolsSlot = 12;   // directory table slot of the tools
    static constexpr const char* UserPortProgramm = "../Vyk_Tools/userport/VykUserPort.exe";
    // The folder of the system report's files: tools directory + "/msinfo32".
    static QString IsaBerichtVerzeichnis();
    // Has the system report made and read, then sets the free flags of both
    // range tables. Without Windows XP no report is made and no range is free.
    void IsaHardwarePruefen();
    // Colours the range labels and shows the card's status text.
    void IsaAnzeigeAktualisieren();
    // Starts the userport tool: with the masks of the chosen ranges while the
    // card is used, else to stop its driver. `mitRechtePruefung`: ask for the
    // right to change the configuration first.
    void UserPortStarten(bool mitRechtePruefung);

    // The page's widgets by their form names; include "ui_Konfiguration.h"
    // to reach them. Kept out of this header so it compiles anywhere.
    Ui::Konfiguration* ui;

    ComPortSuche::Tabelle ComVorhanden;
    quint8 ErsterStart;
    // Outcome of PrufeOpenComPorts(): [1] manager port busy, [2] control
    // program's port busy, [0] pair off or both busy. Nothing reads it.
    quint8 PortTestErgebnis[3] = {};
    QTimer* PortPruefTimer = nullptr;

    quint8 WindowsXPErkannt = Betriebssystem::WindowsXP() ? 1 : 0;
    // 1 for every I/O address a report named in use. Marks are only added:
    // after a failed report every address stays in use until the next start.
    quint8 IoAdressBelegung[IsaPortBereich::AnzahlAdressen] = {};

public slots:
    // Bytes waiting in the control-program link's receive buffer.
    void PufferFuellstandAnzeigen(int bytes);
    void SlotVirtuellerComPortEinrichten();
    // Takes the widgets into the fields, writes the settings file and puts
    // everything into use: port, layout data file and the editor's files.
    void KonfigurationSpeichern();
    // Closes and reopens the control-program port with the page's settings.
    void OpenCOMButton();
    void KonfigurationVykProgrammSpeichern();
    void SetSpinBoxVirtuellerPortVykManager();
    void Vyk_Manager_ErsterStartDurchlauf();
    void SlotVykHardwareWindowsXP();
    void PrufeOpenComPorts();
    // The three file choices: each ends with a save of all settings.
    void DATDateiAuswaehlen();
    void KSRDateiAuswaehlen();
    void ZELMDateiAuswaehlen();
    void SlotInstallationsbeispiele();
    void on_checkBoxVYK_DatenEmpfangen_stateChanged(int);
    void lookedUpLocalHost(const QHostInfo& info);
    void SlotInfo();
    void SlotFahrreglerKonfig();
    // Installs the virtual null-modem pair between manager and control program.
    void VirtuellerPortInstallieren();
    // A switch of the page changed: save and apply, then retitle the window.
    void UiUpdate();
    // Import and export are the status window's; these hand them over.
    void SlotDATDateiImportieren();
    void SlotZELMDateiImportieren();
    void SlotDATZelmDateiExportieren();

signals:
    // The receive buffer of the control-program link is to be emptied.
    void PufferLeeren();
    // Taking a transferred layout data file was switched on or off.
    void DatEmpfangGeschaltet(bool an);
    // The control-program port's indicator (closed before a reopen).
    void ComAnzeige(bool offen);
    // The control-program port is to be opened again with these settings.
    void PortNeuOeffnen();
    // The editor's files of the (new) layout are to be read again.
    void DateienNeuLesen();
    // The set-up wizard is to run (without the intro, starting nothing).
    void EinrichtungStarten();
    // The main window's title is to name these files.
    void FensterTitel(const QString& datDatei, const QString& gleisplan);
    // Import of a layout data file, of a track plan; export of both.
    void DatImportieren();
    void ZelmImportieren();
    void DateienExportieren();

private:
    void FelderAnzeigen();
    void FelderAusWidgetsLesen();
    void FokusAufNothalt();
    void LeitungswerteAusWidgets();
    // Shows the chooser and takes a valid choice into `ziel`; true when a
    // file was chosen.
    bool DateiWaehlen(const QString& titel, QLineEdit* ziel, const QString& anzeige, int slot,
                      const QString& endung, int hoechstens);
    void LayoutLoeschen();
    bool RechtPruefen();
    // A box of the page: modal for the operator's own actions; while a
    // transfer is taken over, the outside-input box of `art`.
    void Melden(Aussenhinweise::Art art, QWidget* eltern, Dialoge::Art symbol, const QString& titel,
                const QString& text);

    // Set while a transferred layout data file is being taken over.
    bool mAusSteuerung = false;

    // Set while the settings are being shown: the switches then change
    // under program control and must not save the half-shown page.
    bool mAnzeigeLaeuft = false;
};

#endif
