/*
 * Tests the first-run installation wizard against a real main window and its configuration page,
 * with no real serial hardware or external programs. Aufbau builds that window inside a test
 * environment, enters the two ends of a virtual null-modem pair as COM6 and COM4, and records
 * every process the code starts instead of running it. Most cases share one Aufbau, which Neu
 * resets before each use; the cases listed in init build their own, so the shared one is dropped
 * first. Each case makes a wizard with assistent(), then drives it through its buttons or through
 * slots called by name. It checks the message boxes the environment records in Boxen, the answers
 * it queues in Antworten, the DialogAntwort hook, the recorded process calls and the settings file
 * written under ../Vyk_System.
 */
#include "Konfiguration.h"
#include "Statusanzeigen.h"
#include "FensterPruefung.h"
#include "Neubeginn.h"
#include "TestUmgebung.h"
#include "VykDatDateiAuswaehlen.h"
#include "Vyk_Manager.h"
#include "Vyk_Manager_Install.h"
#include "Vyk_Manager_Install_Com0Com.h"
#include "Vyk_Manager_Intro.h"
#include "platform/NullModemPaar.h"
#include "platform/Schriften.h"
#include "seams/Prozesse.h"
#include "serial/SerialPort.h"
#include "ui_Konfiguration.h"
#include "ui_VykDatDateiAuswaehlen.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Relative directory where the cases put the com0com tool files. A file name is appended directly,
// so Tools + "setupc.exe" gives "../Vyk_Tools/com0com/setupc.exe".
const QString Tools = QStringLiteral("../Vyk_Tools/com0com/");

// Gives the title of the i-th recorded box, or an empty string when fewer boxes were recorded. A
// comparison then fails with a readable message instead of reading past the list; with two boxes,
// Titel(boxen, 3) gives "".
QString Titel(const QList<Dialoge::Anfrage>& boxen, int i)
{
    return i < boxen.size() ? boxen.at(i).titel : QString();
}

// The main window with its configuration page (the built-in administrator is
// logged in), COM6 and COM4 the two ends of a virtual pair, and the page set
// to use them: the manager on COM6, the control program on COM4.
struct Aufbau {
    // Declared before f, so it is built before the window and, with members destroyed in reverse
    // order, outlives it.
    TestUmgebung u;
    // One pair, entered as COM6 (end 0) and COM4 (end 1). Each Ports call replaces it.
    std::shared_ptr<NullModemPaar> paar;
    std::unique_ptr<Vyk_Manager> f;
    // Both point into the window that f owns. They are valid only while f lives and are not
    // deleted here.
    Konfiguration* k = nullptr;
    Ui::Konfiguration* p = nullptr;
    // Process calls recorded since the last Aufzeichnen; the userport tool's calls are left out.
    QList<Prozesse::Aufruf> aufrufe;

    // The ports and the recorder are set up before the window is built, so anything the window
    // starts or opens while loading meets them. The file tree, the login and the manager rights
    // are captured afterwards, so Neu can put back exactly this state. The page values come last,
    // so they override whatever the loaded settings put there.
    explicit Aufbau(bool einRechner = true)
    {
        u.VerzeichnisseSetzen();
        Ports();
        Aufzeichnen();
        f = std::make_unique<Vyk_Manager>(0, nullptr, nullptr, 0);
        k = f->pKonfiguration;
        p = k->ui;
        mNeubeginn.Merken(u.Wurzel());
        mBenutzer = AktuellerBenutzer;
        // A saved copy of the rights array. Cases that change a right, such as index 5 in
        // installationWithoutRightDoesNothing, do not carry that change into the next case.
        std::copy(std::begin(f->pStatusanzeigen->ManagerBenutzerrechte),
                  std::end(f->pStatusanzeigen->ManagerBenutzerrechte), mRechte);
        Seite(einRechner);
    }
    // The recorder is removed first, because its lambda captures this. BlinkZustand is static and
    // shared by every wizard, so it is zeroed for the next window.
    ~Aufbau()
    {
        Prozesse::RekorderSetzen(nullptr);
        f.reset();
        SerialPort::VirtuellePortsEntfernen();
        Vyk_Manager_Install::BlinkZustand = 0;
    }

    // The same window as just built: files, login, rights, answers, the
    // pair and the port as they were, the page loaded again and set.
    void Neu(bool einRechner)
    {
        // A case may have opened the control-program port (constructionClosesTheControlProgramPort
        // does). The port is closed, and the page's port timer stopped, so neither reaches into
        // the next case.
        if (VykPort)
            VykPort->Close();
        k->PortPruefTimer->stop();
        Vyk_Manager_Install::BlinkZustand = 0;
        // The files must be back in their saved state before KonfigurationLaden reads them below.
        // In the reverse order the page would load the previous case's settings.
        mNeubeginn.Zuruecksetzen(u);
        AktuellerBenutzer = mBenutzer;
        std::copy(std::begin(mRechte), std::end(mRechte), f->pStatusanzeigen->ManagerBenutzerrechte);
        // A fresh pair, so port states from the previous case do not carry over.
        Ports();
        Aufzeichnen();
        k->KonfigurationLaden();
        Seite(einRechner);
    }

private:
    Neubeginn mNeubeginn;
    BenutzerEintrag mBenutzer;
    // One saved value per manager right, zeroed until the constructor copies the real ones in.
    qint32 mRechte[Statusanzeigen::AnzahlManagerRechte] = {};

