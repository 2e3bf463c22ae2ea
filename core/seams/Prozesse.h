#ifndef PROZESSE_H
#define PROZESSE_H

#include "seams/WerkzeugLauf.h"

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;
class QWidget;

// Every program the manager starts goes through here: program, argument list
// and working directory, never a shell command line. The started program runs
// on its own and outlives the process object and the manager. Tests install a
// recorder that takes the call instead of starting anything.
class Prozesse
{
public:
    struct Aufruf {
        QString Programm;
        QStringList Argumente;
        QString Arbeitsverzeichnis;   // empty: the manager's own
        bool Gewartet = false;        // the caller waits for the end
    };

    // Starts what `prozess` is set to (program, arguments, working directory).
    // Returns whether the program could be started; `pid`, when given,
    // receives the started program's process id (0 under a recorder).
    static bool Starten(QProcess& prozess, qint64* pid = nullptr);
    // Starts it and waits until it has ended while the window goes on: a
    // window-modal progress dialog over `eltern` lets the user end the tool,
    // and a tool still running after the limit (60 s) is ended and reported
    // in a box. Beendet only when the tool ended by itself.
    static WerkzeugLauf::Ergebnis Ausfuehren(QProcess& prozess, QWidget* eltern = nullptr);
    // The same wait for a process the caller has started itself.
    static WerkzeugLauf::Ergebnis Abwarten(QProcess& prozess, QWidget* eltern = nullptr);
    // The limit of Ausfuehren and Abwarten in ms; 0 restores the 60 s.
    static void GrenzeSetzen(int ms);

    // Starts it attached to `prozess`, which then reports its end and carries
    // its output; the caller waits for the start if it needs to. Returns false
    // only when there is no program to start.
    static bool StartenVerbunden(QProcess& prozess);

    // Absolute path of a program found in an absolute directory of PATH
    // (never in the working directory); empty when there is none.
    static QString ImSuchpfad(const QString& name);

    using Rekorder = std::function<bool(const Aufruf&)>;
    // An empty function restores real starts.
    static void RekorderSetzen(Rekorder r);
};

#endif
