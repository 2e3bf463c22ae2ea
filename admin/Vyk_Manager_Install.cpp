/*
 * Runs a ten-page set-up wizard that mirrors the configuration page's COM port, autostart and file
 * settings. Every change goes back to that page and its record, and the configuration is saved on
 * finish. Seite (1..10) drives SeiteAnzeigen, which disables all widgets and enables only those of
 * the current page. SlotVor and SlotZurueck skip pages 3 to 5 and 8 when the virtual-port box is
 * off. On page 4 a com0com port pair is installed through Com0ComWerkzeug; a 500 ms timer then
 * probes both ports until they open, blinking the status label meanwhile. Imports go to the status
 * page, file choices to the configuration page.
 */
#include "Vyk_Manager_Install.h"

#include "anzeige/Anzeigefarbe.h"
#include "Com0ComWerkzeug.h"
#include "ComPortSuche.h"
#include "Konfiguration.h"
#include "Statusanzeigen.h"
#include "Vyk_Manager_Install_Com0Com.h"
#include "Vyk_Manager_Intro.h"
#include "files/Verzeichnisse.h"
#include "seams/Dialoge.h"
#include "seams/Hauptfenster.h"
#include "state/Bedienrechte.h"
#include "seams/Prozesse.h"
#include "serial/SerialPort.h"
#include "ui_Konfiguration.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QTimer>

// Static, so shared by every wizard instance: toggled once a second by SlotBlinken, and both
// blinking buttons switch colour in step with it.
quint8 Vyk_Manager_Install::BlinkZustand = 0;

namespace {
// The background of disabled or idle buttons, and of the install label when its port watch is
// aborted.
const QColor Neutral(236, 233, 216);

// Blanks after the titles of the installation's boxes, as they always were.
const QString Achtzehn(18, QLatin1Char(' '));

// Hint for a virtual port. The manager-port label shows it when the virtual-port box is checked,
// and the program-port label always shows it.
QString E1()
{
    return QString::fromUtf8("Sie dürfen hier nur Schnittstellen auswählen, die nicht in \n"
                             "Ihrem Computer eingebaut sind. Es wird dann eine virtuelle \n"
                             "Schnittstelle installiert. Die Anzeige rechts neben der \n"
                             "Auswahlbox kann ROT anzeigen. Hier wird GRÜN angezeigt, falls\n"
                             "sie bereits die Installation durchgeführt haben.");
}

// Hint for a built-in port, shown on the manager-port label when the virtual-port box is off.
QString E2()
{
    return QString::fromUtf8("Sie dürfen hier nur Schnittstellen auswählen, die in Ihrem \n"
                             "Computer eingebaut sind (z.B. COM1,Com2). Die Anzeige rechts \n"
                             "neben der Auswahlbox muß in GRÜN <COM? OK> anzeigen !");
}

// The install label's resting text, set in the constructor and restored when the port watch is
// aborted.
QString InstallationText()
{
    return QStringLiteral("Installation der virtuellen COM-Port Verbindung !");
}

// A palette built from one colour recolours the whole button, and only the text colour is then set
// apart. The button's style must honour the palette, hence the classic style the constructor gives
// these buttons.
void Knopffarbe(QPushButton* knopf, const QColor& farbe, const QColor& text)
{
    QPalette p(farbe);
    p.setColor(QPalette::ButtonText, text);
    knopf->setPalette(p);
}

// Sets the text, background and text colour of a status label in one call; the text is black
// unless given.
void Statusfarbe(QLabel* label, const QString& text, const QColor& hintergrund, const QColor& schrift = Qt::black)
{
    label->setText(text);
    Anzeigefarbe::Hintergrund(label, hintergrund);
    Anzeigefarbe::Text(label, schrift);
}
}

