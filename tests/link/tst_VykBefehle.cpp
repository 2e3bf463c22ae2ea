/*
 * Checks the exact texts VykBefehle produces for the operator's keys and commands, using Qt's
 * data-driven tests: each *_data method builds named rows, and the slot with the same name without
 * "_data" runs once per row, fetches its columns and compares. For keys, only the listed
 * combinations map to a caret and a number, and every other combination gives an empty string. The
 * command rows are built in full inside befehle_data, so befehle itself only compares two lists.
 * The program runs without an application object, since nothing here touches widgets.
 */
#include "VykBefehle.h"

#include <QtTest>

// The texts the operator's keys and buttons queue: the control program
// acts on these exact bytes.
class TestVykBefehle : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds a Qt key code, whether Ctrl is held, and the text expected; an empty QString
    // means the key queues nothing at all.
    void tasten_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("strg");
        QTest::addColumn<QString>("text");
        QTest::newRow("Pos1") << int(Qt::Key_Home) << false << "^71";
        QTest::newRow("Bild auf") << int(Qt::Key_PageUp) << false << "^73";
        QTest::newRow("Ende") << int(Qt::Key_End) << false << "^79";
        QTest::newRow("Bild ab") << int(Qt::Key_PageDown) << false << "^81";
        QTest::newRow("Strg+links") << int(Qt::Key_Left) << true << "^115";
        QTest::newRow("Strg+rechts") << int(Qt::Key_Right) << true << "^116";
        // The arrows alone belong to the page, the others with Ctrl to nobody.
        QTest::newRow("links") << int(Qt::Key_Left) << false << QString();
        QTest::newRow("rechts") << int(Qt::Key_Right) << false << QString();
        QTest::newRow("Strg+Pos1") << int(Qt::Key_Home) << true << QString();
        QTest::newRow("Strg+Bild ab") << int(Qt::Key_PageDown) << true << QString();
        QTest::newRow("Buchstabe") << int(Qt::Key_A) << false << QString();
    }
    void tasten()
    {
        QFETCH(int, taste);
        QFETCH(bool, strg);
        QFETCH(QString, text);
        // The row name shows up in a failure message, so a wrong mapping points straight at the
        // key concerned.
        QCOMPARE(VykBefehle::Taste(taste, strg), text);
    }

    // BetriebBeenden already returns two texts, in order; the single-text commands are wrapped in
    // one-element lists so that every row has the same column type.
    void befehle_data()
    {
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("Betrieb beenden") << VykBefehle::BetriebBeenden() << QStringList{"EN", "Bj"};
        QTest::newRow("Nothalt alle") << QStringList{VykBefehle::NothaltAlleFahrregler()} << QStringList{"NH"};
        // The number goes in as plain decimal between "f" and ",?", with no padding: 0 gives "f0"
        // and 300 gives "f300".
        QTest::newRow("Info 0") << QStringList{VykBefehle::InfoAnfrage(0)} << QStringList{"AktionBefehl>f0,?"};
        QTest::newRow("Info 300") << QStringList{VykBefehle::InfoAnfrage(300)}
                                  << QStringList{"AktionBefehl>f300,?"};
        // Both bytes of the panel's throttle number.
        QTest::newRow("Info 65535") << QStringList{VykBefehle::InfoAnfrage(65535)}
                                    << QStringList{"AktionBefehl>f65535,?"};
    }
    void befehle()
    {
        QFETCH(QStringList, texte);
        QFETCH(QStringList, erwartet);
        QCOMPARE(texte, erwartet);
    }
};

QTEST_APPLESS_MAIN(TestVykBefehle)
#include "tst_VykBefehle.moc"
