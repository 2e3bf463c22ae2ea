#ifndef ZELMMOBILTASTENDIENSTE_H
#define ZELMMOBILTASTENDIENSTE_H

#include "dateien/ZelmMobilTastenTabelle.h"

#include <QByteArray>
#include <QString>

// The phones' key tables as the app server reaches them: keys, commands,
// texts, colours, whether a key's status logic is met by the layout state
// now, and each phone's selected throttle. Table numbers are the phone ids
// 1..4; anything out of range answers a harmless neutral value.
//
// Columns are those of the key grid: 0..4 the key's own fields, then for
// status-logic entry n = 1..8 SL.1 at 6n-1, kind 6n, number 6n+1, state 6n+2,
// colour EIN 6n+3 and colour AUS 6n+4.
class ZelmMobilTastenDienste
{
public:
    static constexpr int AnzahlTabellen = 5;
    static constexpr int StandardIntervall = 1000;

    ZelmMobilTastenDienste();

    // Table 0 belongs to no phone.
    ZelmMobilTastenTabelle Tabellen[AnzahlTabellen];
    // Interval of the key-state packets, ms, one for all phones.
    int Intervall = StandardIntervall;

    // Gives every table its number and name source and reads tables 1..4.
    void AllesLesen(const AnlagenName* namen);
    // When the layout name differs from the one the tables were read under,
    // the tables go to their old files and the new layout's files are read.
    // True when it switched.
    bool AnlagenWechsel();

    int ZelmMobilUpdateZeit() const { return Intervall; }
    void SetzeZelmMobilFahrregler(int tabelle, int wert);
    void SetzeZelmMobilFahrreglerWert1(int tabelle, int wert);
    void SetzeZelmMobilFahrreglerWert2(int tabelle, int wert);
    int ZelmMobilFahrregler(int tabelle) const;
    int ZelmMobilFahrreglerWert1(int tabelle) const;
    int ZelmMobilFahrreglerWert2(int tabelle) const;
    bool StatusLogikDefiniert(int tabelle, int taste, int spalte) const;
    bool TasteHatStatusLogik(int tabelle, int taste) const;
    QByteArray ZelmMobilTextZeile1(int tabelle, int taste) const;
    QByteArray ZelmMobilTextZeile2(int tabelle, int taste) const;
    int StatusLogikNummer(int tabelle, int taste, int spalte) const;
    bool HatAktionsBefehl(int tabelle, int taste) const;
    QString AktionsBefehl(int tabelle, int taste) const;
    int TastenTyp(int tabelle, int taste) const;
    int StatusFarbe(int tabelle, int taste, int spalte) const;

    // Status logic of one entry, addressed by its kind column.
    QString StatusLogikKennungText(int tabelle, int taste, int spalte) const;
    QString StatusLogikWertText(int tabelle, int taste, int spalte) const;
    bool StatusLogikErfuellt(int tabelle, int taste, int spalte) const;

    // The key, or null when table or key is out of range.
    const ZelmMobilTaste* Taste(int tabelle, int taste) const;
    ZelmMobilTaste* Taste(int tabelle, int taste);
    // Entry index 0..7 of a kind column, or -1.
    static int LogikZuSpalte(int spalte);

private:
    const ZelmMobilTastenTabelle* Tabelle(int tabelle) const;
    ZelmMobilTastenTabelle* Tabelle(int tabelle);
    const int* Logik(int tabelle, int taste, int spalte) const;
};

#endif
