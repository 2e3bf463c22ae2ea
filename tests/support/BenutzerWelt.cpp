#include "BenutzerWelt.h"

#include "BenutzerDatensatz.h"
#include "Neubeginn.h"
#include "Konfiguration.h"
#include "MelderTest.h"
#include "Statusanzeigen.h"
#include "VykBenutzeranmeldung.h"
#include "Vyk_Manager.h"

#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QListWidget>
#include <QtEndian>

#include <memory>


// The shared stage: environment, window and the files as the window left
// them.
struct BenutzerWelt::Buehne {
    TestUmgebung u;
    std::unique_ptr<Vyk_Manager> manager;
    Neubeginn neubeginn;
    // The simulation flag as the window set it, put back at the start of every case.
    bool simulation = false;
    // The stand-ins for the configuration page's two settings groups, which
    // every login enables or disables.
    QPointer<QGroupBox> gruppen[2];

    Buehne()
    {
        // Directories are set and the current user cleared before the window is built.
        u.VerzeichnisseSetzen();
        AktuellerBenutzer = BenutzerEintrag();
        // The real window logs in its own status window (built-in account);
        // these cases build the status window under test themselves, so
        // start from "no status window, nobody logged in, no boxes".
        manager = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        // Cleared so each case can build and own its status window.
        manager->pStatusanzeigen = nullptr;
        auto* g1 = new QGroupBox(manager->ui.tab_Konfiguration);
        g1->setObjectName(QStringLiteral("Virtueller_COM_USB_2"));
        auto* g2 = new QGroupBox(manager->ui.tab_Konfiguration);
        g2->setObjectName(QStringLiteral("groupBox8"));
        gruppen[0] = g1;
        gruppen[1] = g2;
        simulation = manager->pMelderTest->SimulationErlaubt;
        // The snapshot is taken last, so it includes whatever building the window wrote.
        neubeginn.Merken(u.Wurzel());
    }
    ~Buehne()
    {
        // The window goes before the current user is cleared.
        manager.reset();
        AktuellerBenutzer = BenutzerEintrag();
    }
};

std::unique_ptr<BenutzerWelt::Buehne>& BenutzerWelt::GeteilteBuehne()
{
    // The stage outlives single cases and lasts until Beenden resets it.
    static std::unique_ptr<Buehne> buehne;
    return buehne;
}

BenutzerWelt::Buehne& BenutzerWelt::BuehneHolen()
{
    auto& b = GeteilteBuehne();
    if (!b)
        b = std::make_unique<Buehne>();
    return *b;
}

void BenutzerWelt::Beenden()
{
    GeteilteBuehne().reset();
}

BenutzerWelt::BenutzerWelt(bool ohneEinstellungen)
    : u(BuehneHolen().u)
{
    Buehne& b = *GeteilteBuehne();
    // Files go back to the snapshot taken when the stage was built.
    b.neubeginn.Zuruecksetzen(u);
    const QString ersatzadmin = System() + "Manager_Ersatzadmin.dat";
    // Without settings the replacement-admin file is removed; otherwise it holds the forms of two
    // fixed passwords.
    if (ohneEinstellungen)
        QFile::remove(ersatzadmin);
    else
        TestUmgebung::DateiSchreiben(ersatzadmin, ersatzadminEinstellungen());
    manager = b.manager.get();
    manager->pStatusanzeigen = nullptr;
    manager->pMelderTest->SimulationErlaubt = b.simulation;
    // As the page was built, whoever logged in during the case before.
    for (QGroupBox* g : b.gruppen)
        if (g)
            g->setEnabled(true);
    AktuellerBenutzer = BenutzerEintrag();
}

BenutzerWelt::~BenutzerWelt()
{
    // The answer may hold this world.
    u.DialogAntwort = nullptr;
    // Deletes the status windows built by bauen in this case.
    qDeleteAll(mGebaut);
    AktuellerBenutzer = BenutzerEintrag();
    if (VykManagerInstanz != manager) {
        // A case built a main window of its own, which took over what the
        // shared one had registered: start the next case on a new stage.
        Beenden();
        return;
    }
    manager->pStatusanzeigen = nullptr;
}

QGroupBox* BenutzerWelt::konfigGruppe(const char* name) const
{
    return manager->ui.tab_Konfiguration->findChild<QGroupBox*>(QLatin1String(name));
}

void BenutzerWelt::benutzerdatei(const QByteArray& inhalt)
{
    TestUmgebung::DateiSchreiben(System() + "Benutzer.dat", inhalt);
}

QByteArray BenutzerWelt::benutzerdatei() const
{
    return TestUmgebung::DateiLesen(System() + "Benutzer.dat");
}

