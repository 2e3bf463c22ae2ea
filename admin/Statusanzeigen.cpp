/*
 * Keeps the user accounts and operating rights and runs the login; it also holds the status page's
 * import, export, log list and test switches. The constructor reads both rights tables and the
 * user record file from the system slot, adds a built-in administrator when no record is an
 * administrator, and then loops in SlotAnmelden until a login succeeds. Every rights check goes
 * through Berechtigt against the manager table. The administration slots write the list or tables
 * straight back to disk. The imports copy a chosen layout file or track plan, with its companion
 * files, into the installation's directories and ask before overwriting.
 */
#include "Statusanzeigen.h"

#include "BenutzerDatensatz.h"
#include "BenutzerrechteVergabe.h"
#include "Dateiuebertragung.h"
#include "seams/Dialoge.h"
#include "ErsatzadminEinstellungen.h"
#include "files/KonfigurationsWerte.h"
#include "files/KurzSprintf.h"
#include "files/TextDatei.h"
#include "files/Verzeichnisse.h"
#include "files/VykStartBatch.h"
#include "VykBenutzeranmeldung.h"
#include "seams/Hauptfenster.h"
#include "anzeige/Anzeigegrenzen.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <cctype>

namespace {
// Fixed-size user records, read and written whole in the system slot's directory.
const char* const BenutzerDatei = "Benutzer.dat";
const char* const ManagerRechteDatei = "Manager_Benutzerrechte.dat";
const char* const ZelmRechteDatei = "Zelm_Benutzerrechte.dat";
// Directory table slot of the user and rights files; SystemPfad joins it with a file name.
const int SystemSlot = 2;
// Directory table slots of the layout files (Dat, Dat/Manager, Dat/Zelm)
// and of the track plans.
const int DatSlots[3] = {3, 4, 5};
// Slot of the track plans and their companion files: the target of ZelmDateiImportieren and the
// export source for everything but DAT and BDA.
const int StellpultSlot = 8;
// The control program takes 8.3 names; the panel program longer ones.
const int DatNameHoechstens = KonfigurationsWerte::DatDateiHoechstLaenge;
const int ZelmNameHoechstens = KonfigurationsWerte::GleisplanHoechstLaenge;
// A field this long without ';' is not a rights file.
const int MaxFeldLaenge = 99999;

QString Titel()
{
    return QStringLiteral("Benutzerverwaltung");
}

QString RechteTitel()
{
    return QStringLiteral("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !");
}

// An empty text stands for "nothing selected", which the callers report as an unknown user.
QString AktuelleItemText(const QListWidget* liste)
{
    const QListWidgetItem* item = liste->currentItem();
    return item ? item->text() : QString();
}

// A field counts as a number when, after blanks, an optional sign is
// followed by a digit; anything else leaves the right as it was.
bool FaengtMitZahlAn(const QByteArray& feld)
{
    // Examples: "  -3" and "+7" count as numbers; "x1", "+" and an empty field do not, so the
    // entry keeps its preset 1.
    int i = 0;
    while (i < feld.size() && std::isspace(static_cast<unsigned char>(feld.at(i))))
        ++i;
    if (i < feld.size() && (feld.at(i) == '+' || feld.at(i) == '-'))
        ++i;
    return i < feld.size() && feld.at(i) >= '0' && feld.at(i) <= '9';
}
}

Statusanzeigen::Statusanzeigen(QWidget* konfigurationsSeite, QWidget* parent, bool)
    : QWidget(parent)
    , Anmeldedialog(new VykBenutzeranmeldung(nullptr))
{
    // Every right starts granted; both tables stay that way where a rights file is missing or ends
    // early.
    for (qint32& r : ManagerBenutzerrechte)
        r = 1;
    for (qint32& r : ZelmBenutzerrechte)
        r = 1;

    // The form must exist before BenutzerdateiLesen runs, because that fills this window's user
    // list and the login dialog's list.
    ui.setupUi(this);
    mKonfigurationsSeite = konfigurationsSeite;

    ManagerBenutzerrechteLesen();
    ZelmBenutzerrechteLesen();

    connect(ui.pushButtonBenutzerrechteVerwalten, &QPushButton::clicked, this,
            &Statusanzeigen::SlotBenutzerrechteVerwalten);

    // A missing or empty user file leaves only the built-in account and mNurEingebaut true, so
    // nobody is asked for a password. A file with even one record turns mNurEingebaut off and
    // brings up the dialog.
    const bool mehrere = BenutzerdateiLesen();
    // Without a password only while nothing but the built-in account exists;
    // a single real account still has to give its password.
    AutoAnmeldung = !mehrere && Benutzerliste.size() == 1 && Benutzerliste.first().IstEingebaut()
                    && mNurEingebaut;

    connect(ui.pushButtonNeuAnlegen, &QPushButton::clicked, this, &Statusanzeigen::SlotBenutzerNeuAnlegen);
    connect(ui.pushButtonAnmelden, &QPushButton::clicked, this, &Statusanzeigen::SlotAnmelden);
    connect(ui.pushButtonLoeschen, &QPushButton::clicked, this, &Statusanzeigen::SlotBenutzerLoeschen);

    // Does not return until someone is logged in, so the window is never used without a current
    // user.
    SlotAnmelden();
}

// The login dialog was made without a parent, so nothing else deletes it.
Statusanzeigen::~Statusanzeigen()
{
    Benutzerliste.clear();
    delete Anmeldedialog;
    Anmeldedialog = nullptr;
}

QString Statusanzeigen::SystemPfad(const QString& name)
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[SystemSlot]) + QLatin1Char('/') + name;
}

