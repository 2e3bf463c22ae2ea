/*
 * Runs the editor page for a layout's side data: the job and route description tables, the phone
 * key tables with their status logic, the turntable configuration with its test panel, and the
 * MQTT settings. Each page is filled from its record while its change signals are unconnected or
 * blocked, so filling never writes back. Edits flow from the widgets into the record. From there
 * they reach the file by a button or, for the turntable, by a single-shot timer once the edits
 * settle. File names follow the layout name given through the two callbacks; description tables go
 * back under the name they were read under.
 */
#include "AnlageDaten.h"

#include "BeschreibungsDelegate.h"
#include "KSRSeite.h"
#include "dateien/BeschreibungsDatei.h"
#include "dateien/KSRKonfigurationsDatei.h"
#include "dateien/TastenFarben.h"

#include "files/TextDatei.h"
#include "state/VykDaten.h"
#include "turntable/KSRStadeMaschine.h"
#include "turntable/KSRVerbindung.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int AnzahlLogiken = ZelmMobilTaste::AnzahlLogiken;
constexpr int SpalteLogik = 5; // first column of status-logic entry 1

// Finds the publish check box of a group and column by object name, such as checkBox<group
// name>_3. A missing box gives null.
QCheckBox* PublishBox(const QWidget* seite, int gruppe, int spalte)
{
    return seite->findChild<QCheckBox*>(QStringLiteral("checkBox%1_%2")
                                            .arg(QLatin1String(MQTTEinstellungen::GruppenName(gruppe)))
                                            .arg(spalte));
}

// Printable Latin-1 without ";": what a field of the key tables and of the
// MQTT file can carry (the files end a value at ";" and hold one byte per
// character).
QValidator* TextPruefer(QObject* parent)
{
    // The trailing '*' makes an empty text acceptable too.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\x{0020}-\\x{003A}\\x{003C}-\\x{007E}\\x{00A0}-\\x{00FF}]*")), parent);
}

// The turntable texts: the file ends a text at white space and a value at
// ';', so neither may be typed.
QValidator* KSRTextPruefer(QObject* parent)
{
    // Same ranges as TextPruefer, but without the space (0x20) and the non-breaking space (0xA0).
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\x{0021}-\\x{003A}\\x{003C}-\\x{007E}\\x{00A1}-\\x{00FF}]*")), parent);
}

constexpr int KSRSpalten = 5;

// Column c of the track grid maps, in header order, to one per-track array of the record; c must
// be 0..4.
qint32* KSRSpalte(KSRKonfiguration& k, int c)
{
    qint32* const spalten[KSRSpalten] = {k.GleisSpalteBl, k.GleisSpalteFstr, k.GleisSpalteQSch, k.GleisSpalteBlTa,
                                         k.GleisSpalteRel};
    return spalten[c];
}

} // namespace

