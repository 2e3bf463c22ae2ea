#ifndef BENUTZERWELT_H
#define BENUTZERWELT_H

#include "BenutzerEintrag.h"
#include "seams/Dialoge.h"
#include "TestUmgebung.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QGroupBox;
class Statusanzeigen;
class Vyk_Manager;

// An installation for the user administration: test environment with the
// directory table, the main-window stand-in with the two settings groups of
// the configuration page, nobody logged in, and the login dialog answered
// from a list of attempts.
//
// Hashing a password takes a noticeable fraction of a second, so the
// built-in passwords and the records made here come from a cache.
//
// Building the main window costs far more than a case, and it is only the
// stage here: the cases of a test share one window and its environment.
// Each world starts from the files as they were right after that window
// was built, with no answers, boxes or login left over, and removes the
// status windows it built when it ends. A case that builds a main window
// of its own ends the shared one with it.
class BenutzerWelt
{
public:
    struct Versuch {
        QString name;
        QByteArray passwort;
        bool administrator = false;
    };

    static QString System() { return QStringLiteral("../Vyk_System/"); }

    // Writes the built-in passwords' settings file from the cache unless
    // `ohneEinstellungen` is set.
    explicit BenutzerWelt(bool ohneEinstellungen = false);
    ~BenutzerWelt();
    BenutzerWelt(const BenutzerWelt&) = delete;
    BenutzerWelt& operator=(const BenutzerWelt&) = delete;

    // Ends the shared window and its environment (call from cleanupTestCase:
    // the window must go before the application object).
    static void Beenden();

    TestUmgebung& u;
    Vyk_Manager* manager = nullptr;
    int dialoge = 0;
    QStringList passwortFeldBeimZeigen;
    QList<bool> konfigurationFreiBeimZeigen;

    QGroupBox* konfigGruppe(const char* name) const;
    void benutzerdatei(const QByteArray& inhalt);
    QByteArray benutzerdatei() const;

    // Answers the login dialog with the attempts in turn; the last one
    // repeats. A loop that never ends aborts the run instead of hanging.
    void anmeldungen(QList<Versuch> versuche);

    Statusanzeigen* bauen();

    // Administrator Alfa ("alfa1") and user Bert ("bert1").
    void zweiKonten();

    static PasswortForm form(const QByteArray& passwort);
    // The built-in passwords' settings file with the installation's
    // defaults, from the cache: a status window built without one hashes
    // both defaults first.
    static QByteArray ersatzadminEinstellungen();
    static QByteArray alterBereich(const QByteArray& passwort);
    static QByteArray satz(const QByteArray& name, const QByteArray& bereich, qint32 stufe);
    static QByteArray neuerSatz(const QByteArray& name, const QByteArray& passwort, qint32 stufe);
    static QList<BenutzerEintrag> datei(const QByteArray& inhalt);
    static QStringList namen(const QList<BenutzerEintrag>& liste);
    static QStringList texte(const QList<Dialoge::Anfrage>& boxen);
    static QStringList eintraege(const class QListWidget* liste);

private:
    struct Buehne;
    static std::unique_ptr<Buehne>& GeteilteBuehne();
    static Buehne& BuehneHolen();
    QList<QPointer<Statusanzeigen>> mGebaut;
};

#endif