Vyk_Manager_Install::Vyk_Manager_Install(Konfiguration* konfiguration, Statusanzeigen* status, bool ersterStart,
                                         QWidget* parent)
    : QDialog(parent)
    , mKonfiguration(konfiguration)
    , mStatus(status)
{
    ui.setupUi(this);

    // The classic style shows the buttons' colours whatever the desktop's is.
    for (QPushButton* b : {ui.pushButtonVor, ui.pushButtonInstallationsbeispiele, ui.pushButtonInstallationsbeispiele1,
                           ui.pushButtonInstallationsbeispiele2, ui.pushButtonInstallationsbeispiele3,
                           ui.pushButtonInstallationsbeispiele5, ui.pushButtonVirtuellerPortInstallieren,
                           ui.pushButtonGeraeteManager1, ui.pushButtonGeraeteManager2}) {
        // Each button gets its own style object, parented to the button so it is deleted with it.
        // When the factory returns no style, the button keeps the desktop style.
        if (QStyle* stil = QStyleFactory::create(QStringLiteral("Windows"))) {
            stil->setParent(b);
            b->setStyle(stil);
        }
    }

    ui.labelInstallCom0Com->setText(InstallationText());
    // A fixed screen position below the com0com info window, which is placed at (5, 27).
    move(5, 195);
    setFixedSize(size());
    // On the first run the set-up is not to be closed from the title bar.
    if (ersterStart)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The wizard's own port tests need the control-program port free.
    if (VykPort)
        VykPort->Close();

    // Before the connections: taking the page's values over writes nothing back.
    SeiteAnzeigen();

    connect(ui.pushButtonZurueck, &QPushButton::clicked, this, &Vyk_Manager_Install::SlotZurueck);
    connect(ui.pushButtonVor, &QPushButton::clicked, this, &Vyk_Manager_Install::SlotVor);
    connect(ui.pushButtonDATDateiAuswaehlen, &QPushButton::clicked, this, &Vyk_Manager_Install::SlotDATDateiAuswaehlen);
    connect(ui.pushButtonZELMDateiAuswaehlen, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotZELMDateiAuswaehlen);
    connect(ui.pushButtonDATDateiImportieren, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotDATDateiImportieren);
    connect(ui.pushButtonZELMDateiImportieren, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotZELMDateiImportieren);
    for (QCheckBox* c : {ui.checkBoxVirtuellerComPortEinrichten, ui.checkBoxVykHardwareWindowsXP,
                         ui.checkBoxAutostartVykZelm, ui.checkBoxAutostartVykProgramm})
        connect(c, &QCheckBox::stateChanged, this, &Vyk_Manager_Install::UiUpdate);
    // spinBoxKonfigCOM is connected twice: UiUpdate runs first and CheckKonfigCOM second, in
    // connection order. UiUpdate itself also calls CheckKonfigCOM, so the probe runs twice per
    // change.
    connect(ui.spinBoxKonfigCOM, &QSpinBox::valueChanged, this, &Vyk_Manager_Install::UiUpdate);
    connect(ui.spinBoxVirtuellerPortVykProgramm, &QSpinBox::valueChanged, this, &Vyk_Manager_Install::UiUpdate);
    connect(ui.comboBoxPort1, &QComboBox::currentIndexChanged, this, &Vyk_Manager_Install::UiUpdate);
    connect(ui.comboBoxPort2, &QComboBox::currentIndexChanged, this, &Vyk_Manager_Install::UiUpdate);
    connect(ui.pushButtonFertig, &QPushButton::clicked, this, &Vyk_Manager_Install::SlotFertig);
    connect(ui.spinBoxKonfigCOM, &QSpinBox::valueChanged, this, &Vyk_Manager_Install::CheckKonfigCOM);
    connect(ui.pushButtonVirtuellerPortInstallieren, &QPushButton::clicked, this,
            &Vyk_Manager_Install::VirtuellerPortInstallieren);
    connect(ui.pushButtonInstallationsbeispiele, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotInstallationsbeispiele);
    connect(ui.pushButtonInstallationsbeispiele2, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotInstallationsbeispiele);
    connect(ui.pushButtonInstallationsbeispiele5, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotInstallationsbeispiele2);
    connect(ui.pushButtonInstallationsbeispiele1, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotInstallationsbeispiele23);
    connect(ui.pushButtonInstallationsbeispiele3, &QPushButton::clicked, this,
            &Vyk_Manager_Install::SlotInstallationsbeispiele23);
    connect(ui.pushButtonGeraeteManager1, &QPushButton::clicked, this, &Vyk_Manager_Install::SlotGeraeteManager);
    connect(ui.pushButtonGeraeteManager2, &QPushButton::clicked, this, &Vyk_Manager_Install::SlotGeraeteManager);
    // From here on, SeiteAnzeigen may call UiUpdate when a taken-over value differs. The call to
    // SeiteAnzeigen above ran with this still false, so it only copied values in.
    mVerbunden = true;

    // Fills both port status labels at once and pushes the port numbers to the page.
    CheckKonfigCOM();

    TimerPortPruefung = new QTimer(this);
    TimerCom0ComMessageBox = new QTimer(this);
    TimerCom0ComMessageBoxFertig = new QTimer(this);
    TimerBlinken = new QTimer(this);
    connect(TimerPortPruefung, &QTimer::timeout, this, &Vyk_Manager_Install::PrufeOpenComPorts);
    connect(TimerCom0ComMessageBox, &QTimer::timeout, this, &Vyk_Manager_Install::SlotCom0ComMessageBox);
    connect(TimerCom0ComMessageBoxFertig, &QTimer::timeout, this, &Vyk_Manager_Install::SlotCom0ComMessageBoxFertig);
    connect(TimerBlinken, &QTimer::timeout, this, &Vyk_Manager_Install::SlotBlinken);
    // The only timer started here; the port-watch and info-window timers start in
    // VirtuellerPortInstallieren.
    TimerBlinken->start(1000);
}

// Checked before the wizard is created. Returns true only when a main window exists and its
// operator holds the right to change the configuration; otherwise it shows an error box on
// `eltern` and returns false.
bool Vyk_Manager_Install::StartenErlaubt(QWidget* eltern)
{
    if (Hauptfenster::Instanz && Hauptfenster::Instanz->BedienrechtPruefen(Bedienrechte::ManagerKonfigurationAendern))
        return true;
    Dialoge::Zeigen(eltern, Dialoge::Kritisch, QString::fromUtf8("Fehler : Einrichtung nicht möglich"),
                    QString::fromUtf8("Die Einrichtung stellt die COM-Schnittstellen des Vyk-Managers und des "
                                      "Vyk-Programms ein.\nUm sie starten zu können, muß ein Benutzer mit dem "
                                      "Recht <Konfigurationsdaten ändern> angemeldet sein."));
    return false;
}

Vyk_Manager_Install::~Vyk_Manager_Install()
{
    // The timers are children of this dialog. The info window was created without a parent, so it
    // is deleted here and its pointer cleared.
    for (QTimer* t : {TimerPortPruefung, TimerCom0ComMessageBox, TimerCom0ComMessageBoxFertig, TimerBlinken})
        t->stop();
    delete pCom0ComFenster;
    pCom0ComFenster = nullptr;
}

