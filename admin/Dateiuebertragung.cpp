/*
 * Small helpers for moving layout files. The name checks work on the base name before the first
 * dot. GleicheDatei keeps a file from being copied onto itself. Kopieren reads the whole source
 * before it writes anything.
 */
#include "Dateiuebertragung.h"

#include "files/TextDatei.h"

#include <QFileInfo>

QString Dateiuebertragung::Basisname(const QString& pfad)
{
    const QString name = QFileInfo(pfad).fileName();
    const int punkt = name.indexOf(QLatin1Char('.'));
    // Example: "C:/x/plan.v2.dat" gives "plan".
    return punkt < 0 ? name : name.left(punkt);
}

bool Dateiuebertragung::EinfacherName(const QString& basis, const QString& endung, int hoechstens)
{
    // Example: basis "Anlage" (6) with endung ".dat" (4) fits a limit of 10 but not 9; an empty
    // basis never fits.
    if (basis.isEmpty() || basis.size() + endung.size() > hoechstens)
        return false;
    for (const QChar c : basis) {
        const ushort u = c.unicode();
        const bool erlaubt = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                             || u == '-';
        if (!erlaubt)
            return false;
    }
    return true;
}

bool Dateiuebertragung::GleicheDatei(const QString& a, const QString& b)
{
    const QString ka = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path, so two missing files never count as the same.
    return !ka.isEmpty() && ka == QFileInfo(b).canonicalFilePath();
}

bool Dateiuebertragung::Kopieren(const QString& quelle, const QString& ziel)
{
    if (!QFileInfo(quelle).isFile())
        return false;
    QByteArray inhalt;
    if (!TextDatei::Lesen(quelle, inhalt))
        return false;
    return TextDatei::Schreiben(ziel, inhalt);
}
