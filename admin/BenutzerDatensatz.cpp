/*
 * Converts between one fixed-size user record and a BenutzerEintrag. Lesen takes the name up to
 * its NUL, then the password area: first as a salted hash, and if that fails as the older XOR
 * form, which is hashed at once. It reads the level as little-endian. Schreiben builds a record
 * with the same layout from the entry's hash area. AltesPasswort decodes only the older area and
 * serves Lesen.
 */
#include "BenutzerDatensatz.h"

#include "BenutzerEintrag.h"

#include <QtEndian>

namespace {
qint32 le32(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}
}

bool BenutzerDatensatz::Lesen(const QByteArray& satz, BenutzerEintrag& eintrag, bool* alteForm)
{
    // Shorter input is refused before any offset is read, so every fixed offset below stays inside
    // the data.
    if (satz.size() < Groesse)
        return false;

    // Up to the NUL; a damaged name without one is cut to the longest name a
    // record can hold, so that writing it back keeps its NUL.
    int laenge = 0;
    while (laenge < BenutzerEintrag::MaxNamenLaenge && satz.at(laenge) != '\0')
        ++laenge;
    eintrag.Name = QString::fromLatin1(satz.constData(), laenge);

    const QByteArray bereich = satz.mid(PasswortOffset, PasswortForm::BereichGroesse);
    PasswortForm form;
    // AusBereich decides whether the area holds the hashed form; false means the area holds the
    // older XOR integers and is decoded below.
    const bool sicher = PasswortForm::AusBereich(bereich, form);
    if (!sicher)
        form = PasswortForm::AusPasswort(AltesPasswort(bereich));
    eintrag.Passwort = form;
    // The flag is written only when the caller passed a place for it.
    if (alteForm)
        *alteForm = !sicher;

    eintrag.Anmeldestufe = le32(satz, StufeOffset);
    return true;
}

QByteArray BenutzerDatensatz::Schreiben(const BenutzerEintrag& eintrag)
{
    // Zero-filled, so the unused bytes and the byte after a 20-character name stay NUL.
    QByteArray satz(Groesse, '\0');
    // Names longer than the limit are cut here, so the NUL at offset 20 is never overwritten.
    const QByteArray name = eintrag.Name.toLatin1().left(BenutzerEintrag::MaxNamenLaenge);
    satz.replace(0, name.size(), name);
    satz.replace(PasswortOffset, PasswortForm::BereichGroesse, eintrag.Passwort.Bereich());
    qToLittleEndian<qint32>(eintrag.Anmeldestufe, satz.data() + StufeOffset);
    return satz;
}

QByteArray BenutzerDatensatz::AltesPasswort(const QByteArray& bereich)
{
    QByteArray passwort;
    // Example: integers 0x41, 0x43, 0 give 'A' (0x41 XOR 0) and 'B' (0x43 XOR 1), then stop at the
    // 0; a short area stops at its last whole integer.
    for (int i = 0; i <= 10 && (i + 1) * 4 <= bereich.size(); ++i) {
        const qint32 wert = le32(bereich, i * 4);
        if (wert == 0)
            break;
        passwort.append(static_cast<char>((wert ^ i) & 0xFF));
    }
    return passwort;
}
