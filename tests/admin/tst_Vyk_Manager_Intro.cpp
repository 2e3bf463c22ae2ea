/*
 * Tests the Vyk_Manager_Intro dialog, a slide show of up to three installation examples. It covers
 * the form, the built-in pictures, and paging with "Weiter" and "Zurück" for each combination of
 * the three constructor flags. It also covers finishing, the title-bar-only mode on first start,
 * and a screenshot of every slide at the program's fonts. Zustand packs the page and the three
 * button states into one string, so a whole run of key presses is compared at once.
 * ErsterStartLaeuft is a static hook, so cleanup clears it after every test.
 */
#include "FensterPruefung.h"
#include "platform/Schriften.h"
#include "Vyk_Manager_Intro.h"
#include "ui_Vyk_Manager_Intro.h"

#include <QImage>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QtTest>

namespace {

QImage Bild(int seite)
{
    // The picture is converted to RGB32 so it compares equal to the icon's pixmap, which steps
    // reads back in the same format.
    return QImage(QStringLiteral(":/Doku/introVykManager%1.bmp").arg(seite)).convertToFormat(QImage::Format_RGB32);
}

// Page, then whether "Zurück", "Weiter" and "Beenden" are enabled, e.g. "2 110".
QString Zustand(const Vyk_Manager_Intro& d)
{
    return QStringLiteral("%1 %2%3%4")
        .arg(d.Seite)
        .arg(d.ui->pushButtonZurueck->isEnabled() ? 1 : 0)
        .arg(d.ui->pushButtonVor->isEnabled() ? 1 : 0)
        .arg(d.ui->pushButtonFertig->isEnabled() ? 1 : 0);
}

} // namespace

