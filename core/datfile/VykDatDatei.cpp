/*
 * Loads the control program's layout data file into memory. The whole file image is read at once
 * and walked by bounded readers. It has three sections, each starting with the 'Vyk' marker, a
 * length word at offset 78 and, at offset 80, the offset of its first group. Each group reader
 * returns the position after its end marker, and the next reader starts from there. Routes and ids
 * go into fixed arrays indexed by number, the other groups into the lists of Abschnitte.
 * Descriptions of train routes and driving orders come from companion text files, and the search
 * methods work on what the last load stored.
 */
#include "datfile/VykDatDatei.h"

#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Bounded reader over the file image. Past the end every read gives -1 and
// sets `ende`; the position never moves past the end by reading.
struct Leser {
    // A start position below 0 counts as the end of the file too.
    Leser(const QByteArray& daten, qint64 start) : d(daten), pos(start) {}

    int Byte()
    {
        if (pos < 0 || pos >= d.size()) {
            ende = true;
            return -1;
        }
        return static_cast<quint8>(d[static_cast<int>(pos++)]);
    }

    // Words are little-endian: the bytes 0x34, 0x12 give 0x1234. When the high byte is missing,
    // the low byte has still been consumed.
    int Wort()
    {
        const int lo = Byte();
        const int hi = Byte();
        if (lo < 0 || hi < 0)
            return -1;
        return lo | (hi << 8);
    }

    // Offset after the section: never past the end of the file.
    qint64 Schluss() const { return std::min<qint64>(std::max<qint64>(pos, 0), d.size()); }

    const QByteArray& d;
    qint64 pos;
    bool ende = false;
};

// Single reads at an absolute offset, used for header fields; a missing byte or word reads as 0.
int byteBei(const QByteArray& d, qint64 pos)
{
    Leser z(d, pos);
    const int b = z.Byte();
    return b < 0 ? 0 : b;
}

int wortBei(const QByteArray& d, qint64 pos)
{
    Leser z(d, pos);
    const int w = z.Wort();
    return w < 0 ? 0 : w;
}

// Checks for the bytes 'V', 'y', 'k' at pos; the && stops reading at the first mismatch.
bool kennungBei(const QByteArray& d, qint64 pos)
{
    Leser z(d, pos);
    return z.Byte() == 'V' && z.Byte() == 'y' && z.Byte() == 'k';
}

bool sektionsEnde(int wort)
{
    // Both -1 (end of file) and the 0xFFFF marker end a group, so a truncated file ends every
    // later group at once.
    return wort < 0 || wort == 0xFFFF;
}

// The repeated record shape of the first section's groups: a number, then words up
// to the record's size N. With `mitStelle` the record's place in the section
// (from 1) in its group comes first. A record whose fields from index `leerAb` on are all
// 0 is not kept (leerAb = N keeps every record). A record cut off by the end
// of the file is dropped and ends the group.
template <std::size_t N>
qint64 zahlMitWortenLesen(const QByteArray& datei, qint64 pos, bool mitStelle, std::size_t leerAb,
                          QVector<std::array<int, N>>& ziel)
{
    // With mitStelle, s[0] holds the place, s[1] the number, and the words fill s[2] onward. The
    // place counts every record read, including dropped free places, so kept records keep their
    // position in the file.
    const std::size_t erstesWort = mitStelle ? 2 : 1;
    Leser z(datei, pos);
    for (int stelle = 1;; ++stelle) {
        const int nummer = z.Wort();
        if (sektionsEnde(nummer))
            break;
        std::array<int, N> s{};
        if (mitStelle)
            s[0] = stelle;
        s[erstesWort - 1] = nummer;
        for (std::size_t i = erstesWort; i < N; ++i)
            s[i] = z.Wort();
        if (z.ende)
            break;
        // all_of over an empty range is true, so with leerAb >= N every record would count as
        // free; the second test keeps them.
        const bool leer = std::all_of(s.begin() + std::min(leerAb, N), s.end(), [](int v) { return v == 0; });
        if (!leer || leerAb >= N)
            ziel.append(s);
    }
    return z.Schluss();
}

// Lines of a description file; a missing file gives none, and a line longer
// than 999 characters ends the reading of the file.
QList<QByteArray> beschreibungsZeilen(const QString& pfad)
{
    QByteArray inhalt;
    if (!TextDatei::Lesen(pfad, inhalt))
        return {};
    QList<QByteArray> zeilen;
    for (const QByteArray& z : TextDatei::Zeilen(inhalt)) {
        if (z.size() > 999)
            break;
        zeilen.append(z);
    }
    return zeilen;
}

