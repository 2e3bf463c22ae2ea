// The IP module as its user meets it: the real main window with its timers
// running, the simulated control program on a pseudo-terminal (the link up),
// the simulated IP module on 127.0.0.1, and the button that connects it.
//
// Both peers run in a thread of their own, so they answer at once whatever
// the window's thread is doing, as the real devices do, and every event they
// see is stamped there. The frame counts and the label's delay are real
// time, taken with the whole window built with the sanitizers: they allow
// for a loaded machine that holds the window's thread back for several
// hundred milliseconds at a time (nominally 25 frames fall into 5 s, 16 are
// asked for; the label follows the connection at once, within a second is
// asked for), and waits for a state are bounded generously.
#include "PtyPaar.h"
#include "SimVyk7342.h"
#include "SimVykProgramm.h"
#include "TestUmgebung.h"
#include "VykWelt.h"
#include "Vyk_7342.h"
#include "Vyk_Manager.h"
#include "serial/SerialPort.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

const QString Hergestellt = QStringLiteral("Verbindung mit Vyk-7342 hergestellt.");
const QString Unterbrochen = QStringLiteral("Verbindung durch Vyk-7342 unterbrochen!");
// The label's messages come with the connection's signals, not with a tick.
constexpr qint64 Labelfrist = 1000;

// The two simulated peers in their own thread, with a log of what the module
// saw: 'V' connection taken, 'R' LED frame received, 'A' answer written,
// 'E' connection ended; each with its time on the shared clock.
class Gegenstellen
{
public:
    struct Ereignis {
        char art;
        qint64 ms;
    };

    explicit Gegenstellen(const QElapsedTimer& uhr)
        : mUhr(uhr)
    {
        mFaden.start();
        mHeimat = new QObject;
        mHeimat->moveToThread(&mFaden);
    }

    ~Gegenstellen()
    {
        imFaden([this] {
            programm.reset();
            delete modul;
            modul = nullptr;
            delete mHeimat;
        });
        mFaden.quit();
        mFaden.wait();
    }

    // Runs f in the peers' thread and returns when it is done.
    template <class F>
    void imFaden(F f)
    {
        QMetaObject::invokeMethod(mHeimat, f, Qt::BlockingQueuedConnection);
    }

    bool starten(const QString& pty)
    {
        bool ok = false;
        imFaden([&] {
            int ergebnis = 0;
            programm = SimVykProgramm::AufGeraet(pty, ergebnis);
            modul = new SimVyk7342;
            if (!programm || !modul->Starten())
                return;
            programm->Starten(20, 300);
            // The module's usual answer: a report of type 200 without data,
            // six bytes.
            modul->AntwortSetzen(SimVyk7342::Meldung(200, QByteArray()));
            auto eintragen = [this](char art) {
                return [this, art] {
                    QMutexLocker l(&mSperre);
                    mEreignisse.append({art, mUhr.elapsed()});
                };
            };
            QObject::connect(modul, &SimVyk7342::VerbindungAngenommen, modul, eintragen('V'));
            QObject::connect(modul, &SimVyk7342::RahmenEmpfangen, modul, eintragen('R'));
            QObject::connect(modul, &SimVyk7342::AntwortGesendet, modul, eintragen('A'));
            QObject::connect(modul, &SimVyk7342::VerbindungBeendet, modul, eintragen('E'));
            ok = true;
        });
        return ok;
    }

    QList<Ereignis> ereignisse() const
    {
        QMutexLocker l(&mSperre);
        return mEreignisse;
    }

    // Time of the last event of this kind, -1 when there is none.
    qint64 zuletzt(char art) const
    {
        const QList<Ereignis> e = ereignisse();
        for (auto i = e.crbegin(); i != e.crend(); ++i)
            if (i->art == art)
                return i->ms;
        return -1;
    }

    int anzahl(char art, qint64 von, qint64 bis) const
    {
        int n = 0;
        for (const Ereignis& e : ereignisse())
            n += e.art == art && e.ms > von && e.ms <= bis;
        return n;
    }

