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
    }
};

QTEST_GUILESS_MAIN(TestProzesse)
#include "tst_Prozesse.moc"
