/*
 * Answers the app server's questions about the phones' key tables. Each query goes through
 * Tabelle, Taste and Logik, which return null for any table, key or column out of range, so the
 * public calls fall back to 0, empty text, false or colour 15. Most status-logic queries take the
 * grid column of an entry's kind (6, 12 .. 48), which LogikZuSpalte turns into the entry index.
 * StatusLogikErfuellt reads the live layout state through VykDatenInstanz.
 */
#include "dateien/ZelmMobilTastenDienste.h"

#include "dateien/AnlagenName.h"

#include "state/VykDaten.h"

ZelmMobilTastenDienste::ZelmMobilTastenDienste() = default;

void ZelmMobilTastenDienste::AllesLesen(const AnlagenName* namen)
{
    // Table 0 gets its number and name source but is never read, so it keeps its constructed keys.
    Tabellen[0].Nummer = 0;
    Tabellen[0].Namen = namen;
    for (int n = 1; n < AnzahlTabellen; ++n) {
        Tabellen[n].Nummer = n;
        Tabellen[n].Namen = namen;
        Tabellen[n].Lesen();
    }
}

bool ZelmMobilTastenDienste::AnlagenWechsel()
{
    // Table 1 stands for all four, because AllesLesen and this method read them in one pass; its
    // read state and layout name tell whether the set must switch.
    ZelmMobilTastenTabelle& erste = Tabellen[1];
    if (!erste.IstGelesen())
        return false;
    const QString name = AnlagenName::NameVon(erste.Namen);
    if (name == erste.GelesenUnter())
        return false;
    for (int n = 1; n < AnzahlTabellen; ++n) {
        // Each table is written under the name it was read under before its keys are reset, so the
        // old layout's file gets the old keys, and a new layout without a file starts from
        // defaults.
        Tabellen[n].Speichern();
        Tabellen[n].TastenZuruecksetzen();
        Tabellen[n].Lesen();
    }
    return true;
}

const ZelmMobilTastenTabelle* ZelmMobilTastenDienste::Tabelle(int tabelle) const
{
    // Table 0 is refused like any out-of-range number, so callers cannot reach it.
    if (tabelle < 1 || tabelle >= AnzahlTabellen)
        return nullptr;
    return &Tabellen[tabelle];
}

ZelmMobilTastenTabelle* ZelmMobilTastenDienste::Tabelle(int tabelle)
{
    if (tabelle < 1 || tabelle >= AnzahlTabellen)
        return nullptr;
    return &Tabellen[tabelle];
}

const ZelmMobilTaste* ZelmMobilTastenDienste::Taste(int tabelle, int taste) const
{
    const ZelmMobilTastenTabelle* t = Tabelle(tabelle);
    if (!t || taste < 0 || taste >= ZelmMobilTastenTabelle::AnzahlTasten)
        return nullptr;
    return &t->Tasten[taste];
}

ZelmMobilTaste* ZelmMobilTastenDienste::Taste(int tabelle, int taste)
{
    ZelmMobilTastenTabelle* t = Tabelle(tabelle);
    if (!t || taste < 0 || taste >= ZelmMobilTastenTabelle::AnzahlTasten)
        return nullptr;
    return &t->Tasten[taste];
}

int ZelmMobilTastenDienste::LogikZuSpalte(int spalte)
{
    // Only kind columns count: 6 gives 0, 12 gives 1, 48 gives 7; 7, 9 or 54 give -1.
    if (spalte < 6 || spalte > 48 || spalte % 6 != 0)
        return -1;
    return spalte / 6 - 1;
}

const int* ZelmMobilTastenDienste::Logik(int tabelle, int taste, int spalte) const
{
    const ZelmMobilTaste* t = Taste(tabelle, taste);
    const int n = LogikZuSpalte(spalte);
    if (!t || n < 0)
        return nullptr;
    return t->StatusLogik[n];
}

void ZelmMobilTastenDienste::SetzeZelmMobilFahrregler(int tabelle, int wert)
{
    if (ZelmMobilTastenTabelle* t = Tabelle(tabelle))
        t->FahrreglerNr = wert;
}

void ZelmMobilTastenDienste::SetzeZelmMobilFahrreglerWert1(int tabelle, int wert)
{
    if (ZelmMobilTastenTabelle* t = Tabelle(tabelle))
        t->Wert1 = wert;
}

void ZelmMobilTastenDienste::SetzeZelmMobilFahrreglerWert2(int tabelle, int wert)
{
    if (ZelmMobilTastenTabelle* t = Tabelle(tabelle))
        t->Wert2 = wert;
}

int ZelmMobilTastenDienste::ZelmMobilFahrregler(int tabelle) const
{
    const ZelmMobilTastenTabelle* t = Tabelle(tabelle);
    return t ? t->FahrreglerNr : 0;
}

int ZelmMobilTastenDienste::ZelmMobilFahrreglerWert1(int tabelle) const
{
    const ZelmMobilTastenTabelle* t = Tabelle(tabelle);
    return t ? t->Wert1 : 0;
}

int ZelmMobilTastenDienste::ZelmMobilFahrreglerWert2(int tabelle) const
{
    const ZelmMobilTastenTabelle* t = Tabelle(tabelle);
    return t ? t->Wert2 : 0;
}

bool ZelmMobilTastenDienste::StatusLogikDefiniert(int tabelle, int taste, int spalte) const
{
    const int* l = Logik(tabelle, taste, spalte);
    return l && l[ZelmMobilTaste::Art] >= 1;
}