// The turntable file name starts as the fallback name and is replaced whenever the callback
// supplies one.
AnlageDaten::AnlageDaten(QWidget* parent, std::function<bool(QByteArray&)> konfigDatDatei,
                         std::function<bool(QByteArray&)> ksrDatei)
    : QWidget(parent),
      Tastentabellen(ZelmMobil.Tabellen),
      ZelmMobilIntervall(ZelmMobil.Intervall),
      mKSRDateiQuelle(std::move(ksrDatei)),
      mKSRDatei(KSRKonfigurationsDatei::AlterName)
{
    // The names object holds the layout data callback, and the MQTT settings keep a pointer to it.
    Namen.Quelle = std::move(konfigDatDatei);
    MQTTDaten.Namen = &Namen;

    ui.setupUi(this);
    // The turntable page wraps the generated widgets, so it is built only after setupUi.
    mKSRSeite = std::make_unique<KSRSeite>(ui);

    // Descriptions: row r is number r + 1.
    QTableWidget* fa = ui.tableFahrauftragBeschreibungen;
    fa->setRowCount(BeschreibungsDatei::AnzahlNummern);
    fa->setHorizontalHeaderLabels({QStringLiteral("Kurz"), QStringLiteral("Lang-Beschreibung")});
    fa->setColumnWidth(0, 60);
    fa->setColumnWidth(1, 840);
    fa->verticalHeader()->setDefaultSectionSize(20);
    fa->setItemDelegateForColumn(0, new BeschreibungsDelegate(false, fa));
    fa->setItemDelegateForColumn(1, new BeschreibungsDelegate(true, fa));
    connect(ui.pushButtonFahrauftragBeschreibungenSpeichern, &QPushButton::clicked, this,
            &AnlageDaten::on_pushButtonFahrauftragBeschreibungen_clicked);

    QTableWidget* ro = ui.tableRouteBeschreibungen;
    ro->setRowCount(BeschreibungsDatei::AnzahlNummern);
    ro->setHorizontalHeaderLabels({QStringLiteral("Lang-Beschreibung")});
    ro->setColumnWidth(0, 900);
    ro->verticalHeader()->setDefaultSectionSize(20);
    ro->setItemDelegateForColumn(0, new BeschreibungsDelegate(true, ro));
    connect(ui.pushButtonRouteBeschreibungenSpeichern, &QPushButton::clicked, this,
            &AnlageDaten::on_pushButtonRouteBeschreibungen_clicked);

    // Key grid.
    QStringList koepfe = {QStringLiteral("Beschreibung"), QStringLiteral("Text-Zeile 1"),
                          QStringLiteral("Text-Zeile 2"), QStringLiteral("TB.Typ"), QStringLiteral("TB.Syntax")};
    // Six columns per status logic follow the five fixed ones, matching SpalteLogik + 6 * (n - 1)
    // below.
    for (int n = 1; n <= AnzahlLogiken; ++n)
        koepfe << QStringLiteral("SL%1.1").arg(n) << QStringLiteral("SL%1.2.1").arg(n)
               << QStringLiteral("SL%1.2.2").arg(n) << QStringLiteral("SL%1.3").arg(n)
               << QStringLiteral("SL%1 Farbe EIN").arg(n) << QStringLiteral("SL%1 Farbe AUS").arg(n);
    QTableWidget* g = ui.tableZelmMobilTastenListe;
    g->setHorizontalHeaderLabels(koepfe);
    const int breiten[] = {85, 65, 65, 45, 100};
    for (int c = 0; c < 5; ++c)
        g->setColumnWidth(c, breiten[c]);
    for (int c = SpalteLogik; c < g->columnCount(); ++c)
        g->setColumnWidth(c, (c - SpalteLogik) % 6 < 4 ? 50 : 75);
    g->verticalHeader()->setDefaultSectionSize(18);
    // A click loads the clicked row into the key editor.
    connect(g, &QTableWidget::cellClicked, this, [this](int zeile, int spalte) {
        on_tableZelmMobilTastenListe_clicked(zeile, spalte, Qt::LeftButton, QPoint());
    });

    // Key editor: colour lists, and texts the file format can carry.
    for (int n = 1; n <= AnzahlLogiken; ++n)
        for (QComboBox* c : {FarbeEinCombo(n), FarbeAusCombo(n)})
            for (int i = 0; i < TastenFarben::Anzahl; ++i)
                c->addItem(TastenFarben::ComboName(i));
    for (QLineEdit* e : {ui.lineEdit_Beschreibung, ui.lineEdit_TextZeile1, ui.lineEdit_TextZeile2,
                         ui.lineEdit_VykAktionsBefehl})
        e->setValidator(TextPruefer(e));

    // Turntable: the record onto its pages, then the pages' changes are
    // connected, so the filling writes nothing.
    QTableWidget* gleise = ui.tableDrehscheibeGleiseKonfig;
    gleise->setHorizontalHeaderLabels(
        {QStringLiteral("Bl."), QStringLiteral("Fstr."), QStringLiteral("Q-Sch."), QStringLiteral("Bl-Ta"),
         QStringLiteral("Rel.")});
    const int ksrBreiten[KSRSpalten] = {33, 33, 37, 33, 33};
    for (int c = 0; c < KSRSpalten; ++c)
        gleise->setColumnWidth(c, ksrBreiten[c]);
    gleise->verticalHeader()->setDefaultSectionSize(18);
    for (QLineEdit* e : {ui.lineEditTextB1, ui.lineEditTextB2})
        e->setValidator(KSRTextPruefer(e));
    // Check boxes are looked up by name for tracks 1..AnzahlAbgaenge, so mKSRFreigabe is indexed
    // from 1.
    for (int n = 1; n <= KSRKonfiguration::AnzahlAbgaenge; ++n)
        mKSRFreigabe[n] = findChild<QCheckBox*>(QStringLiteral("KSQ_Gleisfreigabe%1").arg(n));
    // A held arrow or a typed number changes a page many times a second: the
    // record follows each change, the file the settled value.
    mKSRSchreibTimer.setSingleShot(true);
    mKSRSchreibTimer.setInterval(KSRSchreibVerzoegerung);
    connect(&mKSRSchreibTimer, &QTimer::timeout, this, &AnlageDaten::KSRAenderungSchreiben);
    // Read before the change signals below are connected, so filling the pages queues no write.
    KSRKonfigurationLesen();
    ui.textLabeKonfigKSRCOM->setText(QStringLiteral("COM ???"));
    // Every turntable widget feeds the same handler, which copies the whole page into the record.
    for (QSpinBox* s : {ui.VykTastennummer_Buehne, ui.spinBox_DrehscheibeNr, ui.spinBoxKonfigKSRCOM, ui.spinBox_Block,
                        ui.spinBox_RichtungStartP, ui.spinBox_RichtungStartM, ui.spinBox_SchalterKehr})
        connect(s, &QSpinBox::valueChanged, this, &AnlageDaten::KSRuebernehmen);
    connect(ui.comboBox_DrehscheibeTyp, &QComboBox::currentIndexChanged, this, &AnlageDaten::KSRuebernehmen);
    for (QCheckBox* c : {ui.checkBox_SteuertastenAnzeigen, ui.checkBox_BuehnentastenAnzeigen,
                         ui.checkBox_DrehbuehneAusblendenPol, ui.checkBox_BuehneLeerAuffahrtHaeuschen,
                         ui.checkBox_AbgangsGleiseAusblendenPol, ui.checkBox_AbgangsGleiseAusblendenKreis})
        connect(c, &QCheckBox::stateChanged, this, &AnlageDaten::KSRuebernehmen);
    for (int n = 1; n <= KSRKonfiguration::AnzahlAbgaenge; ++n)
        connect(mKSRFreigabe[n], &QCheckBox::stateChanged, this, &AnlageDaten::KSRuebernehmen);
    for (QLineEdit* e : {ui.lineEditTextB1, ui.lineEditTextB2})
        connect(e, &QLineEdit::textChanged, this, &AnlageDaten::KSRuebernehmen);
    connect(gleise, &QTableWidget::itemChanged, this, &AnlageDaten::KSRuebernehmen);
    // The mode buttons only enable or disable the parameter and test groups; they do not touch the
    // record.
    for (QRadioButton* r : {ui.radioButton_ModusAutomatik, ui.radioButton_ModusTest})
        connect(r, &QRadioButton::clicked, this, &AnlageDaten::on_ValueChangeKSRModus);

    // Key tables 1..4, then the grid shows phone 1.
    ZelmMobil.AllesLesen(&Namen);
    // Set before its signal is connected; the grid is then filled once by hand.
    ui.spinBox_ZelmMobilIndex->setValue(1);
    connect(ui.spinBox_ZelmMobilIndex, &QSpinBox::valueChanged, this, &AnlageDaten::tableZelmMobilUpdate);
    connect(ui.spinBoxStatusUpdate_2, &QSpinBox::valueChanged, this, &AnlageDaten::TimerZelmMobilUpdate);
    tableZelmMobilUpdate();

    // MQTT settings: filled before their signals are connected, so filling
    // writes nothing back.
    MQTTDaten.Lesen();
    MQTTDatenInsFormular();
    connect(ui.checkBoxMQTTAktivieren, &QCheckBox::stateChanged, this, &AnlageDaten::SlotMQTTUpdate);
    connect(ui.spinBox_MQTT_UpdateTime, &QSpinBox::valueChanged, this, &AnlageDaten::SlotMQTTUpdate);
    for (QLineEdit* e : {ui.lineEdit_MQTTBroker, ui.lineEdit_MQTTPort, ui.lineEdit_MQTTUsername,
                         ui.lineEdit_MQTTPassword}) {
        // A ";" would end the value in the file: a password read back cut
        // makes the broker refuse the login after the next start.
        e->setValidator(TextPruefer(e));
        connect(e, &QLineEdit::textEdited, this, &AnlageDaten::SlotMQTTUpdate);
    }
    for (int gruppe = 0; gruppe < MQTTEinstellungen::AnzahlGruppen; ++gruppe)
        for (int c = 0; c < MQTTEinstellungen::AnzahlSpalten; ++c)
            connect(PublishBox(ui.MQTTIoT, gruppe, c), &QCheckBox::stateChanged, this, &AnlageDaten::SlotMQTTUpdate);
    connect(ui.pushButtonMQTTDatenSpeichern1, &QPushButton::clicked, this, &AnlageDaten::SlotMQTTSichern);

    // The interval starts at the service default rather than at the spin box's value, until the
    // box changes.
    ZelmMobilIntervall = ZelmMobilTastenDienste::StandardIntervall;
}

