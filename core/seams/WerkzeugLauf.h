#ifndef WERKZEUGLAUF_H
#define WERKZEUGLAUF_H

#include <QObject>
#include <QString>

class QProcess;
class QWidget;

// Waits for a started tool while the window goes on: a window-modal progress
// dialog whose cancel button ends the tool, and a time limit after which the
// tool is ended as well. The wait is the dialog's event loop, driven by the
// process's signals and a timer; nothing blocks the thread. Without a widget
// application (a tool run from a console program) there is no dialog, only
// the limit.
class WerkzeugLauf : public QObject
{
    Q_OBJECT
public:
    enum Ergebnis { Beendet, NichtGestartet, Abgebrochen, ZuLange };

    WerkzeugLauf(QProcess& prozess, QWidget* eltern, int grenzeMs);

    // Starts the process as it is set up and waits for its end.
    Ergebnis Ausfuehren();
    // Waits for the end of a process already started (at once when it is not
    // running).
    Ergebnis Abwarten();

    // Ends the tool and everything it started in its process group.
    static void Beenden(QProcess& prozess);

private:
    Ergebnis Warten(bool startAbwarten);

    QProcess& mProzess;
    QWidget* mEltern;
    int mGrenzeMs;
};

#endif
