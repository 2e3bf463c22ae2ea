/*
 * Starts the control program and the local panel program, writes the list of throttles in use, and
 * queues the time of day for the control program. All of it works from the link's settings
 * (L.Einstellungen) and the shared status image. VykProgrammStarten runs its checks first: port
 * setting, running program, and the data-file name. It then writes the start batch file, writes
 * the run batch file only when it is absent, and launches the platform's starter. ZelmLokalStarten
 * writes the panel program's start file before it runs that program with the panel-file and
 * data-file names. Each method returns early when the settings or the status image are missing.
 */
#include "VykStarter.h"

#include "datfile/DatDateiByte.h"
#include "seams/Dialoge.h"
#include "files/Fahrreglerliste.h"
#include "seams/Prozesse.h"
#include "files/KonfigurationsWerte.h"
#include "files/TextDatei.h"
#include "seams/Uhr.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"
#include "files/VykStartBatch.h"
#include "VykLink.h"
#include "files/ZeitSynchronisation.h"
#include "files/ZelmStartDatei.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {
// Full path of `name` in the directory that VerzeichnisAnlegen returns for table entry 2; "x.txt"
// gives that directory followed by "/x.txt".
QString systemDatei(const char* name)
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[2]) + QLatin1Char('/')
           + QLatin1String(name);
}

// One title shared by the refusal boxes, so they all read alike.
const QString StartfehlerTitel = QStringLiteral("Fehler beim Starten vom Vyk-Programm");
}

VykStarter::VykStarter(VykLink& link)
    : L(link)
{
}

// The link supervision shows "Vyk OK" exactly while the control program talks to us.
bool VykStarter::vykProgrammLaeuft() const
{
    return L.VykProgrammLaeuft();
}

