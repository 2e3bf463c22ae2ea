#include "AnlageDaten.h"

#include "FensterPruefung.h"
#include "TestUmgebung.h"
#include "platform/Schriften.h"
#include "state/VykDaten.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QMap>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

const QString Daten = QStringLiteral("../Vyk_Daten/");

void FahrauftragLaden(int nummer, const char* kurzname)
{
    FahrauftragsEintrag f;
    f.Nummer = nummer;
    std::strcpy(f.Kurzname, kurzname);
    VykDatenInstanz->DatDatei.Abschnitte.Fahrauftraege.push_back(f);
}

// What a widget puts on screen: a label its text as aligned in it, a check
// or radio button its indicator and text, anything else all of itself.
QRect Tinte(const QWidget* k)
{
    QRect r = k->rect();
    if (const auto* l = qobject_cast<const QLabel*>(k)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return r;
        const int flags = int(l->alignment()) | Qt::TextExpandTabs | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect innen = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        r = l->fontMetrics().boundingRect(innen, flags, l->text()) & r;
    } else if (qobject_cast<const QCheckBox*>(k) || qobject_cast<const QRadioButton*>(k)) {
        if (k->layoutDirection() == Qt::RightToLeft)
            r.setLeft(qMax(r.left(), r.right() + 1 - k->sizeHint().width()));
        else
            r.setWidth(qMin(r.width(), k->sizeHint().width()));
        // Indicator and text stand centred in the button's height.
        const int hoehe = qMin(r.height(), qMax(k->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, k),
                                                k->fontMetrics().height()));
        r.setTop(r.top() + (r.height() - hoehe) / 2);
        r.setHeight(hoehe);
    }
    return r.translated(k->pos());
}

// The group box's title as its style places it.
QRect TitelRechteck(const QGroupBox* g)
{
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.lineWidth = 1;
    o.textAlignment = g->alignment();
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
}

// The inside of the frame the group box draws, clear of its lines. Where
// the line runs depends on the style and the title's font, so it is taken
// from the box drawn alone: its right edge is frame from the top line down.
QRect RahmenInnen(const QGroupBox* g)
{
    QImage bild(g->size(), QImage::Format_ARGB32);
    bild.fill(Qt::magenta);
    const_cast<QGroupBox*>(g)->render(&bild, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const int x = bild.width() - 1;
    int oben = 0;
    while (oben < bild.height() - 1 && bild.pixel(x, oben) == bild.pixel(x, 0))
        ++oben;
    if (oben == bild.height() - 1)
        oben = 0;
    // Two pixels for the line and its light edge on every side.
    return QRect(2, oben + 2, g->width() - 4, g->height() - oben - 4);
}

// A group box's widgets show inside its frame and clear of its title: a
// text over the title or the frame line is crossed by it, which the window
// check (a widget inside its parent's rectangle) lets pass.
QStringList GruppenFehler(const QWidget* fenster)
{
    QStringList fehler;
    for (const QGroupBox* g : fenster->findChildren<const QGroupBox*>()) {
        if (!g->isVisible())
            continue;
        const QRect rahmen = RahmenInnen(g);
        const QRect titel = g->title().isEmpty() ? QRect() : TitelRechteck(g);
        for (const QWidget* k : g->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!k->isVisible())
                continue;
            const QRect t = Tinte(k);
            if (!rahmen.contains(t) || t.intersects(titel))
                fehler << QStringLiteral("%1 shows at %2,%3 size %4x%5 over the frame or title of %6 "
                                         "(inside the frame %7,%8 size %9x%10, title %11,%12 size %13x%14)")
                              .arg(k->objectName()).arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())
                              .arg(g->objectName()).arg(rahmen.x()).arg(rahmen.y()).arg(rahmen.width())
                              .arg(rahmen.height()).arg(titel.x()).arg(titel.y()).arg(titel.width())
                              .arg(titel.height());
        }
    }
    return fehler;
}

QStringList DatenDateien()
{
    return QDir(Daten).entryList(QDir::Files, QDir::Name);
}

// One editor in a fresh installation, its layout configured as "anlage.dat".
struct Welt {
    TestUmgebung u;
    QByteArray konfiguriert = "anlage.dat";
    std::unique_ptr<AnlageDaten> e;

    Welt() { u.VerzeichnisseSetzen(); }

    AnlageDaten* bauen()
    {
        e = std::make_unique<AnlageDaten>(nullptr, [this](QByteArray& name) {
            name = konfiguriert;
            return true;
        });
        return e.get();
    }

