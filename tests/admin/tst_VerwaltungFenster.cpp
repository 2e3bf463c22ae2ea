#include "BenutzerEintrag.h"
#include "BenutzerrechteVergabe.h"
#include "FensterPruefung.h"
#include "Statusanzeigen.h"
#include "TestUmgebung.h"
#include "VykBenutzeranmeldung.h"
#include "Vyk_Manager.h"
#include "platform/Schriften.h"
#include "seams/Prozesse.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace {

// The longest name a user record holds, in wide letters: the status window
// takes names of 10 characters, the users file holds 20.
const QString LangerName = QStringLiteral("WM").repeated(BenutzerEintrag::MaxNamenLaenge / 2);

// Checks a modal dialog the program runs, while it shows: the faults and
// the report, or a fault of its own when the dialog never came up.
struct DialogPruefung {
    QStringList fehler;
    QString bericht;
    int gezeigt = 0;

    void pruefen(QDialog* d, const QString& bild)
    {
        ++gezeigt;
        d->show();
        if (!QTest::qWaitForWindowExposed(d)) {
            bericht = QStringLiteral("%1 not shown").arg(d->objectName());
            fehler << bericht;
            return;
        }
        FensterPruefung::BildAblegen(d, bild);
        fehler = FensterPruefung::Fehler(d);
        bericht = FensterPruefung::Bericht(d, fehler);
        d->hide();
    }
};

} // namespace

// The user administration's windows as the operator sees them, at the
// program's fonts: every text whole, every widget inside its parent. With
// VYK_BILDER set to a directory the pictures are kept there.
class TestVerwaltungFenster : public QObject
{
    Q_OBJECT

    QFont mAlt;
    std::unique_ptr<TestUmgebung> mU;
    std::unique_ptr<Vyk_Manager> mF;

    Statusanzeigen* s() const { return mF->pStatusanzeigen; }

private slots:
    // One main window in a fresh installation (the built-in administrator
    // logs in by himself), built at the program's fonts.
    void initTestCase()
    {
        mAlt = QApplication::font();
        Schriften::Einrichten();
        mU = std::make_unique<TestUmgebung>();
        mU->VerzeichnisseSetzen();
        // The configuration page starts the userport tool on loading: not
        // what these cases look at.
        Prozesse::RekorderSetzen([](const Prozesse::Aufruf&) { return true; });
        mF = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        QCOMPARE(AktuellerBenutzer.Anmeldestufe, qint32(BenutzerEintrag::StufeAdministrator));
        // Accounts with the longest names, one of them logged in.
        for (const QString& name : {LangerName, QStringLiteral("Stellwerk")}) {
            BenutzerEintrag e;
            e.Name = name;
            e.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
            s()->Benutzerliste.append(e);
        }
        AktuellerBenutzer.Name = LangerName;
        s()->BenutzerlisteAktualisieren();
        mF->show();
        QVERIFY(QTest::qWaitForWindowExposed(mF.get()));
    }
    void cleanupTestCase()
    {
        mF.reset();
        mU.reset();
        Prozesse::RekorderSetzen(nullptr);
        QApplication::setFont(mAlt);
    }

    // "Verwaltung / Statusanzeigen" on its tab of the main window.
    void statusPageShowsItsTexts()
    {
        s()->BenutzerlisteAktualisieren();
        mF->ui.tabWidget2->setCurrentWidget(mF->ui.tab_Statusanzeigen);
        QVERIFY(s()->isVisible());
        QVERIFY(!s()->ui.textLabelVersion->text().isEmpty());
        QCOMPARE(s()->ui.textLabelAktuellerBenutzer->text(), LangerName);
        QCOMPARE(s()->ui.textLabelAktuellerAnmeldestufe->text(), QStringLiteral("Administrator"));
        QVERIFY(FensterPruefung::BildAblegen(mF->ui.tab_Statusanzeigen, "statusanzeigen"));
        VYK_FENSTER_PRUEFEN(mF->ui.tab_Statusanzeigen);
    }

    // The login dialog as the status page fills it: the accounts listed,
    // the one logged in and its level shown.
    void loginShowsItsTexts()
    {
        DialogPruefung p;
        s()->BenutzerlisteAktualisieren();
        QCOMPARE(s()->Anmeldedialog->ui.textLabelAktuellerBenutzer->text(), LangerName);
        QCOMPARE(s()->Anmeldedialog->ui.textLabelAktuellerAnmeldestufe->text(), QStringLiteral("Administrator"));
        p.pruefen(s()->Anmeldedialog, QStringLiteral("anmeldung"));
        for (const QString& zeile : p.fehler)
            qWarning("%s", qPrintable(zeile));
        QVERIFY2(p.fehler.isEmpty(), qPrintable(p.bericht));
    }

    // The rights dialog as "Benutzerrechte verwalten" opens it.
    void rightsShowTheirTexts()
    {
        DialogPruefung p;
        mU->DialogAntwort = [&](QDialog* d) {
            if (qobject_cast<BenutzerrechteVergabe*>(d))
                p.pruefen(d, QStringLiteral("benutzerrechte"));
            return int(QDialog::Rejected);
        };
        s()->ui.pushButtonBenutzerrechteVerwalten->click();
        mU->DialogAntwort = nullptr;
        QCOMPARE(p.gezeigt, 1);
        for (const QString& zeile : p.fehler)
            qWarning("%s", qPrintable(zeile));
        QVERIFY2(p.fehler.isEmpty(), qPrintable(p.bericht));
    }
};

QTEST_MAIN(TestVerwaltungFenster)
#include "tst_VerwaltungFenster.moc"
