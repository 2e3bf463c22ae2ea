#include "datfile/DatDateiByte.h"

#include "files/Verzeichnisse.h"

#include <QFile>

bool DatDateiByte::DatDateiByteSchreiben(const QByteArray& name, quint8 wert)
{
    if (name.isEmpty())
        return false;
    const QString pfad = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[4]) + QLatin1Char('/')
                         + QString::fromLatin1(name);
    if (pfad.size() > 99)
        return false;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    // A short file is not a layout data file; writing past its end would
    // leave a hole of zero bytes the reader takes for data.
    if (datei.size() <= Position || !datei.seek(Position))
        return false;
    const char byte = static_cast<char>(wert);
    return datei.write(&byte, 1) == 1;
}
