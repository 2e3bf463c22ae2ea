#ifndef ZEITSYNCHRONISATION_H
#define ZEITSYNCHRONISATION_H

#include <QByteArray>
#include <QString>

class QTime;

// Keeping the control program's clock in step with the PC's: the command text
// that sets it and the file that holds the interval in seconds.
class ZeitSynchronisation
{
public:
    static constexpr const char* DateiName = "Manager_VykZeit.dat";

    // "Z" and hour, minute, second with two digits each.
    static QString Zeittext(const QTime& zeit);

    // The interval as a bare decimal number: no ';', no line end.
    static QByteArray Inhalt(int sekunden);
    // The interval a file's content holds: the number at the start of its
    // last line; 0 (no synchronisation) without lines, 60 for a negative one.
    static int Intervall(const QByteArray& inhalt);

    // The file in the system directory.
    static QString Pfad();
    // The interval the file holds; false when it cannot be read.
    static bool Lesen(int& sekunden);
    // Keeps the interval in the file; false when it cannot be written.
    static bool Schreiben(int sekunden);
};

#endif