AnlageDaten::~AnlageDaten()
{
    // A change typed just before the end still reaches the file.
    KSRAenderungSchreiben();
}

// Takes the current turntable file name once more and drops the callback, so later reads and
// writes keep using that name.
void AnlageDaten::KonfigurationLoesen()
{
    Namen.QuelleLoesen();
    KSRDateiName();
    mKSRDateiQuelle = nullptr;
}

// ---- turntable pages

QByteArray AnlageDaten::KSRDateiName()
{
    // Asks the callback on every call. Without a callback, or when it fails, the last known name
    // is kept.
    QByteArray name;
    if (mKSRDateiQuelle && mKSRDateiQuelle(name))
        mKSRDatei = name;
    return mKSRDatei;
}

void AnlageDaten::KSRKonfigurationLesen()
{
    // A change still waiting goes to the file it was made for first.
    KSRAenderungSchreiben();
    // The record is replaced first, and the pages are refilled from it below.
    KSRKonfigurationsDatei::Lesen(KSRDateiName(), KSRDaten);
    // After another file was chosen the pages must show that file: their
    // old values would otherwise be written into it with the next change.
    const QList<QWidget*> seiten = ui.tab_2->findChildren<QWidget*>() + ui.Seite->findChildren<QWidget*>();
    // One blocker per widget of both turntable pages plus the COM spin box; all of them release
    // when the vector is destroyed at the end.
    std::vector<std::unique_ptr<QSignalBlocker>> sperren;
    for (QWidget* w : seiten)
        sperren.push_back(std::make_unique<QSignalBlocker>(w));
    sperren.push_back(std::make_unique<QSignalBlocker>(ui.spinBoxKonfigKSRCOM));
    KSRInsFormular();
}

void AnlageDaten::KSRInsFormular()
{
    const KSRKonfiguration& k = KSRDaten;
    // The COM port is only copied back by KSRuebernehmen and the save button, not by
    // KSRDatenAusFormular.
    ui.spinBoxKonfigKSRCOM->setValue(k.ComPort);
    ui.spinBox_Block->setValue(k.Block);
    ui.spinBox_RichtungStartP->setValue(k.RichtungStartP);
    ui.spinBox_RichtungStartM->setValue(k.RichtungStartM);
    ui.checkBox_SteuertastenAnzeigen->setChecked(k.SteuertastenAnzeigen != 0);
    ui.checkBox_BuehnentastenAnzeigen->setChecked(k.BuehnentastenAnzeigen != 0);
    ui.VykTastennummer_Buehne->setValue(k.TastennummerBuehne);
    ui.spinBox_SchalterKehr->setValue(k.SchalterKehr);
    ui.lineEditTextB1->setText(QString::fromLatin1(k.TextB1));
    ui.lineEditTextB2->setText(QString::fromLatin1(k.TextB2));
    ui.checkBox_DrehbuehneAusblendenPol->setChecked(k.DrehbuehneAusblendenPol != 0);
    ui.checkBox_BuehneLeerAuffahrtHaeuschen->setChecked(k.BuehneLeerAuffahrtHaeuschen != 0);
    for (int n = 1; n <= KSRKonfiguration::AnzahlAbgaenge; ++n)
        mKSRFreigabe[n]->setChecked(k.Gleisfreigabe[n] != 0);
    ui.checkBox_AbgangsGleiseAusblendenPol->setChecked(k.AbgangsGleiseAusblendenPol != 0);
    ui.checkBox_AbgangsGleiseAusblendenKreis->setChecked(k.AbgangsGleiseAusblendenKreis != 0);
    // Grid row n - 1 holds track n; index 0 of each column array is never shown.
    for (int c = 0; c < KSRSpalten; ++c) {
        const qint32* spalte = KSRSpalte(KSRDaten, c);
        for (int n = 1; n <= KSRKonfiguration::AnzahlAbgaenge; ++n)
            ZelleSetzen(ui.tableDrehscheibeGleiseKonfig, n - 1, c, QString::number(spalte[n]));
    }
}

