#ifndef KOMMUNIKATIONSLOG_H
#define KOMMUNIKATIONSLOG_H

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

// Record of the traffic with the layout control program.
//
// The log file "vyk-manager-log.txt" in the manager directory is written only
// when it exists at the first log call of a run; that run then empties it
// before its first entry. Entries:
//   "hh:mm:ss - typ - text = " then "%02Xh " per byte, CR LF
// with the model time of the status image; type 255 entries (discarded bytes)
// stand between empty lines.
//
// The trace shows each frame as one paragraph of decimal byte values; the
// window that shows it attaches through TraceAusgabe.
class KommunikationsLog
{
public:
    enum Modus {
        GanzerEintrag = 0, // header, bytes, line end
        Anfang = 1,        // header and bytes, the line stays open
        Weiter = 2,        // more bytes of the open line
        Ende = 3           // line end
    };

    static void Schreiben(const QByteArray& text, int typ, const quint8* bytes, int anzahl, int modus);

    static QString LogPfad();
    static QString NebenPfad();

    // One trace paragraph for a received (empfangen) or sent frame.
    static QString TraceZeile(bool empfangen, const quint8* bytes, int laenge);
    static QColor TraceFarbe(bool empfangen, int typ);
    // Formats the frame and hands it to TraceAusgabe when one is attached.
    static void Trace(bool empfangen, const quint8* bytes, int laenge);
    static std::function<void(const QString& zeile, const QColor& farbe)> TraceAusgabe;

    // Writes the trace view's HTML to "VykKommunikation.html" in the manager
    // directory, replacing the file; false when it cannot be written.
    static bool HtmlSichern(const QString& html);
    static QString HtmlPfad();

    // Back to the state at program start (the decision is made again at the
    // next call).
    static void NeuerLauf();

private:
    static bool sErsterAufruf;
    static bool sEingeschaltet;
    static bool sLeerenAusstehend;
};

#endif