bool dateiLesen(const QString& pfad, QByteArray& inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    inhalt = f.readAll();
    return true;
}

} // namespace

// The route and id arrays get their size once, here. Loeschen clears their entries but never
// resizes them.
VykDatDatei::VykDatDatei()
    : Fahrstrassen(AnzahlFahrstrassen), IdEintraege(AnzahlIds)
{
    Loeschen();
}

VykDatDatei::~VykDatDatei() = default;

void VykDatDatei::Loeschen()
{
    for (FahrstrassenEintrag& f : Fahrstrassen)
        f.Loeschen();
    for (IdEintrag& e : IdEintraege)
        e = IdEintrag();
    std::memset(Worttabellen, 0, sizeof Worttabellen);
    std::memset(Kopf, 0, sizeof Kopf);
    // The groups are replaced by empty lists, so pointers returned by FahrauftragSuchen or
    // RouteSuchen are not valid after this.
    Abschnitte = AbschnittsListen();
}

bool VykDatDatei::Version39() const
{
    return Hauptversion == '3' && Nebenversion == '9';
}

bool VykDatDatei::Version37b() const
{
    return Hauptversion == '3' && Nebenversion == '7' && Variante == 'b';
}

bool VykDatDatei::VersionAngenommen() const
{
    // Accepted versions: 3.7 with variant b to e, 3.8 with a blank or a to f, and 3.9 with a blank
    // or a.
    if (Hauptversion != '3')
        return false;
    const char* buchstaben = nullptr;
    switch (Nebenversion) {
    case '7': buchstaben = "bcde"; break;
    case '8': buchstaben = " abcdef"; break;
    case '9': buchstaben = " a"; break;
    default: return false;
    }
    // The Variante > 0 test matters: strchr finds the terminating zero, so a variant byte of 0
    // would otherwise be accepted.
    return Variante > 0 && Variante < 256 && std::strchr(buchstaben, Variante) != nullptr;
}

VykDatDatei::Ladebericht VykDatDatei::DatDateiLaden(const QByteArray& name, const QString& verzeichnis)
{
    Ladebericht bericht;
    if (name.size() < 4) {
        bericht.ergebnis = NameZuKurz;
        bericht.titel = QStringLiteral("Fehler Vyk-Dat-Dateiname !");
        bericht.text = QStringLiteral("Vyk-Dat-Dateiname zu kurz !");
        return bericht;
    }

    const QString datVerzeichnis = Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[4]);
    // The name may come from the control program with a transferred file: it
    // names a file in the directory and never leads out of it.
    const bool nurName = !name.contains('/') && !name.contains('\\');

    QList<QByteArray> routenZeilen;
    QList<QByteArray> fahrauftragsZeilen;
    QByteArray inhalt;
    bool gefunden = false;
    // A name with a path separator reads nothing and reports DateiFehlt. The companion file names
    // drop the last four characters: ANLAGE.DAT gives ANLAGE_Route.txt and ANLAGE_Fahrauftrag.txt.
    // Both are looked for in the data directory only.
    if (nurName) {
        const QString basis = QString::fromLatin1(name.left(name.size() - 4));
        routenZeilen = beschreibungsZeilen(datVerzeichnis + QLatin1Char('/') + basis + QStringLiteral("_Route.txt"));
        fahrauftragsZeilen = beschreibungsZeilen(datVerzeichnis + QLatin1Char('/') + basis
                                                 + QStringLiteral("_Fahrauftrag.txt"));
        const QString datei = QString::fromLatin1(name);
        // The given directory is tried first, then the data directory (table slot 4).
        gefunden = dateiLesen(verzeichnis + QLatin1Char('/') + datei, inhalt)
            || dateiLesen(datVerzeichnis + QLatin1Char('/') + datei, inhalt);
    }
    if (!gefunden) {
        bericht.ergebnis = DateiFehlt;
        bericht.titel = QStringLiteral("Fehler beim laden der DAT-Datei");
        bericht.text = QStringLiteral("Vyk-DAT-Datei <%1> nicht vorhanden !\n\n").arg(QString::fromLatin1(name))
            + QStringLiteral("Nach dem Verbinden des Vyk-Zelm's mit dem Manager und \n")
            + QStringLiteral("dem Verbinden des Vyk-Managers mit der Vyk-Steuerung, \n")
            + QStringLiteral("wird die DAT-Datei automatisch") + QString(24, QLatin1Char(' ')) + QLatin1Char('\n')
            + QStringLiteral("von der Vyk-Steuerung zum Vyk-Manager und") + QString(13, QLatin1Char(' ')) + QLatin1Char('\n')
            + QStringLiteral("anschließend zum Vyk-Zelm übertragen.\n") + QString(15, QLatin1Char(' ')) + QLatin1Char('\n');
        return bericht;
    }

    // Only VersionUnbekannt and KennungFehlt set a title, a text and the critical mark; other
    // results return with the report's defaults.
    bericht.ergebnis = DatenLesen(inhalt, routenZeilen, fahrauftragsZeilen);
    switch (bericht.ergebnis) {
    case VersionUnbekannt: {
        const QString buchstabe = (Variante > 0 && Variante < 256) ? QString(QChar(Variante)) : QString();
        bericht.kritisch = true;
        bericht.titel = QStringLiteral("Fehler beim lesen der Vyk-DAT-Datei");
        bericht.text = QStringLiteral("Die verwendete DAT-Datei ist mit einer unbekannten Vyk-Programmversion "
                                      "%1 gespeichert worden !")
                           .arg(buchstabe);
        break;
    }
    case KennungFehlt:
        bericht.kritisch = true;
        bericht.titel = QStringLiteral("FEHLER");
        bericht.text = QStringLiteral("Fehler beim lesen der Vyk-Dat Datei !");
        break;
    default:
        break;
    }
    return bericht;
}