    // Every virtual port is removed before the new pair is entered, so only COM6 and COM4 exist
    // afterwards.
    void Ports()
    {
        SerialPort::VirtuellePortsEntfernen();
        paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(6, paar, 0);
        SerialPort::VirtuellenPortEintragen(4, paar, 1);
    }
    void Aufzeichnen()
    {
        aufrufe.clear();
        // Every call is answered with true. The lambda captures this, which is why the destructor
        // and Neu replace the recorder.
        Prozesse::RekorderSetzen([this](const Prozesse::Aufruf& a) {
            // The configuration page starts the ISA card's tool whenever it
            // loads or saves its settings; not what these cases look at.
            if (!a.Programm.endsWith("VykUserPort.exe"))
                aufrufe.append(a);
            return true;
        });
    }
    // Manager on 6 and control program on 4 match the pair's two ends. Boxen is cleared last, so
    // boxes raised while the page was loaded and set are not counted by a case.
    void Seite(bool einRechner)
    {
        p->checkBoxVirtuellerComPortEinrichten->setChecked(einRechner);
        p->spinBoxKonfigCOM->setValue(6);
        p->spinBoxVirtuellerPortVykProgramm->setValue(4);
        u.Boxen.clear();
    }

public:
    // The caller owns the new wizard. With ersterStart true it is the first-run form, without a
    // close button and with Fertig disabled.
    std::unique_ptr<Vyk_Manager_Install> assistent(bool ersterStart = false)
    {
        return std::make_unique<Vyk_Manager_Install>(k, f->pStatusanzeigen, ersterStart);
    }
};

// Calls a slot by name through the meta-object, so the cases can reach slots that are not public.
// A failing QVERIFY returns from this helper only: the case goes on but is marked failed.
void Aufrufen(QObject* o, const char* slot)
{
    QVERIFY(QMetaObject::invokeMethod(o, slot));
}

// Collects the enabled page-number labels in order 1 to 10. pageOrder expects exactly one, the
// label of the current page.
QList<QWidget*> FreieNummern(Vyk_Manager_Install& w)
{
    QList<QWidget*> frei;
    for (QLabel* l : {w.ui.label_1, w.ui.label_2, w.ui.label_3, w.ui.label_4, w.ui.label_5, w.ui.label_6,
                      w.ui.label_7, w.ui.label_8, w.ui.label_9, w.ui.label_10})
        if (l->isEnabled())
            frei << l;
    return frei;
}
}

// Every case owns its wizard through a unique_ptr, so the wizard is gone before the next case
// resets the shared window.
class TestVykManagerInstall : public QObject
{
    Q_OBJECT

    // Building the main window is the largest cost of a case: the cases
    // share one, started over before each (Aufbau::Neu).
    std::unique_ptr<Aufbau> mGeteilt;

    // Builds the shared Aufbau on first use and resets it with Neu on every later use. The
    // returned reference stays valid until mGeteilt is reset in init or cleanupTestCase.
    Aufbau& Geteilt(bool einRechner = true)
    {
        if (mGeteilt)
            mGeteilt->Neu(einRechner);
        else
            mGeteilt = std::make_unique<Aufbau>(einRechner);
        return *mGeteilt;
    }

private slots:
    // Cases that build a window of their own (the start sequence runs once
    // per window): two test environments must never be alive at once.
    void init()
    {
        // Matched by name against the running case, so renaming either case also means changing it
        // here.
        static const QByteArrayList eigene {"startNeedsTheConfigurationRight", "everyPageShowsItsTexts"};
        if (eigene.contains(QTest::currentTestFunction()))
            mGeteilt.reset();
    }
    void cleanupTestCase() { mGeteilt.reset(); }


    // With two computers, Vor skips pages 3, 4, 5 and 8, and Zurueck skips the same pages in
    // reverse.
    void pageOrder_data()
    {
        QTest::addColumn<bool>("einRechner");
        QTest::addColumn<QList<int>>("vor");
        QTest::addColumn<QList<int>>("zurueck");
        QTest::newRow("one computer") << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                      << QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("two computers") << false << QList<int>{1, 2, 6, 7, 9, 10} << QList<int>{10, 9, 7, 6, 2, 1};
    }

    void pageOrder()
    {
        QFETCH(bool, einRechner);
        QFETCH(QList<int>, vor);
        QFETCH(QList<int>, zurueck);
        Aufbau& a = Geteilt(einRechner);
        auto w = a.assistent();
        // Both tables have an unused index 0, so the page number indexes them directly: page 3
        // expects the navigation buttons at y 147 and label_3 as the only enabled number.
        const int navY[11] = {0, 10, 120, 147, 236, 318, 377, 406, 454, 484, 528};
        QLabel* const nummern[11] = {nullptr, w->ui.label_1, w->ui.label_2, w->ui.label_3, w->ui.label_4, w->ui.label_5,
                                     w->ui.label_6, w->ui.label_7, w->ui.label_8, w->ui.label_9, w->ui.label_10};

        auto pruefen = [&](int seite) {
            QCOMPARE(w->Seite, seite);
            QCOMPARE(w->ui.pushButtonZurueck->y(), navY[seite]);
            QCOMPARE(w->ui.pushButtonVor->y(), navY[seite]);
            QCOMPARE(FreieNummern(*w), QList<QWidget*>{nummern[seite]});
            QCOMPARE(w->ui.pushButtonFertig->isEnabled(), seite == 10);
            QCOMPARE(w->ui.pushButtonZurueck->isEnabled(), seite > 1);
            QCOMPARE(w->ui.pushButtonVor->isEnabled(), seite < 10);
            // The examples of page 10 are there on every page.
            QVERIFY(w->ui.pushButtonInstallationsbeispiele->isEnabled());
        };

        // Vor is pressed between checks but not after the last one, so the last check runs on page
        // 10.
        for (int i = 0; i < vor.size(); ++i) {
            pruefen(vor.at(i));
            if (i + 1 < vor.size())
                w->ui.pushButtonVor->click();
        }
        // Weiter is off on the last page; pressing it anyway changes nothing.
        Aufrufen(w.get(), "SlotVor");
        QCOMPARE(w->Seite, 10);

        // The walk back starts on page 10, because the forced SlotVor above left it there.
        for (int i = 0; i < zurueck.size(); ++i) {
            pruefen(zurueck.at(i));
            if (i + 1 < zurueck.size())
                w->ui.pushButtonZurueck->click();
        }
        Aufrufen(w.get(), "SlotZurueck");
        QCOMPARE(w->Seite, 1);

        // The titles of every box raised during both walks. Whichever way the walk goes, exactly
        // one box is expected.
        QStringList titel;
        for (const auto& b : a.u.Boxen)
            titel << b.titel;
        if (einRechner)
            // Page 4's question, answered with its default.
            QCOMPARE(titel, QStringList{"! Die Installieren der virtuellen Verbindung brauchen Sie nur einmal "
                                        "durchzuführen !   "});
        else
            QCOMPARE(titel, QStringList{"ACHTUNG : Einstellen der seriellen Schnittstelle am DOS-Computer"});
    }