void AnlageDaten::KSRDatenAusFormular()
{
    KSRKonfiguration& k = KSRDaten;
    k.Block = ui.spinBox_Block->value();
    k.RichtungStartP = ui.spinBox_RichtungStartP->value();
    k.RichtungStartM = ui.spinBox_RichtungStartM->value();
    k.TastennummerBuehne = ui.VykTastennummer_Buehne->value();
    k.SchalterKehr = ui.spinBox_SchalterKehr->value();
    k.SteuertastenAnzeigen = ui.checkBox_SteuertastenAnzeigen->isChecked() ? 1 : 0;
    k.BuehnentastenAnzeigen = ui.checkBox_BuehnentastenAnzeigen->isChecked() ? 1 : 0;
    k.DrehbuehneAusblendenPol = ui.checkBox_DrehbuehneAusblendenPol->isChecked() ? 1 : 0;
    k.BuehneLeerAuffahrtHaeuschen = ui.checkBox_BuehneLeerAuffahrtHaeuschen->isChecked() ? 1 : 0;
    k.AbgangsGleiseAusblendenPol = ui.checkBox_AbgangsGleiseAusblendenPol->isChecked() ? 1 : 0;
    k.AbgangsGleiseAusblendenKreis = ui.checkBox_AbgangsGleiseAusblendenKreis->isChecked() ? 1 : 0;
    for (int n = 1; n <= KSRKonfiguration::AnzahlAbgaenge; ++n)
        k.Gleisfreigabe[n] = mKSRFreigabe[n]->isChecked() ? 1 : 0;
    auto text = [](const QLineEdit* e, char (&ziel)[KSRKonfiguration::TextGroesse]) {
        // Cut to one byte less than the field, so the zero-filled field always ends in 0.
        // Characters outside Latin-1 become '?'.
        const QByteArray t = e->text().toLatin1().left(KSRKonfiguration::TextGroesse - 1);
        std::memset(ziel, 0, sizeof ziel);
        std::memcpy(ziel, t.constData(), size_t(t.size()));
    };
    text(ui.lineEditTextB1, k.TextB1);
    text(ui.lineEditTextB2, k.TextB2);
    for (int c = 0; c < KSRSpalten; ++c) {
        qint32* spalte = KSRSpalte(k, c);
        for (int n = 1; n <= KSRKonfiguration::AnzahlAbgaenge; ++n) {
            const QTableWidgetItem* it = ui.tableDrehscheibeGleiseKonfig->item(n - 1, c);
            // Empty or non-numeric cells become 0.
            spalte[n] = it ? it->text().trimmed().toInt() : 0;
        }
    }
}

void AnlageDaten::on_pushButtonKSR_KonfigurationSpeichern_clicked()
{
    // This write takes whatever was waiting.
    mKSRSchreibTimer.stop();
    // With the pending flag cleared, the timer path cannot write the same data again to the name
    // taken at the first change.
    mKSRAenderung = false;
    KSRDaten.ComPort = ui.spinBoxKonfigKSRCOM->value();
    KSRDatenAusFormular();
    // Written under the current file name, which may differ from the one a pending change was made
    // for.
    KSRKonfigurationsDatei::Schreiben(KSRDateiName(), KSRDaten);
}

void AnlageDaten::KSRuebernehmen()
{
    // The record at once, for the turntable link and the panel server; the
    // file once the pages have been still for a moment.
    KSRDaten.ComPort = ui.spinBoxKonfigKSRCOM->value();
    KSRDatenAusFormular();
    // The file name is fixed at the first change of a burst, so a file switch during the burst
    // still writes to the original file.
    if (!mKSRAenderung) {
        mKSRAenderung = true;
        mKSRAenderungDatei = KSRDateiName();
    }
    // Each change restarts the timer, so the file is written only once KSRSchreibVerzoegerung
    // passes without a change.
    mKSRSchreibTimer.start();
}

// Called by the timer, by the destructor and before another file is read; with nothing pending it
// only stops the timer.
void AnlageDaten::KSRAenderungSchreiben()
{
    mKSRSchreibTimer.stop();
    if (!mKSRAenderung)
        return;
    mKSRAenderung = false;
    KSRKonfigurationsDatei::Schreiben(mKSRAenderungDatei, KSRDaten);
}

// ---- turntable page and test panel

void AnlageDaten::KSRAnbinden(KSRVerbindung* link, KSRStadeMaschine* maschine)
{
    mKSRLink = link;
    mKSRMaschine = maschine;
    // A null link still clears the stored pointers, and only a real link gets the page.
    if (link)
        link->Bedienfeld = mKSRSeite.get();
}