VykDatDatei::Ergebnis VykDatDatei::DatenLesen(const QByteArray& datei, const QList<QByteArray>& routenZeilen,
                                              const QList<QByteArray>& fahrauftragsZeilen)
{
    // Cleared first, so a failed read never mixes with an earlier file. A missing second or third
    // marker returns with the groups before it already filled.
    Loeschen();
    KopfLesen(datei, 80);
    Hauptversion = byteBei(datei, 4);
    Nebenversion = byteBei(datei, 6);
    Variante = byteBei(datei, 43);
    // The version bytes at 4, 6 and 43 are checked before the marker at 0.
    if (!VersionAngenommen())
        return VersionUnbekannt;

    // First section: record groups 1 to 10, each beginning where the previous
    // one ended.
    if (!kennungBei(datei, 0))
        return KennungFehlt;
    // Section lengths count from offset 80 of their section. With laenge1 = 5000, the second
    // marker is at 5080, its length word at 5158, and its first group at 5160 plus the word stored
    // there.
    const qint64 laenge1 = wortBei(datei, 78);
    qint64 pos = 80 + wortBei(datei, 80);
    // A group cut off by the end of the file leaves the position at the end, so every later group
    // of the file stays empty.
    pos = FahrstrassenLesen(datei, pos);
    pos = WorttabellenLesen(datei, pos);
    pos = zahlMitWortenLesen(datei, pos, false, 5, Abschnitte.Zahl4Worte);
    pos = ZahlenLesen(datei, pos);
    // A pair of two zeros is a free place.
    pos = zahlMitWortenLesen(datei, pos, true, 1, Abschnitte.WortPaare);
    // A record whose eleven words are all 0 is a free place.
    pos = zahlMitWortenLesen(datei, pos, true, 2, Abschnitte.Zahl11Worte);
    pos = RoutenLesen(datei, pos, routenZeilen);
    pos = zahlMitWortenLesen(datei, pos, true, 5, Abschnitte.Zahl3Worte);
    pos = WortListenLesen(datei, pos);
    // This is the last group of the section, so its end position is not needed.
    ZahlWortLesen(datei, pos);

    // Second section: record groups 11 to 19.
    const qint64 teil2 = 80 + laenge1;
    if (!kennungBei(datei, teil2))
        return KennungFehlt;
    const qint64 laenge2 = wortBei(datei, teil2 + 78);
    pos = teil2 + 80 + wortBei(datei, teil2 + 80);
    pos = BloeckeLesen(datei, pos);
    pos = TexteLesen(datei, pos);
    pos = MerkerworteLesen(datei, pos);
    pos = FesteSaetzeUeberlesen(datei, pos, 4);
    pos = FesteSaetzeUeberlesen(datei, pos, 63);
    pos = WortListenUeberlesen(datei, pos);
    pos = FesteSaetzeUeberlesen(datei, pos, 2);
    pos = FahrauftraegeLesen(datei, pos, fahrauftragsZeilen);
    IdEintraegeLesen(datei, pos);

    // Third section: the completing text records.
    const qint64 teil3 = teil2 + 80 + laenge2;
    if (!kennungBei(datei, teil3))
        return KennungFehlt;
    // Halves whose word has bit 15 join first halves already in the list, including those from the
    // second section, because both calls fill the same list.
    TexteLesen(datei, teil3 + 80 + wortBei(datei, teil3 + 80));
    return Gelesen;
}

