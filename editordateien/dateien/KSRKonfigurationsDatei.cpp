/*
 * Reads and writes the turntable record as a stream of ';'-terminated values. Reading first moves
 * any file left at the old place, resets the record except its run-time flags, then pulls values
 * in a fixed field order through Werte until the stream or the fields run out. Writing emits the
 * same order in lines, with switches as 0 or 1, and hands the whole text to TextDatei::Schreiben.
 */
#include "dateien/KSRKonfigurationsDatei.h"

#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"

#include <QFile>

#include <cstring>

const char* const KSRKonfigurationsDatei::AlterName = "KSR_Config.dat";

namespace {

// The longest value the reader takes; a longer one ends the reading.
constexpr int WertMaximum = 254;

bool Leerraum(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Hands out the values of a file one by one: leading white space skipped,
// then everything up to the next ';' (consumed) or the end of the file.
class Werte
{
public:
    explicit Werte(const QByteArray& inhalt) : mInhalt(inhalt) {}

    // False at the end of the file or for a value that is too long; the
    // reading stops there.
    bool Naechster(QByteArray& wert)
    {
        // For "  12;abc", the blanks are skipped to index 2 and the ';' is found at 4. wert
        // becomes "12" and reading resumes at 5, where "abc" runs to the end of the file.
        const int n = int(mInhalt.size());
        while (mPos < n && Leerraum(mInhalt.at(mPos)))
            ++mPos;
        if (mPos >= n)
            return false;
        int ende = int(mInhalt.indexOf(';', mPos));
        const bool mitSemikolon = ende >= 0;
        if (!mitSemikolon)
            ende = n;
        if (ende - mPos > WertMaximum)
            return false;
        wert = mInhalt.mid(mPos, ende - mPos);
        mPos = mitSemikolon ? ende + 1 : ende;
        return true;
    }

    bool Zahl(qint32& ziel)
    {
        QByteArray w;
        if (!Naechster(w))
            return false;
        ziel = TextDatei::Zahl(w);
        return true;
    }

    bool Text(char (&ziel)[KSRKonfiguration::TextGroesse])
    {
        QByteArray w;
        if (!Naechster(w))
            return false;
        // Leading white space is already gone; a text ends at the next.
        int laenge = 0;
        while (laenge < w.size() && !Leerraum(w.at(laenge)))
            ++laenge;
        // Naechster caps a value at 254 bytes, so laenge plus the terminator fits the 255-byte
        // array.
        std::memcpy(ziel, w.constData(), size_t(laenge));
        ziel[laenge] = '\0';
        return true;
    }

private:
    const QByteArray& mInhalt;
    int mPos = 0;
};

QByteArray Zahl(qint32 wert)
{
    return QByteArray::number(wert) + ';';
}

QByteArray Schalter(qint32 wert)
{
    return wert != 0 ? QByteArrayLiteral("1;") : QByteArrayLiteral("0;");
}

} // namespace

namespace {

// Directory of a slot (created when missing), "/", name; empty while the
// slot is empty: "/" + name would reach the file system's root.
QString ImVerzeichnis(int slot, const QByteArray& dateiname)
{
    const QString verzeichnis = VerzeichnisTabelle.Verzeichnis[slot];
    if (verzeichnis.isEmpty())
        return QString();
    return Verzeichnisse::VerzeichnisAnlegen(verzeichnis) + QLatin1Char('/') + QString::fromLatin1(dateiname);
}

} // namespace

QString KSRKonfigurationsDatei::Pfad(const QByteArray& dateiname)
{
    return ImVerzeichnis(6, dateiname);
}

void KSRKonfigurationsDatei::AltenOrtUebernehmen()
{
    // Either path is empty when its directory slot is, and then nothing moves.
    const QString alt = ImVerzeichnis(2, AlterName);
    const QString neu = Pfad(AlterName);
    if (alt.isEmpty() || neu.isEmpty() || !QFile::exists(alt))
        return;
    const bool schonDa = QFile::exists(neu);
    // The old file is removed only once a file exists at the new place, copied here or already
    // there. A failed copy leaves the old file for the next read.
    const bool kopiert = !schonDa && QFile::copy(alt, neu);
    if (kopiert || schonDa)
        QFile::remove(alt);
}

void KSRKonfigurationsDatei::Zuruecksetzen(KSRKonfiguration& k)
{
    KSRKonfiguration leer;
    // The flags are copied into the fresh record before it is assigned, so the assignment hands
    // them back unchanged.
    std::memcpy(leer.Laufzeitflags, k.Laufzeitflags, sizeof leer.Laufzeitflags);
    k = leer;
}

bool KSRKonfigurationsDatei::Lesen(const QByteArray& dateiname, KSRKonfiguration& k)
{
    AltenOrtUebernehmen();
    QByteArray inhalt;
    if (!TextDatei::Lesen(Pfad(dateiname), inhalt)) {
        Zuruecksetzen(k);
        return false;
    }
    AusInhalt(inhalt, k);
    return true;
}

void KSRKonfigurationsDatei::AusInhalt(const QByteArray& inhalt, KSRKonfiguration& k)
{
    // Resetting first means a file that stops early leaves every later field at 0 or empty rather
    // than at its previous value.
    Zuruecksetzen(k);
    Werte w(inhalt);
    const int A = KSRKonfiguration::AnzahlAbgaenge;
    qint32* const vorne[] = {&k.ComPort, &k.Block, &k.RichtungStartP, &k.RichtungStartM,
                             &k.SteuertastenAnzeigen, &k.BuehnentastenAnzeigen, &k.TastennummerBuehne,
                             &k.SchalterKehr};
    for (qint32* feld : vorne)
        if (!w.Zahl(*feld))
            return;
    if (!w.Text(k.TextB1) || !w.Text(k.TextB2))
        return;
    if (!w.Zahl(k.DrehbuehneAusblendenPol) || !w.Zahl(k.BuehneLeerAuffahrtHaeuschen))
        return;
    for (int i = 1; i <= A; ++i) {
        qint32 wert = 0;
        if (!w.Zahl(wert))
            return;
        // Only the low byte is kept: 257 is stored as 1 and 256 as 0.
        k.Gleisfreigabe[i] = quint8(wert & 0xFF);
    }
    qint32* const spalten[] = {k.GleisSpalteBl, k.GleisSpalteFstr, k.GleisSpalteQSch, k.GleisSpalteBlTa,
                               k.GleisSpalteRel};
    for (qint32* spalte : spalten)
        for (int i = 1; i <= A; ++i)
            if (!w.Zahl(spalte[i]))
                return;
    if (!w.Zahl(k.AbgangsGleiseAusblendenPol))
        return;
    // The last value may be missing; it then stays 0 from the reset.
    w.Zahl(k.AbgangsGleiseAusblendenKreis);
}

QByteArray KSRKonfigurationsDatei::Inhalt(const KSRKonfiguration& k)
{
    const int A = KSRKonfiguration::AnzahlAbgaenge;
    QList<QByteArray> z;
    // Each of the first twelve values is its own line. Then come one line of 48 release switches,
    // one line per column array, two lines for the last switches and a line holding only ';', 21
    // lines in all.
    z << Zahl(k.ComPort) << Zahl(k.Block) << Zahl(k.RichtungStartP) << Zahl(k.RichtungStartM)
      << Schalter(k.SteuertastenAnzeigen) << Schalter(k.BuehnentastenAnzeigen) << Zahl(k.TastennummerBuehne)
      << Zahl(k.SchalterKehr) << QByteArray(k.TextB1) + ';' << QByteArray(k.TextB2) + ';'
      << Schalter(k.DrehbuehneAusblendenPol) << Schalter(k.BuehneLeerAuffahrtHaeuschen);
    QByteArray freigabe;
    for (int i = 1; i <= A; ++i)
        freigabe += Schalter(k.Gleisfreigabe[i]);
    z << freigabe;
    for (const qint32* spalte : {k.GleisSpalteBl, k.GleisSpalteFstr, k.GleisSpalteQSch, k.GleisSpalteBlTa,
                                 k.GleisSpalteRel}) {
        QByteArray zeile;
        for (int i = 1; i <= A; ++i)
            zeile += Zahl(spalte[i]);
        z << zeile;
    }
    z << Schalter(k.AbgangsGleiseAusblendenPol) << Schalter(k.AbgangsGleiseAusblendenKreis) << ";";
    return TextDatei::ZeilenVerbinden(z);
}

bool KSRKonfigurationsDatei::Schreiben(const QByteArray& dateiname, const KSRKonfiguration& k)
{
    return TextDatei::Schreiben(Pfad(dateiname), Inhalt(k));
}
