#ifndef DATBUILDER_H
#define DATBUILDER_H

#include <QByteArray>
#include <QPair>
#include <QVector>

// Builds layout data (DAT) files for tests: three parts with their heads,
// the header block and the twenty sections, so that a test states what a
// file holds. Records are given without the sections' end words; Bauen()
// appends them.
class DatBuilder
{
public:
    struct Fahrstrasse {
        int nummer = 1;
        int endpunkt1 = 0;
        int endpunkt2 = 0;
        int wort7 = 0;          // value 1 and the shunting qualifier (bit 14)
        int werte[3] = {0, 0, 0};
        QVector<int> weichen;   // raw turnout words
        QVector<int> liste2;
        QVector<int> verknuepfte;
        QVector<int> bloecke;
        int block1 = 0;
        int block2 = 0;
        int merker = 0;         // byte 23
        bool zusatz = false;    // bit 7 of byte 17: two extra bytes
        int laenge = -1;        // length byte; -1: the record's own length
    };

    DatBuilder(char haupt = '3', char neben = '8', char variante = 'a');

    static QByteArray Wort(int w);

    static QByteArray FahrstrassenSatz(const Fahrstrasse& f);
    // Word table: the id and `anzahl` words start, start + 1, ...
    static QByteArray WorttabellenSatz(int id, int anzahl, int start);
    // Named route: five value words and pairs; laenge -1: 10 + 4 per pair.
    static QByteArray RoutenSatz(int nummer, const QVector<int>& werte,
                                 const QVector<QPair<int, int>>& paare, int laenge = -1);
    // Block record: 83 bytes, byte i (after the number) = (i + salz) & 0x7F,
    // with the point and the eight detector words set.
    static QByteArray BlockSatz(int nummer, int punkt, const QVector<int>& melder = {}, int salz = 0);
    static QByteArray TextSatz(int kennung, const QByteArray& text);
    // Driving order: steps as (first word, second word); laenge -1: 13 + 4 per step.
    static QByteArray FahrauftragsSatz(int nummer, const QByteArray& kurzname, int wort9, int wort11,
                                       const QVector<QPair<int, int>>& schritte, int laenge = -1);
    static QByteArray IdSatz(int idWort, int laenge, int a, int b);

    // Byte of the header block at file offset 82..221.
    void KopfByteSetzen(int offset, quint8 wert);

    QByteArray Bauen();

    char Haupt;
    char Neben;
    char Variante;
    QByteArray Abschnitt[21];     // records of section 1..20
    QByteArray Kennung[4];        // "Vyk" of parts 1..3
    // File offsets of the last build.
    int Teil2 = 0;
    int Teil3 = 0;

private:
    QByteArray mKopf;  // bytes 82..221
};

#endif