qint64 VykDatDatei::KopfLesen(const QByteArray& datei, qint64 pos)
{
    // Reads KopfLaenge bytes from offset 80; bytes past the end read as 0.
    for (int i = 0; i < KopfLaenge; ++i)
        Kopf[i] = byteBei(datei, pos + i);
    return pos + KopfLaenge;
}

qint64 VykDatDatei::FahrstrassenLesen(const QByteArray& datei, qint64 pos)
{
    Leser z(datei, pos);
    for (;;) {
        // The length byte counts from this position, the number word included. The fixed fields
        // take 24 bytes: with no lists, a length of 30 skips 6 more bytes, and a length of 20 ends
        // the record at 24.
        const qint64 start = z.pos;
        const int nummer = z.Wort();
        if (sektionsEnde(nummer))
            break;
        const int laenge = z.Byte();
        FahrstrassenEintrag e;
        e.Nummer = nummer;
        e.Endpunkt1 = z.Wort();
        e.Endpunkt2 = z.Wort();
        const int wort7 = z.Wort();
        // Only 10 bits of each value are kept. Bit 14 of the first value word is used again below
        // for the shunting mark.
        e.Werte[0] = wort7 & 0x3FF;
        for (int i = 1; i < 4; ++i)
            e.Werte[i] = z.Wort() & 0x3FF;
        e.AnzahlWeichen = z.Byte();
        e.AnzahlListe2 = z.Byte();
        const int byte17 = z.Byte();
        // The low nibble is the number of linked routes. Bit 7 adds one word after the lists,
        // which is read and dropped.
        e.AnzahlVerknuepfte = byte17 & 0x0F;
        e.AnzahlBloecke = z.Byte();
        e.Block1 = z.Wort();
        e.Block2 = z.Wort();
        const int merker = z.Byte();
        if (z.ende)
            break;
        e.Merker7 = (merker >> 7) & 1;
        e.Merker6 = (merker >> 6) & 1;
        e.Merker5 = (merker >> 5) & 1;
        // Bit 4 gives direction 1; otherwise bit 3 gives -1. The shunting mark needs bit 2 here
        // and bit 14 of the first value word.
        e.Richtung = (merker & 0x10) ? 1 : ((merker & 0x08) ? -1 : 0);
        e.RF = ((merker & 0x04) && (wort7 & 0x4000)) ? 1 : 0;
        e.Wert2Bit = merker & 0x03;

        for (int i = 0; i < e.AnzahlWeichen && !z.ende; ++i) {
            const int w = z.Wort();
            // Entries past a list's fixed size are still read, so the position stays right, and
            // then dropped.
            if (i >= FahrstrassenEintrag::MaxWeichen || w < 0)
                continue;
            // The low 11 bits hold turnout and position: 3 gives turnout 2, odd, so position 0. 4
            // gives turnout 2, position 1. 515 gives 258, which is moved by 244 to 502.
            const int v = w & 0x7FF;
            int weiche = (v + 1) / 2;
            if (weiche > 256)
                weiche += 244;
            e.Weichen[i].Weiche = weiche;
            e.Weichen[i].Stellung = (v % 2 == 0) ? 1 : 0;
            e.Weichen[i].Merker13 = (w & 0xE000) ? 1 : 0;
            e.Weichen[i].Merker15 = (w & 0x8000) ? 1 : 0;
        }
        for (int i = 0; i < e.AnzahlListe2 && !z.ende; ++i) {
            const int w = z.Wort();
            if (i < FahrstrassenEintrag::MaxListe2)
                e.Liste2[i] = w;
        }
        for (int i = 0; i < e.AnzahlVerknuepfte && !z.ende; ++i) {
            const int w = z.Wort();
            if (i < FahrstrassenEintrag::MaxVerknuepfte)
                e.Verknuepfte[i] = w;
        }
        for (int i = 0; i < e.AnzahlBloecke && !z.ende; ++i) {
            const int w = z.Wort();
            if (i < FahrstrassenEintrag::MaxBloecke)
                e.Bloecke[i] = w;
        }
        if (byte17 & 0x80)
            z.Wort();
        if (z.ende)
            break;
        // Numbers outside 1..AnzahlFahrstrassen-1 are read but not stored, so index 0 stays empty.
        if (nummer >= 1 && nummer < AnzahlFahrstrassen)
            Fahrstrassen[nummer] = e;
        // A length reaching past the fields skips the rest; a shorter one
        // ends the record at its fields.
        z.pos = std::max<qint64>(z.pos, start + laenge);
    }
    return z.Schluss();
}

