#include "Vyk_Manager.h"

#include "Statusanzeigen.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Vyk_Manager* VykManagerInstanz = nullptr;

Vyk_Manager::Vyk_Manager(int, char**, QWidget* parent)
    : QWidget(parent)
{
    VykManagerInstanz = this;
    setWindowTitle(QStringLiteral("Vyk-Manager"));
    setFixedSize(1009, 749);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Vyk NOK"), this);
    layout->addWidget(label);
    ui.pushButtonSlotSlotGeneralNothalt = new QPushButton(QStringLiteral("General Nothalt"), this);
    ui.pushButtonSlotBetriebBeenden = new QPushButton(QStringLiteral("Betrieb beenden"), this);
    layout->addWidget(ui.pushButtonSlotSlotGeneralNothalt);
    layout->addWidget(ui.pushButtonSlotBetriebBeenden);
    ui.tabWidget2 = new QTabWidget(this);
    ui.tab_Konfiguration = new QWidget();
    ui.tab_Statusanzeigen = new QWidget();
    ui.tab_Fahrregler = new QWidget();
    ui.tab_VykDaten = new QWidget();
    ui.tabWidget2->addTab(ui.tab_Fahrregler, QStringLiteral("Fahrregler"));
    ui.tabWidget2->addTab(ui.tab_VykDaten, QStringLiteral("Vyk-Daten"));
    ui.tabWidget2->addTab(ui.tab_Konfiguration, QStringLiteral("Konfiguration"));
    ui.tabWidget2->addTab(ui.tab_Statusanzeigen, QStringLiteral("Statusanzeigen"));
    layout->addWidget(ui.tabWidget2);
}

Vyk_Manager::~Vyk_Manager()
{
    if (VykManagerInstanz == this)
        VykManagerInstanz = nullptr;
}

void Vyk_Manager::SystemstartNachShow(bool)
{
}

void Vyk_Manager::Vyk7342VerbindungBeenden()
{
}

bool Vyk_Manager::BedienrechtPruefen(int recht)
{
    // Before the status window exists (during the first login) nobody is
    // logged in yet, so nothing may pass.
    if (!pStatusanzeigen)
        return false;
    return pStatusanzeigen->PruefeBerechtigung(recht);
}

void Vyk_Manager::MelderTestModusSetzen()
{
    // Stand-in until the state display is built: it will allow its
    // simulation only for level 3 and return to the display mode here.
    if (ui.pushButtonSlotSlotGeneralNothalt)
        ui.pushButtonSlotSlotGeneralNothalt->setFocus(Qt::OtherFocusReason);
}

void Vyk_Manager::FahrauftragBeschreibungenNeuLesen()
{
}

void Vyk_Manager::RouteBeschreibungenNeuLesen()
{
}

void Vyk_Manager::KSRKonfigurationNeuLesen()
{
}

bool Vyk_Manager::VykSchnittstelleOeffnen()
{
    return false;
}

void Vyk_Manager::ComAnzeigeSetzen(bool)
{
}

void Vyk_Manager::FensterTitelSetzen(const QString& datName, const QString& gleisplanName)
{
    setWindowTitle(QStringLiteral("Vyk-Manager : ") + datName + QStringLiteral(" | ") + gleisplanName);
}

void Vyk_Manager::VykEmpfangspufferLeeren()
{
}