    QString zelle(int zeile, int spalte) const
    {
        const QTableWidgetItem* it = e->ui.tableZelmMobilTastenListe->item(zeile, spalte);
        return it ? it->text() : QString();
    }

    // The editor on one page (and, where the page has tabs of its own, one
    // of their pages) as the operator sees it: every text whole, every entry
    // of a selection box whole, no label running on under its neighbour and
    // every widget inside its parent. The shared check keeps a group box's
    // widgets below its title; the frame's side and bottom lines, and the
    // frames of untitled boxes, only the check of this form's group boxes
    // looks at.
    void pruefen(QWidget* seite, QWidget* unterseite, const QString& name)
    {
        e->ui.tabWidget->setCurrentWidget(seite);
        if (unterseite)
            for (QTabWidget* t : seite->findChildren<QTabWidget*>())
                if (t->indexOf(unterseite) >= 0)
                    t->setCurrentWidget(unterseite);
        // The editor sits at the top left of the main window's "Anlage-Daten" page.
        e->resize(FensterPruefung::TabSeite(QSize(991, 581)));
        // Spin boxes write their text when first shown.
        e->show();
        QVERIFY(unterseite == nullptr || unterseite->isVisible());
        QVERIFY(FensterPruefung::BildAblegen(e.get(), "editor_" + name));
        VYK_FENSTER_PRUEFEN(e.get());
        const QStringList gruppen = GruppenFehler(e.get());
        for (const QString& z : gruppen)
            qWarning("%s", qPrintable(z));
        QVERIFY2(gruppen.isEmpty(), qPrintable(gruppen.join(QLatin1Char('\n'))));
    }
};

} // namespace

class TestAnlageDaten : public QObject
{
    Q_OBJECT
private slots:
    // The program's fonts, so texts are measured as the user sees them.
    void initTestCase() { Schriften::Einrichten(); }

