#ifndef DATDATEIBYTE_H
#define DATDATEIBYTE_H

#include <QByteArray>
#include <QtGlobal>

// The one byte of the layout data file that the manager writes itself: the
// control program's COM port number, which the control program reads from
// the file when it starts.
class DatDateiByte
{
public:
    static constexpr qint64 Position = 1091;   // 0x443

    // Writes `wert` at Position of the file `name` in the manager's data
    // directory (directory table slot 4). The file must exist and already
    // reach past Position: it is never created, extended or truncated.
    // Returns whether the byte was written.
    static bool DatDateiByteSchreiben(const QByteArray& name, quint8 wert);
};

#endif