qint64 VykDatDatei::WorttabellenLesen(const QByteArray& datei, qint64 pos)
{
    Leser z(datei, pos);
    // Version 3.7b tables hold 123 words, all others 124. The group ends at the first identifier
    // outside 1..5, and that word is consumed.
    const int anzahl = Version37b() ? 123 : 124;
    for (;;) {
        const int id = z.Wort();
        if (id < 1 || id > 5)
            break;
        int w[125] = {};
        for (int i = 1; i <= anzahl; ++i)
            w[i] = z.Wort();
        if (z.ende)
            break;
        // The table goes in row id; a later table with the same id replaces the earlier one.
        int* t = Worttabellen[id];
        t[0] = id;
        if (anzahl == 124) {
            for (int i = 1; i <= 124; ++i)
                t[i] = w[i];
        } else {
            // The older table lacks word 3: it repeats word 2.
            t[1] = w[1];
            t[2] = w[2];
            t[3] = w[2];
            // Older word i, from 3 on, moves to place i+1: word 3 lands in t[4] and word 123 in
            // t[124].
            for (int i = 3; i <= 123; ++i)
                t[i + 1] = w[i];
        }
    }
    return z.Schluss();
}

qint64 VykDatDatei::ZahlenLesen(const QByteArray& datei, qint64 pos)
{
    Leser z(datei, pos);
    for (;;) {
        const int nummer = z.Wort();
        if (sektionsEnde(nummer))
            break;
        Abschnitte.Zahlen.append(nummer);
    }
    return z.Schluss();
}

qint64 VykDatDatei::RoutenLesen(const QByteArray& datei, qint64 pos, const QList<QByteArray>& zeilen)
{
    // Values keep 12 bits in version 3.9 and 10 bits otherwise. The two flags come from bits 12
    // and 13 of the unmasked first word.
    const int maske = Version39() ? 0xFFF : 0x3FF;
    Leser z(datei, pos);
    for (;;) {
        const int nummer = z.Wort();
        if (sektionsEnde(nummer))
            break;
        const int laenge = z.Byte();
        int werte[5];
        for (int& w : werte)
            w = z.Wort();
        if (z.ende)
            break;
        RoutenEintrag r;
        r.Nummer = nummer;
        r.MerkerA = (werte[0] >> 12) & 1;
        r.MerkerB = (werte[0] >> 13) & 1;
        r.Werte[0] = nummer;
        for (int i = 0; i < 5; ++i) {
            r.Werte[1 + i] = werte[i] & maske;
            r.ErsteWerte[i] = werte[i] & maske;
        }
        // Pairs take four bytes each: a length of 18 gives 2 pairs, and a length below 14 gives
        // none. Unlike FahrstrassenLesen, the length never skips bytes after the pairs.
        const int paare = laenge >= 10 ? (laenge - 10) / 4 : 0;
        for (int i = 0; i < paare && !z.ende; ++i) {
            const int erste = z.Wort();
            const int zweite = z.Wort();
            if (i < RoutenEintrag::MaxPaare) {
                r.PaarErste[i] = erste;
                r.PaarZweite[i] = zweite;
                // Werte holds the number, the five values from index 1, and pair i at 6+2i and
                // 7+2i; 62 pairs end at index 129.
                r.Werte[6 + 2 * i] = erste;
                r.Werte[7 + 2 * i] = zweite;
            }
        }
        if (z.ende)
            break;
        QByteArray text;
        // Every matching line is applied, so the last line with this number wins.
        for (const QByteArray& zeile : zeilen) {
            if (BeschreibungAusZeile(zeile, nummer, text))
                r.BeschreibungSetzen(text);
        }
        Abschnitte.Routen.append(r);
    }
    return z.Schluss();
}

