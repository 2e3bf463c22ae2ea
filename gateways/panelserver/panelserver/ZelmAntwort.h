#ifndef ZELMANTWORT_H
#define ZELMANTWORT_H

#include <QByteArray>
#include <QtGlobal>

class PanelVerbindung;
class VykDaten;
class ZelmAnbindung;

// The replies to screen panels, built from the status image at the moment
// they are written: [type][L, u16][status bits][h][m][s][extra][0][0]
// [L payload bytes][check byte].
class ZelmAntwort
{
public:
    static constexpr int KSRKonfigurationLaenge = 600;
    static constexpr int KSRStatusLaenge = 7;
    static constexpr int FahrreglerLaenge = 93;

    // Bit 0 link up, 1 general emergency stop, 2 train lost, 3 train too
    // long, 4 short circuit, 5 train stuck, 7 all panels asked to quit.
    static quint8 Statusbits(const ZelmAnbindung* a, const VykDaten& d);

    // A whole reply frame around `nutzdaten`.
    static QByteArray Rahmen(int typ, const QByteArray& nutzdaten, const ZelmAnbindung* a);

    // Payload of a reply type that is not a file. False when the type gets no
    // reply now: no reply form, or a speed reply without a noted speed (the
    // speed reply clears the connection's speed fields).
    static bool Nutzdaten(int typ, PanelVerbindung& v, QByteArray& nutzdaten);

    // The turntable configuration as the panels read it, from a record with
    // the fields of the editor's turntable configuration (tracks 1..48).
    template <class K>
    static QByteArray KSRKonfigurationBytes(const K& k);

private:
    static void Wort(QByteArray& z, int wert);
    static void Ebene(QByteArray& z, const quint8* ebene, int laenge);
    static QByteArray Fahrregler(const VykDaten& d);
    static QByteArray Meldetext(const ZelmAnbindung* a);
    static QByteArray Name(const QString& name);
};

template <class K>
QByteArray ZelmAntwort::KSRKonfigurationBytes(const K& k)
{
    QByteArray z;
    z.reserve(KSRKonfigurationLaenge);
    auto byte = [&z](int w) { z.append(char(w & 0xFF)); };
    Wort(z, k.Block);
    byte(k.RichtungStartP);
    byte(k.RichtungStartM);
    byte(k.SteuertastenAnzeigen);
    byte(k.BuehnentastenAnzeigen);
    Wort(z, k.TastennummerBuehne);
    Wort(z, k.SchalterKehr);
    for (int i = 0; i < 5; ++i)
        byte(k.TextB1[i]);
    for (int i = 0; i < 5; ++i)
        byte(k.TextB2[i]);
    byte(k.DrehbuehneAusblendenPol);
    byte(k.BuehneLeerAuffahrtHaeuschen);
    for (int g = 1; g <= 48; ++g) {
        byte(k.Gleisfreigabe[g]);
        byte(0);
    }
    for (const auto* spalte : {k.GleisSpalteBl, k.GleisSpalteFstr, k.GleisSpalteQSch, k.GleisSpalteBlTa,
                               k.GleisSpalteRel})
        for (int g = 1; g <= 48; ++g)
            Wort(z, spalte[g]);
    byte(k.AbgangsGleiseAusblendenPol);
    byte(k.AbgangsGleiseAusblendenKreis);
    return z;
}

#endif
