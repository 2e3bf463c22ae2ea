#ifndef ZELMMOBILTASTENTABELLE_H
#define ZELMMOBILTASTENTABELLE_H

#include "dateien/ZelmMobilTaste.h"

#include <QByteArray>
#include <QString>

class AnlagenName;

// One phone's key table (255 keys) and its file "<layout>_ZelmRemote<n>.txt":
// one line per key, every field followed by ";". The throttle words belong to
// the running app and never reach the file.
class ZelmMobilTastenTabelle
{
public:
    static constexpr int AnzahlTasten = 255;
    static constexpr int StatischeTasten = 10;
    // Columns of the key grid that a line carries after its key number.
    static constexpr int AnzahlFelder = 53;

    ZelmMobilTastenTabelle();
    // Writes the file of tables 1..4.
    ~ZelmMobilTastenTabelle();

    ZelmMobilTastenTabelle(const ZelmMobilTastenTabelle&) = delete;
    ZelmMobilTastenTabelle& operator=(const ZelmMobilTastenTabelle&) = delete;

    int Nummer = 0;
    ZelmMobilTaste Tasten[AnzahlTasten];
    int FahrreglerNr = 0;
    int Wert1 = 0;
    int Wert2 = 0;

    // Where the layout name comes from; without one only the announced DAT
    // name counts.
    const AnlagenName* Namen = nullptr;

    // Reads the file of the current layout; the table is then written under
    // that layout's name until it is read again.
    void Lesen();
    void Speichern();

    // Layout name the table was last read under; empty before the first read.
    QString GelesenUnter() const { return mGelesenUnter; }
    bool IstGelesen() const { return mGelesen; }

    // Keys back to the constructor's values; number and throttle words stay.
    void TastenZuruecksetzen();

    // File content and its parsing, without touching the disk.
    QByteArray Inhalt() const;
    void InhaltAnwenden(const QByteArray& inhalt);
    static QByteArray Zeile(const ZelmMobilTaste& taste, int index);
    static void ZeileAnwenden(ZelmMobilTaste& taste, int index, const QByteArray& zeile);

    QString Endung() const;

private:
    QString mGelesenUnter;
    bool mGelesen = false;
};

#endif