    // Frames received after `von` whose answer has been written.
    int beantwortet(qint64 von) const
    {
        int n = 0;
        bool offen = false;
        for (const Ereignis& e : ereignisse()) {
            if (e.ms <= von)
                continue;
            if (e.art == 'R')
                offen = true;
            else if (e.art == 'A' && offen) {
                ++n;
                offen = false;
            }
        }
        return n;
    }

    // Shortest time between two frames received after `von` up to `bis`; -1
    // with fewer than two.
    qint64 kleinsterAbstand(qint64 von, qint64 bis) const
    {
        qint64 kleinster = -1;
        qint64 vorher = -1;
        for (const Ereignis& e : ereignisse()) {
            if (e.ms <= von || e.ms > bis || e.art != 'R')
                continue;
            if (vorher >= 0 && (kleinster < 0 || e.ms - vorher < kleinster))
                kleinster = e.ms - vorher;
            vorher = e.ms;
        }
        return kleinster;
    }

    // The module's log from `von` on as text, one letter per event.
    QString folge(qint64 von) const
    {
        QString s;
        for (const Ereignis& e : ereignisse())
            if (e.ms >= von)
                s += QLatin1Char(e.art);
        return s;
    }

    QString protokoll(qint64 von) const
    {
        QStringList s;
        for (const Ereignis& e : ereignisse())
            if (e.ms >= von)
                s << QStringLiteral("%1@%2").arg(QLatin1Char(e.art)).arg(e.ms - von);
        return s.join(QLatin1Char(' '));
    }

    std::unique_ptr<SimVykProgramm> programm;
    SimVyk7342* modul = nullptr;

private:
    const QElapsedTimer& mUhr;
    QThread mFaden;
    QObject* mHeimat = nullptr;
    mutable QMutex mSperre;
    QList<Ereignis> mEreignisse;
};

} // namespace

class tst_Vyk7342EndeZuEnde : public QObject
{
    Q_OBJECT

    QElapsedTimer uhr;
    std::unique_ptr<PtyPaar> pty;
    std::unique_ptr<VykWelt> welt;
    std::unique_ptr<Gegenstellen> peers;
    Vyk_Manager* f = nullptr;

    // Waits until the label reads `text`; its time, or -1.
    qint64 labelAbwarten(const QString& text)
    {
        if (!QTest::qWaitFor([&] { return f->ui.label_Verbunden7342->text() == text; }, 10000))
            return -1;
        return uhr.elapsed();
    }

    // Lets the window run until the clock reaches `ms`.
    void laufenBis(qint64 ms)
    {
        QVERIFY(QTest::qWaitFor([&] { return uhr.elapsed() >= ms; }, int(qMax<qint64>(0, ms - uhr.elapsed()) + 1000)));
    }

    // Presses the button and waits for the module to take the connection;
    // the time it did, or -1.
    qint64 verbinden()
    {
        const qint64 vorher = uhr.elapsed();
        f->ui.pushButtonSlot7342->click();
        if (!QTest::qWaitFor([&] { return peers->zuletzt('V') >= vorher; }, 10000))
            return -1;
        return peers->zuletzt('V');
    }

    // Frames in the 5 s after `ab`, checked against the module's log: at
    // least 16 of the nominal 25 (a frame every second tick would give
    // 12), and never a frame while the answer to the last one is still owed.
    void takthalten(qint64 ab)
    {
        laufenBis(ab + 5100);
        const int rahmen = peers->anzahl('R', ab, ab + 5000);
        qInfo("%d LED frames in 5 s: %s", rahmen, qPrintable(peers->protokoll(ab)));
        QVERIFY2(rahmen >= 16, qPrintable(peers->protokoll(ab)));
        QVERIFY2(!peers->folge(ab).contains(QStringLiteral("RR")), qPrintable(peers->protokoll(ab)));
    }

private slots:
    void initTestCase()
    {
        uhr.start();
        pty = std::make_unique<PtyPaar>();
        if (!pty->Bereit())
            QSKIP("socat is not available");
        welt = std::make_unique<VykWelt>();
        // COM4 is the pseudo-terminal here, not the in-process pair.
        SerialPort::VirtuellePortsEntfernen();
        qputenv("VYK_COM4", pty->A().toLocal8Bit());

        peers = std::make_unique<Gegenstellen>(uhr);
        QVERIFY(peers->starten(pty->B()));
        quint16 port = 0;
        peers->imFaden([&] { port = peers->modul->Port(); });
        TestUmgebung::DateiSchreiben(QStringLiteral("../Vyk_System/Manager_AVyk7342config.dat"),
                                     "127.0.0.1;255.255.255.0;" + QByteArray::number(port) + ";\r\n");

        // The window as the program runs it, every timer going: the IP link
        // is measured on the path the real program takes.
        f = welt->bauen(false);
        QVERIFY(Vyk7342Instanz);
        QTRY_VERIFY_WITH_TIMEOUT(f->Link.VykVerbindungOK == 1, 20000);
        QCOMPARE(f->ui.label_Verbunden7342->text(), QStringLiteral("NICHT VERBUNDEN"));
    }

