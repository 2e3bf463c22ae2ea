#ifndef MQTTZEILENPUFFER_H
#define MQTTZEILENPUFFER_H

#include <QByteArray>
#include <QList>

// Cuts the subscriber's output into documents. The subscriber writes each
// received payload followed by a line break, but the reads it arrives in
// need not follow those breaks, and a payload may itself hold line breaks.
// So complete lines are taken (a partial line waits for the rest), a line
// that is a JSON document alone is one document, and a line that is not is
// joined with the following lines until the join is one (at most 9,999
// characters without blanks and line breaks). Text that can no longer become
// a document (not an object or array, or more after its end) is given up at
// once, so a broken message costs no later one.
class MqttZeilenPuffer
{
public:
    static constexpr int MaxLaenge = 9999;

    struct Ergebnis {
        QList<QByteArray> Dokumente;   // stripped of blanks and line breaks
        int Verworfen = 0;             // texts given up as not JSON
    };

    Ergebnis Anhaengen(const QByteArray& bytes);
    void Leeren();

private:
    // Bracket depth outside strings, read as the text grows.
    struct Klammern {
        int tiefe = 0;
        bool begonnen = false;
        bool inText = false;
        bool maskiert = false;
        bool geschlossen = false;   // depth back to 0: the document's end
        bool kaputt = false;        // no object or array, or text after its end
        void Lesen(const QByteArray& text);
    };

    void ZeileFertig(Ergebnis& e);

    QByteArray mZeile;       // the current line so far, stripped
    bool mZeileZuLang = false;
    QByteArray mOffen;       // joined lines that are no document yet
    Klammern mKlammern;      // of mOffen
};

#endif
