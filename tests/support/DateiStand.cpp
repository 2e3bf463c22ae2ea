#include "DateiStand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void DateiStand::lesen(const QString& wurzel)
{
    mWurzel = QDir::cleanPath(wurzel);
    mDateien.clear();
    mOrdner.clear();
    QDirIterator it(mWurzel, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = QDir::cleanPath(it.next());
        if (it.fileInfo().isDir()) {
            mOrdner.insert(p);
        } else {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                mDateien.insert(p, {f.readAll(), f.permissions()});
        }
    }
}

void DateiStand::eintragen() const
{
    // Whatever was added, first the folders (with all in them), then files.
    QDirIterator it(mWurzel, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList neueOrdner, neueDateien;
    while (it.hasNext()) {
        const QString p = QDir::cleanPath(it.next());
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
            if (!mOrdner.contains(p))
                neueOrdner << p;
        } else if (!mDateien.contains(p)) {
            neueDateien << p;
        }
    }
    for (const QString& o : neueOrdner)
        QDir(o).removeRecursively();
    for (const QString& d : neueDateien)
        QFile::remove(d);
    // A plain file where one of the recorded folders was.
    for (const QString& o : mOrdner)
        if (QFileInfo(o).isFile())
            QFile::remove(o);
    for (const QString& o : mOrdner)
        QDir().mkpath(o);
    for (auto i = mDateien.cbegin(); i != mDateien.cend(); ++i) {
        QFile f(i.key());
        if (QFileInfo(i.key()).isDir()) {
            QDir(i.key()).removeRecursively();
        } else if (f.open(QIODevice::ReadOnly) && f.readAll() == i->inhalt) {
            if (f.permissions() != i->rechte)
                f.setPermissions(i->rechte);
            continue;
        }
        f.close();
        QFile::remove(i.key());
        if (f.open(QIODevice::WriteOnly))
            f.write(i->inhalt);
        f.close();
        f.setPermissions(i->rechte);
    }
}
