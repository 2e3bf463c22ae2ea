/*
 * Reads and writes description files as "number;text;" lines. Reading parses them into a
 * number-to-text map, writing takes a list indexed by number minus one, and Bereinigt keeps a text
 * writable as a single line.
 */
#include "dateien/BeschreibungsDatei.h"

#include "dateien/ZeilenLeser.h"

#include "files/TextDatei.h"

const QString BeschreibungsDatei::EndungFahrauftrag = QStringLiteral("_Fahrauftrag.txt");
const QString BeschreibungsDatei::EndungRoute = QStringLiteral("_Route.txt");

QMap<int, QByteArray> BeschreibungsDatei::Auswerten(const QByteArray& inhalt)
{
    QMap<int, QByteArray> texte;
    for (const QByteArray& zeile : ZeilenLeser::Zeilen(inhalt)) {
        const int erstes = zeile.indexOf(';');
        const int zweites = erstes < 0 ? -1 : zeile.indexOf(';', erstes + 1);
        // A line without two ";" is skipped. For "12;Gleis 3;", erstes is 2, zweites is 10, and
        // the text taken is "Gleis 3".
        if (zweites < 0)
            continue;
        const int n = TextDatei::Zahl(zeile);
        if (n < 1 || n > AnzahlNummern)
            continue;
        texte.insert(n, zeile.mid(erstes + 1, zweites - erstes - 1));
    }
    return texte;
}

bool BeschreibungsDatei::Lesen(const QString& pfad, QMap<int, QByteArray>& texte)
{
    QByteArray inhalt;
    if (!TextDatei::Lesen(pfad, inhalt))
        return false;
    texte = Auswerten(inhalt);
    return true;
}

QByteArray BeschreibungsDatei::Inhalt(const QList<QByteArray>& texte)
{
    QList<QByteArray> zeilen;
    for (int r = 0; r < texte.size(); ++r)
        if (!texte.at(r).isEmpty())
            zeilen.append(QByteArray::number(r + 1) + ';' + texte.at(r) + ';');
    return TextDatei::ZeilenVerbinden(zeilen);
}

bool BeschreibungsDatei::Schreiben(const QString& pfad, const QList<QByteArray>& texte)
{
    return TextDatei::Schreiben(pfad, Inhalt(texte));
}

QString BeschreibungsDatei::Bereinigt(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(';'));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    // The cut comes after the removals, so the cap counts only the characters that remain.
    return t.left(MaxTextLaenge);
}
