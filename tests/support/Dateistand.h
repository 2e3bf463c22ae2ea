#ifndef DATEISTAND_H
#define DATEISTAND_H

#include <QByteArray>
#include <QFileDevice>
#include <QHash>
#include <QString>

// The files below a folder at one moment, to put them back later: a window
// shared by several cases starts each case from the files it found when it
// was built. Files added since are removed, changed or removed ones written
// again with their permissions; folders are left as they are.
class Dateistand
{
public:
    void Merken(const QString& wurzel);
    void Zuruecksetzen() const;

private:
    QString mWurzel;
    struct Datei {
        QByteArray inhalt;
        QFileDevice::Permissions rechte;
    };
    QHash<QString, Datei> mDateien;
};

#endif
