/*
 * Tests the Anweisungen panel. They check the text built for each command kind, the
 * re-registration text and the limits of the spin boxes. They check that every command button
 * queues its text into VykDatenInstanz->Befehle only after a rights check, and they check the
 * re-registration flow driven by a throttle list file and scripted dialog answers. Seite builds
 * the panel on a shown page beside a general-stop button and installs a recording Fenster as
 * Hauptfenster::Instanz. Results are read through befehle(), the rights numbers recorded in
 * gefragt, the boxes recorded by TestUmgebung and the focus of the stop button.
 */
#include "Anweisungen.h"
#include "platform/Schriften.h"
#include "FensterPruefung.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "seams/Hauptfenster.h"
#include "anweisungen/AnweisungsText.h"
#include "anweisungen/FahrreglerlisteLeser.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

using Werte = QList<QPair<QString, int>>;

// The re-registration tests write the throttle list to this path and read it back afterwards, to
// show that the panel leaves the file unchanged.
const QString Liste = QStringLiteral("../Vyk_System/LetzteFahrreglerliste.dat");
// Title of the critical boxes shown when re-registration cannot start; boxTexte joins it with the
// box text as "title | text".
const QString Fehler = QStringLiteral("Fehler beim wieder anmelden verlorengegangener Fahrregler");

// The main window as the panel sees it: a recording rights check, a
// readiness answer and a stand-in for its general-stop button.
struct Fenster : Hauptfenster {
    // Set by Seite before the panel exists; FokusGeneralNothalt dereferences it, so any focus
    // return before it is set would crash.
    QPushButton* nothalt = nullptr;
    QList<int> gefragt;
    bool erlaubt = true;
    // Only the re-registration flow is shown to depend on this answer; false makes it report a
    // lost connection.
    bool bereit = true;
    bool BedienrechtPruefen(int recht) override
    {
        gefragt.append(recht);
        return erlaubt;
    }
    // Tests see the panel's focus return only through nothalt->hasFocus() after a press.
    void FokusGeneralNothalt() override { nothalt->setFocus(Qt::OtherFocusReason); }
    void MelderTestModusSetzen() override {}
    void BetriebKnopfFreigeben(bool) override {}
    void VykDatenGueltigSetzen() override {}
    bool VykBereitPruefen() override { return bereit; }
};

// The panel on a page next to the stand-in general-stop button.
struct Seite {
    // Declared first, so it is built before the widgets and destroyed after them; it also holds
    // the scripted answers and the recorded boxes.
    TestUmgebung u;
    QWidget fenster;
    Fenster haupt;
    QPushButton* nothalt;
    Anweisungen* panel;
    // These references alias the window's fields so a test can steer answers through the page;
    // haupt is declared earlier, so it exists when they bind.
    QList<int>& gefragt = haupt.gefragt;
    bool& erlaubt = haupt.erlaubt;
    bool& bereit = haupt.bereit;

    Seite()
    {
        u.VerzeichnisseSetzen();
        fenster.resize(1000, 660);
        // The button is a child of fenster, which owns and deletes it. It sits at y 600, below the
        // panel's 983x555 area, so the two do not overlap.
        nothalt = new QPushButton(QStringLiteral("Nothalt"), &fenster);
        nothalt->setGeometry(10, 600, 100, 40);
        haupt.nothalt = nothalt;
        // Installed before the panel is constructed, so every use of Instanz by the panel reaches
        // the recording window.
        Hauptfenster::Instanz = &haupt;
        panel = new Anweisungen(&fenster);
        panel->move(0, 0);
        // Focus only moves inside an active window, and every hasFocus check depends on it. A
        // window that is not active only warns here, so later focus checks fail instead of the
        // setup.
        fenster.show();
        fenster.activateWindow();
        if (!QTest::qWaitForWindowActive(&fenster))
            qWarning("page did not become active");
    }
    // The body runs before members are destroyed, so Instanz is cleared before the window object
    // and the panel it would point from go away.
    ~Seite() { Hauptfenster::Instanz = nullptr; }

