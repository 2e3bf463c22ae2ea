/*
 * Tests the bridge that drives the mosquitto_pub and mosquitto_sub clients as processes: their
 * command lines, the private options files for an account, the publisher pool with its queue and
 * run timer, the loss report, the subscriber's restart pauses and the periodic status cycle with
 * its request queue. Starts catches program starts through Prozesse::RekorderSetzen so command
 * lines can be checked without running anything. Schlaefer writes shell scripts that just sleep,
 * so publishers can be kept busy for a set time. Abarbeiten pumps the event loop, because the pool
 * starts only one run per pass, and Beenden kills the publishers so their ends are handled.
 */
#include "Vyk_MQTT.h"

#include "KommunikationsLog.h"
#include "seams/Prozesse.h"
#include "TestUmgebung.h"
#include "seams/Uhr.h"
#include "state/VykDaten.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Takes every program start instead of running it.
struct Starts {
    // Every recorded start, in the order made; tests clear it or remember its size to look only at
    // the starts after an action.
    QList<Prozesse::Aufruf> liste;
    Starts()
    {
        // Each start is appended and answered with true; the destructor clears the recorder, so a
        // later test starts real processes again.
        Prozesse::RekorderSetzen([this](const Prozesse::Aufruf& a) {
            liste.append(a);
            return true;
        });
    }
    ~Starts() { Prozesse::RekorderSetzen({}); }

    // Returns the argument after the first match of option, e.g. "a/b" for "-t" in
    // {"-t","a/b","-m","x"}; an option that is missing, or last, gives an empty string.
    static QString Wert(const Prozesse::Aufruf& a, const char* option)
    {
        const int i = a.Argumente.indexOf(QLatin1String(option));
        return i < 0 ? QString() : a.Argumente.value(i + 1);
    }
    // Lists the "-t" value of each recorded start from index ab on, e.g. Topics(nachStart) shows
    // only what a tick published.
    QStringList Topics(int ab = 0) const
    {
        QStringList t;
        for (int i = ab; i < liste.size(); ++i)
            t << Wert(liste[i], "-t");
        return t;
    }
    QString Nachricht(int i) const { return Wert(liste[i], "-m"); }
};

// A 19 by 4 table of false flags, the same shape as the flags handed to VerbindungStarten, so no
// status group is switched on.
const bool KeineGruppen[19][4] = {};

// Returns only the permission bits, e.g. 0700 for the private directory, or -1 when stat fails.
int Modus(const QString& pfad)
{
    struct stat st;
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// A program that ignores its arguments and runs for `sekunden`.
QString Schlaefer(const TestUmgebung& u, const QString& sekunden)
{
    // The dot is replaced so a duration such as "0.5" gives the file name "schlaefer0_5"; each
    // duration has its own script.
    const QString pfad = u.Wurzel() + "/schlaefer" + QString(sekunden).replace('.', '_');
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly)) {
        // exec replaces the shell with sleep, so killing the process ends the sleep itself rather
        // than leaving it running.
        f.write("#!/bin/sh\nexec sleep " + sekunden.toLatin1() + "\n");
        f.close();
        // The owner-execute bit is needed so the script can be started as a client Programm.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    return pfad;
}

// The pool starts one run per pass of the event loop: lets it start all it
// holds.
void Abarbeiten(Vyk_MQTT& m)
{
    // A 10 s cap, so a pool that never drains cannot hang the test.
    QDeadlineTimer frist(10000);
    while ((!m.Warteschlange.Leer() || m.StartTimer.isActive()) && !frist.hasExpired())
        QCoreApplication::processEvents();
}

// Kills each publisher and waits up to 2 s, so no sleeper outlives the test and the ends reach the
// pool.
void Beenden(Vyk_MQTT& m)
{
    for (auto& p : m.Publisher) {
        p.kill();
        p.waitForFinished(2000);
    }
}

// Builds one request; wiederholen and detail default to 0.
MQTTAnfrage Anfrage(int art, const char* name, int nummer, int wiederholen = 0, int detail = 0)
{
    MQTTAnfrage a;
    a.Art = art;
    a.Name = QString::fromLatin1(name);
    a.Nummer = nummer;
    a.Wiederholen = wiederholen;
    a.Detail = detail;
    return a;
}
}

