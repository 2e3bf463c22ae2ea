// A route or driving-order description file as a user may have edited or
// copied it. Every number read is one of 1..998; writing what was read and
// reading it again gives the same texts.
#include "FuzzHilfe.h"

#include "dateien/BeschreibungsDatei.h"

using FuzzHilfe::Pruefen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QMap<int, QByteArray> texte = BeschreibungsDatei::Auswerten(FuzzHilfe::Bytes(daten, groesse));
    QList<QByteArray> liste(BeschreibungsDatei::AnzahlNummern);
    QMap<int, QByteArray> nichtLeer;
    for (auto it = texte.cbegin(); it != texte.cend(); ++it) {
        Pruefen(it.key() >= 1 && it.key() <= BeschreibungsDatei::AnzahlNummern);
        Pruefen(!it.value().contains(';') && !it.value().contains('\n'));
        liste[it.key() - 1] = it.value();
        if (!it.value().isEmpty())
            nichtLeer.insert(it.key(), it.value());
    }
    // An empty text gives no line, so it is not read back.
    const QByteArray inhalt = BeschreibungsDatei::Inhalt(liste);
    Pruefen(BeschreibungsDatei::Auswerten(inhalt) == nichtLeer);
    return 0;
}