// ---------------------------------------------------------------- pages

bool Vyk_Manager_Install::WerteUebernehmen()
{
    // Copies the page's checkboxes, spin boxes, combo boxes and the two file names into the wizard
    // with signals blocked, so no UiUpdate runs and nothing is written back. Returns true when any
    // checkbox, spin box or combo box differed; the file-name texts are copied but not compared.
    // Example: page COM 5 and wizard COM 7 give a wizard showing 5 and true.
    if (!mKonfiguration)
        return false;
    const Ui::Konfiguration* p = mKonfiguration->ui;
    bool anders = false;
    auto haken = [&](QCheckBox* eigen, const QCheckBox* seite) {
        const QSignalBlocker sperre(eigen);
        anders = anders || eigen->isChecked() != seite->isChecked();
        eigen->setChecked(seite->isChecked());
    };
    auto zahl = [&](QSpinBox* eigen, const QSpinBox* seite) {
        const QSignalBlocker sperre(eigen);
        anders = anders || eigen->value() != seite->value();
        eigen->setValue(seite->value());
    };
    auto auswahl = [&](QComboBox* eigen, const QComboBox* seite) {
        const QSignalBlocker sperre(eigen);
        anders = anders || eigen->currentIndex() != seite->currentIndex();
        eigen->setCurrentIndex(seite->currentIndex());
    };
    haken(ui.checkBoxVirtuellerComPortEinrichten, p->checkBoxVirtuellerComPortEinrichten);
    haken(ui.checkBoxVykHardwareWindowsXP, p->checkBoxVykHardwareWindowsXP);
    haken(ui.checkBoxAutostartVykZelm, p->checkBoxAutostartVykZelm);
    haken(ui.checkBoxAutostartVykProgramm, p->checkBoxAutostartVykProgramm);
    zahl(ui.spinBoxKonfigCOM, p->spinBoxKonfigCOM);
    zahl(ui.spinBoxVirtuellerPortVykProgramm, p->spinBoxVirtuellerPortVykProgramm);
    auswahl(ui.comboBoxPort1, p->comboBoxPort1);
    auswahl(ui.comboBoxPort2, p->comboBoxPort2);
    ui.lineEditVykDatDatei->setText(p->lineEditVykDatDatei->text());
    ui.lineEditAutostartVykZelmGleisplan->setText(p->lineEditAutostartVykZelmGleisplan->text());
    return anders;
}

