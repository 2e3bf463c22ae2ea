/*
 * Turns a queued command text into an MQTT publication, a frame built by
 * VykRahmen::EinfacherRahmen, or a refusal. Umsetzen tests the prefixes in a fixed order and hands
 * name commands to Name, which packs a number, three flag bits and a seven-byte name. Each path
 * checks MaxTextLaenge before building anything. Abgelehnt and Gebaut fill the Ergebnis, which the
 * caller reads by its art.
 */
#include "protocol/BefehlsTextRahmen.h"

#include "files/TextDatei.h"
#include "protocol/VykRahmen.h"

namespace {

const QByteArray MqttPrefix("MQTTPUB>");
const QByteArray AktionPrefix("AktionBefehl>");
const QByteArray GeschwindigkeitPrefix("Geschwindigkeit>");
const QByteArray NamenPrefixe[4] = {"Lokname1_7>", "Lokname8_14>", "Zugname1_7>", "Zugname8_14>"};

// A decimal number (C atoi rules) starting at `stelle`; 0 past the end.
int ZahlAb(const QByteArray& text, qsizetype stelle)
{
    // This test also keeps the pointer off the array's end when a prefix ends the text.
    if (stelle < 0 || stelle >= text.size())
        return 0;
    return TextDatei::Zahl(text.constData() + stelle);
}

BefehlsTextRahmen::Ergebnis Abgelehnt(quint8 typ)
{
    BefehlsTextRahmen::Ergebnis e;
    e.art = BefehlsTextRahmen::ZuLang;
    e.typ = typ;
    return e;
}

BefehlsTextRahmen::Ergebnis Gebaut(quint8 typ, const QByteArray& daten)
{
    BefehlsTextRahmen::Ergebnis e;
    e.art = BefehlsTextRahmen::Rahmen;
    e.typ = typ;
    e.rahmen = VykRahmen::EinfacherRahmen(typ, daten);
    return e;
}

} // namespace

BefehlsTextRahmen::Ergebnis BefehlsTextRahmen::Umsetzen(const QString& text)
{
    // Characters outside Latin-1 become '?' here.
    const QByteArray t = text.toLatin1();

    // The topic starts right behind the prefix, so the prefix only counts at
    // the start: anywhere else it would publish part of some other command.
    if (t.startsWith(MqttPrefix)) {
        // The search for '=' starts behind the prefix. For example, "MQTTPUB>a/b=1" gives the
        // topic "a/b" and the message "1"; without any '=', the whole rest is the topic and the
        // message is empty.
        const qsizetype gleich = t.indexOf('=', MqttPrefix.size());
        const QByteArray thema = gleich < 0 ? t.mid(MqttPrefix.size())
                                            : t.mid(MqttPrefix.size(), gleich - MqttPrefix.size());
        const QByteArray nachricht = gleich < 0 ? QByteArray() : t.mid(gleich + 1);
        if (thema.size() > MaxTextLaenge || nachricht.size() > MaxTextLaenge)
            return Abgelehnt(0);
        Ergebnis e;
        e.art = Mqtt;
        e.typ = 0;
        e.thema = QString::fromLatin1(thema);
        e.nachricht = QString::fromLatin1(nachricht);
        return e;
    }

    if (t.contains(AktionPrefix)) {
        // Takes everything after the first 13 bytes, which is the prefix's length, counted from
        // the start of the text.
        const QByteArray daten = t.mid(AktionPrefix.size());
        if (daten.size() > MaxTextLaenge)
            return Abgelehnt(TypAktion);
        return Gebaut(TypAktion, daten);
    }

    const qsizetype geschwindigkeit = t.indexOf(GeschwindigkeitPrefix);
    if (geschwindigkeit >= 0) {
        // Here the whole text, not just the number, is held against the limit.
        if (t.size() > MaxTextLaenge)
            return Abgelehnt(TypGeschwindigkeit);
        // Only bits 0-9 of the speed are kept: 700 (0x2BC) gives the bytes 0xBC and 0x02.
        const int v = ZahlAb(t, geschwindigkeit + GeschwindigkeitPrefix.size());
        QByteArray daten;
        daten.append(char(v & 0xFF));
        daten.append(char((v >> 8) & 0x03));
        return Gebaut(TypGeschwindigkeit, daten);
    }

    // Any of the four name prefixes, anywhere in the text, sends it to Name.
    for (const QByteArray& p : NamenPrefixe) {
        if (t.contains(p))
            return Name(t);
    }

    if (t.size() > MaxTextLaenge)
        return Abgelehnt(TypText);
    return Gebaut(TypText, t);
}

BefehlsTextRahmen::Ergebnis BefehlsTextRahmen::Name(const QByteArray& t)
{
    if (t.size() > MaxTextLaenge)
        return Abgelehnt(TypName);

    int nummer = 0;
    // The number is read only when ">>" occurs. It is taken behind the first prefix, in table
    // order, that the text contains.
    if (t.contains(">>")) {
        for (const QByteArray& p : NamenPrefixe) {
            const qsizetype stelle = t.indexOf(p);
            if (stelle >= 0) {
                nummer = ZahlAb(t, stelle + p.size());
                break;
            }
        }
    }

    // Only "0" and "1" are meant; any other non-zero flag counts as 1 so it
    // cannot spill into the neighbouring bits.
    int flagge = 0;
    QByteArray namensteil;
    const qsizetype drei = t.indexOf(">>>");
    if (drei >= 0) {
        // The flag is read behind the first ">>", which in "Lokname1_7>12>>1>>>Anna" is the one
        // right after the number.
        flagge = ZahlAb(t, t.indexOf(">>") + 2) != 0 ? 1 : 0;
        namensteil = t.mid(drei + 3);
    }

    // haelfte is set by either of the two "8_14" prefixes, and zug by either of the two "Zugname"
    // prefixes.
    const int haelfte = (t.contains(NamenPrefixe[1]) || t.contains(NamenPrefixe[3])) ? 1 : 0;
    const int zug = (t.contains(NamenPrefixe[2]) || t.contains(NamenPrefixe[3])) ? 1 : 0;

    QByteArray daten;
    daten.append(char(nummer & 0xFF));
    // Number bits 8-9 go in bits 0-1, haelfte in bit 5, flagge in bit 6 and zug in bit 7. For
    // example, "Zugname8_14>300>>1>>>X" gives the bytes 0x2C and 0xE1.
    daten.append(char(((nummer >> 8) & 0x03) | (haelfte << 5) | (flagge << 6) | (zug << 7)));
    // The name is taken like a C string: up to its first zero byte.
    const qsizetype null = namensteil.indexOf('\0');
    if (null >= 0)
        namensteil.truncate(null);
    namensteil = namensteil.left(7);
    // Pads with zeros to exactly seven bytes, so the frame data are always nine bytes.
    namensteil.append(QByteArray(7 - namensteil.size(), '\0'));
    daten.append(namensteil);
    return Gebaut(TypName, daten);
}
