/*
 * Takes a snapshot of a directory tree and later restores it. lesen() records, under the cleaned
 * root, each symbolic link with its target, each folder, and each file it can open together with
 * its contents and permissions. eintragen() walks the tree again: it removes whatever is not in
 * the snapshot, then recreates the recorded folders and links and rewrites each file whose
 * contents differ.
 */
#include "DateiStand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Dangling links are listed only with QDir::System.
constexpr QDir::Filters AlleEintraege = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
}

void DateiStand::lesen(const QString& wurzel)
{
    mWurzel = QDir::cleanPath(wurzel);
    mDateien.clear();
    mOrdner.clear();
    mLinks.clear();
    QDirIterator it(mWurzel, AlleEintraege, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = QDir::cleanPath(it.next());
        const QFileInfo info = it.fileInfo();
        // The link test comes before isDir(), which would follow a link; a link to a folder is
        // therefore recorded as a link.
        if (info.isSymLink()) {
            mLinks.insert(p, info.symLinkTarget());
        } else if (info.isDir()) {
            mOrdner.insert(p);
        } else {
            QFile f(p);
            // A file that cannot be read is not recorded, so eintragen() treats it as added and
            // removes it.
            if (f.open(QIODevice::ReadOnly))
                mDateien.insert(p, {f.readAll(), f.permissions()});
        }
    }
}

void DateiStand::eintragen() const
{
    // Whatever was added, first the folders (with all in them), then files
    // and links; a link that points elsewhere now goes too.
    QDirIterator it(mWurzel, AlleEintraege, QDirIterator::Subdirectories);
    QStringList neueOrdner, neueDateien;
    while (it.hasNext()) {
        const QString p = QDir::cleanPath(it.next());
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            const auto l = mLinks.constFind(p);
            if (l == mLinks.cend() || *l != info.symLinkTarget())
                neueDateien << p;
        } else if (info.isDir()) {
            if (!mOrdner.contains(p))
                neueOrdner << p;
        } else if (!mDateien.contains(p)) {
            neueDateien << p;
        }
    }
    // Added folders go first; removing files that were inside them afterwards simply fails.
    for (const QString& o : neueOrdner)
        QDir(o).removeRecursively();
    for (const QString& d : neueDateien)
        QFile::remove(d);
    // A plain file where one of the recorded folders was.
    for (const QString& o : mOrdner)
        if (QFileInfo(o).isFile())
            QFile::remove(o);
    // mkpath also recreates recorded folders that a case emptied or removed.
    for (const QString& o : mOrdner)
        QDir().mkpath(o);
    for (auto l = mLinks.cbegin(); l != mLinks.cend(); ++l) {
        // Links that were changed were removed above, so they are created again here with their
        // recorded target.
        if (!QFileInfo(l.key()).isSymLink())
            QFile::link(l.value(), l.key());
    }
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
        // The old file is removed, written anew, and gets its recorded permissions only once its
        // contents are written.
        QFile::remove(i.key());
        if (f.open(QIODevice::WriteOnly))
            f.write(i->inhalt);
        f.close();
        f.setPermissions(i->rechte);
    }
}
