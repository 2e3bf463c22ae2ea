/*
 * Holds one phone's 255 keys and moves them to and from the layout's key file. Lesen records the
 * layout name and applies the file through InhaltAnwenden, which hands each line to ZeileAnwenden.
 * Speichern builds the content with Inhalt, one Zeile per key, writes it under the recorded name
 * and reports, through Meldung, each key whose command had to be left out.
 */
#include "dateien/ZelmMobilTastenTabelle.h"

#include "dateien/AnlagenName.h"
#include "dateien/ZeilenLeser.h"

#include "files/TextDatei.h"

#include <cstdio>

namespace {
const char StatischeBeschreibung[] = "Statische Taste";
}

std::function<void(const QByteArray&)> ZelmMobilTastenTabelle::Meldung;

ZelmMobilTastenTabelle::ZelmMobilTastenTabelle()
{
    TastenZuruecksetzen();
}

ZelmMobilTastenTabelle::~ZelmMobilTastenTabelle()
{
    // Table 0 and unnumbered tables own no file, so only tables 1..4 are written on destruction.
    if (Nummer >= 1 && Nummer <= 4)
        Speichern();
}

void ZelmMobilTastenTabelle::TastenZuruecksetzen()
{
    for (int i = 0; i < AnzahlTasten; ++i) {
        Tasten[i] = ZelmMobilTaste();
        // The first ten keys start with the fixed description.
        if (i < StatischeTasten)
            Tasten[i].Beschreibung = StatischeBeschreibung;
    }
}

QString ZelmMobilTastenTabelle::Endung() const
{
    return QStringLiteral("_ZelmRemote%1.txt").arg(Nummer);
}

void ZelmMobilTastenTabelle::Lesen()
{
    const QString name = AnlagenName::NameVon(Namen);
    // The name is recorded before the file is opened, so a missing file still ties the table to
    // this layout and its keys stay as they are.
    mGelesenUnter = name;
    mGelesen = true;
    QByteArray inhalt;
    if (!TextDatei::Lesen(AnlagenName::PfadFuer(name, Endung()), inhalt))
        return;
    InhaltAnwenden(inhalt);
}

void ZelmMobilTastenTabelle::Speichern()
{
    if (Nummer < 1 || Nummer > 4)
        return;
    // Before any read, the current layout name is used.
    const QString name = mGelesen ? mGelesenUnter : AnlagenName::NameVon(Namen);
    QList<int> ohneBefehl;
    // A failed write is not reported; the table in memory stays as it is.
    TextDatei::Schreiben(AnlagenName::PfadFuer(name, Endung()), Inhalt(&ohneBefehl));
    if (!Meldung)
        return;
    for (int i : ohneBefehl)
        Meldung("!! Tastentabelle " + QByteArray::number(Nummer) + ", Taste " + QByteArray::number(i + 1)
                + ": Befehl passt nicht in die Datei, nicht gespeichert >> " + Tasten[i].TBSyntax);
}

namespace {

QByteArray ZeileBilden(const ZelmMobilTaste& t, int index)
{
    QByteArray z;
    z.reserve(160 + t.Beschreibung.size() + t.TextZeile1.size() + t.TextZeile2.size() + t.TBSyntax.size());
    auto zahl = [&z](int wert) {
        char puffer[16];
        // snprintf returns the count of characters it wrote, which is what gets appended: 12 gives
        // "12;".
        z.append(puffer, std::snprintf(puffer, sizeof puffer, "%d;", wert));
    };
    // Line order: key number, description, text 1, text 2, type, command, then the 48 status-logic
    // values, entry by entry.
    zahl(index + 1);
    z.append(t.Beschreibung).append(';');
    z.append(t.TextZeile1).append(';');
    z.append(t.TextZeile2).append(';');
    zahl(t.TBTyp);
    z.append(t.TBSyntax).append(';');
    for (const auto& logik : t.StatusLogik)
        for (int wert : logik)
            zahl(wert);
    // One more empty field closes the line, so it ends in ";;".
    z.append(';');
    return z;
}

} // namespace