void Vyk_Manager_Install::SeiteAnzeigen()
{
    // Back is enabled above page 1 and Forward below page 10. This is set before the early return,
    // so both hold even when UiUpdate takes over the drawing.
    ui.pushButtonZurueck->setEnabled(Seite > 1);
    ui.pushButtonVor->setEnabled(Seite < 10);

    // A value the page holds otherwise (it cuts a manager port above 32) is
    // written back all round, so wizard, page and record agree. All of them
    // are taken over first: writing back after the first would carry the
    // wizard's old values of the others into the page.
    if (WerteUebernehmen() && mVerbunden) {
        // Example: the wizard's manager port is 40 and the page cut it to 32. The take-over sets
        // 32 and returns true, UiUpdate writes 32 back and calls this method again, and there
        // nothing differs, so the page is drawn. The return keeps it from being drawn twice.
        UiUpdate();
        return;
    }

    // Row labels for pages 1 to 10. Seite indexes them from 1, so it must stay within 1..10, which
    // qMin and qMax in the navigation slots keep.
    QLabel* const nummern[10] = {ui.label_1, ui.label_2, ui.label_3, ui.label_4, ui.label_5,
                                 ui.label_6, ui.label_7, ui.label_8, ui.label_9, ui.label_10};
    for (QLabel* l : nummern)
        l->setEnabled(false);
    // Every page widget is disabled first; the switch below enables only what belongs to the
    // current page.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.textLabelKonfigCOM, ui.spinBoxKonfigCOM, ui.labelTextManagerVirtual, ui.labelTextManagerVirtual2,
             ui.labelTextManagerVirtual22, ui.pushButtonInstallationsbeispiele2, ui.pushButtonGeraeteManager1,
             ui.checkBoxVirtuellerComPortEinrichten, ui.pushButtonInstallationsbeispiele1,
             ui.textLabelVirtuellerPortVykProgramm, ui.spinBoxVirtuellerPortVykProgramm, ui.labelTextProgrammVirtual,
             ui.labelTextProgrammVirtual2, ui.labelTextProgrammVirtual22, ui.pushButtonInstallationsbeispiele3,
             ui.pushButtonGeraeteManager2, ui.labelInstallCom0Com, ui.pushButtonVirtuellerPortInstallieren,
             ui.checkBoxVykHardwareWindowsXP, ui.labelPort1, ui.labelPort2, ui.comboBoxPort1, ui.comboBoxPort2,
             ui.pushButtonInstallationsbeispiele5, ui.labelEinstellenDATDatei, ui.pushButtonDATDateiAuswaehlen,
             ui.pushButtonDATDateiImportieren, ui.labelEinstellenZelmDatei, ui.pushButtonZELMDateiAuswaehlen,
             ui.pushButtonZELMDateiImportieren, ui.checkBoxAutostartVykProgramm, ui.checkBoxAutostartVykZelm,
             ui.pushButtonFertig})
        w->setEnabled(false);
    ui.labelTextManagerVirtual->setText(ui.checkBoxVirtuellerComPortEinrichten->isChecked() ? E1() : E2());
    ui.labelTextProgrammVirtual->setText(E1());
    Anzeigefarbe::Text(ui.labelTextManagerVirtual, Qt::darkGray);
    Anzeigefarbe::Text(ui.labelTextProgrammVirtual, Qt::darkGray);

    for (QPushButton* b : {ui.pushButtonVirtuellerPortInstallieren, ui.pushButtonGeraeteManager1,
                           ui.pushButtonGeraeteManager2, ui.pushButtonInstallationsbeispiele1,
                           ui.pushButtonInstallationsbeispiele2, ui.pushButtonInstallationsbeispiele3,
                           ui.pushButtonInstallationsbeispiele5})
        Knopffarbe(b, Neutral, Qt::darkGray);

    // The navigation stands in the row of the current page.
    QLabel* nummer = nummern[Seite - 1];
    // The label's y plus its parent's y, less 5, because the row label sits inside a parent that
    // is itself placed in the dialog; the buttons then line up with that row.
    const int y = nummer->y() - 5 + nummer->parentWidget()->y();
    ui.pushButtonZurueck->move(ui.pushButtonZurueck->x(), y);
    ui.pushButtonVor->move(ui.pushButtonVor->x(), y);

    nummer->setEnabled(true);
    auto frei = [](std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets)
            w->setEnabled(true);
    };
    // Enabled help buttons turn magenta; the others keep the neutral grey set above.
    auto aktiv = [](std::initializer_list<QPushButton*> knoepfe) {
        for (QPushButton* b : knoepfe) {
            b->setEnabled(true);
            Knopffarbe(b, Qt::magenta, Qt::black);
        }
    };
    switch (Seite) {
    case 1:
        frei({ui.textLabelKonfigCOM, ui.spinBoxKonfigCOM, ui.labelTextManagerVirtual, ui.labelTextManagerVirtual2,
              ui.labelTextManagerVirtual22});
        Anzeigefarbe::Text(ui.labelTextManagerVirtual, Qt::red);
        aktiv({ui.pushButtonInstallationsbeispiele2, ui.pushButtonGeraeteManager1});
        break;
    case 2:
        frei({ui.checkBoxVirtuellerComPortEinrichten});
        aktiv({ui.pushButtonInstallationsbeispiele1});
        break;
    case 3:
        frei({ui.textLabelVirtuellerPortVykProgramm, ui.spinBoxVirtuellerPortVykProgramm, ui.labelTextProgrammVirtual,
              ui.labelTextProgrammVirtual2, ui.labelTextProgrammVirtual22});
        Anzeigefarbe::Text(ui.labelTextProgrammVirtual, Qt::red);
        aktiv({ui.pushButtonInstallationsbeispiele3, ui.pushButtonGeraeteManager2});
        break;
    case 4:
        frei({ui.labelInstallCom0Com, ui.pushButtonVirtuellerPortInstallieren});
        // The install button gets dark cyan at once instead of magenta; SlotBlinken then
        // alternates its colours every second while it is enabled.
        Knopffarbe(ui.pushButtonVirtuellerPortInstallieren, Qt::darkCyan, Qt::white);
        aktiv({ui.pushButtonInstallationsbeispiele3});
        break;
    case 5:
        frei({ui.checkBoxVykHardwareWindowsXP, ui.labelPort1, ui.labelPort2, ui.comboBoxPort1, ui.comboBoxPort2});
        aktiv({ui.pushButtonInstallationsbeispiele5});
        break;
    case 6:
        frei({ui.labelEinstellenDATDatei, ui.pushButtonDATDateiAuswaehlen, ui.pushButtonDATDateiImportieren});
        break;
    case 7:
        frei({ui.labelEinstellenZelmDatei, ui.pushButtonZELMDateiAuswaehlen, ui.pushButtonZELMDateiImportieren});
        break;
    case 8:
        frei({ui.checkBoxAutostartVykProgramm});
        break;
    case 9:
        frei({ui.checkBoxAutostartVykZelm});
        break;
    // Only page 10 reaches this branch, given the bounds that Forward and Back keep.
    default:
        frei({ui.pushButtonFertig});
        break;
    }
}

