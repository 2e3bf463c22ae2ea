/*
 * Turns app request frames into command texts queued through NetzBefehle, so a full queue drops
 * them without notice. The handlers share the per-handy throttle number kept by
 * ZelmMobilTastenDienste: FahrreglerAnwaehlen and TasteBetaetigen set it, and Steuern,
 * TasteBetaetigen and Aktionsbefehl read it. SteuerTexte compares requested mode bits against the
 * throttle's stored messages and emits a mode text only where they differ.
 */
#include "panelserver/AppAnfrage.h"

#include "NetzBefehle.h"
#include "panelserver/PanelRahmen.h"

#include "dateien/ZelmMobilTastenDienste.h"
#include "state/Befehl.h"
#include "state/FahrreglerEintrag.h"
#include "state/VykDaten.h"

#include <climits>

// k counts from the first payload byte. Any k at or past the length byte rahmen[2], or past the
// end of a short frame, reads as 0; e.g. with length 2, Byte(r, 2) is 0 even when the frame is
// longer.
int AppAnfrage::Byte(const QByteArray& rahmen, int k)
{
    if (rahmen.size() < PanelRahmen::AppKopfLaenge || k < 0)
        return 0;
    const int l = quint8(rahmen[2]);
    const int pos = PanelRahmen::AppKopfLaenge + k;
    if (k >= l || pos >= rahmen.size())
        return 0;
    return quint8(rahmen[pos]);
}

const char* AppAnfrage::Protokolltext(quint8 typ)
{
    switch (typ) {
    case '@': return "von APP Datenpaket APPKOM_APP_MANAGER_ANFORDERUNG_DATENVERBINDUNG Verarbeitung";
    case 'C': return "von APP Datenpaket APPKOM_APP_MANAGER_ANFORDERUNG_KONFIGURATION Verarbeitung";
    case 'Q': return "von APP Datenpaket APPKOM_APP_MANAGER_ANWAHL_FAHRREGLER Verarbeitung";
    case 'R': return "von APP Datenpaket APPKOM_APP_MANAGER_STEUERN_AKTUELLER_FAHRREGLER Verarbeitung";
    case 'S': return "von APP Datenpaket APPKOM_APP_MANAGER_TASTENBETAETIGUNG Verarbeitung";
    case 'U': return "von APP Datenpaket APPKOM_APP_MANAGER_ALLGEMEINER_STEUERBEFEHL Verarbeitung";
    case 'V': return "von APP Datenpaket APPKOM_APP_MANAGER_AKTIONSBEFEHL Verarbeitung";
    default: return "von APP Datenpaket Verarbeitung noch nicht implementiert";
    }
}

void AppAnfrage::Einreihen(VykDaten& d, const QString& text)
{
    // The result is ignored: a dropped text is only counted there.
    NetzBefehle::Einreihen(d, text);
}

// Reads ASCII digits from von until the first other character and stops before an overflow; no
// digits gives 0. E.g. Zahl("f12x", 1) is 12.
int AppAnfrage::Zahl(const QString& text, int von)
{
    int n = 0;
    for (int i = von; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        const int ziffer = text.at(i).unicode() - '0';
        if (n > (INT_MAX - ziffer) / 10)
            break;
        n = 10 * n + ziffer;
    }
    return n;
}

void AppAnfrage::FahrreglerAnwaehlen(const QByteArray& rahmen, int handyId, ZelmMobilTastenDienste* tasten)
{
    if (tasten)
        tasten->SetzeZelmMobilFahrregler(handyId, Byte(rahmen, 0) + 256 * Byte(rahmen, 1));
}

bool AppAnfrage::Steuern(const QByteArray& rahmen, int handyId, const ZelmMobilTastenDienste* tasten, VykDaten& d)
{
    // A throttle number of 0, or one without an entry, queues nothing and returns false.
    const int f = tasten ? tasten->ZelmMobilFahrregler(handyId) : 0;
    const FahrreglerEintrag* r = f != 0 ? d.FahrreglerHolen(f) : nullptr;
    if (!r)
        return false;
    for (const QString& t : SteuerTexte(f, *r, Byte(rahmen, 0), Byte(rahmen, 1), Byte(rahmen, 2), Byte(rahmen, 3)))
        Einreihen(d, t);
    return true;
}

