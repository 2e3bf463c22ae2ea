// The users file as it may come from an older installation or a damaged
// disk: 72-byte records, an incomplete last one ignored, as the users page
// reads it. Each record read is written and read again: the same account
// comes back, its password area now in the hashed form. The password of an
// older area is checked against the rule written out; hashing it takes a
// large fraction of a second, so only every 256th input (the first of a run
// too, so a single input reproduces) has its first such record read whole;
// the others are read with the marker of the hashed form put in.
#include "FuzzHilfe.h"

#include "BenutzerDatensatz.h"
#include "BenutzerEintrag.h"

#include <QtEndian>

using FuzzHilfe::Pruefen;

namespace {

// Character i is the low byte of little-endian integer i XOR i, up to the
// first integer 0, at most eleven.
QByteArray AltesPasswortReferenz(const QByteArray& bereich)
{
    QByteArray p;
    for (int i = 0; i < 11; ++i) {
        const qint32 wert = qFromLittleEndian<qint32>(bereich.constData() + 4 * i);
        if (wert == 0)
            break;
        p += char((wert ^ i) & 0xFF);
    }
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QByteArray datei = FuzzHilfe::Bytes(daten, groesse);
    static unsigned int eingaben = 0;
    bool ganzLesen = eingaben++ % 256 == 0;
    for (int pos = 0; pos + BenutzerDatensatz::Groesse <= datei.size(); pos += BenutzerDatensatz::Groesse) {
        QByteArray satz = datei.mid(pos, BenutzerDatensatz::Groesse);
        const QByteArray bereich = satz.mid(BenutzerDatensatz::PasswortOffset, PasswortForm::BereichGroesse);
        Pruefen(BenutzerDatensatz::AltesPasswort(bereich) == AltesPasswortReferenz(bereich));
        if (!PasswortForm::HatMarke(bereich)) {
            if (ganzLesen)
                ganzLesen = false;
            else
                satz.replace(BenutzerDatensatz::PasswortOffset, 4, QByteArray("PB\x01\x00", 4));
        }

        BenutzerEintrag e;
        bool alt = false;
        Pruefen(BenutzerDatensatz::Lesen(satz, e, &alt));
        Pruefen(e.Name.size() <= BenutzerEintrag::MaxNamenLaenge);
        Pruefen(alt == !PasswortForm::HatMarke(satz.mid(BenutzerDatensatz::PasswortOffset)));

        const QByteArray geschrieben = BenutzerDatensatz::Schreiben(e);
        Pruefen(geschrieben.size() == BenutzerDatensatz::Groesse);
        BenutzerEintrag wieder;
        bool wiederAlt = true;
        Pruefen(BenutzerDatensatz::Lesen(geschrieben, wieder, &wiederAlt));
        Pruefen(!wiederAlt && wieder.Name == e.Name && wieder.Passwort == e.Passwort
                && wieder.Anmeldestufe == e.Anmeldestufe);
        Pruefen(BenutzerDatensatz::Schreiben(wieder) == geschrieben);
    }
    // A record that does not fill its 72 bytes is not read.
    BenutzerEintrag kurz;
    Pruefen(!BenutzerDatensatz::Lesen(datei.left(BenutzerDatensatz::Groesse - 1), kurz));
    return 0;
}
