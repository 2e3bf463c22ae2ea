/*
 * Starts the control program and the local panel program for the main window, and drives the start
 * that follows the window being shown: the set-up wizard when due, opening the port, then a 100 ms
 * timer whose ticks trigger the automatic starts. Every action reads the configuration and widgets
 * through the window reference F. Files go into directories from the directory table: slot 0 for
 * the batch files, slot 2 for system files and slot 11 for the panel program. The time
 * synchronisation writes its interval file, then queues time texts on the shared data instance's
 * command list.
 */
#include "VykStarter.h"

#include "Anzeigefarbe.h"
#include "DatDateiByte.h"
#include "Dialoge.h"
#include "Fahrreglerliste.h"
#include "Konfiguration.h"
#include "Prozesse.h"
#include "TextDatei.h"
#include "Uhr.h"
#include "Verzeichnisse.h"
#include "VykDaten.h"
#include "VykStartBatch.h"
#include "Vyk_Manager.h"
#include "Vyk_Manager_Install.h"
#include "Vyk_Manager_Intro.h"
#include "ZeitSynchronisation.h"
#include "ZelmStartDatei.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace {
// Builds the path from the directory in table slot 2, as VerzeichnisAnlegen returns it, plus the
// name; the marker, panel start, throttle list and time files all go there.
QString systemDatei(const char* name)
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]) + QLatin1Char('/')
           + QLatin1String(name);
}

const QString StartfehlerTitel = QStringLiteral("Fehler beim Starten vom Vyk-Programm");
}

VykStarter::VykStarter(Vyk_Manager& fenster)
    : F(fenster)
{
}

void VykStarter::fokusAufNothalt()
{
    F.ui.pushButtonSlotSlotGeneralNothalt->setFocus(Qt::OtherFocusReason);
}

// The link supervision shows "Vyk OK" exactly while the control program talks to us.
bool VykStarter::vykProgrammLaeuft() const
{
    return F.VykProgrammLaeuft();
}

void VykStarter::SystemstartNachShow(bool ausMain)
{
    // Cleared before the checks so that only the wizard branch below runs with a first start; it
    // is cleared again once the port has been opened.
    F.ErsterStart = 0;
    F.ComAnzeigeSetzen(false);
    F.ErststartPruefen();
    const QString marke = systemDatei("Vyk_Manager.init");

    // From the set-up button the wizard always runs; after the window is shown, it runs only when
    // the marker file exists.
    if (!ausMain || QFile::exists(marke)) {
        F.EinrichtungLaeuft = 1;
        // Built before the marker is removed and kept until the configuration has been saved; it
        // is destroyed before the port is opened.
        std::unique_ptr<Vyk_Manager_Install> assistent(new Vyk_Manager_Install(nullptr));
        F.ErsterStart = 1;
        // Gone before anything runs: a run that ends during the set-up does
        // not come back into it.
        QFile::remove(marke);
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
        F.EinrichtungLaeuft = 0;
        F.VykPortOffen = 0;
        assistent.reset();
    }

    // Runs on both paths. The indicator shows the result, and the start timer then ticks every 100
    // ms if the window has one.
    const bool ok = F.VykSchnittstelleOeffnen();
    F.ComAnzeigeSetzen(ok);
    F.ErsterStart = 0;
    if (QTimer* t = F.Timer(Vyk_Manager::T_Systemstart))
        t->start(100);
}

void VykStarter::TimerSlotSystemstart()
{
    // With 100 ms ticks the control program starts about 1 s after the timer starts and the panel
    // program about 2 s after. The 21st tick stops the timer.
    ++mSystemstartZaehler;
    if (mSystemstartZaehler == 10 && F.pKonfiguration->AutostartVykProgramm == 1)
        VykProgrammStarten();
    if (mSystemstartZaehler == 20 && F.pKonfiguration->AutostartZelm == 1)
        ZelmLokalStarten();
    if (mSystemstartZaehler > 20) {
        if (QTimer* t = F.Timer(Vyk_Manager::T_Systemstart))
            t->stop();
    }
}

void VykStarter::VykProgrammStarten()
{
    const QString wurzel = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[0]);
    const Konfiguration& k = *F.pKonfiguration;

    // A value of 0 refuses the start with a message. All checks run before anything is written.
    if (k.VirtuellerComPortEinrichten == 0) {
        Dialoge::Zeigen(&F, Dialoge::Kritisch, StartfehlerTitel,
                        QString::fromUtf8("Diese Funktion kann nur ausgeführt werden,\n"
                                          "wenn das Vyk-Programm auf diesem Windowscomputer läuft !"));
        return;
    }
    if (vykProgrammLaeuft()) {
        Dialoge::Zeigen(&F, Dialoge::Kritisch, QStringLiteral("Fehler Vyk-Programm)"),
                        QString::fromUtf8("Das Vyk-Programm kann nicht gestartet werden,\nes läuft bereits !"));
        return;
    }
    // The name ends up on the control program's command line.
    const QByteArray dat(k.DatDatei);
    if (!VykStartBatch::DatDateiNameGueltig(dat)) {
        Dialoge::Zeigen(&F, Dialoge::Kritisch, StartfehlerTitel,
                        QString::fromUtf8("Das Vyk-Programm kann nicht gestartet werden,\n"
                                          "der Name der Vyk-Datei \"%1\" ist kein gültiger Dateiname (8.3) !")
                            .arg(QString::fromLatin1(dat)));
        return;
    }

    // A start batch file that cannot be written stays as it is; the start goes on.
    TextDatei::Schreiben(wurzel + QLatin1Char('/') + QLatin1String(VykStartBatch::StartDateiName),
                         VykStartBatch::StartInhalt(dat));

    // The run batch file is written once; the configuration page deletes it
    // when another layout data file is chosen. Only then is the control
    // program's port written into the layout data file.
    const QString run = wurzel + QLatin1Char('/') + QLatin1String(VykStartBatch::RunDateiName);
    // Only a missing run batch file is written: the port byte goes into the layout data file
    // first, then the file is committed. A failed open or commit returns without starting
    // anything, and a port byte already written stays. Only the port's low 8 bits are kept, so
    // port 3 gives 3 and port 260 gives 4.
    if (!QFile::exists(run)) {
        QSaveFile datei(run);
        if (!datei.open(QIODevice::WriteOnly))
            return;
        DatDateiByte::DatDateiByteSchreiben(dat, static_cast<quint8>(k.VirtuellerPortVykProgramm & 0xFF));
        datei.write(VykStartBatch::RunInhalt(dat));
        if (!datei.commit())
            return;
    }

    QProcess prozess;
    prozess.setWorkingDirectory(QFileInfo(wurzel).absoluteFilePath());