qint64 VykDatDatei::WortListenLesen(const QByteArray& datei, qint64 pos)
{
    Leser z(datei, pos);
    for (;;) {
        const int nummer = z.Wort();
        if (sektionsEnde(nummer))
            break;
        const int laenge = z.Byte();
        std::array<int, 28> s{};
        s[0] = nummer;
        // Two bytes per word follow a three-byte head: a length of 9 gives 3 words, and up to 27
        // words are kept.
        const int worte = laenge >= 3 ? (laenge - 3) / 2 : 0;
        for (int i = 0; i < worte && !z.ende; ++i) {
            const int w = z.Wort();
            if (i < 27)
                s[1 + i] = w;
        }
        if (z.ende)
            break;
        Abschnitte.WortListen.append(s);
    }
    return z.Schluss();
}

qint64 VykDatDatei::ZahlWortLesen(const QByteArray& datei, qint64 pos)
{
    Leser z(datei, pos);
    for (;;) {
        const int nummer = z.Wort();
        if (sektionsEnde(nummer))
            break;
        const int wort = z.Wort();
        // A missing second word is stored as 0 and ends the group.
        Abschnitte.ZahlWort.append({nummer, wort < 0 ? 0 : wort});
        if (z.ende)
            break;
    }
    return z.Schluss();
}

qint64 VykDatDatei::BloeckeLesen(const QByteArray& datei, qint64 pos)
{
    // Field sizes of the 83-byte record in file order; the last byte is not
    // stored.
    static const int groessen[BlockEintrag::AnzahlFelder] = {
        2, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1,
        2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
        2, 2, 2, 2, 2, 2, 2, 2,
        2, 2, 1, 1,
        2, 2, 2, 2,
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
        2, 2, 1, 1};
    Leser z(datei, pos);
    for (;;) {
        BlockEintrag b;
        for (int i = 0; i < BlockEintrag::AnzahlFelder; ++i) {
            int v = groessen[i] == 2 ? z.Wort() : z.Byte();
            // A number word of 0xFFFF, or the end of the file, in field 0 ends the group; a record
            // cut off later is dropped.
            if (i == 0 && sektionsEnde(v))
                return z.Schluss();
            if (i >= 21 && i <= 30) {
                // Detector words and the two words after them are 10-bit
                // numbers; the second four detectors count as 0 with bit 15.
                if (i >= 25 && i <= 28 && (v & 0x8000))
                    v = 0;
                // For example, 0x8123 becomes 0 in field 26 but 0x123 in field 22.
                v &= 0x3FF;
            }
            b.Felder[i] = v;
        }
        z.Byte();
        if (z.ende)
            break;
        Abschnitte.Bloecke.append(b);
    }
    return z.Schluss();
}

qint64 VykDatDatei::TexteLesen(const QByteArray& datei, qint64 pos)
{
    Leser z(datei, pos);
    for (;;) {
        const int kennung = z.Wort();
        if (sektionsEnde(kennung))
            break;
        TextEintrag::Haelfte h;
        // Bit 15 of the number word marks a second half, and the low 15 bits give the number. Each
        // record is 35 bytes: number, 15 characters, 9 bytes, 2 words, 1 byte and 4 skipped bytes.
        h.Nummer = kennung & 0x7FFF;
        char text[15];
        for (char& c : text)
            c = static_cast<char>(z.Byte());
        for (int& b : h.Bytes)
            b = z.Byte();
        for (int& w : h.Worte)
            w = z.Wort();
        h.Byte = z.Byte();
        for (int i = 0; i < 4; ++i)
            z.Byte();
        if (z.ende)
            break;
        // The last of the 15 characters is dropped.
        int n = 0;
        // The characters stop at the first zero; Text starts zeroed, so it stays terminated.
        while (n < 14 && text[n] != 0)
            ++n;
        std::memcpy(h.Text, text, n);
        h.TextLaenge = n;

        TextEintrag* erster = nullptr;
        // A second half goes to the first entry whose first half has its number. When there is
        // none, or bit 15 is clear, it starts a new entry.
        if (kennung & 0x8000) {
            for (TextEintrag& t : Abschnitte.Texte) {
                if (t.Erste.Nummer == h.Nummer) {
                    erster = &t;
                    break;
                }
            }
        }
        if (erster) {
            erster->Zweite = h;
        } else {
            TextEintrag t;
            t.Erste = h;
            Abschnitte.Texte.append(t);
        }
    }
    return z.Schluss();
}

