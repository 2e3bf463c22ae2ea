#include "Bytes.h"
#include "KommunikationsLog.h"
#include "platform/NullModemPaar.h"
#include "RahmensucheReferenz.h"
#include "serial/SerialPort.h"
#include "TestUmgebung.h"
#include "protocol/VykRahmen.h"
#include "VykVerbindung.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
const QString LogDatei = QStringLiteral("../Vyk_Manager/vyk-manager-log.txt");
constexpr int G = VykVerbindung::EmpfangsGroesse;


QByteArray MitPruefbyte(QByteArray r)
{
    r.append(char(VykRahmen::Pruefbyte(reinterpret_cast<const quint8*>(r.constData()), int(r.size()))));
    return r;
}

QByteArray Inhalt(const VykVerbindung& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.Empfangspuffer()), v.EmpfangsAnzahl());
}

// Every byte behind the buffered ones up to the buffer size reads 0.
bool HintenLeer(const VykVerbindung& v)
{
    const quint8* p = v.Empfangspuffer();
    for (int i = v.EmpfangsAnzahl(); i < G; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

void Anhaengen(VykVerbindung& v, const QByteArray& b)
{
    QCOMPARE(v.Anhaengen(b.constData(), int(b.size())), int(b.size()));
}
} // namespace

class TestVykVerbindung : public QObject
{
    Q_OBJECT
private slots:
    void init() { KommunikationsLog::NeuerLauf(); }

    void garbageInFrontIsLoggedAndRemoved()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(LogDatei, "");
        auto v = std::make_unique<VykVerbindung>();
        const QByteArray led = MitPruefbyte(B({1, 2, 8, 0, 0xAA, 0x55}));
        Anhaengen(*v, B({0x07, 0x55}) + led + B({0x63}));

        QVERIFY(v->EmpfangsRahmenSuchen());
        QCOMPARE(v->EmpfangsRahmenLaenge(), 7);
        QCOMPARE(Inhalt(*v), led + B({0x63}));
        QVERIFY(HintenLeer(*v));
        QCOMPARE(TestUmgebung::DateiLesen(LogDatei),
                 QByteArray("\r\n00:00:00 - 255 - !! DATEN Fehler, folgende Bytes werden verworfen >>  = 07h 55h "
                            "\r\n\r\n"));

        // Taking the frame away leaves the half ack, which waits.
        v->EmpfangsBytesEntfernen(v->EmpfangsRahmenLaenge());
        QCOMPARE(Inhalt(*v), B({0x63}));
        QVERIFY(!v->EmpfangsRahmenSuchen());
        Anhaengen(*v, B({0x00, 0x63}));
        QVERIFY(v->EmpfangsRahmenSuchen());
        QCOMPARE(v->EmpfangsRahmenLaenge(), 3);
    }

    void waitingBytesAreNeitherRemovedNorLogged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage then half a frame") << B({0x07, 0x55, 0x01, 0x02, 0x08});
        QTest::newRow("type 40 c=10 with 20 bytes") << B({0x07, 0x28, 0, 0, 10}) + QByteArray(16, 0x07);
        QTest::newRow("no start byte at all") << QByteArray(500, 0x07);
    }

    void waitingBytesAreNeitherRemovedNorLogged()
    {
        QFETCH(QByteArray, bytes);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(LogDatei, "vorher");
        auto v = std::make_unique<VykVerbindung>();
        Anhaengen(*v, bytes);
        QVERIFY(!v->EmpfangsRahmenSuchen());
        QCOMPARE(Inhalt(*v), bytes);
        QCOMPARE(TestUmgebung::DateiLesen(LogDatei), QByteArray("vorher"));
    }

    void frameReachingOffset999999IsNotTaken_data()
    {
        QTest::addColumn<int>("stelle");
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<bool>("gefunden");
        const QByteArray zeit = MitPruefbyte(B({25, 5, 12, 30, 0, 30, 1})); // 8 bytes
        const QByteArray ack = B({0x63, 0x00, 0x63});
        QTest::newRow("ends at 999,997") << 999990 << zeit << true;
        QTest::newRow("ends at 999,998") << 999991 << zeit << false;
        QTest::newRow("ack at 999,993") << 999993 << ack << true;
        QTest::newRow("ack at 999,994 not looked at") << 999994 << ack << false;
    }

    void frameReachingOffset999999IsNotTaken()
    {
        QFETCH(int, stelle);
        QFETCH(QByteArray, rahmen);
        QFETCH(bool, gefunden);
        TestUmgebung u;
        auto v = std::make_unique<VykVerbindung>();
        QByteArray voll(G, 0x07);
        voll.replace(stelle, int(rahmen.size()), rahmen);
        Anhaengen(*v, voll);
        QCOMPARE(v->EmpfangsRahmenSuchen(), gefunden);
        QCOMPARE(v->EmpfangsAnzahl(), gefunden ? G - stelle : G);
        if (gefunden)
            QCOMPARE(Inhalt(*v).left(int(rahmen.size())), rahmen);
    }

    void fullBufferWithoutFrameStaysAsItIs()
    {
        TestUmgebung u;
        auto v = std::make_unique<VykVerbindung>();
        QByteArray voll;
        while (voll.size() < G)
            voll.append(B({0x05, 0x01}));
        int l = 0;
        QCOMPARE(RahmensucheReferenz(reinterpret_cast<const quint8*>(voll.constData()), G, l), -1);
        Anhaengen(*v, voll);
        QCOMPARE(v->EmpfangsPlatz(), 0);
        QCOMPARE(v->Anhaengen("x", 1), 0);
        QVERIFY(!v->EmpfangsRahmenSuchen());
        QCOMPARE(v->EmpfangsAnzahl(), G);
        QVERIFY(Inhalt(*v) == voll);

        v->VykEmpfangspufferLeeren();
        QCOMPARE(v->EmpfangsAnzahl(), 0);
        QVERIFY(HintenLeer(*v));
    }

    // Appending, removing from the front and emptying in any order keep the
    // buffered bytes in order and everything behind them zero, also when the
    // start has advanced far and the contents have to move down.
    void bufferKeepsContentsAndZeroTail()
    {
        auto v = std::make_unique<VykVerbindung>();
        QByteArray modell;
        QRandomGenerator zufall(99);
        // The first steps advance the start past a whole buffer size, so the
        // last append has to move the contents down.
        const quint32 vorgabe[] = {0, 5, 0, 5, 0, 5, 0};
        const int mengen[] = {900000, 899999, 900000, 200000, 50000, 1, 150000};
        for (int schritt = 0; schritt < 80; ++schritt) {
            const bool fest = schritt < 7;
            const quint32 r = fest ? vorgabe[schritt] : zufall.bounded(10);
            if (r < 5) {
                const int n = fest ? mengen[schritt] : int(zufall.bounded(G / 3));
                QByteArray neu(n, 0);
                for (int i = 0; i < n; i += 997)
                    neu[i] = char(zufall.bounded(1, 256));
                const int genommen = v->Anhaengen(neu.constData(), n);
                QCOMPARE(genommen, qMin(n, G - int(modell.size())));
                modell.append(neu.left(genommen));
            } else if (r < 9) {
                const int n = fest ? mengen[schritt] : int(zufall.bounded(int(modell.size()) + 2));
                v->EmpfangsBytesEntfernen(n);
                modell.remove(0, qMin(n, int(modell.size())));
            } else {
                v->VykEmpfangspufferLeeren();
                modell.clear();
            }
            QCOMPARE(v->EmpfangsAnzahl(), int(modell.size()));
            QVERIFY(Inhalt(*v) == modell);
            QVERIFY2(HintenLeer(*v), qPrintable(QString::number(schritt)));
        }
    }

    // The send buffer: writes (a length) and clearings (0) in turn. After a
    // clearing every byte reads 0, and after the frame written next every
    // byte behind it, however long the frames before were, also when short
    // acknowledgements were written over a long frame cut off half-way.
    void sendBufferClearedBehindEveryFrame_data()
    {
        QTest::addColumn<QList<int>>("schritte");
        constexpr int S = VykVerbindung::SendeGroesse;
        QTest::newRow("long frame, then acknowledgements over it") << QList<int>{5000, 4, 4, 3, 0};
        QTest::newRow("whole buffer, then a short frame") << QList<int>{S, 10, 0};
        QTest::newRow("short frame, then a long one") << QList<int>{4, 5000, 0};
        QTest::newRow("cleared between the frames") << QList<int>{5000, 0, 4, 0, 300, 0};
        QTest::newRow("nothing written") << QList<int>{0, 0};
    }
    void sendBufferClearedBehindEveryFrame()
    {
        QFETCH(QList<int>, schritte);
        auto v = std::make_unique<VykVerbindung>();
        const quint8* p = v->Sendepuffer();
        auto nullAb = [p](int ab) {
            return std::all_of(p + ab, p + VykVerbindung::SendeGroesse, [](quint8 b) { return b == 0; });
        };
        int schritt = 0;
        for (const int n : schritte) {
            if (n == 0) {
                v->SendepufferLeeren();
                QVERIFY2(nullAb(0), qPrintable(QString::number(schritt)));
                QCOMPARE(v->SendeLaenge, 0);
                QCOMPARE(v->SendePosition, 0);
            } else {
                const QByteArray rahmen(n, char(0x80 | (schritt + 1)));
                v->SendePosition = 2;
                v->SendeRahmenSchreiben(rahmen.constData(), n);
                QCOMPARE(v->SendeLaenge, n);
                QCOMPARE(v->SendePosition, 0);
                QVERIFY(std::equal(p, p + n, reinterpret_cast<const quint8*>(rahmen.constData())));
            }
            ++schritt;
        }
        // A frame after the last clearing: nothing of the earlier ones behind it.
        const char rahmen[] = {char(0x81), 0x00, char(0x81)};
        v->SendeRahmenSchreiben(rahmen, 3);
        QVERIFY(nullAb(3));
    }

    // A read that fills the buffer to the last byte still has room for the
    // zero the port stores behind the bytes read.
    void portReadFillsTheBufferToTheLastByte()
    {
        TestUmgebung u;
        auto paar = NullModemPaar::Erzeugen();
        SerialPort::VirtuellenPortEintragen(3, paar, 0);
        SerialPort port;
        QCOMPARE(port.Open(3), 0);
        auto v = std::make_unique<VykVerbindung>();
        // The start as far back as it goes before the contents move (a whole
        // buffer size), with a byte still buffered: the read then ends at
        // the last allocated byte and its terminating zero needs the spare.
        Anhaengen(*v, QByteArray(G, 0x07));
        v->EmpfangsBytesEntfernen(G - 1);
        Anhaengen(*v, QByteArray(1, 0x07));
        v->EmpfangsBytesEntfernen(1);
        QCOMPARE(v->EmpfangsAnzahl(), 1);
        Anhaengen(*v, QByteArray(G - 6, 0x07));
        paar->Senden(1, "ABCDEFGHIJ");
        const int n = port.Read(v->Lesestelle(), v->EmpfangsPlatz());
        QCOMPARE(n, 5);
        v->Empfangen(n);
        QCOMPARE(v->EmpfangsAnzahl(), G);
        QCOMPARE(Inhalt(*v).right(5), QByteArray("ABCDE"));
        QCOMPARE(paar->Wartend(0), 5);
        SerialPort::VirtuellePortsEntfernen();
    }
};

QTEST_GUILESS_MAIN(TestVykVerbindung)
#include "tst_VykVerbindung.moc"
