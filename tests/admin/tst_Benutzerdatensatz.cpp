/*
 * Tests the stored password form and the 72-byte user record. It covers hashing with a per-form
 * salt, the 44-byte password area, PBKDF2 checked against QPasswordDigestor and reading of the
 * older password area. It also covers the record round trip and the rights-file parser and writer
 * in Statusanzeigen. Two helpers build areas by hand: alterBereich in the older layout and ints
 * from given integers.
 */
#include "BenutzerDatensatz.h"
#include "BenutzerEintrag.h"
#include "PasswortForm.h"
#include "Statusanzeigen.h"

#include <QPasswordDigestor>
#include <QtEndian>
#include <QtTest>

namespace {
// Password area as older installations wrote it.
QByteArray alterBereich(const QByteArray& passwort)
{
    QByteArray b(PasswortForm::BereichGroesse, '\0');
    // Each byte is sign-extended to 32 bits, XORed with its index and stored little-endian at
    // offset 4*i. Example: "abc" gives 97^0 = 97, 98^1 = 99 and 99^2 = 97.
    for (int i = 0; i < passwort.size(); ++i)
        qToLittleEndian<qint32>(static_cast<qint32>(static_cast<signed char>(passwort.at(i))) ^ i, b.data() + i * 4);
    return b;
}

QByteArray ints(std::initializer_list<qint32> werte)
{
    // Stores the values as little-endian 32-bit integers from offset 0 and leaves the rest zero.
    QByteArray b(PasswortForm::BereichGroesse, '\0');
    int i = 0;
    for (qint32 w : werte)
        qToLittleEndian<qint32>(w, b.data() + 4 * i++);
    return b;
}
}

class TestBenutzerdatensatz : public QObject
{
    Q_OBJECT
private slots:
    void passwortFormMatchesOnlyItsPassword()
    {
        const PasswortForm f = PasswortForm::AusPasswort("geheim");
        QVERIFY(f.Pruefen("geheim"));
        QVERIFY(!f.Pruefen("Geheim"));
        QVERIFY(!f.Pruefen("geheim "));
        QVERIFY(!f.Pruefen(""));
        // A default form matches nothing, not even the empty password.
        QVERIFY(!PasswortForm().Pruefen(""));

        // A fresh salt each time: equal passwords give different forms.
        const PasswortForm g = PasswortForm::AusPasswort("geheim");
        QVERIFY(f.Salz() != g.Salz());
        QVERIFY(f != g);
    }

    void passwortBereichHoldsMarkerSaltAndHashButNoPassword()
    {
        const PasswortForm f = PasswortForm::AusPasswort("tox");
        const QByteArray b = f.Bereich();
        // The 44 bytes are 4 marker bytes, the 16-byte salt at offset 4 and 24 hash bytes from
        // offset 20.
        QCOMPARE(b.size(), 44);
        QCOMPARE(b.left(4), QByteArray("PB\x01\x00", 4));
        QCOMPARE(b.mid(4, 16), f.Salz());
        QVERIFY(!b.contains("tox"));

        PasswortForm zurueck;
        QVERIFY(PasswortForm::AusBereich(b, zurueck));
        QVERIFY(zurueck == f);
        QVERIFY(zurueck.Pruefen("tox"));
    }

    void knownPbkdf2Vector()
    {
        // PBKDF2-HMAC-SHA256, 100000 iterations, must not drift: stored files
        // depend on it.
        const PasswortForm f = PasswortForm::AusPasswort("tox", "0123456789abcdef");
        // mid(20) is the 24 hash bytes, written as 48 hex digits.
        QCOMPARE(f.Bereich().mid(20).toHex(), QByteArray("66573b14d638121aa49ff634d78adb87dbf1fc4e63d08a29"));
    }

