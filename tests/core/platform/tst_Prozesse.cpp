/*
 * Checks Prozesse's two ways of running an external program. Starten only starts a program and
 * lets it outlive its QProcess. Ausfuehren waits for the program behind a progress dialog and
 * returns a WerkzeugLauf result; it ends the tool on cancel or when the limit set by GrenzeSetzen
 * passes. Tools are small shell scripts written into temporary directories, and the endless one
 * records its own pid and its child's, so tests can check that both are gone.
 * Dialoge::BeantworterSetzen and Prozesse::RekorderSetzen replace message boxes and runs, and
 * tests reset them to null after the call.
 */
#include "FensterPruefung.h"
#include "platform/Schriften.h"
#include "seams/Dialoge.h"
#include "seams/Prozesse.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <cerrno>

namespace {

// A tool that never ends on its own: it notes its own process id and that of
// a program it started, then waits.
QString EndloserWerkzeug(const QTemporaryDir& temp, const QString& name = QStringLiteral("endlos"))
{
    const QString programm = temp.path() + "/" + name;
    QFile f(programm);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // Each pid goes through a .tmp file and mv, so a reader that sees kind or pid finds the whole
    // number. The shell then waits on its sleep, which keeps it alive until it is killed.
    f.write("#!/bin/sh\nsleep 600 &\necho $! > kind.tmp\nmv kind.tmp kind\necho $$ > pid.tmp\nmv pid.tmp pid\nwait\n");
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return programm;
}

qint64 ZahlAus(const QString& pfad)
{
    QFile f(pfad);
    // Gives 0 when the file is missing or holds no number, and Laeuft counts 0 as not running.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

bool Laeuft(qint64 pid)
{
    // Signal 0 only probes. Success, or any error other than ESRCH (such as EPERM for another
    // user's process), means the pid still exists.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

QProgressDialog* OffenerFortschritt()
{
    // Finds the first visible progress dialog among the top-level widgets, or null. Tests use it
    // both to reach the dialog during a run and to check that none is left afterwards.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class TestProzesse : public QObject
{
    Q_OBJECT
private slots:
    // A real start: arguments arrive one by one, untouched by any shell, in
    // the given working directory, and the program outlives its process object.
    void startsWithArgumentListAndWorkingDirectory()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QDir(temp.path()).mkdir("arbeit");
        const QString programm = temp.path() + "/zeige";
        {
            QFile f(programm);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Waits a little so that it is still running when the object is gone.
            f.write("#!/bin/sh\nsleep 0.3\npwd > ausgabe.tmp\nfor a in \"$@\"; do echo \"[$a]\" >> ausgabe.tmp; done\n"
                    "mv ausgabe.tmp ausgabe\n");
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        {
            QProcess p;
            p.setProgram(programm);
            // A space, shell separators and a command substitution: a shell in between would
            // split, chain or expand them, and the bracketed echo lines would differ.
            p.setArguments({"vyk.dat", "a b", "x;y&z", "$(echo nein)"});
            p.setWorkingDirectory(temp.path() + "/arbeit");
            // Started inside a block, so the QProcess is destroyed while the script still sleeps
            // its 0.3 s. The output appearing later shows the program was not ended with it.
            QVERIFY(Prozesse::Starten(p));
        }
        const QString ausgabe = temp.path() + "/arbeit/ausgabe";
        // ausgabe appears only through mv after all lines are written, so once it exists it is
        // complete.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ausgabe), 10000);
        QFile f(ausgabe);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> zeilen = f.readAll().split('\n');
        // Both sides use canonicalPath, since the temporary path may pass through symbolic links
        // that pwd resolves.
        QCOMPARE(QDir(QString::fromLocal8Bit(zeilen[0])).canonicalPath(),
                 QDir(temp.path() + "/arbeit").canonicalPath());
        QCOMPARE(zeilen.mid(1, 4), (QList<QByteArray>{"[vyk.dat]", "[a b]", "[x;y&z]", "[$(echo nein)]"}));
    }

    void missingProgramIsReportedNotStarted()
    {
        QProcess p;
        p.setProgram("/nicht/vorhanden/vyk_start");
        QVERIFY(!Prozesse::Starten(p));
        QProcess q;
        q.setProgram("/nicht/vorhanden/io.bat");
        // A missing program makes Ausfuehren report NichtGestartet rather than a run, and it must
        // leave no progress dialog behind.
        QCOMPARE(Prozesse::Ausfuehren(q), WerkzeugLauf::NichtGestartet);
        QVERIFY(!OffenerFortschritt());
    }

    // A run that is waited for has ended, with what it wrote, when the call
    // returns; the recorder learns that the caller waits.
    void runIsWaitedFor()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString programm = temp.path() + "/bericht";
        {
            QFile f(programm);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nsleep 0.3\necho fertig > io.dat\n");
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        QProcess p;
        p.setProgram(programm);
        p.setWorkingDirectory(temp.path());
        // io.dat already exists when Ausfuehren returns, which shows the call waited for the
        // script to end.
        QCOMPARE(Prozesse::Ausfuehren(p), WerkzeugLauf::Beendet);
        QVERIFY(QFile::exists(temp.path() + "/io.dat"));
        QVERIFY(!OffenerFortschritt());

        QList<Prozesse::Aufruf> aufrufe;
        // With a recorder set, each call is handed to it as an Aufruf; Gewartet tells a waited run
        // from a plain start.
        Prozesse::RekorderSetzen([&](const Prozesse::Aufruf& a) {
            aufrufe << a;
            return true;
        });
        QProcess q;
        q.setProgram(programm);
        QCOMPARE(Prozesse::Ausfuehren(q), WerkzeugLauf::Beendet);
        QVERIFY(Prozesse::Starten(q));
        // Cleared so that later calls in this process are not recorded.
        Prozesse::RekorderSetzen(nullptr);
        QCOMPARE(aufrufe.size(), 2);
        QVERIFY(aufrufe[0].Gewartet);
        QVERIFY(!aufrufe[1].Gewartet);
    }

    // While the tool runs, the window's thread keeps serving its timers; the
    // dialog's cancel ends the tool and what it started.
    void cancelEndsTheTool()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QProcess p;
        p.setProgram(EndloserWerkzeug(temp));
        p.setWorkingDirectory(temp.path());
        // takte counts a 10 ms timer; had Ausfuehren blocked the thread, it would stay 0.
        int takte = 0;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
        takt.start(10);
        bool abgebrochen = false;
        QTimer suche;
        QObject::connect(&suche, &QTimer::timeout, [&] {
            QProgressDialog* d = OffenerFortschritt();
            // Besides the dialog, this waits for both pid files, so the numbers checked after
            // cancel belong to this run. abgebrochen makes it click only once.
            if (!d || abgebrochen || !QFile::exists(temp.path() + "/kind") || !QFile::exists(temp.path() + "/pid"))
                return;
            QVERIFY(d->isModal() || d->windowModality() != Qt::NonModal);
            QPushButton* knopf = d->findChild<QPushButton*>();
            QVERIFY(knopf);
            QCOMPARE(knopf->text(), QString("Abbrechen"));
            abgebrochen = true;
            knopf->click();
        });
        suche.start(20);
        // Any box shown during the run is answered with 0 at once instead of waiting for a user.
        Dialoge::BeantworterSetzen([](const Dialoge::Anfrage&) { return 0; });
        QCOMPARE(Prozesse::Ausfuehren(p), WerkzeugLauf::Abgebrochen);
        Dialoge::BeantworterSetzen(nullptr);
        QVERIFY(abgebrochen);
        QVERIFY2(takte > 0, "the thread did not serve its timers while the tool ran");
        QCOMPARE(p.state(), QProcess::NotRunning);
        // The shell itself must be gone when Ausfuehren returns. Its sleep child may take longer,
        // so that one is polled for up to 10 s.
        QVERIFY(!Laeuft(ZahlAus(temp.path() + "/pid")));
        QTRY_VERIFY_WITH_TIMEOUT(!Laeuft(ZahlAus(temp.path() + "/kind")), 10000);
        QVERIFY(!OffenerFortschritt());
    }

    // The progress dialog as the operator sees it while a tool of the
    // program runs, at the program's fonts and at the size the dialog takes
    // by itself: its text with the tool's name and its button whole.
    void progressDialogShowsItsTexts_data()
    {
        QTest::addColumn<QString>("werkzeug");
        QTest::newRow("ISA card report") << QStringLiteral("io.bat");
        QTest::newRow("virtual port pair") << QStringLiteral("setupc.exe");
    }
    void progressDialogShowsItsTexts()
    {
        QFETCH(QString, werkzeug);
        const QFont alt = QApplication::font();
        // The guard puts back the application font that was in use before Schriften::Einrichten,
        // however the test ends.
        const auto zurueck = qScopeGuard([&] { QApplication::setFont(alt); });
        Schriften::Einrichten();
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // Its callers run it over one of their windows.
        QWidget eltern;
        eltern.resize(600, 400);
        eltern.show();
        // The dialog is checked over a shown window, as its callers use it.
        QVERIFY(QTest::qWaitForWindowExposed(&eltern));
        QProcess p;
        p.setProgram(EndloserWerkzeug(temp, werkzeug));
        p.setWorkingDirectory(temp.path());
        QStringList fehler;
        QString bericht;
        QString text;
        bool geprueft = false;
        QTimer suche;
        QObject::connect(&suche, &QTimer::timeout, [&] {
            QProgressDialog* d = OffenerFortschritt();
            // Checked once, and only after the dialog's window is exposed, so the picture and the
            // layout checks see the dialog drawn.
            if (!d || geprueft || !d->windowHandle() || !d->windowHandle()->isExposed())
                return;
            geprueft = true;
            text = d->labelText();
            FensterPruefung::BildAblegen(d, QStringLiteral("werkzeuglauf_") + werkzeug);
            fehler = FensterPruefung::Fehler(d);
            bericht = FensterPruefung::Bericht(d, fehler);
            // The click cancels the run, which is why Abgebrochen is expected below.
            if (QPushButton* knopf = d->findChild<QPushButton*>())
                knopf->click();
        });
        suche.start(20);
        Dialoge::BeantworterSetzen([](const Dialoge::Anfrage&) { return 0; });
        const WerkzeugLauf::Ergebnis e = Prozesse::Ausfuehren(p, &eltern);
        Dialoge::BeantworterSetzen(nullptr);
        QVERIFY(geprueft);
        QCOMPARE(e, WerkzeugLauf::Abgebrochen);
        // The label is the tool's file name followed by the fixed wait text.
        QCOMPARE(text, werkzeug + QString::fromUtf8(" läuft, bitte warten ..."));
        // Every layout fault goes to the log, and the report becomes the failure message.
        for (const QString& zeile : fehler)
            qWarning("%s", qPrintable(zeile));
        QVERIFY2(fehler.isEmpty(), qPrintable(bericht));
    }

    // A tool past the limit is ended and its run reported as failed, with a
    // box that says so.
    void toolPastTheLimitIsEndedAndReported()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QList<Dialoge::Anfrage> boxen;
        Dialoge::BeantworterSetzen([&](const Dialoge::Anfrage& a) {
            boxen << a;
            return 0;
        });
        // A small limit for the endless tool, set back to 0 right after the call.
        Prozesse::GrenzeSetzen(300);
        QProcess p;
        p.setProgram(EndloserWerkzeug(temp));
        p.setWorkingDirectory(temp.path());
        const WerkzeugLauf::Ergebnis e = Prozesse::Ausfuehren(p);
        Prozesse::GrenzeSetzen(0);
        Dialoge::BeantworterSetzen(nullptr);
        QCOMPARE(e, WerkzeugLauf::ZuLange);
        QCOMPARE(p.state(), QProcess::NotRunning);
        QTRY_VERIFY_WITH_TIMEOUT(!Laeuft(ZahlAus(temp.path() + "/kind")), 10000);
        // Exactly one box is expected: critical, and naming the tool that ran too long.
        QCOMPARE(boxen.size(), 1);
        QCOMPARE(boxen[0].art, Dialoge::Kritisch);
        QVERIFY2(boxen[0].text.contains("endlos"), qPrintable(boxen[0].text));
        QVERIFY(!OffenerFortschritt());
    }
};

QTEST_MAIN(TestProzesse)
#include "tst_Prozesse.moc"
