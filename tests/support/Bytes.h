#ifndef BYTES_H
#define BYTES_H

#include <QByteArray>

#include <initializer_list>

// Frames in tests are written as byte lists: B({0x81, 0x00, 0x81}).
inline QByteArray B(std::initializer_list<int> werte)
{
    QByteArray r;
    for (int w : werte)
        r.append(char(w));
    return r;
}

#endif
