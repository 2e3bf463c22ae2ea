#ifndef DIALOGE_H
#define DIALOGE_H

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class QDialog;

// Every message box and every modal dialog of the program goes through here
// (the boxes that outside input raises through Aussenhinweise). The program
// shows real boxes; tests install a responder that records the question and
// answers it, because a modal box would hang a headless run.
class Dialoge
{
public:
    enum Art { Information, Warnung, Kritisch, Frage };

    struct Anfrage {
        Art art = Information;
        QString titel;
        QString text;
        QStringList knoepfe;   // button texts in order, e.g. "&Ja", "&Nein"
        int standard = 0;      // index of the default button
        int abbruch = -1;      // index chosen by Escape, -1 none
        QWidget* eltern = nullptr;
    };

    // Shows a box and returns the index of the pressed button.
    static int Zeigen(const Anfrage& anfrage);
    static int Zeigen(QWidget* eltern, Art art, const QString& titel, const QString& text,
                      const QStringList& knoepfe = QStringList{QStringLiteral("OK")},
                      int standard = 0, int abbruch = -1);

    // The box's icon for a kind of message.
    static QMessageBox::Icon Symbol(Art art);

    // Runs a dialog modally and returns its result code.
    static int Ausfuehren(QDialog* dialog);

    // The toolkit's own choosers: a file to open (filter like "*.dat") or a
    // directory. They return the chosen path, empty when cancelled.
    struct DateiAnfrage {
        bool verzeichnis = false;
        QString titel;
        QString start;
        QString filter;
        QWidget* eltern = nullptr;
    };
    static QString DateiWaehlen(QWidget* eltern, const QString& start, const QString& filter);
    static QString VerzeichnisWaehlen(QWidget* eltern, const QString& titel, const QString& start);

    using Beantworter = std::function<int(const Anfrage&)>;
    using DialogBeantworter = std::function<int(QDialog*)>;
    using DateiBeantworter = std::function<QString(const DateiAnfrage&)>;
    // An empty function restores the real boxes.
    static void BeantworterSetzen(Beantworter b);
    static void DialogBeantworterSetzen(DialogBeantworter b);
    static void DateiBeantworterSetzen(DateiBeantworter b);
};

#endif