void AnlageDaten::KSRStadeSetzen(int stade)
{
    // Without a connected machine the test buttons do nothing.
    if (mKSRMaschine)
        mKSRMaschine->StadeGedrueckt(stade);
}

void AnlageDaten::on_pushButtonKSR_StadeInit_clicked()
{
    if (mKSRMaschine)
        mKSRMaschine->StadeInitGedrueckt();
}

void AnlageDaten::on_pushButtonKSR_VerbindungAufbauen_clicked()
{
    if (mKSRMaschine)
        mKSRMaschine->VerbindungAufbauenGedrueckt();
}

void AnlageDaten::on_pushButtonKSR_VerbindungUnterbrechen_clicked()
{
    if (mKSRMaschine)
        mKSRMaschine->VerbindungUnterbrechenGedrueckt();
}

void AnlageDaten::on_pushButtonKSR_WerteLesen_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::WerteLesen1);
}

void AnlageDaten::on_pushButtonKSR_WerteSchreiben_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::WerteSchreiben1);
}

void AnlageDaten::on_pushButtonKSR_Start_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::StartDrehen);
}

void AnlageDaten::on_pushButtonKSR_Halt_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::HaltDrehen);
}

void AnlageDaten::on_pushButtonKSR_Notstop_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::Notstop);
}

void AnlageDaten::on_pushButtonKSR_NotstopReset_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::NotstopReset);
}

void AnlageDaten::on_pushButtonKSR_PolaritaetBruecke_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::SetPolaritaet);
}

void AnlageDaten::on_pushButtonKSR_Relais_clicked()
{
    KSRStadeSetzen(KSRStadeMaschine::SetRelais);
}

void AnlageDaten::on_pushButtonKSR_ClearLog_clicked()
{
    ui.listBox_KSRLog->clear();
}

void AnlageDaten::on_ValueChangeKSRModus()
{
    const bool test = ui.radioButton_ModusTest->isChecked();
    ui.groupBox_KSRParameter->setEnabled(test);
    ui.groupBox_KSRTestbetrieb->setEnabled(test);
}

// ---- helpers

QComboBox* AnlageDaten::ArtCombo(int n) const
{
    // Logic n's widgets are looked up by object name on each call.
    return findChild<QComboBox*>(QStringLiteral("comboBox_Status%1LogikTeil21_1").arg(n));
}

QSpinBox* AnlageDaten::NummerSpin(int n) const
{
    return findChild<QSpinBox*>(QStringLiteral("spinBox_Status%1LogikTeil22_1").arg(n));
}

QComboBox* AnlageDaten::ZustandCombo(int n) const
{
    return findChild<QComboBox*>(QStringLiteral("comboBox_Status%1LogikTeil3_1").arg(n));
}

QComboBox* AnlageDaten::FarbeEinCombo(int n) const
{
    return findChild<QComboBox*>(QStringLiteral("farbe_Status%1_EIN").arg(n));
}

QComboBox* AnlageDaten::FarbeAusCombo(int n) const
{
    return findChild<QComboBox*>(QStringLiteral("farbe_Status%1_AUS").arg(n));
}

QLineEdit* AnlageDaten::SL1Feld(int n) const
{
    return findChild<QLineEdit*>(QStringLiteral("lineEdit_Status%1LogikTeil1_1").arg(n));
}

void AnlageDaten::ZelleSetzen(QTableWidget* t, int zeile, int spalte, const QString& text)
{
    // An existing item is reused, keeping its other settings; an empty cell gets a new item, which
    // the table owns.
    if (QTableWidgetItem* it = t->item(zeile, spalte))
        it->setText(text);
    else
        t->setItem(zeile, spalte, new QTableWidgetItem(text));
}

void AnlageDaten::AnlagenWechselPruefen()
{
    // Refreshes the key grid when the key tables report a layout change.
    if (ZelmMobil.AnlagenWechsel())
        tableZelmMobilUpdate();
    if (MQTTDaten.AnlagenWechsel()) {
        // The page mirrors the new record; its change signals must not copy
        // it back half filled.
        const QList<QWidget*> seite = ui.MQTTIoT->findChildren<QWidget*>();
        std::vector<std::unique_ptr<QSignalBlocker>> sperren;
        for (QWidget* w : seite)
            sperren.push_back(std::make_unique<QSignalBlocker>(w));
        MQTTDatenInsFormular();
    }
}

// ---- key-table page

void AnlageDaten::FarbeInCombo(int tabelle, int taste, int spalte, QComboBox* combo)
{
    const ZelmMobilTaste* k = ZelmMobil.Taste(tabelle, taste);
    if (!k)
        return;
    const int rest = spalte % 6;
    // Only a colour column of a logic block lies at position 3 or 4 modulo 6 within columns 9..52
    // and gets the stored colour; column 9 is logic 1's EIN colour. Any other column shows
    // transparent.
    if (spalte >= 9 && spalte <= 52 && (rest == 3 || rest == 4))
        combo->setCurrentIndex(ZelmMobil.StatusFarbe(tabelle, taste, spalte));
    else
        combo->setCurrentIndex(TastenFarben::Transparent);
}

void AnlageDaten::FarbeInTabelle(int tabelle, int taste, int spalte, int farbe)
{
    if (!ZelmMobil.Taste(tabelle, taste))
        return;
    // The grid shows the colour's table text, not its index.
    ZelleSetzen(ui.tableZelmMobilTastenListe, taste, spalte, TastenFarben::TabellenText(farbe));
}

