/*
 * Tests the login flow through the BenutzerWelt fixture. Each test sets up accounts, scripts the
 * login dialog's answers with anmeldungen and builds the window with bauen. It then checks the
 * boxes recorded in u.Boxen, the count of dialogs shown, the user in AktuellerBenutzer and which
 * panels are enabled. Each scripted answer holds a name, a password and an administrator flag.
 * Some tests replace u.DialogAntwort to inspect the window while a dialog is open.
 */
#include "BenutzerDatensatz.h"
#include "BenutzerEintrag.h"
#include "BenutzerWelt.h"
#include "BenutzerrechteVergabe.h"
#include "ErsatzadminEinstellungen.h"
#include "MelderTest.h"
#include "Statusanzeigen.h"
#include "VykBenutzeranmeldung.h"
#include "Vyk_Manager.h"
#include "serial/SerialPort.h"

#include <QDialog>
#include <QGroupBox>
#include <QtTest>

namespace {
const QString System = BenutzerWelt::System();
const QString RechteTitel = QStringLiteral("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !");
const QString NurAdmin = QStringLiteral("Diese Funktion ist nurals Administrator möglich.");
// Expected in the box sequence right after a failed password while a non-administrator stays
// logged in.
const QString BitteAdmin = QStringLiteral("Bitte wenden Sie sich an einen Administrator.");
}