QByteArray ZelmMobilTastenTabelle::Zeile(const ZelmMobilTaste& t, int index, bool* ohneBefehl)
{
    if (ohneBefehl)
        *ohneBefehl = false;
    QByteArray z = ZeileBilden(t, index);
    if (z.size() <= ZeilenLeser::MaxZeichen)
        return z;
    // Too long for the reader, which would stop there and lose every later
    // key: cut what the editor would cut, in that order, until it fits.
    ZelmMobilTaste k = t;
    k.Beschreibung.truncate(ZelmMobilTaste::BeschreibungLaenge);
    z = ZeileBilden(k, index);
    if (z.size() <= ZeilenLeser::MaxZeichen)
        return z;
    k.TextZeile1.truncate(ZelmMobilTaste::TextZeileLaenge);
    k.TextZeile2.truncate(ZelmMobilTaste::TextZeileLaenge);
    z = ZeileBilden(k, index);
    if (z.size() <= ZeilenLeser::MaxZeichen)
        return z;
    // A cut command could mean something else: it is left out whole. The
    // rest of the line is then well below the bound.
    k.TBSyntax.clear();
    if (ohneBefehl)
        *ohneBefehl = true;
    return ZeileBilden(k, index);
}

QByteArray ZelmMobilTastenTabelle::Inhalt(QList<int>* ohneBefehl) const
{
    QList<QByteArray> zeilen;
    zeilen.reserve(AnzahlTasten);
    for (int i = 0; i < AnzahlTasten; ++i) {
        bool ohne = false;
        zeilen.append(Zeile(Tasten[i], i, &ohne));
        if (ohne && ohneBefehl)
            ohneBefehl->append(i);
    }
    return TextDatei::ZeilenVerbinden(zeilen);
}

void ZelmMobilTastenTabelle::ZeileAnwenden(ZelmMobilTaste& t, int index, const QByteArray& zeile)
{
    // The key number before the first ";" is not used: the line's place
    // chooses the key.
    const QList<QByteArray> felder = TextDatei::Felder(zeile);
    // Field 0 is the key number. At most 53 fields after it are used and extra ones are ignored; a
    // short line fills only its leading fields.
    const int anzahl = qMin(int(felder.size()) - 1, AnzahlFelder);
    for (int k = 0; k < anzahl; ++k) {
        const QByteArray& f = felder.at(k + 1);
        // An empty field keeps the key's current value.
        if (f.isEmpty())
            continue;
        switch (k) {
        // Texts as the file holds them, whatever their length.
        case 0: t.Beschreibung = f; break;
        case 1: t.TextZeile1 = f; break;
        case 2: t.TextZeile2 = f; break;
        case 3: t.TBTyp = TextDatei::Zahl(f); break;
        case 4: t.TBSyntax = f; break;
        default: {
            // Field 5 starts entry 0, so field 7 is entry 0's number. Field 52 gives (52 - 5) / 6
            // = 7 and 47 % 6 = 5, colour AUS of entry 7.
            const int logik = (k - 5) / ZelmMobilTaste::WerteJeLogik;
            const int pos = (k - 5) % ZelmMobilTaste::WerteJeLogik;
            int wert = TextDatei::Zahl(f);
            // An entry without an element shows no colour.
            if ((pos == ZelmMobilTaste::FarbeEin || pos == ZelmMobilTaste::FarbeAus)
                && t.StatusLogik[logik][ZelmMobilTaste::Art] == 0)
                wert = 15;
            // The kind comes earlier in the same line than its colours, so a kind read here
            // decides the colours that follow it.
            t.StatusLogik[logik][pos] = wert;
        }
        }
    }
    // For keys 0..9, the fixed description replaces the file's whenever the line has any field
    // after the key number.
    if (index < StatischeTasten && felder.size() > 1)
        t.Beschreibung = StatischeBeschreibung;
}

void ZelmMobilTastenTabelle::InhaltAnwenden(const QByteArray& inhalt)
{
    const QList<QByteArray> zeilen = ZeilenLeser::Zeilen(inhalt);
    // Lines beyond 255 are ignored; with fewer lines, the later keys keep what they held.
    const int anzahl = qMin(int(zeilen.size()), AnzahlTasten);
    for (int i = 0; i < anzahl; ++i)
        ZeileAnwenden(Tasten[i], i, zeilen.at(i));
}
