#ifndef BESCHREIBUNGSDATEI_H
#define BESCHREIBUNGSDATEI_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Long descriptions of driving orders or routes, numbers 1..998, and their
// files "<layout>_Fahrauftrag.txt" / "<layout>_Route.txt": one line
// "number;text;" per number that has a text, in increasing order.
class BeschreibungsDatei
{
public:
    static constexpr int AnzahlNummern = 998;
    // What a text may hold so that every reader finds it again whole.
    static constexpr int MaxTextLaenge = 999 - 5;

    static const QString EndungFahrauftrag;
    static const QString EndungRoute;

    // Number -> text of the file's lines; later lines win. False when the
    // file cannot be opened.
    static bool Lesen(const QString& pfad, QMap<int, QByteArray>& texte);
    static QMap<int, QByteArray> Auswerten(const QByteArray& inhalt);

    // texte[r] belongs to number r + 1; empty texts give no line.
    static QByteArray Inhalt(const QList<QByteArray>& texte);
    static bool Schreiben(const QString& pfad, const QList<QByteArray>& texte);

    // A text as a line can carry it: no ";", no line break, not too long.
    static QString Bereinigt(const QString& text);
};

#endif
