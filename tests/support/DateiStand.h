#ifndef DATEISTAND_H
#define DATEISTAND_H

#include <QByteArray>
#include <QFileDevice>
#include <QMap>
#include <QSet>
#include <QString>

// The files and folders under one directory as they were when read.
// eintragen() puts the tree back: what was added since is removed, what was
// changed or removed is written again with its permissions, also where a case
// put a folder in a file's place or a file in a folder's. Symbolic links are
// entries of their own, dangling ones too: they are kept or put back with
// their target, never read or written through. For tests that share one
// window (and its temporary tree) across cases.
class DateiStand
{
public:
    void lesen(const QString& wurzel);
    void eintragen() const;

private:
    QString mWurzel;
    struct Datei {
        QByteArray inhalt;
        QFileDevice::Permissions rechte;
    };
    QMap<QString, Datei> mDateien;
    QSet<QString> mOrdner;
    // Link -> its target.
    QMap<QString, QString> mLinks;
};

#endif
