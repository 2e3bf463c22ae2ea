#include "Systemstart.h"

#include "Konfiguration.h"
#include "VykLink.h"
#include "Vyk_Manager.h"
#include "Vyk_Manager_Install.h"
#include "Vyk_Manager_Intro.h"
#include "files/Verzeichnisse.h"
#include "files/ZeitSynchronisation.h"
#include "seams/Dialoge.h"

#include <QFile>
#include <QTimer>

#include <memory>

Systemstart::Systemstart(Vyk_Manager& fenster)
    : F(fenster)
{
}

void Systemstart::fokusAufNothalt()
{
    F.ui.pushButtonSlotSlotGeneralNothalt->setFocus(Qt::OtherFocusReason);
}

namespace {

QString ErststartMarke()
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]) + QStringLiteral("/Vyk_Manager.init");
}

} // namespace

bool Systemstart::ErststartMarkeVorhanden()
{
    const QString system = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]);
    if (QFile::exists(system + QLatin1Char('/') + QLatin1String(Konfiguration::KonfigurationsDateiName)))
        QFile::remove(ErststartMarke());
    return QFile::exists(ErststartMarke());
}

void Systemstart::SystemstartNachShow(bool ausMain)
{
    F.ErsterStart = 0;
    F.Link.ComAnzeigeSetzen(false);
    const bool markiert = F.ErststartPruefen() != 0;

    // Without the right the set-up does not start; a pending first run stays
    // marked for the next start.
    if ((!ausMain || markiert) && Vyk_Manager_Install::StartenErlaubt(&F)) {
        F.Link.EinrichtungLaeuft = 1;
        // Its constructor closes the control-program port; the port is opened
        // again below, once the set-up is over.
        std::unique_ptr<Vyk_Manager_Install> assistent(
            new Vyk_Manager_Install(F.pKonfiguration, F.pStatusanzeigen, F.ErsterStart != 0, nullptr));
        QObject::connect(assistent.get(), &Vyk_Manager_Install::FensterTitel, &F, &Vyk_Manager::FensterTitelSetzen);
        QObject::connect(assistent.get(), &Vyk_Manager_Install::ComAnzeige, &F.Link, &VykLink::ComAnzeigeSetzen);
        F.ErsterStart = 1;
        // Gone before anything runs: a run that ends during the set-up does
        // not come back into it.
        QFile::remove(ErststartMarke());
        if (ausMain) {
            Vyk_Manager_Intro intro(nullptr, true, true, true);
            Dialoge::Ausfuehren(&intro);
        }
        F.ui.tabWidget2->setCurrentWidget(F.ui.tab_Konfiguration);
        fokusAufNothalt();
        Dialoge::Ausfuehren(assistent.get());
        if (ausMain) {
            F.ui.tabWidget2->setCurrentWidget(F.ui.tab_Fahrregler);
            fokusAufNothalt();
        }
        // Still marked as setting up, so saving does not reopen the port.
        F.pKonfiguration->KonfigurationSpeichern();
        F.FensterTitelSetzen(QString::fromLatin1(F.pKonfiguration->DatDatei),
                             QString::fromLatin1(F.pKonfiguration->ZelmGleisplanDatei));
        F.Link.EinrichtungLaeuft = 0;
        F.Link.VykPortOffen = 0;
        assistent.reset();
    }

    const bool ok = F.Link.VykSchnittstelleOeffnen();
    F.Link.ComAnzeigeSetzen(ok);
    F.ErsterStart = 0;
    if (QTimer* t = F.Timer(Vyk_Manager::T_Systemstart))
        t->start(100);
}

void Systemstart::TimerSlotSystemstart()
{
    ++mSystemstartZaehler;
    if (mSystemstartZaehler == 10 && F.pKonfiguration->AutostartVykProgramm == 1)
        F.Link.VykProgrammStarten();
    if (mSystemstartZaehler == 20 && F.pKonfiguration->AutostartZelm == 1)
        F.Link.ZelmLokalStarten();
    if (mSystemstartZaehler > 20) {
        if (QTimer* t = F.Timer(Vyk_Manager::T_Systemstart))
            t->stop();
    }
}

void Systemstart::SlotF10()
{
    F.Link.ZelmLokalStarten();
    fokusAufNothalt();
}

void Systemstart::SlotF10Beenden()
{
    F.AlleZelmBeenden();
    fokusAufNothalt();
}

void Systemstart::SlotBetriebStarten()
{
    F.Link.VykProgrammStarten();
}

void Systemstart::slotVykZeitSynchronisation()
{
    const int sekunden = F.ui.spinBoxZeitSynchronisation->value();
    // Not writable: this run still synchronises, the next start reads the old file.
    ZeitSynchronisation::Schreiben(sekunden);
    F.Link.ZeitSynchronisationStarten(sekunden);
}
