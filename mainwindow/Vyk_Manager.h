#ifndef VYK_MANAGER_H
#define VYK_MANAGER_H

#include <QString>
#include <QWidget>

class QPushButton;
class QTabWidget;
class Konfiguration;
class Statusanzeigen;
class MelderTest;

// The main window. For now a small window that keeps start-up in its order and
// offers the members the configuration and status windows use; the full
// window with its form, timers and link follows.
class Vyk_Manager : public QWidget
{
    Q_OBJECT
public:
    Vyk_Manager(int argc, char** argv, QWidget* parent = nullptr);
    ~Vyk_Manager() override;

    void SystemstartNachShow(bool erstesMal);
    void Vyk7342VerbindungBeenden();

    bool BedienrechtPruefen(int recht);
    void MelderTestModusSetzen();
    void FahrauftragBeschreibungenNeuLesen();
    void RouteBeschreibungenNeuLesen();
    void KSRKonfigurationNeuLesen();
    bool VykSchnittstelleOeffnen();
    void ComAnzeigeSetzen(bool offen);
    void FensterTitelSetzen(const QString& datName, const QString& gleisplanName);

    // The widgets of the window's form that other windows reach.
    struct Form {
        QTabWidget* tabWidget2 = nullptr;
        QWidget* tab_Konfiguration = nullptr;
        QWidget* tab_Statusanzeigen = nullptr;
        QWidget* tab_Fahrregler = nullptr;
        QWidget* tab_VykDaten = nullptr;
        QPushButton* pushButtonSlotSlotGeneralNothalt = nullptr;
        QPushButton* pushButtonSlotBetriebBeenden = nullptr;
    } ui;

    Konfiguration* pKonfiguration = nullptr;
    Statusanzeigen* pStatusanzeigen = nullptr;
    MelderTest* pMelderTest = nullptr;

    quint8 ErsterStart = 0;
    quint8 EinrichtungLaeuft = 0;
    quint8 VykPortOffen = 0;
    quint8 VykVerbindungOK = 0;
    quint8 VykDatenGueltig = 0;

public slots:
    void VykEmpfangspufferLeeren();
};

extern Vyk_Manager* VykManagerInstanz;

#endif
