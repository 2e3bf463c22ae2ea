/*
 * Builds DAT files for tests as byte arrays. The static helpers encode words low byte first and
 * build single records, which a test puts into Abschnitt[1..20]. Bauen() then ends each section
 * with the word 0xFFFF and joins the sections into three parts, each behind an 80-byte head that
 * holds its Kennung and the length of the body after it. Part 1's body begins with the word 142
 * and the 140-byte header block set through KopfByteSetzen(); parts 2 and 3 begin with the word 2.
 * Bauen() stores where parts 2 and 3 begin in Teil2 and Teil3.
 */
#include "DatBuilder.h"

DatBuilder::DatBuilder(char haupt, char neben, char variante)
    : Haupt(haupt), Neben(neben), Variante(variante), mKopf(140, '\0')
{
    for (int i = 1; i <= 3; ++i)
        Kennung[i] = "Vyk";
}

// Low byte first, and only the low 16 bits are kept: 0x1234 gives 0x34, 0x12.
QByteArray DatBuilder::Wort(int w)
{
    QByteArray b;
    b.append(static_cast<char>(w & 0xFF));
    b.append(static_cast<char>((w >> 8) & 0xFF));
    return b;
}

QByteArray DatBuilder::FahrstrassenSatz(const Fahrstrasse& f)
{
    QByteArray felder;
    felder += Wort(f.endpunkt1);
    felder += Wort(f.endpunkt2);
    felder += Wort(f.wort7);
    for (int w : f.werte)
        felder += Wort(w);
    felder.append(static_cast<char>(f.weichen.size()));
    felder.append(static_cast<char>(f.liste2.size()));
    // The low four bits count the linked entries, so a count above 15 wraps; bit 7 marks the two
    // extra bytes written below.
    felder.append(static_cast<char>((f.verknuepfte.size() & 0x0F) | (f.zusatz ? 0x80 : 0)));
    felder.append(static_cast<char>(f.bloecke.size()));
    felder += Wort(f.block1);
    felder += Wort(f.block2);
    felder.append(static_cast<char>(f.merker));
    for (const QVector<int>* liste : {&f.weichen, &f.liste2, &f.verknuepfte, &f.bloecke}) {
        for (int w : *liste)
            felder += Wort(w);
    }
    if (f.zusatz)
        felder += Wort(0xABCD);
    // The default counts the fields plus the number word and the length byte: with empty lists and
    // no extra bytes that is 21 + 3 = 24. A given length that is too short does not cut the
    // record; one that is too long is padded with 0xEE.
    const int laenge = f.laenge >= 0 ? f.laenge : felder.size() + 3;
    QByteArray satz = Wort(f.nummer);
    satz.append(static_cast<char>(laenge));
    satz += felder;
    while (satz.size() < laenge)
        satz.append('\xEE');
    return satz;
}

QByteArray DatBuilder::WorttabellenSatz(int id, int anzahl, int start)
{
    QByteArray s = Wort(id);
    for (int i = 0; i < anzahl; ++i)
        s += Wort(start + i);
    return s;
}

QByteArray DatBuilder::RoutenSatz(int nummer, const QVector<int>& werte, const QVector<QPair<int, int>>& paare,
                                  int laenge)
{
    QByteArray s = Wort(nummer);
    // Default 10 + 4 per pair: two pairs give 18. Only the first five values are written, and
    // missing ones are written as 0.
    s.append(static_cast<char>(laenge >= 0 ? laenge : 10 + 4 * paare.size()));
    for (int i = 0; i < 5; ++i)
        s += Wort(i < werte.size() ? werte[i] : 0);
    for (const auto& p : paare)
        s += Wort(p.first) + Wort(p.second);
    return s;
}

QByteArray DatBuilder::BlockSatz(int nummer, int punkt, const QVector<int>& melder, int salz)
{
    QByteArray s = Wort(nummer);
    // 81 filler bytes after the two-byte number make 83 bytes. The point then overwrites bytes
    // 4..5, and at most eight detector words overwrite the bytes from 36 on.
    for (int i = 2; i < 83; ++i)
        s.append(static_cast<char>((i + salz) & 0x7F));
    s.replace(4, 2, Wort(punkt));
    for (int i = 0; i < melder.size() && i < 8; ++i)
        s.replace(36 + 2 * i, 2, Wort(melder[i]));
    return s;
}

QByteArray DatBuilder::TextSatz(int kennung, const QByteArray& text)
{
    QByteArray s = Wort(kennung);
    // The text is cut or zero-padded to exactly 15 bytes.
    QByteArray t = text.left(15);
    t.append(QByteArray(15 - t.size(), '\0'));
    s += t;
    for (int i = 0; i < 9; ++i)
        s.append(static_cast<char>(i + 1));
    s += Wort(0x1234) + Wort(0x5678);
    s.append('\x09');
    s += QByteArray(4, '\x77');
    return s;
}

QByteArray DatBuilder::FahrauftragsSatz(int nummer, const QByteArray& kurzname, int wort9, int wort11,
                                        const QVector<QPair<int, int>>& schritte, int laenge)
{
    QByteArray s = Wort(nummer);
    s.append(static_cast<char>(laenge >= 0 ? laenge : 13 + 4 * schritte.size()));
    QByteArray name = kurzname.left(6);
    name.append(QByteArray(6 - name.size(), '\0'));
    s += name;
    s += Wort(wort9) + Wort(wort11);
    for (const auto& p : schritte)
        s += Wort(p.first) + Wort(p.second);
    return s;
}

QByteArray DatBuilder::IdSatz(int idWort, int laenge, int a, int b)
{
    QByteArray s = Wort(idWort);
    s.append(static_cast<char>(laenge));
    s += Wort(0x5555) + Wort(a) + Wort(b);
    while (s.size() < laenge)
        s.append('\x66');
    return s;
}

void DatBuilder::KopfByteSetzen(int offset, quint8 wert)
{
    // The offset counts from the start of the file: 80 head bytes plus the word 142 put the block
    // at 82, so offsets outside 82..221 fall outside mKopf.
    mKopf[offset - 82] = static_cast<char>(wert);
}

QByteArray DatBuilder::Bauen()
{
    const QByteArray ende = Wort(0xFFFF);
    // Spaces, the Kennung at the start and the body length as a word in bytes 78..79.
    auto kopf = [](const QByteArray& kennung, int laenge) {
        QByteArray k(80, ' ');
        k.replace(0, kennung.size(), kennung);
        k.replace(78, 2, Wort(laenge));
        return k;
    };

    QByteArray rumpf1 = Wort(142) + mKopf;
    for (int s = 1; s <= 10; ++s)
        rumpf1 += Abschnitt[s] + ende;
    QByteArray teil1 = kopf(Kennung[1], rumpf1.size());
    // The version characters go into bytes 4, 6 and 43 of part 1's head, which the lambda leaves
    // as spaces.
    teil1[4] = Haupt;
    teil1[6] = Neben;
    teil1[43] = Variante;

    QByteArray rumpf2 = Wort(2);
    for (int s = 11; s <= 19; ++s)
        rumpf2 += Abschnitt[s] + ende;
    QByteArray rumpf3 = Wort(2) + Abschnitt[20] + ende;

    QByteArray datei = teil1 + rumpf1;
    // Teil2 and Teil3 are the offsets of the heads of parts 2 and 3.
    Teil2 = datei.size();
    datei += kopf(Kennung[2], rumpf2.size()) + rumpf2;
    Teil3 = datei.size();
    datei += kopf(Kennung[3], rumpf3.size()) + rumpf3;
    return datei;
}