bool ZelmMobilTastenDienste::TasteHatStatusLogik(int tabelle, int taste) const
{
    // Tests the kind columns 6, 12 .. 48; an entry counts when its kind is 1 or more.
    for (int n = 1; n <= ZelmMobilTaste::AnzahlLogiken; ++n)
        if (StatusLogikDefiniert(tabelle, taste, 6 * n))
            return true;
    return false;
}

QByteArray ZelmMobilTastenDienste::ZelmMobilTextZeile1(int tabelle, int taste) const
{
    const ZelmMobilTaste* t = Taste(tabelle, taste);
    // The face shows at most 8 bytes, while the key may hold a longer text read from the file.
    return t ? t->TextZeile1.left(ZelmMobilTaste::TextZeileLaenge) : QByteArray();
}

QByteArray ZelmMobilTastenDienste::ZelmMobilTextZeile2(int tabelle, int taste) const
{
    const ZelmMobilTaste* t = Taste(tabelle, taste);
    return t ? t->TextZeile2.left(ZelmMobilTaste::TextZeileLaenge) : QByteArray();
}

int ZelmMobilTastenDienste::StatusLogikNummer(int tabelle, int taste, int spalte) const
{
    const int* l = Logik(tabelle, taste, spalte);
    return l ? l[ZelmMobilTaste::Nummer] : 0;
}

bool ZelmMobilTastenDienste::HatAktionsBefehl(int tabelle, int taste) const
{
    const ZelmMobilTaste* t = Taste(tabelle, taste);
    return t && !t->TBSyntax.isEmpty();
}

QString ZelmMobilTastenDienste::AktionsBefehl(int tabelle, int taste) const
{
    const ZelmMobilTaste* t = Taste(tabelle, taste);
    // Key texts are Latin-1, so each byte of the command becomes one character.
    return t ? QString::fromLatin1(t->TBSyntax) : QString();
}

int ZelmMobilTastenDienste::TastenTyp(int tabelle, int taste) const
{
    const ZelmMobilTaste* t = Taste(tabelle, taste);
    if (!t)
        return 0;
    // Types other than 0 and 1, negative ones included, are reported as 2.
    return (t->TBTyp == 0 || t->TBTyp == 1) ? t->TBTyp : 2;
}

int ZelmMobilTastenDienste::StatusFarbe(int tabelle, int taste, int spalte) const
{
    const ZelmMobilTaste* t = Taste(tabelle, taste);
    // Only colour columns answer. For column 15, rest 3 picks colour EIN, and (15 - 3) / 6 - 1 = 1
    // picks the second entry; column 52, rest 4, gives colour AUS of entry 7. Anything else gives
    // 15, Transparent.
    if (!t || spalte < 9 || spalte > 52)
        return 15;
    const int rest = spalte % 6;
    if (rest != 3 && rest != 4)
        return 15;
    const int n = (spalte - rest) / 6 - 1;
    return t->StatusLogik[n][rest == 3 ? ZelmMobilTaste::FarbeEin : ZelmMobilTaste::FarbeAus];
}

QString ZelmMobilTastenDienste::StatusLogikKennungText(int tabelle, int taste, int spalte) const
{
    const int* l = Logik(tabelle, taste, spalte);
    if (!l)
        return QString();
    // Kinds 1..6 map to the short ids below; kind 0 or any other value gives empty text.
    static const char* const Kennung[] = {"", "bl", "bm", "f", "d", "t", "w"};
    const int art = l[ZelmMobilTaste::Art];
    if (art < 1 || art > 6)
        return QString();
    return QString::fromLatin1(Kennung[art]);
}

QString ZelmMobilTastenDienste::StatusLogikWertText(int tabelle, int taste, int spalte) const
{
    const int* l = Logik(tabelle, taste, spalte);
    return l ? QString::number(l[ZelmMobilTaste::Zustand]) : QString();
}

bool ZelmMobilTastenDienste::StatusLogikErfuellt(int tabelle, int taste, int spalte) const
{
    const int* l = Logik(tabelle, taste, spalte);
    // Without the layout state, no entry is met.
    if (!l || !VykDatenInstanz)
        return false;
    const QString w = StatusLogikWertText(tabelle, taste, spalte);
    const QString k = StatusLogikKennungText(tabelle, taste, spalte);
    const int n = l[ZelmMobilTaste::Nummer];
    const VykDaten& d = *VykDatenInstanz;
    // Only the state's first character counts: 12 acts as 1, a negative
    // state is never met.
    const QChar erstes = w.isEmpty() ? QChar() : w.at(0);
    // A kind matching none of the ids leaves s at 0, so such an entry is met when its state starts
    // with 0.
    int s = 0;
    if (k == QLatin1String("d")) {
        s = d.LedLesen(n) ? 1 : 0;
    } else if (k == QLatin1String("bl")) {
        s = d.BlockStatusLesen(n, 1);
    } else if (k == QLatin1String("bm")) {
        s = d.BelegtmelderLesen(n);
    } else if (k == QLatin1String("f")) {
        s = d.FahrstrasseLesen(n);
    } else if (k == QLatin1String("w")) {
        // Position, locked and interlocked are tested apart.
        if (erstes == QLatin1Char('1') || erstes == QLatin1Char('2'))
            s = d.WeicheLesen(n, 6, false);
        else if (erstes == QLatin1Char('3'))
            return d.WeicheLesen(n, 4, false) != 0;
        else if (erstes == QLatin1Char('4'))
            return d.WeicheLesen(n, 5, false) != 0;
        else
            return false;
    } else if (k == QLatin1String("t")) {
        s = d.TasterLesen(n);
    }
    // The state's first character is compared with the digit of s: state 1 and a detector read as
    // 1 give '1' == '1'. A reading outside 0..9 matches no state.
    return erstes.unicode() == char16_t(48 + s);
}
