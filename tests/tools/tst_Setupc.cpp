// The set-up tool that stands in for the virtual null-modem driver's: the
// pairs it makes and ends, and what it refuses.
#include "PtyPaar.h"
#include "SocatWache.h"
#include "TestUmgebung.h"
#include "platform/SocatPaar.h"
#include "seams/Prozesse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

const QString ComOrdner = QStringLiteral("../Vyk_System/com/");

int Lauf(const QString& befehl)
{
    QProcess p;
    p.setWorkingDirectory(QStringLiteral("../Vyk_Tools/com0com"));
    p.setProgram(QFileInfo(QStringLiteral("../Vyk_Tools/com0com/setupc.exe")).absoluteFilePath());
    p.setArguments({befehl});
    p.start();
    if (!p.waitForFinished(20000))
        return -1;
    return p.exitCode();
}

QString Link(const QString& port)
{
    return QFileInfo(ComOrdner + port).absoluteFilePath();
}

} // namespace

class TestSetupc : public QObject
{
    Q_OBJECT
private slots:

    void init()
    {
        if (Prozesse::ImSuchpfad(QStringLiteral("socat")).isEmpty())
            QSKIP("socat is not available");
    }

    void installAndRemove()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::Com0ComInstallieren();
        SocatWache wache(u.Wurzel());
        QCOMPARE(Lauf("install PortName=COM21 PortName=COM22"), 0);
        QCOMPARE(wache.Anzahl(), 1);
        const qint64 pid = TestUmgebung::DateiLesen(ComOrdner + "paar0").split(';').value(0).toLongLong();
        QVERIFY(SocatPaar::IstPaar(pid, Link("COM21"), Link("COM22")));
        QCOMPARE(Lauf("remove 0"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(wache.Anzahl(), 0, 5000);
        QVERIFY(!QFileInfo(ComOrdner + "COM21").isSymLink());
        QVERIFY(!QFile::exists(ComOrdner + "paar0"));
    }

    // A pair without its record could never be removed: the tool ends its
    // socat and reports the failure.
    void recordThatCannotBeWrittenEndsThePair()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::Com0ComInstallieren();
        SocatWache wache(u.Wurzel());
        QVERIFY(QDir().mkpath(ComOrdner));
        // The record's name leads into a directory that does not exist.
        QVERIFY(QFile::link(u.Wurzel() + "/fehlt/paar0", ComOrdner + "paar0"));
        QVERIFY(Lauf("install PortName=COM21 PortName=COM22") != 0);
        QCOMPARE(wache.Anzahl(), 0);
        QVERIFY(!QFileInfo(ComOrdner + "COM21").isSymLink());
        QVERIFY(!QFileInfo(ComOrdner + "COM22").isSymLink());
    }

    // A record left over from an earlier run may name a process id that now
    // belongs to another socat of the same user: that one runs on.
    void staleRecordLeavesAnotherSocatAlone()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::Com0ComInstallieren();
        SocatWache wache(u.Wurzel());
        PtyPaar fremd;
        QVERIFY(fremd.Bereit());
        TestUmgebung::DateiSchreiben(ComOrdner + "paar0", QByteArray::number(fremd.Pid()) + ";COM21;COM22;\n");
        QCOMPARE(Lauf("remove 0"), 0);
        QVERIFY(!QFile::exists(ComOrdner + "paar0"));
        QVERIFY(SocatPaar::Laeuft(fremd.Pid()));
        QVERIFY(QFileInfo::exists(fremd.A()));
    }

    void samePortTwiceIsRefused_data()
    {
        QTest::addColumn<QString>("erster");
        QTest::addColumn<QString>("grund");
        QTest::newRow("both ends one port") << QString() << "install PortName=COM23 PortName=com23";
        QTest::newRow("port of a running pair") << "install PortName=COM21 PortName=COM22"
                                                << "install PortName=COM22 PortName=COM23";
    }

    void samePortTwiceIsRefused()
    {
        QFETCH(QString, erster);
        QFETCH(QString, grund);
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::Com0ComInstallieren();
        SocatWache wache(u.Wurzel());
        const int vorher = erster.isEmpty() ? 0 : 1;
        if (!erster.isEmpty())
            QCOMPARE(Lauf(erster), 0);
        const QByteArray link22 = QFile::symLinkTarget(ComOrdner + "COM22").toLocal8Bit();
        QVERIFY(Lauf(grund) != 0);
        QCOMPARE(wache.Anzahl(), vorher);
        QVERIFY(!QFileInfo(ComOrdner + "COM23").isSymLink());
        QVERIFY(!QFile::exists(ComOrdner + QString("paar%1").arg(vorher)));
        // The running pair keeps its ends.
        QCOMPARE(QFile::symLinkTarget(ComOrdner + "COM22").toLocal8Bit(), link22);
    }
};

QTEST_MAIN(TestSetupc)
#include "tst_Setupc.moc"