    // The wizard must take its start values from the page's widgets, not from the settings record.
    // So ComPort is set to 2 while the page shows 9: the wizard shows 9, and the record still
    // holds 2 afterwards.
    void constructionTakesThePagesValuesAndWritesNothing()
    {
        Aufbau& a = Geteilt(false);
        a.p->spinBoxKonfigCOM->setValue(9);
        a.p->comboBoxPort2->setCurrentIndex(3);
        a.p->checkBoxAutostartVykZelm->setChecked(true);
        a.p->lineEditVykDatDatei->setText("anlage.dat");
        a.p->lineEditAutostartVykZelmGleisplan->setText("plan.zelm");
        a.k->ComPort = 2; // the record is not what the page shows
        auto w = a.assistent();
        QCOMPARE(w->ui.spinBoxKonfigCOM->value(), 9);
        QCOMPARE(w->ui.comboBoxPort2->currentIndex(), 3);
        QVERIFY(w->ui.checkBoxAutostartVykZelm->isChecked());
        QVERIFY(!w->ui.checkBoxVirtuellerComPortEinrichten->isChecked());
        QCOMPARE(w->ui.lineEditVykDatDatei->text(), QStringLiteral("anlage.dat"));
        QCOMPARE(w->ui.lineEditAutostartVykZelmGleisplan->text(), QStringLiteral("plan.zelm"));
        QCOMPARE(a.k->ComPort, 2);
        QVERIFY(w->ui.labelTextManagerVirtual->text().contains("(z.B. COM1,Com2)"));
        QVERIFY(w->ui.labelTextProgrammVirtual->text().contains("nicht in \nIhrem Computer"));
        QCOMPARE(w->ui.labelInstallCom0Com->text(), QStringLiteral("Installation der virtuellen COM-Port Verbindung !"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Einrichten vom Vyk-Manager und  Vyk-Zelmpult"));
        // Fixed size: minimum and maximum are equal, so the window cannot be resized.
        QCOMPARE(w->size(), QSize(1011, 560));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        // Not on the first run: the window can be closed.
        QVERIFY(!(w->windowFlags() & Qt::CustomizeWindowHint));

        // Switching to one computer shows the virtual-port text on page 1.
        w->ui.pushButtonVor->click();
        w->ui.checkBoxVirtuellerComPortEinrichten->setChecked(true);
        QVERIFY(w->ui.labelTextManagerVirtual->text().contains("nicht in \nIhrem Computer"));
    }

    void firstRunWindowHasNoCloseButton()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent(true);
        // The first-run form keeps its title bar but has no close button, and Fertig stays off.
        QVERIFY(w->windowFlags() & Qt::WindowTitleHint);
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!w->ui.pushButtonFertig->isEnabled());
    }

    // The control-program port is opened through Link before the wizard exists, so the check below
    // shows the constructor closing it.
    void constructionClosesTheControlProgramPort()
    {
        Aufbau& a = Geteilt();
        a.p->spinBoxKonfigCOM->setValue(6);
        QVERIFY(a.f->Link.VykSchnittstelleOeffnen());
        QVERIFY(VykPort->IstOffen());
        auto w = a.assistent();
        QVERIFY(!VykPort->IstOffen());
        // So the wizard's own test of the manager port finds it free.
        QCOMPARE(w->ui.textLabeKonfigCOMStatus->text(), QStringLiteral("COM6 OK"));
        QCOMPARE(w->ui.textLabelVirtuellerPortVykProgrammStatus->text(), QStringLiteral("COM4 OK"));
    }

