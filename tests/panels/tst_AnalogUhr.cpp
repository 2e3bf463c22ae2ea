#include "AnalogUhr.h"
#include "FensterPruefung.h"
#include "TestUmgebung.h"
#include "seams/Uhr.h"
#include "state/VykDaten.h"

#include <QPainter>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A shown clock on a white background, as on the model-time page.
struct Zifferblatt {
    TestUmgebung u;
    QWidget grund;
    AnalogUhr* uhr;

    explicit Zifferblatt(QSize groesse = QSize(540, 540))
    {
        grund.resize(groesse + QSize(20, 20));
        QPalette p = grund.palette();
        p.setColor(QPalette::Window, Qt::white);
        grund.setPalette(p);
        grund.setAutoFillBackground(true);
        uhr = new AnalogUhr(&grund, nullptr);
        uhr->setGeometry(QRect(QPoint(0, 0), groesse));
        grund.show();
        if (!QTest::qWaitForWindowExposed(&grund))
            qWarning("clock not exposed");
    }

    QImage zeigen(const QTime& zeit, int zusatzbyte)
    {
        VykDatenInstanz->Modellzeit.Zeit = zeit;
        VykDatenInstanz->Modellzeit.Zusatzbyte = static_cast<quint8>(zusatzbyte);
        uhr->timeout();
        return uhr->grab().toImage();
    }
};

bool schwarz(const QImage& b, int x, int y)
{
    return qGray(b.pixel(x, y)) < 80 && qRed(b.pixel(x, y)) < 80;
}

bool rot(const QImage& b, int x, int y)
{
    const QRgb p = b.pixel(x, y);
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

bool weiss(const QImage& b, int x, int y)
{
    return qGray(b.pixel(x, y)) > 240;
}

int rotePunkte(const QImage& b)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += rot(b, x, y);
    return n;
}

// The point at `einheiten` dial units from the hands' centre in a direction
// (0 degrees: three o'clock, clockwise).
QPoint punkt(const QSize& s, double winkel, double einheiten)
{
    const QPoint c = QRect(QPoint(0, 0), s).center();
    const double m = std::min(s.width(), s.height()) / 1000.0;
    const double r = qDegreesToRadians(winkel);
    return c + QPoint(qRound(std::cos(r) * einheiten * m), qRound(std::sin(r) * einheiten * m));
}

} // namespace

class tst_AnalogUhr : public QObject
{
    Q_OBJECT

private slots:
    void winkel_data()
    {
        QTest::addColumn<QTime>("zeit");
        QTest::addColumn<int>("stunde");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("sekunde");
        QTest::newRow("03:00:00") << QTime(3, 0, 0) << 0 << -90 << -90;
        QTest::newRow("15:00:00") << QTime(15, 0, 0) << 0 << -90 << -90;
        QTest::newRow("12:30:00") << QTime(12, 30, 0) << -75 << 90 << -90;
        QTest::newRow("00:00:00") << QTime(0, 0, 0) << -90 << -90 << -90;
        QTest::newRow("09:01:15") << QTime(9, 1, 15) << 180 << -84 << 0;
        QTest::newRow("23:59:59") << QTime(23, 59, 59) << 269 << 264 << 264;
    }

    void winkel()
    {
        QFETCH(QTime, zeit);
        QFETCH(int, stunde);
        QFETCH(int, minute);
        QFETCH(int, sekunde);
        QCOMPARE(AnalogUhr::StundenWinkel(zeit.hour(), zeit.minute()), stunde);
        QCOMPARE(AnalogUhr::MinutenWinkel(zeit.minute()), minute);
        QCOMPARE(AnalogUhr::SekundenWinkel(zeit.second()), sekunde);
    }