class TestVyk_MQTT : public QObject
{
    Q_OBJECT
private slots:
    // ---- client command lines ------------------------------------------

    void clientsFoundOnThePath()
    {
        Vyk_MQTT m;
        // The client is looked up on the search path, so Programm holds an absolute path.
        QVERIFY(QFileInfo(m.Publisher[0].Programm).isAbsolute());
        QCOMPARE(QFileInfo(m.Publisher[0].Programm).fileName(), QString("mosquitto_pub"));
        QCOMPARE(QFileInfo(m.Subscriber[0].Programm).fileName(), QString("mosquitto_sub"));
    }

    void neverInTheWorkingDirectory()
    {
        TestUmgebung u;
        const QString alt = qEnvironmentVariable("PATH");
        // A fake client is put into the working directory, and PATH gets ".", an empty entry and a
        // relative "x"-prefixed entry, so nothing outside the working directory can be found; the
        // lookup must find nothing.
        TestUmgebung::DateiSchreiben("mosquitto_pub", "#!/bin/sh\n");
        QFile::setPermissions("mosquitto_pub", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        qputenv("PATH", ".::" + QFile::encodeName(QDir::currentPath()).prepend("x"));
        const QString gefunden = Prozesse::ImSuchpfad("mosquitto_pub");
        // PATH is restored before the compare, because a failing QCOMPARE returns and would leave
        // it changed.
        qputenv("PATH", alt.toLocal8Bit());
        QCOMPARE(gefunden, QString());
    }

    // Before the first start the connection fields are empty and still
    // passed; without an account "-u" and "-P" stand with empty values.
    void argumentsWithoutAccount()
    {
        TestUmgebung u;
        Starts s;
        Vyk_MQTT m;
        QVERIFY(m.Publish("a/b", "{\"x\":\"y z\"}\nzwei", 0));
        QCOMPARE(s.liste.size(), 1);
        // Host and port are passed even as empty strings, and the message with quotes, a space and
        // a line break stays one argument, unchanged.
        QCOMPARE(s.liste[0].Argumente, QStringList({"-h", "", "-p", "", "-u", "", "-P", "", "-t", "a/b", "-m",
                                                    "{\"x\":\"y z\"}\nzwei"}));
        QVERIFY(m.VerbindungStarten("host", "1883", "", "", 2, KeineGruppen));
        QCOMPARE(s.liste[1].Argumente, QStringList({"-h", "host", "-p", "1883", "-u", "", "-P", "", "-t",
                                                    "Vyk_Zelm/sub/#"}));
        QVERIFY(m.OptionsVerzeichnis().isEmpty());
        m.VerbindungStoppen();
    }

    // With an account the command lines hold neither user nor password; both
    // stand in the clients' own options files in a private directory, which
    // goes with the stop.
    void accountInPrivateOptionsFiles_data()
    {
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<QByteArray>("inhalt");
        // The options files hold one option per line, the password with its space as is; an empty
        // password leaves out the "-P" line.
        QTest::newRow("both") << "vyk" << "ge heim" << QByteArray("-u vyk\n-P ge heim\n");
        QTest::newRow("user only") << "vyk" << "" << QByteArray("-u vyk\n");
    }
    void accountInPrivateOptionsFiles()
    {
        QFETCH(QString, benutzer);
        QFETCH(QString, passwort);
        QFETCH(QByteArray, inhalt);
        TestUmgebung u;
        Starts s;
        Vyk_MQTT m;
        QVERIFY(m.VerbindungStarten("127.0.0.1", "1884", benutzer, passwort, 2, KeineGruppen));
        m.Publish("t", "n", 0);
        // Six starts: the subscriber and four system topics from the start, plus the one Publish.
        QCOMPARE(s.liste.size(), 6);
        for (const auto& a : s.liste) {
            QVERIFY(!a.Argumente.contains("-u"));
            QVERIFY(!a.Argumente.contains("-P"));
            QVERIFY(!a.Argumente.contains(benutzer));
            // Every command line still begins with host and port.
            QCOMPARE(a.Argumente.mid(0, 4), QStringList({"-h", "127.0.0.1", "-p", "1884"}));
        }
        const QString dir = m.OptionsVerzeichnis();
        QVERIFY(!dir.isEmpty());
        // The directory is 0700 and each file 0600, so only the owner can read the account.
        QCOMPARE(Modus(dir), 0700);
        for (const char* name : {"mosquitto_pub", "mosquitto_sub"}) {
            QFile f(dir + "/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), inhalt);
            QCOMPARE(Modus(f.fileName()), 0600);
        }
        // Publisher 7 and the subscriber point at the same directory.
        QCOMPARE(m.Publisher[7].OptionsVerzeichnis, dir);
        QCOMPARE(m.Subscriber[0].OptionsVerzeichnis, dir);
    }

    // A stop keeps the account: command texts "MQTTPUB>" published after it
    // still reach the broker with it. A start with other settings replaces
    // the files; the end of the bridge removes them.
    void accountKeptUntilSettingsChange()
    {
        TestUmgebung u;
        Starts s;
        QString dir;
        {
            Vyk_MQTT m;
            QVERIFY(m.VerbindungStarten("127.0.0.1", "1884", "vyk", "geheim", 2, KeineGruppen));
            dir = m.OptionsVerzeichnis();
            m.VerbindungStoppen();
            QCOMPARE(m.OptionsVerzeichnis(), dir);
            QVERIFY(QFileInfo::exists(dir + "/mosquitto_pub"));
            s.liste.clear();
            QVERIFY(m.Publish("frei/x", "1", 0));
            QCOMPARE(s.liste.size(), 1);
            // After a stop the command line still has no "-u" or "-P"; the account comes from the
            // options files, which remain.
            QCOMPARE(s.liste[0].Argumente, QStringList({"-h", "127.0.0.1", "-p", "1884", "-t", "frei/x", "-m", "1"}));
            QCOMPARE(m.Publisher[0].OptionsVerzeichnis, dir);

            // Starting without an account removes the directory at once.
            QVERIFY(m.VerbindungStarten("127.0.0.1", "1884", "", "", 2, KeineGruppen));
            QVERIFY(m.OptionsVerzeichnis().isEmpty());
            QVERIFY(!QFileInfo::exists(dir));
            QVERIFY(m.VerbindungStarten("127.0.0.1", "1884", "vyk", "geheim", 2, KeineGruppen));
            dir = m.OptionsVerzeichnis();
            QVERIFY(QFileInfo::exists(dir + "/mosquitto_sub"));
        }
        // When the bridge is destroyed at the end of the block, its directory goes with it.
        QVERIFY(!QFileInfo::exists(dir));
    }

    void accountWithLineBreakNotStarted()
    {
        TestUmgebung u;
        Starts s;
        Vyk_MQTT m;
        // A line break in the password would put a second option line into the options file, so
        // the start is refused: nothing is started and the cycle timer stays off.
        QVERIFY(!m.VerbindungStarten("127.0.0.1", "1884", "vyk", "a\n-h evil", 2, KeineGruppen));
        QVERIFY(s.liste.isEmpty());
        QVERIFY(!m.ZyklusTimer->isActive());
    }

    // ---- start -------------------------------------------------------------

    void startSubscribesAndPublishesSystemTopics()
    {
        TestUmgebung u;
        Starts s;
        Vyk_MQTT m;
        // The hooks give the file names published as NameDatDatei and NameZelmGleisplanDatei.
        m.DatDateiName = [] { return QString("Anlage.dat"); };
        m.GleisplanDateiName = [] { return QString("Plan.zgp"); };
        // The cycle argument is in seconds: 3 gives a 3000 ms timer.
        QVERIFY(m.VerbindungStarten("h", "1883", "", "", 3, KeineGruppen));
        QCOMPARE(s.Topics(), QStringList({"Vyk_Zelm/sub/#", "Vyk_Zelm/pub/System/ManagerVersion",
                                          "Vyk_Zelm/pub/System/ManagerBuild", "Vyk_Zelm/pub/System/NameDatDatei",
                                          "Vyk_Zelm/pub/System/NameZelmGleisplanDatei"}));
        QCOMPARE(QFileInfo(s.liste[0].Programm).fileName(), QString("mosquitto_sub"));
        QCOMPARE(s.Nachricht(1), QString("v3.3"));
        QCOMPARE(s.Nachricht(2), QString("8613"));
        QCOMPARE(s.Nachricht(3), QString("Anlage.dat"));
        QCOMPARE(s.Nachricht(4), QString("Plan.zgp"));
        QVERIFY(m.ZyklusTimer->isActive());
        QCOMPARE(m.ZyklusTimer->interval(), 3000);
        m.VerbindungStoppen();
        QVERIFY(!m.ZyklusTimer->isActive());
    }

    // ---- the publisher pool -----------------------------------------------

    void poolTakesTheFirstIdlePublisher()
    {
        TestUmgebung u;
        Vyk_MQTT m;
        // Ten-second sleepers keep publishers 0 to 2 busy for the rest of the test.
        const QString lang = Schlaefer(u, "10");
        for (auto& p : m.Publisher)
            p.Programm = lang;
        // Publishers 0 to 2 are started directly, bypassing the pool.
        for (int i = 0; i < 3; ++i)
            QVERIFY(m.Publisher[i].Publish("x", "belegt", 0));
        // The pool takes publisher 3, the first idle one.
        QVERIFY(m.Publish("t", "frei", 0));
        QCOMPARE(m.Publisher[3].Nachricht, QString("frei"));
        QVERIFY(m.Publisher[3].state() != QProcess::NotRunning);
        QVERIFY(m.Publisher[4].state() == QProcess::NotRunning);
        // One start per pass of the event loop: the next waits for the next
        // pass.
        QVERIFY(m.Publish("u", "danach", 0));
        QVERIFY(m.Publisher[4].state() == QProcess::NotRunning);
        QCOMPARE(m.Warteschlange.Anzahl(), 1);
        Abarbeiten(m);
        QCOMPARE(m.Publisher[4].Nachricht, QString("danach"));
        QVERIFY(m.Publisher[4].state() != QProcess::NotRunning);
        // Beenden ends all runs; Abarbeiten then lets their ends be handled before the next
        // Publish.
        Beenden(m);
        Abarbeiten(m);
        // Idle again: every message goes to publisher 0.
        QVERIFY(m.Publish("t", "wieder", 0));
        QCOMPARE(m.Publisher[0].Nachricht, QString("wieder"));
        Beenden(m);
    }

    // All publishers busy: messages wait in the queue, which returns at once,
    // and start in publishing order as runs end; beyond the bound the newest
    // are dropped and counted.
    void busyPoolQueuesInOrder()
    {
        TestUmgebung u;
        Vyk_MQTT m;
        // Thirty-second sleepers keep every publisher busy while the queue fills.
        const QString lang = Schlaefer(u, "30");
        for (auto& p : m.Publisher) {
            p.Programm = lang;
            QVERIFY(p.Publish("x", "belegt", 0));
        }
        for (auto& p : m.Publisher)
            QVERIFY(p.state() != QProcess::NotRunning);
        // Up to StandardGrenze messages are accepted into the queue, each Publish returning true.
        for (int i = 0; i < MqttWarteschlange::StandardGrenze; ++i)
            QVERIFY(m.Publish("t", QString::number(i), 0));
        QCOMPARE(m.Warteschlange.Anzahl(), MqttWarteschlange::StandardGrenze);
        // Past the bound Publish returns false, counts one Verworfen and starts the report timer.
        QVERIFY(!m.Publish("t", "zuviel", 0));
        QCOMPARE(m.Verlust.Verworfen, 1);
        QCOMPARE(m.Warteschlange.Anzahl(), MqttWarteschlange::StandardGrenze);
        QVERIFY(m.BerichtTimer.isActive());

        // Each ended run takes the oldest waiting messages, one topic's
        // one-line messages together, so a burst needs few program starts.
        const int n = Vyk_MQTT::NachrichtenJeLauf;
        int erwartet = 0;
        // Any publisher that ends takes the oldest waiting messages, whatever its index; publisher
        // 7 ends twice, and the first messages expected are 0, n, 2n and 3n.
        for (const int i : {7, 0, 19, 7}) {
            m.Publisher[i].kill();
            QTRY_COMPARE_WITH_TIMEOUT(m.Publisher[i].Nachricht, QString::number(erwartet), 10000);
            QVERIFY(m.Publisher[i].state() != QProcess::NotRunning);
            QCOMPARE(m.Publisher[i].Nachrichten.size(), n);
            QCOMPARE(m.Publisher[i].Nachrichten.last(), QString::number(erwartet + n - 1));
            // A run with several messages passes "-l", so the client reads one message per line
            // from its input; index 4 on follows "-h", "", "-p", "".
            QCOMPARE(m.Publisher[i].arguments().mid(4), QStringList({"-u", "", "-P", "", "-t", "t", "-l"}));
            erwartet += n;
        }
        QCOMPARE(m.Warteschlange.Anzahl(), MqttWarteschlange::StandardGrenze - 4 * n);
        // Room again: a new message goes behind the waiting ones.
        QVERIFY(m.Publish("t", "neu", 0));
        QCOMPARE(m.Warteschlange.Anzahl(), MqttWarteschlange::StandardGrenze - 4 * n + 1);
        // A stop empties the queue and leaves the pool idle.
        m.VerbindungStoppen();
        QVERIFY(m.Warteschlange.Leer());
        QVERIFY(m.Leerlauf());
    }

    // A run still going at the run limit is ended by the timer and its
    // message counted as lost; what waits for that publisher starts then.
    void hungRunEndedByTheTimer()
    {
        TestUmgebung u;
        Vyk_MQTT m;
        m.Publisher[0].Programm = Schlaefer(u, "30");
        // Publishing on one publisher starts its run and a 5000 ms run timer.
        QVERIFY(m.Publisher[0].Publish("Vyk_Zelm/pub/Status/Status", "eins", 0));
        QVERIFY(m.Publisher[0].LaufTimer.isActive());
        QCOMPARE(m.Publisher[0].LaufTimer.interval(), 5000);
        // The status document of the next tick waits for publisher 0.
        QVERIFY(m.Publisher[0].Publish("Vyk_Zelm/pub/Status/Status", "zwei", 0));
        QCOMPARE(m.Publisher[0].Nachricht, QString("eins"));
        QCOMPARE(m.Publisher[0].Wartend(), 1);

        // Calling the slot directly stands in for the timer: the run is killed, counted in
        // Abgebrochen, and "zwei" starts with a fresh timer.
        m.Publisher[0].slotZeitUeberschritten();   // as the timer fires
        QTRY_COMPARE_WITH_TIMEOUT(m.Publisher[0].Nachricht, QString("zwei"), 10000);
        QVERIFY(m.Publisher[0].state() != QProcess::NotRunning);
        QVERIFY(m.Publisher[0].LaufTimer.isActive());
        QCOMPARE(m.Verlust.Abgebrochen, 1);
        // The second timeout ends "zwei" with nothing waiting, so the pool falls idle and
        // Abgebrochen reaches 2.
        m.Publisher[0].slotZeitUeberschritten();
        QTRY_VERIFY_WITH_TIMEOUT(m.Leerlauf(), 10000);
        QCOMPARE(m.Verlust.Abgebrochen, 2);
        // A run that ends in time costs nothing.
        m.Publisher[0].Programm = Schlaefer(u, "0");
        QVERIFY(m.Publish("t", "kurz", 0));
        QTRY_VERIFY_WITH_TIMEOUT(m.Leerlauf(), 10000);
        QVERIFY(!m.Publisher[0].LaufTimer.isActive());
        QCOMPARE(m.Verlust.Abgebrochen, 2);
    }

    // The losses reach the communication log together, at most once a
    // minute, and are counted from zero again after each report.
    void lossesReportedToTheLog()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        KommunikationsLog::NeuerLauf();
        TestUmgebung::DateiSchreiben(KommunikationsLog::LogPfad(), QByteArray());
        Vyk_MQTT m;
        // AnfragenGrenze + 2 requests numbered from 1: the queue keeps the first ones, so its last
        // number is AnfragenGrenze, and the two newest count as lost.
        for (int i = 0; i < Vyk_MQTT::AnfragenGrenze + 2; ++i)
            m.AnfrageEinreihen(Anfrage(MQTTAnfrage::LEDInfo, "LEDInfo", i + 1));
        QCOMPARE(m.Anfragen.size(), Vyk_MQTT::AnfragenGrenze);
        QCOMPARE(m.Anfragen.last().Nummer, Vyk_MQTT::AnfragenGrenze);
        QCOMPARE(m.Verlust.Anfragen, 2);
        // Merging still works on a full queue.
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::LEDInfo, "LEDInfo", 5, 1));
        QCOMPARE(m.Anfragen[4].Wiederholen, 1);
        QCOMPARE(m.Verlust.Anfragen, 2);
        // Publishers 0 to 2 are made busy and publisher 3 has no program, so the next Publish
        // fails and counts as dropped.
        m.Publisher[3].Programm.clear();
        for (int i = 0; i < 3; ++i) {
            m.Publisher[i].Programm = Schlaefer(u, "30");
            m.Publisher[i].Publish("t", "n", 0);
        }
        QVERIFY(!m.Publish("t", "n", 0));
        QCOMPARE(m.Verlust.Verworfen, 1);
        QVERIFY(m.BerichtTimer.isActive());
        QCOMPARE(m.BerichtTimer.interval(), 60000);
        // The report waits for the timer; the log is still empty.
        QCOMPARE(TestUmgebung::DateiLesen(KommunikationsLog::LogPfad()), QByteArray());

