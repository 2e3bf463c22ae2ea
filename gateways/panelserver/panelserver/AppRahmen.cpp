/*
 * Builds the frames the panel server sends to a phone app from the layout state and the phone's
 * key table. Each frame builder assembles only its payload and ends in Rahmen(), which writes the
 * header, caps the payload at 255 bytes and appends the XOR check byte through
 * PanelRahmen::PruefsummeApp. Throttle payloads share the four state bytes from Zustand() and the
 * 14-byte names from Name(). Words go out low byte first through Wort().
 */
#include "panelserver/AppRahmen.h"

#include "panelserver/PanelRahmen.h"

#include "dateien/ZelmMobilTaste.h"
#include "dateien/ZelmMobilTastenDienste.h"
#include "dateien/ZelmMobilTastenTabelle.h"
#include "state/FahrreglerEintrag.h"
#include "state/VykDaten.h"

namespace {
// Bit `von` of `wert` moved to bit `nach`.
quint8 Bit(int wert, int von, int nach)
{
    return quint8(((wert >> von) & 1) << nach);
}
} // namespace

quint8 AppRahmen::Status(const VykDaten& d, quint8 testSchalter)
{
    // Only bits 1..4 of the test switches are kept, so bit 0 and bits 5..7 come only from the
    // layout state; testSchalter 0xFF gives 0x1E before the ORs.
    quint8 s = testSchalter & 0x1E;
    if (d.Steuerstatus & 0x80)
        s |= 0x01;
    if (d.SammelStatus.Kurzschluss)
        s |= 0x02;
    if (d.SammelStatus.ZugVerloren)
        s |= 0x04;
    if (d.SammelStatus.ZugZuLang)
        s |= 0x08;
    if (d.SammelStatus.ZugKlemmt)
        s |= 0x10;
    return s;
}

QByteArray AppRahmen::Rahmen(char typ, quint8 status, const QByteArray& nutzdaten)
{
    // Longer payloads are cut without notice, since the length byte holds at most 255.
    const int l = qMin(int(nutzdaten.size()), 255);
    QByteArray r;
    r.reserve(l + 5);
    r.append(typ);
    r.append(char(status));
    r.append('\0');
    r.append(char(l));
    r.append(nutzdaten.constData(), l);
    // The check byte at index l+4 is the XOR of bytes 0..l+3; a 3-byte payload gives an 8-byte
    // frame with the check byte last.
    PanelRahmen::PruefsummeApp(r, l + 4);
    return r;
}

void AppRahmen::Wort(QByteArray& z, int wert)
{
    // 0x1234 goes out as 0x34, 0x12; bits above 15 are lost.
    z.append(char(wert & 0xFF));
    z.append(char((wert >> 8) & 0xFF));
}

QByteArray AppRahmen::Zustand(const FahrreglerEintrag& f, bool liste, const VykDaten& d)
{
    const quint8* s = f.Meldung17;
    const quint8* c = f.Meldung19;
    // Bit 7 of B0 is always set; each other bit is one bit picked from the state or configuration
    // record by Bit().
    const quint8 b0 = 0x80 | Bit(c[1], 6, 6) | Bit(s[2], 2, 5) | Bit(c[1], 3, 4) | Bit(c[2], 7, 3)
                      | Bit(c[1], 2, 2) | Bit(c[2], 6, 1) | Bit(s[2], 1, 0);
    quint8 b1 = Bit(s[4], 1, 5) | Bit(s[3], 4, 4) | Bit(s[3], 3, 3) | Bit(s[3], 0, 2) | Bit(s[3], 1, 1);
    if (liste)
        b1 |= Bit(~s[2], 3, 6);
    if (d.BlockStatusLesen(f.Block2(), 3))
        b1 |= 0x01;
    const quint8 b2 = Bit(s[2], 0, 7) | Bit(s[3], 7, 6) | Bit(s[3], 6, 5) | Bit(c[1], 1, 4) | Bit(c[1], 0, 3)
                      | Bit(c[1], 5, 2) | Bit(s[4], 0, 1) | Bit(s[1], 0, 0);
    // The high nibble comes from bits 2..5 of c[2] and bits 2..3 from bits 4..5 of c[17]. Bits
    // 0..1 are c[2]'s low two bits plus one, wrapping, so 3 becomes 0.
    const quint8 b3 = quint8((((c[2] >> 2) & 0x0F) << 4) | (((c[17] >> 4) & 0x03) << 2) | (((c[2] & 3) + 1) & 3));
    QByteArray z;
    z.append(char(b0));
    z.append(char(b1));
    z.append(char(b2));
    z.append(char(b3));
    return z;
}

QByteArray AppRahmen::Name(const QString& name)
{
    QByteArray n = name.toLatin1();
    // The control program's names come blank-filled; the app marks the
    // unused rest with '-'.
    while (!n.isEmpty() && (n.back() == ' ' || n.back() == '\0'))
        n.chop(1);
    // "BR 01   " becomes "BR 01" and then "BR 01---------"; longer names are cut at 14.
    return n.left(NameLaenge).leftJustified(NameLaenge, '-');
}