// Called after each action of the page to hand the keyboard focus back to the main window's
// emergency stop, when a main window exists.
void Statusanzeigen::FokusZurueck()
{
    if (Hauptfenster::Instanz)
        Hauptfenster::Instanz->FokusGeneralNothalt();
}

// ---------------------------------------------------------------- rights

namespace {
// Whether the logged-in user holds right n of the table `rechte` (`anzahl`
// entries); a refusal the user is told of leaves its text in `verweigerung`.
bool Berechtigt(int n, const qint32* rechte, int anzahl, QString& verweigerung)
{
    // An administrator passes every check, including the numbers the table does not hold.
    if (AktuellerBenutzer.Anmeldestufe == BenutzerEintrag::StufeAdministrator)
        return true;
    // The administrator-only number is refused with a text even when the table holds a non-zero
    // value at that index.
    if (n == Bedienrechte::NurAdministrator) {
        verweigerung = QStringLiteral("Diese Funktion ist nurals Administrator möglich.");
        return false;
    }
    // No right has a negative number; refuse it like the numbers past the table.
    if (n < 0 || n >= anzahl)
        return false;
    // Any non-zero value grants the right, not just 1; a file value of 5 or -1 counts as granted.
    if (rechte[n] != 0)
        return true;
    verweigerung = QStringLiteral("Bitte wenden Sie sich an einen Administrator.");
    return false;
}
} // namespace

// A refusal with a text is shown as a modal warning box; only the manager table is consulted.
bool Statusanzeigen::PruefeBerechtigung(int n)
{
    QString verweigerung;
    if (Berechtigt(n, ManagerBenutzerrechte, AnzahlManagerRechte, verweigerung))
        return true;
    if (!verweigerung.isEmpty())
        Dialoge::Zeigen(this, Dialoge::Warnung, RechteTitel(), verweigerung);
    return false;
}

// Same check, but the refusal goes to the outside-input box of `art`, so nothing waits for the
// operator.
bool Statusanzeigen::PruefeBerechtigung(int n, Aussenhinweise::Art art)
{
    QString verweigerung;
    if (Berechtigt(n, ManagerBenutzerrechte, AnzahlManagerRechte, verweigerung))
        return true;
    if (!verweigerung.isEmpty())
        Aussenhinweise::Zeigen(art, this, Dialoge::Warnung, RechteTitel(), verweigerung);
    return false;
}

// Fills `rechte` from ';'-separated fields, starting from all 1. Tracing "1;0;;x;5" with n 9:
// entries 0-4 become 1, 0, 1 (empty), 1 (not a number) and 5. At entry 5 the input is used up, so
// it returns false and entries 5-8 keep 1.
bool Statusanzeigen::RechteAusBytes(const QByteArray& inhalt, qint32* rechte, int n)
{
    for (int i = 0; i < n; ++i)
        rechte[i] = 1;
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        if (pos >= inhalt.size())
            return false;
        const int semikolon = inhalt.indexOf(';', pos);
        const int ende = semikolon < 0 ? inhalt.size() : semikolon;
        // A field of 99999 bytes or more ends the reading with false; the entries read before it
        // keep their values.
        if (ende - pos >= MaxFeldLaenge)
            return false;
        const QByteArray feld = inhalt.mid(pos, ende - pos);
        pos = semikolon < 0 ? inhalt.size() : semikolon + 1;
        if (FaengtMitZahlAn(feld))
            rechte[i] = TextDatei::Zahl(feld);
    }
    return true;
}

// Each value is followed by ';': {1,0} gives "1;0;". RechteAusBytes reads n such fields back
// without running out, so it returns true for them.
QByteArray Statusanzeigen::RechteAlsBytes(const qint32* rechte, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        out += QByteArray::number(rechte[i]);
        out += ';';
    }
    return out;
}

// An unreadable file resets the table to all 1 and returns false; the constructor goes on with
// those values either way.
bool Statusanzeigen::ManagerBenutzerrechteLesen()
{
    QByteArray inhalt;
    if (!TextDatei::Lesen(SystemPfad(QLatin1String(ManagerRechteDatei)), inhalt)) {
        for (qint32& r : ManagerBenutzerrechte)
            r = 1;
        return false;
    }
    return RechteAusBytes(inhalt, ManagerBenutzerrechte, AnzahlManagerRechte);
}

bool Statusanzeigen::ZelmBenutzerrechteLesen()
{
    QByteArray inhalt;
    if (!TextDatei::Lesen(SystemPfad(QLatin1String(ZelmRechteDatei)), inhalt)) {
        for (qint32& r : ZelmBenutzerrechte)
            r = 1;
        return false;
    }
    return RechteAusBytes(inhalt, ZelmBenutzerrechte, AnzahlZelmRechte);
}

void Statusanzeigen::ManagerBenutzerrechteSchreiben()
{
    TextDatei::Schreiben(SystemPfad(QLatin1String(ManagerRechteDatei)),
                         RechteAlsBytes(ManagerBenutzerrechte, AnzahlManagerRechte));
}

void Statusanzeigen::ZelmBenutzerrechteSchreiben()
{
    TextDatei::Schreiben(SystemPfad(QLatin1String(ZelmRechteDatei)), RechteAlsBytes(ZelmBenutzerrechte, AnzahlZelmRechte));
}