#ifdef Q_OS_WIN
    const QString programm = QFileInfo(wurzel + QLatin1Char('/') + QLatin1String(VykStartBatch::StartDateiName))
                                 .absoluteFilePath();
#else
    // Where the batch files cannot run, the installation puts a starter of
    // its own beside them.
    const QString programm = QFileInfo(wurzel + QStringLiteral("/vyk_start")).absoluteFilePath();
    prozess.setArguments({QString::fromLatin1(dat)});
#endif
    prozess.setProgram(programm);
    // A missing program file is passed over without a message.
    if (QFile::exists(programm))
        Prozesse::Starten(prozess);
}

bool VykStarter::ZelmStartDateiSchreiben()
{
    return TextDatei::Schreiben(systemDatei(ZelmStartDatei::DateiName),
                                ZelmStartDatei::Inhalt(QByteArray(F.pKonfiguration->ZelmGleisplanDatei),
                                                       QByteArray(F.pKonfiguration->DatDatei)));
}

void VykStarter::ZelmLokalStarten()
{
#ifdef Q_OS_WIN
    const QString endung = QStringLiteral(".exe");
#else
    const QString endung;
#endif
    const QString programm =
        Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[11]) + QStringLiteral("/Vyk_Zelm") + endung;
    // The return value is ignored, so the program starts even when the start file could not be
    // written.
    ZelmStartDateiSchreiben();

    QProcess eigener;
    // Uses the window's process object when it has one; otherwise it uses a local object that ends
    // with this method.
    QProcess& prozess = F.pZelmProzess ? *F.pZelmProzess : eigener;
    prozess.setProgram(programm);
    prozess.setArguments({QString::fromLatin1(F.pKonfiguration->ZelmGleisplanDatei),
                          QString::fromLatin1(F.pKonfiguration->DatDatei)});
    Prozesse::Starten(prozess);

    // The key label and its colours change after the start call, whatever that call did.
    F.ui.pushButtonSlotF10->setText(QStringLiteral("Vyk-\nZelm\nStoppen"));
    Anzeigefarbe::Hintergrund(F.ui.textLabelF10, Qt::green);
    Anzeigefarbe::Text(F.ui.textLabelF10, Qt::black);
}

int VykStarter::LetzteFahrreglerlisteSpeichern()
{
    if (!VykDatenInstanz)
        return 0;
    int anzahl = 0;
    const QByteArray inhalt = Fahrreglerliste::Inhalt(*VykDatenInstanz, anzahl);
    if (anzahl == 0)
        return 0;
    if (!TextDatei::Schreiben(systemDatei(Fahrreglerliste::DateiName), inhalt))
        return 0;
    return anzahl;
}

void VykStarter::SlotF10()
{
    ZelmLokalStarten();
    fokusAufNothalt();
}

void VykStarter::SlotF10Beenden()
{
    F.AlleZelmBeenden();
    fokusAufNothalt();
}

void VykStarter::SlotBetriebStarten()
{
    VykProgrammStarten();
}

void VykStarter::slotVykZeitSynchronisation()
{
    const int sekunden = F.ui.spinBoxZeitSynchronisation->value();
    // Not writable: this run still synchronises, the next start reads the old file.
    TextDatei::Schreiben(systemDatei(ZeitSynchronisation::DateiName), ZeitSynchronisation::Inhalt(sekunden));
    QTimer* t = F.ZeitSynchronisationsTimer;
    if (!t)
        return;
    // The timer is stopped first so that a changed interval takes effect. A value of 0 or less
    // leaves it stopped. A value of 30 queues a time text at once and then restarts the timer at
    // 30000 ms.
    t->stop();
    if (sekunden > 0) {
        timerVykZeitSlot();
        t->start(sekunden * 1000);
    }
}

void VykStarter::timerVykZeitSlot()
{
    const QTime jetzt = Uhr::Jetzt().time();
    const int uhrzeit[3] = {jetzt.hour(), jetzt.minute(), jetzt.second()};
    // When the hour, minute and second match the last queued text, nothing is queued. So the
    // immediate call from the slot and a timer tick in the same second give only one text.
    if (uhrzeit[0] == mLetzteUhrzeit[0] && uhrzeit[1] == mLetzteUhrzeit[1] && uhrzeit[2] == mLetzteUhrzeit[2])
        return;
    // The last time is stored only after a text is queued, so a tick without a data instance is
    // retried at the next tick.
    if (!VykDatenInstanz)
        return;
    VykDatenInstanz->Befehle.append(Befehl(ZeitSynchronisation::Zeittext(jetzt), 0));
    for (int i = 0; i < 3; ++i)
        mLetzteUhrzeit[i] = uhrzeit[i];
}