void AnlageDaten::tableZelmMobilUpdate()
{
    const int t = ui.spinBox_ZelmMobilIndex->value();
    QTableWidget* g = ui.tableZelmMobilTastenListe;
    g->clearSelection();

    // The phone's throttle is shown for any phone number. The names stay empty when the record is
    // missing or not in use.
    const int f = ZelmMobil.ZelmMobilFahrregler(t);
    FahrreglerEintrag* e = VykDatenInstanz ? VykDatenInstanz->FahrreglerHolen(f) : nullptr;
    ui.spinBox_FR->setValue(f);
    ui.lineEdit_FR_Lokname->setText(e ? e->Lokname() : QString());
    ui.lineEdit_FR_Zugname->setText(e ? e->Zugname() : QString());

    // Only phones 1..4 have key tables to show.
    if (t < 1 || t > 4)
        return;
    // Painting is paused while every cell is set and resumed once at the end.
    g->setUpdatesEnabled(false);
    for (int r = 0; r < ZelmMobilTastenTabelle::AnzahlTasten; ++r) {
        const ZelmMobilTaste& k = Tastentabellen[t].Tasten[r];
        ZelleSetzen(g, r, 0, QString::fromLatin1(k.Beschreibung));
        ZelleSetzen(g, r, 1, QString::fromLatin1(k.TextZeile1));
        ZelleSetzen(g, r, 2, QString::fromLatin1(k.TextZeile2));
        ZelleSetzen(g, r, 3, QString::number(k.TBTyp));
        ZelleSetzen(g, r, 4, QString::fromLatin1(k.TBSyntax));
        for (int n = 0; n < AnzahlLogiken; ++n) {
            const int c = SpalteLogik + 6 * n;
            const int* l = k.StatusLogik[n];
            // Status-logic part 1 always shows as "*****", whatever is stored.
            ZelleSetzen(g, r, c, QStringLiteral("*****"));
            ZelleSetzen(g, r, c + 1, QString::number(l[ZelmMobilTaste::Art]));
            ZelleSetzen(g, r, c + 2, QString::number(l[ZelmMobilTaste::Nummer]));
            ZelleSetzen(g, r, c + 3, QString::number(l[ZelmMobilTaste::Zustand]));
            FarbeInTabelle(t, r, c + 4, l[ZelmMobilTaste::FarbeEin]);
            FarbeInTabelle(t, r, c + 5, l[ZelmMobilTaste::FarbeAus]);
        }
    }
    g->setUpdatesEnabled(true);
}

void AnlageDaten::on_tableZelmMobilTastenListe_clicked(int row, int, int, const QPoint&)
{
    const int t = ui.spinBox_ZelmMobilIndex->value();
    QTableWidget* g = ui.tableZelmMobilTastenListe;
    if (row < 0 || row >= g->rowCount())
        return;
    ui.spinBox_TasterNr->setValue(row + 1);
    // Rows count from 0, so the description is editable only for keys beyond the static ones.
    ui.lineEdit_Beschreibung->setEnabled(row >= ZelmMobilTastenTabelle::StatischeTasten);

    auto text = [g, row](int c) {
        const QTableWidgetItem* it = g->item(row, c);
        return it ? it->text() : QString();
    };
    auto zahl = [&text](int c) { return TextDatei::Zahl(text(c).toLatin1()); };

    ui.lineEdit_Beschreibung->setText(text(0));
    ui.lineEdit_TextZeile1->setText(text(1));
    ui.lineEdit_TextZeile2->setText(text(2));
    ui.VykAktionsBefehlTyp->setCurrentIndex(zahl(3));
    ui.lineEdit_VykAktionsBefehl->setText(text(4));
    for (int n = 1; n <= AnzahlLogiken; ++n) {
        const int c = SpalteLogik + 6 * (n - 1);
        SL1Feld(n)->setText(text(c));
        ArtCombo(n)->setCurrentIndex(zahl(c + 1));
        NummerSpin(n)->setValue(zahl(c + 2));
        ZustandCombo(n)->setCurrentIndex(zahl(c + 3));
        FarbeInCombo(t, row, c + 4, FarbeEinCombo(n));
        FarbeInCombo(t, row, c + 5, FarbeAusCombo(n));
    }
    // mGeladen supplies the fallback values for the apply button.
    if (const ZelmMobilTaste* k = ZelmMobil.Taste(t, row))
        mGeladen = *k;
}

void AnlageDaten::on_pushButtonEingabenFuerTasteLoeschen_clicked()
{
    // The spin box counts from 1, so this is the same test as row >= StatischeTasten in the click
    // handler.
    if (ui.spinBox_TasterNr->value() > ZelmMobilTastenTabelle::StatischeTasten)
        ui.lineEdit_Beschreibung->clear();
    ui.lineEdit_TextZeile1->clear();
    ui.lineEdit_TextZeile2->clear();
    ui.VykAktionsBefehlTyp->setCurrentIndex(0);
    ui.lineEdit_VykAktionsBefehl->clear();
    for (int n = 1; n <= AnzahlLogiken; ++n) {
        SL1Feld(n)->setText(QStringLiteral("*****"));
        ArtCombo(n)->setCurrentIndex(0);
        NummerSpin(n)->setValue(0);
        ZustandCombo(n)->setCurrentIndex(0);
        FarbeEinCombo(n)->setCurrentIndex(TastenFarben::Transparent);
        FarbeAusCombo(n)->setCurrentIndex(TastenFarben::Transparent);
    }
    mGeladen = ZelmMobilTaste();
}

