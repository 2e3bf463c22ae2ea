/*
 * Tests account handling on the status window. It covers the login at start from Benutzer.dat and
 * the built-in account Vyk with its hashed passwords from Manager_Ersatzadmin.dat. It also covers
 * rewriting older user files, the enabling of the configuration groups by login level, and
 * creating and deleting accounts with their checks and boxes. Each case prepares files and
 * scripted logins on a BenutzerWelt, builds the window with bauen(), and reads back the user list,
 * the widgets, the recorded boxes and the user file. Real accounts are stored as 72-byte records,
 * and Vyk is never written to the file.
 */
#include "BenutzerDatensatz.h"
#include "BenutzerEintrag.h"
#include "BenutzerWelt.h"
#include "BenutzerrechteVergabe.h"
#include "ErsatzadminEinstellungen.h"
#include "Statusanzeigen.h"
#include "VykBenutzeranmeldung.h"
#include "Vyk_Manager.h"

#include <QGroupBox>
#include <QtTest>

namespace {
const QString System = BenutzerWelt::System();
const QString RechteTitel = QStringLiteral("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !");
const QString NurAdmin = QStringLiteral("Diese Funktion ist nurals Administrator möglich.");
const QString BitteAdmin = QStringLiteral("Bitte wenden Sie sich an einen Administrator.");
}

