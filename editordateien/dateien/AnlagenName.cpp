/*
 * Forms the layout name from the announced DAT name or the configured one and turns it into
 * side-file paths. Name asks the optional source on every call and caches its last answer;
 * QuelleLoesen freezes that cache.
 */
#include "dateien/AnlagenName.h"

#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"

bool AnlagenName::IstDateiStamm(const QByteArray& name)
{
    // A name with "..", a path separator or a control byte could leave the directory or break a
    // path, so the configured name is used instead.
    if (name.isEmpty() || name.contains("..") || name.contains('/') || name.contains('\\'))
        return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

QString AnlagenName::Bilden(const QByteArray& angekuendigt, const QByteArray& konfiguriert)
{
    if (IstDateiStamm(angekuendigt))
        return QString::fromLatin1(angekuendigt);
    // Shorter than its extension: an empty name, files are named by their
    // ending alone.
    if (konfiguriert.size() < 4)
        return QString();
    // For example, "Bahn.DAT" gives "Bahn"; the last four bytes are cut whatever they hold.
    return QString::fromLatin1(konfiguriert.left(konfiguriert.size() - 4));
}

QString AnlagenName::Name() const
{
    if (Quelle) {
        QByteArray neu;
        if (Quelle(neu))
            mKonfiguriert = neu;
    }
    QByteArray angekuendigt;
    if (VykDatenInstanz)
        angekuendigt = QByteArray(VykDatenInstanz->DatDateiName,
                                  int(qstrnlen(VykDatenInstanz->DatDateiName, sizeof VykDatenInstanz->DatDateiName)));
    return Bilden(angekuendigt, mKonfiguriert);
}

QString AnlagenName::NameVon(const AnlagenName* namen)
{
    // A shared instance without a source; its cached configured name stays empty.
    static const AnlagenName ohneKonfiguration;
    return (namen ? namen : &ohneKonfiguration)->Name();
}

QString AnlagenName::PfadFuer(const QString& name, const QString& endung)
{
    const QString verzeichnis = VerzeichnisTabelle.Verzeichnis[7];
    // Without its directory a side file has no place: the empty path opens
    // nothing, where "/" + name would reach the file system's root.
    if (verzeichnis.isEmpty())
        return QString();
    return Verzeichnisse::VerzeichnisAnlegen(verzeichnis) + QLatin1Char('/') + name + endung;
}

QString AnlagenName::Pfad(const QString& endung) const
{
    return PfadFuer(Name(), endung);
}

void AnlagenName::QuelleLoesen()
{
    Name();
    Quelle = nullptr;
}