void AnlageDaten::on_pushButtonUebernehmenInTabelle_clicked()
{
    // The spin box counts from 1 and the table rows from 0.
    const int k = ui.spinBox_TasterNr->value() - 1;
    const int t = ui.spinBox_ZelmMobilIndex->value();
    ZelmMobilTaste* taste = ZelmMobil.Taste(t, k);
    if (!taste)
        return;
    QTableWidget* g = ui.tableZelmMobilTastenListe;

    // A combo box that could not show the loaded value keeps that value.
    auto index = [](const QComboBox* c, int gespeichert) {
        return c->currentIndex() < 0 ? gespeichert : c->currentIndex();
    };

    const QString beschreibung = ui.lineEdit_Beschreibung->text();
    ZelleSetzen(g, k, 0, beschreibung);
    // The description is stored whole. The two text lines are cut to TextZeileLaenge bytes, though
    // the grid shows them uncut.
    taste->Beschreibung = beschreibung.toLatin1();
    ZelleSetzen(g, k, 1, ui.lineEdit_TextZeile1->text());
    ZelleSetzen(g, k, 2, ui.lineEdit_TextZeile2->text());
    taste->TextZeile1 = ui.lineEdit_TextZeile1->text().toLatin1().left(ZelmMobilTaste::TextZeileLaenge);
    taste->TextZeile2 = ui.lineEdit_TextZeile2->text().toLatin1().left(ZelmMobilTaste::TextZeileLaenge);
    const int typ = index(ui.VykAktionsBefehlTyp, mGeladen.TBTyp);
    ZelleSetzen(g, k, 3, QString::number(typ));
    ZelleSetzen(g, k, 4, ui.lineEdit_VykAktionsBefehl->text());
    taste->TBTyp = typ;
    taste->TBSyntax = ui.lineEdit_VykAktionsBefehl->text().toLatin1();

    for (int n = 1; n <= AnzahlLogiken; ++n) {
        const int c = SpalteLogik + 6 * (n - 1);
        const int* alt = mGeladen.StatusLogik[n - 1];
        const int art = index(ArtCombo(n), alt[ZelmMobilTaste::Art]);
        // The number comes straight from the spin box, with no fallback.
        const int nummer = NummerSpin(n)->value();
        const int zustand = index(ZustandCombo(n), alt[ZelmMobilTaste::Zustand]);
        const int ein = index(FarbeEinCombo(n), alt[ZelmMobilTaste::FarbeEin]);
        const int aus = index(FarbeAusCombo(n), alt[ZelmMobilTaste::FarbeAus]);
        ZelleSetzen(g, k, c, SL1Feld(n)->text());
        ZelleSetzen(g, k, c + 1, QString::number(art));
        ZelleSetzen(g, k, c + 2, QString::number(nummer));
        ZelleSetzen(g, k, c + 3, QString::number(zustand));
        FarbeInTabelle(t, k, c + 4, ein);
        FarbeInTabelle(t, k, c + 5, aus);
        int* l = taste->StatusLogik[n - 1];
        // Part 1 is stored as 0, whatever the line edit shows.
        l[ZelmMobilTaste::SL1] = 0;
        l[ZelmMobilTaste::Art] = art;
        l[ZelmMobilTaste::Nummer] = nummer;
        l[ZelmMobilTaste::Zustand] = zustand;
        l[ZelmMobilTaste::FarbeEin] = ein;
        l[ZelmMobilTaste::FarbeAus] = aus;
    }
    // Each apply saves the whole table of the phone shown.
    Tastentabellen[t].Speichern();
}

void AnlageDaten::TimerZelmMobilUpdate()
{
    ZelmMobilIntervall = ui.spinBoxStatusUpdate_2->value();
}

// ---- MQTT page

void AnlageDaten::MQTTDatenInsFormular()
{
    // Called only while the page's signals are not yet connected or are blocked.
    const MQTTEinstellungen& m = MQTTDaten;
    ui.checkBoxMQTTAktivieren->setChecked(m.Aktiv);
    ui.spinBox_MQTT_UpdateTime->setValue(m.UpdateZeit);
    ui.lineEdit_MQTTBroker->setText(m.Broker);
    ui.lineEdit_MQTTPort->setText(m.Port);
    ui.lineEdit_MQTTUsername->setText(m.Benutzer);
    ui.lineEdit_MQTTPassword->setText(m.Passwort);
    for (int gruppe = 0; gruppe < MQTTEinstellungen::AnzahlGruppen; ++gruppe)
        for (int c = 0; c < MQTTEinstellungen::AnzahlSpalten; ++c)
            PublishBox(ui.MQTTIoT, gruppe, c)->setChecked(m.PublishFlags[gruppe][c]);
}

void AnlageDaten::SlotMQTTUpdate()
{
    // Copies the whole page into the record on each change. Nothing reaches the file until
    // SlotMQTTSichern.
    MQTTEinstellungen& m = MQTTDaten;
    m.Aktiv = ui.checkBoxMQTTAktivieren->isChecked();
    m.UpdateZeit = ui.spinBox_MQTT_UpdateTime->value();
    m.Broker = ui.lineEdit_MQTTBroker->text();
    m.Port = ui.lineEdit_MQTTPort->text();
    m.Benutzer = ui.lineEdit_MQTTUsername->text();
    m.Passwort = ui.lineEdit_MQTTPassword->text();
    for (int gruppe = 0; gruppe < MQTTEinstellungen::AnzahlGruppen; ++gruppe)
        for (int c = 0; c < MQTTEinstellungen::AnzahlSpalten; ++c)
            m.PublishFlags[gruppe][c] = PublishBox(ui.MQTTIoT, gruppe, c)->isChecked();
}

