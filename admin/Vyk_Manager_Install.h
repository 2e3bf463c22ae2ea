#ifndef VYK_MANAGER_INSTALL_H
#define VYK_MANAGER_INSTALL_H

#include "ComPortSuche.h"
#include "ui_Vyk_Manager_Install.h"

#include <QDialog>
#include <QString>

class Konfiguration;
class QTimer;
class Statusanzeigen;
class Vyk_Manager_Install_Com0Com;

// The set-up wizard: ten numbered pages on one fixed window that lead the
// operator through a new installation (manager port, one computer or two,
// control-program port, virtual port pair, ISA card, layout file, track
// plan, the two autostarts, finishing).
//
// It keeps no settings of its own: every page display takes the values
// from the configuration page, and every change is written straight back
// into that page and its record. While it runs the control-program port is
// closed, so that its port tests can open the ports.
class Vyk_Manager_Install : public QDialog
{
    Q_OBJECT
public:
    // `ersterStart`: the program's first run is pending; the window then has
    // no close button.
    Vyk_Manager_Install(Konfiguration* konfiguration, Statusanzeigen* status, bool ersterStart,
                        QWidget* parent = nullptr);
    ~Vyk_Manager_Install() override;

    // Asked before the wizard is built: it writes the ports of the running
    // installation, so it needs the right to change the configuration (on a
    // first run without users file the built-in administrator has it). A
    // refusal is told on `eltern`.
    static bool StartenErlaubt(QWidget* eltern);

    void SeiteAnzeigen();

    // Port scan of COM1..COM32 and the look-up after a fresh scan.
    void ComPortsSuchen();
    bool ComPortVorhanden(int n);
    // Status labels of pages 1 and 3: 1 OK, 2 not used (page 3), else NOK.
    void KonfigCOMStatus(int state);
    void VirtuellerPortStatus(int state);

    Ui::Vyk_Manager_InstallClass ui;

    Vyk_Manager_Install_Com0Com* pCom0ComFenster = nullptr;
    QTimer* TimerPortPruefung = nullptr;
    QTimer* TimerBlinken = nullptr;
    QTimer* TimerCom0ComMessageBox = nullptr;
    QTimer* TimerCom0ComMessageBoxFertig = nullptr;
    int Seite = 1;
    ComPortSuche::Tabelle ComVorhanden = {};
    quint8 AlleComPortsOK = 0;
    quint8 ManagerComPortOK = 0;
    quint8 ProgrammComPortOK = 0;
    int PruefTakte = 0;
    int PruefRunden = 0;
    quint8 PortPruefungAbbrechen = 0;
    quint8 VirtuellerPortInstalliert = 0;

    // Blink phase, shared by every wizard of the run.
    static quint8 BlinkZustand;

    // What the tool of the virtual port pair is given, in order.
    static QStringList Com0ComBefehle(int programmPort, int managerPort);

signals:
    // The main window's title from the two file names.
    void FensterTitel(const QString& datName, const QString& gleisplanName);
    // The main window's indicator of the control-program port.
    void ComAnzeige(bool offen);

private slots:
    void SlotZurueck();
    void SlotVor();
    void SlotDATDateiAuswaehlen();
    void SlotZELMDateiAuswaehlen();
    void SlotDATDateiImportieren();
    void SlotZELMDateiImportieren();
    void UiUpdate();
    void SlotFertig();
    void CheckKonfigCOM();
    void VirtuellerPortInstallieren();
    void PrufeOpenComPorts();
    void SlotInstallationsbeispiele();
    void SlotInstallationsbeispiele2();
    void SlotInstallationsbeispiele23();
    void SlotBlinken();
    void SlotCom0ComMessageBox();
    void SlotCom0ComMessageBoxFertig();
    void SlotGeraeteManager();

private:
    // Takes the configuration page's values over; true when one differed.
    bool WerteUebernehmen();
    void BeispieleZeigen(bool beispiel1, bool beispiel2, bool beispiel3);
    bool Frage(const QString& titel, const QString& text);
    void Com0ComFensterSchliessen();

    Konfiguration* mKonfiguration;
    Statusanzeigen* mStatus;
    // The page's signals are connected: a value taken over that differs is
    // written back.
    bool mVerbunden = false;
};

#endif
