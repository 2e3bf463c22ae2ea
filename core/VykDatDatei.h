#ifndef VYKDATDATEI_H
#define VYKDATDATEI_H

#include <QByteArray>
#include <QString>

class VykDaten;

// Image of the control program's layout data file (DAT).
class VykDatDatei
{
public:
    VykDatDatei();

    void Loeschen();
    void DatDateiLaden(const QByteArray& name, const QString& verzeichnis);
    void FahrstrasseMarkieren(VykDaten* daten, int fahrstrasse);
};

#endif