    void constructionShowsDefaultsAndWritesNoFile()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        QCOMPARE(DatenDateien(), QStringList());
        QCOMPARE(e->ui.spinBox_ZelmMobilIndex->value(), 1);
        QCOMPARE(e->ZelmMobilIntervall, 1000);
        QCOMPARE(w.zelle(0, 0), QString("Statische Taste"));
        QCOMPARE(w.zelle(9, 0), QString("Statische Taste"));
        QCOMPARE(w.zelle(10, 0), QString());
        QCOMPARE(w.zelle(10, 5), QString("*****"));
        QCOMPARE(w.zelle(10, 9), QString("Weiss"));
        QCOMPARE(e->ui.tableZelmMobilTastenListe->horizontalHeaderItem(52)->text(), QString("SL8 Farbe AUS"));
        QCOMPARE(e->ui.tableZelmMobilTastenListe->columnWidth(51), 75);
        QCOMPARE(e->ui.tableFahrauftragBeschreibungen->rowCount(), 998);
        QCOMPARE(e->ui.lineEdit_MQTTBroker->text(), QString("localhost"));
        QCOMPARE(e->ui.lineEdit_MQTTPort->text(), QString("1883"));
        QCOMPARE(e->ui.lineEdit_MQTTPassword->echoMode(), QLineEdit::Password);
        // The MQTT page is offered: it holds the bridge's only start button.
        QVERIFY(e->ui.tabWidget->indexOf(e->ui.MQTTIoT) >= 0);
        QCOMPARE(e->ui.tabWidget_3->currentWidget(), e->ui.Seite_4);
        QCOMPARE(e->ui.spinBoxStatusUpdate_2->minimum(), 500);
        QCOMPARE(e->ui.spinBoxStatusUpdate_2->maximum(), 5000);
        QCOMPARE(e->ui.spinBoxStatusUpdate_2->singleStep(), 100);
    }

    void filesAreReadAtConstructionAndWrittenAtTheEnd()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(Daten + "anlage_ZelmRemote2.txt", "\n\n\n\n\n\n\n\n\n\n\n12;Ausfahrt;;;;;\r\n");
        TestUmgebung::DateiSchreiben(Daten + "anlage_MQTTDaten.txt", "1;;\r\n7;;\r\nmqtt;;\r\n");
        AnlageDaten* e = w.bauen();
        QCOMPARE(e->Tastentabellen[2].Tasten[11].Beschreibung, QByteArray("Ausfahrt"));
        QVERIFY(e->ui.checkBoxMQTTAktivieren->isChecked());
        QCOMPARE(e->ui.spinBox_MQTT_UpdateTime->value(), 7);
        QCOMPARE(e->ui.lineEdit_MQTTBroker->text(), QString("mqtt"));
        // Filling the page did not copy it back into the record.
        QCOMPARE(DatenDateien().size(), 2);

        w.konfiguriert = "gone"; // the configuration window is gone at exit
        e->KonfigurationLoesen();
        w.e.reset();
        QCOMPARE(DatenDateien(), (QStringList{"anlage_MQTTDaten.txt", "anlage_ZelmRemote1.txt", "anlage_ZelmRemote2.txt",
                                              "anlage_ZelmRemote3.txt", "anlage_ZelmRemote4.txt"}));
        QVERIFY(TestUmgebung::DateiLesen(Daten + "anlage_ZelmRemote2.txt").contains("\r\n12;Ausfahrt;"));
    }

    // The tables are written at every exit: what the file holds comes back
    // unchanged, also texts longer than the key editor takes. The file is
    // written here line by line, as the format gives it, so a writer that
    // cut a field would not write what it is compared with.
    void longFieldsSurviveStartAndExitByteForByte()
    {
        Welt w;
        const QByteArray beschreibung = "Einfahrt West vom Schattenbahnhof Gleis 3";
        const QByteArray beschreibung40 = beschreibung.left(40);
        const QByteArray befehl = QByteArray("12g#23#f1.1#").repeated(50);
        QCOMPARE(beschreibung40.size(), 40);
        QCOMPARE(befehl.size(), 600);
        // Eight status-logic entries without an element: reserved, kind,
        // number, state, then both colours 15, as the reader gives them back.
        const QByteArray logik = QByteArray("0;0;0;0;15;15;").repeated(8);
        QByteArray datei;
        for (int nr = 1; nr <= 255; ++nr) {
            QByteArray b, text1, tb;
            if (nr <= 10)
                b = "Statische Taste";
            if (nr == 11) {
                b = beschreibung40;
                text1 = "Einfahrt W";
                tb = befehl;
            }
            if (nr == 255)
                b = "letzte";
            datei += QByteArray::number(nr) + ';' + b + ';' + text1 + ";;0;" + tb + ';' + logik + ";\r\n";
        }
        TestUmgebung::DateiSchreiben(Daten + "anlage_ZelmRemote3.txt", datei);

        AnlageDaten* e = w.bauen();
        QCOMPARE(e->Tastentabellen[3].Tasten[10].Beschreibung, beschreibung40);
        QCOMPARE(e->Tastentabellen[3].Tasten[10].TBSyntax, befehl);
        // The editor takes what its fields hold when the key is loaded.
        e->ui.spinBox_ZelmMobilIndex->setValue(3);
        QCOMPARE(w.zelle(10, 4), QString::fromLatin1(befehl));
        e->on_tableZelmMobilTastenListe_clicked(10, 0, Qt::LeftButton, QPoint());
        QCOMPARE(e->ui.lineEdit_Beschreibung->text(), QString::fromLatin1(beschreibung40.left(15)));
        QCOMPARE(e->ui.lineEdit_VykAktionsBefehl->text(), QString::fromLatin1(befehl.left(255)));
        w.e.reset();
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "anlage_ZelmRemote3.txt"), datei);

        // And again through a second run.
        w.bauen();
        w.e.reset();
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "anlage_ZelmRemote3.txt"), datei);
    }

    void layoutChangeLeavesTheOtherLayoutsFilesAlone()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(Daten + "sued_ZelmRemote1.txt", "\n\n\n\n\n\n\n\n\n\n\n12;Sued;\r\n");
        TestUmgebung::DateiSchreiben(Daten + "sued_Fahrauftrag.txt", "3;nur sued;\r\n");
        TestUmgebung::DateiSchreiben(Daten + "anlage_Fahrauftrag.txt", "2;nur nord;\r\n");
        AnlageDaten* e = w.bauen();
        e->FahrauftragBeschreibungenLesen();
        e->Tastentabellen[1].Tasten[11].Beschreibung = "Nord";
        QCOMPARE(e->ui.tableFahrauftragBeschreibungen->item(1, 1)->text(), QString("nur nord"));

        // The control program announces another layout; the main window
        // reads the descriptions again.
        std::strcpy(VykDatenInstanz->DatDateiName, "sued");
        e->FahrauftragBeschreibungenLesen();
        QCOMPARE(e->Tastentabellen[1].Tasten[11].Beschreibung, QByteArray("Sued"));
        QCOMPARE(w.zelle(11, 0), QString("Sued"));
        QCOMPARE(e->ui.tableFahrauftragBeschreibungen->item(1, 1)->text(), QString());
        QCOMPARE(e->ui.tableFahrauftragBeschreibungen->item(2, 1)->text(), QString("nur sued"));
        QVERIFY(TestUmgebung::DateiLesen(Daten + "anlage_ZelmRemote1.txt").contains("\r\n12;Nord;"));

        w.e.reset();
        QVERIFY(TestUmgebung::DateiLesen(Daten + "sued_ZelmRemote1.txt").contains("\r\n12;Sued;"));
        QVERIFY(TestUmgebung::DateiLesen(Daten + "anlage_ZelmRemote1.txt").contains("\r\n12;Nord;"));
        QVERIFY(!TestUmgebung::DateiLesen(Daten + "sued_Fahrauftrag.txt").contains("nord"));
    }

    // ---- key page

    void choosingPhoneAndKeyFillsTheEditor()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(
            Daten + "anlage_ZelmRemote3.txt",
            QByteArray(200, '\n') + "201;Halle;Tor;auf;1;f.1#nh;0;6;9999;4;16;2;0;0;0;0;15;15;0;2;-5;9;200;3;\r\n");
        AnlageDaten* e = w.bauen();
        e->ui.spinBox_ZelmMobilIndex->setValue(3);
        QCOMPARE(w.zelle(200, 0), QString("Halle"));
        QCOMPARE(w.zelle(200, 9), QString("DunkelGrau"));
        QCOMPARE(w.zelle(200, 21), QString("Transparent")); // 200 has no colour name

        QTest::mouseClick(e->ui.tableZelmMobilTastenListe->viewport(), Qt::LeftButton, {},
                          e->ui.tableZelmMobilTastenListe->visualRect(
                                                             e->ui.tableZelmMobilTastenListe->model()->index(200, 0))
                              .center());
        QCOMPARE(e->ui.spinBox_TasterNr->value(), 201);
        QVERIFY(e->ui.lineEdit_Beschreibung->isEnabled());
        QCOMPARE(e->ui.lineEdit_Beschreibung->text(), QString("Halle"));
        QCOMPARE(e->ui.lineEdit_TextZeile1->text(), QString("Tor"));
        QCOMPARE(e->ui.VykAktionsBefehlTyp->currentIndex(), 1);
        QCOMPARE(e->ui.lineEdit_VykAktionsBefehl->text(), QString("f.1#nh"));
        QCOMPARE(e->ui.comboBox_Status1LogikTeil21_1->currentIndex(), 6);
        QCOMPARE(e->ui.spinBox_Status1LogikTeil22_1->value(), 9999);
        QCOMPARE(e->ui.comboBox_Status1LogikTeil3_1->currentIndex(), 4);
        QCOMPARE(e->ui.farbe_Status1_EIN->currentText(), QString("Dunkel Grau"));
        QCOMPARE(e->ui.farbe_Status1_AUS->currentIndex(), 2);
        QCOMPARE(e->ui.spinBox_Status3LogikTeil22_1->value(), 0); // -5 brought to the bound
        QCOMPARE(e->ui.comboBox_Status3LogikTeil3_1->currentIndex(), -1); // state 9 has no item
        QCOMPARE(e->ui.farbe_Status3_EIN->currentIndex(), -1);

        // A static key disables the description.
        e->on_tableZelmMobilTastenListe_clicked(4, 0, Qt::LeftButton, QPoint());
        QVERIFY(!e->ui.lineEdit_Beschreibung->isEnabled());
        QCOMPARE(e->ui.lineEdit_Beschreibung->text(), QString("Statische Taste"));
    }

    void takeOverWritesCellsRecordAndFile()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        e->ui.spinBox_ZelmMobilIndex->setValue(2);
        e->ui.spinBox_TasterNr->setValue(13);
        QTest::keyClicks(e->ui.lineEdit_Beschreibung, "Einfahrt;West");
        QTest::keyClicks(e->ui.lineEdit_TextZeile1, "Gleis 3 lang");
        QTest::keyClicks(e->ui.lineEdit_VykAktionsBefehl, "f.123,fa456");
        e->ui.comboBox_Status2LogikTeil21_1->setCurrentIndex(1);
        e->ui.spinBox_Status2LogikTeil22_1->setValue(12);
        e->ui.comboBox_Status2LogikTeil3_1->setCurrentIndex(1);
        e->ui.farbe_Status2_EIN->setCurrentIndex(3);
        e->ui.farbe_Status2_AUS->setCurrentIndex(7);
        QTest::mouseClick(e->ui.pushButtonUebernehmenInTabelle, Qt::LeftButton);

        const ZelmMobilTaste& k = e->Tastentabellen[2].Tasten[12];
        QCOMPARE(k.Beschreibung, QByteArray("EinfahrtWest")); // ";" cannot be typed
        QCOMPARE(k.TextZeile1, QByteArray("Gleis 3 "));
        QCOMPARE(k.TBSyntax, QByteArray("f.123,fa456"));
        QCOMPARE(QList<int>(std::begin(k.StatusLogik[1]), std::end(k.StatusLogik[1])), (QList<int>{0, 1, 12, 1, 3, 7}));
        QCOMPARE(w.zelle(12, 11), QString("*****"));
        QCOMPARE(w.zelle(12, 12), QString("1"));
        QCOMPARE(w.zelle(12, 15), QString("Grün"));
        QCOMPARE(w.zelle(12, 16), QString("DunkelRot"));
        QCOMPARE(w.zelle(12, 9), QString("Weiss"));
        QCOMPARE(DatenDateien(), QStringList{"anlage_ZelmRemote2.txt"});
        QVERIFY(TestUmgebung::DateiLesen(Daten + "anlage_ZelmRemote2.txt")
                    .contains("\r\n13;EinfahrtWest;Gleis 3 ;;0;f.123,fa456;0;0;0;0;0;0;0;1;12;1;3;7;0;0;0;0;0;0;"));
    }

    void takeOverKeepsValuesTheCombosCannotShow()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(Daten + "anlage_ZelmRemote1.txt",
                                     QByteArray(30, '\n') + "31;;;;7;;0;9;5;8;30;40;\r\n");
        AnlageDaten* e = w.bauen();
        e->on_tableZelmMobilTastenListe_clicked(30, 0, Qt::LeftButton, QPoint());
        QCOMPARE(e->ui.VykAktionsBefehlTyp->currentIndex(), -1);
        e->ui.spinBox_TasterNr->setValue(32); // copy it to the next key
        e->ui.pushButtonUebernehmenInTabelle->click();
        const ZelmMobilTaste& k = e->Tastentabellen[1].Tasten[31];
        QCOMPARE(k.TBTyp, 7);
        QCOMPARE(QList<int>(std::begin(k.StatusLogik[0]), std::end(k.StatusLogik[0])), (QList<int>{0, 9, 5, 8, 30, 40}));
        QCOMPARE(w.zelle(31, 3), QString("7"));
        QCOMPARE(w.zelle(31, 9), QString("Transparent"));
    }

    void takeOverOfKeyZeroDoesNothing()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        QTest::keyClicks(e->ui.lineEdit_Beschreibung, "x");
        e->ui.pushButtonUebernehmenInTabelle->click();
        QCOMPARE(DatenDateien(), QStringList());
        QCOMPARE(w.zelle(0, 0), QString("Statische Taste"));
    }

    void clearKeepsTheDescriptionOfStaticKeys_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<bool>("bleibt");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("10") << 10 << true;
        QTest::newRow("11") << 11 << false;
        QTest::newRow("255") << 255 << false;
    }

    void clearKeepsTheDescriptionOfStaticKeys()
    {
        QFETCH(int, nummer);
        QFETCH(bool, bleibt);
        Welt w;
        AnlageDaten* e = w.bauen();
        e->ui.spinBox_TasterNr->setValue(nummer);
        e->ui.lineEdit_Beschreibung->setText("Text");
        e->ui.lineEdit_TextZeile2->setText("z");
        e->ui.comboBox_Status8LogikTeil21_1->setCurrentIndex(3);
        e->ui.farbe_Status8_EIN->setCurrentIndex(1);
        e->ui.pushButtonEingabenFuerTasteLoeschen->click();
        QCOMPARE(e->ui.lineEdit_Beschreibung->text().isEmpty(), !bleibt);
        QCOMPARE(e->ui.lineEdit_TextZeile2->text(), QString());
        QCOMPARE(e->ui.comboBox_Status8LogikTeil21_1->currentIndex(), 0);
        QCOMPARE(e->ui.farbe_Status8_EIN->currentText(), QString("Transparent"));
        QCOMPARE(e->ui.lineEdit_Status8LogikTeil1_1->text(), QString("*****"));
        QCOMPARE(DatenDateien(), QStringList());
    }

    void intervalAndThrottleFields()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        e->ui.spinBoxStatusUpdate_2->setValue(2500);
        QCOMPARE(e->ZelmMobilUpdateZeit(), 2500);
        e->ui.spinBoxStatusUpdate_2->setValue(100);
        QCOMPARE(e->ZelmMobilUpdateZeit(), 500);

        e->SetzeZelmMobilFahrregler(2, 5);
        e->ui.spinBox_ZelmMobilIndex->setValue(2);
        QCOMPARE(e->ui.spinBox_FR->value(), 5);
        QCOMPARE(e->ui.lineEdit_FR_Lokname->text(), QString()); // throttle 5 not in use
    }

    // ---- MQTT page

    void startButtonStopsThenStartsWithTheSettings_data()
    {
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<QStringList>("aufrufe");
        QTest::newRow("active") << true << "broker.lan" << "1884" << "ich"
                                << QStringList{"stop", "start broker.lan 1884 ich pw"};
        QTest::newRow("short broker kept") << true << "mqtt" << "99" << "i"
                                           << QStringList{"stop", "start mqtt 99  pw"};
        QTest::newRow("empty fields get defaults") << true << "" << "" << ""
                                                   << QStringList{"stop", "start localhost 1883  pw"};
        QTest::newRow("inactive only stops") << false << "broker.lan" << "1884" << "ich" << QStringList{"stop"};
    }

    void startButtonStopsThenStartsWithTheSettings()
    {
        QFETCH(bool, aktiv);
        QFETCH(QString, broker);
        QFETCH(QString, port);
        QFETCH(QString, benutzer);
        Welt w;
        AnlageDaten* e = w.bauen();
        QStringList aufrufe;
        connect(e, &AnlageDaten::MqttVerbindungStoppen, e, [&] { aufrufe << "stop"; });
        connect(e, &AnlageDaten::MqttVerbindungStarten, e,
                [&](const QString& b, const QString& p, const QString& u, const QString& pw) {
                    aufrufe << QStringList{"start", b, p, u, pw}.join(' ');
                });
        e->ui.checkBoxMQTTAktivieren->setChecked(aktiv);
        for (auto [feld, text] : {std::pair{e->ui.lineEdit_MQTTBroker, broker}, {e->ui.lineEdit_MQTTPort, port},
                                  {e->ui.lineEdit_MQTTUsername, benutzer}, {e->ui.lineEdit_MQTTPassword, QString("pw")}}) {
            feld->selectAll();
            QTest::keyClick(feld, Qt::Key_Delete);
            QTest::keyClicks(feld, text);
        }
        QTest::mouseClick(e->ui.pushButtonMQTTBrokerVerbindungStarten, Qt::LeftButton);
        QTEST(aufrufe, "aufrufe");
        // The record keeps what was typed; the button saves nothing.
        QCOMPARE(e->MQTTDaten.Broker, broker);
        QCOMPARE(DatenDateien(), QStringList());
    }

    void pageEditsReachTheRecordAndTheSaveButtonWrites()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(Daten + "anlage_MQTTDaten.txt", "0;;\r\n250;;\r\n");
        AnlageDaten* e = w.bauen();
        QCOMPARE(e->MQTTDaten.UpdateZeit, 250); // shown as 100 until the page changes
        e->findChild<QCheckBox*>("checkBoxTaster2_3")->setChecked(true);
        QVERIFY(e->MQTTDaten.PublishFlags[17][3]);
        QCOMPARE(e->MQTTDaten.UpdateZeit, 100);
        QTest::mouseClick(e->ui.pushButtonMQTTDatenSpeichern1, Qt::LeftButton);
        const QList<QByteArray> z = TestUmgebung::DateiLesen(Daten + "anlage_MQTTDaten.txt").split('\n');
        QCOMPARE(z.value(1), QByteArray("100;;\r"));
        QCOMPARE(z.value(23), QByteArray("0;0;0;1;;\r"));
    }

    // The file ends a value at ";" and holds Latin-1: what it cannot carry
    // back cannot be typed, as in the key editor.
    void mqttFieldsRefuseWhatTheFileCannotCarry_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("zeile");
        QTest::newRow("broker") << "lineEdit_MQTTBroker" << 2;
        QTest::newRow("port") << "lineEdit_MQTTPort" << 3;
        QTest::newRow("user") << "lineEdit_MQTTUsername" << 4;
        QTest::newRow("password") << "lineEdit_MQTTPassword" << 5;
    }

    void mqttFieldsRefuseWhatTheFileCannotCarry()
    {
        QFETCH(QString, feld);
        QFETCH(int, zeile);
        Welt w;
        AnlageDaten* e = w.bauen();
        auto* f = e->findChild<QLineEdit*>(feld);
        QVERIFY(f);
        f->clear();
        // Typed one character at a time, also those no key of the test's
        // keyboard gives.
        for (const QChar c : QStringLiteral("p;w \u00e4\u20ac#1")) {
            QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f, &druck);
        }
        QCOMPARE(f->text(), QStringLiteral("pw \u00e4#1"));
        // A pasted text with a ";" is refused whole.
        f->selectAll();
        f->insert(QStringLiteral("x;y"));
        QCOMPARE(f->text(), QStringLiteral("pw \u00e4#1"));

        e->ui.pushButtonMQTTDatenSpeichern1->click();
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "anlage_MQTTDaten.txt").split('\n').value(zeile),
                 QByteArray("pw \xe4#1;;\r"));
        // After a restart the broker gets what was typed, whole.
        w.e.reset();
        e = w.bauen();
        QCOMPARE(e->findChild<QLineEdit*>(feld)->text(), QStringLiteral("pw \u00e4#1"));
    }

    // ---- description pages

    // Texts read for one layout go back to that layout's files, also when
    // the announced layout changed since (a transfer that broke off, a
    // settings save refused) and nothing was read again.
    void descriptionsAreSavedUnderTheNameTheyWereReadUnder_data()
    {
        QTest::addColumn<bool>("route");
        // Whether the layout announced later has a file of its own.
        QTest::addColumn<bool>("suedDatei");
        QTest::newRow("routes") << true << true;
        QTest::newRow("driving orders") << false << true;
        QTest::newRow("routes, B has no description file") << true << false;
        QTest::newRow("driving orders, B has no description file") << false << false;
    }

    void descriptionsAreSavedUnderTheNameTheyWereReadUnder()
    {
        QFETCH(bool, route);
        QFETCH(bool, suedDatei);
        Welt w;
        const QString endung = route ? "_Route.txt" : "_Fahrauftrag.txt";
        const QByteArray sued = suedDatei ? "3;sued;\r\n" : "";
        TestUmgebung::DateiSchreiben(Daten + "anlage" + endung, "2;nord;\r\n");
        if (suedDatei)
            TestUmgebung::DateiSchreiben(Daten + "sued" + endung, sued);
        AnlageDaten* e = w.bauen();
        QTableWidget* t = route ? e->ui.tableRouteBeschreibungen : e->ui.tableFahrauftragBeschreibungen;
        const int spalte = route ? 0 : 1;
        QPushButton* speichern =
            route ? e->ui.pushButtonRouteBeschreibungenSpeichern : e->ui.pushButtonFahrauftragBeschreibungenSpeichern;
        route ? e->RouteBeschreibungenLesen() : e->FahrauftragBeschreibungenLesen();
        QCOMPARE(t->item(1, spalte)->text(), QString("nord"));

        std::strcpy(VykDatenInstanz->DatDateiName, "sued");
        t->setItem(4, spalte, new QTableWidgetItem("auch nord"));
        speichern->click();
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "anlage" + endung), QByteArray("2;nord;\r\n5;auch nord;\r\n"));
        QCOMPARE(QFile::exists(Daten + "sued" + endung), suedDatei);
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "sued" + endung), sued);

        // Read again: now they are the new layout's texts, also when it has
        // no file yet.
        route ? e->RouteBeschreibungenLesen() : e->FahrauftragBeschreibungenLesen();
        QCOMPARE(t->item(1, spalte)->text(), QString());
        t->setItem(5, spalte, new QTableWidgetItem("neu"));
        speichern->click();
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "sued" + endung), sued + "6;neu;\r\n");
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "anlage" + endung), QByteArray("2;nord;\r\n5;auch nord;\r\n"));
    }

    void descriptionsSaveThenRead()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        QSignalSpy gespeichert(e, &AnlageDaten::BeschreibungenGespeichert);
        QTableWidget* ro = e->ui.tableRouteBeschreibungen;
        ro->setItem(0, 0, new QTableWidgetItem("eins"));
        ro->setItem(4, 0, new QTableWidgetItem("f\u00fcnf"));
        ro->setItem(997, 0, new QTableWidgetItem("letzte"));
        e->ui.pushButtonRouteBeschreibungenSpeichern->click();
        QCOMPARE(gespeichert.size(), 1);
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "anlage_Route.txt"), QByteArray("1;eins;\r\n5;f\xfcnf;\r\n998;letzte;\r\n"));

        ro->item(4, 0)->setText("anders");
        e->RouteBeschreibungenLesen();
        QCOMPARE(ro->item(4, 0)->text(), QString("f\u00fcnf"));

        // A cell's editor refuses ";".
        ro->setCurrentCell(7, 0);
        ro->editItem(ro->item(7, 0) ? ro->item(7, 0) : (ro->setItem(7, 0, new QTableWidgetItem), ro->item(7, 0)));
        QLineEdit* ed = ro->findChild<QLineEdit*>();
        QVERIFY(ed);
        QTest::keyClicks(ed, "a;b");
        QCOMPARE(ed->text(), QString("ab"));
        QCOMPARE(ed->maxLength(), 994);
    }

    void shortNamesComeFromTheLayoutDataWithoutAFile()
    {
        Welt w;
        FahrauftragLaden(6, "BW-A");
        AnlageDaten* e = w.bauen();
        e->FahrauftragBeschreibungenLesen();
        QCOMPARE(e->ui.tableFahrauftragBeschreibungen->item(5, 0)->text(), QString("BW-A"));
        // Neither the short name nor the read-only column reaches the file.
        e->ui.pushButtonFahrauftragBeschreibungenSpeichern->click();
        QCOMPARE(TestUmgebung::DateiLesen(Daten + "anlage_Fahrauftrag.txt"), QByteArray());
        QVERIFY(!e->ui.tableFahrauftragBeschreibungen->itemDelegateForColumn(0)->createEditor(
            e->ui.tableFahrauftragBeschreibungen, {}, {}));
    }

    // Every page of the editor and every page of the tab widgets on them.
    void everyPageShowsItsTexts_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QString>("unterseite");
        const QMap<QString, QStringList> seiten = Seiten();
        for (auto it = seiten.cbegin(); it != seiten.cend(); ++it) {
            const QString& seite = it.key();
            const QStringList& unterseiten = it.value();
            if (unterseiten.isEmpty())
                QTest::newRow(qPrintable(seite)) << seite << QString();
            else
                for (const QString& u : unterseiten)
                    QTest::newRow(qPrintable(seite + "/" + u)) << seite << u;
        }
    }
    void everyPageShowsItsTexts()
    {
        QFETCH(QString, seite);
        QFETCH(QString, unterseite);
        Welt w;
        std::strcpy(VykDatenInstanz->DatDateiName, "anlage");
        TestUmgebung::DateiSchreiben(Daten + "anlage_ZelmRemote1.txt",
                                     QByteArray(10, '\n') + "11;Einfahrt;Gleis 1;frei;0;12;0;1;12;0;2;1;\r\n"
                                                            "12;Ausfahrt;Gleis 2;;1;f.12#fa3;0;6;501;2;3;13;\r\n");
        TestUmgebung::DateiSchreiben(Daten + "anlage_Fahrauftrag.txt", "1;Bereitstellung Gleis 3;\r\n");
        TestUmgebung::DateiSchreiben(Daten + "anlage_Route.txt", "1;Von Gleis 1 nach Gleis 3;\r\n");
        FahrauftragLaden(1, "BW-G3");
        AnlageDaten* e = w.bauen();
        e->FahrauftragBeschreibungenLesen();
        e->RouteBeschreibungenLesen();
        e->on_tableZelmMobilTastenListe_clicked(11, 0, Qt::LeftButton, QPoint());
        QWidget* s = e->findChild<QWidget*>(seite);
        QVERIFY(s && e->ui.tabWidget->indexOf(s) >= 0);
        QWidget* u = unterseite.isEmpty() ? nullptr : s->findChild<QWidget*>(unterseite);
        QVERIFY(unterseite.isEmpty() || u);
        w.pruefen(s, u, unterseite.isEmpty() ? seite : seite + "_" + unterseite);
    }

    // The rows above name every page there is, so a page the form gains is
    // not left out of the check.
    void theCheckKnowsEveryPage()
    {
        Welt w;
        AnlageDaten* e = w.bauen();
        QMap<QString, QStringList> vorhanden;
        for (int i = 0; i < e->ui.tabWidget->count(); ++i) {
            QWidget* seite = e->ui.tabWidget->widget(i);
            QStringList unterseiten;
            for (const QTabWidget* t : seite->findChildren<QTabWidget*>())
                for (int j = 0; j < t->count(); ++j)
                    unterseiten << t->widget(j)->objectName();
            vorhanden.insert(seite->objectName(), unterseiten);
        }
        QCOMPARE(vorhanden, Seiten());
    }

private:
    // The editor's pages by object name, each with the pages of the tab
    // widget it holds.
    static QMap<QString, QStringList> Seiten()
    {
        return {{"tab_4", {}},
                {"tab_5", {}},
                {"ZELMmobilKonfiguration", {}},
                {"KSRDrehscheibe", {"tab", "Seite_3", "tab_2", "Seite"}},
                {"MQTTIoT", {"Seite_2", "Seite_4", "tab_3", "tab_8", "tab_7"}}};
    }
};

QTEST_MAIN(TestAnlageDaten)
#include "tst_AnlageDaten.moc"
