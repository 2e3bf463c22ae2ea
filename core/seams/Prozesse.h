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
    };

    // Starts what `prozess` is set to (program, arguments, working directory).
    // Returns whether the program could be started.
    static bool Starten(QProcess& prozess);

    using Rekorder = std::function<bool(const Aufruf&)>;
    // An empty function restores real starts.
    static void RekorderSetzen(Rekorder r);
};

#endif