qint64 VykDatDatei::MerkerworteLesen(const QByteArray& datei, qint64 pos)
{
    const bool lang = Version39();
    Leser z(datei, pos);
    for (;;) {
        const int kopf = z.Wort();
        if (sektionsEnde(kopf))
            break;
        std::array<int, 21> s{};
        // The head word packs the number in bits 4..13 and three flags in bits 0..2. Records are
        // 35 bytes, with 6 more bytes skipped in version 3.9.
        s[0] = (kopf >> 4) & 0x3FF;
        s[1] = kopf & 1;
        s[2] = (kopf >> 1) & 1;
        s[3] = (kopf >> 2) & 1;
        s[4] = z.Byte();
        for (int i = 5; i < 21; ++i)
            s[i] = z.Wort();
        if (lang) {
            for (int i = 0; i < 6; ++i)
                z.Byte();
        }
        if (z.ende)
            break;
        Abschnitte.Merkerworte.append(s);
    }
    return z.Schluss();
}

qint64 VykDatDatei::FesteSaetzeUeberlesen(const QByteArray& datei, qint64 pos, int satzLaenge)
{
    Leser z(datei, pos);
    for (;;) {
        if (sektionsEnde(z.Wort()))
            break;
        // satzLaenge includes the 2-byte number word, so 4 skips 2 more bytes. A jump past the end
        // makes the next read end the group.
        z.pos += satzLaenge - 2;
    }
    return z.Schluss();
}

qint64 VykDatDatei::WortListenUeberlesen(const QByteArray& datei, qint64 pos)
{
    Leser z(datei, pos);
    for (;;) {
        if (sektionsEnde(z.Wort()))
            break;
        const int laenge = z.Byte();
        if (laenge >= 3)
            z.pos += 2 * ((laenge - 3) / 2);
    }
    return z.Schluss();
}

qint64 VykDatDatei::FahrauftraegeLesen(const QByteArray& datei, qint64 pos, const QList<QByteArray>& zeilen)
{
    Leser z(datei, pos);
    for (;;) {
        const qint64 start = z.pos;
        const int nummer = z.Wort();
        if (sektionsEnde(nummer))
            break;
        const int laenge = z.Byte();
        char name[6];
        for (char& c : name)
            c = static_cast<char>(z.Byte());
        // The head is 13 bytes: number, length, six name bytes and two words.
        const int wort9 = z.Wort();
        const int wort11 = z.Wort();
        if (z.ende)
            break;
        FahrauftragsEintrag f;
        f.Nummer = nummer;
        for (int i = 0; i < 6 && name[i] != 0; ++i)
            f.Kurzname[i] = name[i];
        f.Wert = wort9 & 0xFFF;
        f.Merker = (wort9 >> 12) & 1;
        f.Wort = wort11;
        // Four bytes per step while the record has bytes left.
        int schritt = 0;
        // Steps fill the rest of the record length. With a length of 21 the steps end at 17 and
        // 21, so two are read; a length of 13 or less gives none.
        while (z.pos < start + laenge && !z.ende) {
            const int lo1 = z.Byte();
            const int hi1 = z.Byte();
            const int lo2 = z.Byte();
            const int hi2 = z.Byte();
            if (z.ende)
                break;
            if (schritt < FahrauftragsEintrag::MaxSchritte) {
                f.Schritt1Lo[schritt] = lo1;
                f.Schritt1Hi[schritt] = hi1;
                f.Schritt2Lo[schritt] = lo2;
                f.Schritt2Hi[schritt] = hi2;
                // The value is the first word's low byte plus the low 3 bits of its high byte
                // times 256: lo 0x10 and hi 0x0A give 16 + 512 = 528.
                f.SchrittWert[schritt] = lo1 + 256 * (hi1 & 7);
                f.SchrittWort2[schritt] = lo2 | (hi2 << 8);
            }
            ++schritt;
        }
        if (z.ende)
            break;
        // This is 0 when the record has no steps, because the arrays start zeroed.
        f.ErsterSchrittwert = f.SchrittWert[0];
        QByteArray text;
        for (const QByteArray& zeile : zeilen) {
            if (BeschreibungAusZeile(zeile, nummer, text))
                f.BeschreibungSetzen(text);
        }
        Abschnitte.Fahrauftraege.append(f);
    }
    return z.Schluss();
}