void BenutzerWelt::anmeldungen(QList<Versuch> versuche)
{
    // The lambda is mutable so takeFirst can use up the list across dialogs; the last attempt is
    // then repeated: with [A, B] the dialogs get A, B, B and so on.
    u.DialogAntwort = [this, versuche](QDialog* d) mutable -> int {
        auto* a = qobject_cast<VykBenutzeranmeldung*>(d);
        if (!a)
            return QDialog::Rejected;
        // More than twenty login dialogs in one case abort the test run.
        if (++dialoge > 20)
            qFatal("login loop does not end");
        passwortFeldBeimZeigen << a->ui.lineEditAnmeldenPasswort->text();
        konfigurationFreiBeimZeigen << konfigGruppe("groupBox8")->isEnabled();
        const Versuch v = versuche.size() > 1 ? versuche.takeFirst() : versuche.first();
        QListWidget* liste = a->ui.listBoxAnmeldenBenutzer;
        liste->setCurrentItem(nullptr);
        // An empty name leaves no row selected; a name not in the list is added and selected.
        if (!v.name.isEmpty()) {
            const auto treffer = liste->findItems(v.name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (treffer.isEmpty()) {
                liste->addItem(v.name);
                liste->setCurrentRow(liste->count() - 1);
            } else {
                liste->setCurrentItem(treffer.first());
            }
        }
        a->ui.lineEditAnmeldenPasswort->setText(QString::fromLatin1(v.passwort));
        (v.administrator ? a->ui.radioButtonAnmeldenAdministrator : a->ui.radioButtonAnmeldenBenutzer)->setChecked(true);
        return QDialog::Accepted;
    };
}

Statusanzeigen* BenutzerWelt::bauen()
{
    auto* s = new Statusanzeigen(manager->ui.tab_Konfiguration, manager->ui.tab_Statusanzeigen, false);
    mGebaut << s;
    return s;
}

void BenutzerWelt::zweiKonten()
{
    benutzerdatei(neuerSatz("Alfa", "alfa1", 3) + neuerSatz("Bert", "bert1", 0));
}

QByteArray BenutzerWelt::ersatzadminEinstellungen()
{
    return "ErsatzadminPasswort;" + form("tox").Bereich().toHex() + ";\r\n"
           "ErsatzadminPasswortNachLoeschen;" + form("felsund").Bereich().toHex() + ";\r\n";
}

PasswortForm BenutzerWelt::form(const QByteArray& passwort)
{
    // Each distinct password's form is computed once and reused by all later cases.
    static QHash<QByteArray, PasswortForm> cache;
    auto it = cache.find(passwort);
    if (it == cache.end())
        it = cache.insert(passwort, PasswortForm::AusPasswort(passwort));
    return it.value();
}

QByteArray BenutzerWelt::alterBereich(const QByteArray& passwort)
{
    // Eleven 32-bit slots: each character, sign-extended and XORed with its index, is stored
    // little-endian, so 'a' at index 1 becomes 0x60.
    QByteArray b(44, '\0');
    for (int i = 0; i < passwort.size(); ++i)
        qToLittleEndian<qint32>(static_cast<qint32>(static_cast<signed char>(passwort.at(i))) ^ i, b.data() + i * 4);
    return b;
}

QByteArray BenutzerWelt::satz(const QByteArray& name, const QByteArray& bereich, qint32 stufe)
{
    // Layout: name from byte 0, password area at bytes 24 to 67, level as little-endian int32 at
    // 68.
    QByteArray s(72, '\0');
    s.replace(0, name.size(), name);
    s.replace(24, 44, bereich);
    qToLittleEndian<qint32>(stufe, s.data() + 68);
    return s;
}

QByteArray BenutzerWelt::neuerSatz(const QByteArray& name, const QByteArray& passwort, qint32 stufe)
{
    return satz(name, form(passwort).Bereich(), stufe);
}

QList<BenutzerEintrag> BenutzerWelt::datei(const QByteArray& inhalt)
{
    QList<BenutzerEintrag> liste;
    // Only whole 72-byte records are read; trailing bytes are ignored.
    for (int i = 0; i + 72 <= inhalt.size(); i += 72) {
        BenutzerEintrag e;
        // The flag starts true and is read after Lesen; when it is still true, the name gets
        // "(older form)" appended.
        bool alt = true;
        BenutzerDatensatz::Lesen(inhalt.mid(i, 72), e, &alt);
        if (alt)
            e.Name += QStringLiteral("(older form)");
        liste.append(e);
    }
    return liste;
}

QStringList BenutzerWelt::namen(const QList<BenutzerEintrag>& liste)
{
    QStringList n;
    for (const BenutzerEintrag& e : liste)
        n << e.Name;
    return n;
}

QStringList BenutzerWelt::texte(const QList<Dialoge::Anfrage>& boxen)
{
    QStringList t;
    for (const Dialoge::Anfrage& a : boxen)
        t << a.text;
    return t;
}

QStringList BenutzerWelt::eintraege(const QListWidget* liste)
{
    QStringList t;
    for (int i = 0; i < liste->count(); ++i)
        t << liste->item(i)->text();
    return t;
}