// Shows both tables as check boxes and writes both files back, each entry with a box as 1 or 0. A
// file value such as 5 therefore becomes 1 once the dialog has been through.
void Statusanzeigen::SlotBenutzerrechteVerwalten()
{
    // Who may hand out rights is not itself a right a user can be given.
    if (!PruefeBerechtigung(Bedienrechte::NurAdministrator))
        return;

    BenutzerrechteVergabe dialog(nullptr);
    const auto& d = dialog.ui;
    // Each box stands at the index of the right it shows, so the loops below can match them by
    // position.
    QCheckBox* const manager[AnzahlManagerRechte] = {
        d.ManagerBeenden, d.ManagerVykBeenden, d.ManagerGeneralnothalt, d.ManagerEinzelnothaltAlleFahrregler,
        d.ManagerEingabezeile, d.ManagerKonfigurationAendern, d.ManagerF5, d.ManagerF6, d.ManagerF11};
    // Entries 7, 9, 10 and 11 have no box and keep what the file held.
    QCheckBox* const zelm[AnzahlZelmRechte] = {
        d.ZelmBeenden, d.ZelmGeneralnothalt, d.ZelmEingabezeile, d.ZelmKonfigurationAendern,
        d.ZelmGleisplanOperationen, d.ZelmGleisplanAendern, d.ZelmSymboleigenschaftenAnsehen, nullptr,
        d.ZelmSymbolbeschreibungenAnzeigen, nullptr, nullptr, nullptr};

    for (int i = 0; i < AnzahlManagerRechte; ++i)
        manager[i]->setChecked(ManagerBenutzerrechte[i] != 0);
    for (int i = 0; i < AnzahlZelmRechte; ++i)
        if (zelm[i])
            zelm[i]->setChecked(ZelmBenutzerrechte[i] != 0);

    // However the dialog is closed, its boxes are taken over.
    Dialoge::Ausfuehren(&dialog);

    for (int i = 0; i < AnzahlManagerRechte; ++i)
        ManagerBenutzerrechte[i] = manager[i]->isChecked() ? 1 : 0;
    for (int i = 0; i < AnzahlZelmRechte; ++i)
        if (zelm[i])
            ZelmBenutzerrechte[i] = zelm[i]->isChecked() ? 1 : 0;

    ManagerBenutzerrechteSchreiben();
    ZelmBenutzerrechteSchreiben();
}

// ---------------------------------------------------------------- users

int Statusanzeigen::FindeBenutzer(const QString& name) const
{
    // Exact, case-sensitive comparison; the first match wins, and -1 means no account has that
    // name.
    for (int i = 0; i < Benutzerliste.size(); ++i)
        if (Benutzerliste.at(i).Name == name)
            return i;
    return -1;
}

// The built-in account is appended last, always at administrator level; BenutzerdateiSpeichern
// skips it, so it never reaches the file.
void Statusanzeigen::EingebautenAnhaengen(const PasswortForm& passwort)
{
    BenutzerEintrag e;
    e.Name = BenutzerEintrag::EingebauterName();
    e.Passwort = passwort;
    e.Anmeldestufe = BenutzerEintrag::StufeAdministrator;
    Benutzerliste.append(e);
}

// Reads whole records until a short read. mNurEingebaut stays true only when not one complete
// record was found. It returns whether the list holds more than one entry, the built-in one
// included. A file with a single user-level record gets the built-in administrator added and
// returns true.
bool Statusanzeigen::BenutzerdateiLesen()
{
    mNurEingebaut = true;
    bool alteForm = false;
    QFile datei(SystemPfad(QLatin1String(BenutzerDatei)));
    if (datei.open(QIODevice::ReadOnly)) {
        for (;;) {
            const QByteArray satz = datei.read(BenutzerDatensatz::Groesse);
            if (satz.size() < BenutzerDatensatz::Groesse)
                break; // an incomplete last record is ignored
            BenutzerEintrag e;
            bool alt = false;
            BenutzerDatensatz::Lesen(satz, e, &alt);
            alteForm = alteForm || alt;
            Benutzerliste.append(e);
            mNurEingebaut = false;
        }
        datei.close();
    }
    // Passwords of the older form can be read back from the file; replace
    // them on disk by their hashes at once.
    if (alteForm)
        BenutzerdateiSpeichern();

    // The built-in administrator, with the replacement password, is added only while no record is
    // an administrator, so there is always someone who can log in with full rights.
    bool administrator = false;
    for (const BenutzerEintrag& e : qAsConst(Benutzerliste))
        if (e.Anmeldestufe == BenutzerEintrag::StufeAdministrator)
            administrator = true;
    if (!administrator)
        EingebautenAnhaengen(ErsatzadminEinstellungen::ErsatzadminPasswort());

    BenutzerlisteAktualisieren();
    return Benutzerliste.size() > 1;
}

// Writes every real account in list order and nothing else; with only the built-in account left
// the file is written empty. The focus goes back only when the write succeeds.
void Statusanzeigen::BenutzerdateiSpeichern()
{
    QByteArray inhalt;
    for (const BenutzerEintrag& e : qAsConst(Benutzerliste))
        if (!e.IstEingebaut())
            inhalt += BenutzerDatensatz::Schreiben(e);
    if (!TextDatei::Schreiben(SystemPfad(QLatin1String(BenutzerDatei)), inhalt))
        return;
    FokusZurueck();
}