class TestBenutzerverwaltung : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { BenutzerWelt::Beenden(); }

    void noUsersFileLogsInTheBuiltInAdministratorSilently()
    {
        // With no user file the built-in Vyk is the only account: level 3, password "tox", logged
        // in without any dialog or box, with the administrator label and the settings groups
        // enabled.
        BenutzerWelt w(true);
        Statusanzeigen* s = w.bauen();
        QVERIFY(w.u.Boxen.isEmpty());
        QVERIFY(w.u.DialogTitel.isEmpty());
        QVERIFY(s->AutoAnmeldung);
        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), QStringList{"Vyk"});
        QCOMPARE(s->Benutzerliste.first().Anmeldestufe, 3);
        QVERIFY(s->Benutzerliste.first().Passwort.Pruefen("tox"));
        QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Vyk"));
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 3);
        QCOMPARE(s->ui.textLabelAktuellerBenutzer->text(), QStringLiteral("Vyk"));
        QCOMPARE(s->ui.textLabelAktuellerAnmeldestufe->text(), QStringLiteral("Administrator"));
        QCOMPARE(s->Anmeldedialog->ui.textLabelAktuellerAnmeldestufe->text(), QStringLiteral("Administrator"));
        QVERIFY(s->ui.groupBoxBenutzerVerwalten->isEnabled());
        QVERIFY(w.konfigGruppe("groupBox8")->isEnabled());
        // Reading never writes the built-in account.
        QVERIFY(!QFile::exists(System + "Benutzer.dat"));

        // The built-in passwords are kept hashed only.
        const QByteArray einstellungen = TestUmgebung::DateiLesen(System + "Manager_Ersatzadmin.dat");
        // The settings file holds two entries separated by CRLF, and neither plain password
        // appears in it; "felsund" is the password checked after deletion.
        QVERIFY(einstellungen.startsWith("ErsatzadminPasswort;"));
        QVERIFY(einstellungen.contains("\r\nErsatzadminPasswortNachLoeschen;"));
        QVERIFY(!einstellungen.contains("tox"));
        QVERIFY(!einstellungen.contains("felsund"));
        QVERIFY(ErsatzadminEinstellungen::ErsatzadminPasswortNachLoeschen().Pruefen("felsund"));
    }

    void builtInPasswordComesFromTheSettingsFile()
    {
        BenutzerWelt w(true);
        // The stored value is the hex of the password form's bytes, so the built-in account checks
        // against "anders" and no longer against "tox".
        TestUmgebung::DateiSchreiben(System + "Manager_Ersatzadmin.dat",
                                     "ErsatzadminPasswort;" + PasswortForm::AusPasswort("anders").Bereich().toHex() + ";\r\n");
        Statusanzeigen* s = w.bauen();
        QVERIFY(s->Benutzerliste.first().Passwort.Pruefen("anders"));
        QVERIFY(!s->Benutzerliste.first().Passwort.Pruefen("tox"));
        // A setting missing from the file falls back to its default.
        QVERIFY(ErsatzadminEinstellungen::ErsatzadminPasswortNachLoeschen().Pruefen("felsund"));
    }

    void loginAtStart_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<bool>("dialog");
        // Fewer bytes than one record, or none, give the built-in account alone and no login
        // dialog. If the file holds an administrator, Vyk is left out of the list. If it holds
        // users only, Vyk is appended after them.
        QTest::newRow("empty file") << QByteArray() << QStringList{"Vyk"} << false;
        QTest::newRow("incomplete record only") << QByteArray(50, 'x') << QStringList{"Vyk"} << false;
        QTest::newRow("one administrator") << BenutzerWelt::neuerSatz("Alfa", "alfa1", 3) << QStringList{"Alfa"} << true;
        QTest::newRow("one user") << BenutzerWelt::neuerSatz("Bert", "bert1", 0) << QStringList{"Bert", "Vyk"} << true;
        // One 72-byte record plus 28 stray bytes makes 100; the partial tail is ignored and only
        // Bert is read.
        QTest::newRow("100 bytes") << BenutzerWelt::neuerSatz("Bert", "bert1", 0) + QByteArray(28, 'x') << QStringList{"Bert", "Vyk"}
                                   << true;
        QTest::newRow("two users and an administrator")
            << BenutzerWelt::neuerSatz("Bert", "bert1", 0) + BenutzerWelt::neuerSatz("Cora", "cora1", 0) + BenutzerWelt::neuerSatz("Alfa", "alfa1", 3)
            << QStringList{"Bert", "Cora", "Alfa"} << true;
    }
    void loginAtStart()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QStringList, liste);
        QFETCH(bool, dialog);
        BenutzerWelt w;
        w.benutzerdatei(inhalt);
        // Two scripted attempts for the first listed name: a wrong password, then the right one.
        // The third field false asks for a user-level login, so even Alfa ends at level 0, as
        // checked below.
        w.anmeldungen({{liste.first(), "falsch", false}, {liste.first(), liste.first() == "Alfa" ? "alfa1" : "bert1", false}});
        Statusanzeigen* s = w.bauen();

        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), liste);
        QCOMPARE(s->AutoAnmeldung, !dialog);
        if (!dialog) {
            QCOMPARE(w.dialoge, 0);
            QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Vyk"));
            QVERIFY(w.u.Boxen.isEmpty());
            return;
        }
        // A single real account must give its password too: the first
        // attempt with a wrong one fails.
        QCOMPARE(w.dialoge, 2);
        QCOMPARE(w.u.Boxen.first().text, QStringLiteral("Passwort ist falsch"));
        QCOMPARE(AktuellerBenutzer.Name, liste.first());
        // The success box spells the level in upper case inside angle brackets, exactly as
        // compared.
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 0);
        QCOMPARE(w.u.Boxen.last().titel, QStringLiteral("Vyk - Anmeldung"));
        QCOMPARE(w.u.Boxen.last().text,
                 QStringLiteral("Der Benutzer <%1> wurde als <BENUTZER> erfolgreich angemeldet").arg(liste.first()));
        QCOMPARE(BenutzerWelt::eintraege(s->ui.listBoxBenutzer), liste);
        QCOMPARE(BenutzerWelt::eintraege(s->Anmeldedialog->ui.listBoxAnmeldenBenutzer), liste);
    }

    void olderFileIsRewrittenInTheSafeFormAtOnce()
    {
        BenutzerWelt w;
        const QByteArray alt = BenutzerWelt::satz("Alfa", BenutzerWelt::alterBereich("\xe4pfel1"), 3) + BenutzerWelt::satz("Bert", BenutzerWelt::alterBereich("bert"), 0);
        w.benutzerdatei(alt);
        w.anmeldungen({{"Alfa", "\xe4pfel1", true}});
        Statusanzeigen* s = w.bauen();

        QCOMPARE(AktuellerBenutzer.Name, QStringLiteral("Alfa"));
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 3);
        QCOMPARE(w.u.Boxen.last().text,
                 QStringLiteral("Der Benutzer <Alfa> wurde als <ADMINISTTATOR> erfolgreich angemeldet"));

        const QByteArray neu = w.benutzerdatei();
        // Two accounts at 72 bytes each make 144. The old stored form's bytes are gone while both
        // passwords still verify and the levels stay 3 and 0.
        QCOMPARE(neu.size(), 144);
        QVERIFY(!neu.contains("pfel1"));
        const QList<BenutzerEintrag> gelesen = BenutzerWelt::datei(neu);
        QCOMPARE(BenutzerWelt::namen(gelesen), (QStringList{"Alfa", "Bert"}));
        QCOMPARE(gelesen.at(0).Anmeldestufe, 3);
        QCOMPARE(gelesen.at(1).Anmeldestufe, 0);
        QVERIFY(gelesen.at(0).Passwort.Pruefen("\xe4pfel1"));
        QVERIFY(gelesen.at(1).Passwort.Pruefen("bert"));
        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), (QStringList{"Alfa", "Bert"}));
    }


    // The login at start finds the configuration page's two settings groups
    // as the page was built, whoever logged in during the case before: the
    // rows run in this order on one shared window.
    void loginFindsTheSettingsGroupsAsBuilt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("passwort");
        QTest::addColumn<bool>("administrator");
        QTest::newRow("user") << "Bert" << QByteArray("bert1") << false;
        QTest::newRow("administrator after a user") << "Alfa" << QByteArray("alfa1") << true;
        QTest::newRow("administrator at user level") << "Alfa" << QByteArray("alfa1") << false;
        QTest::newRow("user after an administrator at user level") << "Bert" << QByteArray("bert1") << false;
    }
    void loginFindsTheSettingsGroupsAsBuilt()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, passwort);
        QFETCH(bool, administrator);
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{name, passwort, administrator}});
        // Before bauen the second group is enabled, as the page was built.
        QVERIFY(w.konfigGruppe("Virtueller_COM_USB_2")->isEnabled());
        w.bauen();
        QCOMPARE(AktuellerBenutzer.Name, name);
        // One record of the groups' state when the page was shown: enabled, whoever logged in
        // before.
        QCOMPARE(w.konfigurationFreiBeimZeigen, QList<bool>{true});
        // After the login only an administrator may change the settings.
        QCOMPARE(w.konfigGruppe("groupBox8")->isEnabled(), administrator);
        QCOMPARE(w.konfigGruppe("Virtueller_COM_USB_2")->isEnabled(), administrator);
    }

    void createAccount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<QString>("fehler");
        // Name length is checked before password length, so "Ann" with "ab" reports the name.
        // Duplicates compare case-sensitively: "anna" is accepted beside "Anna". Four characters
        // each is the shortest accepted pair.
        QTest::newRow("short name") << "Ann" << "abcd" << "Benutzername muss min. 4 Zeichen lang sein";
        QTest::newRow("name checked first") << "Ann" << "ab" << "Benutzername muss min. 4 Zeichen lang sein";
        QTest::newRow("short password") << "Bert" << "abc" << "Passwort muss min. 4 Zeichen lang sein";
        QTest::newRow("existing name") << "Anna" << "wxyz" << "Benutzername existiert bereits";
        QTest::newRow("name differs in case") << "anna" << "wxyz" << QString();
        QTest::newRow("four characters each") << "Bert" << "abcd" << QString();
    }
    void createAccount()
    {
        QFETCH(QString, name);
        QFETCH(QString, passwort);
        QFETCH(QString, fehler);
        BenutzerWelt w;
        Statusanzeigen* s = w.bauen();
        // First an administrator Anna is created as the logged-in built-in account; the list then
        // shows Vyk and Anna while the file holds Anna alone.
        s->ui.lineEditNeuBenutzer->setText("Anna");
        s->ui.lineEditNeuPasswort->setText("anna1");
        s->ui.radioButtonNeuAdministrator->setChecked(true);
        s->SlotBenutzerNeuAnlegen();
        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), (QStringList{"Vyk", "Anna"}));
        const QByteArray vorher = w.benutzerdatei();
        QCOMPARE(BenutzerWelt::namen(BenutzerWelt::datei(vorher)), QStringList{"Anna"});
        // Only boxes from the second creation count below.
        w.u.Boxen.clear();

        s->ui.radioButtonNeuBenutzer->setChecked(true);
        s->ui.lineEditNeuBenutzer->setText(name);
        s->ui.lineEditNeuPasswort->setText(passwort);
        s->SlotBenutzerNeuAnlegen();

        // A refused creation shows a critical box titled "Benutzerverwaltung" and leaves both the
        // list and the file byte for byte as they were.
        if (!fehler.isEmpty()) {
            QCOMPARE(BenutzerWelt::texte(w.u.Boxen), QStringList{fehler});
            QCOMPARE(w.u.Boxen.first().art, Dialoge::Kritisch);
            QCOMPARE(w.u.Boxen.first().titel, QStringLiteral("Benutzerverwaltung"));
            QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), (QStringList{"Vyk", "Anna"}));
            QCOMPARE(w.benutzerdatei(), vorher);
            return;
        }
        QVERIFY(w.u.Boxen.isEmpty());
        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), (QStringList{"Vyk", "Anna", name}));
        QCOMPARE(s->ui.listBoxBenutzer->count(), 3);
        // After success the password field is emptied while the name stays in its field.
        QCOMPARE(s->ui.lineEditNeuPasswort->text(), QString());
        QCOMPARE(s->ui.lineEditNeuBenutzer->text(), name);
        const QList<BenutzerEintrag> gelesen = BenutzerWelt::datei(w.benutzerdatei());
        QCOMPARE(BenutzerWelt::namen(gelesen), (QStringList{"Anna", name}));
        QCOMPARE(gelesen.at(0).Anmeldestufe, 3);
        QCOMPARE(gelesen.at(1).Anmeldestufe, 0);
        QVERIFY(gelesen.at(1).Passwort.Pruefen(passwort.toLatin1()));
        // The new password is checked through its stored form and never appears in plain bytes in
        // the file.
        QVERIFY(!w.benutzerdatei().contains(passwort.toLatin1()));
    }

    void userCannotManageAccounts()
    {
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{"Bert", "bert1", false}});
        Statusanzeigen* s = w.bauen();
        QCOMPARE(s->ManagerBenutzerrechte[5], 1);
        const QByteArray vorher = w.benutzerdatei();
        w.u.Boxen.clear();

        s->ui.lineEditNeuBenutzer->setText("Boss");
        s->ui.lineEditNeuPasswort->setText("boss1");
        s->ui.radioButtonNeuAdministrator->setChecked(true);
        // Both the creation and the deletion of row 0 are refused with NurAdmin for a user, though
        // right 5 is set.
        s->SlotBenutzerNeuAnlegen();
        s->ui.listBoxBenutzer->setCurrentRow(0);
        s->SlotBenutzerLoeschen();

        QCOMPARE(BenutzerWelt::texte(w.u.Boxen), (QStringList{NurAdmin, NurAdmin}));
        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), (QStringList{"Alfa", "Bert"}));
        QCOMPARE(w.benutzerdatei(), vorher);
    }

    void deleteAccount_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("anmelden");
        QTest::addColumn<QByteArray>("passwort");
        QTest::addColumn<QString>("loeschen");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("danach");
        QTest::addColumn<QByteArray>("vykPasswort");
        const QByteArray alfaBert = BenutzerWelt::neuerSatz("Alfa", "alfa1", 3) + BenutzerWelt::neuerSatz("Bert", "bert1", 0);
        const QByteArray nurBert = BenutzerWelt::neuerSatz("Bert", "bert1", 0);
        // Deleting the only administrator leaves Bert, and Vyk reappears with "felsund". Deleting
        // Vyk while no other administrator exists brings Vyk back, again with "felsund". Deleting
        // Bert while Vyk is the administrator keeps "tox". Answering no changes nothing, and the
        // empty password skips the check.
        QTest::newRow("only administrator") << alfaBert << "Alfa" << QByteArray("alfa1") << "Alfa" << "Ja"
                                            << QStringList{"Bert", "Vyk"} << QByteArray("felsund");
        QTest::newRow("built-in without other administrator")
            << nurBert << "Vyk" << QByteArray("tox") << "Vyk" << "Ja" << QStringList{"Bert", "Vyk"} << QByteArray("felsund");
        QTest::newRow("user while built-in is the administrator")
            << nurBert << "Vyk" << QByteArray("tox") << "Bert" << "Ja" << QStringList{"Vyk"} << QByteArray("tox");
        QTest::newRow("answered no") << alfaBert << "Alfa" << QByteArray("alfa1") << "Alfa" << "Nein"
                                     << QStringList{"Alfa", "Bert"} << QByteArray();
    }
    void deleteAccount()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, anmelden);
        QFETCH(QByteArray, passwort);
        QFETCH(QString, loeschen);
        QFETCH(QString, antwort);
        QFETCH(QStringList, danach);
        QFETCH(QByteArray, vykPasswort);
        BenutzerWelt w;
        // Trailing bytes show whether the file was written again.
        w.benutzerdatei(inhalt + "rest");
        w.anmeldungen({{anmelden, passwort, true}});
        Statusanzeigen* s = w.bauen();
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 3);
        w.u.Boxen.clear();

        s->ui.listBoxBenutzer->setCurrentItem(
            s->ui.listBoxBenutzer->findItems(loeschen, Qt::MatchExactly).first());
        // The scripted answer to the Ja/Nein question.
        w.u.Antworten << antwort;
        s->SlotBenutzerLoeschen();

        const Dialoge::Anfrage frage = w.u.Boxen.first();
        QCOMPARE(frage.art, Dialoge::Frage);
        QCOMPARE(frage.text, QStringLiteral("Soll der Benutzerwirklich gelöscht werden ?"));
        QCOMPARE(frage.knoepfe, (QStringList{"Ja", "Nein"}));
        // Ja is the default button and Nein the escape choice.
        QCOMPARE(frage.standard, 0);
        QCOMPARE(frage.abbruch, 1);
        if (antwort == "Ja")
            QCOMPARE(w.u.Boxen.at(1).text, QStringLiteral("Der Benutzer wurde gelöscht !"));
        else
            QCOMPARE(w.u.Boxen.size(), 1);

        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), danach);
        QCOMPARE(BenutzerWelt::eintraege(s->Anmeldedialog->ui.listBoxAnmeldenBenutzer), danach);
        QCOMPARE(BenutzerWelt::eintraege(s->ui.listBoxBenutzer), danach);
        if (!vykPasswort.isEmpty())
            QVERIFY(s->Benutzerliste.last().Passwort.Pruefen(vykPasswort));
        QStringList ohneVyk = danach;
        ohneVyk.removeAll("Vyk");
        // The file never holds Vyk. Every row, the refused one too, expects exactly 72 bytes per
        // remaining account, so the four bytes "rest" appended above are gone in each case.
        QCOMPARE(BenutzerWelt::namen(BenutzerWelt::datei(w.benutzerdatei())), ohneVyk);
        QCOMPARE(w.benutzerdatei().size(), 72 * ohneVyk.size());
        // The logged-in user stays who he was.
        QCOMPARE(AktuellerBenutzer.Name, anmelden);
        QCOMPARE(s->ui.textLabelAktuellerBenutzer->text(), anmelden);
    }

    void deleteWithoutSelection()
    {
        BenutzerWelt w;
        Statusanzeigen* s = w.bauen();
        // Nothing selected gives the not-found box and leaves the list as it was.
        s->ui.listBoxBenutzer->setCurrentItem(nullptr);
        s->SlotBenutzerLoeschen();
        QCOMPARE(BenutzerWelt::texte(w.u.Boxen), QStringList{"Benutzername existiert nicht !"});
        QCOMPARE(BenutzerWelt::namen(s->Benutzerliste), QStringList{"Vyk"});
    }


    void formAsUsersSeeIt()
    {
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{"Bert", "bert1", false}});
        Statusanzeigen* s = w.bauen();
        QCOMPARE(s->ui.lineEditNeuPasswort->echoMode(), QLineEdit::Password);
        QCOMPARE(s->Anmeldedialog->ui.lineEditAnmeldenPasswort->echoMode(), QLineEdit::Password);
        // Name and password fields accept at most 10 characters.
        QCOMPARE(s->ui.lineEditNeuPasswort->maxLength(), 10);
        QCOMPARE(s->ui.lineEditNeuBenutzer->maxLength(), 10);
        QVERIFY(s->ui.radioButtonNeuBenutzer->isChecked());
        QCOMPARE(s->ui.listboxServerVerbindungen->count(), 0);
        for (QCheckBox* c : {s->ui.checkBox_AppLogEinAus, s->ui.checkBox_TestKurzschluss, s->ui.checkBox_TestZugVerloren,
                             s->ui.checkBox_TestZugZuLang, s->ui.checkBox_TestZugKlemmt}) {
            QVERIFY(c->isEnabled());
            QVERIFY(!c->isChecked());
        }
        // Both buttons stay enabled for a plain user; the refusal comes from the slots, as tested
        // above.
        QVERIFY(s->ui.pushButtonAnmelden->isEnabled());
        QVERIFY(s->ui.pushButtonBenutzerrechteVerwalten->isEnabled());
        QCOMPARE(s->Anmeldedialog->windowTitle(), QStringLiteral("Vyk-Manager - Benutzeranmeldung"));
    }
};

QTEST_MAIN(TestBenutzerverwaltung)
#include "tst_Benutzerverwaltung.moc"