    void pbkdf2AgreesWithTheReference_data()
    {
        QTest::addColumn<QByteArray>("passwort");
        QTest::addColumn<QByteArray>("salz");
        QTest::addColumn<int>("runden");
        QTest::addColumn<int>("laenge");
        // 64 bytes need two 32-byte SHA-256 blocks and 24 bytes are part of one. A 100-byte key is
        // longer than HMAC-SHA256's 64-byte block, so HMAC hashes it first.
        QTest::newRow("one round, two blocks") << QByteArray("passwd") << QByteArray("salt") << 1 << 64;
        QTest::newRow("many rounds, part of a block") << QByteArray("1234") << QByteArray(16, 'x') << 1000 << 24;
        QTest::newRow("key longer than a block") << QByteArray(100, 'k') << QByteArray("s") << 3 << 40;
        QTest::newRow("empty password") << QByteArray() << QByteArray("salz") << 2 << 32;
        QTest::newRow("Latin-1 bytes") << QByteArray("Gr\xfc\xdf") << QByteArray(16, '\0') << 5 << 24;
    }

    void pbkdf2AgreesWithTheReference()
    {
        QFETCH(QByteArray, passwort);
        QFETCH(QByteArray, salz);
        QFETCH(int, runden);
        QFETCH(int, laenge);
        QCOMPARE(PasswortForm::Pbkdf2Sha256(passwort, salz, runden, laenge).toHex(),
                 QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, passwort, salz, runden, laenge).toHex());
    }

    void olderAreaNeverLooksLikeTheMarker()
    {
        // An older area begins with c followed by three 00 bytes, or three FF bytes when c is 128
        // or more. None of these equals the marker Bereich writes, whose second byte is 'B'.
        for (int c = 1; c < 256; ++c) {
            const QByteArray b = alterBereich(QByteArray(1, static_cast<char>(c)) + "bcd");
            QVERIFY2(!PasswortForm::HatMarke(b), qPrintable(QString::number(c)));
        }
        QVERIFY(!PasswortForm::HatMarke(QByteArray(44, '\0')));
    }

    void altesPasswort_data()
    {
        QTest::addColumn<QByteArray>("bereich");
        QTest::addColumn<QByteArray>("passwort");
        QTest::newRow("abc") << ints({97, 99, 97}) << QByteArray("abc");
        // 0xE4 as a signed char is -28; 'b' (98) XOR 1 is 99.
        QTest::newRow("umlaut first") << ints({-28, 99}) << QByteArray("\xe4" "b");
        QTest::newRow("ten characters") << alterBereich("0123456789") << QByteArray("0123456789");
        QTest::newRow("empty") << QByteArray(44, '\0') << QByteArray();
        // Reading stops at the first zero integer.
        QTest::newRow("stops at first zero") << ints({97, 0, 97}) << QByteArray("a");
    }
    void altesPasswort()
    {
        QFETCH(QByteArray, bereich);
        QFETCH(QByteArray, passwort);
        QCOMPARE(BenutzerDatensatz::AltesPasswort(bereich), passwort);
    }

    void recordRoundTripKeepsNameLevelAndHash()
    {
        BenutzerEintrag e;
        e.Name = QString::fromLatin1("Zwanzig\xe4" "eichen_abcde"); // 20 Latin-1 characters
        QCOMPARE(e.Name.size(), 20);
        e.Passwort = PasswortForm::AusPasswort("1234");
        e.Anmeldestufe = 3;

        const QByteArray satz = BenutzerDatensatz::Schreiben(e);
        // Layout checked below: name in bytes 0..19, NUL at 20, password area at 24..67, level as
        // a little-endian int32 at 68.
        QCOMPARE(satz.size(), 72);
        QCOMPARE(satz.at(20), '\0');
        QCOMPARE(satz.mid(24, 4), QByteArray("PB\x01\x00", 4));
        QCOMPARE(qFromLittleEndian<qint32>(satz.constData() + 68), 3);
        QVERIFY(!satz.contains("1234"));

        BenutzerEintrag r;
        // Preset to true so the check shows that Lesen clears it for a hashed record.
        bool alt = true;
        QVERIFY(BenutzerDatensatz::Lesen(satz, r, &alt));
        QVERIFY(!alt);
        QCOMPARE(r.Name, e.Name);
        QCOMPARE(r.Anmeldestufe, 3);
        QVERIFY(r.Passwort == e.Passwort);
        QVERIFY(r.Passwort.Pruefen("1234"));
    }

    void olderRecordIsHashedOnRead()
    {
        QByteArray satz(72, '\0');
        satz.replace(0, 5, QByteArray("Hans\0", 5));
        satz.replace(21, 3, "\xcc\xcc\xcc"); // padding bytes carry no meaning
        satz.replace(24, 44, alterBereich("\xe4pfel"));
        qToLittleEndian<qint32>(0, satz.data() + 68);

        BenutzerEintrag r;
        bool alt = false;
        // alt reports that the record held the older password area.
        QVERIFY(BenutzerDatensatz::Lesen(satz, r, &alt));
        QVERIFY(alt);
        QCOMPARE(r.Name, QStringLiteral("Hans"));
        // The umlaut byte is kept as it is, so the plain "apfel" fails.
        QVERIFY(r.Passwort.Pruefen("\xe4pfel"));
        QVERIFY(!r.Passwort.Pruefen("apfel"));
        // Written back, the record holds the hash only.
        const QByteArray neu = BenutzerDatensatz::Schreiben(r);
        QVERIFY(PasswortForm::HatMarke(neu.mid(24, 44)));
        QVERIFY(!neu.contains("pfel"));
    }

    void nameWithoutNulIsCutToTwentyCharacters()
    {
        // Every byte outside the area is 'x'. Without a NUL the name takes all 20 bytes, and
        // writing puts the NUL back at 20.
        QByteArray satz(72, 'x');
        satz.replace(24, 44, alterBereich("abcd"));
        BenutzerEintrag r;
        QVERIFY(BenutzerDatensatz::Lesen(satz, r));
        QCOMPARE(r.Name, QString(20, QLatin1Char('x')));
        QCOMPARE(BenutzerDatensatz::Schreiben(r).at(20), '\0');
    }

    void rechteAusBytes_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QList<int>>("rechte");
        QTest::addColumn<bool>("vollstaendig");
        QTest::newRow("all nine") << QByteArray("1;1;1;1;1;0;1;1;1;") << QList<int>{1, 1, 1, 1, 1, 0, 1, 1, 1} << true;
        // Missing fields fall back to 1 and make the result false. It stays true when nine fields
        // are present, even if some are empty or not digits; those also fall back to 1.
        QTest::newRow("three fields") << QByteArray("0;0;0;") << QList<int>{0, 0, 0, 1, 1, 1, 1, 1, 1} << false;
        QTest::newRow("last without semicolon") << QByteArray("1;1;0") << QList<int>{1, 1, 0, 1, 1, 1, 1, 1, 1} << false;
        QTest::newRow("empty field keeps") << QByteArray("0;;0;0;0;0;0;0;0;") << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0} << true;
        QTest::newRow("blank before digit") << QByteArray(" 0;\t0;0;0;0;0;0;0;0;") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0} << true;
        QTest::newRow("letter keeps") << QByteArray("x;0;0;0;0;0;0;0;0;") << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0} << true;
        QTest::newRow("line end in file") << QByteArray("0;0;0;0;0;0;0;0;0;\r\n") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0} << true;
        QTest::newRow("empty file") << QByteArray() << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1} << false;
        // A field of 100000 digits ends the reading after the first value, and the rest keep 1.
        QTest::newRow("overlong field") << QByteArray("0;") + QByteArray(100000, '7') + ";0;"
                                        << QList<int>{0, 1, 1, 1, 1, 1, 1, 1, 1} << false;
    }
    void rechteAusBytes()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QList<int>, rechte);
        QFETCH(bool, vollstaendig);
        qint32 r[9];
        for (qint32& x : r)
            x = 77; // must be overwritten
        QCOMPARE(Statusanzeigen::RechteAusBytes(inhalt, r, 9), vollstaendig);
        QCOMPARE(QList<int>(r, r + 9), rechte);
    }

    void rechteAlsBytesHasNoLineEnd()
    {
        const qint32 r[9] = {1, 1, 1, 1, 1, 0, 1, 1, 1};
        // Each value is followed by ';', with no line end after the last.
        QCOMPARE(Statusanzeigen::RechteAlsBytes(r, 9), QByteArray("1;1;1;1;1;0;1;1;1;"));
    }
};

QTEST_GUILESS_MAIN(TestBenutzerdatensatz)
#include "tst_Benutzerdatensatz.moc"