class TestIntro : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registers the "resources" resource file so the ":/Doku/..." paths used by Bild resolve.
        Q_INIT_RESOURCE(resources);
    }
    void cleanup()
    {
        Vyk_Manager_Intro::ErsterStartLaeuft = nullptr;
    }

    void picturesAreBuiltIn()
    {
        for (int n = 1; n <= 3; ++n) {
            const QImage b = Bild(n);
            QVERIFY2(!b.isNull(), qPrintable(QString::number(n)));
            QCOMPARE(b.size(), QSize(900, 554));
        }
        // The pictures must differ from one another, or the picture check in steps could not tell
        // the pages apart.
        QVERIFY(Bild(1) != Bild(2));
        QVERIFY(Bild(2) != Bild(3));
    }

    void form()
    {
        Vyk_Manager_Intro d(nullptr, true, true, true);
        QCOMPARE(d.windowTitle(), QString("Vyk-Zelmpult Manager Installationsbeispiele"));
        QCOMPARE(d.size(), QSize(917, 724));
        QCOMPARE(d.minimumSize(), QSize(917, 724));
        // Minimum and maximum equal the size, so the dialog cannot be resized.
        QCOMPARE(d.maximumSize(), QSize(917, 724));
        QCOMPARE(d.pos(), QPoint(30, 22));
        QCOMPARE(d.ui->pushButtonZurueck->text(), QString::fromUtf8("Zurück"));
        QCOMPARE(d.ui->pushButtonVor->text(), QString("Weiter"));
        QCOMPARE(d.ui->pushButtonFertig->text(), QString("Beenden"));
        QCOMPARE(d.ui->introBild->geometry(), QRect(10, 160, 900, 554));
        QCOMPARE(d.ui->introBild->iconSize(), QSize(900, 554));
        QVERIFY(d.ui->introBild->text().isEmpty());
        QCOMPARE(d.ui->label->text(),
                 QString::fromUtf8("Sie können diese \nInstallationsbeispiele \njederzeit im \n"
                                   "Konfigurationsfenster \nerneut ansehen."));
        QTextBrowser* const texte[] = {d.ui->textBrowser1, d.ui->textBrowser2, d.ui->textBrowser3};
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(texte[n - 1]->toPlainText().startsWith(QString("Installationsbeispiel %1").arg(n)));
            QCOMPARE(texte[n - 1]->size(), QSize(781, 141));
        }
        QVERIFY(texte[0]->toPlainText().contains("serielle"));
        QVERIFY(texte[1]->toPlainText().contains("ISA-Steckplatz"));
        QVERIFY(texte[2]->toPlainText().contains("Simulationsbetrieb"));
        // Tab order.
        const QWidget* const folge[] = {d.ui->pushButtonVor, d.ui->pushButtonZurueck, d.ui->pushButtonFertig,
                                        d.ui->textBrowser2,  d.ui->introBild,         d.ui->textBrowser1,
                                        d.ui->textBrowser3};
        // Seven widgets give six links. From each widget the loop follows the focus chain, skips
        // widgets that take no focus, and expects the next listed widget.
        for (int i = 0; i + 1 < 7; ++i) {
            QWidget* w = folge[i]->nextInFocusChain();
            while (w != folge[i + 1] && w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            QCOMPARE(w, folge[i + 1]);
        }
    }

    void steps_data()
    {
        QTest::addColumn<bool>("b1");
        QTest::addColumn<bool>("b2");
        QTest::addColumn<bool>("b3");
        QTest::addColumn<QString>("tasten");     // V: "Weiter", Z: "Zurück"
        QTest::addColumn<QStringList>("zustaende"); // at start, then after each key
        // With all flags set, the show starts on page 1 with only Weiter enabled. On page 3,
        // Weiter gives way to Zurück and Beenden.
        QTest::newRow("pages 1 to 3") << true << true << true << "VVZZ"
                                      << QStringList{"1 010", "2 110", "3 101", "2 110", "1 010"};
        // With only page 2, Weiter keeps page 2 but switches to the end state 101, and Zurück
        // returns it to 011.
        QTest::newRow("page 2 alone") << false << true << false << "VZ"
                                      << QStringList{"2 011", "2 101", "2 011"};
        // The last Zurück is invoked while disabled and leaves page 2 unchanged.
        QTest::newRow("pages 2 and 3") << false << true << true << "VZZ"
                                       << QStringList{"2 010", "3 101", "2 010", "2 010"};
        // Without its flag, page 2 is skipped in both directions.
        QTest::newRow("pages 1 and 3") << true << false << true << "VZ"
                                       << QStringList{"1 010", "3 101", "1 010"};
        // With no flag at all, the show behaves like pages 1 and 3.
        QTest::newRow("no flag") << false << false << false << "VZ" << QStringList{"1 010", "3 101", "1 010"};
    }
    void steps()
    {
        QFETCH(bool, b1);
        QFETCH(bool, b2);
        QFETCH(bool, b3);
        QFETCH(QString, tasten);
        QFETCH(QStringList, zustaende);
        Vyk_Manager_Intro d(nullptr, b1, b2, b3);
        QStringList ist{Zustand(d)};
        QTextBrowser* const texte[] = {d.ui->textBrowser1, d.ui->textBrowser2, d.ui->textBrowser3};
        for (QChar t : tasten) {
            // Buttons are pressed also when disabled, as the slots are.
            QMetaObject::invokeMethod(&d, t == 'V' ? "SlotVor" : "SlotZurueck");
            ist << Zustand(d);
            // The text and the picture of the page shown.
            for (int n = 1; n <= 3; ++n)
                QCOMPARE(texte[n - 1]->pos(), n == d.Seite ? QPoint(10, 10) : QPoint(1000, 10));
            QCOMPARE(d.ui->introBild->icon().pixmap(900, 554).toImage().convertToFormat(QImage::Format_RGB32),
                     Bild(d.Seite));
        }
        QCOMPARE(ist, zustaende);
    }

    void finishingAccepts()
    {
        Vyk_Manager_Intro d(nullptr, false, true, false);
        d.show();
        d.ui->pushButtonFertig->click();
        // On the single page, Beenden is enabled, and clicking it accepts and hides the dialog.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
    }

    void firstStartShowsTitleBarOnly()
    {
        {
            Vyk_Manager_Intro d(nullptr, true, true, true);
            // Without the hook, the dialog sets no custom window flags.
            QVERIFY(!(d.windowFlags() & Qt::CustomizeWindowHint));
        }
        // The lambda makes the dialog believe a first start is running. cleanup resets the hook
        // afterwards.
        Vyk_Manager_Intro::ErsterStartLaeuft = [] { return true; };
        Vyk_Manager_Intro d(nullptr, true, true, true);
        QVERIFY(d.windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(d.windowFlags() & Qt::WindowTitleHint);
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));
    }

    // Every slide as the operator sees it, at the program's fonts: every
    // text whole, every widget inside the window. The texts of the other
    // slides wait beyond the window's right edge, out of sight on purpose.
    // The set-up wizard shows the shorter ranges; a one-slide show stays on
    // its slide when "Weiter" is pressed.
    void everySlideShowsItsTexts_data()
    {
        QTest::addColumn<bool>("b1");
        QTest::addColumn<bool>("b2");
        QTest::addColumn<bool>("b3");
        QTest::addColumn<QList<int>>("seiten"); // the slide shown, then after each "Weiter"
        QTest::newRow("pages 1 to 3") << true << true << true << QList<int>{1, 2, 3};
        QTest::newRow("page 2 alone") << false << true << false << QList<int>{2, 2};
        QTest::newRow("pages 2 and 3") << false << true << true << QList<int>{2, 3};
    }
    void everySlideShowsItsTexts()
    {
        QFETCH(bool, b1);
        QFETCH(bool, b2);
        QFETCH(bool, b3);
        QFETCH(QList<int>, seiten);
        const QFont alt = QApplication::font();
        // Restores the saved application font even when a QVERIFY returns early, so later tests
        // keep the default font.
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        Vyk_Manager_Intro d(nullptr, b1, b2, b3);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTextBrowser* const texte[] = {d.ui->textBrowser1, d.ui->textBrowser2, d.ui->textBrowser3};
        QList<int> gezeigt;
        for (;;) {
            const int n = d.Seite;
            gezeigt << n;
            QList<const QWidget*> abseits;
            for (int i = 1; i <= 3; ++i)
                if (i != n)
                    abseits << texte[i - 1];
            // The file name holds the three flags, the view count and the page, e.g.
            // "intro_010_2_seite2" for the second view of the page-2-alone run.
            QVERIFY(FensterPruefung::BildAblegen(
                &d, QStringLiteral("intro_%1%2%3_%4_seite%5").arg(int(b1)).arg(int(b2)).arg(int(b3)).arg(gezeigt.size()).arg(n)));
            // Checks the whole window except the texts of the other slides, which lie outside it
            // by design.
            VYK_FENSTER_PRUEFEN_AUSSER(&d, abseits);
            // Stops on the last slide. It also stops one view past the expected count, so a show
            // that never disables Weiter cannot loop forever. For page 2 alone, the click keeps
            // page 2 and disables Weiter, which gives the views 2, 2.
            if (!d.ui->pushButtonVor->isEnabled() || gezeigt.size() > seiten.size())
                break;
            d.ui->pushButtonVor->click();
        }
        QCOMPARE(gezeigt, seiten);
    }
};

QTEST_MAIN(TestIntro)
#include "tst_Vyk_Manager_Intro.moc"