        m.BerichtSchreiben();   // as the timer fires
        const QByteArray log = TestUmgebung::DateiLesen(KommunikationsLog::LogPfad());
        // One line carries all three counts; the run limit appears as 5000 ms.
        QVERIFY2(log.endsWith("-   0 - !! MQTT: 1 Nachrichten verworfen, 0 nach 5000 ms abgebrochen, "
                              "2 Anfragen verworfen = \r\n"),
                 log.constData());
        QCOMPARE(log.count('\n'), 1);
        // With the counts back at zero a second report writes nothing.
        m.BerichtSchreiben();
        QCOMPARE(TestUmgebung::DateiLesen(KommunikationsLog::LogPfad()), log);
        Beenden(m);
        KommunikationsLog::NeuerLauf();
    }

    // A subscriber that ends while the bridge is started (no broker yet) is
    // started again after 1, 2, 4 ... at most 30 s; a run that lasted the
    // longest pause was connected, so the pauses start over; a stop ends it
    // for good.
    void subscriberRestartedWithGrowingPause()
    {
        TestUmgebung u;
        // A fixed test time, so the clock can be moved forward by exact amounts.
        Uhr::TestzeitSetzen(QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
        Vyk_MQTT m;
        Vyk_QProcessSubcribe& s = m.Subscriber[0];
        s.Programm = Schlaefer(u, "0");
        // A sleeper of "0" ends at once, so every run ends and schedules a restart.
        QVERIFY(s.Subscribe("Vyk_Zelm/sub/#"));
        QList<int> pausen;
        for (int i = 0; i < 7; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(s.NeustartTimer.isActive(), 10000);
            pausen << s.NeustartTimer.interval();
            s.NeustartTimer.stop();
            s.slotNeustart();   // as the timer fires
            QVERIFY(s.state() != QProcess::NotRunning);
        }
        // The pause doubles from 1000 ms until it reaches the 30000 ms cap.
        QCOMPARE(pausen, QList<int>({1000, 2000, 4000, 8000, 16000, 30000, 30000}));

        QTRY_VERIFY_WITH_TIMEOUT(s.NeustartTimer.isActive(), 10000);
        s.NeustartTimer.stop();
        // A long run, with the test clock moved by LaengstePauseMs, counts as connected, so after
        // its kill the pause starts over at 1000 ms.
        s.Programm = Schlaefer(u, "30");
        s.slotNeustart();
        Uhr::TestzeitVorstellen(Vyk_QProcessSubcribe::LaengstePauseMs);
        s.kill();
        QTRY_VERIFY_WITH_TIMEOUT(s.NeustartTimer.isActive(), 10000);
        QCOMPARE(s.NeustartTimer.interval(), 1000);

        // After a stop the restart timer is off and a late restart slot starts nothing.
        m.VerbindungStoppen();
        QVERIFY(!s.NeustartTimer.isActive());
        s.slotNeustart();
        QCOMPARE(s.state(), QProcess::NotRunning);
    }

    void missingClientIsNoSuccess()
    {
        Vyk_MQTT m;
        m.Publisher[0].Programm.clear();
        QVERIFY(!m.Publish("t", "n", 0));
    }

    // ---- the cycle ----------------------------------------------------------

    void tickPublishesOnlyWhenAllowed()
    {
        TestUmgebung u;
        // The test time appears as "Zeit" in the status document.
        Uhr::TestzeitSetzen(QDateTime(QDate(2026, 5, 1), QTime(14, 5, 9)));
        Starts s;
        Vyk_MQTT m;
        m.VerbindungStarten("h", "1883", "", "", 2, KeineGruppen);
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::LEDInfo, "LEDInfo", 5));
        const int nachStart = s.liste.size();
        // VeroeffentlichenErlaubt is not set yet, so the tick publishes nothing.
        m.timerFunctionMQTT();   // no hook wired: nothing
        bool erlaubt = false;
        m.VeroeffentlichenErlaubt = [&] { return erlaubt; };
        m.timerFunctionMQTT();
        // With the hook false the tick publishes nothing and the request stays queued.
        QCOMPARE(s.liste.size(), nachStart);
        QCOMPARE(m.Anfragen.size(), 1);
        erlaubt = true;
        m.timerFunctionMQTT();
        Abarbeiten(m);
        // The status document comes first, then the request under its Name and Nummer.
        QCOMPARE(s.Topics(nachStart), QStringList({"Vyk_Zelm/pub/Status/Status", "Vyk_Zelm/pub/Status/LEDInfo_5"}));
        QCOMPARE(s.Nachricht(nachStart),
                 QString("{\"Zeit\":\"14:05:09\",\"Status\":[{\"GNH\":1,\"ZugKS\":0,\"ZugKL\":0,\"ZugVL\":0,"
                         "\"ZugZL\":0,\"Vyk-Zeit\":\"0:0:0\"}]}"));
        QVERIFY(m.Anfragen.isEmpty());
        m.VerbindungStoppen();
    }

    // Groups in turn, at most 11 a tick; the first tick after a start sends
    // none; a tick reaching the end of the list stops there.
    void groupsInTurn_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QList<int>>("jeTakt");
        // With 12 groups the first full tick sends 11, the next only the 1 left, since it stops at
        // the end; with 76, six ticks of 11 give 66, then 10 reach the end, then it starts over.
        QTest::newRow("5") << 5 << QList<int>{0, 5, 5, 5};
        QTest::newRow("12") << 12 << QList<int>{0, 11, 1, 11, 1};
        QTest::newRow("76") << 76 << QList<int>{0, 11, 11, 11, 11, 11, 11, 10, 11};
        QTest::newRow("none") << 0 << QList<int>{0, 0};
    }
    void groupsInTurn()
    {
        QFETCH(int, anzahl);
        QFETCH(QList<int>, jeTakt);
        TestUmgebung u;
        bool flags[19][4] = {};
        // Group i is at flags[i / 4][i % 4], e.g. i = 5 at [1][1].
        for (int i = 0; i < anzahl; ++i)
            flags[i / 4][i % 4] = true;
        Starts s;
        Vyk_MQTT m;
        m.VeroeffentlichenErlaubt = [] { return true; };
        m.VerbindungStarten("h", "1883", "", "", 2, flags);
        QStringList alle;
        for (int takt = 0; takt < jeTakt.size(); ++takt) {
            const int vorher = s.liste.size();
            m.timerFunctionMQTT();
            Abarbeiten(m);
            const QStringList t = s.Topics(vorher);
            QCOMPARE(t.first(), QString("Vyk_Zelm/pub/Status/Status"));
            QCOMPARE(t.size() - 1, jeTakt[takt]);
            alle += t.mid(1);
        }
        // The groups came in table order, starting over after the last.
        for (int i = 0; i < alle.size(); ++i)
            QCOMPARE(alle[i], m.StatusGruppen[i % anzahl].Topic);
        m.VerbindungStoppen();
    }

    void turnoutGroupSendsOneBytePerTwoTurnouts()
    {
        TestUmgebung u;
        VykDatenInstanz->WeicheSetzen(1, true, false, false, false);
        VykDatenInstanz->WeicheSetzen(2, false, true, false, false);
        bool flags[19][4] = {};
        // Only flags[9][0] is set, so the turnout group is the only one sent.
        flags[9][0] = true;
        Starts s;
        Vyk_MQTT m;
        m.VeroeffentlichenErlaubt = [] { return true; };
        m.VerbindungStarten("h", "1883", "", "", 2, flags);
        // Two ticks, because the first after a start sends no groups.
        m.timerFunctionMQTT();
        m.timerFunctionMQTT();
        Abarbeiten(m);
        QCOMPARE(s.Topics().last(), QString("Vyk_Zelm/pub/Status/Weichen_Analog_1_64"));
        const QString n = s.Nachricht(s.liste.size() - 1);
        QVERIFY(n.contains("\"Weichen_Analog_1_64\":[33,"));
        // One comma after the time, 31 between the 32 values.
        QCOMPARE(n.count(','), 1 + 31);
        m.VerbindungStoppen();
    }

    // ---- the request queue -------------------------------------------------

    void tenRequestsPerTick()
    {
        TestUmgebung u;
        Starts s;
        Vyk_MQTT m;
        m.VeroeffentlichenErlaubt = [] { return true; };
        // Twelve LED requests and one repeated key request; the first tick sends the status and
        // only ten requests, the last LEDInfo_10.
        for (int i = 1; i <= 12; ++i)
            m.AnfrageEinreihen(Anfrage(MQTTAnfrage::LEDInfo, "LEDInfo", i));
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::TasterInfo, "TasterInfo", 513, 1));
        m.timerFunctionMQTT();
        Abarbeiten(m);
        QCOMPARE(s.Topics().size(), 11);
        QCOMPARE(s.Topics().last(), QString("Vyk_Zelm/pub/Status/LEDInfo_10"));
        s.liste.clear();
        m.timerFunctionMQTT();
        Abarbeiten(m);
        // The second tick sends the two LED requests left, then the key request.
        QCOMPARE(s.Topics(), QStringList({"Vyk_Zelm/pub/Status/Status", "Vyk_Zelm/pub/Status/LEDInfo_11",
                                          "Vyk_Zelm/pub/Status/LEDInfo_12", "Vyk_Zelm/pub/Status/TasterInfo_513"}));
        // Repeated: once per tick from now on, until asked with another value.
        for (int takt = 0; takt < 2; ++takt) {
            s.liste.clear();
            m.timerFunctionMQTT();
            Abarbeiten(m);
            QCOMPARE(s.Topics(), QStringList({"Vyk_Zelm/pub/Status/Status", "Vyk_Zelm/pub/Status/TasterInfo_513"}));
        }
        // The same kind and number with Wiederholen 0 merges into one entry and ends the
        // repetition: it is sent once more, then both lists are empty.
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::TasterInfo, "TasterInfo", 513, 0));
        QCOMPARE(m.Anfragen.size(), 1);
        s.liste.clear();
        m.timerFunctionMQTT();
        QCOMPARE(s.Topics().size(), 2);
        QVERIFY(m.Anfragen.isEmpty());
        QVERIFY(m.WiederholteAnfragen.isEmpty());
    }

    void queueingMergesSameKindAndNumber()
    {
        // LEDInfo 5 merges with Wiederholen 1; the analog and digital turnout requests stay apart;
        // the second BlockInfo 9 merges, keeping Detail 1 while taking Wiederholen 1, leaving four
        // entries.
        Vyk_MQTT m;
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::LEDInfo, "LEDInfo", 5, 0));
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::LEDInfo, "LEDInfo", 5, 1));
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::WeicheAnalogInfo, "WeicheAnalogInfo", 5));
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::WeicheDigitalInfo, "WeicheDigitalInfo", 5));
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::BlockInfo, "BlockInfo", 9, 0, 1));
        m.AnfrageEinreihen(Anfrage(MQTTAnfrage::BlockInfo, "BlockInfo", 9, 1, 47));
        QCOMPARE(m.Anfragen.size(), 4);
        QCOMPARE(m.Anfragen[0].Wiederholen, 1);
        QCOMPARE(m.Anfragen[3].Wiederholen, 1);
        QCOMPARE(m.Anfragen[3].Detail, 1);
    }

    void unknownKindRemovedWithoutDocument()
    {
        TestUmgebung u;
        Starts s;
        Vyk_MQTT m;
        m.VeroeffentlichenErlaubt = [] { return true; };
        // Asked to be repeated, yet there is nothing to build for it.
        m.Anfragen.append(Anfrage(9, "x", 1, 1));
        m.Anfragen.append(Anfrage(-1, "y", 2, 1));
        m.timerFunctionMQTT();
        QCOMPARE(s.Topics(), QStringList{"Vyk_Zelm/pub/Status/Status"});
        QVERIFY(m.Anfragen.isEmpty());
        QVERIFY(m.WiederholteAnfragen.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVyk_MQTT)
#include "tst_Vyk_MQTT.moc"
