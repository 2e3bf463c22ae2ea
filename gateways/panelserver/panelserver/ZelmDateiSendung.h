#ifndef ZELMDATEISENDUNG_H
#define ZELMDATEISENDUNG_H

#include <QByteArray>
#include <QList>
#include <QString>

class ZelmAnbindung;

// The layout files for screen panels, carried by the reply types 0xF2..0xFD
// in chunks: payload [chunk number bits 0-7][flags][name, 24 bytes NUL-padded]
// [up to 255 data bytes]. Flags: bits 0-3 chunk number bits 8-11, 0x10 route
// descriptions, 0x20 driving-order descriptions, 0x40 first, 0x80 last chunk.
class ZelmDateiSendung
{
public:
    static constexpr int BlockDaten = 255;
    static constexpr int NamenFeld = 24;
    static constexpr int NameHoechstLaenge = 99;

    static bool IstDateiTyp(int typ) { return typ >= 0xF2 && typ <= 0xFD; }
    // Index of the type's file in the connection's sent flags (0xFC/0xFD
    // stand for the DAT file); -1 for other types.
    static int DateiIndex(int typ);
    static quint8 Kennung(int typ);

    // File name of the type for the layout `layout`, empty when the layout
    // name is not a plain file stem (it comes from the serial peer) or the
    // name would not fit.
    static QString DateiName(int typ, const QByteArray& layout);
    // Directory of the type's file in the directory table.
    static QString Verzeichnis(int typ);

    // Reads the type's file of the layout `layout`: its name and contents.
    // A missing file is made empty and goes out empty; its directory is not
    // made. False when the type has no file for this layout or the file can
    // be neither made nor read.
    static bool DateiLesen(int typ, const QByteArray& layout, QString& name, QByteArray& inhalt);

    // The chunk frames of one file.
    static QList<QByteArray> Bloecke(int typ, const QString& name, const QByteArray& inhalt,
                                     const ZelmAnbindung* a);
};

#endif
