#ifndef ZEILENLESER_H
#define ZEILENLESER_H

#include <QByteArray>
#include <QList>

// Line rule shared by the editor's side files: a line ends at LF (a CR before
// it is dropped); a line of 1000 or more characters ends the reading there,
// so neither it nor any later line is taken.
class ZeilenLeser
{
public:
    static constexpr int MaxZeichen = 999;
    static QList<QByteArray> Zeilen(const QByteArray& inhalt);
};

#endif
