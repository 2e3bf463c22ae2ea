#ifndef DATPROTOKOLL_H
#define DATPROTOKOLL_H

#include <QByteArray>
#include <QtGlobal>

// Bytes of a layout data file transfer from the control program: the name
// frame (type 35), the data packets (type 36) and the manager's
// acknowledgement (0x8B). Plain functions over whole received frames
// ([type][n][...][check], `laenge` bytes); nothing here reads outside them.
class DatProtokoll
{
public:
    static constexpr quint8 QuittungsTyp = 0x8B;
    // Longest base name taken from a name frame.
    static constexpr int NameHoechstLaenge = 80;
    // The most a transfer can carry: three parts of 512 packets of 253 bytes.
    static constexpr int HoechstDaten = 3 * 512 * 253;

    // Part numbers as the packets carry them in bits 4-6 of the flags byte.
    enum Teil { DatTeil1 = 0, DatTeil2 = 1, BdaTeil = 2, BtrTeil = 3, DatTeil3 = 4 };

    struct Paket {
        bool lesbar = false;       // the frame holds packet number and flags
        int id = 0;                // 0..511
        int teil = -1;             // 0..4, -1 for the invalid part numbers 5..7
        bool letztes = false;      // last packet of its part
        const quint8* daten = nullptr;
        int datenAnzahl = 0;       // data bytes inside the frame
    };

    static Paket PaketLesen(const quint8* rahmen, int laenge);

    // Index into the per-part tables (0..2 DAT parts 1..3, 3 BDA, 4 BTR) of a
    // packet's part number; -1 for any other number.
    static int TeilIndex(int teil);

    // The first packet of DAT part 1 names a file version 3.8 or 3.9 (data
    // bytes 4..6), which acknowledges every packet.
    static bool QuittierteVersion(const Paket& p);

    // Base name (no directory, no extension) announced by a name frame, or
    // empty when the frame holds no usable name. The name ends up in file
    // paths, so only a plain name of letters, digits, '_', '-', '.' and
    // blanks is taken: never a directory step, never a control character.
    static QByteArray BasisnameLesen(const quint8* rahmen, int laenge);
    static bool BasisnameSicher(const QByteArray& name);

    // The 4-byte acknowledgement of a packet. Bits 0-8 of `paketId` and bits
    // 0-2 of `teil` are used.
    static QByteArray QuittungBauen(int paketId, bool wiederholen, bool abbruch, bool teilFertig, int teil);
};

#endif
