#ifndef PROTOKOLLZEILE_H
#define PROTOKOLLZEILE_H

#include <QByteArray>
#include <QString>

// One line of the panel server's app trace.
class Protokollzeile
{
public:
    static constexpr int HoechstLaenge = 9999;

    // n > 0: the first 8 characters of `text` ("??????: " when empty), then
    // the first n bytes of `puffer`, each as "%#4X;". Else with a and b both
    // non-zero, `text` is a format for them; else `text` itself.
    static QString Bilden(const char* text, int n, int a, int b, const QByteArray& puffer);
};

#endif