    // Each wizard change is mirrored at once into the page's widget and the record k. It shows up
    // there before Fertig is pressed.
    void choicesAreWrittenToThePageAndTheSettings()
    {
        Aufbau& a = Geteilt(false);
        auto w = a.assistent();
        QString titelDatei, titelPlan;
        connect(w.get(), &Vyk_Manager_Install::FensterTitel, this, [&](const QString& d, const QString& z) {
            titelDatei = d;
            titelPlan = z;
        });

        w->ui.spinBoxKonfigCOM->setValue(7);                           // page 1
        QCOMPARE(a.p->spinBoxKonfigCOM->value(), 7);
        QCOMPARE(a.p->spinBoxVirtuellerPortVykManager->value(), 7);
        QCOMPARE(a.k->ComPort, 7);
        QCOMPARE(a.k->VirtuellerPortVykManager, 7);
        // NOK because only COM6 and COM4 are entered as virtual ports.
        QCOMPARE(w->ui.textLabeKonfigCOMStatus->text(), QStringLiteral("COM7 NOK"));

        w->ui.checkBoxVirtuellerComPortEinrichten->setChecked(true);   // page 2
        QVERIFY(a.p->checkBoxVirtuellerComPortEinrichten->isChecked());
        QCOMPARE(a.k->VirtuellerComPortEinrichten, 1);
        w->ui.spinBoxVirtuellerPortVykProgramm->setValue(3);           // page 3
        QCOMPARE(a.p->spinBoxVirtuellerPortVykProgramm->value(), 3);
        QCOMPARE(a.k->VirtuellerPortVykProgramm, 3);
        QCOMPARE(w->ui.textLabelVirtuellerPortVykProgrammStatus->text(), QStringLiteral("COM3 NOK"));
        w->ui.checkBoxVykHardwareWindowsXP->setChecked(true);          // page 5
        w->ui.comboBoxPort1->setCurrentIndex(2);
        w->ui.comboBoxPort2->setCurrentIndex(4);
        QCOMPARE(a.p->comboBoxPort1->currentIndex(), 2);
        QCOMPARE(a.p->comboBoxPort2->currentIndex(), 4);
        w->ui.checkBoxAutostartVykProgramm->setChecked(true);          // page 8
        w->ui.checkBoxAutostartVykZelm->setChecked(true);              // page 9
        QVERIFY(a.p->checkBoxAutostartVykProgramm->isChecked());
        QVERIFY(a.p->checkBoxAutostartVykZelm->isChecked());

        // Back to two computers: the ISA card and the control-program
        // autostart go off in the wizard and in the page.
        w->ui.checkBoxVirtuellerComPortEinrichten->setChecked(false);
        for (QCheckBox* c : {w->ui.checkBoxVykHardwareWindowsXP, w->ui.checkBoxAutostartVykProgramm,
                             a.p->checkBoxVykHardwareWindowsXP, a.p->checkBoxAutostartVykProgramm})
            QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
        QCOMPARE(w->ui.textLabelVirtuellerPortVykProgrammStatus->text(), QStringLiteral("Nicht verwendet"));
        w->ui.checkBoxVirtuellerComPortEinrichten->setChecked(true);
        w->ui.checkBoxAutostartVykProgramm->setChecked(true);

        while (w->Seite < 10) {
            // With the pair marked installed, page 4 asks no question (see page4PortTest), so
            // plain Vor clicks can walk on to page 10.
            if (w->Seite == 4)
                w->VirtuellerPortInstalliert = 1;
            // Page 4 wants both ports: the pair is on 6 and 4.
            if (w->Seite == 4) {
                w->ui.spinBoxKonfigCOM->setValue(6);
                w->ui.spinBoxVirtuellerPortVykProgramm->setValue(4);
            }
            w->ui.pushButtonVor->click();
        }
        // Fertig accepts the dialog and writes the settings file, which is then read back and must
        // be complete. The manager's virtual port follows the manager port: both end up at 6.
        w->ui.pushButtonFertig->click();
        QCOMPARE(w->result(), int(QDialog::Accepted));

        KonfigurationsWerte datei;
        QCOMPARE(datei.Lesen(TestUmgebung::DateiLesen("../Vyk_System/Manager_Konfiguration.dat")),
                 KonfigurationsWerte::Leseergebnis::Vollstaendig);
        QCOMPARE(datei.ComPort, 6);
        QCOMPARE(datei.VirtuellerComPortEinrichten, 1);
        QCOMPARE(datei.VirtuellerPortVykProgramm, 4);
        QCOMPARE(datei.VirtuellerPortVykManager, 6);
        QCOMPARE(datei.AutostartVykProgramm, 1);
        QCOMPARE(datei.AutostartZelm, 1);
        // FensterTitel carries the names of the data file and the track plan from the record.
        QCOMPARE(titelDatei, QString::fromLatin1(a.k->DatDatei));
        QCOMPARE(titelPlan, QString::fromLatin1(a.k->ZelmGleisplanDatei));
    }

