#include "isa/IoBericht.h"

#include <QList>

#include <cctype>

namespace {

// Lines with their line end (LF, CR LF) taken off.
QList<QByteArray> zeilen(const QByteArray& inhalt)
{
    QList<QByteArray> z = inhalt.split('\n');
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    for (QByteArray& s : z)
        if (s.endsWith('\r'))
            s.chop(1);
    return z;
}

// An address field: exactly its hexadecimal digits, blanks around allowed.
bool hex(const QByteArray& feld, int& wert)
{
    const QByteArray f = feld.trimmed();
    if (f.isEmpty())
        return false;
    for (char c : f)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    bool ok = false;
    const qulonglong v = f.toULongLong(&ok, 16);
    if (!ok)
        return false;
    // Above the I/O address space: kept above it, so the caller refuses it.
    wert = v > 0x10000 ? 0x10000 : static_cast<int>(v);
    return true;
}

} // namespace

QByteArray IoBericht::BatchInhalt()
{
    return QByteArrayLiteral("msinfo32.exe /report io.txt /categories +ResourcesIO\r\n"
                             "more io.txt >io.dat\r\n");
}

bool IoBericht::BereichLesen(const QByteArray& zeile, int& erste, int& letzte)
{
    if (!zeile.startsWith("0x"))
        return false;
    // Devices whose ranges do not keep the card out.
    const QByteArray geraet = zeile.mid(24);
    if (geraet.startsWith("PCI-Bus OK") || geraet.startsWith("DMA-Controller  OK"))
        return false;
    if (!hex(zeile.mid(2, 8), erste) || !hex(zeile.mid(13, 8), letzte))
        return false;
    return erste <= 0xFFFF && letzte <= 0xFFFF && erste <= letzte;
}

bool IoBericht::Auswerten(const QByteArray& inhalt, quint8* belegung)
{
    const QList<QByteArray> z = zeilen(inhalt);
    int i = 0;
    while (i < z.size() && !z[i].startsWith("[E/A]"))
        ++i;
    ++i;
    while (i < z.size() && !z[i].startsWith("Ressource"))
        ++i;
    if (i >= z.size())
        return false;
    for (++i; i < z.size(); ++i) {
        if (z[i].size() > MaxZeile)
            break;
        int erste = 0;
        int letzte = 0;
        if (!BereichLesen(z[i], erste, letzte))
            continue;
        for (int a = erste; a <= letzte; ++a)
            belegung[a] = 1;
    }
    return true;
}
