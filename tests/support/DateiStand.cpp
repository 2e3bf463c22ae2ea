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
                mDateien.insert(p, f.readAll());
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
    for (const QString& o : mOrdner)
        QDir().mkpath(o);
    for (auto i = mDateien.cbegin(); i != mDateien.cend(); ++i) {
        QFile f(i.key());
        if (f.open(QIODevice::ReadOnly) && f.readAll() == i.value())
            continue;
        f.close();
        QFile::remove(i.key());
        if (f.open(QIODevice::WriteOnly))
            f.write(i.value());
    }
}
