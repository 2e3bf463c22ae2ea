#ifndef PROZESSE_H
#define PROZESSE_H

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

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
    // Starts it and waits until it has ended, in the calling thread. Returns
    // whether the program could be started.
    static bool Ausfuehren(QProcess& prozess);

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
