#ifndef DATEISTAND_H
#define DATEISTAND_H

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

// The files and folders under one directory as they were when read.
// eintragen() puts the tree back: what was added since is removed, what was
// changed or removed is written again. For tests that share one window (and
// its temporary tree) across cases.
class DateiStand
{
public:
    void lesen(const QString& wurzel);
    void eintragen() const;

private:
    QString mWurzel;
    QMap<QString, QByteArray> mDateien;
    QSet<QString> mOrdner;
};

#endif
