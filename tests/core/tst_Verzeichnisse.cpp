/*
 * Tests Verzeichnisse, which fills VerzeichnisTabelle with relative slot paths and creates their
 * directories. Creation goes one level at a time in slot order, so a slot whose parent is only
 * made later in the same pass fails and appears on the next start.
 */
#include "TestUmgebung.h"
#include "files/Verzeichnisse.h"

#include <QtTest>

class TestVerzeichnisse : public QObject
{
    Q_OBJECT
private slots:
    void freshInstallCreatesTenDirectoriesButNotNestedOnes()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        const QString w = u.Wurzel();
        // Created at start: slots 0, 9, 13, 12, 2, 3, 6, 7, 8 (4 failed: its
        // parent ../Vyk_Dat did not exist yet when it came second).
        for (const char* d : {"Vyk39", "a/Vyk_Druck", "a/Vyk_Manager", "a/Vyk_Tools", "a/Vyk_System",
                              "a/Vyk_Dat", "a/Vyk_KSR", "a/Vyk_Daten", "a/Vyk_Stellpult"})
            QVERIFY2(QDir(w + "/" + d).exists(), d);
        // Slot 4 lies inside a/Vyk_Dat, which did not yet exist when slot 4 was tried.
        QVERIFY(!QDir(w + "/a/Vyk_Dat/Manager").exists());
        QVERIFY(!QDir(w + "/a/Vyk_Dat/Zelm").exists());
        QVERIFY(!QDir(w + "/a/Vyk_Zelm").exists());

        // Second start: the parent exists now, so slot 4 is created.
        u.VerzeichnisseSetzen();
        QVERIFY(QDir(w + "/a/Vyk_Dat/Manager").exists());
    }

    void slotsUseForwardSlashes()
    {
        TestUmgebung u;
        u.VerzeichnisseSetzen();
        // Slots hold forward-slash paths relative to the working directory; unused slots such as 1
        // and 10 stay empty.
        QCOMPARE(VerzeichnisTabelle.Verzeichnis[0], QString("../../Vyk39"));
        QCOMPARE(VerzeichnisTabelle.Verzeichnis[4], QString("../Vyk_Dat/Manager"));
        QVERIFY(VerzeichnisTabelle.Verzeichnis[1].isEmpty());
        QVERIFY(VerzeichnisTabelle.Verzeichnis[10].isEmpty());
    }

    void anlegenCreatesOnlyTheLastLevel()
    {
        TestUmgebung u;
        // The path is returned even though creation failed for lack of the parent x, so the result
        // alone does not tell success.
        QCOMPARE(Verzeichnisse::VerzeichnisAnlegen("x/y"), QString("x/y"));
        QVERIFY(!QDir("x").exists());
        // Once x exists, the same call for x/y creates y.
        QCOMPARE(Verzeichnisse::VerzeichnisAnlegen("x"), QString("x"));
        Verzeichnisse::VerzeichnisAnlegen("x/y");
        QVERIFY(QDir("x/y").exists());
    }
};

QTEST_GUILESS_MAIN(TestVerzeichnisse)
#include "tst_Verzeichnisse.moc"