    void anfangUndTakt()
    {
        TestUmgebung u;
        Uhr::TestzeitSetzen(QDateTime(QDate(2024, 3, 29), QTime(8, 32, 48)));
        AnalogUhr uhr(nullptr, "uhr");
        QCOMPARE(uhr.objectName(), QStringLiteral("uhr"));
        QCOMPARE(uhr.Anzeigezeit(), QTime(8, 32, 48));
        const QList<QTimer*> timer = uhr.findChildren<QTimer*>();
        QCOMPARE(timer.size(), 2);
        for (QTimer* t : timer) {
            QVERIFY(t->isActive());
            QVERIFY(!t->isSingleShot());
            QCOMPARE(t->interval(), 500);
        }
        // Before the control program has reported, the image holds 00:00:00.
        uhr.timeout();
        QCOMPARE(uhr.Anzeigezeit(), QTime(0, 0, 0));
        VykDatenInstanz->Modellzeit.Zeit = QTime(14, 5, 6);
        uhr.timeoutZiffernblatt();
        QCOMPARE(uhr.Anzeigezeit(), QTime(0, 0, 0));
        uhr.timeout();
        QCOMPARE(uhr.Anzeigezeit(), QTime(14, 5, 6));
    }

    void zeigerStehenRichtig()
    {
        Zifferblatt z;
        const QSize s = z.uhr->size();
        // 03:00:45: hour hand to three, minute hand to twelve, second hand to nine.
        const QImage b = z.zeigen(QTime(3, 0, 45), 20);
        QCOMPARE(z.uhr->ZuletztGemalt(), QTime(3, 0, 45));
        const QPoint stunde = punkt(s, 0, 200);
        const QPoint minute = punkt(s, -90, 300);
        const QPoint sekunde = punkt(s, 180, 300);
        QVERIFY(schwarz(b, stunde.x(), stunde.y()));
        QVERIFY(schwarz(b, minute.x(), minute.y()));
        QVERIFY(rot(b, sekunde.x(), sekunde.y()));
        // The hour hand is shorter than the minute hand.
        const QPoint hinterStunde = punkt(s, 0, 340);
        QVERIFY(weiss(b, hinterStunde.x(), hinterStunde.y()));
        const QPoint sechs = punkt(s, 90, 300);
        QVERIFY(weiss(b, sechs.x(), sechs.y()));
        // Hands have a tail of 60 units behind the centre.
        const QPoint schwanz = punkt(s, 180, 40);
        QVERIFY(!weiss(b, schwanz.x(), schwanz.y()));
        QVERIFY(FensterPruefung::BildAblegen(z.uhr, QStringLiteral("uhr_030045")));
    }

    void sekundenzeigerNachZusatzbyte_data()
    {
        QTest::addColumn<int>("zusatzbyte");
        QTest::addColumn<bool>("sichtbar");
        QTest::newRow("after reset 30") << 30 << false;
        QTest::newRow("21") << 21 << false;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("0") << 0 << true;
    }

    void sekundenzeigerNachZusatzbyte()
    {
        QFETCH(int, zusatzbyte);
        QFETCH(bool, sichtbar);
        Zifferblatt z;
        const QImage b = z.zeigen(QTime(3, 0, 45), zusatzbyte);
        QCOMPARE(rotePunkte(b) > 100, sichtbar);
        QCOMPARE(rotePunkte(b) == 0, !sichtbar);
    }

