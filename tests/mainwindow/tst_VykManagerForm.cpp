/*
 * Builds the generated main-window form once on a plain QWidget and checks what other code and
 * operators depend on. It checks which named widgets exist, their exact class and the page
 * enclosing them, the order and texts of the top-level tabs, the current page of each tab widget
 * after setup, fixed labels, a geometry, and input limits. Every slot reads the same form
 * instance. The data-driven widget check finds each name with findChild and resolves its page
 * through seiteVon.
 */
#include "ui_Vyk_Manager.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QtTest>

// The form alone: names, classes, pages, texts and current pages that the
// rest of the program and the operators rely on.
class TestVykManagerForm : public QObject
{
    Q_OBJECT
private:
    // The window is declared before ui and filled by setupUi in initTestCase. limitsAndRanges
    // changes the line edit's text, so it runs last.
    QWidget fenster;
    Ui::Vyk_Manager ui;

    // Nearest ancestor that is a page of a tab widget or tool box (or the window).
    static QString seiteVon(QWidget* w)
    {
        // The walk starts at the parent, so a page widget itself reports its own enclosing page,
        // not its own name.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            QWidget* oben = p->parentWidget();
            // QTabWidget keeps its pages in a QStackedWidget, and QToolBox wraps each page in a
            // scroll area whose viewport bears that object name. Either way p is the page. For
            // example, spinBoxZuglaenge inside groupBox_7 resolves to Seite_24.
            if (oben && (qobject_cast<QStackedWidget*>(oben) || oben->objectName() == "qt_scrollarea_viewport"
                         || qobject_cast<QScrollArea*>(oben)))
                return p->objectName();
            // setupUi gives the window the name Vyk_Manager, so widgets placed directly on the
            // window report that name.
            if (p->objectName() == "Vyk_Manager")
                return p->objectName();
        }
        // The result is empty when the widget has no parent page and does not sit under the named
        // window.
        return QString();
    }

