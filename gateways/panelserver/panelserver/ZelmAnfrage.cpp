/*
 * Decodes the parts of a screen-panel request and applies them to the shared status data. Plane
 * changes go into the extra planes, 10-byte entries become switch commands or route searches, and
 * a text goes to a window callback, the turntable state machine or the command queue. AntwortListe
 * then gives the reply types to write for the request. The functions keep no state of their own.
 * The throttle number that TextVerarbeiten notes is held by the caller, and AntwortListe adds the
 * speed reply only when the caller asks for it.
 */
#include "panelserver/ZelmAnfrage.h"

#include "NetzBefehle.h"
#include "panelserver/PanelVerbindung.h"
#include "panelserver/ZelmAnbindung.h"
#include "turntable/KSRStadeMaschine.h"

#include "state/Befehl.h"
#include "state/Schaltbefehl.h"
#include "files/TextDatei.h"
#include "state/VykDaten.h"
#include "state/ZusatzEbenen.h"

#include <cstring>

namespace {
// Little-endian 16-bit word: bytes 0x34 0x12 give 0x1234.
int wort(const uchar* p)
{
    return p[0] + 256 * p[1];
}

const char* const GeschwindigkeitPrefix = "Geschwindigkeit>";
}

void ZelmAnfrage::EbenenAendern(const uchar* daten, int laenge, ZusatzEbenen& ebenen)
{
    for (int i = 0; i + 4 <= laenge; i += 4) {
        const uchar* e = daten + i;
        // The entry number has 10 bits, the low byte plus the two low bits of the second byte, so
        // 0..1023. For example, e[0]=5 and e[1]=0x01 give 261.
        const int n = e[0] + 256 * (e[1] & 0x03);
        // Numbers beyond the plane size are skipped, not clamped.
        if (n >= ZusatzEbenen::AnzahlEintraege)
            continue;
        // The value is bits 2-5 of the second byte, 0..15.
        const quint8 wert = (e[1] >> 2) & 0x0F;
        // Bit 7 picks one of two groups of five planes, 8..12 or 13..17. In each group the order
        // is sent flag, pending flag, value, mask A, mask B.
        const int basis = (e[1] & 0x80) ? 13 : 8;
        // The change test compares the stored masks before this request ORs its bits in. The sent
        // flag is cleared only when something differed, so an identical repeat leaves it at 1 and
        // mask bits from earlier requests stay set.
        quint8* gesendet = &ebenen.Ebene[basis][n];
        quint8* ansteht = &ebenen.Ebene[basis + 1][n];
        quint8* w = &ebenen.Ebene[basis + 2][n];
        quint8* maskeA = &ebenen.Ebene[basis + 3][n];
        quint8* maskeB = &ebenen.Ebene[basis + 4][n];
        // A request that repeats what is pending is not sent again.
        const bool geaendert = *ansteht != 1 || *w != wert || *maskeA != e[2] || *maskeB != e[3];
        *ansteht = 1;
        *w = wert;
        *maskeA |= e[2];
        *maskeB |= e[3];
        *gesendet = geaendert ? 0 : 1;
    }
}

void ZelmAnfrage::EintraegeVerarbeiten(const uchar* daten, int laenge, qint64 zeit, VykDaten& d)
{
    // Entries are 10 bytes long and bytes 6-9 are not read. A trailing partial entry is ignored.
    for (int i = 0; i + 10 <= laenge; i += 10) {
        const uchar* e = daten + i;
        const int a = wort(e), b = wort(e + 2), art = wort(e + 4);
        // Only kinds 0 and 1 do anything; any other kind is dropped.
        if (art == 0) {
            Schaltbefehl s;
            s.Nummer = a;
            s.Wert = b;
            s.Art = 0;
            s.Zeitstempel = zeit;
            d.Schaltbefehle.append(s);
        } else if (art == 1) {
            // Only a positive search result is queued, as the text "r-"; for example, route 17 is
            // queued as "17-".
            const int r = d.DatDatei.FahrstrasseZuEndpunktenSuchen(a, b, false);
            if (r > 0)
                NetzBefehle::Einreihen(d, QString::asprintf("%d-", r));
        }
    }
}

bool ZelmAnfrage::TextVerarbeiten(const uchar* daten, int laenge, const ZelmAnbindung* a, VykDaten& d,
                                  int& fahrregler)
{
    // The text ends at the first NUL, or at laenge when there is none.
    const void* nul = std::memchr(daten, 0, size_t(laenge));
    const int n = nul ? int(static_cast<const uchar*>(nul) - daten) : laenge;
    // A longer text would reach the control program cut short, as another
    // command; it is not passed on.
    if (n > TextHoechstLaenge)
        return false;
    const QByteArray roh(reinterpret_cast<const char*>(daten), n);

    // This keyword is never queued. Without a link or callback it is simply dropped.
    if (roh == "TOGGLE_GENERALNOTHALT") {
        if (a && a->FernGeneralNothalt)
            a->FernGeneralNothalt();
        return false;
    }
    // PanelBefehl maps the text to a member-function pointer of the state machine. A null result
    // means the text is no turntable keyword, so it falls through to the queue.
    if (const KSRStadeMaschine::Bedienbefehl befehl = KSRStadeMaschine::PanelBefehl(roh)) {
        if (a && a->KSRMaschine)
            (a->KSRMaschine->*befehl)();
        return false;
    }

    bool geschwindigkeit = false;
    // For example, "Geschwindigkeit>12" stores 12 in fahrregler and is still queued as a command
    // below.
    if (roh.startsWith(GeschwindigkeitPrefix)) {
        // No number behind the prefix notes 0: no speed reply follows.
        fahrregler = TextDatei::Zahl(roh.mid(int(std::strlen(GeschwindigkeitPrefix))));
        geschwindigkeit = true;
    }
    // Every text not taken above is queued as Latin-1, speed requests included.
    NetzBefehle::Einreihen(d, QString::fromLatin1(roh));
    return geschwindigkeit;
}

QList<int> ZelmAnfrage::AntwortListe(quint8 typ, const quint8* dateiGesendet, bool geschwindigkeitAntwort)
{
    QList<int> liste;
    // A full refresh first lists the files whose sent flag is 0, in the order DAT, route, driving
    // order, BDA, BTR, and then fifteen fixed status types.
    if (typ == 0x5D || typ == 0x5E) {
        struct Datei {
            int typ;
            int index;
        };
        static const Datei dateien[] = {{0xFB, PanelVerbindung::DateiDat},
                                        {0xF3, PanelVerbindung::DateiRoute},
                                        {0xF5, PanelVerbindung::DateiFahrauftrag},
                                        {0xF9, PanelVerbindung::DateiBda},
                                        {0xF7, PanelVerbindung::DateiBtr}};
        for (const Datei& f : dateien)
            if (dateiGesendet[f.index] == 0)
                liste.append(f.typ);
        liste << 0x7B << 0x77 << 0x79 << 0x7D << 0x7F << 0x89 << 0x8B << 0xCE << 0x83 << 0x8D << 0x64 << 0x65
              << 0x8F << 0x91 << 0x93;
    } else {
        // Any other type asks only for itself.
        liste.append(typ);
    }
    // The speed reply always comes last.
    if (geschwindigkeitAntwort)
        liste.append(0xDD);
    return liste;
}