class TestAnmeldung : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { BenutzerWelt::Beenden(); }

    // Each row is one failed attempt followed by the administrator account's correct login, so
    // every row ends with that account current.
    void failedLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("passwort");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("meldung");
        const QString bv = QStringLiteral("Benutzerverwaltung");
        QTest::newRow("nothing selected") << QString() << QByteArray("bert1") << false << bv
                                          << QStringLiteral("Benutzername existiert nicht");
        QTest::newRow("empty password") << QStringLiteral("Bert") << QByteArray() << false << bv
                                        << QStringLiteral("Passwort ist falsch");
        QTest::newRow("wrong password") << QStringLiteral("Bert") << QByteArray("bert2") << false << bv
                                        << QStringLiteral("Passwort ist falsch");
        QTest::newRow("other account's password") << QStringLiteral("Bert") << QByteArray("alfa1") << false << bv
                                                  << QStringLiteral("Passwort ist falsch");
        QTest::newRow("unknown name") << QStringLiteral("Fremd") << QByteArray("bert1") << false << bv
                                      << QStringLiteral("Benutzername existiert nicht");
        // Names are compared with case, so the lower-case name counts as unknown.
        QTest::newRow("name differs in case") << QStringLiteral("bert") << QByteArray("bert1") << false << bv
                                              << QStringLiteral("Benutzername existiert nicht");
        // The user account's right password with the administrator flag still fails, with its own
        // title and text.
        QTest::newRow("user as administrator") << QStringLiteral("Bert") << QByteArray("bert1") << true
                                               << QStringLiteral("Fehler")
                                               << QStringLiteral("Anmeldestufe ist falsch, Sie haben keine Administratorrechte");
    }
    void failedLogin()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, passwort);
        QFETCH(bool, administrator);
        QFETCH(QString, titel);
        QFETCH(QString, meldung);
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{name, passwort, administrator}, {"Alfa", "alfa1", true}});
        w.bauen();

        // Two dialogs, the failed attempt and the successful one, and the first box carries the
        // failure.
        QCOMPARE(w.dialoge, 2);
        QCOMPARE(w.u.Boxen.size(), 2);
        QCOMPARE(w.u.Boxen.first().titel, titel);
        QCOMPARE(w.u.Boxen.first().text, meldung);
        // The dialog comes back with the password field emptied.
        QCOMPARE(w.passwortFeldBeimZeigen.at(1), QString());
        QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Alfa"));
    }

    void administratorAtUserLevelWorksAsUser()
    {
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{"Alfa", "alfa1", false}});
        Statusanzeigen* s = w.bauen();
        QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Alfa"));
        // The administrator account logging in without the flag gets level 0 and the user-level
        // view: user management and both configuration groups disabled, simulation not permitted,
        // and right 10 refused.
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 0);
        QCOMPARE(w.u.Boxen.last().text, QStringLiteral("Der Benutzer <Alfa> wurde als <BENUTZER> erfolgreich angemeldet"));
        QCOMPARE(s->ui.textLabelAktuellerAnmeldestufe->text(), QStringLiteral("Benutzer"));
        QVERIFY(!s->ui.groupBoxBenutzerVerwalten->isEnabled());
        QVERIFY(!w.konfigGruppe("groupBox8")->isEnabled());
        QVERIFY(!w.konfigGruppe("Virtueller_COM_USB_2")->isEnabled());
        // Only an administrator's login allows the state display to simulate.
        QCOMPARE(w.manager->pMelderTest->SimulationErlaubt, false);
        QVERIFY(s->Anmeldedialog->ui.lineEditAnmeldenPasswort->text().isEmpty());
        w.u.Boxen.clear();
        QVERIFY(!s->PruefeBerechtigung(10));
    }

    void failedLoginUsesTheRightsOfTheUserStillLoggedIn()
    {
        BenutzerWelt w;
        w.zweiKonten();
        // The sixth value is 0, so the user account lacks right 5 (counting from 0).
        TestUmgebung::DateiSchreiben(System + "Manager_Benutzerrechte.dat", "1;1;1;1;1;0;1;1;1;");
        w.anmeldungen({{"Bert", "bert1", false}});
        Statusanzeigen* s = w.bauen();
        QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Bert"));

        // Counters and records are reset so the checks below see only the second SlotAnmelden.
        w.u.Boxen.clear();
        w.dialoge = 0;
        w.konfigurationFreiBeimZeigen.clear();
        w.anmeldungen({{"Bert", "nein", false}, {"Alfa", "alfa1", true}});
        s->SlotAnmelden();

        QCOMPARE(BenutzerWelt::texte(w.u.Boxen),
                 (QStringList{"Passwort ist falsch", BitteAdmin,
                              "Der Benutzer <Alfa> wurde als <ADMINISTTATOR> erfolgreich angemeldet"}));
        // Between the attempts Bert was still current, without right 5.
        QCOMPARE(w.konfigurationFreiBeimZeigen, (QList<bool>{false, false}));
        // After the administrator's login, configuration and user management are enabled.
        QVERIFY(w.konfigGruppe("groupBox8")->isEnabled());
        QVERIFY(s->ui.groupBoxBenutzerVerwalten->isEnabled());
    }

    void failedLoginKeepsUserManagementForAdministratorsOnly()
    {
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{"Bert", "bert1", false}});
        Statusanzeigen* s = w.bauen(); // Bert holds right 5 (no rights file)
        w.u.Boxen.clear();
        int gezeigt = 0;
        bool verwaltungFrei = true;
        bool konfigFrei = false;
        // The first dialog gets a wrong password and the second the right one, with row 1 selected
        // both times; the state read at the second dialog is the window between the two attempts.
        w.u.DialogAntwort = [&](QDialog* d) {
            auto* a = qobject_cast<VykBenutzeranmeldung*>(d);
            if (++gezeigt == 2) {
                verwaltungFrei = s->ui.groupBoxBenutzerVerwalten->isEnabled();
                konfigFrei = w.konfigGruppe("groupBox8")->isEnabled();
                a->ui.lineEditAnmeldenPasswort->setText("bert1");
            } else {
                a->ui.lineEditAnmeldenPasswort->setText("nein");
            }
            a->ui.listBoxAnmeldenBenutzer->setCurrentRow(1);
            return int(QDialog::Accepted);
        };
        s->SlotAnmelden();
        QCOMPARE(gezeigt, 2);
        // Between the attempts user management is locked, while configuration stays open because
        // the user still holds right 5.
        QVERIFY(!verwaltungFrei);
        QVERIFY(konfigFrei);
    }

    void administratorLoginAllowsSimulation()
    {
        BenutzerWelt w;
        w.zweiKonten();
        // Preset to false so the check shows that the login itself sets it.
        w.manager->pMelderTest->SimulationErlaubt = false;
        w.anmeldungen({{"Alfa", "alfa1", true}});
        w.bauen();
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 3);
        QCOMPARE(w.manager->pMelderTest->SimulationErlaubt, true);
    }

    // With two accounts the main window's constructor waits in the login:
    // no window timer exists yet and the status window is not yet known.
    void loginRunsInsideTheWindowsConstructor()
    {
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{"Bert", "bert1", false}});
        const auto antwort = w.u.DialogAntwort;
        int gesehen = 0;
        QList<int> timer;
        bool statusBekannt = true;
        // Rejects any dialog shown while the global instance is missing or still the first window.
        // For the second window it records which timers exist and whether the status window is
        // set, then gives the scripted answer.
        w.u.DialogAntwort = [&](QDialog* d) {
            ++gesehen;
            Vyk_Manager* im = VykManagerInstanz;
            if (!im || im == w.manager)
                return int(QDialog::Rejected);
            // Checks timers 1 to T_Anzahl - 1.
            for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
                if (im->Timer(n))
                    timer << n;
            statusBekannt = im->pStatusanzeigen != nullptr;
            return antwort(d);
        };
        // The process has one control-program port, which the second
        // window opens for itself: the first window's is freed here.
        delete VykPort;
        VykPort = nullptr;
        // Constructing the window runs the login: exactly one dialog, with no timers and no status
        // window yet. After construction the status window and the T_Empfang timer exist.
        Vyk_Manager zweites(0, nullptr, nullptr, 0);
        QCOMPARE(gesehen, 1);
        QCOMPARE(timer, QList<int>());
        QVERIFY(!statusBekannt);
        QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Bert"));
        QVERIFY(zweites.pStatusanzeigen);
        QVERIFY(zweites.Timer(Vyk_Manager::T_Empfang));
    }

    void anmeldenRepeatsTheAutomaticLoginUntilAnAccountExists()
    {
        BenutzerWelt w;
        // Without zweiKonten, the Anmelden click shows no dialog and no box.
        Statusanzeigen* s = w.bauen();
        w.anmeldungen({{"Anna", "anna1", false}});
        s->ui.pushButtonAnmelden->click();
        QCOMPARE(w.dialoge, 0);
        QVERIFY(w.u.Boxen.isEmpty());

        s->ui.lineEditNeuBenutzer->setText("Anna");
        s->ui.lineEditNeuPasswort->setText("anna1");
        // Creating the account clears AutoAnmeldung; the next click shows the login dialog and
        // logs the new account in at level 0.
        s->ui.pushButtonNeuAnlegen->click();
        QVERIFY(!s->AutoAnmeldung);
        s->ui.pushButtonAnmelden->click();
        QCOMPARE(w.dialoge, 1);
        QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Anna"));
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 0);
    }
};

QTEST_MAIN(TestAnmeldung)
#include "tst_Anmeldung.moc"
