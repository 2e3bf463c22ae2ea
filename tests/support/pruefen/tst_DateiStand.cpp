#include "DateiStand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void Schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

QByteArray Lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The snapshot that puts a shared test tree back between cases: symbolic
// links count as entries of their own, dangling ones too (the port links of
// an installation point at ptys that are gone once a case ends).
class TestDateiStand : public QObject
{
    Q_OBJECT
private slots:
    void linksArePutBack_data()
    {
        // The link "com/COM4" before the snapshot ("" for none), and what the
        // case leaves there.
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("fall");
        QTest::newRow("dangling link left behind") << QString() << "dangling link";
        QTest::newRow("link to a file outside left behind") << QString() << "link outside";
        QTest::newRow("dangling link removed") << "weg" << "removed";
        QTest::newRow("file in a dangling link's place") << "weg" << "file";
        QTest::newRow("link pointed elsewhere") << "weg" << "link outside";
        QTest::newRow("dangling link left as it was") << "weg" << "unchanged";
    }

    void linksArePutBack()
    {
        QFETCH(QString, vorher);
        QFETCH(QString, fall);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString wurzel = tmp.path() + "/baum";
        const QString link = wurzel + "/com/COM4";
        const QString draussen = tmp.path() + "/draussen.txt";
        QVERIFY(QDir().mkpath(wurzel + "/com"));
        Schreiben(wurzel + "/com/bleibt.txt", "b");
        Schreiben(draussen, "fremd");
        const QString altesZiel = tmp.path() + "/" + vorher;
        if (!vorher.isEmpty())
            QVERIFY(QFile::link(altesZiel, link));

        DateiStand stand;
        stand.lesen(wurzel);

        if (fall != "unchanged" && QFileInfo(link).isSymLink())
            QVERIFY(QFile::remove(link));
        if (fall == "dangling link")
            QVERIFY(QFile::link(tmp.path() + "/pty-vorbei", link));
        else if (fall == "link outside")
            QVERIFY(QFile::link(draussen, link));
        else if (fall == "file")
            Schreiben(link, "x");

        stand.eintragen();

        const QFileInfo danach(link);
        if (vorher.isEmpty()) {
            QVERIFY2(!danach.isSymLink() && !danach.exists(), qPrintable(danach.symLinkTarget()));
        } else {
            QVERIFY(danach.isSymLink());
            QCOMPARE(danach.symLinkTarget(), altesZiel);
        }
        // Nothing is written through a link.
        QCOMPARE(Lesen(draussen), QByteArray("fremd"));
        QCOMPARE(Lesen(wurzel + "/com/bleibt.txt"), QByteArray("b"));
        QCOMPARE(QDir(wurzel + "/com").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                 vorher.isEmpty() ? 1 : 2);
    }
};

QTEST_GUILESS_MAIN(TestDateiStand)
#include "tst_DateiStand.moc"
