/*
 * Builds reply frames for screen panels from the global status image VykDatenInstanz. Nutzdaten
 * picks a payload by reply type. Rahmen wraps the payload in a header carrying type, length,
 * status bits and model time, and lets PanelRahmen add the check byte. Two types change state
 * while they are built: the message-text reply marks the text it takes as sent, and the speed
 * reply clears the connection's speed fields. Each of them therefore goes out once per event.
 */
#include "panelserver/ZelmAntwort.h"

#include "panelserver/PanelRahmen.h"
#include "panelserver/PanelVerbindung.h"
#include "panelserver/ZelmAnbindung.h"

#include "state/VykDaten.h"

#include <cstring>

// A bit is set only when its source is set; a missing link or callback counts as unset. Bit 6 is
// never set, and bit 1 mirrors bit 7 of Steuerstatus.
quint8 ZelmAntwort::Statusbits(const ZelmAnbindung* a, const VykDaten& d)
{
    quint8 s = 0;
    if (a && a->VerbindungOK && a->VerbindungOK())
        s |= 0x01;
    if (d.Steuerstatus & 0x80)
        s |= 0x02;
    if (d.SammelStatus.ZugVerloren)
        s |= 0x04;
    if (d.SammelStatus.ZugZuLang)
        s |= 0x08;
    if (d.SammelStatus.Kurzschluss)
        s |= 0x10;
    if (d.SammelStatus.ZugKlemmt)
        s |= 0x20;
    if (a && a->AlleZelmBeenden && a->AlleZelmBeenden())
        s |= 0x80;
    return s;
}

QByteArray ZelmAntwort::Rahmen(int typ, const QByteArray& nutzdaten, const ZelmAnbindung* a)
{
    // VykDatenInstanz must be set before any reply is built.
    const VykDaten& d = *VykDatenInstanz;
    const int l = int(nutzdaten.size());
    const QTime& zeit = d.Modellzeit.Zeit;
    QByteArray r(PanelRahmen::AntwortKopfLaenge, '\0');
    r[0] = char(typ);
    // The length goes little-endian; for example, 300 payload bytes give 0x2C 0x01.
    r[1] = char(l & 0xFF);
    r[2] = char((l >> 8) & 0xFF);
    r[3] = char(Statusbits(a, d));
    // An invalid model time goes out as 0:00:00, but the extra byte is still sent.
    r[4] = char(zeit.isValid() ? zeit.hour() : 0);
    r[5] = char(zeit.isValid() ? zeit.minute() : 0);
    r[6] = char(zeit.isValid() ? zeit.second() : 0);
    r[7] = char(d.Modellzeit.Zusatzbyte);
    r.append(nutzdaten);
    // The check covers the header and the payload, L plus header-length bytes.
    PanelRahmen::PruefsummeZelm(r, l + PanelRahmen::AntwortKopfLaenge);
    return r;
}

void ZelmAntwort::Wort(QByteArray& z, int wert)
{
    z.append(char(wert & 0xFF));
    z.append(char((wert >> 8) & 0xFF));
}

// Each plane goes out as its length word followed by its bytes.
void ZelmAntwort::Ebene(QByteArray& z, const quint8* ebene, int laenge)
{
    Wort(z, laenge);
    z.append(reinterpret_cast<const char*>(ebene), laenge);
}

QByteArray ZelmAntwort::Name(const QString& name)
{
    // Names are cut or space-padded to exactly 30 bytes.
    QByteArray n = name.toLatin1().left(30);
    return n.leftJustified(30, ' ');
}

QByteArray ZelmAntwort::Fahrregler(const VykDaten& d)
{
    QByteArray z;
    // Throttle 0 is skipped, as are throttles not in use. Each sent entry is 2+8+23+30+30 = 93
    // bytes, which matches FahrreglerLaenge. Byte 0 of both messages is left out.
    for (int nr = 1; nr < VykDaten::AnzahlFahrregler; ++nr) {
        const FahrreglerEintrag& f = d.Fahrregler[nr];
        if (!f.InBenutzung)
            continue;
        Wort(z, nr);
        z.append(reinterpret_cast<const char*>(f.Meldung17 + 1), 8);
        z.append(reinterpret_cast<const char*>(f.Meldung19 + 1), 23);
        z.append(Name(f.Lokname()));
        z.append(Name(f.Zugname()));
    }
    return z;
}

QByteArray ZelmAntwort::Meldetext(const ZelmAnbindung* a)
{
    QByteArray z;
    // Without a link or a text list the payload is empty.
    if (!a || !a->Meldetexte)
        return z;
    // Only the first unsent text goes out per reply; later texts wait for later requests.
    for (::Meldetext& m : *a->Meldetexte) {
        if (m.Gesendet == 1)
            continue;
        // Each text reaches one panel only.
        m.Gesendet = 1;
        // At most 255 lines are sent, each text is cut at 255 bytes, and the number goes as its
        // low 16 bits.
        const int zeilen = qMin<int>(int(m.Zeilen.size()), 255);
        Wort(z, int(m.Nummer & 0xFFFF));
        z.append(char(zeilen));
        for (int i = 0; i < zeilen; ++i) {
            const MeldetextZeile& zeile = m.Zeilen[size_t(i)];
            const int n = qMin<int>(int(zeile.Text.size()), 255);
            z.append(char(zeile.Farbe & 0xFF));
            z.append(char(n));
            z.append(zeile.Text.data(), n);
        }
        break;
    }
    return z;
}