void Vyk_Manager_Install::SlotVor()
{
    // Leaving page 4 needs both ports to open. When they do but the pair was not installed in this
    // run, the operator must answer the first button (Ja) to go on; any other answer stays on the
    // page.
    if (Seite == 4) {
        const bool beide = ComPortSuche::OeffnetSich(ui.spinBoxKonfigCOM->value()) && ComPortSuche::OeffnetSich(ui.spinBoxVirtuellerPortVykProgramm->value());
        if (!beide) {
            Dialoge::Zeigen(this, Dialoge::Kritisch, QStringLiteral("Fehler virtuelle serielle COM-Port Verbindung"),
                            QStringLiteral("Bitte installieren Sie erst die virtuelle Verbindung !"),
                            {QStringLiteral("Ok")});
            // Forward stays off until the page is drawn again or the port watch finds both ports.
            ui.pushButtonVor->setEnabled(false);
            return;
        }
        if (!VirtuellerPortInstalliert) {
            // Ports that open may be a pair installed earlier: the operator knows.
            const int antwort = Dialoge::Zeigen(
                this, Dialoge::Frage,
                QStringLiteral("! Die Installieren der virtuellen Verbindung brauchen Sie nur einmal durchzuführen !   "),
                QStringLiteral("Ist die Virtuelle serielle COM Verbindung bereits installiert ?"),
                {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 0, 0);
            if (antwort != 0)
                return;
        }
    }

    // Example with the virtual-port box off: from page 2, Forward lands on 3, which becomes 6
    // after a hint that the control runs on a separate computer. From page 7 it lands on 8, which
    // becomes 9.
    Seite = qMin(Seite + 1, 10);
    const bool einRechner = ui.checkBoxVirtuellerComPortEinrichten->isChecked();
    if (Seite == 3 && !einRechner) {
        Seite = 6;
        Dialoge::Zeigen(this, Dialoge::Information,
                        QStringLiteral("ACHTUNG : Einstellen der seriellen Schnittstelle am DOS-Computer"),
                        QStringLiteral("Die Vyk-Steuerung soll auf einem separatem DOS-Computer laufen\n\n"
                                       "Bitte stellen Sie die verwendete serielle COM-Schnittstelle\n"
                                       "in der Vyk-Steuerung im Formular OE ein.\n"),
                        {QStringLiteral("Ok")});
    }
    if (Seite == 8 && !einRechner)
        Seite = 9;
    SeiteAnzeigen();
}

void Vyk_Manager_Install::SlotZurueck()
{
    // Leaving page 4 backwards makes the next watch tick stop its timer and reset the install
    // label.
    if (Seite == 4)
        PortPruefungAbbrechen = 1;
    // Mirrors SlotVor's skips: from 6 back to 5 becomes 2, and from 9 back to 8 becomes 7.
    Seite = qMax(Seite - 1, 1);
    const bool einRechner = ui.checkBoxVirtuellerComPortEinrichten->isChecked();
    if (Seite == 5 && !einRechner)
        Seite = 2;
    if (Seite == 8 && !einRechner)
        Seite = 7;
    SeiteAnzeigen();
}

void Vyk_Manager_Install::UiUpdate()
{
    // Without the virtual port, the hardware box and the program autostart cannot stay on. Their
    // signals are blocked so that clearing them does not re-enter this method.
    if (!ui.checkBoxVirtuellerComPortEinrichten->isChecked()) {
        const QSignalBlocker s1(ui.checkBoxVykHardwareWindowsXP);
        const QSignalBlocker s2(ui.checkBoxAutostartVykProgramm);
        ui.checkBoxVykHardwareWindowsXP->setChecked(false);
        ui.checkBoxAutostartVykProgramm->setChecked(false);
    }

    if (Konfiguration* k = mKonfiguration) {
        // The page reacts as if the operator had changed it there.
        Ui::Konfiguration* p = k->ui;
        const int com = ui.spinBoxKonfigCOM->value();
        p->checkBoxVirtuellerComPortEinrichten->setChecked(ui.checkBoxVirtuellerComPortEinrichten->isChecked());
        p->checkBoxVykHardwareWindowsXP->setChecked(ui.checkBoxVykHardwareWindowsXP->isChecked());
        p->spinBoxKonfigCOM->setValue(com);
        // The manager's virtual port and the configuration COM port are one number, so both page
        // spin boxes get it.
        p->spinBoxVirtuellerPortVykManager->setValue(com);
        p->spinBoxVirtuellerPortVykProgramm->setValue(ui.spinBoxVirtuellerPortVykProgramm->value());
        p->checkBoxAutostartVykZelm->setChecked(ui.checkBoxAutostartVykZelm->isChecked());
        p->checkBoxAutostartVykProgramm->setChecked(ui.checkBoxAutostartVykProgramm->isChecked());
        p->comboBoxPort1->setCurrentIndex(ui.comboBoxPort1->currentIndex());
        p->comboBoxPort2->setCurrentIndex(ui.comboBoxPort2->currentIndex());

        // The record's fields follow the wizard's widgets; the checkbox is stored as 1 or 0.
        k->VirtuellerComPortEinrichten = ui.checkBoxVirtuellerComPortEinrichten->isChecked() ? 1 : 0;
        k->ComPort = com;
        k->VirtuellerPortVykProgramm = ui.spinBoxVirtuellerPortVykProgramm->value();
        k->VirtuellerPortVykManager = com;
    }

    // CheckKonfigCOM refreshes the status labels. SeiteAnzeigen then takes the page's values back,
    // since the page may have changed a value on setValue, and redraws.
    CheckKonfigCOM();
    SeiteAnzeigen();
}

void Vyk_Manager_Install::SlotFertig()
{
    // Saves the configuration and emits the layout file and track plan names, decoded as Latin-1.
    // The dialog is accepted even without a configuration page.
    if (mKonfiguration) {
        mKonfiguration->KonfigurationSpeichern();
        emit FensterTitel(QString::fromLatin1(mKonfiguration->DatDatei),
                          QString::fromLatin1(mKonfiguration->ZelmGleisplanDatei));
    }
    accept();
}

// ---------------------------------------------------------------- files

// The file choices are the configuration page's own, called directly: a
// renamed operation no longer compiles instead of doing nothing.
void Vyk_Manager_Install::SlotDATDateiAuswaehlen()
{
    // After the page's own chooser runs, the record's name is shown in both line edits, whether or
    // not a new file was chosen.
    if (!mKonfiguration)
        return;
    mKonfiguration->DATDateiAuswaehlen();
    const QString name = QString::fromLatin1(mKonfiguration->DatDatei);
    ui.lineEditVykDatDatei->setText(name);
    mKonfiguration->ui->lineEditVykDatDatei->setText(name);
}

void Vyk_Manager_Install::SlotZELMDateiAuswaehlen()
{
    if (!mKonfiguration)
        return;
    // The same for the track plan: the record's name is shown in the wizard and on the page.
    mKonfiguration->ZELMDateiAuswaehlen();
    const QString name = QString::fromLatin1(mKonfiguration->ZelmGleisplanDatei);
    ui.lineEditAutostartVykZelmGleisplan->setText(name);
    mKonfiguration->ui->lineEditAutostartVykZelmGleisplan->setText(name);
}

void Vyk_Manager_Install::SlotDATDateiImportieren()
{
    // The import, with its right check, belongs to the status page; without one, the button does
    // nothing.
    if (mStatus)
        mStatus->DATDateImportieren();
}

void Vyk_Manager_Install::SlotZELMDateiImportieren()
{
    if (mStatus)
        mStatus->ZelmDateiImportieren();
}

// ---------------------------------------------------------------- ports

void Vyk_Manager_Install::ComPortsSuchen()
{
    // Refreshes ComVorhanden. ComPortVorhanden searches again on every call, so each answer
    // reflects the ports as they are at that moment.
    ComPortSuche::Suchen(ComVorhanden, -1);
}

bool Vyk_Manager_Install::ComPortVorhanden(int n)
{
    ComPortsSuchen();
    return ComPortSuche::Vorhanden(ComVorhanden, n);
}

void Vyk_Manager_Install::KonfigCOMStatus(int state)
{
    // State 1 shows OK in green; any other value shows NOK in red. The port number comes from the
    // spin box, e.g. "COM3 OK".
    const int n = ui.spinBoxKonfigCOM->value();
    if (state == 1)
        Statusfarbe(ui.textLabeKonfigCOMStatus, QStringLiteral("COM%1 OK").arg(n), Qt::green);
    else
        Statusfarbe(ui.textLabeKonfigCOMStatus, QStringLiteral("COM%1 NOK").arg(n), Qt::red);
}

void Vyk_Manager_Install::VirtuellerPortStatus(int state)
{
    const int n = ui.spinBoxVirtuellerPortVykProgramm->value();
    QLabel* l = ui.textLabelVirtuellerPortVykProgrammStatus;
    // State 2 means the virtual port is not used (box off), 1 means the port opened, and any other
    // value means it failed.
    if (state == 2)
        Statusfarbe(l, QStringLiteral("Nicht verwendet"), Qt::red);
    else if (state == 1)
        Statusfarbe(l, QStringLiteral("COM%1 OK").arg(n), Qt::green);
    else
        Statusfarbe(l, QStringLiteral("COM%1 NOK").arg(n), Qt::red);
}

// Pushes the port numbers to the page, then probes each port by trying to open it: the manager
// port always, the program port only with the virtual-port box on. Finally the page redraws its
// own status.
void Vyk_Manager_Install::CheckKonfigCOM()
{
    if (mKonfiguration) {
        Ui::Konfiguration* p = mKonfiguration->ui;
        p->spinBoxKonfigCOM->setValue(ui.spinBoxKonfigCOM->value());
        p->spinBoxVirtuellerPortVykManager->setValue(ui.spinBoxKonfigCOM->value());
        p->spinBoxVirtuellerPortVykProgramm->setValue(ui.spinBoxVirtuellerPortVykProgramm->value());
    }
    KonfigCOMStatus(ComPortSuche::OeffnetSich(ui.spinBoxKonfigCOM->value()) ? 1 : 0);
    if (ui.checkBoxVirtuellerComPortEinrichten->isChecked())
        VirtuellerPortStatus(ComPortSuche::OeffnetSich(ui.spinBoxVirtuellerPortVykProgramm->value()) ? 1 : 0);
    else
        VirtuellerPortStatus(2);
    if (mKonfiguration)
        mKonfiguration->ComStatusAnzeigen();
}

void Vyk_Manager_Install::PrufeOpenComPorts()
{
    QLabel* label = ui.labelInstallCom0Com;
    // Runs every 500 ms after an install. An abort from Back stops the timer and restores the
    // label.
    if (PortPruefungAbbrechen) {
        TimerPortPruefung->stop();
        Statusfarbe(label, InstallationText(), Neutral, Qt::darkGray);
        return;
    }

    // Each tick swaps the label's colours: odd ticks give a red background, even ticks a white
    // one. Every tenth tick (5 s) starts a round that probes the ports.
    ++PruefTakte;
    if (PruefTakte % 2)
        Statusfarbe(label, label->text(), Qt::red, Qt::white);
    else
        Statusfarbe(label, label->text(), Qt::white, Qt::red);
    if (PruefTakte < 10)
        return;
    PruefTakte = 0;
    ++PruefRunden;

    // Round 36 comes at 36 × 10 × 500 ms = 180 s, matching the label's three minutes. It
    // re-enables Back and shows the error once, while probing continues.
    if (PruefRunden == 36) {
        ui.pushButtonZurueck->setEnabled(true);
        Dialoge::Zeigen(this, Dialoge::Kritisch,
                        QStringLiteral("Fehler Installation der virtuellen COM-Port Verbindung !      "),
                        QStringLiteral("Bitte versuchen Sie andere Schnittstellen noch einmal !"));
    }

    // The flags are cleared each round. With the virtual-port box off, AlleComPortsOK is set
    // without probing the program port.
    ManagerComPortOK = ProgrammComPortOK = AlleComPortsOK = 0;
    if (ComPortSuche::OeffnetSich(ui.spinBoxKonfigCOM->value()))
        ManagerComPortOK = 1;
    if (!ui.checkBoxVirtuellerComPortEinrichten->isChecked()) {
        AlleComPortsOK = 1;
        return;
    }
    if (ComPortSuche::OeffnetSich(ui.spinBoxVirtuellerPortVykProgramm->value()))
        ProgrammComPortOK = 1;
    CheckKonfigCOM();
    if (ManagerComPortOK && ProgrammComPortOK)
        AlleComPortsOK = 1;

    // Success stops the watch, disables the install button and enables Forward. It also marks the
    // pair installed, so SlotVor asks no confirmation.
    if (AlleComPortsOK) {
        Statusfarbe(label, QStringLiteral("Die Installation der virtuellen COM-Port Verbindung ist beendet !"), Qt::green,
                    Qt::darkGray);
        ui.pushButtonVirtuellerPortInstallieren->setEnabled(false);
        ui.pushButtonVor->setEnabled(true);
        TimerPortPruefung->stop();
        CheckKonfigCOM();
        VirtuellerPortInstalliert = 1;
    }
}

// ---------------------------------------------------------------- virtual port pair

QStringList Vyk_Manager_Install::Com0ComBefehle(int programmPort, int managerPort)
{
    // The command list for the pair, with the program port passed first as Befehle takes it.
    return Com0ComWerkzeug::Befehle(programmPort, managerPort);
}

bool Vyk_Manager_Install::Frage(const QString& titel, const QString& text)
{
    // True only when the first button, Ja, is chosen.
    return Dialoge::Zeigen(this, Dialoge::Frage, titel, text, {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1, 1)
           == 0;
}

void Vyk_Manager_Install::VirtuellerPortInstallieren()
{
    // A chain of guards, each ending the install, quietly or after its own dialog: the right, the
    // start confirmation, the virtual-port box, distinct ports, a closed control program and
    // present tool files.
    if (!Hauptfenster::Instanz || !Hauptfenster::Instanz->BedienrechtPruefen(Bedienrechte::ManagerKonfigurationAendern))
        return;
    if (!Frage(QStringLiteral("! Installation der virtuellen COM-Port Verbindung !") + Achtzehn,
               QString::fromUtf8("Diesen Schritt brauchen Sie nur einmal auszuführen !\n"
                                 "Falls bereits virtuelle COM-Port Verbindungen installiert sind,\n"
                                 "werden diese deinstalliert !\n\nMöchten Sie die Installation starten ?")))
        return;

    if (!ui.checkBoxVirtuellerComPortEinrichten->isChecked())
        return;
    const int manager = ui.spinBoxKonfigCOM->value();
    const int programm = ui.spinBoxVirtuellerPortVykProgramm->value();
    if (!Com0ComWerkzeug::PortsVerschieden(this, programm, manager))
        return;
    if (!Frage(QStringLiteral("! ACHTUNG ! Vyk-Programm schliessen !") + Achtzehn,
               QStringLiteral("Ist das Vyk-Programm geschlossen ?")))
        return;
    if (!Com0ComWerkzeug::DateienPruefen(this))
        return;

    // The control-program port is closed and ComAnzeige(false) is emitted before the driver
    // changes any ports.
    if (VykPort)
        VykPort->Close();
    emit ComAnzeige(false);

    const QString vorhanden = QString::fromUtf8(
        "ACHTUNG  : Der COM%1 ist bereits vorhanden !\nSoll, falls es sich um eine bereits installierte Virtuelle "
        "COM-Port Schnittstelle handelt, diese deinstalliert werden ?");
    // A port number already present is reinstalled only after Ja; Nein ends the install before
    // anything runs.
    if (ComPortVorhanden(manager)
        && !Frage(QStringLiteral("Konfiguration Serielle Schnittstelle Vyk-Manager !") + Achtzehn, vorhanden.arg(manager)))
        return;
    if (ComPortVorhanden(programm)
        && !Frage(QStringLiteral("Konfiguration Serielle Schnittstelle Vyk-Programm !") + Achtzehn,
                  vorhanden.arg(programm)))
        return;

    // Both statuses show NOK while the install runs.
    KonfigCOMStatus(0);
    VirtuellerPortStatus(0);
    ui.labelInstallCom0Com->setText(
        QString::fromUtf8("Die Installation der virtuellen COM-Port Verbindung läuft (diese kann bis zu 3 min. dauern) ! "
                          "\nBitte warten Sie und bestätigen ggf. während der Installation des com0com Treibers die "
                          "Eingabeaufforderungen !"));
    ui.pushButtonVirtuellerPortInstallieren->setEnabled(false);
    ui.pushButtonVor->setEnabled(false);
    ui.pushButtonZurueck->setEnabled(false);

    // Resets the watch state: no abort, counters from zero, and the pair not yet installed.
    PortPruefungAbbrechen = 0;
    PruefTakte = 0;
    PruefRunden = 0;
    VirtuellerPortInstalliert = 0;
    // Shows the info window at once, since Seite is 4 and the ports are not yet confirmed.
    SlotCom0ComMessageBox();

    // One process per command, each waited for; the tool's exit code says
    // nothing reliable, the port watch tells whether the pair is there. The
    // window goes on while a command runs, but the watch and the info window
    // start only when the commands are done.
    Com0ComWerkzeug::AlleAusfuehren(this, mKonfiguration, Com0ComBefehle(programm, manager));
    // Only after all commands have run: the watch every 500 ms, the info window shown again every
    // 2 s, and its closer checked every 500 ms.
    TimerPortPruefung->start(500);
    TimerCom0ComMessageBox->start(2000);
    TimerCom0ComMessageBoxFertig->start(500);
}

void Vyk_Manager_Install::Com0ComFensterSchliessen()
{
    // Closes and deletes the info window and clears the pointer, so the next show creates a fresh
    // one.
    if (pCom0ComFenster) {
        pCom0ComFenster->close();
        delete pCom0ComFenster;
        pCom0ComFenster = nullptr;
    }
}

void Vyk_Manager_Install::SlotCom0ComMessageBox()
{
    // Outside page 4 it does nothing, and with both flags set it stops its timer. Otherwise it
    // creates the info window once, on top and application-modal, and shows it again at its place.
    if (Seite != 4)
        return;
    if (ManagerComPortOK && AlleComPortsOK) {
        TimerCom0ComMessageBox->stop();
        return;
    }
    if (!pCom0ComFenster) {
        pCom0ComFenster = new Vyk_Manager_Install_Com0Com(nullptr);
        pCom0ComFenster->setWindowFlags(pCom0ComFenster->windowFlags() | Qt::WindowStaysOnTopHint);
    }
    pCom0ComFenster->move(5, 27);
    pCom0ComFenster->setWindowModality(Qt::ApplicationModal);
    pCom0ComFenster->show();
    if (ManagerComPortOK && AlleComPortsOK) {
        Com0ComFensterSchliessen();
        TimerCom0ComMessageBox->stop();
        TimerCom0ComMessageBoxFertig->stop();
    }
}

void Vyk_Manager_Install::SlotCom0ComMessageBoxFertig()
{
    // Keeps the info window while page 4 is shown and the ports are unconfirmed. Leaving the page,
    // or confirmed ports, stop both info timers and close the window.
    const bool bestaetigt = ManagerComPortOK && AlleComPortsOK;
    if (Seite == 4 && !bestaetigt)
        return;
    TimerCom0ComMessageBox->stop();
    TimerCom0ComMessageBoxFertig->stop();
    Com0ComFensterSchliessen();
}

// ---------------------------------------------------------------- help

void Vyk_Manager_Install::BeispieleZeigen(bool beispiel1, bool beispiel2, bool beispiel3)
{
    // A modal intro dialog on the stack with the three example flags passed through; each help
    // button chooses its own subset.
    Vyk_Manager_Intro intro(nullptr, beispiel1, beispiel2, beispiel3);
    Dialoge::Ausfuehren(&intro);
}

void Vyk_Manager_Install::SlotInstallationsbeispiele()
{
    BeispieleZeigen(true, true, true);
}

void Vyk_Manager_Install::SlotInstallationsbeispiele2()
{
    BeispieleZeigen(false, true, false);
}

void Vyk_Manager_Install::SlotInstallationsbeispiele23()
{
    BeispieleZeigen(false, true, true);
}

void Vyk_Manager_Install::SlotBlinken()
{
    // Disabled buttons turn neutral. Enabled ones alternate between cyan with black text and dark
    // cyan with white text each second.
    BlinkZustand = BlinkZustand ? 0 : 1;
    for (QPushButton* b : {ui.pushButtonVor, ui.pushButtonVirtuellerPortInstallieren}) {
        if (!b->isEnabled())
            Knopffarbe(b, Neutral, Qt::darkGray);
        else if (BlinkZustand)
            Knopffarbe(b, Qt::cyan, Qt::black);
        else
            Knopffarbe(b, Qt::darkCyan, Qt::white);
    }
}

void Vyk_Manager_Install::SlotGeraeteManager()
{
    // The same title and text serve both boxes: the first before the device manager starts, the
    // second while it runs.
    const QString titel = QString::fromUtf8("Freie COM-Schnittstelle im Windows Gerätemanager suchen");
    const QString text = QString::fromUtf8(
        "Im Windows Gerätemanager, können Sie unter <Anschlüsse (COM und LPT)> nachsehen, \n"
        "welche COM-Schnittstellen in Ihrem Computer eingebaut sind.\n"
        "\n"
        "Möchten Sie eine virtuelle serielle COM-Verbindung,\n"
        "wie im Installationsbeispiel 2 und 3 einrichten, müssen Sie unter \n"
        "<Anschlüsse (COM und LPT)> zwei freie unbenutzte COM-Schnittstellen\n"
        "heraussuchen.\n"
        "\n"
        "Falls Sie nachsehen ob bereits virtuelle COM-Verbindungen installiert sind,\n"
        "finden Sie diese im Windows Gerätemanager unter <com0com - seriel port emulators>.\n"
        "\n");
    Dialoge::Zeigen(this, Dialoge::Information, titel, text, {QString::fromUtf8("Weiter zum Windows Gerätemanager !")});

#ifdef Q_OS_WIN
    // On Windows only, the device manager is started through cmd /C. If it fails to start or has
    // already ended, the method returns. Otherwise the box is shown again, and Prozesse::Abwarten
    // is called with the process.
    QProcess prozess;
    prozess.setProgram(QStringLiteral("cmd"));
    prozess.setArguments({QStringLiteral("/C"), QStringLiteral("devmgmt.msc")});
    if (!Prozesse::StartenVerbunden(prozess) || prozess.state() == QProcess::NotRunning)
        return;
    Dialoge::Zeigen(this, Dialoge::Information, titel, text, {QStringLiteral("Ok")});
    Prozesse::Abwarten(prozess, this);
#endif
}
