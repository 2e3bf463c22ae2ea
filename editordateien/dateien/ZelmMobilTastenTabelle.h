#ifndef ZELMMOBILTASTENTABELLE_H
#define ZELMMOBILTASTENTABELLE_H

#include "dateien/ZelmMobilTaste.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class AnlagenName;

// One phone's key table (255 keys) and its file "<layout>_ZelmRemote<n>.txt":
// one line per key, every field followed by ";". The throttle words belong to
// the running app and never reach the file.
//
// The reader keeps every field as the file holds it; the editor holds the
// texts to its field lengths only when a key is loaded into it. A line the
// reader would not take (over 999 characters) is never written: such a key
// goes to the file with its description, then its text lines, cut to the
// editor's lengths, and, where that is not enough, without its command,
// which is then reported. The key in memory stays whole.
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
    // `ohneBefehl` collects the indexes of the keys written without their
    // command.
    QByteArray Inhalt(QList<int>* ohneBefehl = nullptr) const;
    void InhaltAnwenden(const QByteArray& inhalt);
    // The key's line, cut as above when it would be too long to read;
    // `ohneBefehl` tells whether the command had to be left out.
    static QByteArray Zeile(const ZelmMobilTaste& taste, int index, bool* ohneBefehl = nullptr);
    static void ZeileAnwenden(ZelmMobilTaste& taste, int index, const QByteArray& zeile);

    QString Endung() const;

    // Where a write reports a command it could not keep (the communication
    // log in the program); without one nothing is reported.
    static std::function<void(const QByteArray& text)> Meldung;

private:
    QString mGelesenUnter;
    bool mGelesen = false;
};

#endif
