#ifndef TESTUMGEBUNG_H
#define TESTUMGEBUNG_H

#include "seams/Aussenhinweise.h"
#include "seams/Dialoge.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A clean world for one test case:
// - a nested temporary directory (tmp/a/b) as working directory, so that the
//   program's "../" and "../../" paths stay inside it;
// - a fresh status image and an empty directory table (call
//   VerzeichnisseSetzen() to fill it as main() does);
// - message boxes and modal dialogs answered here and recorded.
class VykDaten;

class TestUmgebung
{
public:
    TestUmgebung();
    ~TestUmgebung();

    // Path of the temporary root (the working directory is root/a/b).
    QString Wurzel() const;
    QString Arbeitsverzeichnis() const;

    // Fills the directory table as main() does and installs the userport
    // tool where the program starts it.
    void VerzeichnisseSetzen();
    // The program as a window test starts it: directories filled, every COM
    // port pointing at a missing device, and a settings file that puts the
    // control program on COM 4 without a virtual pair.
    void ProgrammAufCom4();
    // Installs the virtual port pair's set-up tool and its driver files in
    // ../Vyk_Tools/com0com.
    static void Com0ComInstallieren();
    static void WerkzeugInstallieren(const QString& von, const QString& nach);

    // Writes a file relative to the working directory, creating its folders.
    static void DateiSchreiben(const QString& pfad, const QByteArray& inhalt);
    static QByteArray DateiLesen(const QString& pfad);

    // The texts of the status image's command queue, in order; a number
    // other than 0 follows its text as "<number n>".
    static QStringList Befehlstexte();

    // Boxes shown so far.
    QList<Dialoge::Anfrage> Boxen;
    // Answers for the next boxes, by button text ("&Ja") or index; when the
    // queue is empty the default button is pressed.
    QList<QString> Antworten;
    // Every report of a box that outside input raises, with its kind; which
    // of them are open is Aussenhinweise's to say (closed by
    // Aussenhinweise::Schliessen, all of them at the end of the case).
    QList<QPair<Dialoge::Anfrage, Aussenhinweise::Art>> Hinweise;
    // Modal dialogs: called with the dialog, returns its result code.
    std::function<int(QDialog*)> DialogAntwort;
    QList<QString> DialogTitel;
    // File and directory choosers: the answers in turn (empty: cancelled),
    // and what was asked.
    QList<QString> DateiAntworten;
    QList<Dialoge::DateiAnfrage> DateiAnfragen;

private:
    QTemporaryDir mTemp;
    VykDaten* mDaten = nullptr;
    QString mAlt;
};

#endif