bool ZelmAntwort::Nutzdaten(int typ, PanelVerbindung& v, QByteArray& z)
{
    const VykDaten& d = *VykDatenInstanz;
    const ZelmAnbindung* a = v.Anbindung;
    z.clear();
    switch (typ) {
    case 0x64:
        if (a && a->KSRKonfiguration)
            z = a->KSRKonfiguration();
        // The payload is cut or NUL-padded to 600 bytes, so a missing callback yields 600 zero
        // bytes. The status reply below does the same with 7 bytes.
        z = z.left(KSRKonfigurationLaenge).leftJustified(KSRKonfigurationLaenge, '\0');
        return true;
    case 0x65:
        if (a && a->KSRStatus)
            z = a->KSRStatus();
        z = z.left(KSRStatusLaenge).leftJustified(KSRStatusLaenge, '\0');
        return true;
    case 0x76: case 0x77: {
        const VykDaten::Bloecke& b = d.BlockFlags;
        // Eight planes of 128 bytes, each preceded by its length word.
        for (const quint8* e : {b.Belegt, b.Kurzschluss, b.MBelegt, b.ZugVerloren, b.ZugZuLang, b.ZugKlemmt,
                                b.Fahrstr, b.FahrstrRF})
            Ebene(z, e, 128);
        return true;
    }
    case 0x78: case 0x79:
        Ebene(z, d.Belegtmelder, sizeof d.Belegtmelder);
        return true;
    case 0x7A: case 0x7B:
        for (const auto& bank : d.LedBank)
            Ebene(z, bank, sizeof bank);
        return true;
    case 0x7C: case 0x7D:
        for (const auto& feld : d.Weichen)
            Ebene(z, feld, sizeof feld);
        return true;
    case 0x7E: case 0x7F:
        z = Fahrregler(d);
        return true;
    case 0x80: case 0x81:
        z.append(char(d.Modellzeit.Stunde));
        z.append(char(d.Modellzeit.Minute));
        z.append(char(d.Modellzeit.Sekunde));
        z.append(char(d.Modellzeit.Zusatzbyte));
        return true;
    case 0x82: case 0x83:
        z = Meldetext(a);
        return true;
    case 0x86: case 0x87:
        z.append(char(d.Steuerstatus));
        return true;
    case 0x88: case 0x89:
        // Route r sets bit r%8 of byte r/8, so 1024 routes fit in 128 bytes. For example, route 10
        // sets bit 2 of byte 1.
        z.fill('\0', 128);
        for (int r = 0; r < 1024; ++r)
            if (d.Fahrstrasse[r])
                z[r / 8] = char(quint8(z[r / 8]) | (1 << (r % 8)));
        return true;
    case 0x8A: case 0x8B:
        Ebene(z, d.Taster, sizeof d.Taster);
        return true;
    case 0x8C: case 0x8D:
        z.append(char(d.BildschirmFahrregler[0]));
        z.append(char(d.BildschirmFahrregler[1]));
        z.append(char(d.BildschirmIst));
        z.append(char(d.BildschirmSoll));
        return true;
    case 0x8E: case 0x8F:
        // Slots 1..12 are sent and slot 0 is not. Each slot is 11 bytes: 6 data bytes, Wert1
        // little-endian, the low byte of Kennung, then Wert2 little-endian.
        for (int art = 1; art <= 12; ++art) {
            const VykDaten::StatusmeldungSlot& s = d.Statusmeldung[art];
            z.append(reinterpret_cast<const char*>(s.Daten), 6);
            z.append(char(s.Wert1 & 0xFF));
            z.append(char((s.Wert1 >> 8) & 0xFF));
            z.append(char(s.Kennung & 0xFF));
            z.append(char(s.Wert2 & 0xFF));
            z.append(char((s.Wert2 >> 8) & 0xFF));
        }
        return true;
    case 0x90: case 0x91:
        // Each double goes out as its 8 raw bytes, least significant first.
        for (double w : d.MqttDouble) {
            quint64 bits;
            std::memcpy(&bits, &w, sizeof bits);
            for (int i = 0; i < 8; ++i)
                z.append(char((bits >> (8 * i)) & 0xFF));
        }
        return true;
    case 0x92: case 0x93:
        for (const auto& text : d.MqttText)
            z.append(text, sizeof text);
        return true;
    case 0xCD: case 0xCE:
        // Only planes 0..7 are sent; the planes EbenenAendern keeps from 8 upward stay out.
        for (int e = 0; e < 8; ++e)
            z.append(reinterpret_cast<const char*>(d.ZusatzEbenen.Ebene[e]), ZusatzEbenen::AnzahlEintraege);
        return true;
    case 0xDC: case 0xDD:
        // Nothing is sent unless a speed reply is pending and a throttle is noted. The throttle
        // goes as 10 bits, so 300 becomes 0x2C then 0x01.
        if (v.GeschwindigkeitAntwort == 0 || v.GeschwindigkeitFahrregler <= 0)
            return false;
        z.append(char(v.GeschwindigkeitFahrregler & 0xFF));
        z.append(char((v.GeschwindigkeitFahrregler >> 8) & 0x03));
        z.append(char(v.GeschwindigkeitWert1 & 0xFF));
        z.append(char(v.GeschwindigkeitWert2 & 0xFF));
        // The fields are cleared so that the reply goes out only once.
        v.GeschwindigkeitFahrregler = v.GeschwindigkeitWert1 = v.GeschwindigkeitWert2 = 0;
        v.GeschwindigkeitAntwort = 0;
        return true;
    // Types without a case, the file types among them, give false.
    default:
        return false;
    }
}
