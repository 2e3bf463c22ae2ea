/*
 * Builds the main window once through VykWelt, puts the command page in front and waits until the
 * window is active, because the focus checks only hold in an active window. Before each case, init
 * restores the user, empties the recorded boxes and the command queue, and sets the LED number to
 * 12. The cases then click panel buttons or send keys and check what was queued, which box
 * appeared and that the focus ends on the general-stop button.
 */
#include "AnalogUhr.h"
#include "Anweisungen.h"
#include "BenutzerEintrag.h"
#include "FensterPruefung.h"
#include "platform/Schriften.h"
#include "Statusanzeigen.h"
#include "state/VykDaten.h"
#include "VykWelt.h"
#include "Vyk_Manager.h"

#include <QKeyEvent>
#include <QtTest>

#include <algorithm>
#include <iterator>

// How the main window wires the command panel and the clock: its rights
// check, its readiness check of the control program, its general-stop
// button and the keys of the command page.
class tst_AnweisungenImFenster : public QObject
{
    Q_OBJECT

    std::unique_ptr<VykWelt> welt;
    // The window returned by welt->bauen. It is used only while welt lives, and cleanupTestCase
    // ends that.
    Vyk_Manager* f = nullptr;
    BenutzerEintrag benutzer;

    QPushButton* gn() const { return f->ui.pushButtonSlotSlotGeneralNothalt; }

private slots:
    void initTestCase()
    {
        Schriften::Einrichten();
        welt = std::make_unique<VykWelt>();
        f = welt->bauen(true);
        // The user as it stands after building. init restores it so that a case which lowers the
        // login level does not carry over into the next one.
        benutzer = AktuellerBenutzer;
        f->ui.tabWidget2->setCurrentWidget(f->ui.tab_BefehleAnweisungen);
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }

    void init()
    {
        AktuellerBenutzer = benutzer;
        welt->u.Boxen.clear();
        VykDatenInstanz->Befehle.clear();
        // With LED number 12, the LED-on button queues the text d12.1 that anweisungMitRecht
        // expects.
        f->pAnweisungen->ui.spinBoxLEDNr->setValue(12);
    }

    void cleanupTestCase() { welt.reset(); }

    void panelAufSeinerSeite()
    {
        QCOMPARE(f->pAnweisungen->parentWidget(), f->ui.tab_BefehleAnweisungen);
        QCOMPARE(f->pAnweisungen->pos(), QPoint(0, 0));
        QVERIFY(f->pAnweisungen->isVisible());
        QCOMPARE(f->pUhr->parentWidget(), f->ui.groupBoxUhr_2);
        QCOMPARE(f->pUhr->geometry(), QRect(200, 5, 540, 540));
    }

    void anweisungMitRecht()
    {
        f->pAnweisungen->ui.spinBoxLEDNr->setFocus();
        f->pAnweisungen->ui.pushButtonSlotLEDein->click();
        QCOMPARE(VykDatenInstanz->Befehle.size(), 1);
        QCOMPARE(VykDatenInstanz->Befehle.first().Text, QStringLiteral("d12.1"));
        QVERIFY(gn()->hasFocus());
        QVERIFY(welt->u.Boxen.isEmpty());
    }

    void anweisungOhneRecht()
    {
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        // The rights table is shared with later cases, so it is saved here and copied back at the
        // end. Every right is granted except index 6, which is what makes the LED-off button
        // refuse.
        qint32 alt[Statusanzeigen::AnzahlManagerRechte];
        std::copy(std::begin(f->pStatusanzeigen->ManagerBenutzerrechte),
                  std::end(f->pStatusanzeigen->ManagerBenutzerrechte), alt);
        std::fill(std::begin(f->pStatusanzeigen->ManagerBenutzerrechte),
                  std::end(f->pStatusanzeigen->ManagerBenutzerrechte), 1);
        f->pStatusanzeigen->ManagerBenutzerrechte[6] = 0;

        f->pAnweisungen->ui.spinBoxLEDNr->setFocus();
        f->pAnweisungen->ui.pushButtonSlotLEDaus->click();
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
        QCOMPARE(welt->u.Boxen.size(), 1);
        QCOMPARE(welt->u.Boxen.first().titel,
                 QString::fromUtf8("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !"));
        QVERIFY(gn()->hasFocus());

        // The panel's input-line slot asks right 4, which this user holds.
        welt->u.Boxen.clear();
        f->pAnweisungen->SlotEingabezeile();
        QVERIFY(welt->u.Boxen.isEmpty());
        QVERIFY(gn()->hasFocus());

        std::copy(std::begin(alt), std::end(alt), f->pStatusanzeigen->ManagerBenutzerrechte);
    }

    void tasteAufDerSeite()
    {
        f->pAnweisungen->ui.spinBoxWeicheNr->setFocus();
        QVERIFY(!gn()->hasFocus());
        // A plain letter sent to the window itself rather than to a widget. It queues nothing and
        // only moves the focus to the general-stop button.
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(f, &taste);
        QVERIFY(gn()->hasFocus());
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
    }

    void wiederAnmeldenOhneVyk()
    {
        // No control program on the far end: its line shows no DSR.
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/LetzteFahrreglerliste.dat"), "1;2;0;\r\n");
        f->pAnweisungen->ui.pushButtonSlotFahrreglerWiederAnmelden->click();
        QCOMPARE(welt->u.Boxen.size(), 1);
        QCOMPARE(welt->u.Boxen.first().text, QStringLiteral("Verbindung zur Vyk ist unterbrochen!"));
        QVERIFY(VykDatenInstanz->Befehle.isEmpty());
    }

    // Both pages as the operator sees them, the clock showing a time: the
    // window check, and with VYK_BILDER a picture of each.
    void seitenImFenster()
    {
        f->ui.tabWidget2->setCurrentWidget(f->ui.tab_BefehleAnweisungen);
        QVERIFY(FensterPruefung::BildAblegen(f, QStringLiteral("fenster_anweisungen")));
        VYK_FENSTER_PRUEFEN(f);
        // Model time 10:08:37 with its extra byte. Calling the clock's timeout slot redraws it
        // from these values before the picture is taken.
        VykDatenInstanz->Modellzeit.Zeit = QTime(10, 8, 37);
        VykDatenInstanz->Modellzeit.Zusatzbyte = 20;
        f->ui.tabWidget2->setCurrentWidget(f->ui.tab_Modellzeit);
        f->pUhr->timeout();
        QVERIFY(FensterPruefung::BildAblegen(f, QStringLiteral("fenster_uhr")));
        VYK_FENSTER_PRUEFEN(f);
    }
};

QTEST_MAIN(tst_AnweisungenImFenster)
#include "tst_AnweisungenImFenster.moc"