    // Sets spin boxes by object name; boxes not named keep their start value 0. A missing name
    // fails the test and reports the name, but QVERIFY2 only returns from this helper.
    void setzen(const Werte& werte)
    {
        for (const auto& [name, wert] : werte) {
            auto* s = panel->findChild<QSpinBox*>(name);
            QVERIFY2(s, qPrintable(name));
            s->setValue(wert);
        }
    }

    // Presses a button with the focus elsewhere.
    void druecken(const QString& name)
    {
        auto* k = panel->findChild<QPushButton*>(name);
        QVERIFY2(k, qPrintable(name));
        // Focus goes to the button first, so focus found on the stop button afterwards proves that
        // the press moved it there.
        k->setFocus(Qt::OtherFocusReason);
        QVERIFY(!nothalt->hasFocus());
        k->click();
    }

    // Flattens the queued commands into one list: each text, followed by a "<nummer n>" marker
    // only when its Nummer is nonzero. For example, {"17",0} gives ["17"] and {"17",3} gives
    // ["17","<nummer 3>"], so expected lists of plain texts also assert that every number is 0.
    QStringList befehle() const
    {
        QStringList l;
        for (const Befehl& b : VykDatenInstanz->Befehle) {
            l << b.Text;
            if (b.Nummer != 0)
                l << QStringLiteral("<nummer %1>").arg(b.Nummer);
        }
        return l;
    }
};

// Renders each recorded box as "title | text", the form the expected box lists are written in.
QStringList boxTexte(const QList<Dialoge::Anfrage>& boxen)
{
    QStringList l;
    for (const auto& b : boxen)
        l << b.titel + QStringLiteral(" | ") + b.text;
    return l;
}

} // namespace

class tst_Anweisungen : public QObject
{
    Q_OBJECT

private slots:
    // The program's fonts, so that the page looks as the operator sees it.
    void initTestCase() { Schriften::Einrichten(); }

    // art is stored as int and cast back to the enum in texte. Rows show that a zero in a required
    // number, a negative number or a number too long for the buffer each yield an empty text.
    void texte_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("linksRechts");
        QTest::addColumn<QString>("text");