void VykStarter::VykProgrammStarten()
{
    const QString wurzel = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[0]);
    // Every check below reads the settings; without them the method shows no box and starts
    // nothing.
    if (!L.Einstellungen)
        return;
    const KonfigurationsWerte& k = *L.Einstellungen;

    // With the virtual port set to 0 the start is refused with a box, before any file is touched.
    if (k.VirtuellerComPortEinrichten == 0) {
        Dialoge::Zeigen(L.DialogEltern, Dialoge::Kritisch, StartfehlerTitel,
                        QString::fromUtf8("Diese Funktion kann nur ausgeführt werden,\n"
                                          "wenn das Vyk-Programm auf diesem Windowscomputer läuft !"));
        return;
    }
    // Refused while the link already reports the program as running, so a second instance is never
    // started from here.
    if (vykProgrammLaeuft()) {
        Dialoge::Zeigen(L.DialogEltern, Dialoge::Kritisch, QStringLiteral("Fehler Vyk-Programm)"),
                        QString::fromUtf8("Das Vyk-Programm kann nicht gestartet werden,\nes läuft bereits !"));
        return;
    }
    // The name ends up on the control program's command line.
    const QByteArray dat(k.DatDatei);
    // Checked before any file is written, so an invalid name leaves both batch files as they were.
    if (!VykStartBatch::DatDateiNameGueltig(dat)) {
        Dialoge::Zeigen(L.DialogEltern, Dialoge::Kritisch, StartfehlerTitel,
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
    // An existing run batch file is kept unchanged, together with the port byte already written
    // into the data file.
    if (!QFile::exists(run)) {
        QSaveFile datei(run);
        // If the file cannot be opened, neither the port byte nor the batch file is written, and
        // nothing is started.
        if (!datei.open(QIODevice::WriteOnly))
            return;
        // Only the low 8 bits of the port number are kept; port 260, for example, is written as 4.
        DatDateiByte::DatDateiByteSchreiben(dat, static_cast<quint8>(k.VirtuellerPortVykProgramm & 0xFF));
        datei.write(VykStartBatch::RunInhalt(dat));
        // A failed commit leaves no run batch file, so the next start writes the port byte and the
        // file again; this start stops here.
        if (!datei.commit())
            return;
    }

    QProcess prozess;
    // The starter runs in the directory of the batch files, so relative names in them resolve
    // there.
    prozess.setWorkingDirectory(QFileInfo(wurzel).absoluteFilePath());
#ifdef Q_OS_WIN
    const QString programm = QFileInfo(wurzel + QLatin1Char('/') + QLatin1String(VykStartBatch::StartDateiName))
                                 .absoluteFilePath();
#else
    // Where the batch files cannot run, the installation puts a starter of
    // its own beside them.
    const QString programm = QFileInfo(wurzel + QStringLiteral("/vyk_start")).absoluteFilePath();
    // Off Windows the data-file name goes to the starter as its only argument.
    prozess.setArguments({QString::fromLatin1(dat)});
#endif
    prozess.setProgram(programm);
    // A missing starter leaves the batch files written but starts nothing, and no message is
    // shown.
    if (QFile::exists(programm))
        Prozesse::Starten(prozess);
}

// Writes the panel program's start file from the configured panel-file and data-file names; false
// without settings, otherwise what TextDatei::Schreiben returns.
bool VykStarter::ZelmStartDateiSchreiben()
{
    if (!L.Einstellungen)
        return false;
    return TextDatei::Schreiben(systemDatei(ZelmStartDatei::DateiName),
                                ZelmStartDatei::Inhalt(QByteArray(L.Einstellungen->ZelmGleisplanDatei),
                                                       QByteArray(L.Einstellungen->DatDatei)));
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
    // The path is built before this check, but without settings nothing is written or run.
    if (!L.Einstellungen)
        return;
    // Its result is not checked: the program is started even when the file could not be written.
    ZelmStartDateiSchreiben();

    QProcess eigener;
    // Without a process object from the link, a local one is used, and it lives only until this
    // method returns.
    QProcess& prozess = L.ZelmProzess ? *L.ZelmProzess : eigener;
    prozess.setProgram(programm);
    prozess.setArguments({QString::fromLatin1(L.Einstellungen->ZelmGleisplanDatei),
                          QString::fromLatin1(L.Einstellungen->DatDatei)});
    Prozesse::Starten(prozess);

    // Emitted after every start attempt; the window turns its F10 display green on it.
    emit L.ZelmGestartet();
}

int VykStarter::LetzteFahrreglerlisteSpeichern()
{
    // No status image means no list: 0, and the file stays as it was.
    if (!VykDatenInstanz)
        return 0;
    int anzahl = 0;
    const QByteArray inhalt = Fahrreglerliste::Inhalt(*VykDatenInstanz, anzahl);
    // No throttle in use: the file is not rewritten, so it keeps the last non-empty list.
    if (anzahl == 0)
        return 0;
    if (!TextDatei::Schreiben(systemDatei(Fahrreglerliste::DateiName), inhalt))
        return 0;
    return anzahl;
}

void VykStarter::timerVykZeitSlot()
{
    const QTime jetzt = Uhr::Jetzt().time();
    const int uhrzeit[3] = {jetzt.hour(), jetzt.minute(), jetzt.second()};
    // Same second as the last queued text: nothing is queued, so a tick that comes several times a
    // second still queues at most one text per second.
    if (uhrzeit[0] == mLetzteUhrzeit[0] && uhrzeit[1] == mLetzteUhrzeit[1] && uhrzeit[2] == mLetzteUhrzeit[2])
        return;
    if (!VykDatenInstanz)
        return;
    // The time text goes to the end of the command queue, behind whatever is already waiting.
    VykDatenInstanz->Befehle.append(Befehl(ZeitSynchronisation::Zeittext(jetzt), 0));
    // Remembered only after queueing, so a missing status image lets the next tick try the same
    // second again.
    for (int i = 0; i < 3; ++i)
        mLetzteUhrzeit[i] = uhrzeit[i];
}