    void cleanupTestCase()
    {
        // The window first, while the peers still hold their ends.
        if (welt)
            welt->fenster.reset();
        peers.reset();
        welt.reset();
        pty.reset();
    }

    void verbindenUndTakt()
    {
        const qint64 verbunden = verbinden();
        QVERIFY(verbunden >= 0);
        const qint64 label = labelAbwarten(Hergestellt);
        qInfo("label %lld ms after the connection", label - verbunden);
        QVERIFY(label >= 0);
        QVERIFY2(label - verbunden <= Labelfrist, qPrintable(QString::number(label - verbunden)));
        takthalten(verbunden);
        QVERIFY(Vyk7342Instanz->istVerbunden());
    }

    void langsameAntwortBremstDenTakt()
    {
        // Each answer now comes 500 ms late: the next frame waits for it.
        constexpr int Verzoegerung = 500;
        peers->imFaden([&] { peers->modul->AntwortVerzoegerungSetzen(Verzoegerung); });
        const qint64 ab = uhr.elapsed();
        // The link goes on at the module's pace: three frames answered late,
        // nominally in 1.5 s; the bound leaves room for a loaded machine.
        const bool weiter = QTest::qWaitFor([&] { return peers->beantwortet(ab) >= 3; }, 20000);
        const qint64 bis = uhr.elapsed();
        peers->imFaden([&] { peers->modul->AntwortVerzoegerungSetzen(0); });
        qInfo("answers 500 ms late: %s", qPrintable(peers->protokoll(ab)));
        QVERIFY2(weiter, qPrintable(peers->protokoll(ab)));
        const QString folge = peers->folge(ab);
        QVERIFY2(!folge.contains(QStringLiteral("RR")), qPrintable(peers->protokoll(ab)));
        // Never faster than the answers come: the next frame only after the
        // late answer (a load only stretches the gaps). Room for the timers'
        // rounding.
        const qint64 abstand = peers->kleinsterAbstand(ab, bis);
        QVERIFY2(abstand >= Verzoegerung - 50, qPrintable(peers->protokoll(ab)));
        QVERIFY(Vyk7342Instanz->istVerbunden());
    }

    void modulTrenntUndWiederVerbinden()
    {
        const qint64 ab = uhr.elapsed();
        peers->imFaden([&] { peers->modul->Trennen(); });
        const qint64 label = labelAbwarten(Unterbrochen);
        qInfo("label %lld ms after the module closed", label - ab);
        QVERIFY(label >= 0);
        QVERIFY2(label - ab <= Labelfrist, qPrintable(QString::number(label - ab)));

        // Off with the button, then on again: the cadence is the same.
        if (Vyk7342Instanz->istVerbunden())
            f->ui.pushButtonSlot7342->click();
        QTRY_VERIFY_WITH_TIMEOUT(!Vyk7342Instanz->istVerbunden(), 5000);
        f->ui.label_Verbunden7342->clear();
        const qint64 verbunden = verbinden();
        QVERIFY(verbunden >= 0);
        const qint64 label2 = labelAbwarten(Hergestellt);
        QVERIFY(label2 >= 0);
        QVERIFY2(label2 - verbunden <= Labelfrist, qPrintable(QString::number(label2 - verbunden)));
        takthalten(verbunden);
    }
};

QTEST_MAIN(tst_Vyk7342EndeZuEnde)
#include "tst_Vyk7342EndeZuEnde.moc"
