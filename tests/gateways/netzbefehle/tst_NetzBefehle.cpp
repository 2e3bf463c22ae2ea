#include "KommunikationsLog.h"
#include "SimZelm.h"
#include "SimZelmRemote.h"
#include "TestUmgebung.h"
#include "NetzBefehle.h"
#include "panelserver/PanelVerbindung.h"
#include "state/Befehl.h"
#include "state/VykDaten.h"

#include <QtTest>

namespace {

class Verbindung : public PanelVerbindung
{
protected:
    void Schreiben(const QByteArray&) override {}
};

} // namespace

// Command texts from the network fill the queue only up to its bound; the
// manager's own producers are never refused.
class TestNetzBefehle : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        NetzBefehle::Zuruecksetzen();
        KommunikationsLog::NeuerLauf();
    }
    void cleanup() { KommunikationsLog::NeuerLauf(); }

    void networkTextsStopAtTheBound()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        TestUmgebung::DateiSchreiben(KommunikationsLog::LogPfad(), QByteArray());
        Verbindung panel;
        QByteArray flut;
        for (int i = 0; i < NetzBefehle::Grenze + 150; ++i)
            flut += SimZelm::Text(0x86, "FA1F" + QByteArray::number(i));
        panel.Empfangen(flut);
        panel.RahmenVerarbeiten(0);
        QCOMPARE(panel.EmpfangsAnzahl(), 0);
        const Befehle& b = VykDatenInstanz->Befehle;
        QCOMPARE(int(b.size()), NetzBefehle::Grenze);
        // The first ones are kept, the later ones dropped.
        QCOMPARE(b.first().Text, QString("FA1F0"));
        QCOMPARE(b.last().Text, QString("FA1F999"));
        QCOMPARE(NetzBefehle::Verworfen(), qint64(150));

        // An app's requests are network texts too.
        Verbindung handy;
        handy.Empfangen(SimZelmRemote::Rahmen('S', 1, QByteArray("\x00\x01", 2)));
        handy.RahmenVerarbeiten(0);
        QCOMPARE(int(b.size()), NetzBefehle::Grenze);
        QCOMPARE(NetzBefehle::Verworfen(), qint64(151));

        // The manager's own keys still reach the queue.
        VykDatenInstanz->Befehle.append(Befehl(QStringLiteral("F1"), 0));
        QCOMPARE(int(b.size()), NetzBefehle::Grenze + 1);
        // Once the queue drains, network texts are taken again.
        VykDatenInstanz->Befehle.clear();
        QVERIFY(NetzBefehle::Einreihen(*VykDatenInstanz, QStringLiteral("FA2F1")));

        // The log holds the count: at the first drop and every hundredth.
        QStringList eintraege;
        for (const QByteArray& z : TestUmgebung::DateiLesen(KommunikationsLog::LogPfad()).split('\n'))
            if (z.contains("Befehlswarteschlange"))
                eintraege.append(QString::fromLatin1(z.mid(z.indexOf("!!")).trimmed()));
        // The text dropped, byte by byte: "FA1F1000" and "FA1F1099".
        QCOMPARE(eintraege, QStringList({"!! Befehlswarteschlange voll, bisher 1 Befehle verworfen, zuletzt >>  = "
                                         "46h 41h 31h 46h 31h 30h 30h 30h",
                                         "!! Befehlswarteschlange voll, bisher 100 Befehle verworfen, zuletzt >>  = "
                                         "46h 41h 31h 46h 31h 30h 39h 39h"}));
    }
};

QTEST_MAIN(TestNetzBefehle)
#include "tst_NetzBefehle.moc"
