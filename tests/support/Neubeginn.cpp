#include "Neubeginn.h"

#include "TestUmgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
QStringList Dateien(const QString& wurzel)
{
    QStringList l;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next();
    return l;
}
} // namespace

void Neubeginn::Merken(const QString& wurzel)
{
    mWurzel = wurzel;
    mDateien.clear();
    for (const QString& pfad : Dateien(wurzel))
        mDateien.insert(pfad, {TestUmgebung::DateiLesen(pfad), QFile::permissions(pfad)});
}

void Neubeginn::Zuruecksetzen(TestUmgebung& u) const
{
    u.Boxen.clear();
    u.Antworten.clear();
    u.Hinweise.clear();
    u.DialogAntwort = nullptr;
    u.DialogTitel.clear();
    u.DateiAntworten.clear();
    u.DateiAnfragen.clear();
    for (const QString& pfad : Dateien(mWurzel))
        if (!mDateien.contains(pfad))
            QFile::remove(pfad);
    for (auto d = mDateien.cbegin(); d != mDateien.cend(); ++d) {
        const QFileInfo info(d.key());
        if (info.isFile() && TestUmgebung::DateiLesen(d.key()) == d->inhalt)
            continue;
        // A case may have put a folder where the file was, or a plain file
        // where one of its folders was.
        if (info.isDir())
            QDir(d.key()).removeRecursively();
        for (QString ordner = info.path(); ordner.size() > mWurzel.size(); ordner = QFileInfo(ordner).path())
            if (QFileInfo(ordner).isFile())
                QFile::remove(ordner);
        TestUmgebung::DateiSchreiben(d.key(), d->inhalt);
        QFile::setPermissions(d.key(), d->rechte);
    }
}
