/*
 * Locates the port-pair set-up tool under the tools directory, checks that it and its driver files
 * exist, and runs its commands one at a time as child processes. Callers check PortsVerschieden
 * and DateienPruefen first, then pass the list from Befehle to AlleAusfuehren. AlleAusfuehren
 * calls Ausfuehren per command and stops at the first one that does not end. Every message goes to
 * the given parent window through the dialog layer.
 */
#include "Com0ComWerkzeug.h"

#include "files/KonfigurationsWerte.h"
#include "files/Verzeichnisse.h"
#include "seams/Dialoge.h"
#include "seams/Prozesse.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString Com0ComWerkzeug::Verzeichnis()
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[ToolsSlot]) + QStringLiteral("//com0com");
}

QString Com0ComWerkzeug::Programm()
{
    return Verzeichnis() + QStringLiteral("//setupc.exe");
}

QString Com0ComWerkzeug::FehlendeDatei()
{
    const QString v = Verzeichnis();
    // Checked in list order, so when several files are missing only the first, the tool itself, is
    // named.
    for (const QString& datei : {Programm(), v + QStringLiteral("//com0com.sys"), v + QStringLiteral("//com0com.inf")}) {
        if (!QFile::exists(datei))
            return datei;
    }
    return QString();
}

bool Com0ComWerkzeug::DateienPruefen(QWidget* eltern)
{
    const QString fehlt = FehlendeDatei();
    if (fehlt.isEmpty())
        return true;
    Dialoge::Zeigen(eltern, Dialoge::Kritisch, QStringLiteral("Datei nicht vorhanden"), fehlt);
    return false;
}

bool Com0ComWerkzeug::PortsVerschieden(QWidget* eltern, int programmPort, int managerPort)
{
    if (programmPort != managerPort)
        return true;
    Dialoge::Zeigen(eltern, Dialoge::Kritisch, QStringLiteral("Fehler COM Schnittstelle"),
                    QString::fromUtf8("Die COM-Schnittstellen für \nden Vyk-Manager und das Vyk-Programm \nsind gleich !"));
    return false;
}

QStringList Com0ComWerkzeug::Befehle(int programmPort, int managerPort)
{
    // Example: ports 5 and 6 make the last command "install PortName=COM5 PortName=COM6", the
    // program's end first.
    return {QStringLiteral("remove 0"), QStringLiteral("remove 1"), QStringLiteral("remove 2"),
            QStringLiteral("remove 4"),
            QStringLiteral("install PortName=COM%1 PortName=COM%2").arg(programmPort).arg(managerPort)};
}

bool Com0ComWerkzeug::Ausfuehren(QWidget* eltern, const QString& befehl)
{
    QProcess prozess;
    // The tool runs inside its own folder, beside its driver files.
    prozess.setWorkingDirectory(QFileInfo(Verzeichnis()).absoluteFilePath());
    // Absolute: the tool starts in its own folder, where the relative path
    // would no longer lead to it.
    prozess.setProgram(QFileInfo(Programm()).absoluteFilePath());
    prozess.setArguments({befehl});
    const WerkzeugLauf::Ergebnis lauf = Prozesse::Ausfuehren(prozess, eltern);
    if (lauf == WerkzeugLauf::Beendet)
        return true;
    // Ended by the user or after the limit (which the run reported itself):
    // the remaining commands are not run either.
    if (lauf != WerkzeugLauf::NichtGestartet)
        return false;
    Dialoge::Zeigen(eltern, Dialoge::Kritisch, QStringLiteral("Fehler virtuelle COM Schnittstellen"),
                    QStringLiteral("Die Datei \n\n..\\Vyk_Tools\\com0com\\setupc.exe\n\nkonnte nicht gestartet werden"));
    return false;
}

bool Com0ComWerkzeug::AlleAusfuehren(QWidget* eltern, KonfigurationsWerte* werte, const QStringList& befehle)
{
    // The earlier flag value is restored afterwards rather than cleared, so a flag already set by
    // an outer caller stays set.
    const quint8 vorher = werte ? werte->Com0ComLaeuft : 0;
    if (werte)
        werte->Com0ComLaeuft = 1;
    bool alle = true;
    // Stops at the first failing command; the flag is restored below in either case.
    for (const QString& befehl : befehle) {
        if (!Ausfuehren(eltern, befehl)) {
            alle = false;
            break;
        }
    }
    if (werte)
        werte->Com0ComLaeuft = vorher;
    return alle;
}
