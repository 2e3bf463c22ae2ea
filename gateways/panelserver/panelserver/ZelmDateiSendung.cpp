/*
 * Maps the file reply types to the layout's files, reads a file and cuts it into chunk frames.
 * DateiLesen gets the path from DateiName and Verzeichnis. Bloecke then wraps each chunk with
 * ZelmAntwort::Rahmen. DateiIndex gives the position of the type's file among a connection's sent
 * flags, which AntwortListe also reads.
 */
#include "panelserver/ZelmDateiSendung.h"

#include "panelserver/PanelVerbindung.h"
#include "panelserver/ZelmAntwort.h"

#include "protocol/DatProtokoll.h"
#include "files/Verzeichnisse.h"

#include <QFile>

namespace {
// Route and driving-order texts are read from slot 7 of the directory table, all other files from
// slot 4.
constexpr int RoutenSlot = 7;
constexpr int DatSlot = 4;
}

int ZelmDateiSendung::DateiIndex(int typ)
{
    switch (typ) {
    case 0xF2: case 0xF3:
        return PanelVerbindung::DateiRoute;
    case 0xF4: case 0xF5:
        return PanelVerbindung::DateiFahrauftrag;
    case 0xF6: case 0xF7:
        return PanelVerbindung::DateiBtr;
    case 0xF8: case 0xF9:
        return PanelVerbindung::DateiBda;
    case 0xFA: case 0xFB: case 0xFC: case 0xFD:
        return PanelVerbindung::DateiDat;
    default:
        return -1;
    }
}

// These flag bits tell route and driving-order chunks apart; the other files get 0.
quint8 ZelmDateiSendung::Kennung(int typ)
{
    switch (DateiIndex(typ)) {
    case PanelVerbindung::DateiRoute:
        return 0x10;
    case PanelVerbindung::DateiFahrauftrag:
        return 0x20;
    default:
        return 0;
    }
}

QString ZelmDateiSendung::DateiName(int typ, const QByteArray& layout)
{
    // The layout name is checked before it becomes part of a path.
    if (!DatProtokoll::BasisnameSicher(layout))
        return QString();
    const char* muster = nullptr;
    switch (DateiIndex(typ)) {
    case PanelVerbindung::DateiRoute: muster = "%1_Route.txt"; break;
    case PanelVerbindung::DateiFahrauftrag: muster = "%1_Fahrauftrag.txt"; break;
    case PanelVerbindung::DateiBtr: muster = "%1.btr"; break;
    case PanelVerbindung::DateiBda: muster = "%1.bda"; break;
    case PanelVerbindung::DateiDat: muster = "%1.dat"; break;
    default: return QString();
    }
    const QString name = QString::fromLatin1(muster).arg(QString::fromLatin1(layout));
    // For example, layout "Bahnhof" with type 0xF3 gives "Bahnhof_Route.txt". A name longer than
    // 99 characters gives an empty string.
    return name.size() <= NameHoechstLaenge ? name : QString();
}

QString ZelmDateiSendung::Verzeichnis(int typ)
{
    const int index = DateiIndex(typ);
    if (index < 0)
        return QString();
    const bool texte = index == PanelVerbindung::DateiRoute || index == PanelVerbindung::DateiFahrauftrag;
    return VerzeichnisTabelle.Verzeichnis[texte ? RoutenSlot : DatSlot];
}

bool ZelmDateiSendung::DateiLesen(int typ, const QByteArray& layout, QString& name, QByteArray& inhalt)
{
    name = DateiName(typ, layout);
    const QString verzeichnis = Verzeichnis(typ);
    if (name.isEmpty() || verzeichnis.isEmpty())
        return false;
    QFile datei(verzeichnis + QLatin1Char('/') + name);
    // A missing file is created empty so that it still goes out, as a single chunk. Creating it
    // fails when the directory is absent.
    if (!datei.exists()) {
        QFile leer(datei.fileName());
        if (!leer.open(QIODevice::WriteOnly))
            return false;
        leer.close();
    }
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    inhalt = datei.readAll();
    return true;
}

QList<QByteArray> ZelmDateiSendung::Bloecke(int typ, const QString& name, const QByteArray& inhalt,
                                            const ZelmAnbindung* a)
{
    // The name is cut to 24 bytes and NUL-padded.
    QByteArray namensFeld = name.toLatin1().left(NamenFeld);
    namensFeld = namensFeld.leftJustified(NamenFeld, '\0');
    // The last chunk is the one whose read meets the end of the file, so a
    // file of a whole number of chunks ends with an empty one.
    const int anzahl = int(inhalt.size()) / BlockDaten + 1;
    QList<QByteArray> rahmen;
    rahmen.reserve(anzahl);
    for (int c = 0; c < anzahl; ++c) {
        // The chunk number has 12 bits: chunk 300 puts 0x2C in the first byte and 1 in the low
        // nibble of the flags.
        quint8 flags = quint8((c >> 8) & 0x0F) | Kennung(typ);
        if (c == 0)
            flags |= 0x40;
        if (c == anzahl - 1)
            flags |= 0x80;
        QByteArray z;
        z.append(char(c & 0xFF));
        z.append(char(flags));
        z.append(namensFeld);
        // Past the end of the contents, mid yields an empty chunk.
        z.append(inhalt.mid(qsizetype(c) * BlockDaten, BlockDaten));
        rahmen.append(ZelmAntwort::Rahmen(typ, z, a));
    }
    return rahmen;
}
