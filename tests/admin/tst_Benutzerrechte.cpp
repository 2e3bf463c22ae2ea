/*
 * Tests the permission check and the rights dialog: each case builds a BenutzerWelt, calls bauen()
 * for a Statusanzeigen window, sets the login level and the right entries, and inspects the
 * message boxes recorded in w.u.Boxen. PruefeBerechtigung is tested row by row against the nine
 * manager entries. The manager's BedienrechtPruefen wrapper is tested before and after the window
 * is attached. Storing the rights dialog is checked through the two rights files, which must hold
 * what the dialog's boxes showed on close. cleanupTestCase calls BenutzerWelt::Beenden once, after
 * every case has run.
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
// Expected texts of the warning box shown when a check fails; the two bodies tell the two kinds of
// refusal apart.
const QString System = BenutzerWelt::System();
const QString RechteTitel = QStringLiteral("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !");
const QString NurAdmin = QStringLiteral("Diese Funktion ist nurals Administrator möglich.");
const QString BitteAdmin = QStringLiteral("Bitte wenden Sie sich an einen Administrator.");
}

class TestBenutzerrechte : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { BenutzerWelt::Beenden(); }

    // Rule the rows encode: level 3 passes every number, even with its entry off. A user fails 9,
    // 10, 11, 42 and -1 whatever is stored, and only 10 shows a box (NurAdmin). For 0 to 8 the
    // stored entry decides: any non-zero value grants (7 in the "8" row), and 0 refuses with
    // BitteAdmin.
    void pruefeBerechtigung_data()
    {
        QTest::addColumn<int>("stufe");
        QTest::addColumn<int>("recht");
        QTest::addColumn<int>("wert");
        QTest::addColumn<bool>("erwartet");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("admin, right off") << 3 << 5 << 0 << true << QString();
        QTest::newRow("admin, 10") << 3 << 10 << 1 << true << QString();
        QTest::newRow("admin, 9") << 3 << 9 << 1 << true << QString();
        QTest::newRow("admin, 42") << 3 << 42 << 1 << true << QString();
        QTest::newRow("user, 10") << 0 << 10 << 1 << false << NurAdmin;
        QTest::newRow("user, 9") << 0 << 9 << 1 << false << QString();
        QTest::newRow("user, 11") << 0 << 11 << 1 << false << QString();
        QTest::newRow("user, 42") << 0 << 42 << 1 << false << QString();
        QTest::newRow("user, negative") << 0 << -1 << 1 << false << QString();
        QTest::newRow("user, 0 granted") << 0 << 0 << 1 << true << QString();
        QTest::newRow("user, 0 off") << 0 << 0 << 0 << false << BitteAdmin;
        QTest::newRow("user, 5 off") << 0 << 5 << 0 << false << BitteAdmin;
        QTest::newRow("user, 8 granted by any non-zero") << 0 << 8 << 7 << true << QString();
        QTest::newRow("user, 8 off") << 0 << 8 << 0 << false << BitteAdmin;
    }
    void pruefeBerechtigung()
    {
        QFETCH(int, stufe);
        QFETCH(int, recht);
        QFETCH(int, wert);
        QFETCH(bool, erwartet);
        QFETCH(QString, meldung);
        BenutzerWelt w;
        Statusanzeigen* s = w.bauen();
        AktuellerBenutzer.Anmeldestufe = stufe;
        // Entry recht gets wert and every other entry gets 1. For a number outside 0..8 no entry
        // matches and all nine stay 1, so the outcome of those rows rests on the number alone.
        for (int i = 0; i < 9; ++i)
            s->ManagerBenutzerrechte[i] = (i == recht) ? wert : 1;
        // Drops any box from building, so the assertions below see only the boxes from the check
        // itself.
        w.u.Boxen.clear();

        QCOMPARE(s->PruefeBerechtigung(recht), erwartet);
        if (meldung.isEmpty()) {
            QVERIFY(w.u.Boxen.isEmpty());
        } else {
            QCOMPARE(w.u.Boxen.size(), 1);
            QCOMPARE(w.u.Boxen.first().art, Dialoge::Warnung);
            QCOMPARE(w.u.Boxen.first().titel, RechteTitel);
            QCOMPARE(w.u.Boxen.first().text, meldung);
            QCOMPARE(w.u.Boxen.first().knoepfe, QStringList{"OK"});
        }
    }

    void rightsFilesAreReadBeforeTheLogin()
    {
        BenutzerWelt w;
        // A file with only three values: the first three entries read as 0 and the remaining six
        // keep the granted value 1.
        TestUmgebung::DateiSchreiben(System + "Manager_Benutzerrechte.dat", "0;0;0;");
        Statusanzeigen* s = w.bauen();
        QCOMPARE(QList<int>(s->ManagerBenutzerrechte, s->ManagerBenutzerrechte + 9),
                 (QList<int>{0, 0, 0, 1, 1, 1, 1, 1, 1}));
        // No file: every entry granted.
        QCOMPARE(QList<int>(s->ZelmBenutzerrechte, s->ZelmBenutzerrechte + 12), QList<int>(12, 1));
    }

    void mainWindowWrapperPassesTheNumberOn()
    {
        BenutzerWelt w;
        // While the status window is not there yet nothing passes.
        QVERIFY(!w.manager->BedienrechtPruefen(4));
        QVERIFY(w.u.Boxen.isEmpty());

        Statusanzeigen* s = w.bauen();
        w.manager->pStatusanzeigen = s;
        AktuellerBenutzer.Anmeldestufe = 0;
        for (qint32& r : s->ManagerBenutzerrechte)
            r = 1;
        s->ManagerBenutzerrechte[7] = 0;
        w.u.Boxen.clear();

        // Entry 6 is granted. Entry 7 is off and gives BitteAdmin, and 10 is refused as admin-only
        // with NurAdmin; the boxes must come in that call order.
        QVERIFY(w.manager->BedienrechtPruefen(6));
        QVERIFY(w.u.Boxen.isEmpty());
        QVERIFY(!w.manager->BedienrechtPruefen(7));
        QVERIFY(!w.manager->BedienrechtPruefen(10));
        QCOMPARE(BenutzerWelt::texte(w.u.Boxen), (QStringList{BitteAdmin, NurAdmin}));
    }


    void rightsDialogStoresBoxesHoweverClosed()
    {
        BenutzerWelt w;
        // Twelve stored values, among them 5s; the expected file afterwards keeps each 5, so
        // entries the dialog's boxes leave alone are written back as read.
        TestUmgebung::DateiSchreiben(System + "Zelm_Benutzerrechte.dat", "1;1;0;1;1;1;1;5;1;5;5;5;");
        Statusanzeigen* s = w.bauen(); // built-in administrator
        bool zelmEingabezeile = true;
        w.u.DialogAntwort = [&](QDialog* d) {
            auto* r = qobject_cast<BenutzerrechteVergabe*>(d);
            if (!r)
                return int(QDialog::Rejected);
            zelmEingabezeile = r->ui.ZelmEingabezeile->isChecked();
            r->ui.ManagerKonfigurationAendern->setChecked(false);
            r->ui.ZelmBeenden->setChecked(false);
            r->ui.ZelmEingabezeile->setChecked(true);
            return int(QDialog::Rejected); // window's close button
        };
        s->SlotBenutzerrechteVerwalten();

        QCOMPARE(w.u.DialogTitel,
                 QStringList{"Benutzerrechte Vergabe (Administratoren haben grundsätzlich alle Rechte)"});
        QVERIFY(!zelmEingabezeile);
        // Read from the expected files: ManagerKonfigurationAendern is entry 5 of the manager
        // file. ZelmBeenden is entry 0 and ZelmEingabezeile entry 2 of the Zelm file. These are
        // written although the dialog returned Rejected.
        QCOMPARE(TestUmgebung::DateiLesen(System + "Manager_Benutzerrechte.dat"), QByteArray("1;1;1;1;1;0;1;1;1;"));
        QCOMPARE(TestUmgebung::DateiLesen(System + "Zelm_Benutzerrechte.dat"), QByteArray("0;1;1;1;1;1;1;5;1;5;5;5;"));
    }

    void rightsDialogOnlyForAdministrators()
    {
        BenutzerWelt w;
        w.zweiKonten();
        w.anmeldungen({{"Bert", "bert1", false}});
        Statusanzeigen* s = w.bauen();
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, 0);
        QCOMPARE(s->ManagerBenutzerrechte[5], 1); // holds the configuration right
        w.u.Boxen.clear();
        w.u.DialogTitel.clear();

        // Bert holds right 5 yet is refused: managing rights depends on the login level only, so
        // no dialog opens and no manager rights file is created.
        s->SlotBenutzerrechteVerwalten();
        QCOMPARE(BenutzerWelt::texte(w.u.Boxen), QStringList{NurAdmin});
        QVERIFY(w.u.DialogTitel.isEmpty());
        QVERIFY(!QFile::exists(System + "Manager_Benutzerrechte.dat"));
    }
};

QTEST_MAIN(TestBenutzerrechte)
#include "tst_Benutzerrechte.moc"
