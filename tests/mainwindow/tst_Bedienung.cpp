/*
 * Drives the main window slot by slot through key presses, button clicks and direct calls, then
 * checks the indicators, the command queue, the focus and the boxes that result. One Welt holds
 * the window for all cases, and init calls zuruecksetzen before each case so that user, rights,
 * link flags, shared state and queued commands start from the same values. Commands are read back
 * through befehle() and boxes through the lists of TestUmgebung. A case answers a question by
 * putting the button text into Antworten before the question comes up. One case replaces the
 * shared Welt and the last one leaves the event loop, so the order of the cases matters.
 */
#include "BenutzerEintrag.h"
#include "Fahrregler.h"
#include "Konfiguration.h"
#include "files/KonfigurationsWerte.h"
#include "state/FahrreglerEintrag.h"
#include "MelderTest.h"
#include "ServerSocket.h"
#include "SimpleServer.h"
#include "SimZelm.h"
#include "Statusanzeigen.h"
#include "TestUmgebung.h"
#include "state/VykDaten.h"
#include "Vyk_Manager.h"
#include "ui_Konfiguration.h"

#include <QDialog>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Directory, relative to the working directory, where the configuration and the throttle lists are
// written.
const QString System = QStringLiteral("../Vyk_System/");
// Title of the box that every refusal for missing rights shows. The cases compare titel() against
// it.
const QString Rechtewarnung = QString::fromUtf8("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !");

// The main window on a fresh installation, its own timers stopped so that
// the test drives every slot itself, shown and active. Building the window is
// slow, so the cases share one and zuruecksetzen() restores what they touch.
struct Welt {
    // Declared first, so it is built before the window and destroyed after it. It records the
    // boxes, prepared answers and dialog titles the cases inspect.
    TestUmgebung u;
    std::unique_ptr<Vyk_Manager> fenster;
    Vyk_Manager* f = nullptr;
    BenutzerEintrag benutzer;
    // The rights table as the freshly built window had it. zuruecksetzen copies it back, so cases
    // that take rights away do not affect later ones.
    qint32 rechte[Statusanzeigen::AnzahlManagerRechte];

    explicit Welt(bool zeigen = true)
    {
        u.VerzeichnisseSetzen();
        // Sets each of VYK_COM1 to VYK_COM40 to the same path below the test root before the
        // window is built. The destructor unsets all forty again.
        for (int n = 1; n <= 40; ++n)
            qputenv(QByteArray("VYK_COM") + QByteArray::number(n), u.Wurzel().toLatin1() + "/fehlt");
        KonfigurationsWerte w;
        // The default configuration line is written as the configuration file before construction,
        // so the window starts from known settings.
        TestUmgebung::DateiSchreiben(System + "Manager_Konfiguration.dat", w.KonfigurationZeile());
        fenster = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        f = fenster.get();
        // Stops every timer the window hands out for indices 1 to T_Anzahl-1. Timer(n) may return
        // null for an index, so each pointer is checked. After this, no slot runs unless a case
        // calls it.
        for (int n = 1; n < Vyk_Manager::T_Anzahl; ++n)
            if (QTimer* t = f->Timer(n))
                t->stop();
        benutzer = AktuellerBenutzer;
        std::copy(std::begin(f->pStatusanzeigen->ManagerBenutzerrechte),
                  std::end(f->pStatusanzeigen->ManagerBenutzerrechte), rechte);
        // With zeigen false the window stays hidden. beforeShowOnlyThePartLabelsChange depends on
        // this.
        zuruecksetzen(zeigen);
    }

    void zuruecksetzen(bool zeigen = true)
    {
        AktuellerBenutzer = benutzer;
        std::copy(std::begin(rechte), std::end(rechte), f->pStatusanzeigen->ManagerBenutzerrechte);
        u.Boxen.clear();
        u.Antworten.clear();
        u.DialogTitel.clear();
        VykDaten* d = VykDatenInstanz;
        d->Befehle.clear();
        // 0x80 is the control state that the indicator shows as general stop on (see the first row
        // of generalStopIndicator_data). Every case starts from it, and keyTable checks that it is
        // still 0x80 afterwards.
        d->Steuerstatus = 0x80;
        d->SammelStatus = {};
        std::fill(std::begin(d->DatTeilStatus), std::end(d->DatTeilStatus), 0);
        d->DatUebertragungLaeuft = 0;
        // Screen throttle 0 by default. Cases that need a throttle number in a command set their
        // own.
        screenThrottle(0);
        // Clears the three request flags in one chained assignment, so a case sees only the flags
        // its own action set.
        f->Link.SteuerkommandoAngefordert = f->Link.GeneralNothaltUmschalten = f->FragezeichenAnfrage = 0;
        f->ZelmAlleBeenden = 0;
        f->Link.FehlendesCTSZaehler = 0;
        f->Link.VykVerbindungOK = 0;
        f->ui.textLabelGeneralVykOK->setText(QStringLiteral("Vyk NOK"));
        f->Meldetexte.clear();
        panels.clear();
        // Deletes the server's connection objects and empties the list. Without this, a client
        // from an earlier case would still count for the F10 indicator and the stop-all question.
        qDeleteAll(f->pServer->Verbindungen);
        f->pServer->Verbindungen.clear();
        f->ui.lineEditSlotEingabezeile->clear();
        // The throttle page is the default page. Several key cases expect the throttle page's own
        // key handling unless they switch pages.
        f->ui.tabWidget2->setCurrentWidget(f->ui.tab_Fahrregler);
        if (zeigen) {
            // Shows and activates the window only when needed, so repeated resets do not show it
            // again or wait again.
            if (!f->isVisible())
                f->show();
            if (!f->isActiveWindow()) {
                f->activateWindow();
                // A failure here only logs a warning. The focus checks in the cases are then the
                // ones that fail.
                if (!QTest::qWaitForWindowActive(f))
                    qWarning("main window did not become active");
            }
            // Each case starts with the focus on the general-stop button, where keyClick(w.gn(),
            // ...) sends its keys.
            gn()->setFocus();
        }
        // Showing and the page change may have queued nothing; make sure.
        d->Befehle.clear();
    }
    ~Welt()
    {
        // The window is destroyed before the environment variables are removed, while u still
        // exists.
        fenster.reset();
        for (int n = 1; n <= 40; ++n)
            qunsetenv(QByteArray("VYK_COM") + QByteArray::number(n));
    }

    QPushButton* gn() const { return f->ui.pushButtonSlotSlotGeneralNothalt; }

    // A logged-in user below administrator whose rights lack the input line
    // (right 4), which the window's own actions need.
    void ohneRecht4()
    {
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        for (int i = 0; i < Statusanzeigen::AnzahlManagerRechte; ++i)
            f->pStatusanzeigen->ManagerBenutzerrechte[i] = 1;
        // Index 4 is cleared and every other right is set, so only the input-line right is
        // missing.
        f->pStatusanzeigen->ManagerBenutzerrechte[4] = 0;
    }
    // Same as ohneRecht4 for any index. recht must lie below AnzahlManagerRechte, because it
    // indexes the table directly.
    void ohneRecht(int recht)
    {
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        for (int i = 0; i < Statusanzeigen::AnzahlManagerRechte; ++i)
            f->pStatusanzeigen->ManagerBenutzerrechte[i] = 1;
        f->pStatusanzeigen->ManagerBenutzerrechte[recht] = 0;
    }