// Both lists are rebuilt from Benutzerliste in the same order; the labels show the current user's
// name and whether the current login is as administrator.
void Statusanzeigen::BenutzerlisteAktualisieren()
{
    auto& a = Anmeldedialog->ui;
    a.listBoxAnmeldenBenutzer->clear();
    ui.listBoxBenutzer->clear();
    for (const BenutzerEintrag& e : qAsConst(Benutzerliste))
        a.listBoxAnmeldenBenutzer->addItem(e.Name);
    for (const BenutzerEintrag& e : qAsConst(Benutzerliste))
        ui.listBoxBenutzer->addItem(e.Name);

    const QString stufe = AktuellerBenutzer.Anmeldestufe == BenutzerEintrag::StufeAdministrator
                              ? QStringLiteral("Administrator")
                              : QStringLiteral("Benutzer");
    a.textLabelAktuellerBenutzer->setText(AktuellerBenutzer.Name);
    ui.textLabelAktuellerBenutzer->setText(AktuellerBenutzer.Name);
    a.textLabelAktuellerAnmeldestufe->setText(stufe);
    ui.textLabelAktuellerAnmeldestufe->setText(stufe);
}

// The name is taken through Latin-1, so characters outside it are stored as the conversion gives
// them.
void Statusanzeigen::SlotBenutzerNeuAnlegen()
{
    // Only an administrator creates accounts: otherwise a user holding the
    // configuration right could make himself an administrator.
    if (!PruefeBerechtigung(Bedienrechte::NurAdministrator))
        return;

    const QString name = QString::fromLatin1(ui.lineEditNeuBenutzer->text().toLatin1());
    const QByteArray passwort = ui.lineEditNeuPasswort->text().toLatin1();
    const qint32 stufe = ui.radioButtonNeuAdministrator->isChecked() ? BenutzerEintrag::StufeAdministrator
                                                                     : BenutzerEintrag::StufeBenutzer;

    // The checks run in this order and only the first failure is shown. Lengths are counted in
    // characters, so "abc" is refused and "abcd" is accepted.
    if (name.size() < 4) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, Titel(), QStringLiteral("Benutzername muss min. 4 Zeichen lang sein"));
    } else if (passwort.size() < 4) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, Titel(), QStringLiteral("Passwort muss min. 4 Zeichen lang sein"));
    } else if (FindeBenutzer(name) >= 0) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, Titel(), QStringLiteral("Benutzername existiert bereits"));
    } else {
        // The password field is cleared only when an account is made; after a refused attempt it
        // keeps what was typed.
        ui.lineEditNeuPasswort->clear();
        BenutzerEintrag e;
        e.Name = name.left(BenutzerEintrag::MaxNamenLaenge);
        e.Passwort = PasswortForm::AusPasswort(passwort);
        e.Anmeldestufe = stufe;
        Benutzerliste.append(e);
        // Any real account in the list ends the password-free login for the rest of the session.
        for (const BenutzerEintrag& b : qAsConst(Benutzerliste))
            if (!b.IstEingebaut())
                AutoAnmeldung = false;
        BenutzerdateiSpeichern();
        BenutzerlisteAktualisieren();
    }
    FokusZurueck();
}

// Deletes the selected account after a "Ja". Whether another administrator remains is worked out
// before the deletion, counting every entry but the selected one.
void Statusanzeigen::SlotBenutzerLoeschen()
{
    if (!PruefeBerechtigung(Bedienrechte::NurAdministrator))
        return;

    const QString name = AktuelleItemText(ui.listBoxBenutzer);
    const int index = name.isEmpty() ? -1 : FindeBenutzer(name);
    if (index < 0) {
        Dialoge::Zeigen(this, Dialoge::Kritisch, Titel(), QStringLiteral("Benutzername existiert nicht !"));
        FokusZurueck();
        return;
    }

    bool andererAdministrator = false;
    for (int i = 0; i < Benutzerliste.size(); ++i)
        if (i != index && Benutzerliste.at(i).Anmeldestufe == BenutzerEintrag::StufeAdministrator)
            andererAdministrator = true;

    const int antwort = Dialoge::Zeigen(this, Dialoge::Frage, Titel(),
                                        QStringLiteral("Soll der Benutzerwirklich gelöscht werden ?"),
                                        {QStringLiteral("Ja"), QStringLiteral("Nein")}, 0, 1);
    if (antwort == 0) {
        Benutzerliste.removeAt(index);
        Dialoge::Zeigen(this, Dialoge::Information, Titel(), QStringLiteral("Der Benutzer wurde gelöscht !"));
        // When the last administrator is removed, the built-in one returns with the password meant
        // for after a deletion. Deleting the built-in entry while no other administrator exists
        // brings it straight back.
        if (!andererAdministrator)
            EingebautenAnhaengen(ErsatzadminEinstellungen::ErsatzadminPasswortNachLoeschen());
    }
    // The file and lists are rewritten on "Nein" too, with the list unchanged.
    BenutzerdateiSpeichern();
    BenutzerlisteAktualisieren();
    FokusZurueck();
}

// ---------------------------------------------------------------- login

void Statusanzeigen::SlotAnmelden()
{
    // With auto-login the dialog is skipped and no success box is shown. A failed auto-login, on
    // an empty list, turns auto-login off, so the next pass shows the dialog. Closing the dialog
    // only brings it up again.
    for (;;) {
        if (!AutoAnmeldung)
            Dialoge::Ausfuehren(Anmeldedialog);
        if (BenutzerAnmelden(!AutoAnmeldung))
            return;
    }
}

// The settings groups of the configuration page are looked up by object name; a name not found
// there is skipped without a word.
void Statusanzeigen::VerwaltungFreigeben(bool benutzerVerwalten, bool konfiguration)
{
    ui.groupBoxBenutzerVerwalten->setEnabled(benutzerVerwalten);
    // The two settings groups of the configuration page, found by their names
    // so that this window needs nothing else of the configuration window.
    if (mKonfigurationsSeite) {
        for (const char* name : {"Virtueller_COM_USB_2", "groupBox8"})
            if (QWidget* w = mKonfigurationsSeite->findChild<QWidget*>(QLatin1String(name)))
                w->setEnabled(konfiguration);
    }
}

