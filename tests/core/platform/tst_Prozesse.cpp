#include "seams/Prozesse.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
            p.setArguments({"vyk.dat", "a b", "x;y&z", "$(echo nein)"});
            p.setWorkingDirectory(temp.path() + "/arbeit");
            QVERIFY(Prozesse::Starten(p));
        }
        const QString ausgabe = temp.path() + "/arbeit/ausgabe";
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ausgabe), 10000);
        QFile f(ausgabe);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> zeilen = f.readAll().split('\n');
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
        QVERIFY(!Prozesse::Ausfuehren(q));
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
        QVERIFY(Prozesse::Ausfuehren(p));
        QVERIFY(QFile::exists(temp.path() + "/io.dat"));

        QList<Prozesse::Aufruf> aufrufe;
        Prozesse::RekorderSetzen([&](const Prozesse::Aufruf& a) {
            aufrufe << a;
            return true;
        });
        QProcess q;
        q.setProgram(programm);
        QVERIFY(Prozesse::Ausfuehren(q));
        QVERIFY(Prozesse::Starten(q));
        Prozesse::RekorderSetzen(nullptr);
        QCOMPARE(aufrufe.size(), 2);
        QVERIFY(aufrufe[0].Gewartet);
        QVERIFY(!aufrufe[1].Gewartet);
    }
};

QTEST_GUILESS_MAIN(TestProzesse)
#include "tst_Prozesse.moc"