    // What the link supervision shows while the control program answers.
    void verbindungAuf()
    {
        f->Link.VykVerbindungOK = 1;
        f->ui.textLabelGeneralVykOK->setText(QStringLiteral("Vyk OK"));
    }

    // Calls a slot by name, synchronously, so its effects are visible on the next line. A failed
    // lookup fails the case. The QVERIFY only returns from this helper, so the calling case
    // continues.
    void rufe(const char* slot) { QVERIFY(QMetaObject::invokeMethod(f, slot, Qt::DirectConnection)); }

    void clientAnmelden()
    {
        // The simulated panel connects to the window's own server. It is kept in panels so that it
        // stays connected until panels is cleared.
        panels.push_back(std::make_unique<SimZelm>());
        QVERIFY(panels.back()->VerbindenMit(f->pServer));
    }
    std::vector<std::unique_ptr<SimZelm>> panels;

    // Stores the screen throttle as two bytes, low byte first. For example, 300 = 0x012C gives
    // byte 0 = 0x2C and byte 1 = 0x01, which informationRequestReadsSixteenBits needs to come back
    // as f300.
    void screenThrottle(int nr)
    {
        VykDatenInstanz->BildschirmFahrregler[0] = quint8(nr & 0xFF);
        VykDatenInstanz->BildschirmFahrregler[1] = quint8(nr >> 8);
    }

    // Titles of the recorded boxes, in the order they appeared.
    QStringList titel() const
    {
        QStringList t;
        for (const auto& b : u.Boxen)
            t << b.titel;
        return t;
    }
};

// The command texts queued so far, as TestUmgebung reads them.
QStringList befehle()
{
    return TestUmgebung::Befehlstexte();
}

