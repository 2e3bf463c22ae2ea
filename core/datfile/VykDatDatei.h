#ifndef VYKDATDATEI_H
#define VYKDATDATEI_H

#include "datfile/BlockEintrag.h"
#include "datfile/FahrauftragsEintrag.h"
#include "datfile/FahrstrassenEintrag.h"
#include "datfile/IdEintrag.h"
#include "datfile/RoutenEintrag.h"
#include "datfile/TextEintrag.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <array>
#include <vector>


// Image of the control program's layout data file (DAT).
//
// The file may have come over the serial line from the control program, so
// every read is bounded by the file's end and by each record's own length;
// a cut or damaged file ends the affected sections early and never reads
// past the data or past the fixed lists of a record.
class VykDatDatei
{
public:
    static constexpr int AnzahlFahrstrassen = 1026;
    static constexpr int AnzahlIds = 1000;
    static constexpr int KopfLaenge = 142;

    enum Ergebnis {
        Gelesen,          // all three parts read
        VersionUnbekannt, // version combination refused
        KennungFehlt,     // a part does not begin with "Vyk"
        NameZuKurz,       // the name cannot even hold ".dat"
        DateiFehlt        // not found, or a name that would lead out of the directory
    };

    // How loading a file ended, with the operator's message when it failed:
    // the window that asked for the load shows it.
    struct Ladebericht {
        Ergebnis ergebnis = Gelesen;
        bool kritisch = false; // a damaged file rather than a missing one
        QString titel;
        QString text;
        bool Gelungen() const { return ergebnis == Gelesen; }
    };

    // The section lists, in the order of the file's sections. The sections
    // that are only walked have no list.
    struct AbschnittsListen {
        QVector<std::array<int, 5>> Zahl4Worte;      // number, 4 words
        QVector<int> Zahlen;                         // number
        QVector<std::array<int, 3>> WortPaare;       // position, a, b
        QVector<std::array<int, 13>> Zahl11Worte;    // position, number, 11 words
        QVector<RoutenEintrag> Routen;
        QVector<std::array<int, 5>> Zahl3Worte;      // position, number, 3 words
        QVector<std::array<int, 28>> WortListen;     // number, 27 words
        QVector<std::array<int, 2>> ZahlWort;        // number, word
        QVector<BlockEintrag> Bloecke;
        QVector<TextEintrag> Texte;
        QVector<std::array<int, 21>> Merkerworte;    // number, 3 flags, byte, 16 words
        QVector<FahrauftragsEintrag> Fahrauftraege;
    };

    VykDatDatei();
    ~VykDatDatei();

    // Empties the image; the version fields keep their values.
    void Loeschen();

    // Reads the file `name` (with extension, no directory) from `verzeichnis`,
    // else from the DAT directory, with the route and driving-order
    // descriptions beside it. Shows nothing: problems come back as the report.
    Ladebericht DatDateiLaden(const QByteArray& name, const QString& verzeichnis);

    // Reads a whole file image with the lines of the two description files.
    // Clears the image first. No boxes.
    Ergebnis DatenLesen(const QByteArray& datei, const QList<QByteArray>& routenZeilen,
                        const QList<QByteArray>& fahrauftragsZeilen);

    // Section readers: each starts at file offset `pos`, reads up to and
    // including the section's end word and returns the offset after it.
    qint64 KopfLesen(const QByteArray& datei, qint64 pos);
    qint64 FahrstrassenLesen(const QByteArray& datei, qint64 pos);
    qint64 WorttabellenLesen(const QByteArray& datei, qint64 pos);
    qint64 ZahlenLesen(const QByteArray& datei, qint64 pos);
    qint64 RoutenLesen(const QByteArray& datei, qint64 pos, const QList<QByteArray>& zeilen);
    qint64 WortListenLesen(const QByteArray& datei, qint64 pos);
    qint64 ZahlWortLesen(const QByteArray& datei, qint64 pos);
    qint64 BloeckeLesen(const QByteArray& datei, qint64 pos);
    qint64 TexteLesen(const QByteArray& datei, qint64 pos);
    qint64 MerkerworteLesen(const QByteArray& datei, qint64 pos);
    static qint64 FesteSaetzeUeberlesen(const QByteArray& datei, qint64 pos, int satzLaenge);
    static qint64 WortListenUeberlesen(const QByteArray& datei, qint64 pos);
    qint64 FahrauftraegeLesen(const QByteArray& datei, qint64 pos, const QList<QByteArray>& zeilen);
    qint64 IdEintraegeLesen(const QByteArray& datei, qint64 pos);

    // First record with that number in file order, or null.
    FahrauftragsEintrag* FahrauftragSuchen(int nummer);
    RoutenEintrag* RouteSuchen(int nummer);

    // Number of the route joining the two points, or -1.
    int FahrstrasseZuEndpunktenSuchen(int punkt1, int punkt2, bool nurDieseReihenfolge) const;

    // Description text of a line "number;text;" for the given number; false
    // when the line has another number or no closing ';'.
    static bool BeschreibungAusZeile(const QByteArray& zeile, int nummer, QByteArray& text);

    int Variante = 0;
    int Hauptversion = 0;
    int Nebenversion = 0;
    std::vector<FahrstrassenEintrag> Fahrstrassen; // index = route number
    std::vector<IdEintrag> IdEintraege;            // index = id
    int Worttabellen[6][125];                      // index = table id 1..5
    int Kopf[KopfLaenge];                          // file bytes 80..221
    AbschnittsListen Abschnitte;

private:
    bool Version39() const;
    bool Version37b() const;
    bool VersionAngenommen() const;
};

#endif
