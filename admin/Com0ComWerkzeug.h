#ifndef COM0COMWERKZEUG_H
#define COM0COMWERKZEUG_H

#include <QString>
#include <QStringList>

class KonfigurationsWerte;
class QWidget;

// The set-up tool of the virtual port pair and the driver files beside it,
// as the configuration page and the set-up wizard run it.
class Com0ComWerkzeug
{
public:
    static constexpr int ToolsSlot = 12;   // directory table slot of the tools

    // tools directory + "//com0com" (the tools directory is made when missing).
    static QString Verzeichnis();
    static QString Programm();
    // The first of tool, driver and set-up information that is missing, in
    // that order; empty when all are there.
    static QString FehlendeDatei();
    // Whether all three are there; names the first missing one on `eltern`.
    static bool DateienPruefen(QWidget* eltern);
    // Whether the pair's two ends differ; says so on `eltern` when not.
    static bool PortsVerschieden(QWidget* eltern, int programmPort, int managerPort);
    // What the tool is given, in order; pair number 3 is left alone.
    static QStringList Befehle(int programmPort, int managerPort);
    // Runs one command in the tool's folder and waits for its end; a tool
    // that cannot be started is reported on `eltern`. The exit code says
    // nothing reliable and is not looked at.
    static bool Ausfuehren(QWidget* eltern, const QString& befehl);
    // Runs the commands in order and stops at the first that does not end by
    // itself; true when every one ended. The window goes on meanwhile:
    // `werte` (when given) says that the tool runs, from before the first
    // command to after the last, so the control-program port is not opened
    // in between.
    static bool AlleAusfuehren(QWidget* eltern, KonfigurationsWerte* werte, const QStringList& befehle);
};

#endif