        using A = AnweisungsText;
        // Worked example: route 17 gives "17", and taking it back appends "-" to give "17-".
        QTest::newRow("route") << int(A::FahrstrasseSchalten) << 17 << 0 << false << "17";
        QTest::newRow("route back") << int(A::FahrstrasseZuruecknehmen) << 17 << 0 << false << "17-";
        QTest::newRow("route 1024 back") << int(A::FahrstrasseZuruecknehmen) << 1024 << 0 << false << "1024-";
        QTest::newRow("route 0") << int(A::FahrstrasseSchalten) << 0 << 0 << false << "";
        QTest::newRow("block to block") << int(A::FahrstrasseBlockBlockSchalten) << 12 << 40 << false << "12/40";
        // Block-to-block texts join the numbers with "/"; "r" marks shunting signals and "+" the
        // alternative route, in that order, as "640/640r+" shows.
        QTest::newRow("alternative") << int(A::UmfahrstrasseBlockBlockSchalten) << 12 << 40 << false << "12/40+";
        QTest::newRow("shunting signals") << int(A::FahrstrasseBlockBlockShSignaleSchalten) << 12 << 40 << false
                                          << "12/40r";
        QTest::newRow("alternative shunting") << int(A::UmfahrstrasseBlockBlockShSignaleSchalten) << 640 << 640
                                              << false << "640/640r+";
        QTest::newRow("block to block back") << int(A::FahrstrasseBlockBlockZuruecknehmen) << 12 << 40 << false
                                             << "12/40-";
        QTest::newRow("from block 0") << int(A::FahrstrasseBlockBlockSchalten) << 0 << 40 << false << "";
        QTest::newRow("to block 0") << int(A::FahrstrasseBlockBlockZuruecknehmen) << 12 << 0 << false << "";
        QTest::newRow("order to throttle") << int(A::FahrauftragAnFahrregler) << 5 << 3 << false << "FA5F3";
        // An order number of 0 is accepted ("FA0F3"), but a throttle or block number of 0 gives no
        // text.
        QTest::newRow("order 0 to throttle") << int(A::FahrauftragAnFahrregler) << 0 << 3 << false << "FA0F3";
        QTest::newRow("order to throttle 0") << int(A::FahrauftragAnFahrregler) << 5 << 0 << false << "";
        QTest::newRow("longest to throttle") << int(A::FahrauftragAnFahrregler) << 998 << 400 << false
                                             << "FA998F400";
        QTest::newRow("order to block") << int(A::FahrauftragAnFahrreglerImBlock) << 5 << 12 << false << "FA5B12";
        QTest::newRow("order to block 0") << int(A::FahrauftragAnFahrreglerImBlock) << 5 << 0 << false << "";
        QTest::newRow("longest to block") << int(A::FahrauftragAnFahrreglerImBlock) << 998 << 620 << false
                                          << "FA998B620";
        QTest::newRow("action") << int(A::AktionAusloesen) << 9 << 0 << false << "n9";
        QTest::newRow("straight") << int(A::WeicheGerade) << 7 << 0 << false << "7g";
        // linksRechts turns the straight suffix "g" into "l" and the diverging "a" into "r".
        QTest::newRow("left") << int(A::WeicheGerade) << 7 << 0 << true << "7l";
        QTest::newRow("diverging") << int(A::WeicheAbgebogen) << 7 << 0 << false << "7a";
        QTest::newRow("right") << int(A::WeicheAbgebogen) << 756 << 0 << true << "756r";
        QTest::newRow("turnout 0") << int(A::WeicheAbgebogen) << 0 << 0 << true << "";
        // LED, block and detector texts end in ".1" for on or occupied and ".0" for off or free.
        QTest::newRow("LED on") << int(A::LEDein) << 3800 << 0 << false << "d3800.1";
        QTest::newRow("LED off") << int(A::LEDaus) << 1 << 0 << false << "d1.0";
        QTest::newRow("block occupied") << int(A::BlockBesetztMelden) << 640 << 0 << false << "B640.1";
        QTest::newRow("block free") << int(A::BlockFreiMelden) << 3 << 0 << false << "B3.0";
        QTest::newRow("detector occupied") << int(A::BelegtmelderBesetztMelden) << 800 << 0 << false << "m800.1";
        QTest::newRow("detector free") << int(A::BelegtmelderFreiMelden) << 4 << 0 << false << "m4.0";
        QTest::newRow("negative") << int(A::LEDein) << -1 << 0 << false << "";
        // Beyond what the spin boxes allow the buffer would overflow: nothing.
        QTest::newRow("too long") << int(A::FahrauftragAnFahrregler) << 99999 << 400 << false << "";
    }

    void texte()
    {
        QFETCH(int, art);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, linksRechts);
        QFETCH(QString, text);
        QCOMPARE(AnweisungsText::Bauen(static_cast<AnweisungsText::Art>(art), a, b, linksRechts), text);
    }

    void wiederAnmeldeText_data()
    {
        QTest::addColumn<int>("fahrregler");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("text");
        // Flag 0 adds nothing, and any nonzero flag adds ",x"; rows with 1 and 2 show both give
        // the same suffix.
        QTest::newRow("flag 0") << 12 << 340 << 0 << "AktionBefehl>F12.340";
        QTest::newRow("flag 1") << 7 << 55 << 1 << "AktionBefehl>F7.55,x";
        QTest::newRow("flag other") << 7 << 55 << 2 << "AktionBefehl>F7.55,x";
    }

    void wiederAnmeldeText()
    {
        QFETCH(int, fahrregler);
        QFETCH(int, block);
        QFETCH(int, flag);
        QFETCH(QString, text);
        QCOMPARE(AnweisungsText::WiederAnmelden(fahrregler, block, flag), text);
    }

    // Maximum of each spin box by object name; formGrenzen also requires minimum and start value 0
    // for every box.
    void formGrenzen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maximum");
        QTest::newRow("route") << "spinBoxFahrstrassenNr" << 1024;
        QTest::newRow("from") << "spinBoxVonBlock" << 640;
        QTest::newRow("to") << "spinBoxNachBlock" << 640;
        QTest::newRow("turnout") << "spinBoxWeicheNr" << 756;
        QTest::newRow("order") << "spinBoxFahrauftragNr" << 998;
        QTest::newRow("throttle") << "spinBoxFahrreglerNr" << 400;
        QTest::newRow("order 2") << "spinBoxFahrauftragNr2" << 998;
        QTest::newRow("block 2") << "spinBoxBlockNr2" << 620;
        QTest::newRow("LED") << "spinBoxLEDNr" << 3800;
        QTest::newRow("action") << "spinBoxAktionNr" << 998;
        QTest::newRow("block") << "spinBoxBlockNrBesetztFrei" << 640;
        QTest::newRow("detector") << "spinBoxBelegtmelderNrBesetztFrei" << 800;
    }

    void formGrenzen()
    {
        QFETCH(QString, name);
        QFETCH(int, maximum);
        TestUmgebung u;
        // The panel is built here without a parent, without being shown and without installing a
        // Hauptfenster, so only its construction is tested.
        Anweisungen a;
        QCOMPARE(a.objectName(), QStringLiteral("Anweisungen"));
        QCOMPARE(a.size(), QSize(983, 555));
        auto* s = a.findChild<QSpinBox*>(name);
        QVERIFY(s);
        QCOMPARE(s->minimum(), 0);
        QCOMPARE(s->value(), 0);
        QCOMPARE(s->maximum(), maximum);
    }

    // kopf33 is written into VykDatenInstanz->DatDatei.Kopf[33] before the press. In these rows 1
    // makes the straight button give "7l", 2 makes the diverging button give "7r", and 0 keeps "g"
    // and "a".
    void knopfReihtText_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<Werte>("werte");
        QTest::addColumn<int>("kopf33");
        QTest::addColumn<QString>("text");

        // Turns a braced list into Werte so it can be streamed into a data row.
        auto w = [](std::initializer_list<QPair<QString, int>> l) { return Werte(l); };
        QTest::newRow("route") << "pushButtonSlotFahrstrasseSchalten" << w({{"spinBoxFahrstrassenNr", 17}}) << 0 << "17";
        QTest::newRow("route back") << "pushButtonSlotFahrstrasseZuruecknehmen" << w({{"spinBoxFahrstrassenNr", 1024}})
                                    << 0 << "1024-";
        const Werte bloecke = w({{"spinBoxVonBlock", 12}, {"spinBoxNachBlock", 40}});
        QTest::newRow("block to block") << "pushButtonSlotFahrstrasseBlockBlockSchalten" << bloecke << 0 << "12/40";
        QTest::newRow("alternative") << "pushButtonSlotUmfahrstrasseBlockBlockSchalten" << bloecke << 0 << "12/40+";
        QTest::newRow("shunting") << "pushButtonSlotFahrstrasseBlockBlockShSignaleSchalten" << bloecke << 0
                                  << "12/40r";
        QTest::newRow("alternative shunting") << "pushButtonSlotUmfahrstrasseBlockBlockShSignaleSchalten" << bloecke
                                              << 0 << "12/40r+";
        QTest::newRow("block to block back") << "pushButtonSlotFahrstrasseBlockBlockZuruecknehmen" << bloecke << 0
                                             << "12/40-";
        // Only the from-block is set and the to-block stays 0, so the press queues nothing.
        QTest::newRow("block to block, one 0") << "pushButtonSlotFahrstrasseBlockBlockSchalten"
                                               << w({{"spinBoxVonBlock", 12}}) << 0 << "";
        QTest::newRow("order 0 to throttle") << "pushButtonSlotFahrauftragAnFahrregler"
                                             << w({{"spinBoxFahrreglerNr", 3}}) << 0 << "FA0F3";
        QTest::newRow("order to throttle 0") << "pushButtonSlotFahrauftragAnFahrregler"
                                             << w({{"spinBoxFahrauftragNr", 5}}) << 0 << "";
        QTest::newRow("order to block") << "pushButtonSlotFahrauftragAnFahrreglerImBlock"
                                        << w({{"spinBoxFahrauftragNr2", 998}, {"spinBoxBlockNr2", 620}}) << 0
                                        << "FA998B620";
        QTest::newRow("action") << "pushButtonSlotAktionAusloesen" << w({{"spinBoxAktionNr", 998}}) << 0 << "n998";
        QTest::newRow("straight") << "pushButtonSlotWeicheGerade" << w({{"spinBoxWeicheNr", 7}}) << 0 << "7g";
        QTest::newRow("left") << "pushButtonSlotWeicheGerade" << w({{"spinBoxWeicheNr", 7}}) << 1 << "7l";
        QTest::newRow("diverging") << "pushButtonSlotWeicheAbgebogen" << w({{"spinBoxWeicheNr", 7}}) << 0 << "7a";
        QTest::newRow("right") << "pushButtonSlotWeicheAbgebogen" << w({{"spinBoxWeicheNr", 7}}) << 2 << "7r";
        QTest::newRow("LED on") << "pushButtonSlotLEDein" << w({{"spinBoxLEDNr", 3800}}) << 0 << "d3800.1";
        QTest::newRow("LED off") << "pushButtonSlotLEDaus" << w({{"spinBoxLEDNr", 5}}) << 0 << "d5.0";
        QTest::newRow("block occupied") << "pushButtonSlotBlockBesetztMelden" << w({{"spinBoxBlockNrBesetztFrei", 9}})
                                        << 0 << "B9.1";
        QTest::newRow("block free") << "pushButtonSlotBlockFreiMelden" << w({{"spinBoxBlockNrBesetztFrei", 9}}) << 0
                                    << "B9.0";
        QTest::newRow("detector occupied") << "pushButtonSlotBelegtmelderBesetztMelden"
                                           << w({{"spinBoxBelegtmelderNrBesetztFrei", 800}}) << 0 << "m800.1";
        QTest::newRow("detector free") << "pushButtonSlotBelegtmelderFreiMelden"
                                       << w({{"spinBoxBelegtmelderNrBesetztFrei", 1}}) << 0 << "m1.0";
        // No values are set, so every box stays 0 and the press queues nothing, but knopfReihtText
        // still expects the rights check.
        QTest::newRow("all at 0") << "pushButtonSlotLEDein" << Werte() << 0 << "";
    }

    void knopfReihtText()
    {
        QFETCH(QString, knopf);
        QFETCH(Werte, werte);
        QFETCH(int, kopf33);
        QFETCH(QString, text);
        Seite s;
        // Set on the shared data after the page is built and before the press.
        VykDatenInstanz->DatDatei.Kopf[33] = kopf33;
        s.setzen(werte);
        s.druecken(knopf);
        QCOMPARE(s.befehle(), text.isEmpty() ? QStringList() : QStringList{text});
        // Exactly one rights check with number 6 per press, also in rows where nothing is queued.
        QCOMPARE(s.gefragt, QList<int>{6});
        QVERIFY(s.nothalt->hasFocus());
        // A second press queues the text again.
        s.druecken(knopf);
        // The second press appends an identical entry: 2 entries when the text is not empty, 0
        // otherwise.
        QCOMPARE(s.befehle().size(), text.isEmpty() ? 0 : 2);
    }

    // Every button except re-registration counts as a command button, and 18 are expected. All
    // spin boxes are set to their maximum so that each button would produce a text if allowed.
    void ohneRechtNichts()
    {
        Seite s;
        s.erlaubt = false;
        const QList<QPushButton*> knoepfe = s.panel->findChildren<QPushButton*>();
        int befehlsknoepfe = 0;
        for (QSpinBox* b : s.panel->findChildren<QSpinBox*>())
            b->setValue(b->maximum());
        for (QPushButton* k : knoepfe) {
            if (k->objectName() == QStringLiteral("pushButtonSlotFahrreglerWiederAnmelden"))
                continue;
            ++befehlsknoepfe;
            s.druecken(k->objectName());
            QVERIFY2(s.nothalt->hasFocus(), qPrintable(k->objectName()));
        }
        QCOMPARE(befehlsknoepfe, 18);
        QVERIFY(s.befehle().isEmpty());
        // Refused presses still ask once each, so there are 18 checks, all for right 6.
        QCOMPARE(s.gefragt, QList<int>(18, 6));

        // With the right each of the 18 queues exactly one text.
        s.erlaubt = true;
        for (QPushButton* k : knoepfe)
            if (k->objectName() != QStringLiteral("pushButtonSlotFahrreglerWiederAnmelden"))
                s.druecken(k->objectName());
        // The same presses with the right granted give one text per button, which shows that every
        // maximum value yields a valid text (for example "FA998F400").
        QCOMPARE(s.befehle().size(), 18);
    }

    void ohneFensterNichts()
    {
        Seite s;
        // Instanz is cleared after the page is built, so the press has no window to ask. It queues
        // nothing and shows no box; the destructor's reset to nullptr then changes nothing.
        Hauptfenster::Instanz = nullptr;
        s.setzen({{QStringLiteral("spinBoxFahrstrassenNr"), 5}});
        s.druecken(QStringLiteral("pushButtonSlotFahrstrasseSchalten"));
        QVERIFY(s.befehle().isEmpty());
        QVERIFY(s.u.Boxen.isEmpty());
    }

    void eingabezeile_data()
    {
        QTest::addColumn<bool>("erlaubt");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }

    // The input-line slot asks for right 4 whether or not it is granted. In both cases it queues
    // nothing and returns focus to the stop button.
    void eingabezeile()
    {
        QFETCH(bool, erlaubt);
        Seite s;
        s.erlaubt = erlaubt;
        // Focus starts on a spin box, so the move to the stop button can be observed.
        s.panel->ui.spinBoxLEDNr->setFocus();
        s.panel->SlotEingabezeile();
        QCOMPARE(s.gefragt, QList<int>{4});
        QVERIFY(s.befehle().isEmpty());
        QVERIFY(s.nothalt->hasFocus());
    }

    // A key event handed to FokusGeneralNothalt moves focus to the stop button, with no rights
    // check and no queued command.
    void tasteGibtFokusZurueck()
    {
        Seite s;
        s.panel->ui.spinBoxWeicheNr->setFocus();
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        s.panel->FokusGeneralNothalt(&taste);
        QVERIFY(s.nothalt->hasFocus());
        QVERIFY(s.gefragt.isEmpty());
        QVERIFY(s.befehle().isEmpty());
    }

    // datei "-" means no file is written. antworten are button texts that TestUmgebung hands out
    // in order, one per question. boxen and befehle are the expected "title | text" lines and
    // queued texts.
    void wiederAnmelden_data()
    {
        QTest::addColumn<bool>("bereit");
        QTest::addColumn<QByteArray>("datei"); // "-" for none
        QTest::addColumn<QStringList>("antworten");
        QTest::addColumn<QStringList>("boxen");
        QTest::addColumn<QStringList>("befehle");

        const QString frage1 = QStringLiteral("! Wieder anmelden verloren gegangener Fahrregleranmeldungen ! | "
                                              "Sollen alle gespeicherten Fahrregler wieder angemeldet werden ?");
        const QString frage2 = QStringLiteral("! Bitte alle noch angemeldeten Fahrregler in der Vyk abgemelden ! | "
                                              " Sind alle noch angemeldeten Fahrregler abgemeldet ?");
        auto einzeln = [](int fr, int bl) {
            return QStringLiteral("! Anmelden eines verloren gegangenen Fahrreglers (LetzteFahrreglerliste.dat)! | ")
                   + QString::asprintf("Soll der Fahrregler %d wieder in Block %d angemeldet werden?", fr, bl);
        };
        auto ergebnis = [](int n) {
            return QStringLiteral("Ergebniss wieder angemeldeter Fahrregler | ")
                   + QString::asprintf("Es wurden %d Fahrregler wieder angemeldet", n);
        };
        // Two complete records with CRLF line ends and trailing semicolons: throttle 12 in block
        // 340 with flag 0, and throttle 7 in block 55 with flag 1.
        const QByteArray zwei = "12;340;0;\r\n7;55;1;\r\n";
        // Two general questions plus one question per record, so two records need four answers.
        const QStringList ja = {"&Ja", "&Ja", "&Ja", "&Ja"};
        const QStringList ja3 = {"&Ja", "&Ja", "&Ja"};

        // Not ready: a single critical box and no questions at all.
        QTest::newRow("not ready") << false << zwei << QStringList()
                                   << QStringList{Fehler + " | Verbindung zur Vyk ist unterbrochen!"} << QStringList();
        QTest::newRow("no file") << true << QByteArray("-") << QStringList()
                                 << QStringList{Fehler + " | Die Datei LetzteFahrreglerliste.dat ist nicht vorhanden"}
                                 << QStringList();
        const QString keine = Fehler + " | Es liegen keine Fahrregleranmeldungen vor (LetzteFahrreglerliste.dat)";
        // An empty file and a file whose only record has one field both report that there are no
        // entries.
        QTest::newRow("empty file") << true << QByteArray() << QStringList() << QStringList{keine} << QStringList();
        QTest::newRow("one field") << true << QByteArray("12;\r\n") << QStringList() << QStringList{keine} << QStringList();
        QTest::newRow("both yes") << true << zwei << ja
                                  << QStringList{frage1, frage2, einzeln(12, 340), einzeln(7, 55), ergebnis(2)}
                                  << QStringList{"AktionBefehl>F12.340", "AktionBefehl>F7.55,x"};
        // Declining the first record skips it but still asks about the second, so the result
        // reports 1.
        QTest::newRow("first no") << true << zwei << QStringList{"&Ja", "&Ja", "&Nein", "&Ja"}
                                  << QStringList{frage1, frage2, einzeln(12, 340), einzeln(7, 55), ergebnis(1)}
                                  << QStringList{"AktionBefehl>F7.55,x"};
        // When no throttle is re-registered, no result box appears at all.
        QTest::newRow("all no") << true << zwei << QStringList{"&Ja", "&Ja", "&Nein", "&Nein"}
                                << QStringList{frage1, frage2, einzeln(12, 340), einzeln(7, 55)} << QStringList();
        // Escape and the default button answer "&Nein".
        QTest::newRow("first question declined") << true << zwei << QStringList() << QStringList{frage1}
                                                 << QStringList();
        QTest::newRow("second question declined") << true << zwei << QStringList{"&Ja", "&Nein"}
                                                  << QStringList{frage1, frage2} << QStringList();
        // The trailing record "7;55;" has no flag field and gets no question, so three answers
        // suffice and the result reports 1.
        QTest::newRow("last record incomplete") << true << QByteArray("12;340;0;\n7;55;") << ja3
                                                << QStringList{frage1, frage2, einzeln(12, 340), ergebnis(1)}
                                                << QStringList{"AktionBefehl>F12.340"};
        // LF-only line ends and a last record without a line end still yield both records.
        QTest::newRow("LF only, no line end at the end") << true << QByteArray("3;4;1;\n5;6;0;") << ja
                                                         << QStringList{frage1, frage2, einzeln(3, 4), einzeln(5, 6),
                                                                        ergebnis(2)}
                                                         << QStringList{"AktionBefehl>F3.4,x", "AktionBefehl>F5.6"};
        // A record whose first field is not a number gets no question; the following record is
        // still read.
        QTest::newRow("record without numbers is skipped")
            << true << QByteArray("x;4;1;\r\n5;6;0;\r\n") << ja3
            << QStringList{frage1, frage2, einzeln(5, 6), ergebnis(1)} << QStringList{"AktionBefehl>F5.6"};
    }

    void wiederAnmelden()
    {
        QFETCH(bool, bereit);
        QFETCH(QByteArray, datei);
        QFETCH(QStringList, antworten);
        QFETCH(QStringList, boxen);
        QFETCH(QStringList, befehle);
        Seite s;
        s.bereit = bereit;
        // Only rows other than "-" write the file; the other rows rely on the file being absent.
        if (datei != "-")
            TestUmgebung::DateiSchreiben(Liste, datei);
        s.u.Antworten = antworten;
        // Clicked directly rather than through druecken, because this flow is not expected to
        // return focus.
        s.panel->ui.pushButtonSlotFahrreglerWiederAnmelden->click();
        QCOMPARE(boxTexte(s.u.Boxen), boxen);
        QCOMPARE(s.befehle(), befehle);
        // No rights check; the list is left as it was.
        QVERIFY(s.gefragt.isEmpty());
        // The file content must be byte-for-byte what was written, whatever the answers were.
        if (datei != "-")
            QCOMPARE(TestUmgebung::DateiLesen(Liste), datei);
        // Every box has the panel as parent. Questions offer "&Ja" and "&Nein" with index 1 as
        // both default and escape button. Other boxes are Information when the title starts with
        // "Ergebniss" and Kritisch otherwise.
        for (const auto& b : s.u.Boxen) {
            QCOMPARE(b.eltern, static_cast<QWidget*>(s.panel));
            if (b.art == Dialoge::Frage) {
                QCOMPARE(b.knoepfe, (QStringList{"&Ja", "&Nein"}));
                QCOMPARE(b.standard, 1);
                QCOMPARE(b.abbruch, 1);
            } else {
                QCOMPARE(b.art, b.titel.startsWith("Ergebniss") ? Dialoge::Information : Dialoge::Kritisch);
            }
        }
    }

    void ohneBereitschaftsPruefung()
    {
        // Without the window nobody can tell whether the control program is there.
        Seite s;
        Hauptfenster::Instanz = nullptr;
        // The file holds a valid record, so the connection error can only come from the missing
        // window.
        TestUmgebung::DateiSchreiben(Liste, "1;2;0;\r\n");
        s.panel->ui.pushButtonSlotFahrreglerWiederAnmelden->click();
        QCOMPARE(boxTexte(s.u.Boxen), QStringList{Fehler + " | Verbindung zur Vyk ist unterbrochen!"});
    }

    void listeLesen()
    {
        // The leading blank line is skipped, and the space in "7 ;" still reads as 7. The last
        // record is read without a line end, and a third call returns false.
        FahrreglerlisteLeser l(" \r\n12;340;0;\r\n7 ;55;1;");
        QVERIFY(l.HatEintrag());
        FahrreglerlisteLeser::Eintrag e;
        QVERIFY(l.Naechster(e));
        QCOMPARE(e.Fahrregler, 12);
        QCOMPARE(e.Block, 340);
        QCOMPARE(e.Flag, 0);
        // Zahlen is set when the fields read as numbers.
        QVERIFY(e.Zahlen);
        QVERIFY(l.Naechster(e));
        QCOMPARE(e.Fahrregler, 7);
        QCOMPARE(e.Flag, 1);
        QVERIFY(!l.Naechster(e));
        // A file of only a line end has no entry, yet "1;2;" counts as one even though the
        // re-registration flow asks no question for such a record.
        QVERIFY(!FahrreglerlisteLeser("\r\n").HatEintrag());
        QVERIFY(FahrreglerlisteLeser("1;2;").HatEintrag());
    }

    // The page as the operator sees it: every text whole, every widget
    // inside its parent.
    void pageShowsItsTexts()
    {
        Seite s;
        // Multi-digit values are set first, so the picture and the text checks cover boxes showing
        // numbers rather than zeros.
        s.setzen({{QStringLiteral("spinBoxFahrstrassenNr"), 17}, {QStringLiteral("spinBoxVonBlock"), 12},
                  {QStringLiteral("spinBoxNachBlock"), 40}});
        QVERIFY(FensterPruefung::BildAblegen(s.panel, QStringLiteral("anweisungen")));
        VYK_FENSTER_PRUEFEN(s.panel);
    }
};

// QTEST_MAIN provides the application and main; the moc include is needed because the Q_OBJECT
// test class is defined in this source file.
QTEST_MAIN(tst_Anweisungen)
#include "tst_Anweisungen.moc"
