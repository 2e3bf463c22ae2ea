#include "files/Verzeichnisse.h"

#include <QDir>

Verzeichnisse VerzeichnisTabelle;

Verzeichnisse::Verzeichnisse() = default;
Verzeichnisse::~Verzeichnisse() = default;

void Verzeichnisse::Setzen()
{
    Verzeichnis[0] = QStringLiteral("../../Vyk39");
    Verzeichnis[2] = QStringLiteral("../Vyk_System");
    Verzeichnis[3] = QStringLiteral("../Vyk_Dat");
    Verzeichnis[4] = QStringLiteral("../Vyk_Dat/Manager");
    Verzeichnis[5] = QStringLiteral("../Vyk_Dat/Zelm");
    Verzeichnis[6] = QStringLiteral("../Vyk_KSR");
    Verzeichnis[7] = QStringLiteral("../Vyk_Daten");
    Verzeichnis[8] = QStringLiteral("../Vyk_Stellpult");
    Verzeichnis[9] = QStringLiteral("../Vyk_Druck");
    Verzeichnis[11] = QStringLiteral("../Vyk_Zelm");
    Verzeichnis[12] = QStringLiteral("../Vyk_Tools");
    Verzeichnis[13] = QStringLiteral("../Vyk_Manager");

    // Order matters: on a fresh installation "../Vyk_Dat/Manager" fails here
    // because its parent is created later; it is created on first use.
    static const int reihenfolge[] = {0, 4, 9, 13, 12, 2, 3, 6, 7, 8};
    for (int slot : reihenfolge)
        VerzeichnisAnlegen(Verzeichnis[slot]);
}

QString Verzeichnisse::VerzeichnisAnlegen(const QString& pfad)
{
    QDir dir;
    if (!pfad.isEmpty() && !dir.exists(pfad))
        dir.mkdir(pfad); // one level only, failure is not reported
    return pfad;
}