private slots:
    void initTestCase() { ui.setupUi(&fenster); }

    void widgetsExistWithClassAndPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("seite");
        // Each row is name, expected class name and expected page. The name also serves as the row
        // tag.
        const char* tabelle[][3] = {
            {"lineEditSlotEingabezeile", "QLineEdit", "Vyk_Manager"},
            {"textLabelVersion", "QLabel", "Vyk_Manager"},
            {"tabWidget2", "QTabWidget", "Vyk_Manager"},
            {"checkBox_StrgF", "QCheckBox", "Vyk_Manager"},
            {"checkBox_StrgW", "QCheckBox", "Vyk_Manager"},
            {"checkBox_StrgV", "QCheckBox", "Vyk_Manager"},
            {"textLabelWarteStatusVyk", "QLabel", "Vyk_Manager"},
            {"textLabelDAT1_OK", "QLabel", "Vyk_Manager"},
            {"textLabelBTR_OK", "QLabel", "Vyk_Manager"},
            {"pushButtonDiagnoseDateifehler", "QPushButton", "Vyk_Manager"},
            {"groupBoxFTasten", "QGroupBox", "Vyk_Manager"},
            {"pushButtonSlotSlotGeneralNothalt", "QPushButton", "Vyk_Manager"},
            {"pushButtonSlotF10Beenden", "QPushButton", "Vyk_Manager"},
            {"textLabelF10_3", "QLabel", "Vyk_Manager"},
            {"textLabelCOMOK", "QLabel", "Vyk_Manager"},
            {"ZugKlemmt", "QLabel", "Vyk_Manager"},
            {"groupBoxUhr_2", "QGroupBox", "tab_Modellzeit"},
            {"spinBoxZeitSynchronisation", "QSpinBox", "tab_Modellzeit"},
            {"pushButtonZeitSynchronisation", "QPushButton", "tab_Modellzeit"},
            {"label_6", "QLabel", "tab_Modellzeit"},
            {"checkBoxAnzeigeEnpfangen", "QCheckBox", "tab_Debug"},
            {"Anzahl_CTS", "QLabel", "tab_Debug"},
            {"textEdit_Kommunikation_Vyk", "QTextEdit", "tab_Debug"},
            {"tableDAT", "QTableWidget", "tab_Debug"},
            {"pushButtonKommunikationSichern", "QPushButton", "tab_Debug"},
            {"lineEdit_IPAdresse", "QLineEdit", "tab_Vyk7346"},
            {"label_Verbunden7342", "QLabel", "tab_Vyk7346"},
            {"spinBox_TasterNr", "QSpinBox", "tab_Vyk7346"},
            {"VykAktionsBefehlTyp", "QComboBox", "tab_Vyk7346"},
            {"lineEdit_Status8LogikTeil1_1", "QLineEdit", "tab_Vyk7346"},
            {"farbe_Status8_AUS", "QComboBox", "tab_Vyk7346"},
            {"label_59", "QLabel", "tab_Vyk7346"},
            {"tabWidget_4", "QTabWidget", "tab_VykAnlageDaten"},
            {"tabWidget_5", "QTabWidget", "tab_3"},
            {"groupBox_7", "QGroupBox", "Seite_24"},
            {"comboBox", "QComboBox", "Seite_24"},
            {"spinBoxZuglaenge", "QSpinBox", "Seite_24"},
            {"spinBoxZuglaenge_59", "QSpinBox", "Seite_24"},
            {"checkBox_14", "QCheckBox", "Seite_24"},
            {"toolBox", "QToolBox", "Seite_10"},
            {"listView", "QListView", "Seite_5"},
            {"treeView_2", "QTreeView", "Seite_6"},
            {"columnView", "QColumnView", "Seite_7"},
            {"checkBox", "QCheckBox", "Seite_8"},
            {"pushButton", "QPushButton", "Seite_9"},
        };
        for (const auto& z : tabelle)
            QTest::newRow(z[0]) << QString(z[0]) << QString(z[1]) << QString(z[2]);
    }
    void widgetsExistWithClassAndPage()
    {
        QFETCH(QString, name);
        QFETCH(QString, klasse);
        QFETCH(QString, seite);
        QWidget* w = fenster.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        // The class name must match exactly, so a subclass or promoted widget would fail here.
        QCOMPARE(QString(w->metaObject()->className()), klasse);
        QCOMPARE(seiteVon(w), seite);
    }

    void pagesInOrderWithTexts()
    {
        // The index in this list is the tab position, so reordering pages in the form breaks this
        // test.
        const QStringList namen = {"tab_Modellzeit", "tab_BefehleAnweisungen", "tab_Fahrregler", "tab_VykDaten",
                                   "tab_Konfiguration", "tab_Statusanzeigen", "tab_AnlageDaten",
                                   "tab_VykAnlageDaten", "tab_Debug", "tab_Vyk7346"};
        const QStringList texte = {"F4 - Vyk-Modellzeit", "F5 - Befehle / Anweisungen",
                                   "F6 - Fahrregler / Bildschirmfahrregler", "F7 - Vyk-Daten",
                                   "F8 - Konfiguration", "Verwaltung / Statusanzeigen", "Anlage-Daten",
                                   "Vyk-AnlageDaten", "DEBUG", "Vyk7346"};
        QCOMPARE(ui.tabWidget2->count(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(ui.tabWidget2->widget(i)->objectName(), namen[i]);
            QCOMPARE(ui.tabWidget2->tabText(i), texte[i]);
            QVERIFY(ui.tabWidget2->isTabEnabled(i));
        }
    }

    void currentPagesAfterSetup()
    {
        // Index 6 is tab_AnlageDaten in the order checked above, which is the page the form opens
        // on.
        QCOMPARE(ui.tabWidget2->currentIndex(), 6);
        QCOMPARE(ui.tabWidget_4->currentIndex(), 0);
        // The current page is checked by index and also by its text, so a renamed or moved tab is
        // caught.
        QCOMPARE(ui.tabWidget_5->currentIndex(), 2);
        QCOMPARE(ui.tabWidget_5->tabText(2), QString("BlockDaten"));
        QCOMPARE(ui.tabWidget_6->currentIndex(), 3);
        QCOMPARE(ui.tabWidget_7->currentIndex(), 3);
        QCOMPARE(ui.tabWidget_8->currentIndex(), 5);
        QCOMPARE(ui.tabWidget_3->currentIndex(), 2);
        QCOMPARE(ui.tabWidget_9->currentIndex(), 0);
        QCOMPARE(ui.toolBox->currentIndex(), 1);
        // The seven tool-box items include a last one still titled Page 2.
        QCOMPARE(ui.toolBox->count(), 7);
        QCOMPARE(ui.toolBox->itemText(6), QString("Page 2"));
    }

    void staticTabTexts()
    {
        const QStringList aussen = {"Anlage-Gleisplan", "Anlage-Zubehör", "Fahrregler", "Zuordnungen",
                                    "Abläufe", "Allgemeine-Einstellungen", "Seite"};
        QCOMPARE(ui.tabWidget_4->count(), aussen.size());
        for (int i = 0; i < aussen.size(); ++i)
            QCOMPARE(ui.tabWidget_4->tabText(i), aussen[i]);
        QCOMPARE(ui.tabWidget_8->count(), 6);
        QCOMPARE(ui.tabWidget_8->tabText(3), QString("Mehrfach-LED's"));
        QCOMPARE(ui.tabWidget_3->tabText(1), QString("Fahraufträge"));
    }

    void functionKeysAndTexts()
    {
        QCOMPARE(ui.pushButtonSlotSlotGeneralNothalt->text(), QString("General \nNothalt \nEIN / AUS"));
        QCOMPARE(ui.pushButtonSlotBetriebBeenden->text(), QString("Vyk-\nProgramm\nStarten"));
        QCOMPARE(ui.textLabelF10_2->text(), QString("F11"));
        QCOMPARE(ui.textLabelF10_3->text(), QString("F12"));
        QCOMPARE(ui.checkBox_StrgW->text(), QString("Strg+W Berücksichtugung der Weichenlage"));
        QCOMPARE(ui.label_3->text(), QString("0 sec. enspricht keine Synchronisation"));
        // An exact rectangle, so moving or resizing the function-key box fails the test.
        QCOMPARE(ui.groupBoxFTasten->geometry(), QRect(10, 630, 990, 110));
    }

    void limitsAndRanges()
    {
        QCOMPARE(ui.lineEditSlotEingabezeile->maxLength(), 9);
        ui.lineEditSlotEingabezeile->setText("1234567890AB");
        // maxLength 9 makes setText keep only the first nine of the twelve characters.
        QCOMPARE(ui.lineEditSlotEingabezeile->text(), QString("123456789"));
        QCOMPARE(ui.spinBoxZeitSynchronisation->minimum(), 0);
        QCOMPARE(ui.spinBoxZeitSynchronisation->maximum(), 3600);
        QCOMPARE(ui.spinBoxZuglaenge_6->maximum(), 3092);
        // 99 is QSpinBox's default maximum, so this box was never given its own range.
        QCOMPARE(ui.spinBoxZuglaenge_8->maximum(), 99); // keeps the toolkit's range
        QCOMPARE(ui.spinBoxZuglaenge->minimum(), 1);
        QCOMPARE(ui.tableDAT->rowCount(), 2);
        QCOMPARE(ui.tableDAT->columnCount(), 1);
        // The colour list has 17 entries, and index 16 is the last one.
        QCOMPARE(ui.farbe_Status3_EIN->count(), 17);
        QCOMPARE(ui.farbe_Status3_EIN->itemText(16), QString("Dunkel Grau"));
        QCOMPARE(ui.comboBox_Status5LogikTeil21_1->itemText(6), QString("6 w"));
        QCOMPARE(ui.lineEdit_VykAktionsBefehl->maxLength(), 255);
    }
};

QTEST_MAIN(TestVykManagerForm)
#include "tst_VykManagerForm.moc"