bool Statusanzeigen::BenutzerAnmelden(bool meldungZeigen)
{
    // Takes the first entry as administrator without a password; this branch runs only while
    // auto-login is on.
    if (AutoAnmeldung) {
        if (Benutzerliste.isEmpty()) {
            AutoAnmeldung = false;
            return false;
        }
        const BenutzerEintrag& e = Benutzerliste.first();
        AktuellerBenutzer.Name = e.Name;
        AktuellerBenutzer.Passwort = e.Passwort;
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeAdministrator;
        BenutzerlisteAktualisieren();
    } else {
        auto& a = Anmeldedialog->ui;
        const QString name = AktuelleItemText(a.listBoxAnmeldenBenutzer);
        const QByteArray passwort = a.lineEditAnmeldenPasswort->text().toLatin1();

        // Each refusal shows its box and clears the password. It then sets the page's groups for
        // the user still logged in from before: management only for an administrator,
        // configuration by that user's ManagerKonfigurationAendern right.
        auto fehlschlag = [&](Dialoge::Art art, const QString& titel, const QString& text) {
            Dialoge::Zeigen(this, art, titel, text);
            a.lineEditAnmeldenPasswort->clear();
            // Still the user from before this attempt.
            const bool konfiguration = PruefeBerechtigung(Bedienrechte::ManagerKonfigurationAendern);
            VerwaltungFreigeben(AktuellerBenutzer.Anmeldestufe == BenutzerEintrag::StufeAdministrator, konfiguration);
            FokusZurueck();
            return false;
        };

        // The order of the checks decides the message: no selection, empty password, unknown name,
        // wrong password, then the level asked for.
        if (name.isEmpty())
            return fehlschlag(Dialoge::Kritisch, Titel(), QStringLiteral("Benutzername existiert nicht"));
        if (passwort.isEmpty())
            return fehlschlag(Dialoge::Kritisch, Titel(), QStringLiteral("Passwort ist falsch"));
        const int index = FindeBenutzer(name);
        if (index < 0)
            return fehlschlag(Dialoge::Kritisch, Titel(), QStringLiteral("Benutzername existiert nicht"));
        const BenutzerEintrag& e = Benutzerliste.at(index);
        if (!e.Passwort.Pruefen(passwort))
            return fehlschlag(Dialoge::Kritisch, Titel(), QStringLiteral("Passwort ist falsch"));
        const bool alsAdministrator = a.radioButtonAnmeldenAdministrator->isChecked();
        // The levels compare as numbers: a user-level account that asks for administrator is
        // refused even with the right password.
        if (alsAdministrator && e.Anmeldestufe < BenutzerEintrag::StufeAdministrator)
            return fehlschlag(Dialoge::Information, QStringLiteral("Fehler"),
                              QStringLiteral("Anmeldestufe ist falsch, Sie haben keine Administratorrechte"));

        AktuellerBenutzer.Name = e.Name;
        AktuellerBenutzer.Passwort = e.Passwort;
        // The level is the one picked in the dialog, so an administrator account can also log in
        // as a plain user.
        AktuellerBenutzer.Anmeldestufe = alsAdministrator ? BenutzerEintrag::StufeAdministrator
                                                          : BenutzerEintrag::StufeBenutzer;
        a.lineEditAnmeldenPasswort->clear();
        BenutzerlisteAktualisieren();
    }

    // Every successful login, automatic or by dialog, sets the main window's test mode again.
    if (Hauptfenster::Instanz)
        Hauptfenster::Instanz->MelderTestModusSetzen();
    const bool administrator = AktuellerBenutzer.Anmeldestufe == BenutzerEintrag::StufeAdministrator;
    // After a success both groups follow the login level alone; the configuration right is not
    // consulted here, unlike after a refusal.
    VerwaltungFreigeben(administrator, administrator);
    if (meldungZeigen) {
        char text[100];
        const QByteArray name = AktuellerBenutzer.Name.toLatin1();
        if (administrator)
            FormatiereText100(text, "Der Benutzer <%s> wurde als <ADMINISTTATOR> erfolgreich angemeldet", name.constData());
        else
            FormatiereText100(text, "Der Benutzer <%s> wurde als <BENUTZER> erfolgreich angemeldet", name.constData());
        Dialoge::Zeigen(this, Dialoge::Information, QStringLiteral("Vyk - Anmeldung"), QString::fromLatin1(text));
    }
    FokusZurueck();
    return true;
}

// ---------------------------------------------------------------- focus

void Statusanzeigen::SlotInfo()
{
    FokusZurueck();
}

void Statusanzeigen::SlotFahrreglerKonfig()
{
    FokusZurueck();
}

// ---------------------------------------------------------------- import and export

namespace {
QString ImportAbgebrochen()
{
    return QStringLiteral("Die Importierung ist abgebrochen");
}

QString ImportAbgeschlossen()
{
    return QStringLiteral("Die Importierung ist abgeschlossen");
}

// Same as SystemPfad for any directory table slot.
QString Pfad(int slot, const QString& name)
{
    return Verzeichnisse::VerzeichnisAnlegen(VerzeichnisTabelle.Verzeichnis[slot]) + QLatin1Char('/') + name;
}

// False for a missing path and for a directory.
bool IstDatei(const QString& pfad)
{
    return QFileInfo(pfad).isFile();
}
}