void AnlageDaten::SlotMQTTSichern()
{
    MQTTDaten.Speichern();
}

void AnlageDaten::on_pushButtonMQTTBrokerVerbindungStarten_clicked()
{
    // Defaults stand in for empty fields only: a short host name such as
    // "mqtt" is a broker of its own.
    QString broker = MQTTDaten.Broker;
    QString port = MQTTDaten.Port;
    QString benutzer = MQTTDaten.Benutzer;
    QString passwort = MQTTDaten.Passwort;
    if (broker.isEmpty())
        broker = QStringLiteral("localhost");
    if (port.isEmpty())
        port = QStringLiteral("1883");
    // A user name or password shorter than two characters is sent as empty.
    if (benutzer.size() < 2)
        benutzer.clear();
    if (passwort.size() < 2)
        passwort.clear();
    // The old connection is always stopped first. A new one starts only when MQTT is enabled, so
    // with it disabled the button only disconnects.
    emit MqttVerbindungStoppen();
    if (MQTTDaten.Aktiv)
        emit MqttVerbindungStarten(broker, port, benutzer, passwort);
}

// ---- description pages

void AnlageDaten::BeschreibungenLesen(QTableWidget* tabelle, int spalte, const QString& endung)
{
    // A pending layout change is taken in first, so the name used below is current.
    AnlagenWechselPruefen();
    // Cleared first: another layout's texts must not stay and be saved under
    // this layout's name.
    for (int r = 0; r < tabelle->rowCount(); ++r)
        if (QTableWidgetItem* it = tabelle->item(r, spalte))
            it->setText(QString());
    const QString name = Namen.Name();
    // Recorded before reading, so that even without a file the texts are saved back under this
    // name.
    mBeschreibungenGelesenUnter.insert(endung, name);
    QMap<int, QByteArray> texte;
    // Without a file the column stays empty.
    if (!BeschreibungsDatei::Lesen(AnlagenName::PfadFuer(name, endung), texte))
        return;
    // Number n goes into row n - 1.
    for (auto it = texte.cbegin(); it != texte.cend(); ++it)
        ZelleSetzen(tabelle, it.key() - 1, spalte, QString::fromLatin1(it.value()));
}

void AnlageDaten::FahrauftragBeschreibungenLesen()
{
    QTableWidget* t = ui.tableFahrauftragBeschreibungen;
    BeschreibungenLesen(t, 1, BeschreibungsDatei::EndungFahrauftrag);
    // Column 0 shows each job's short name from the layout data; a job not found there gets an
    // empty cell.
    for (int r = 0; r < t->rowCount(); ++r) {
        FahrauftragsEintrag* e = VykDatenInstanz ? VykDatenInstanz->DatDatei.FahrauftragSuchen(r + 1) : nullptr;
        if (e)
            ZelleSetzen(t, r, 0, QString::fromLatin1(e->Kurzname));
        else if (QTableWidgetItem* it = t->item(r, 0))
            it->setText(QString());
    }
}

void AnlageDaten::RouteBeschreibungenLesen()
{
    BeschreibungenLesen(ui.tableRouteBeschreibungen, 0, BeschreibungsDatei::EndungRoute);
}

void AnlageDaten::BeschreibungenSpeichern(QTableWidget* tabelle, int spalte, const QString& endung)
{
    QList<QByteArray> texte;
    texte.reserve(tabelle->rowCount());
    for (int r = 0; r < tabelle->rowCount(); ++r) {
        const QTableWidgetItem* it = tabelle->item(r, spalte);
        // A row without an item adds an empty text, so the list always has one entry per row.
        texte.append(it ? BeschreibungsDatei::Bereinigt(it->text()).toLatin1() : QByteArray());
    }
    // Back under the name the texts were read under: the announced name
    // changes with the first frame of a transfer and stays changed when the
    // transfer breaks off, and these texts are not the new layout's.
    const auto gelesen = mBeschreibungenGelesenUnter.constFind(endung);
    // A table never read is saved under the current layout name.
    const QString name = gelesen != mBeschreibungenGelesenUnter.cend() ? *gelesen : Namen.Name();
    BeschreibungsDatei::Schreiben(AnlagenName::PfadFuer(name, endung), texte);
    emit BeschreibungenGespeichert();
}

void AnlageDaten::on_pushButtonFahrauftragBeschreibungen_clicked()
{
    BeschreibungenSpeichern(ui.tableFahrauftragBeschreibungen, 1, BeschreibungsDatei::EndungFahrauftrag);
}

void AnlageDaten::on_pushButtonRouteBeschreibungen_clicked()
{
    BeschreibungenSpeichern(ui.tableRouteBeschreibungen, 0, BeschreibungsDatei::EndungRoute);
}

int AnlageDaten::ZelmMobilAngezeigt() const
{
    return ui.spinBox_ZelmMobilIndex->value();
}

// Shows a throttle's names as given by the caller, with no lookup in the status image.
void AnlageDaten::ZelmMobilFahrreglerAnzeigen(int fahrregler, const QString& lokname, const QString& zugname)
{
    ui.spinBox_FR->setValue(fahrregler);
    ui.lineEdit_FR_Lokname->setText(lokname);
    ui.lineEdit_FR_Zugname->setText(zugname);
}
