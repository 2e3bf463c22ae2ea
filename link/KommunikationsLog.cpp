/*
 * Writes the traffic log and builds the trace lines for the link to the control program. Schreiben
 * decides once per run whether logging is on, empties the file before the first entry, then
 * appends one line per call or builds a line over several calls by Modus. TraceZeile and
 * TraceFarbe format a frame, and Trace hands the result to whatever TraceAusgabe the window
 * attached. The three static flags are the only state; NeuerLauf puts them back so the next
 * Schreiben decides again.
 */
#include "KommunikationsLog.h"

#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"

#include <QFile>

#include <cstdio>

// All three start true so the first Schreiben of a run makes the on or off decision and empties
// the file once.
bool KommunikationsLog::sErsterAufruf = true;
bool KommunikationsLog::sEingeschaltet = true;
bool KommunikationsLog::sLeerenAusstehend = true;
std::function<void(const QString&, const QColor&)> KommunikationsLog::TraceAusgabe;

namespace {

QString ManagerVerzeichnis()
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[13]);
}

// Each byte becomes two upper-case hex digits and "h ", so 0x3C appends "3Ch ". A null pointer
// appends nothing.
void BytesAnhaengen(QByteArray& zeile, const quint8* bytes, int anzahl)
{
    static const char ziffern[] = "0123456789ABCDEF";
    if (!bytes)
        return;
    for (int i = 0; i < anzahl; ++i) {
        zeile.append(ziffern[bytes[i] >> 4]);
        zeile.append(ziffern[bytes[i] & 0x0F]);
        zeile.append("h ");
    }
}

} // namespace

QString KommunikationsLog::LogPfad()
{
    return ManagerVerzeichnis() + QStringLiteral("/vyk-manager-log.txt");
}

QString KommunikationsLog::NebenPfad()
{
    return ManagerVerzeichnis() + QStringLiteral("/vyk-manager-log.t_t");
}

QString KommunikationsLog::HtmlPfad()
{
    return ManagerVerzeichnis() + QStringLiteral("/VykKommunikation.html");
}

void KommunikationsLog::NeuerLauf()
{
    sErsterAufruf = true;
    sEingeschaltet = true;
    sLeerenAusstehend = true;
}

void KommunikationsLog::Schreiben(const QByteArray& text, int typ, const quint8* bytes, int anzahl, int modus)
{
    if (sErsterAufruf) {
        sErsterAufruf = false;
        // Without a directory table there is no manager directory to log in.
        if (VerzeichnisTabelle.Verzeichnis[13].isEmpty()) {
            sEingeschaltet = false;
            return;
        }
        // The side file is created when missing; whether that works has no effect on logging,
        // which depends only on the log file existing.
        const QString neben = NebenPfad();
        if (!QFile::exists(neben)) {
            QFile f(neben);
            (void)f.open(QIODevice::WriteOnly); // failure is of no consequence
        }
        if (!QFile::exists(LogPfad()))
            sEingeschaltet = false;
    }
    if (!sEingeschaltet)
        return;
    // Any other mode value writes nothing and leaves the pending empty-once flag untouched.
    if (modus < GanzerEintrag || modus > Ende)
        return;

    const QString pfad = LogPfad();
    // Truncation happens only here, before the first written entry of a run; every later call
    // appends.
    if (sLeerenAusstehend) {
        sLeerenAusstehend = false;
        QFile leeren(pfad);
        if (leeren.open(QIODevice::WriteOnly | QIODevice::Truncate))
            leeren.close();
    }

    QByteArray zeile;
    // Type 255 entries are framed by an extra line end before the header and after the line end.
    const bool verworfen = typ == 255;
    if (modus == GanzerEintrag || modus == Anfang) {
        if (verworfen)
            zeile.append("\r\n");
        int h = 0, m = 0, s = 0;
        if (VykDatenInstanz && VykDatenInstanz->Modellzeit.Zeit.isValid()) {
            h = VykDatenInstanz->Modellzeit.Zeit.hour();
            m = VykDatenInstanz->Modellzeit.Zeit.minute();
            s = VykDatenInstanz->Modellzeit.Zeit.second();
        }
        char kopf[32];
        // With the model time at 12:05:09 and type 5 the header reads "12:05:09 -   5 - ". Without
        // a valid model time it shows 00:00:00.
        std::snprintf(kopf, sizeof kopf, "%02d:%02d:%02d - %3d - ", h, m, s, typ);
        zeile.append(kopf);
        zeile.append(text);
        zeile.append(" = ");
    }
    // An Ende call only closes the line and ignores any bytes passed.
    if (modus != Ende)
        BytesAnhaengen(zeile, bytes, anzahl);
    if (modus == GanzerEintrag || modus == Ende) {
        zeile.append("\r\n");
        if (verworfen)
            zeile.append("\r\n");
    }

    // The file is opened and closed on every call, so each entry is on disk as soon as the call
    // returns.
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(zeile);
}

QString KommunikationsLog::TraceZeile(bool empfangen, const quint8* bytes, int laenge)
{
    // A sent frame's prefix is padded wider, so sent and received byte values do not line up in
    // the same columns.
    QString z = empfangen ? QStringLiteral("--> Von Vyk : ") : QStringLiteral("<-- An  Vyk :           ");
    if (!bytes)
        return z;
    char stueck[16];
    for (int i = 0; i < laenge; ++i) {
        const int b = bytes[i];
        // Frame {5, 1, 7} gives "K005 A001 P007". A one-byte frame gives only "K005 " because the
        // last-byte case needs i > 0.
        if (i > 0 && i == laenge - 1)
            std::snprintf(stueck, sizeof stueck, "P%03d", b);
        else if (i == 0)
            std::snprintf(stueck, sizeof stueck, "K%03d ", b);
        else if (i == 1)
            std::snprintf(stueck, sizeof stueck, "A%03d ", b);
        else
            std::snprintf(stueck, sizeof stueck, " %03d ", b);
        z.append(QLatin1String(stueck));
        // After byte 23, 46 and so on a line break follows, but never after the last byte.
        if (i >= 1 && i < laenge - 1 && i % 23 == 0)
            z.append(QStringLiteral("\n              "));
    }
    return z;
}

QColor KommunikationsLog::TraceFarbe(bool empfangen, int typ)
{
    if (!empfangen)
        return QColor(Qt::red);
    if (typ == 99)
        return QColor(Qt::cyan);
    if (typ == 37)
        return QColor(Qt::yellow);
    return QColor(Qt::green);
}

void KommunikationsLog::Trace(bool empfangen, const quint8* bytes, int laenge)
{
    if (!TraceAusgabe)
        return;
    // An empty or null frame passes type -1, which TraceFarbe shows in green when received.
    const int typ = bytes && laenge > 0 ? bytes[0] : -1;
    TraceAusgabe(TraceZeile(empfangen, bytes, laenge), TraceFarbe(empfangen, typ));
}

bool KommunikationsLog::HtmlSichern(const QString& html)
{
    QByteArray inhalt = html.toLatin1();
    // Existing CR LF pairs are first reduced to LF, so converting every LF to CR LF afterwards
    // never produces CR CR LF.
    inhalt.replace("\r\n", "\n");
    inhalt.replace("\n", "\r\n");
    return TextDatei::Schreiben(HtmlPfad(), inhalt);
}