// True only when the first button, "&Ja", is chosen.
bool Statusanzeigen::UeberschreibenFragen(const QString& pfad)
{
    return Dialoge::Zeigen(this, Dialoge::Frage, QStringLiteral("! ACHTUNG die Datei existiert bereits !"),
                           QString::fromUtf8("Soll die Datei <") + pfad + QString::fromUtf8("> überschrieben werden ?"),
                           {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1, 1)
           == 0;
}

// Returns the chosen file, or an empty string once the import has ended. That happens on a refused
// right (a box from PruefeBerechtigung), on an empty choice (the `keineDateien` box) or on a
// refused name (NameZulassen's box). The chooser starts at the root of the file system, filtered
// on `endung`.
QString Statusanzeigen::ImportBeginnen(const QString& endung, int hoechstens, const QString& keineDateien)
{
    if (!PruefeBerechtigung(Bedienrechte::ManagerKonfigurationAendern))
        return QString();
    const QString gewaehlt = Dialoge::DateiWaehlen(this, QDir::rootPath(), QLatin1Char('*') + endung);
    if (gewaehlt.isEmpty()) {
        Dialoge::Zeigen(nullptr, Dialoge::Information, ImportAbgebrochen(), keineDateien);
        return QString();
    }
    if (!NameZulassen(Dateiuebertragung::Basisname(gewaehlt), endung, hoechstens, gewaehlt))
        return QString();
    return gewaehlt;
}

// Only the base name of the choice is checked; the full chosen path goes into the message.
bool Statusanzeigen::NameZulassen(const QString& basis, const QString& endung, int hoechstens, const QString& gewaehlt)
{
    if (Dateiuebertragung::EinfacherName(basis, endung, hoechstens))
        return true;
    Dialoge::Zeigen(this, Dialoge::Kritisch, ImportAbgebrochen(),
                    QString::fromUtf8("Die Datei <%1> kann nicht importiert werden.\n\n"
                                      "Ihr Name vor dem ersten Punkt darf nur Buchstaben, Ziffern, '_' und '-' "
                                      "enthalten und mit der Endung <%2> höchstens %3 Zeichen lang sein.")
                        .arg(gewaehlt, endung)
                        .arg(hoechstens));
    return false;
}

// Either list may be empty; trimmed() drops the blank lines that end the last section.
void Statusanzeigen::FehlerMelden(const QString& titel, const QStringList& fehlend, const QStringList& fehlgeschlagen)
{
    QString text;
    if (!fehlend.isEmpty())
        text += QStringLiteral("Diese Dateien sind nicht vorhanden:\n") + fehlend.join(QLatin1Char('\n'))
                + QStringLiteral("\n\n");
    if (!fehlgeschlagen.isEmpty())
        text += QStringLiteral("Diese Dateien konnten nicht geschrieben werden:\n")
                + fehlgeschlagen.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    Dialoge::Zeigen(nullptr, Dialoge::Kritisch, titel, text.trimmed());
}

// Imports a chosen file B.dat, and B.bda from the same folder, into Dat, Dat/Manager and Dat/Zelm.
// All reading and asking comes first, then the writing. The box at the end names only what was
// really written.
void Statusanzeigen::DATDateImportieren()
{
    const QString gewaehlt =
        ImportBeginnen(QStringLiteral(".dat"), DatNameHoechstens,
                       QStringLiteral("Keine Vyk-DAT und -BDA Dateien wurde in das Vyk-Zelmpult importiert."));
    if (gewaehlt.isEmpty())
        return;
    const QString basis = Dateiuebertragung::Basisname(gewaehlt);
    const QString quellVerzeichnis = QFileInfo(gewaehlt).absolutePath();

    // The layout file and its side file, each with its three targets; the
    // first target (Dat) is the one asked about and saved as ".bak".
    struct Teil {
        QString quelle;
        QString ziele[3];
        QByteArray inhalt;
        bool da = false;
        bool gelesen = false;
        bool frei = false;
        // The user let the existing file in Dat go ("&Ja"), saved as ".bak".
        bool ersetzt = false;
    };
    Teil teile[2];
    teile[0].quelle = gewaehlt;
    teile[1].quelle = quellVerzeichnis + QLatin1Char('/') + basis + QStringLiteral(".bda");
    const QString endungen[2] = {QStringLiteral(".dat"), QStringLiteral(".bda")};
    // Target [k] of part [i] is slot DatSlots[k] with the part's extension: teile[1].ziele[2] is
    // the Zelm directory's B.bda.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            teile[i].ziele[k] = Pfad(DatSlots[k], basis + endungen[i]);

    QStringList fehlend;
    QStringList fehlgeschlagen;
    // Every source is read whole before anything is written: the chosen file
    // may itself be one of the targets or one of their backups (a backup
    // chosen to go back to it), which the backups below overwrite.
    for (Teil& t : teile) {
        // A missing B.bda is no error; a chosen DAT file that is no longer there is listed as
        // missing and never written.
        t.da = IstDatei(t.quelle);
        if (t.da)
            t.gelesen = TextDatei::Lesen(t.quelle, t.inhalt);
        else if (&t == &teile[0])
            fehlend << t.quelle;
    }
    // Both questions come before any copy. The side file is asked about even
    // when none came with the layout file: the old one belongs to the old
    // layout, and panels would be served it beside the new layout file.
    for (Teil& t : teile) {
        if (!t.da && &t == &teile[0])
            continue;
        // A source that exists but cannot be read lists all three of its targets as failed and
        // asks nothing.
        if (t.da && !t.gelesen) {
            for (const QString& ziel : t.ziele)
                fehlgeschlagen << ziel;
            continue;
        }
        // A file chosen inside Dat is its own target there: nothing to ask.
        if (!QFileInfo::exists(t.ziele[0]) || (t.da && Dateiuebertragung::GleicheDatei(t.quelle, t.ziele[0]))) {
            t.frei = true;
            continue;
        }
        // On "Nein" the part stays unmarked and none of its three targets is touched.
        if (!UeberschreibenFragen(t.ziele[0]))
            continue;
        // The old file is replaced only once its backup is complete.
        const QString sicherung = t.ziele[0] + QStringLiteral(".bak");
        if (Dateiuebertragung::Kopieren(t.ziele[0], sicherung))
            t.frei = t.ersetzt = true;
        else
            fehlgeschlagen << sicherung;
    }

    // The configured layout file, by its path in DatSlot; empty without settings, in which case no
    // replacement of it is detected.
    bool aktiveErsetzt = false;
    const QString aktiv =
        mEinstellungen ? Pfad(KonfigurationsWerte::DatSlot, QString::fromLatin1(mEinstellungen->DatDatei)) : QString();
    for (const Teil& t : teile) {
        if (!t.frei)
            continue;
        for (const QString& ziel : t.ziele) {
            // A side file that did not come removes only what the user let
            // go: an old Dat/B.bda answered with "&Ja" (its backup is made).
            // The copies in the panels' directories go with it only when the
            // new layout file replaces the one they belong to there, each
            // kept as ".bak" first.
            if (!t.da) {
                // Only a B.bda in Dat that was answered "Ja" is removed. Copies elsewhere go only
                // if the DAT part is being written, each saved as ".bak" first; a failed backup
                // keeps its file.
                if (!t.ersetzt || !QFileInfo::exists(ziel))
                    continue;
                if (ziel != t.ziele[0]) {
                    if (!teile[0].frei)
                        continue;
                    const QString sicherung = ziel + QStringLiteral(".bak");
                    if (!Dateiuebertragung::Kopieren(ziel, sicherung)) {
                        fehlgeschlagen << sicherung;
                        continue;
                    }
                }
                if (!QFile::remove(ziel))
                    fehlgeschlagen << ziel;
                continue;
            }
            // A target that is the source itself, for a file chosen inside one of the three
            // directories, is left as it is.
            if (Dateiuebertragung::GleicheDatei(t.quelle, ziel))
                continue;
            if (!TextDatei::Schreiben(ziel, t.inhalt)) {
                fehlgeschlagen << ziel;
                continue;
            }
            // Only the DAT part counts; writing a BDA over the configured file's companion does
            // not remove the start file.
            if (&t == &teile[0] && !aktiv.isEmpty() && Dateiuebertragung::GleicheDatei(ziel, aktiv))
                aktiveErsetzt = true;
        }
    }
    // The control program's start file carries what the launcher patched
    // into the old layout file; without it the next start patches the new one.
    if (aktiveErsetzt)
        VykStartBatch::RunDateiEntfernen();

    // Any failure gives only the error box, even when some copies succeeded.
    if (!fehlend.isEmpty() || !fehlgeschlagen.isEmpty()) {
        FehlerMelden(QStringLiteral("Fehler bei der Importierung"), fehlend, fehlgeschlagen);
        return;
    }
    // The box names what was imported: a side file that did not come is not.
    const bool bdaImportiert = teile[1].frei && teile[1].da;
    if (teile[0].frei && bdaImportiert)
        Dialoge::Zeigen(nullptr, Dialoge::Information, ImportAbgeschlossen(),
                        QStringLiteral("Die Vyk-DAT und -BDA Dateien wurden in das Vyk-Zelmpult importiert."));
    else if (teile[0].frei)
        Dialoge::Zeigen(nullptr, Dialoge::Information, ImportAbgeschlossen(),
                        QStringLiteral("Die Vyk-DAT-Datei wurde in das Vyk-Zelmpult importiert."));
    else if (bdaImportiert)
        Dialoge::Zeigen(nullptr, Dialoge::Information, ImportAbgeschlossen(),
                        QStringLiteral("Die Vyk-BDA-Datei wurde in das Vyk-Zelmpult importiert."));
    else
        Dialoge::Zeigen(nullptr, Dialoge::Information, ImportAbgebrochen(),
                        QStringLiteral("Keine Vyk-DAT und -BDA Dateien wurde in das Vyk-Zelmpult importiert."));
}

// Copies B.zelm with B.fahrpult, B.ftasten and B.anzeige from the same folder into the track plan
// slot. Only the track plan is asked about; its companions are overwritten without a question.
void Statusanzeigen::ZelmDateiImportieren()
{
    const QString gewaehlt =
        ImportBeginnen(QStringLiteral(".zelm"), ZelmNameHoechstens,
                       QStringLiteral("Keine ZELM-Gleisplandateien wurden in das Vyk-Zelmpult importiert."));
    if (gewaehlt.isEmpty())
        return;
    const QString basis = Dateiuebertragung::Basisname(gewaehlt);
    const QString quellVerzeichnis = QFileInfo(gewaehlt).absolutePath();

    const QString endungen[4] = {QStringLiteral(".zelm"), QStringLiteral(".fahrpult"), QStringLiteral(".ftasten"),
                                 QStringLiteral(".anzeige")};
    QString quellen[4];
    QString ziele[4];
    for (int i = 0; i < 4; ++i) {
        quellen[i] = i == 0 ? gewaehlt : quellVerzeichnis + QLatin1Char('/') + basis + endungen[i];
        ziele[i] = Pfad(StellpultSlot, basis + endungen[i]);
    }

    // "Nein" ends the import before anything is copied.
    if (QFileInfo::exists(ziele[0]) && !Dateiuebertragung::GleicheDatei(quellen[0], ziele[0])
        && !UeberschreibenFragen(ziele[0]))
        return;

    // A companion file the track plan does not have is left out; one that
    // is there but cannot be copied is named.
    QStringList fehlend;
    QStringList fehlgeschlagen;
    // With B.zelm and only B.fahrpult beside it, two files are copied and the missing two are
    // skipped silently. A missing B.zelm is listed as missing and the import ends in the error
    // box.
    for (int i = 0; i < 4; ++i) {
        if (!IstDatei(quellen[i])) {
            if (i == 0)
                fehlend << quellen[i];
        } else if (!Dateiuebertragung::GleicheDatei(quellen[i], ziele[i])
                   && !Dateiuebertragung::Kopieren(quellen[i], ziele[i])) {
            fehlgeschlagen << ziele[i];
        }
    }

    if (!fehlend.isEmpty() || !fehlgeschlagen.isEmpty()) {
        FehlerMelden(QStringLiteral("Fehler bei der Importierung"), fehlend, fehlgeschlagen);
        return;
    }
    Dialoge::Zeigen(nullptr, Dialoge::Information, ImportAbgeschlossen(),
                    QStringLiteral("Die ZELM-Gleisplandateien wurden in das Vyk-Zelmpult importiert."));
}

// Exports the configured layout's DAT and BDA from Dat/Manager and the configured track plan's
// four files from the track plan slot into a chosen directory. Without settings the names are just
// the extensions.
void Statusanzeigen::DATZelmDateiExportieren()
{
    if (!PruefeBerechtigung(Bedienrechte::ManagerKonfigurationAendern))
        return;

    const QString ziel = Dialoge::VerzeichnisWaehlen(nullptr, QStringLiteral("Open Directory"), QDir::rootPath());
    if (ziel.isEmpty())
        return;

    const QString datBasis =
        mEinstellungen ? Dateiuebertragung::Basisname(QString::fromLatin1(mEinstellungen->DatDatei)) : QString();
    const QString zelmBasis =
        mEinstellungen ? Dateiuebertragung::Basisname(QString::fromLatin1(mEinstellungen->ZelmGleisplanDatei))
                       : QString();
    const QString namen[6] = {datBasis + QStringLiteral(".dat"),       datBasis + QStringLiteral(".bda"),
                              zelmBasis + QStringLiteral(".zelm"),     zelmBasis + QStringLiteral(".fahrpult"),
                              zelmBasis + QStringLiteral(".ftasten"),  zelmBasis + QStringLiteral(".anzeige")};

    // What the installation does not hold is not exported, without a word;
    // a copy that fails is named.
    QStringList fehlgeschlagen;
    for (int i = 0; i < 6; ++i) {
        const QString quelle = Pfad(i < 2 ? DatSlots[1] : StellpultSlot, namen[i]);
        const QString kopie = ziel + QLatin1Char('/') + namen[i];
        if (!IstDatei(quelle))
            continue;
        // An export into the data directories finds its own sources there.
        if (Dateiuebertragung::GleicheDatei(quelle, kopie))
            continue;
        // Each existing copy is asked about on its own; "Nein" skips it silently, and the closing
        // box is shown even when every file was skipped.
        if (QFileInfo::exists(kopie) && !UeberschreibenFragen(kopie))
            continue;
        if (!Dateiuebertragung::Kopieren(quelle, kopie))
            fehlgeschlagen << kopie;
    }

    if (!fehlgeschlagen.isEmpty()) {
        FehlerMelden(QStringLiteral("Fehler bei der Exportierung"), {}, fehlgeschlagen);
        return;
    }
    Dialoge::Zeigen(nullptr, Dialoge::Information, QStringLiteral("Die Exportierung ist abgeschlossen."),
                    QStringLiteral("Im Verzeichniss <") + ziel + QStringLiteral("> finden Sie die Kopien Ihrer Daten."));
}

void Statusanzeigen::VersionAnzeigen(const QString& text)
{
    ui.textLabelVersion->setText(text);
}

// Trims before inserting, so the list can hold 1001 lines: once 1000 are there, the next entry
// makes 1001 and the one after that trims back to 1000 first. The newest line is always at the
// top.
void Statusanzeigen::ServerVerbindungEintragen(const QString& text)
{
    QListWidget* liste = ui.listboxServerVerbindungen;
    while (liste->count() > 1000)
        delete liste->takeItem(liste->count() - 1);
    liste->insertItem(0, text);
}

// Inserts before trimming, so the list never holds more than ProtokollZeilen lines; the oldest
// lines at the bottom go first.
void Statusanzeigen::AppProtokollZeile(const QString& zeile)
{
    // A chatty app adds lines several times a second: the newest are kept.
    QListWidget* liste = ui.listboxServerVerbindungen;
    liste->insertItem(0, zeile);
    while (liste->count() > Anzeigegrenzen::ProtokollZeilen)
        delete liste->takeItem(liste->count() - 1);
}

bool Statusanzeigen::AppProtokollAn() const
{
    return ui.checkBox_AppLogEinAus->isChecked();
}

// One bit per test box; bit 0 is never set. For example, short circuit and train too long give
// 0x02 | 0x08 = 0x0A.
quint8 Statusanzeigen::TestSchalter() const
{
    return quint8((ui.checkBox_TestKurzschluss->isChecked() ? 0x02 : 0)
                  | (ui.checkBox_TestZugVerloren->isChecked() ? 0x04 : 0)
                  | (ui.checkBox_TestZugZuLang->isChecked() ? 0x08 : 0)
                  | (ui.checkBox_TestZugKlemmt->isChecked() ? 0x10 : 0));
}
