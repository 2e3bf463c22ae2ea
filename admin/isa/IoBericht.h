#ifndef IOBERICHT_H
#define IOBERICHT_H

#include <QByteArray>
#include <QtGlobal>

// The I/O resource report of the Windows system information tool, as the
// batch file "io.bat" has it made: the tool writes "io.txt", "more" copies it
// to "io.dat", which is read here. Plain bytes in, address marks out.
class IoBericht
{
public:
    static constexpr const char* BatchName = "io.bat";
    static constexpr const char* BerichtName = "io.dat";
    static constexpr int MaxZeile = 254;

    // The two lines of "io.bat", each ended by CR LF.
    static QByteArray BatchInhalt();

    // Reads the contents of "io.dat" and sets belegung[a] := 1 (65536
    // entries) for every address a of a used range the I/O section lists.
    // Returns false when the file has no I/O section or no column heading
    // after it; nothing is marked then.
    static bool Auswerten(const QByteArray& inhalt, quint8* belegung);

private:
    // One line of the I/O section; false when it describes no range to mark.
    static bool BereichLesen(const QByteArray& zeile, int& erste, int& letzte);
};

#endif