QStringList AppAnfrage::SteuerTexte(int nummer, const FahrreglerEintrag& r, int modus, int auftrag,
                                    int geschwindigkeit, int stufe)
{
    const QString vor = QString::asprintf("%sf%d,", Aktion, nummer);
    const int s2 = r.Meldung17[2];
    const int c1 = r.Meldung19[1];
    const int c2 = r.Meldung19[2];
    auto bit = [](int wert, int n) { return ((wert >> n) & 1) != 0; };

    QStringList texte;
    // Bit 0 of modus is compared with bit 1 of Meldung17[2]; when they differ, "-" is queued.
    if (bit(modus, 0) != bit(s2, 1))
        texte << vor + QLatin1String("-");
    // Mode bit, record bit, and the text that switches the mode on or off.
    struct Modus {
        int modusBit;
        int wert;
        int wertBit;
        const char* name;
    };
    // E.g. modus bit 1 set while bit 6 of Meldung19[2] is clear gives "hf1"; the reverse gives
    // "hf0".
    const Modus modi[] = {{1, c2, 6, "hf"}, {2, c1, 2, "rf"}, {3, c2, 7, "hg"}, {4, c1, 3, "hs"}};
    for (const Modus& m : modi) {
        const bool soll = bit(modus, m.modusBit);
        if (soll != bit(m.wert, m.wertBit))
            texte << vor + QLatin1String(m.name) + QLatin1Char(soll ? '1' : '0');
    }
    if (bit(modus, 7))
        texte << vor + QLatin1String("?");

    const char* auftraege[] = {"fa0", "v0", "r0", "ab"};
    for (int i = 0; i < 4; ++i)
        if (bit(auftrag, i))
            texte << vor + QLatin1String(auftraege[i]);
    // Bit 4 always adds "x"; bit 5 adds it only when bit 2 of Meldung17[2] is set, and bit 6 only
    // when that bit is clear.
    const bool vorwaerts = bit(s2, 2);
    if (bit(auftrag, 4) || (bit(auftrag, 5) && vorwaerts) || (bit(auftrag, 6) && !vorwaerts))
        texte << vor + QLatin1String("x");

    const struct {
        int bit;
        const char* text;
    } stufen[] = {{0, "go"}, {1, "gh"}, {2, "gH"}, {3, "gs"}, {6, "G-"}, {7, "G+"}};
    // Only the first set speed bit, checked in the order 0, 1, 2, 3, 6, 7, gives a text and ends
    // the list. With none of them set, stufe is sent as "g" plus its number, e.g. "g14".
    for (const auto& s : stufen) {
        if (bit(geschwindigkeit, s.bit)) {
            texte << vor + QLatin1String(s.text);
            return texte;
        }
    }
    texte << vor + QLatin1Char('g') + QString::number(stufe);
    return texte;
}

void AppAnfrage::TasteBetaetigen(const QByteArray& rahmen, int handyId, ZelmMobilTastenDienste* tasten, VykDaten& d)
{
    const int k = Byte(rahmen, 1) - 1;
    const int typ = tasten ? tasten->TastenTyp(handyId, k) : 0;
    const QString befehl = tasten ? tasten->AktionsBefehl(handyId, k) : QString();
    // Parts are separated by '#'. Type 0 queues each part as it stands; any type other than 0 and
    // 1 also splits each part at '>'.
    const QStringList teile = befehl.split(QLatin1Char('#'));

    if (typ == 0) {
        for (const QString& t : teile)
            Einreihen(d, t);
        return;
    }
    if (typ != 1) {
        for (const QString& t : teile)
            for (const QString& stueck : t.split(QLatin1Char('>')))
                Einreihen(d, stueck);
        return;
    }

    // A selection made by one part counts from the next key press on.
    const int f = tasten->ZelmMobilFahrregler(handyId);
    for (const QString& ganz : teile) {
        const QString c = ganz.left(TeilHoechstLaenge);
        const QChar erstes = c.isEmpty() ? QChar() : c.at(0);
        // A part not starting with f or F is queued after Aktion and "F,", with no throttle
        // number.
        if (erstes != QLatin1Char('f') && erstes != QLatin1Char('F')) {
            Einreihen(d, QString::asprintf("%sF,", Aktion) + c);
            continue;
        }
        const QChar zweites = c.size() > 1 ? c.at(1) : QChar();
        const QChar drittes = c.size() > 2 ? c.at(2) : QChar();
        auto ziffer = [](QChar z) { return z >= QLatin1Char('0') && z <= QLatin1Char('9'); };
        // E.g. "f12" selects throttle 12; "f.0" releases the current throttle and sets 0; "f.7"
        // selects the throttle found for block 7; "f.x…" sends the rest to the current throttle;
        // "f1.2" falls to the last branch.
        if (ziffer(zweites) && c.indexOf(QLatin1Char('.'), 1) < 0) {
            tasten->SetzeZelmMobilFahrregler(handyId, Zahl(c, 1));
        } else if (zweites == QLatin1Char('.') && drittes == QLatin1Char('0')) {
            Einreihen(d, QString::asprintf("%sF%d.0", Aktion, f));
            tasten->SetzeZelmMobilFahrregler(handyId, 0);
        } else if (zweites == QLatin1Char('.') && ziffer(drittes)) {
            tasten->SetzeZelmMobilFahrregler(handyId, d.FahrreglerZuBlockSuchen(Zahl(c, 2)));
        } else if (zweites == QLatin1Char('.')) {
            Einreihen(d, QString::asprintf("%sF%d,", Aktion, f) + c.mid(2));
        } else {
            Einreihen(d, QLatin1String(Aktion) + c);
        }
    }
}

bool AppAnfrage::GeneralNothalt(const QByteArray& rahmen)
{
    // A frame without payload gives false.
    return (Byte(rahmen, 0) & 0x01) != 0;
}

void AppAnfrage::Aktionsbefehl(const QByteArray& rahmen, int handyId, const ZelmMobilTastenDienste* tasten,
                               VykDaten& d)
{
    const int f = tasten ? tasten->ZelmMobilFahrregler(handyId) : 0;
    if (f == 0)
        return;
    // The text length is the length byte, cut to the bytes the frame really has; a frame shorter
    // than the header gives an empty text.
    const int l = qMin(int(quint8(rahmen.size() > 2 ? rahmen[2] : 0)),
                       int(rahmen.size()) - PanelRahmen::AppKopfLaenge);
    QByteArray text = rahmen.mid(PanelRahmen::AppKopfLaenge, qMax(l, 0));
    // Like every text command: it ends at a NUL byte.
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    Einreihen(d, QString::asprintf("%sF%d,", Aktion, f) + QString::fromLatin1(text));
}