    void linienbreite_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("linie");
        QTest::newRow("150") << 150 << 3;
        QTest::newRow("200") << 200 << 3;
        QTest::newRow("201") << 201 << 7;
        QTest::newRow("540") << 540 << 7;
    }

    void linienbreite()
    {
        QFETCH(int, breite);
        QFETCH(int, linie);
        QCOMPARE(AnalogUhr::Linienbreite(breite), linie);
        Zifferblatt z(QSize(breite, breite));
        const QImage b = z.zeigen(QTime(6, 0, 0), 30);
        const int y = breite / 2;
        // The circle's pen is centred on x = 3.
        QVERIFY(schwarz(b, 3, y));
        QCOMPARE(schwarz(b, 5, y), linie == 7);
    }

    void nichtQuadratisch()
    {
        Zifferblatt z(QSize(540, 300));
        const QImage b = z.zeigen(QTime(6, 0, 0), 30);
        // The circle becomes an ellipse inside the widget less 3 pixels ...
        QVERIFY(schwarz(b, 3, 150));
        QVERIFY(schwarz(b, 536, 150));
        QVERIFY(schwarz(b, 270, 3));
        // ... the marks stay on a circle sized by the smaller side: the mark
        // at three o'clock lies 400..460 units out.
        const QPoint marke = punkt(QSize(540, 300), 0, 430) + QPoint(1, 1);
        QVERIFY(schwarz(b, marke.x(), marke.y()));
        QVERIFY(weiss(b, 500, 150));
    }

    void loeschenMaltWeiss()
    {
        TestUmgebung u;
        VykDatenInstanz->Modellzeit.Zusatzbyte = 20;
        VykDatenInstanz->Modellzeit.Zeit = QTime(10, 8, 37);
        AnalogUhr uhr(nullptr, nullptr);
        uhr.resize(540, 540);
        uhr.timeout();
        QImage bild(540, 540, QImage::Format_RGB32);
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            uhr.maleUhr(&p, false);
        }
        QCOMPARE(uhr.ZuletztGemalt(), QTime(10, 8, 37));
        QVERIFY(rotePunkte(bild) > 100);
        // The model time moves on; erasing takes the hands drawn last.
        VykDatenInstanz->Modellzeit.Zeit = QTime(11, 40, 2);
        uhr.timeout();
        {
            QPainter p(&bild);
            uhr.maleUhr(&p, true);
        }
        QCOMPARE(uhr.ZuletztGemalt(), QTime(10, 8, 37));
        // Only the black centre dot is left.
        int dunkel = 0;
        QRect wo;
        for (int y = 0; y < 540; ++y)
            for (int x = 0; x < 540; ++x)
                if (!weiss(bild, x, y)) {
                    ++dunkel;
                    wo |= QRect(x, y, 1, 1);
                }
        QVERIFY(dunkel > 0);
        QVERIFY2(wo.width() <= 8 && wo.height() <= 8, qPrintable(QStringLiteral("%1x%2").arg(wo.width()).arg(wo.height())));
        QVERIFY(wo.contains(269, 269));
    }

    // The whole dial shows, at the size the main window gives the clock and
    // at a small one: the ring reaches every side without running past it,
    // every hour mark is there, and the clock lies inside its parent.
    void dialShowsWhole_data()
    {
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("main window") << QSize(540, 540);
        QTest::newRow("small") << QSize(150, 150);
    }
    void dialShowsWhole()
    {
        QFETCH(QSize, groesse);
        Zifferblatt z(groesse);
        const QImage b = z.zeigen(QTime(10, 8, 37), 20);
        QVERIFY(FensterPruefung::BildAblegen(z.uhr, QStringLiteral("uhr_%1").arg(groesse.width())));
        VYK_FENSTER_PRUEFEN(&z.grund);
        const int w = b.width();
        const int h = b.height();
        const int rand = AnalogUhr::Linienbreite(w) + 4;
        // Along the middle of each side, the ring within the outer band: it
        // is there, and as thick as on the opposite side (a ring running
        // past an edge is cut thinner there).
        auto ringAmRand = [&](int x0, int y0, int dx, int dy) {
            int dunkel = 0;
            for (int i = 0; i < rand; ++i)
                dunkel += schwarz(b, x0 + i * dx, y0 + i * dy);
            return dunkel;
        };
        const int oben = ringAmRand(w / 2, 0, 0, 1);
        const int unten = ringAmRand(w / 2, h - 1, 0, -1);
        const int links = ringAmRand(0, h / 2, 1, 0);
        const int rechts = ringAmRand(w - 1, h / 2, -1, 0);
        const QString dicken = QStringLiteral("top %1, bottom %2, left %3, right %4").arg(oben).arg(unten).arg(links).arg(rechts);
        QVERIFY2(oben > 0 && unten > 0 && links > 0 && rechts > 0, qPrintable(dicken));
        QVERIFY2(qAbs(oben - unten) <= 1 && qAbs(links - rechts) <= 1, qPrintable(dicken));
        // A mark is a thin grey line on a small dial: look around its middle.
        auto dunkelUm = [&](const QPoint& p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!weiss(b, p.x() + dx, p.y() + dy))
                        return true;
            return false;
        };
        for (int stunde = 0; stunde < 12; ++stunde)
            QVERIFY2(dunkelUm(punkt(b.size(), stunde * 30, 440)), qPrintable(QStringLiteral("hour mark %1").arg(stunde)));
    }
};

QTEST_MAIN(tst_AnalogUhr)
#include "tst_AnalogUhr.moc"