qint64 VykDatDatei::IdEintraegeLesen(const QByteArray& datei, qint64 pos)
{
    const bool version39 = Version39();
    Leser z(datei, pos);
    for (;;) {
        const qint64 start = z.pos;
        const int roh = z.Wort();
        if (sektionsEnde(roh))
            break;
        // In version 3.9 the id is the low 10 bits of the word; ids outside 1..AnzahlIds-1 are
        // read but not stored.
        const int id = version39 ? (roh & 0x3FF) : roh;
        const int laenge = z.Byte();
        z.Wort();
        const int a = z.Wort();
        const int b = z.Wort();
        if (z.ende)
            break;
        if (id >= 1 && id < AnzahlIds) {
            IdEintrag& e = IdEintraege[id];
            e.Id = id;
            e.WertA = a & 0xFFF;
            e.WertB = b & 0xFFF;
            e.NibbleB = (b >> 12) & 0xF;
        }
        // Records are at least 9 bytes: a length of 12 skips 3 bytes after the fields, and a
        // smaller length is taken as 9.
        z.pos = start + std::max(9, laenge);
    }
    return z.Schluss();
}

bool VykDatDatei::BeschreibungAusZeile(const QByteArray& zeile, int nummer, QByteArray& text)
{
    // The line's number, as TextDatei::Zahl reads it, must match. The text lies between the first
    // and second ';', so "12;Bahnhof;x" gives Bahnhof when Zahl gives 12.
    if (TextDatei::Zahl(zeile) != nummer)
        return false;
    const int erstes = zeile.indexOf(';');
    if (erstes < 0)
        return false;
    const int zweites = zeile.indexOf(';', erstes + 1);
    if (zweites < 0)
        return false;
    text = zeile.mid(erstes + 1, zweites - erstes - 1);
    return true;
}

// Returns the first driving order with the number, or nullptr; the pointer points into the loaded
// list.
FahrauftragsEintrag* VykDatDatei::FahrauftragSuchen(int nummer)
{
    for (FahrauftragsEintrag& f : Abschnitte.Fahrauftraege) {
        if (f.Nummer == nummer)
            return &f;
    }
    return nullptr;
}

RoutenEintrag* VykDatDatei::RouteSuchen(int nummer)
{
    for (RoutenEintrag& r : Abschnitte.Routen) {
        if (r.Nummer == nummer)
            return &r;
    }
    return nullptr;
}

// Both points 0 give -1 at once. Otherwise the search tries, in turn: the exact order; the
// reversed order unless nurDieseReihenfolge is set; a route with one end 0 when one point is 0;
// then routes without end points, through their blocks.
int VykDatDatei::FahrstrasseZuEndpunktenSuchen(int punkt1, int punkt2, bool nurDieseReihenfolge) const
{
    if (punkt1 == 0 && punkt2 == 0)
        return -1;
    for (const FahrstrassenEintrag& f : Fahrstrassen) {
        if (f.Nummer > 0 && f.Endpunkt1 == punkt1 && f.Endpunkt2 == punkt2)
            return f.Nummer;
    }
    if (!nurDieseReihenfolge) {
        for (const FahrstrassenEintrag& f : Fahrstrassen) {
            if (f.Nummer > 0 && f.Endpunkt1 == punkt2 && f.Endpunkt2 == punkt1)
                return f.Nummer;
        }
    }
    // This step matches either orientation even when nurDieseReihenfolge is set.
    if (punkt1 == 0 || punkt2 == 0) {
        const int x = punkt1 == 0 ? punkt2 : punkt1;
        for (const FahrstrassenEintrag& f : Fahrstrassen) {
            if (f.Nummer <= 0)
                continue;
            if ((f.Endpunkt1 == x && f.Endpunkt2 == 0) || (f.Endpunkt1 == 0 && f.Endpunkt2 == x))
                return f.Nummer;
        }
    }
    // Routes without end points join the points of their two blocks.
    const QVector<BlockEintrag>& bloecke = Abschnitte.Bloecke;
    auto passt = [&](const BlockEintrag& b, int block) {
        return b.Nummer() == block && (b.Punkt() == punkt1 || b.Punkt() == punkt2);
    };
    for (const FahrstrassenEintrag& f : Fahrstrassen) {
        if (f.Nummer <= 0 || f.Endpunkt1 != 0 || f.Endpunkt2 != 0)
            continue;
        // Block1 is taken at the first block entry with its number and a matching point. Block2
        // must match a different entry, and either point serves for either block.
        int k1 = -1;
        for (int k = 0; k < bloecke.size() && k1 < 0; ++k) {
            if (passt(bloecke[k], f.Block1))
                k1 = k;
        }
        if (k1 < 0)
            continue;
        for (int k = 0; k < bloecke.size(); ++k) {
            if (k != k1 && passt(bloecke[k], f.Block2))
                return f.Nummer;
        }
    }
    return -1;
}