    // 40 is limited to 32 by the wizard's box, and the limited value is what reaches the page, the
    // virtual manager port and the record.
    void managerPortAbove32EndsAs32Everywhere()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent();
        w->ui.spinBoxKonfigCOM->setValue(40);
        QCOMPARE(w->ui.spinBoxKonfigCOM->value(), 32);
        QCOMPARE(a.p->spinBoxKonfigCOM->value(), 32);
        QCOMPARE(a.p->spinBoxVirtuellerPortVykManager->value(), 32);
        QCOMPARE(a.k->ComPort, 32);
        QCOMPARE(a.k->VirtuellerPortVykManager, 32);
    }

    void page4PortTest()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent();
        // From page 1 with one computer, three Vor clicks reach page 4.
        for (int i = 0; i < 3; ++i)
            w->ui.pushButtonVor->click();
        QCOMPARE(w->Seite, 4);

        // The control program's end is not there.
        w->ui.spinBoxVirtuellerPortVykProgramm->setValue(3);
        a.u.Boxen.clear();
        w->ui.pushButtonVor->click();
        QCOMPARE(w->Seite, 4);
        QCOMPARE(Titel(a.u.Boxen, 0), QStringLiteral("Fehler virtuelle serielle COM-Port Verbindung"));
        QCOMPARE(a.u.Boxen.first().text, QStringLiteral("Bitte installieren Sie erst die virtuelle Verbindung !"));
        QVERIFY(!w->ui.pushButtonVor->isEnabled());

        // Both there: the question; "Nein" stays, Escape counts as "Ja".
        w->ui.spinBoxVirtuellerPortVykProgramm->setValue(4);
        QVERIFY(w->ui.pushButtonVor->isEnabled());
        a.u.Boxen.clear();
        a.u.Antworten << "&Nein";
        w->ui.pushButtonVor->click();
        QCOMPARE(w->Seite, 4);
        QCOMPARE(a.u.Boxen.first().knoepfe, (QStringList{"&Ja", "&Nein"}));
        QCOMPARE(a.u.Boxen.first().standard, 0);
        QCOMPARE(a.u.Boxen.first().abbruch, 0);
        // The answer is the Escape button's index as a string. The abbruch index 0 is the "&Ja"
        // button, so the wizard moves on to page 5.
        a.u.Antworten << QString::number(a.u.Boxen.first().abbruch);
        w->ui.pushButtonVor->click();
        QCOMPARE(w->Seite, 5);

        // After a pair confirmed in this run, no question.
        w->ui.pushButtonZurueck->click();
        // Returning to page 4 clears the stop flag; leaving it backwards (page 4 to 3) sets it.
        QCOMPARE(w->PortPruefungAbbrechen, quint8(0));
        w->VirtuellerPortInstalliert = 1;
        a.u.Boxen.clear();
        w->ui.pushButtonVor->click();
        QCOMPARE(w->Seite, 5);
        QVERIFY(a.u.Boxen.isEmpty());
        // Leaving page 4 backwards stops a running port watch.
        w->ui.pushButtonZurueck->click();
        w->ui.pushButtonZurueck->click();
        QCOMPARE(w->PortPruefungAbbrechen, quint8(1));
    }

    void installationRunsTheToolAndWatchesThePorts()
    {
        Aufbau& a = Geteilt();
        // Dummy content is enough: these cases only need the three files to exist.
        for (const char* d : {"setupc.exe", "com0com.sys", "com0com.inf"})
            TestUmgebung::DateiSchreiben(Tools + d, "x");
        auto w = a.assistent();
        bool anzeige = true;
        connect(w.get(), &Vyk_Manager_Install::ComAnzeige, this, [&](bool offen) { anzeige = offen; });
        for (int i = 0; i < 3; ++i)
            w->ui.pushButtonVor->click();
        a.u.Boxen.clear();
        // Start, program closed, COM6 and COM4 already there: remove them.
        a.u.Antworten << "&Ja" << "&Ja" << "&Ja" << "&Ja";
        w->ui.pushButtonVirtuellerPortInstallieren->click();

        const QString achtzehn(18, ' ');
        QCOMPARE(Titel(a.u.Boxen, 0), "! Installation der virtuellen COM-Port Verbindung !" + achtzehn);
        QCOMPARE(Titel(a.u.Boxen, 1), "! ACHTUNG ! Vyk-Programm schliessen !" + achtzehn);
        QCOMPARE(Titel(a.u.Boxen, 2), "Konfiguration Serielle Schnittstelle Vyk-Manager !" + achtzehn);
        QVERIFY(a.u.Boxen.at(2).text.startsWith("ACHTUNG  : Der COM6 ist bereits vorhanden !"));
        QCOMPARE(Titel(a.u.Boxen, 3), "Konfiguration Serielle Schnittstelle Vyk-Programm !" + achtzehn);
        QCOMPARE(a.u.Boxen.size(), 4);
        QVERIFY(!anzeige);

        // Every recorded call must be the tool itself, started in its own directory and waited
        // for. Its arguments are collected in call order.
        QStringList befehle;
        for (const auto& c : a.aufrufe) {
            QVERIFY(c.Programm.endsWith("/Vyk_Tools/com0com/setupc.exe"));
            QCOMPARE(c.Arbeitsverzeichnis, QFileInfo("../Vyk_Tools/com0com").absoluteFilePath());
            QVERIFY(c.Gewartet);
            befehle << c.Argumente;
        }
        QCOMPARE(befehle, (QStringList{"remove 0", "remove 1", "remove 2", "remove 4",
                                       "install PortName=COM4 PortName=COM6"}));
        // NOK because the old ports are gone, in the wizard's own view, until the watch finds the
        // new pair.
        QCOMPARE(w->ui.textLabeKonfigCOMStatus->text(), QStringLiteral("COM6 NOK"));
        QVERIFY(w->ui.labelInstallCom0Com->text().startsWith(QString::fromUtf8("Die Installation der virtuellen COM-Port Verbindung läuft")));
        QVERIFY(!w->ui.pushButtonVor->isEnabled());
        QVERIFY(!w->ui.pushButtonZurueck->isEnabled());
        QVERIFY(w->TimerPortPruefung->isActive());
        QCOMPARE(w->TimerPortPruefung->interval(), 500);
        // The watch ticks every 500 ms; the info window's timer is set to 2000 ms.
        QCOMPARE(w->TimerCom0ComMessageBox->interval(), 2000);
        QVERIFY(w->pCom0ComFenster);
        QCOMPARE(w->pCom0ComFenster->pos(), QPoint(5, 27));
        QCOMPARE(w->pCom0ComFenster->windowTitle(), QStringLiteral("Installation Virtuelle Schnittstelle - com0com"));

        // The watch tests the ports every tenth tick only.
        for (int i = 0; i < 9; ++i)
            Aufrufen(w.get(), "PrufeOpenComPorts");
        QVERIFY(!w->VirtuellerPortInstalliert);
        Aufrufen(w.get(), "PrufeOpenComPorts");
        QCOMPARE(w->VirtuellerPortInstalliert, quint8(1));
        QVERIFY(!w->TimerPortPruefung->isActive());
        QVERIFY(w->ui.pushButtonVor->isEnabled());
        QVERIFY(!w->ui.pushButtonVirtuellerPortInstallieren->isEnabled());
        QCOMPARE(w->ui.labelInstallCom0Com->text(),
                 QStringLiteral("Die Installation der virtuellen COM-Port Verbindung ist beendet !"));
        // Closing the info window clears the wizard's pointer to it and stops its timer.
        Aufrufen(w.get(), "SlotCom0ComMessageBoxFertig");
        QVERIFY(!w->pCom0ComFenster);
        QVERIFY(!w->TimerCom0ComMessageBoxFertig->isActive());
    }

    // The paths keep the doubled slashes the wizard writes. When nothing is there, setupc.exe is
    // the file reported, so it is looked for before the others.
    void installationStopsBeforeTheTool_data()
    {
        QTest::addColumn<int>("programmPort");
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");
        QTest::newRow("equal ports") << 6 << QStringList{"setupc.exe", "com0com.sys", "com0com.inf"}
                                     << "Fehler COM Schnittstelle"
                                     << QString::fromUtf8("Die COM-Schnittstellen für \nden Vyk-Manager und das "
                                                          "Vyk-Programm \nsind gleich !");
        QTest::newRow("no inf") << 4 << QStringList{"setupc.exe", "com0com.sys"} << "Datei nicht vorhanden"
                                << "../Vyk_Tools//com0com//com0com.inf";
        QTest::newRow("nothing") << 4 << QStringList{} << "Datei nicht vorhanden"
                                 << "../Vyk_Tools//com0com//setupc.exe";
    }

    void installationStopsBeforeTheTool()
    {
        QFETCH(int, programmPort);
        QFETCH(QStringList, dateien);
        QFETCH(QString, titel);
        QFETCH(QString, text);
        Aufbau& a = Geteilt();
        for (const QString& d : dateien)
            TestUmgebung::DateiSchreiben(Tools + d, "x");
        auto w = a.assistent();
        // The row value 6 only selects the equal-ports case. Then both boxes are set to 4, so
        // manager and program ports are equal. In the other rows the program port is 4 and the
        // manager stays on 6.
        w->ui.spinBoxVirtuellerPortVykProgramm->setValue(programmPort == 6 ? 4 : programmPort);
        if (programmPort == 6) {
            // The wizard's own box takes up to 255; the program's only 1..4.
            w->ui.spinBoxKonfigCOM->setValue(4);
        }
        a.u.Boxen.clear();
        // Equal ports are found after the first question, missing files after the second.
        a.u.Antworten << "&Ja";
        if (programmPort != 6)
            a.u.Antworten << "&Ja";
        Aufrufen(w.get(), "VirtuellerPortInstallieren");
        QCOMPARE(a.u.Boxen.last().titel, titel);
        QCOMPARE(a.u.Boxen.last().text, text);
        // No tool is started and no watch runs in any row.
        QVERIFY(a.aufrufe.isEmpty());
        QVERIFY(!w->TimerPortPruefung->isActive());
    }

    // Program port 3 is never found, so the watch cannot succeed. At 500 ms a tick, 360 ticks are
    // 180 s: ticks 1 to 359 stay quiet, tick 360 raises one error box and enables Zurueck again,
    // and the 100 further ticks raise no second box.
    void portWatchGivesUpAfterThreeMinutesOnce()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent();
        w->ui.spinBoxVirtuellerPortVykProgramm->setValue(3);
        a.u.Boxen.clear();
        w->ui.pushButtonZurueck->setEnabled(false);
        for (int i = 0; i < 36 * 10 - 1; ++i)
            Aufrufen(w.get(), "PrufeOpenComPorts");
        QVERIFY(a.u.Boxen.isEmpty());
        QVERIFY(!w->ui.pushButtonZurueck->isEnabled());
        Aufrufen(w.get(), "PrufeOpenComPorts");
        QCOMPARE(a.u.Boxen.size(), 1);
        QCOMPARE(a.u.Boxen.first().titel, QStringLiteral("Fehler Installation der virtuellen COM-Port Verbindung !      "));
        QVERIFY(w->ui.pushButtonZurueck->isEnabled());
        for (int i = 0; i < 100; ++i)
            Aufrufen(w.get(), "PrufeOpenComPorts");
        QCOMPARE(a.u.Boxen.size(), 1);
        // The manager's COM6 is found; it is the missing control-program port that keeps
        // AlleComPortsOK at 0.
        QCOMPARE(w->ManagerComPortOK, quint8(1));
        QCOMPARE(w->AlleComPortsOK, quint8(0));
    }

    void installationWithoutRightDoesNothing()
    {
        Aufbau& a = Geteilt();
        // Removing both the administrator level and right 5 leaves the user without the right to
        // install.
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        a.f->pStatusanzeigen->ManagerBenutzerrechte[5] = 0;
        auto w = a.assistent();
        a.u.Boxen.clear();
        Aufrufen(w.get(), "VirtuellerPortInstallieren");
        QCOMPARE(a.u.Boxen.size(), 1);
        QCOMPARE(a.u.Boxen.first().text, QStringLiteral("Bitte wenden Sie sich an einen Administrator."));
        QVERIFY(a.aufrufe.isEmpty());
        // Neu also restores the login, so a case stopped early by a failed check still leaves no
        // changed user behind.
        AktuellerBenutzer = BenutzerEintrag();
    }

    // The wizard writes the ports of the running installation through: it
    // starts only for a user with the right to change the configuration.
    void startNeedsTheConfigurationRight_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<int>("recht5");
        QTest::addColumn<bool>("beimStart");
        QTest::addColumn<bool>("laeuft");
        QTest::newRow("administrator") << true << 0 << false << true;
        QTest::newRow("user with the right") << false << 1 << false << true;
        QTest::newRow("user without the right") << false << 0 << false << false;
        // A first run pending at program start: refused the same way, and
        // still pending for the next start.
        QTest::newRow("user without the right at program start") << false << 0 << true << false;
    }

    // This case builds its own Aufbau (see init), because the start sequence runs once per window.
    void startNeedsTheConfigurationRight()
    {
        QFETCH(bool, administrator);
        QFETCH(int, recht5);
        QFETCH(bool, beimStart);
        QFETCH(bool, laeuft);
        Aufbau a;
        if (!administrator)
            AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        // Right 5 is the one that lets a non-administrator open the wizard, as the rows show.
        a.f->pStatusanzeigen->ManagerBenutzerrechte[5] = recht5;
        const QString marke = QStringLiteral("../Vyk_System/Vyk_Manager.init");
        if (beimStart) {
            // The marker counts only while there is no main settings file.
            QFile::remove(QStringLiteral("../Vyk_System/Manager_Konfiguration.dat"));
            TestUmgebung::DateiSchreiben(marke, QByteArray());
        }
        const int portVorher = a.k->ComPort;
        int laeufe = 0;
        int dialoge = 0;
        // The operator picks another manager port in the wizard.
        a.u.DialogAntwort = [&](QDialog* d) {
            ++dialoge;
            if (auto* w = qobject_cast<Vyk_Manager_Install*>(d)) {
                ++laeufe;
                w->ui.spinBoxKonfigCOM->setValue(9);
            }
            return 0;
        };
        // Runs the program-start step with the first-run flag from the row.
        a.f->SystemstartNachShow(beimStart);
        QCOMPARE(laeufe, laeuft ? 1 : 0);
        QCOMPARE(a.p->spinBoxKonfigCOM->value(), laeuft ? 9 : 6);
        if (!laeuft) {
            // Neither the wizard nor the examples shown before it at start.
            QCOMPARE(dialoge, 0);
            QCOMPARE(a.k->ComPort, portVorher);
            // Refused: one box for the missing right, one for the setup that could not be done,
            // and nothing else.
            QCOMPARE(Titel(a.u.Boxen, 0), QStringLiteral("ACHTUNG ! Funktion nicht möglich, Sie haben keine Berechtigung !"));
            QCOMPARE(Titel(a.u.Boxen, 1), QStringLiteral("Fehler : Einrichtung nicht möglich"));
            QCOMPARE(a.u.Boxen.size(), 2);
        }
        if (beimStart)
            QVERIFY(QFile::exists(marke));
        AktuellerBenutzer = BenutzerEintrag();
    }

    // BlinkZustand is static and set to 0 by Neu, so the first tick of a fresh wizard sets it to
    // 1.
    void blinking()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent();
        QCOMPARE(w->TimerBlinken->interval(), 1000);
        QVERIFY(w->TimerBlinken->isActive());
        Aufrufen(w.get(), "SlotBlinken");
        QCOMPARE(Vyk_Manager_Install::BlinkZustand, quint8(1));
        // On the first tick Vor turns cyan, and the install button has the colour checked on the
        // next line.
        QCOMPARE(w->ui.pushButtonVor->palette().color(QPalette::Button), QColor(Qt::cyan));
        QCOMPARE(w->ui.pushButtonVirtuellerPortInstallieren->palette().color(QPalette::Button), QColor(236, 233, 216));
        Aufrufen(w.get(), "SlotBlinken");
        // The second tick switches Vor to dark cyan with white text.
        QCOMPARE(w->ui.pushButtonVor->palette().color(QPalette::Button), QColor(Qt::darkCyan));
        QCOMPARE(w->ui.pushButtonVor->palette().color(QPalette::ButtonText), QColor(Qt::white));
    }

    void helpButtonsShowTheirExamples()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent();
        QList<QList<bool>> gezeigt;
        // Records, for each example dialog, which of its three examples are switched on. The
        // dialog is then closed as rejected.
        a.u.DialogAntwort = [&](QDialog* d) {
            if (auto* i = qobject_cast<Vyk_Manager_Intro*>(d))
                gezeigt << QList<bool>{i->Beispiel1, i->Beispiel2, i->Beispiel3};
            return int(QDialog::Rejected);
        };
        w->ui.pushButtonInstallationsbeispiele->click();   // page 10's, on page 1
        w->ui.pushButtonInstallationsbeispiele2->click();
        w->ui.pushButtonVor->click();
        w->ui.pushButtonInstallationsbeispiele1->click();
        Aufrufen(w.get(), "SlotInstallationsbeispiele2");
        // Expected in click order: page 10's button (all three), the page-1 button (all three),
        // the page-2 button (the second and third), and the slot (the second only).
        QCOMPARE(gezeigt, (QList<QList<bool>>{{true, true, true}, {true, true, true}, {false, true, true},
                                              {false, true, false}}));

        // The device manager's note; where there is none, nothing is started.
        a.u.Boxen.clear();
        w->ui.pushButtonZurueck->click();
        // Back on page 1 the device-manager button raises a note with a single button.
        w->ui.pushButtonGeraeteManager1->click();
        QCOMPARE(a.u.Boxen.first().titel, QString::fromUtf8("Freie COM-Schnittstelle im Windows Gerätemanager suchen"));
        QCOMPARE(a.u.Boxen.first().knoepfe, QStringList{QString::fromUtf8("Weiter zum Windows Gerätemanager !")});
    }

    void fileButtonsReachTheStatusWindow()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent();
        // SlotVor is called until page 6 or beyond. Seite is then set to 6 directly, so the import
        // buttons are tested on page 6 whichever page the loop stopped on.
        while (w->Seite < 6)
            Aufrufen(w.get(), "SlotVor");
        w->Seite = 6;
        w->SeiteAnzeigen();
        w->ui.pushButtonDATDateiImportieren->click();
        w->ui.pushButtonVor->click();
        w->ui.pushButtonZELMDateiImportieren->click();
        // Each import button asks for one file, and the filter tells the two requests apart.
        QCOMPARE(a.u.DateiAnfragen.size(), 2);
        QCOMPARE(a.u.DateiAnfragen.at(0).filter, QStringLiteral("*.dat"));
        QCOMPARE(a.u.DateiAnfragen.at(1).filter, QStringLiteral("*.zelm"));
    }

    // The wizard's choose buttons run the configuration page's own choosers:
    // the chosen file lands in the page, the settings file and the wizard.
    void chooseButtonsRunThePagesChooser_data()
    {
        // Each row names the page, the wizard's button, the file to offer, the chooser's expected
        // title and the line edit shared by page and wizard.
        QTest::addColumn<int>("seite");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("layout data file") << 6 << "pushButtonDATDateiAuswaehlen" << "../Vyk_Dat/Manager/nord.dat"
                                          << "Vyk DAT-Datei auswaehlen" << "lineEditVykDatDatei";
        QTest::newRow("track plan") << 7 << "pushButtonZELMDateiAuswaehlen" << "../Vyk_Stellpult/nord.zelm"
                                    << "Vyk Zelm-Gleisplan Datei auswaehlen" << "lineEditAutostartVykZelmGleisplan";
    }
    void chooseButtonsRunThePagesChooser()
    {
        QFETCH(int, seite);
        QFETCH(QString, knopf);
        QFETCH(QString, datei);
        QFETCH(QString, titel);
        QFETCH(QString, zeile);
        Aufbau& a = Geteilt();
        // The file is written first, so the chooser lists it and row 0 can pick it.
        TestUmgebung::DateiSchreiben(datei, "x");
        auto w = a.assistent();
        w->Seite = seite;
        w->SeiteAnzeigen();
        // static_cast assumes that the only dialog this click opens is the file chooser. It picks
        // the first listed file and confirms.
        a.u.DialogAntwort = [](QDialog* d) {
            auto* auswahl = static_cast<VykDatDateiAuswaehlen*>(d);
            auswahl->ui->listWidget->setCurrentRow(0);
            auswahl->ui->pushButtonOK->click();
            return int(QDialog::Accepted);
        };
        a.u.DialogTitel.clear();
        auto* k = w->findChild<QPushButton*>(knopf);
        QVERIFY(k && k->isEnabled());
        k->click();
        QCOMPARE(a.u.DialogTitel, QStringList{titel});
        // The page, the wizard and the settings file all hold the bare file name, not the path;
        // "../Vyk_Dat/Manager/nord.dat" gives "nord.dat".
        const QString name = QFileInfo(datei).fileName();
        QCOMPARE(a.k->findChild<QLineEdit*>(zeile)->text(), name);
        QCOMPARE(w->findChild<QLineEdit*>(zeile)->text(), name);
        KonfigurationsWerte gespeichert;
        QCOMPARE(gespeichert.Lesen(TestUmgebung::DateiLesen("../Vyk_System/Manager_Konfiguration.dat")),
                 KonfigurationsWerte::Leseergebnis::Vollstaendig);
        QCOMPARE(QString::fromLatin1(seite == 6 ? gespeichert.DatDatei : gespeichert.ZelmGleisplanDatei), name);
    }

    // A port typed into the wizard is tested on the configuration page too.
    void portChangeUpdatesThePagesPortState()
    {
        Aufbau& a = Geteilt();
        auto w = a.assistent();
        // Cleared first, so the text checked below can only come from this change.
        a.p->textLabeKonfigCOM->clear();
        w->ui.spinBoxKonfigCOM->setValue(4);
        // 4 is OK and 9 is NOK, because only COM4 and COM6 are entered as virtual ports.
        QCOMPARE(a.p->textLabeKonfigCOM->text(), QStringLiteral("COM4 OK"));
        w->ui.spinBoxKonfigCOM->setValue(9);
        QCOMPARE(a.p->textLabeKonfigCOM->text(), QStringLiteral("COM9 NOK"));
    }

    // The rows select the one-computer and two-computer pages, plus one row with an installation
    // running.
    void everyPageShowsItsTexts_data()
    {
        QTest::addColumn<bool>("einRechner");
        QTest::addColumn<bool>("installation");
        QTest::newRow("one computer") << true << false;
        QTest::newRow("two computers") << false << false;
        QTest::newRow("virtual pair being installed") << true << true;
    }
    // Every page as the operator sees it, at the program's fonts: every text
    // whole, every widget inside its parent. The notes beside the ports and
    // the installation's line change with the set-up; each row is one of
    // the faces. With VYK_BILDER set to a directory the pictures are kept
    // there.
    void everyPageShowsItsTexts()
    {
        QFETCH(bool, einRechner);
        QFETCH(bool, installation);
        // The scope guard restores the font even when a check ends the case early.
        const QFont alt = QApplication::font();
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        // Built after the fonts are set up, so the window is laid out at the program's fonts.
        Aufbau a(einRechner);
        auto w = a.assistent();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (installation) {
            for (const char* d : {"setupc.exe", "com0com.sys", "com0com.inf"})
                TestUmgebung::DateiSchreiben(Tools + d, "x");
            w->Seite = 4;
            w->SeiteAnzeigen();
            // The same four answers as in installationRunsTheToolAndWatchesThePorts.
            a.u.Antworten << "&Ja" << "&Ja" << "&Ja" << "&Ja";
            w->ui.pushButtonVirtuellerPortInstallieren->click();
            // Held at the running installation's face.
            w->TimerPortPruefung->stop();
            QVERIFY(w->ui.labelInstallCom0Com->text().contains("\n"));
        }
        // The pages' frames serve as separators: the form lets them run off
        // the window's right edge (and the first one off its top, the last
        // one off its bottom), so no frame shows a right side.
        const QList<const QWidget*> trenner{w->ui.groupBox_12, w->ui.groupBox_34, w->ui.groupBox_67, w->ui.groupBox_89,
                                            w->ui.groupBox_10};
        // The file name comes from the row's tag: "one computer" on page 1 gives
        // "assistent_one_computer_seite1".
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        // Each page is shown in turn and checked on the same window, with the separator frames
        // left out of the check.
        for (int seite = 1; seite <= 10; ++seite) {
            w->Seite = seite;
            w->SeiteAnzeigen();
            QVERIFY(FensterPruefung::BildAblegen(w.get(), QStringLiteral("assistent_%1_seite%2").arg(name).arg(seite)));
            VYK_FENSTER_PRUEFEN_AUSSER(w.get(), trenner);
        }
    }

    // The info window needs no main window, so this case builds no Aufbau.
    void infoWindowShowsItsTexts()
    {
        const QFont alt = QApplication::font();
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        Vyk_Manager_Install_Com0Com info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        QVERIFY(info.ui.textBrowser->toPlainText().contains("<Software automatisch installieren>"));
        QVERIFY(FensterPruefung::BildAblegen(&info, QStringLiteral("com0com")));
        VYK_FENSTER_PRUEFEN(&info);
    }
};

// QTEST_MAIN builds the application and runs the cases in declaration order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVykManagerInstall)
#include "tst_Vyk_Manager_Install.moc"