// Background colour of a widget's palette. The indicator cases compare it.
QColor grund(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// Text colour of a widget's palette.
QColor schrift(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// Page widget by object name. It is null when no child has that name.
QWidget* seite(Vyk_Manager* f, const QString& name)
{
    return f->findChild<QWidget*>(name);
}

} // namespace

class TestBedienung : public QObject
{
    Q_OBJECT
    std::unique_ptr<Welt> welt;

private slots:
    void initTestCase() { welt = std::make_unique<Welt>(); }
    void init()
    {
        // A case may drop the shared Welt, so the next case builds a new one before resetting it.
        if (!welt)
            welt = std::make_unique<Welt>();
        welt->zuruecksetzen();
    }
    void cleanupTestCase() { welt.reset(); }

    // ------------------------------------------------------------ indicators

    void generalStopIndicator_data()
    {
        QTest::addColumn<bool>("verbunden");
        QTest::addColumn<int>("steuerstatus");
        QTest::addColumn<bool>("uebertragung");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("hinten");
        QTest::addColumn<QColor>("vorn");
        const QColor rot(255, 0, 0), gruen(0, 255, 0), magenta(255, 0, 255), weiss(255, 255, 255), schwarz(0, 0, 0);
        QTest::newRow("stop on") << true << 0x80 << false << "GeneralNothalt" << rot << weiss;
        QTest::newRow("stop off") << true << 0x2C << false << "GeneralNothalt AUS" << gruen << schwarz;
        // With the link lost, the label shows stop off even though the reported state 0xFF has the
        // 0x80 bit set.
        QTest::newRow("link lost hides a reported stop") << false << 0xFF << false << "GeneralNothalt AUS" << gruen
                                                         << schwarz;
        // A running data transfer takes precedence: magenta with the transfer text, both with and
        // without the link.
        QTest::newRow("transfer before stop") << true << 0x80 << true << QString::fromUtf8("Datenübertragung läuft")
                                              << magenta << weiss;
        QTest::newRow("transfer without link") << false << 0x00 << true
                                               << QString::fromUtf8("Datenübertragung läuft") << magenta << weiss;
    }
    void generalStopIndicator()
    {
        QFETCH(bool, verbunden);
        QFETCH(int, steuerstatus);
        QFETCH(bool, uebertragung);
        QFETCH(QString, text);
        QFETCH(QColor, hinten);
        QFETCH(QColor, vorn);
        Welt& w = *welt;
        w.f->Link.VykVerbindungOK = verbunden ? 1 : 0;
        VykDatenInstanz->Steuerstatus = quint8(steuerstatus);
        VykDatenInstanz->DatUebertragungLaeuft = uebertragung ? 1 : 0;
        w.rufe("SetInfoVyk");
        QCOMPARE(w.f->ui.textLabelGeneralNothalt->text(), text);
        // The stop label and the F1 label must show the same colours.
        for (QLabel* l : {w.f->ui.textLabelGeneralNothalt, w.f->ui.textLabelF1}) {
            QCOMPARE(grund(l), hinten);
            QCOMPARE(schrift(l), vorn);
        }
    }

    void beforeShowOnlyThePartLabelsChange()
    {
        // Only one installation at a time: this case needs a window never shown.
        welt.reset();
        auto eigene = std::make_unique<Welt>(false);
        Welt& w = *eigene;
        const QString formText = w.f->ui.textLabelGeneralNothalt->text();
        const QString formKlemmt = w.f->ui.ZugKlemmt->text();
        w.verbindungAuf();
        VykDatenInstanz->Steuerstatus = 0x80;
        VykDatenInstanz->SammelStatus.ZugKlemmt = 1;
        VykDatenInstanz->DatTeilStatus[0] = 2;
        w.rufe("SetInfoVyk");
        // Before the window is shown, the stop and fault labels keep the form's texts, while the
        // colour of the data part labels is already set (2 gives green).
        QCOMPARE(w.f->ui.textLabelGeneralNothalt->text(), formText);
        QCOMPARE(w.f->ui.ZugKlemmt->text(), formKlemmt);
        QCOMPARE(grund(w.f->ui.textLabelDAT1_OK), QColor(0, 255, 0));
    }

    void dataPartColours_data()
    {
        QTest::addColumn<int>("wert");
        QTest::addColumn<QColor>("dat");
        QTest::addColumn<QColor>("seite");
        const QColor rot(255, 0, 0), gruen(0, 255, 0), gelb(255, 255, 0), magenta(255, 0, 255);
        QTest::newRow("0 receiving or reset") << 0 << magenta << magenta;
        // Status 1 splits: the DAT labels turn yellow while the BDA and BTR labels already turn
        // green.
        QTest::newRow("1 DAT half, side file seen") << 1 << gelb << gruen;
        QTest::newRow("2 complete") << 2 << gruen << gruen;
        QTest::newRow("-1 packet error") << -1 << rot << rot;
        QTest::newRow("99 interrupted") << 99 << rot << rot;
        QTest::newRow("3 unknown") << 3 << rot << rot;
    }
    void dataPartColours()
    {
        QFETCH(int, wert);
        QFETCH(QColor, dat);
        QFETCH(QColor, seite);
        Welt& w = *welt;
        // Five entries are set. Three DAT labels and the BDA and BTR labels show them.
        for (int i = 0; i < 5; ++i)
            VykDatenInstanz->DatTeilStatus[i] = wert;
        const QString textVorher = w.f->ui.textLabelBDA_OK->text();
        w.rufe("SetInfoVyk");
        for (QLabel* l : {w.f->ui.textLabelDAT1_OK, w.f->ui.textLabelDAT2_OK, w.f->ui.textLabelDAT3_OK})
            QCOMPARE(grund(l), dat);
        for (QLabel* l : {w.f->ui.textLabelBDA_OK, w.f->ui.textLabelBTR_OK})
            QCOMPARE(grund(l), seite);
        // Only the colour changes; the label text stays as it was.
        QCOMPARE(w.f->ui.textLabelBDA_OK->text(), textVorher);
    }

    void faultLabels_data()
    {
        QTest::addColumn<int>("nr");
        QTest::newRow("short circuit") << 0;
        QTest::newRow("train lost") << 1;
        QTest::newRow("train too long") << 2;
        QTest::newRow("train stuck") << 3;
    }
    void faultLabels()
    {
        QFETCH(int, nr);
        Welt& w = *welt;
        // One row per fault: its label, the status byte that drives it, the text and colours when
        // set, and the text when clear.
        struct Zeile {
            QLabel* label;
            quint8* byte;
            QString an;
            QColor hinten, vorn;
            QString aus;
        };
        auto& s = VykDatenInstanz->SammelStatus;
        const Zeile tabelle[] = {
            {w.f->ui.KurzschlussAmGleis, &s.Kurzschluss, "Kuzschluss am Gleis", QColor(255, 0, 255), QColor(0, 0, 0),
             "Kein Kurzschluss"},
            {w.f->ui.ZugVerloren, &s.ZugVerloren, "Zug verloren", QColor(0, 255, 255), QColor(0, 0, 0),
             "Kein Zug verloren"},
            {w.f->ui.ZugZuLang, &s.ZugZuLang, "Zug zu lang", QColor(255, 255, 0), QColor(0, 0, 0), "Kein Zug zu lang"},
            {w.f->ui.ZugKlemmt, &s.ZugKlemmt, "Zug klemmt", QColor(170, 85, 0), QColor(255, 255, 0),
             "Kein Zug klemmt"},
        };
        // Only this fault is present; the other three labels must say so.
        *tabelle[nr].byte = 7;
        // With 7 in exactly one byte, that label shows its text and colours and the other three
        // show grey on grey.
        w.rufe("SetInfoVyk");
        for (int i = 0; i < 4; ++i) {
            const Zeile& z = tabelle[i];
            if (i == nr) {
                QCOMPARE(z.label->text(), z.an);
                QCOMPARE(grund(z.label), z.hinten);
                QCOMPARE(schrift(z.label), z.vorn);
            } else {
                QCOMPARE(z.label->text(), z.aus);
                QCOMPARE(grund(z.label), QColor(192, 192, 192));
                QCOMPARE(schrift(z.label), QColor(128, 128, 128));
            }
        }
        // Gone again: back to grey on the next run.
        *tabelle[nr].byte = 0;
        w.rufe("SetInfoVyk");
        QCOMPARE(tabelle[nr].label->text(), tabelle[nr].aus);
        QCOMPARE(grund(tabelle[nr].label), QColor(192, 192, 192));
    }

    void panelClientIndicatorAndCounter()
    {
        Welt& w = *welt;
        // A foreign text on the F10 button shows that the debug slot writes it anew.
        w.f->ui.pushButtonSlotF10->setText("anders");
        w.f->ZelmAlleBeenden = 1;
        // The largest qint32 is printed unchanged in the counter label.
        w.f->Link.FehlendesCTSZaehler = 2147483647;
        w.clientAnmelden();
        w.rufe("TimerSlotVykDebug");
        QCOMPARE(w.f->ui.pushButtonSlotF10->text(), QString("Zelm lokal\n starten"));
        QCOMPARE(w.f->ui.pushButtonSlotF10Beenden->text(), QString("Alle Zelm's\nbeenden"));
        QCOMPARE(grund(w.f->ui.textLabelF10), QColor(0, 255, 0));
        QCOMPARE(schrift(w.f->ui.textLabelF10), QColor(0, 0, 0));
        // A client is still there: the stop request stands.
        QCOMPARE(w.f->ZelmAlleBeenden, quint8(1));
        QCOMPARE(w.f->ui.Anzahl_CTS->text(), QString("2147483647"));

        // The last client leaves.
        w.panels.clear();
        qDeleteAll(w.f->pServer->Verbindungen);
        w.f->pServer->Verbindungen.clear();
        // A negative counter is printed with its sign.
        w.f->Link.FehlendesCTSZaehler = -3;
        w.rufe("TimerSlotVykDebug");
        QCOMPARE(grund(w.f->ui.textLabelF10), QColor(255, 0, 0));
        QCOMPARE(schrift(w.f->ui.textLabelF10), QColor(255, 255, 255));
        QCOMPARE(w.f->ZelmAlleBeenden, quint8(0));
        QCOMPARE(w.f->ui.Anzahl_CTS->text(), QString("-3"));
    }

    // ------------------------------------------------------------ keyboard

    void keyTable_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("mod");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<bool>("nothalt");
        QTest::addColumn<bool>("frage");
        // Modifiers are held as int so they fit the int column. Combinations are formed with |.
        const int S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier, K = Qt::KeypadModifier;
        const QStringList nichts;
        // Information request for screen throttle 12, which keyTable sets before each key.
        const QString info = "AktionBefehl>f12,?";
        // Shift on F1, G or ? blocks them, and Control blocks G. Control together with Shift on G
        // toggles the stop again.
        QTest::newRow("Shift+F1 nothing") << int(Qt::Key_F1) << S << nichts << false << false;
        QTest::newRow("Shift+G nothing") << int(Qt::Key_G) << S << nichts << false << false;
        QTest::newRow("Shift+? nothing") << int(Qt::Key_Question) << S << nichts << false << false;
        QTest::newRow("Ctrl+G nothing") << int(Qt::Key_G) << C << nichts << false << false;
        QTest::newRow("G") << int(Qt::Key_G) << 0 << nichts << true << false;
        QTest::newRow("Alt+G") << int(Qt::Key_G) << A << nichts << true << false;
        QTest::newRow("Ctrl+Shift+G") << int(Qt::Key_G) << (C | S) << nichts << true << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << nichts << true << false;
        // F2 queues NH, the same command the stop-all-throttles button queues.
        QTest::newRow("F2 all throttles") << int(Qt::Key_F2) << 0 << QStringList{"NH"} << false << false;
        QTest::newRow("F3 nothing") << int(Qt::Key_F3) << 0 << nichts << false << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << QStringList{"^71"} << false << false;
        QTest::newRow("Alt+Home") << int(Qt::Key_Home) << A << QStringList{"^71"} << false << false;
        // Home with Alt or the keypad modifier still queues ^71. Only Control blocks it.
        QTest::newRow("keypad Home") << int(Qt::Key_Home) << K << QStringList{"^71"} << false << false;
        QTest::newRow("Ctrl+Home nothing") << int(Qt::Key_Home) << C << nichts << false << false;
        QTest::newRow("End") << int(Qt::Key_End) << 0 << QStringList{"^79"} << false << false;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0 << QStringList{"^73"} << false << false;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << QStringList{"^81"} << false << false;
        QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << C << QStringList{"^115"} << false << false;
        QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << C << QStringList{"^116"} << false << false;
        // ß and an unshifted ? both ask for information on the screen throttle and set
        // FragezeichenAnfrage.
        QTest::newRow("sharp s") << int(Qt::Key_ssharp) << 0 << QStringList{info} << false << true;
        QTest::newRow("question mark unshifted") << int(Qt::Key_Question) << 0 << QStringList{info} << false << true;
    }
    void keyTable()
    {
        QFETCH(int, taste);
        QFETCH(int, mod);
        QFETCH(QStringList, erwartet);
        QFETCH(bool, nothalt);
        QFETCH(bool, frage);
        Welt& w = *welt;
        w.screenThrottle(12);
        // Keys arrive at the focused general-stop button and travel up.
        QTest::keyClick(w.gn(), Qt::Key(taste), Qt::KeyboardModifiers(mod));
        QCOMPARE(befehle(), erwartet);
        // Only keys that toggle the general stop set both link flags. The other keys leave them at
        // 0.
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(nothalt));
        QCOMPARE(w.f->Link.GeneralNothaltUmschalten, quint8(nothalt));
        QCOMPARE(w.f->FragezeichenAnfrage, quint8(frage));
        QCOMPARE(VykDatenInstanz->Steuerstatus, quint8(0x80));
        // After every key in the table, the focus is back on the general-stop button and no box
        // appeared.
        QCOMPARE(QApplication::focusWidget(), w.gn());
        QVERIFY(w.u.Boxen.isEmpty());
    }

    void informationRequestReadsSixteenBits()
    {
        Welt& w = *welt;
        // 300 needs both bytes, so a request built from the low byte alone would name a different
        // throttle.
        w.screenThrottle(300);
        QTest::keyClick(w.gn(), Qt::Key_ssharp);
        QCOMPARE(befehle(), QStringList{"AktionBefehl>f300,?"});
    }

    void controlKeysToggleTheirBit_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("bit");
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << 0x04;
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << 0x08;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << 0x20;
    }
    void controlKeysToggleTheirBit()
    {
        QFETCH(int, taste);
        QFETCH(int, bit);
        Welt& w = *welt;
        VykDatenInstanz->Steuerstatus = 0x80;
        QTest::keyClick(w.gn(), Qt::Key(taste), Qt::ControlModifier);
        // The first Control press sets the bit on top of 0x80, and the second clears it again.
        // Each press also requests a control command.
        QCOMPARE(VykDatenInstanz->Steuerstatus, quint8(0x80 | bit));
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(1));
        QCOMPARE(w.f->Link.GeneralNothaltUmschalten, quint8(0));
        w.f->Link.SteuerkommandoAngefordert = 0;
        QTest::keyClick(w.gn(), Qt::Key(taste), Qt::ControlModifier);
        QCOMPARE(VykDatenInstanz->Steuerstatus, quint8(0x80));
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(1));
        // Without Control the letter is no switch (on a page without keys of
        // its own; the throttle page has letters of its own).
        w.f->Link.SteuerkommandoAngefordert = 0;
        // The status page is used because the throttle page gives letters a meaning of its own.
        w.f->ui.tabWidget2->setCurrentWidget(w.f->ui.tab_Statusanzeigen);
        QTest::keyClick(w.gn(), Qt::Key(taste));
        QCOMPARE(VykDatenInstanz->Steuerstatus, quint8(0x80));
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(0));
        QVERIFY(befehle().isEmpty());
    }

    void functionKeysChangePage_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("seite");
        QTest::newRow("F4") << int(Qt::Key_F4) << "tab_Modellzeit";
        QTest::newRow("F5") << int(Qt::Key_F5) << "tab_BefehleAnweisungen";
        QTest::newRow("F6") << int(Qt::Key_F6) << "tab_Fahrregler";
        QTest::newRow("F7") << int(Qt::Key_F7) << "tab_VykDaten";
        QTest::newRow("F8") << int(Qt::Key_F8) << "tab_Konfiguration";
    }
    void functionKeysChangePage()
    {
        QFETCH(int, taste);
        QFETCH(QString, seite);
        Welt& w = *welt;
        // Starts on the debug page with the focus in a check box. The function key must change the
        // page and return the focus to general stop.
        w.f->ui.tabWidget2->setCurrentWidget(w.f->ui.tab_Debug);
        w.f->ui.checkBox_StrgF->setFocus();
        QTest::keyClick(w.f->ui.checkBox_StrgF, Qt::Key(taste));
        QCOMPARE(w.f->ui.tabWidget2->currentWidget()->objectName(), seite);
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    void tabLandsOnGeneralStop_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<bool>("rueckwaerts");
        QTest::newRow("check box, Tab") << "checkBox_StrgF" << false;
        QTest::newRow("check box, Shift+Tab") << "checkBox_StrgV" << true;
        QTest::newRow("page button, Tab") << "pushButtonFahrregler" << false;
        QTest::newRow("general stop itself, Tab") << "pushButtonSlotSlotGeneralNothalt" << false;
        QTest::newRow("button of a panel, Tab") << "pushButtonPufferLeeren" << false;
        QTest::newRow("button of a panel, Shift+Tab") << "pushButtonPufferLeeren" << true;
    }
    void tabLandsOnGeneralStop()
    {
        QFETCH(QString, widget);
        QFETCH(bool, rueckwaerts);
        Welt& w = *welt;
        w.f->ui.tabWidget2->setCurrentWidget(w.f->ui.tab_Konfiguration);
        QWidget* start = w.f->findChild<QWidget*>(widget);
        QVERIFY(start);
        start->setFocus();
        QCOMPARE(QApplication::focusWidget(), start);
        if (rueckwaerts)
            QTest::keyClick(start, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(start, Qt::Key_Tab);
        // Tab and Shift+Tab, from the window's widgets and from a panel's button alike, all land
        // on the general-stop button.
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    // Keys the window does not take itself reach the page shown: on the
    // throttle page its key table runs (and returns the focus in every case).
    void keysNotInTheTablesGoToThePage_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("vomKnopf");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<bool>("fokusGN");
        QTest::newRow("Left on the throttles, from the stop button") << "tab_Fahrregler" << int(Qt::Key_Left) << true
                                                                     << QStringList{"^75"} << true;
        QTest::newRow("Down on the throttles") << "tab_Fahrregler" << int(Qt::Key_Down) << true << QStringList{} << true;
        QTest::newRow("digit on the throttles") << "tab_Fahrregler" << int(Qt::Key_5) << false << QStringList{}
                                                << true;
        // Q on the throttle page queues these four commands in this order.
        QTest::newRow("Q on the throttles") << "tab_Fahrregler" << int(Qt::Key_Q) << false
                                            << QStringList{"Rf0", "Hs0", "Hf0", "Hg0"} << true;
        // Home is taken by the window's own table before the page sees it. The focus stays on the
        // check box.
        QTest::newRow("Home never reaches the throttles") << "tab_Fahrregler" << int(Qt::Key_Home) << false
                                                          << QStringList{"^71"} << false;
        QTest::newRow("G never reaches the throttles") << "tab_Fahrregler" << int(Qt::Key_G) << false << QStringList{}
                                                       << true;
        QTest::newRow("Left on the status page does nothing") << "tab_Statusanzeigen" << int(Qt::Key_Left) << true
                                                              << QStringList{} << true;
        // On the status page a letter leaves the focus where it was. The other pages move it to
        // general stop.
        QTest::newRow("letter on the status page keeps the focus") << "tab_Statusanzeigen" << int(Qt::Key_X) << false
                                                                   << QStringList{} << false;
        QTest::newRow("letter on the commands page") << "tab_BefehleAnweisungen" << int(Qt::Key_X) << false
                                                     << QStringList{} << true;
        QTest::newRow("letter on the configuration page") << "tab_Konfiguration" << int(Qt::Key_X) << false
                                                          << QStringList{} << true;
        QTest::newRow("letter on the state display page") << "tab_VykDaten" << int(Qt::Key_X) << false
                                                          << QStringList{} << true;
    }
    void keysNotInTheTablesGoToThePage()
    {
        QFETCH(QString, seite);
        QFETCH(int, taste);
        QFETCH(bool, vomKnopf);
        QFETCH(QStringList, texte);
        QFETCH(bool, fokusGN);
        Welt& w = *welt;
        // The leading :: selects the helper function, because the local QString seite hides it.
        w.f->ui.tabWidget2->setCurrentWidget(::seite(w.f, seite));
        QWidget* ziel = vomKnopf ? static_cast<QWidget*>(w.gn()) : w.f->ui.checkBox_StrgW;
        ziel->setFocus();
        QTest::keyClick(ziel, Qt::Key(taste));
        QCOMPARE(QApplication::focusWidget(), fokusGN ? static_cast<QWidget*>(w.gn()) : ziel);
        QCOMPARE(befehle(), texte);
        // Of the keys in these rows, only G toggles the general stop.
        QCOMPARE(w.f->Link.GeneralNothaltUmschalten, quint8(taste == Qt::Key_G ? 1 : 0));
    }

    // On a German keyboard "*" and "/" come from the keypad only: with the
    // keypad modifier they still pass the window's key handler and reach the
    // throttle page (general stop of the page, the direction key).
    void keypadKeysReachTheThrottlePage_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("mod");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<int>("steuerstatus");
        const int K = Qt::KeypadModifier;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << K << QStringList{} << 0x02;
        QTest::newRow("keypad /") << int(Qt::Key_Slash) << K << QStringList{"x"} << 0x00;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << K << QStringList{"^77"} << 0x00;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << K << QStringList{"^75"} << 0x00;
    }
    void keypadKeysReachTheThrottlePage()
    {
        QFETCH(int, taste);
        QFETCH(int, mod);
        QFETCH(QStringList, texte);
        QFETCH(int, steuerstatus);
        Welt& w = *welt;
        w.screenThrottle(12);
        FahrreglerEintrag& fr = VykDatenInstanz->Fahrregler[12];
        // The throttle entry is copied and restored before the comparisons, so a failing
        // comparison leaves throttle 12 as it was.
        const FahrreglerEintrag vorher = fr;
        fr.InBenutzung = 1;
        fr.Meldung17[2] = 0x04; // going backward: "/" turns it forward
        VykDatenInstanz->Steuerstatus = 0;
        // The event is sent straight to the button and carries the keypad modifier as the window's
        // key handler receives it.
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::KeyboardModifiers(mod));
        QApplication::sendEvent(w.gn(), &druck);
        const quint8 status = VykDatenInstanz->Steuerstatus;
        fr = vorher;
        QCOMPARE(befehle(), texte);
        // Keypad * sets bit 0x02 and queues nothing. The other three keys queue a command and
        // leave the control state at 0.
        QCOMPARE(int(status), steuerstatus);
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    // The throttle page asks right 7 of the window's rights check.
    void throttleKeysNeedRight7()
    {
        Welt& w = *welt;
        w.ohneRecht(7);
        w.f->ui.checkBox_StrgW->setFocus();
        // The Q key that queues four commands with the right queues nothing without right 7 and
        // shows the warning once.
        QTest::keyClick(w.f->ui.checkBox_StrgW, Qt::Key_Q);
        QVERIFY(befehle().isEmpty());
        QCOMPARE(w.titel(), QStringList{Rechtewarnung});
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    // The panel's information button asks through the window's input line.
    void throttleInfoButtonRequestsInformation()
    {
        Welt& w = *welt;
        w.screenThrottle(7);
        // A text in the input line does not affect the request. The button asks for screen
        // throttle 7 and leaves the line empty.
        w.f->ui.lineEditSlotEingabezeile->setText("F12");
        w.f->pFahrregler->ui.pushButtonSlotInformationenZumFahrregler->click();
        QCOMPARE(befehle(), QStringList{"AktionBefehl>f7,?"});
        QCOMPARE(w.f->FragezeichenAnfrage, quint8(1));
        QVERIFY(w.f->ui.lineEditSlotEingabezeile->text().isEmpty());
    }

    // The throttle panel shows the window's message texts.
    void throttlePanelShowsTheWindowsMessages()
    {
        Welt& w = *welt;
        VykDatenInstanz->Fahrregler[7].InBenutzung = 1;
        w.screenThrottle(7);
        Meldetext m;
        m.Nummer = 7;
        // One line of message text for throttle 7, which is in use and shown on screen.
        m.Zeilen = {MeldetextZeile(4, "Signal 17\n")};
        w.f->Meldetexte << m;
        w.f->pFahrregler->TimerSlotFahrregler();
        // The throttle timer slot puts the text into the panel and marks the message as shown.
        QCOMPARE(w.f->Meldetexte.first().Angezeigt, quint8(1));
        QVERIFY(w.f->pFahrregler->ui.textEdit->toPlainText().contains("Signal 17"));
        // Shared state is set back so later cases see no throttle in use and an empty text field.
        VykDatenInstanz->Fahrregler[7].InBenutzung = 0;
        w.f->pFahrregler->ui.textEdit->clear();
    }

    void insertFocusesTheInputLineOnlyWithTheRight()
    {
        Welt& w = *welt;
        QTest::keyClick(w.gn(), Qt::Key_Insert);
        QCOMPARE(QApplication::focusWidget(), w.f->ui.lineEditSlotEingabezeile);
        {
            // A fresh reset in between, so the box list holds only the refusal without right 4.
            w.zuruecksetzen();
            w.ohneRecht4();
            QTest::keyClick(w.gn(), Qt::Key_Insert);
            QCOMPARE(QApplication::focusWidget(), w.gn());
            QCOMPARE(w.titel(), QStringList{Rechtewarnung});
        }
    }

    // ------------------------------------------------------------ input line

    void inputLineInformationRequest_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<bool>("gesetzt");
        QTest::newRow("typed ?") << "?" << false;
        QTest::newRow("typed sharp s") << QString::fromUtf8("ß") << false;
        // A pasted ?123 triggers the request like a typed ? or ß. In all three rows the line is
        // cleared afterwards.
        QTest::newRow("pasted ?123") << "?123" << true;
    }
    void inputLineInformationRequest()
    {
        QFETCH(QString, getippt);
        QFETCH(bool, gesetzt);
        Welt& w = *welt;
        w.screenThrottle(7);
        QLineEdit* zeile = w.f->ui.lineEditSlotEingabezeile;
        zeile->setFocus();
        if (gesetzt)
            zeile->setText(getippt);
        else
            QTest::keyClicks(zeile, getippt);
        QCOMPARE(befehle(), QStringList{"AktionBefehl>f7,?"});
        QCOMPARE(w.f->FragezeichenAnfrage, quint8(1));
        QCOMPARE(zeile->text(), QString());
        // No rights check: the request only asks.
        QVERIFY(w.u.Boxen.isEmpty());
    }

    void inputLineOtherTextStays()
    {
        Welt& w = *welt;
        // A text whose ? is not at the start stays in the line and queues nothing.
        w.f->ui.lineEditSlotEingabezeile->setText("FA1F2?");
        QCOMPARE(w.f->ui.lineEditSlotEingabezeile->text(), QString("FA1F2?"));
        QVERIFY(befehle().isEmpty());
        QCOMPARE(w.f->FragezeichenAnfrage, quint8(0));
    }

    void inputLineReturn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("command") << "FA3F5" << QStringList{"FA3F5"};
        // The text is queued in Latin-1: ü stays as 0xFC, and the arrow, which Latin-1 lacks,
        // becomes ?.
        QTest::newRow("Latin-1 kept, the rest becomes ?")
            << QString::fromUtf8("W ü 3→5") << QStringList{QString::fromLatin1("W \xfc 3?5")};
        // Return on an empty line still clears the line and moves the focus, but queues nothing.
        QTest::newRow("empty line queues nothing") << "" << QStringList{};
    }
    void inputLineReturn()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, erwartet);
        Welt& w = *welt;
        QLineEdit* zeile = w.f->ui.lineEditSlotEingabezeile;
        zeile->setText(text);
        zeile->setFocus();
        QTest::keyClick(zeile, Qt::Key_Return);
        QCOMPARE(befehle(), erwartet);
        QCOMPARE(zeile->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    void inputLineRefusedWithoutRight4()
    {
        Welt& w = *welt;
        w.ohneRecht4();
        QLineEdit* zeile = w.f->ui.lineEditSlotEingabezeile;
        zeile->setText("FA3F5");
        zeile->setFocus();
        QTest::keyClick(zeile, Qt::Key_Return);
        QVERIFY(befehle().isEmpty());
        QCOMPARE(zeile->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w.gn());
        // Without right 4 the line is cleared anyway and the only box is the rights warning.
        QCOMPARE(w.titel(), QStringList{Rechtewarnung});
    }

    // ------------------------------------------------------------ operator actions

    void generalStopNeedsRight4ButTheRemoteOneDoesNot()
    {
        Welt& w = *welt;
        w.ohneRecht4();
        w.f->ui.checkBox_StrgF->setFocus();
        w.f->ui.pushButtonSlotSlotGeneralNothalt->click();
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(0));
        QCOMPARE(w.f->Link.GeneralNothaltUmschalten, quint8(0));
        QCOMPARE(w.titel(), QStringList{Rechtewarnung});
        w.f->ui.pushButtonSlotNothaltAlleFahrregler->click();
        QVERIFY(befehle().isEmpty());
        // After the refusal the focus stays where it was, on the check box.
        QCOMPARE(QApplication::focusWidget(), w.f->ui.checkBox_StrgF);

        w.u.Boxen.clear();
        // The remote general stop requests the toggle without a rights check and moves the focus
        // to general stop.
        w.f->FernGeneralNothalt();
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(1));
        QCOMPARE(w.f->Link.GeneralNothaltUmschalten, quint8(1));
        QVERIFY(w.u.Boxen.isEmpty());
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    void stopAllThrottlesQueuesNH()
    {
        Welt& w = *welt;
        w.f->ui.checkBox_StrgF->setFocus();
        w.f->ui.pushButtonSlotNothaltAlleFahrregler->click();
        QCOMPARE(befehle(), QStringList{"NH"});
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    void stopOperationQuestion_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("erwartet");
        // Yes queues EN and then Bj. No queues nothing.
        QTest::newRow("yes") << "&Ja" << QStringList{"EN", "Bj"};
        QTest::newRow("no") << "&Nein" << QStringList{};
    }
    void stopOperationQuestion()
    {
        QFETCH(QString, antwort);
        QFETCH(QStringList, erwartet);
        Welt& w = *welt;
        w.verbindungAuf();
        w.u.Antworten << antwort;
        w.f->ui.checkBox_StrgF->setFocus();
        w.rufe("SlotBetriebBeenden");
        QCOMPARE(befehle(), erwartet);
        QCOMPARE(w.u.Boxen.size(), 1);
        const Dialoge::Anfrage& b = w.u.Boxen.first();
        QCOMPARE(b.art, Dialoge::Frage);
        QCOMPARE(b.titel, QString("! Sicherheitsabfrage !"));
        QCOMPARE(b.text, QString("Soll die Vyk den Betrieb wirklich beenden ?"));
        QCOMPARE(b.knoepfe, (QStringList{"&Ja", "&Nein"}));
        // Default and cancel button are both index 1, the &Nein button.
        QCOMPARE(b.standard, 1);
        QCOMPARE(b.abbruch, 1);
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    void stopOperationWithoutRight4_data()
    {
        QTest::addColumn<bool>("verbunden");
        QTest::newRow("link up") << true;
        // With the link down the slot takes its start path, and that path too refuses without
        // right 4.
        QTest::newRow("link down: start path checked too") << false;
    }
    void stopOperationWithoutRight4()
    {
        QFETCH(bool, verbunden);
        Welt& w = *welt;
        if (verbunden)
            w.verbindungAuf();
        w.ohneRecht4();
        w.f->ui.checkBox_StrgF->setFocus();
        w.rufe("SlotBetriebBeenden");
        QVERIFY(befehle().isEmpty());
        QCOMPARE(w.titel(), QStringList{Rechtewarnung});
        QCOMPARE(QApplication::focusWidget(), w.f->ui.checkBox_StrgF);
    }

    void startPathAsksNothing()
    {
        Welt& w = *welt;
        w.f->ui.checkBox_StrgF->setFocus();
        w.rufe("SlotBetriebBeenden");
        QVERIFY(befehle().isEmpty());
        // No rights or safety question: the launcher takes over, and with the
        // control program not set up on this computer it refuses with its box.
        QCOMPARE(w.titel(), QStringList{"Fehler beim Starten vom Vyk-Programm"});
        // The launcher's error box, and the focus back on general stop.
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    void quitWithLinkUpOnlyInforms()
    {
        Welt& w = *welt;
        w.verbindungAuf();
        // With the link up, Beenden only informs and the window stays visible.
        w.f->ui.pushButtonBeenden->click();
        QCOMPARE(w.u.Boxen.size(), 1);
        const Dialoge::Anfrage& b = w.u.Boxen.first();
        QCOMPARE(b.art, Dialoge::Information);
        QCOMPARE(b.titel, QString::fromUtf8("ACHTUNG das Vyk-Programm läuft noch"));
        QCOMPARE(b.text, QString("Bitte beenden Sie erst mit F9 das Vyk-Programm."));
        QCOMPARE(b.knoepfe, QStringList{"OK"});
        QVERIFY(w.f->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.gn());
    }

    void quitAsksAndNoKeepsRunning()
    {
        Welt& w = *welt;
        w.u.Antworten << "&Nein";
        w.f->ui.pushButtonBeenden->click();
        QCOMPARE(w.u.Boxen.size(), 1);
        const Dialoge::Anfrage& b = w.u.Boxen.first();
        QCOMPARE(b.art, Dialoge::Frage);
        QCOMPARE(b.titel, QString("! Sicherheitsabfrage !"));
        QCOMPARE(b.text, QString("Soll der Vyk-Manager wirklich beendet werden ?"));
        QCOMPARE(b.standard, 1);
        QCOMPARE(b.abbruch, 1);
        // Answering no keeps the window shown.
        QVERIFY(w.f->isVisible());
    }

    void quitWithoutRight4ShowsOnlyTheWarning()
    {
        Welt& w = *welt;
        w.ohneRecht4();
        w.verbindungAuf();
        w.f->ui.pushButtonBeenden->click();
        QCOMPARE(w.titel(), QStringList{Rechtewarnung});
    }

    void closingThroughTheFrame_data()
    {
        QTest::addColumn<bool>("recht4");
        QTest::addColumn<bool>("verbunden");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("geschlossen");
        QTest::addColumn<QStringList>("boxen");
        const QString frage = "! Sicherheitsabfrage !";
        const QString laeuft = QString::fromUtf8("ACHTUNG das Vyk-Programm läuft noch");
        QTest::newRow("user without right 4") << false << false << "" << false << QStringList{Rechtewarnung};
        QTest::newRow("control program still running") << true << true << "" << false << QStringList{laeuft};
        QTest::newRow("no") << true << false << "&Nein" << false << QStringList{frage};
        // With no prepared answer the question gets its default, &Nein, and the window stays open.
        QTest::newRow("default answer") << true << false << "" << false << QStringList{frage};
        QTest::newRow("yes") << true << false << "&Ja" << true << QStringList{frage};
    }
    void closingThroughTheFrame()
    {
        QFETCH(bool, recht4);
        QFETCH(bool, verbunden);
        QFETCH(QString, antwort);
        QFETCH(bool, geschlossen);
        QFETCH(QStringList, boxen);
        Welt& w = *welt;
        if (!recht4)
            w.ohneRecht4();
        if (verbunden)
            w.verbindungAuf();
        if (!antwort.isEmpty())
            w.u.Antworten << antwort;
        // close() returns whether the close went through, and the window's visibility must match
        // it.
        QCOMPARE(w.f->close(), geschlossen);
        QCOMPARE(w.f->isVisible(), !geschlossen);
        QCOMPARE(w.titel(), boxen);
    }

    // The pad has a right of its own, the one its entry in the rights table
    // names; without right 4 it still opens.
    void functionKeyPadNeedsRight8()
    {
        Welt& w = *welt;
        w.ohneRecht4();
        w.f->ui.checkBox_StrgF->setFocus();
        w.f->ui.pushButtonSlotF11->click();
        // The function-key pad opens without right 4. Its title is recorded and no warning box is
        // shown.
        QCOMPARE(w.u.DialogTitel, QStringList{"Vyk - Anzeigen"});
        QCOMPARE(QApplication::focusWidget(), w.gn());
        QVERIFY(w.titel().isEmpty());
        {
            w.zuruecksetzen();
            w.ohneRecht(8);
            QTest::keyClick(w.gn(), Qt::Key_F11);
            QVERIFY(w.u.DialogTitel.isEmpty());
            QCOMPARE(w.titel(), QStringList{Rechtewarnung});
        }
        {
            // A key on the pad queues its code and gives the focus back.
            w.zuruecksetzen();
            // DialogAntwort runs in place of the dialog: it moves the focus away, presses F1 on
            // the pad and returns 0. It is cleared afterwards so later dialogs do not call a
            // handler that captures w.
            w.u.DialogAntwort = [&w](QDialog* d) {
                w.f->ui.checkBox_StrgF->setFocus();
                QTest::keyClick(static_cast<QWidget*>(d), Qt::Key_F1);
                return 0;
            };
            w.f->ui.pushButtonSlotF11->click();
            w.u.DialogAntwort = nullptr;
            // F1 on the pad queues ^59, and the focus returns to general stop.
            QCOMPARE(befehle(), QStringList{"^59"});
            QCOMPARE(QApplication::focusWidget(), w.gn());
        }
    }

    void stopAllPanels()
    {
        Welt& w = *welt;
        // No client: nothing to ask; the F10 button offers the stop until the
        // status timer's next run.
        w.f->AlleZelmBeenden();
        QVERIFY(w.u.Boxen.isEmpty());
        QCOMPARE(w.f->ZelmAlleBeenden, quint8(0));
        QCOMPARE(w.f->ui.pushButtonSlotF10->text(), QString("Vyk-\nZelm\nStoppen"));
        QCOMPARE(grund(w.f->ui.textLabelF10), QColor(0, 255, 0));
        w.rufe("TimerSlotVykDebug");
        // The next run of the status slot puts the start text back.
        QCOMPARE(w.f->ui.pushButtonSlotF10->text(), QString("Zelm lokal\n starten"));

        w.clientAnmelden();
        w.u.Antworten << "&Nein";
        w.f->AlleZelmBeenden();
        QCOMPARE(w.f->ZelmAlleBeenden, quint8(0));
        w.u.Antworten << "&Ja";
        w.f->AlleZelmBeenden();
        // No leaves the flag at 0 and yes sets it. The second of the two recorded boxes is the
        // question answered yes.
        QCOMPARE(w.f->ZelmAlleBeenden, quint8(1));
        QCOMPARE(w.u.Boxen.size(), 2);
        QCOMPARE(w.u.Boxen[1].text, QString("Sollen alle verbundenen Vyk-Zelm's wirklich beendet werden ?"));
        QCOMPARE(w.u.Boxen[1].standard, 1);
        // The button text stays the form's while clients are connected.
        QCOMPARE(w.f->ui.pushButtonSlotF10->text(), QString("Zelm lokal\n starten"));
    }

    void pageChangeReappliesStateDisplayMode_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<bool>("neu");
        // Throttles, state display, status and editor restart the refresh timer. Debug, model time
        // and module leave it stopped.
        QTest::newRow("throttles") << "tab_Fahrregler" << true;
        QTest::newRow("state display") << "tab_VykDaten" << true;
        QTest::newRow("status") << "tab_Statusanzeigen" << true;
        QTest::newRow("editor") << "tab_AnlageDaten" << true;
        QTest::newRow("debug") << "tab_Debug" << false;
        QTest::newRow("model time") << "tab_Modellzeit" << false;
        QTest::newRow("module") << "tab_Vyk7346" << false;
    }
    void pageChangeReappliesStateDisplayMode()
    {
        QFETCH(QString, seite);
        QFETCH(bool, neu);
        Welt& w = *welt;
        w.f->ui.tabWidget2->setCurrentWidget(w.f->ui.tab_BefehleAnweisungen);
        // Simulation asked for but not permitted: applying the mode again
        // starts the state display's refresh anew.
        w.f->pMelderTest->SimulationErlaubt = false;
        w.f->pMelderTest->SimulationAktiv = true;
        w.f->pMelderTest->pTimerUpdate->stop();
        w.f->ui.tabWidget2->setCurrentWidget(::seite(w.f, seite));
        // The refresh timer is active again only after a change to one of the pages marked true.
        QCOMPARE(w.f->pMelderTest->pTimerUpdate->isActive(), neu);
        // The current mode is applied again, not changed.
        QCOMPARE(w.f->pMelderTest->SimulationAktiv, true);
    }

    void controlKeyBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("bit");
        QTest::newRow("Strg+F") << "checkBox_StrgF" << 0x04;
        QTest::newRow("Strg+W") << "checkBox_StrgW" << 0x08;
        QTest::newRow("Strg+V") << "checkBox_StrgV" << 0x20;
    }
    void controlKeyBoxes()
    {
        QFETCH(QString, box);
        QFETCH(int, bit);
        Welt& w = *welt;
        auto* b = w.f->findChild<QCheckBox*>(box);
        QVERIFY(b);
        // The box is unchecked first so that checking it is a real change; setChecked on the state
        // already held emits no signal.
        b->setChecked(false);
        VykDatenInstanz->Steuerstatus = 0x80;
        w.f->Link.SteuerkommandoAngefordert = 0;
        b->setChecked(true);
        QCOMPARE(VykDatenInstanz->Steuerstatus, quint8(0x80 | bit));
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(1));
        // 0xFF before unchecking shows that only this box's bit is cleared and the others stay
        // set.
        VykDatenInstanz->Steuerstatus = 0xFF;
        w.f->Link.SteuerkommandoAngefordert = 0;
        b->setChecked(false);
        QCOMPARE(VykDatenInstanz->Steuerstatus, quint8(0xFF & ~bit));
        QCOMPARE(w.f->Link.SteuerkommandoAngefordert, quint8(1));
    }

    void sentMessageTextsAreRemoved()
    {
        Welt& w = *welt;
        // Sent states 1, 1, 0, 1, 0, 2 for texts 0 to 5.
        const quint8 gesendet[] = {1, 1, 0, 1, 0, 2};
        for (quint32 i = 0; i < 6; ++i) {
            Meldetext m;
            m.Nummer = i;
            m.Gesendet = gesendet[i];
            w.f->Meldetexte.append(m);
        }
        // An information request lets them live one more tick.
        w.f->FragezeichenAnfrage = 1;
        w.rufe("timerSlotFragezeichenMeldung");
        QCOMPARE(w.f->Meldetexte.size(), 6);
        QCOMPARE(w.f->FragezeichenAnfrage, quint8(0));
        // On the second run the texts marked 1 (0, 1 and 3) are removed, leaving 2, 4 and 5 with
        // states 0 and 2.
        w.rufe("timerSlotFragezeichenMeldung");
        QList<quint32> uebrig;
        for (const Meldetext& m : w.f->Meldetexte)
            uebrig << m.Nummer;
        QCOMPARE(uebrig, (QList<quint32>{2, 4, 5}));
    }

    // Pictures of the window in its states, for looking at; only with
    // VYK_BILDER set to a directory.
    void pictures()
    {
        const QString ziel = qEnvironmentVariable("VYK_BILDER");
        if (ziel.isEmpty())
            QSKIP("VYK_BILDER not set");
        Welt& w = *welt;
        // Each picture runs both display slots first so the window shows the state just set.
        auto bild = [&](const QString& name) {
            w.rufe("SetInfoVyk");
            w.rufe("TimerSlotVykDebug");
            QVERIFY(w.f->grab().save(ziel + "/" + name + ".png"));
        };
        w.verbindungAuf();
        VykDatenInstanz->Steuerstatus = 0x80;
        bild("nothalt_an");
        VykDatenInstanz->Steuerstatus = 0x00;
        VykDatenInstanz->SammelStatus.Kurzschluss = 1;
        VykDatenInstanz->SammelStatus.ZugKlemmt = 1;
        for (int i = 0; i < 5; ++i)
            VykDatenInstanz->DatTeilStatus[i] = 2;
        w.clientAnmelden();
        bild("nothalt_aus");
        // Link lost: the link flag and its label are set by hand, since the link timers are
        // stopped.
        w.f->Link.VykVerbindungOK = 0;
        w.f->ui.textLabelGeneralVykOK->setText("Vyk NOK");
        VykDatenInstanz->Steuerstatus = 0x80;
        VykDatenInstanz->SammelStatus = {};
        for (int i = 0; i < 5; ++i)
            VykDatenInstanz->DatTeilStatus[i] = i == 1 ? -1 : 0;
        w.panels.clear();
        qDeleteAll(w.f->pServer->Verbindungen);
        w.f->pServer->Verbindungen.clear();
        bild("verbindung_weg");
    }

    // Last on purpose: leaving the event loop marks the thread as quitting,
    // and no later case may run a loop of its own.
    void quitYesLeavesTheEventLoop()
    {
        Welt& w = *welt;
        w.u.Antworten << "&Ja";
        QEventLoop schleife;
        // The click runs once the loop is running. The answer &Ja then ends the loop with 0.
        QTimer::singleShot(0, w.f, [&w]() { w.f->ui.pushButtonBeenden->click(); });
        // A 5 s guard exits with 99, so a loop that quitting did not end fails the comparison
        // instead of blocking.
        QTimer::singleShot(5000, &schleife, [&schleife]() { schleife.exit(99); });
        QCOMPARE(schleife.exec(), 0);
        QCOMPARE(w.titel(), QStringList{"! Sicherheitsabfrage !"});
    }
};

QTEST_MAIN(TestBedienung)
#include "tst_Bedienung.moc"
