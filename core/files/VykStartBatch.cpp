/*
 * Checks the layout data file name and builds the two batch texts around it. The run file is
 * removed from slot 0's directory.
 */
#include "files/VykStartBatch.h"

#include "files/Verzeichnisse.h"

#include <QFile>

namespace {
bool namensZeichen(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}

bool VykStartBatch::DatDateiNameGueltig(const QByteArray& name)
{
    const int punkt = name.indexOf('.');
    // The dot must sit at index 1 to 8 and be the only one: "A.DAT" passes, while ".DAT" and
    // "A.B.C" fail.
    if (punkt < 1 || punkt > 8 || name.indexOf('.', punkt + 1) >= 0)
        return false;
    const int endung = name.size() - punkt - 1;
    if (endung < 1 || endung > 3)
        return false;
    for (int i = 0; i < name.size(); ++i) {
        // Every other character must be a letter, digit, '_' or '-'.
        if (i != punkt && !namensZeichen(name[i]))
            return false;
    }
    return true;
}

QByteArray VykStartBatch::StartInhalt(const QByteArray& datDatei)
{
    return "start vyk_start_run.bat (" + datDatei + ")\r\n";
}

QByteArray VykStartBatch::RunInhalt(const QByteArray& datDatei)
{
    return "cmd /C vyk.exe DL\\Vyk\\Vyk_Dat\\" + datDatei + ",,CS\r\nexit\r\n";
}

void VykStartBatch::RunDateiEntfernen()
{
    QFile::remove(Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[0]) + QLatin1Char('/')
                  + QLatin1String(RunDateiName));
}
