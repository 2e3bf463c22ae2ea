/*
 * Checks how the MQTT settings object writes and reads its per-layout text file. The tests cover
 * the exact bytes of a default and a filled record, the rules for reading each line, lines too
 * long to read, round trips through the file, owner-only file permissions and a switch to another
 * layout. Each test gets a fresh TestUmgebung in init() and the layout name "anlage", so every
 * path below resolves to the same file, and cleanup() destroys that environment. Constructing and
 * destroying a settings object inside a block is enough for the file to be written, which several
 * tests rely on before reading it back.
 */
#include "dateien/AnlagenName.h"
#include "dateien/MQTTEinstellungen.h"

#include "TestUmgebung.h"
#include "state/VykDaten.h"

#include <QFile>
#include <QtTest>

#include <cstring>

namespace {

// The "anlage" prefix matches the layout name that init() puts into DatDateiName.
const QString Datei = QStringLiteral("../Vyk_Daten/anlage_MQTTDaten.txt");

// The test runs as the files' owner, so "user" and "owner" agree.
const QFile::Permissions NurBesitzer = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

class TestMQTTEinstellungen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        u.reset(new TestUmgebung);
        u->VerzeichnisseSetzen();
        // DatDateiName decides the file name prefix, so it must be set before any settings object
        // is created.
        std::strcpy(VykDatenInstanz->DatDateiName, "anlage");
    }
    void cleanup() { u.reset(); }

    void defaultsWrite25LinesByteForByte()
    {
        { MQTTEinstellungen m; }
        // The six header lines each end in ";;\r\n" and hold the defaults: inactive, update time
        // 2, broker localhost, port 1883, then an empty user and an empty password.
        QByteArray erwartet = "0;;\r\n2;;\r\nlocalhost;;\r\n1883;;\r\n;;\r\n;;\r\n";
        // The 19 flag groups of four columns each follow the header, which makes 6 + 19 = 25
        // lines.
        for (int i = 0; i < 19; ++i)
            erwartet += "0;0;0;0;;\r\n";
        QCOMPARE(TestUmgebung::DateiLesen(Datei), erwartet);
    }

    void filledRecordByteForByte()
    {
        MQTTEinstellungen m;
        m.Aktiv = true;
        // A negative time is written as it stands; only UpdateZeitSekunden() limits it.
        m.UpdateZeit = -5;
        m.Broker = QStringLiteral("mqtt");
        m.Port = QStringLiteral("18 83");
        m.Benutzer = QStringLiteral("J\u00fcrgen");
        m.Passwort = QStringLiteral("a;b\u20ac");
        m.PublishFlags[0][0] = m.PublishFlags[0][3] = true;
        m.PublishFlags[18][2] = true;
        // The last line ends with a newline, so splitting 25 lines gives 26 pieces, and each piece
        // keeps its '\r'.
        const QList<QByteArray> z = m.Inhalt().split('\n');
        QCOMPARE(z.size(), 26);
        QCOMPARE(z[0], QByteArray("1;;\r"));
        QCOMPARE(z[1], QByteArray("-5;;\r"));
        QCOMPARE(z[2], QByteArray("mqtt;;\r"));
        QCOMPARE(z[3], QByteArray("18 83;;\r"));
        // The ü is written as the single Latin-1 byte 0xFC.
        QCOMPARE(z[4], QByteArray("J\xfcrgen;;\r"));
        // The ';' is written unchanged, and the euro sign, which has no Latin-1 byte, becomes '?'.
        // On reading, the value would be cut at the ';'.
        QCOMPARE(z[5], QByteArray("a;b?;;\r"));
        QCOMPARE(z[6], QByteArray("1;0;0;1;;\r"));
        QCOMPARE(z[24], QByteArray("0;0;1;0;;\r"));
        QCOMPARE(z[25], QByteArray());
    }

    void readerRules_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<int>("zeit");
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<int>("flags"); // bits of groups 0 and 2, columns 0..3

        // Group 0 reads "1;0;0;1", so columns 0 and 3 set bits 0 and 3, giving 0x09.
        QTest::newRow("example") << QByteArray("1;;\n5;;\nhost;;\n1884;;\nich;;\ngeheim;;\n1;0;0;1;;\n")
                                 << true << 5 << "host" << "1884" << "geheim" << 0x09;
        // An empty field keeps the default: inactive, time 2, localhost, 1883.
        QTest::newRow("empty keeps") << QByteArray(";;\r\n;;\r\n;;\r\n;;\r\n")
                                     << false << 2 << "localhost" << "1883" << "" << 0;
        QTest::newRow("non-numeric keeps") << QByteArray("ja;;\nx5;;\n") << false << 2 << "localhost" << "1883" << ""
                                           << 0;
        // " 250x" skips the leading blank and stops at the 'x', which gives 250, and 7 counts as
        // active because it is non-zero.
        QTest::newRow("numbers in the C manner, any non-zero sets")
            << QByteArray("7;;\n 250x;;\n") << true << 250 << "localhost" << "1883" << "" << 0;
        QTest::newRow("no ';' takes the whole line") << QByteArray("1\n3\nbroker.lan\n")
                                                     << true << 3 << "broker.lan" << "1883" << "" << 0;
        QTest::newRow("six lines leave all flags off")
            << QByteArray("1;;\n2;;\nh;;\n1;;\nu;;\np;;\n") << true << 2 << "h" << "1" << "p" << 0;
        QTest::newRow("flag line with two sections")
            << QByteArray("\n\n\n\n\n\n1;1\n\n0;0;0;1;;\n") << false << 2 << "localhost" << "1883" << "" << 0x83;
        QTest::newRow("a text with ';' is cut") << QByteArray("\n\n\n\n\nab;cd;;\n") << false << 2 << "localhost"
                                                << "1883" << "ab" << 0;
        // Written back with ";;", a longer text would end the next reading
        // at its line and lose every later setting.
        QTest::newRow("text too long to write back keeps its default")
            << QByteArray("1;;\n2;;\n" + QByteArray(998, 'b') + "\n1884;;\nich;;\ngeheim;;\n") << true << 2
            << "localhost" << "1884" << "geheim" << 0;
        // 997 characters plus the ";;" written after them make a 999-character line, the longest a
        // reading still takes.
        QTest::newRow("longest text that can be written back")
            << QByteArray("\n\n\n\n\n" + QByteArray(997, 'p') + "\n") << false << 2 << "localhost" << "1883"
            << QString(997, 'p') << 0;
        // The second line of 1002 characters ends the reading, so the time and every later value
        // keep their defaults, while the active flag read before it stays set.
        QTest::newRow("long line ends reading")
            << QByteArray("1;;\n" + QByteArray(1000, '9') + ";;\nhost;;\n") << true << 2 << "localhost" << "1883" << ""
            << 0;
    }

    void readerRules()
    {
        QFETCH(QByteArray, inhalt);
        MQTTEinstellungen m;
        m.InhaltAnwenden(inhalt);
        QTEST(m.Aktiv, "aktiv");
        QTEST(m.UpdateZeit, "zeit");
        QTEST(m.Broker, "broker");
        QTEST(m.Port, "port");
        QTEST(m.Passwort, "passwort");
        // Packs group 0 into bits 0..3 and group 2 into bits 4..7, matching the "flags" column.
        int flags = 0;
        for (int c = 0; c < 4; ++c) {
            flags |= m.PublishFlags[0][c] << c;
            flags |= m.PublishFlags[2][c] << (c + 4);
        }
        QTEST(flags, "flags");
        // Counts every flag outside groups 0 and 2; no row sets any.
        int andere = 0;
        for (int g = 0; g < 19; ++g)
            for (int c = 0; c < 4; ++c)
                andere += (g != 0 && g != 2) && m.PublishFlags[g][c];
        QCOMPARE(andere, 0);
    }

    void whatWasReadReadsBackTheSame()
    {
        MQTTEinstellungen m;
        // The 998-character broker line is refused, so the broker stays at localhost, and the
        // values after it still load.
        m.InhaltAnwenden("1;;\n2;;\n" + QByteArray(998, 'b') + "\n1884;;\nich;;\ngeheim;;\n1;1;0;1;;\n");
        MQTTEinstellungen wieder;
        // Feeding the written text back in must produce identical bytes.
        wieder.InhaltAnwenden(m.Inhalt());
        QCOMPARE(wieder.Inhalt(), m.Inhalt());
        QCOMPARE(wieder.Passwort, QStringLiteral("geheim"));
    }

    void linesPast25AreIgnored()
    {
        QByteArray inhalt = "1;;\n2;;\nh;;\n1;;\nu;;\np;;\n";
        // The five lines after group 18 would be groups 19 to 23, which the settings do not have;
        // group 18 must still read.
        for (int g = 0; g < 24; ++g)
            inhalt += g == 18 || g >= 19 ? "1;1;1;1;;\n" : "0;0;0;0;;\n";
        MQTTEinstellungen m;
        m.InhaltAnwenden(inhalt);
        QVERIFY(m.PublishFlags[18][0]);
        QVERIFY(!m.PublishFlags[17][0]);
    }

    void roundTripThroughTheFile()
    {
        {
            MQTTEinstellungen m;
            m.Aktiv = true;
            m.UpdateZeit = 0;
            m.Broker.clear();
            m.Benutzer = QStringLiteral("u");
            m.Passwort = QStringLiteral("\u00e9t\u00e9");
            m.PublishFlags[9][1] = true;
        }
        MQTTEinstellungen r;
        r.Lesen();
        QVERIFY(r.Aktiv);
        // A stored 0 stays 0 after reading; only the seconds accessor raises it.
        QCOMPARE(r.UpdateZeit, 0); // the file keeps what it holds
        QCOMPARE(r.Broker, QString("localhost")); // empty comes back as the default
        QCOMPARE(r.Benutzer, QString("u"));
        QCOMPARE(r.Passwort, QString("\u00e9t\u00e9"));
        QVERIFY(r.PublishFlags[9][1]);
        // UpdateZeitSekunden() limits the time to 1..100: 0 and -3 give 1, 250 gives 100, and 7
        // stays 7.
        QCOMPARE(r.UpdateZeitSekunden(), 1);
        r.UpdateZeit = 250;
        QCOMPARE(r.UpdateZeitSekunden(), 100);
        r.UpdateZeit = -3;
        QCOMPARE(r.UpdateZeitSekunden(), 1);
        r.UpdateZeit = 7;
        QCOMPARE(r.UpdateZeitSekunden(), 7);
    }

    void fileIsOwnerOnlyAfterARewrite()
    {
        TestUmgebung::DateiSchreiben(Datei, "0;;\r\n");
        // Group and others are given read access first, so the check shows that Speichern() takes
        // it away again.
        QVERIFY(QFile::setPermissions(Datei, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        {
            MQTTEinstellungen m;
            m.Passwort = QStringLiteral("geheim");
            m.Speichern();
            QCOMPARE(QFile::permissions(Datei), NurBesitzer);
        }
        QVERIFY(TestUmgebung::DateiLesen(Datei).contains("geheim;;\r\n"));
    }

    void newFileIsOwnerOnly()
    {
        { MQTTEinstellungen m; }
        QCOMPARE(QFile::permissions(Datei), NurBesitzer);
    }

    void layoutChangeKeepsTheOtherLayoutsFile()
    {
        // The "sued" file has only three lines, and the rest of the settings take their defaults.
        TestUmgebung::DateiSchreiben("../Vyk_Daten/sued_MQTTDaten.txt", "1;;\r\n9;;\r\nsued-broker;;\r\n");
        {
            MQTTEinstellungen m;
            m.Lesen();
            m.Broker = QStringLiteral("nord-broker");
            std::strcpy(VykDatenInstanz->DatDateiName, "sued");
            // The layout name changed, so the switch reports true and loads the "sued" values. The
            // "nord-broker" found later in the "anlage" file shows that the old values were
            // written before the new ones were loaded.
            QVERIFY(m.AnlagenWechsel());
            QCOMPARE(m.Broker, QString("sued-broker"));
            QCOMPARE(m.UpdateZeit, 9);
            // The name no longer changes, so a second switch reports false.
            QVERIFY(!m.AnlagenWechsel());
        }
        QVERIFY(TestUmgebung::DateiLesen(Datei).contains("nord-broker;;"));
        QVERIFY(TestUmgebung::DateiLesen("../Vyk_Daten/sued_MQTTDaten.txt").contains("sued-broker;;"));
    }

private:
    // Replaced in init() and released in cleanup(), so no state carries over between test
    // functions.
    std::unique_ptr<TestUmgebung> u;
};

QTEST_GUILESS_MAIN(TestMQTTEinstellungen)
#include "tst_MQTTEinstellungen.moc"
