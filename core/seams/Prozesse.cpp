/*
 * Starts programs detached, attached or waited on, and each start goes to the test recorder
 * instead when one is set. Waited runs go through WerkzeugLauf with one time limit shared by
 * Ausfuehren and Abwarten; a run cut off by that limit is reported in a critical box through
 * Dialoge.
 */
#include "seams/Prozesse.h"

#include "seams/Dialoge.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {
Prozesse::Rekorder rekorder;

constexpr int UeblicheGrenzeMs = 60000;
// The current limit; GrenzeSetzen changes it for every later wait.
int grenzeMs = UeblicheGrenzeMs;

// Only ZuLange raises a box, and the result passes through unchanged. The seconds are rounded up:
// 1500 ms shows (1500 + 999) / 1000 = 2.
WerkzeugLauf::Ergebnis Gemeldet(WerkzeugLauf::Ergebnis e, const QProcess& prozess, QWidget* eltern)
{
    if (e == WerkzeugLauf::ZuLange)
        Dialoge::Zeigen(eltern, Dialoge::Kritisch, QString::fromUtf8("Zeitüberschreitung"),
                        QString::fromUtf8("Das Programm\n\n%1\n\nist nach %2 Sekunden nicht fertig geworden "
                                          "und wurde beendet.")
                            .arg(QDir::toNativeSeparators(prozess.program()))
                            .arg((grenzeMs + 999) / 1000));
    return e;
}
} // namespace

bool Prozesse::Starten(QProcess& prozess, qint64* pid)
{
    if (pid)
        *pid = 0;
    // Under a recorder the pid stays 0 and the call is recorded with Gewartet false.
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory(), false});
    // Detached: freeing the process object, or ending the manager, must not
    // end the started program.
    return prozess.startDetached(pid);
}

bool Prozesse::StartenVerbunden(QProcess& prozess)
{
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory()});
    if (prozess.program().isEmpty())
        return false;
    // The start is not awaited: a start that fails shows up later on prozess, so true only means a
    // program was named.
    prozess.start(QIODevice::ReadWrite);
    return true;
}

QString Prozesse::ImSuchpfad(const QString& name)
{
    QStringList verzeichnisse;
    const QStringList pfad = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& v : pfad) {
        // Relative entries such as "." are dropped, so a name never resolves into the working
        // directory.
        if (QDir::isAbsolutePath(v))
            verzeichnisse << v;
    }
    // With no absolute directory the search ends here; findExecutable given an empty list would
    // search the system path instead.
    if (verzeichnisse.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(name, verzeichnisse);
}

void Prozesse::RekorderSetzen(Rekorder r)
{
    rekorder = std::move(r);
}

WerkzeugLauf::Ergebnis Prozesse::Ausfuehren(QProcess& prozess, QWidget* eltern)
{
    // The recorder sees Gewartet true; true maps to Beendet, false to NichtGestartet, and no limit
    // or dialog applies.
    if (rekorder)
        return rekorder(Aufruf{prozess.program(), prozess.arguments(), prozess.workingDirectory(), true})
                   ? WerkzeugLauf::Beendet
                   : WerkzeugLauf::NichtGestartet;
    return Gemeldet(WerkzeugLauf(prozess, eltern, grenzeMs).Ausfuehren(), prozess, eltern);
}

WerkzeugLauf::Ergebnis Prozesse::Abwarten(QProcess& prozess, QWidget* eltern)
{
    // There is no recorder branch here: the caller's process is always waited on for real.
    return Gemeldet(WerkzeugLauf(prozess, eltern, grenzeMs).Abwarten(), prozess, eltern);
}

void Prozesse::GrenzeSetzen(int ms)
{
    // Zero or a negative value restores 60000 ms.
    grenzeMs = ms > 0 ? ms : UeblicheGrenzeMs;
}