QByteArray AppRahmen::TasteKonfiguration(const ZelmMobilTastenDienste* tasten, int handyId, int taste,
                                         quint8 status)
{
    QByteArray z;
    z.reserve(KonfigurationLaenge);
    // Keys go out 1-based: index 0 is sent as 1.
    z.append(char(taste + 1));
    QByteArray zeile1(ZelmMobilTaste::TextZeileLaenge, ' ');
    QByteArray zeile2(ZelmMobilTaste::TextZeileLaenge, ' ');
    quint8 definiert = 0;
    QByteArray farben;
    // Logic n uses the key's entries from 6*n on: the definition at 6n and the two colours at 6n+3
    // and 6n+4. Without a key table every logic is undefined, every colour is 15 and both text
    // lines stay blank.
    for (int n = 1; n <= ZelmMobilTaste::AnzahlLogiken; ++n) {
        if (tasten && tasten->StatusLogikDefiniert(handyId, taste, 6 * n))
            definiert |= quint8(1 << (n - 1));
        farben.append(char(tasten ? tasten->StatusFarbe(handyId, taste, 6 * n + 3) : 15));
        farben.append(char(tasten ? tasten->StatusFarbe(handyId, taste, 6 * n + 4) : 15));
    }
    if (tasten) {
        PanelRahmen::StringInPuffer(zeile1, 0, tasten->ZelmMobilTextZeile1(handyId, taste)
                                                   .left(ZelmMobilTaste::TextZeileLaenge)
                                                   .toStdString());
        PanelRahmen::StringInPuffer(zeile2, 0, tasten->ZelmMobilTextZeile2(handyId, taste)
                                                   .left(ZelmMobilTaste::TextZeileLaenge)
                                                   .toStdString());
    }
    z.append(zeile1);
    z.append(zeile2);
    z.append(char(definiert));
    z.append(farben);
    return Rahmen('D', status, z);
}

QList<QByteArray> AppRahmen::FahrreglerListe(VykDaten& d, quint8 status)
{
    QList<int> nummern;
    // Index 0 is never listed; numbers go out in ascending order.
    for (int nr = 1; nr < VykDaten::AnzahlFahrregler; ++nr)
        if (d.Fahrregler[nr].InBenutzung)
            nummern.append(nr);
    QList<QByteArray> rahmen;
    // Rounded-up division: 7 throttles give 2 frames, with 6 entries and then 1.
    const int anzahl = int((nummern.size() + EintraegeJeListenRahmen - 1) / EintraegeJeListenRahmen);
    for (int k = 1; k <= anzahl; ++k) {
        // The low five bits number the frame and wrap after 31. 0x40 marks the first frame and
        // 0x80 the last, so a lone frame carries 0xC1.
        quint8 kennung = quint8(k & 31);
        if (k == 1)
            kennung |= 0x40;
        if (k == anzahl)
            kennung |= 0x80;
        QByteArray z;
        z.append(char(kennung));
        const int von = (k - 1) * EintraegeJeListenRahmen;
        // Each entry is 2+2+4+4+14+14 = 40 bytes, so six entries plus the id byte make 241, inside
        // the 255-byte cap.
        for (int i = von; i < von + EintraegeJeListenRahmen && i < nummern.size(); ++i) {
            const FahrreglerEintrag& f = d.Fahrregler[nummern.at(i)];
            Wort(z, nummern.at(i));
            Wort(z, f.Block2());
            z.append(Zustand(f, true, d));
            z.append(4, '\0');
            z.append(Name(f.Lokname()));
            z.append(Name(f.Zugname()));
        }
        rahmen.append(Rahmen('T', status, z));
    }
    return rahmen;
}

QByteArray AppRahmen::AngewaehlterFahrregler(int nummer, const FahrreglerEintrag& f, int wert1, int wert2,
                                             const VykDaten& d, quint8 status)
{
    QByteArray z;
    // The payload adds up to 51 bytes: number 2, state 4, zeros 4, blocks 4, five single bytes,
    // two words 4, names 28.
    z.reserve(FahrreglerLaenge);
    Wort(z, nummer);
    z.append(Zustand(f, false, d));
    z.append(4, '\0');
    // The second block goes before the first here.
    Wort(z, f.Block2());
    Wort(z, f.Block1());
    z.append(char(wert1 & 0xFF));
    z.append(char(wert2 & 0xFF));
    z.append(char(f.AuswahlByte() & 0xFF));
    z.append(char(f.Meldung19[10]));
    z.append(char(f.Meldung19[11]));
    Wort(z, f.Fahrauftrag());
    Wort(z, f.Wort16());
    z.append(Name(f.Lokname()));
    z.append(Name(f.Zugname()));
    return Rahmen('I', status, z);
}

QByteArray AppRahmen::Modellzeit(const VykDaten& d, quint8 status)
{
    QByteArray z;
    z.append(char(d.Modellzeit.Sekunde));
    z.append(char(d.Modellzeit.Minute));
    z.append(char(d.Modellzeit.Stunde));
    return Rahmen('H', status, z);
}

QByteArray AppRahmen::TastenZustaende(const ZelmMobilTastenDienste* tasten, int handyId, quint8 status)
{
    QByteArray z;
    // Starting at index 10 means key 11 on the wire; a null key table gives an empty 'E' frame.
    for (int k = ErsteZustandsTaste; tasten && k < ZelmMobilTastenTabelle::AnzahlTasten; ++k) {
        if (!tasten->TasteHatStatusLogik(handyId, k))
            continue;
        // This is checked before appending, so at most 127 pairs (254 bytes) go out and any later
        // keys are left out.
        if (z.size() >= 2 * HoechstTastenZustaende)
            break;
        quint8 bits = 0;
        for (int n = 1; n <= ZelmMobilTaste::AnzahlLogiken; ++n)
            if (tasten->StatusLogikDefiniert(handyId, k, 6 * n) && tasten->StatusLogikErfuellt(handyId, k, 6 * n))
                bits |= quint8(1 << (n - 1));
        z.append(char(k + 1));
        z.append(char(bits));
    }
    return Rahmen('E', status, z);
}
