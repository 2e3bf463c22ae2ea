#ifndef VYKSTARTBATCH_H
#define VYKSTARTBATCH_H

#include <QByteArray>

// The two batch files that start the control program from its own directory.
// The layout data file's name goes into their command lines, so only a plain
// 8.3 file name is let through.
class VykStartBatch
{
public:
    static constexpr const char* StartDateiName = "VYK_START.BAT";
    static constexpr const char* RunDateiName = "VYK_START_RUN.BAT";

    // A name the control program can take on its command line: 1 to 8 letters,
    // digits, '_' or '-', one '.', then 1 to 3 of them. Nothing else.
    static bool DatDateiNameGueltig(const QByteArray& name);

    // "start vyk_start_run.bat (name)" and CR LF.
    static QByteArray StartInhalt(const QByteArray& datDatei);
    // The control program's call with the name, CR LF, "exit", CR LF.
    static QByteArray RunInhalt(const QByteArray& datDatei);

    // Removes the run batch file from the control program's directory. The
    // launcher writes it, and patches the control program's port into the
    // layout data file, only while it is missing: whoever replaces or
    // changes the layout data file removes it.
    static void RunDateiEntfernen();
};

#endif
