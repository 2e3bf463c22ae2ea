/*
 * Tests the import and export of layout and track plan files. A layout file (.dat) and its side
 * file (.bda) are copied into the three data directories Dat, Dat/Manager and Dat/Zelm. Each file
 * that Dat already holds is asked about, and a backup is kept in Dat. A track plan (.zelm) and its
 * three companions go into Vyk_Stellpult, and export copies all six kinds into a chosen directory.
 * Each case uses a Welt fixture: chooser answers are queued in DateiAntworten and question answers
 * in Antworten. The recorded boxes, the chooser requests and the files on disk are compared
 * afterwards.
 */
#include "BenutzerEintrag.h"
#include "Statusanzeigen.h"
#include "BenutzerWelt.h"
#include "TestUmgebung.h"
#include "files/KonfigurationsWerte.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <cstring>
#include <memory>
#include <utility>

namespace {
const QString Dat = QStringLiteral("../Vyk_Dat/");
const QString Manager = QStringLiteral("../Vyk_Dat/Manager/");
const QString Zelm = QStringLiteral("../Vyk_Dat/Zelm/");
const QString Stellpult = QStringLiteral("../Vyk_Stellpult/");

const QString Abgebrochen = QStringLiteral("Die Importierung ist abgebrochen");
const QString Abgeschlossen = QStringLiteral("Die Importierung ist abgeschlossen");
const QString KeineDat = QStringLiteral("Keine Vyk-DAT und -BDA Dateien wurde in das Vyk-Zelmpult importiert.");
const QString BeideDat = QStringLiteral("Die Vyk-DAT und -BDA Dateien wurden in das Vyk-Zelmpult importiert.");
const QString NurDat = QStringLiteral("Die Vyk-DAT-Datei wurde in das Vyk-Zelmpult importiert.");
const QString NurBda = QStringLiteral("Die Vyk-BDA-Datei wurde in das Vyk-Zelmpult importiert.");
const QString ZelmFertig = QStringLiteral("Die ZELM-Gleisplandateien wurden in das Vyk-Zelmpult importiert.");
const QString Frage = QStringLiteral("! ACHTUNG die Datei existiert bereits !");

// Builds the expected overwrite question for a path exactly as the window words it.
QString Ueberschreiben(const QString& pfad)
{
    return QString::fromUtf8("Soll die Datei <") + pfad + QString::fromUtf8("> überschrieben werden ?");
}

QByteArray Lesen(const QString& pfad)
{
    return TestUmgebung::DateiLesen(pfad);
}

// A status window with the built-in administrator logged in, in a fresh
// installation; the user's files lie outside it in "quelle".
struct Welt {
    // The test environment records boxes and chooser requests; werte must live as long as the
    // window it was given to.
    TestUmgebung u;
    KonfigurationsWerte werte;
    std::unique_ptr<Statusanzeigen> s;

    Welt()
    {
        // The directories are set before anything is written, and the current user is reset first,
        // so no login from an earlier case leaks in.
        u.VerzeichnisseSetzen();
        AktuellerBenutzer = BenutzerEintrag();
        // The built-in account's settings file is written before the window is built.
        TestUmgebung::DateiSchreiben(BenutzerWelt::System() + "Manager_Ersatzadmin.dat",
                                     BenutzerWelt::ersatzadminEinstellungen());
        s.reset(new Statusanzeigen(nullptr, nullptr, false));
        werte.VorgabenSetzen();
        // The configured layout and track plan names; the start file and the companion names in
        // the cases below are matched against them.
        std::strcpy(werte.DatDatei, "anlage.dat");
        std::strcpy(werte.ZelmGleisplanDatei, "plan.zelm");
        s->EinstellungenSetzen(&werte);
        // Boxes raised while building are dropped, so each case sees only its own.
        u.Boxen.clear();
        QDir().mkpath(quelle());
    }
    // Resets the current user again, so the next case starts with nobody logged in.
    ~Welt() { AktuellerBenutzer = BenutzerEintrag(); }

    QString quelle() const { return u.Wurzel() + QStringLiteral("/quelle/"); }

    // Titles and texts of the recorded boxes, in the order they were shown.
    QStringList titel() const
    {
        QStringList t;
        for (const Dialoge::Anfrage& a : u.Boxen)
            t << a.titel;
        return t;
    }
    QStringList texte() const
    {
        QStringList t;
        for (const Dialoge::Anfrage& a : u.Boxen)
            t << a.text;
        return t;
    }
};
}

class TestDateiImportExport : public QObject
{
    Q_OBJECT
private slots:

    void datImport_data()
    {
        // An old layout file in all three directories (and an older backup
        // of it in Dat), whether a side file comes, the directories that
        // hold an old side file.
        QTest::addColumn<bool>("bestehend");
        QTest::addColumn<bool>("mitBda");
        QTest::addColumn<QStringList>("altBda");
        QTest::addColumn<QStringList>("antworten");
        QTest::addColumn<bool>("datNeu");
        // What Dat, Dat\Manager and Dat\Zelm hold afterwards as the side
        // file and as its backup: new, old or (empty) none.
        QTest::addColumn<QList<QByteArray>>("bda");
        QTest::addColumn<QList<QByteArray>>("bak");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("text");

        const QByteArray neu("neu-bda");
        const QByteArray alt("alt-bda");
        const QByteArray keine;
        const QList<QByteArray> alleNeu{neu, neu, neu};
        const QList<QByteArray> alleAlt{alt, alt, alt};
        const QList<QByteArray> nirgends{keine, keine, keine};
        const QStringList ueberall{Dat, Manager, Zelm};
        // With nothing in place no question is asked and all three directories get both files.
        // Replacing both gives new files everywhere, and only Dat keeps a backup of the old side
        // file; the panels' old copies are overwritten without one.
        QTest::newRow("fresh, with side file")
            << false << true << QStringList{} << QStringList{} << true << alleNeu << nirgends << Abgeschlossen << BeideDat;
        QTest::newRow("both replaced") << true << true << ueberall << QStringList{"&Ja", "&Ja"} << true << alleNeu
                                       << QList<QByteArray>{alt, keine, keine} << Abgeschlossen << BeideDat;
        // Refusing the side file keeps the old one in all three directories and makes no side
        // backup; the closing box names only the layout file.
        QTest::newRow("layout only") << true << true << ueberall << QStringList{"&Ja", "&Nein"} << true << alleAlt
                                     << nirgends << Abgeschlossen << NurDat;
        // The layout refused and the side file accepted: the layout stays old while the new side
        // file goes everywhere.
        QTest::newRow("side file only") << true << true << ueberall << QStringList{"&Nein", "&Ja"} << false << alleNeu
                                        << QList<QByteArray>{alt, keine, keine} << Abgeschlossen << NurBda;
        QTest::newRow("both refused") << true << true << ueberall << QStringList{"&Nein", "&Nein"} << false << alleAlt
                                      << nirgends << Abgebrochen << KeineDat;
        // "1" is the escape index of the question, which counts as Nein for both files.
        QTest::newRow("escape refuses")
            << true << true << ueberall << QStringList{"1", "1"} << false << alleAlt << nirgends << Abgebrochen << KeineDat;
        // A layout file without a side file: an old Dat/B.bda is still asked
        // about, since it belongs to the old layout. Approved, it is backed up
        // and goes; the panels' copies go with it, each backed up, only when
        // the new layout file replaces theirs. The box names only the layout
        // file, which is all that came.
        QTest::newRow("fresh, no side file")
            << false << false << QStringList{} << QStringList{} << true << nirgends << nirgends << Abgeschlossen << NurDat;
        // Both accepted without a new side file: the old side file leaves all three directories
        // and each directory keeps a backup of it.
        QTest::newRow("no side file, old one removed") << true << false << ueberall << QStringList{"&Ja", "&Ja"} << true
                                                       << nirgends << alleAlt << Abgeschlossen << NurDat;
        QTest::newRow("no side file, old one kept") << true << false << ueberall << QStringList{"&Ja", "&Nein"} << true
                                                    << alleAlt << nirgends << Abgeschlossen << NurDat;
        // Removing the old side file from Dat is decided separately; the panels keep theirs
        // because their layout file was not replaced.
        QTest::newRow("no side file, layout refused, old one removed from Dat only")
            << true << false << ueberall << QStringList{"&Nein", "&Ja"} << false << QList<QByteArray>{keine, alt, alt}
            << QList<QByteArray>{alt, keine, keine} << Abgebrochen << KeineDat;
        QTest::newRow("no side file, both refused") << true << false << ueberall << QStringList{"&Nein", "&Nein"}
                                                    << false << alleAlt << nirgends << Abgebrochen << KeineDat;
        // Side files put beside a transferred layout by hand, none in Dat:
        // nothing is asked about them and nothing removes them.
        QTest::newRow("no side file, none in Dat, the panels' kept")
            << false << false << QStringList{Manager, Zelm} << QStringList{} << true
            << QList<QByteArray>{keine, alt, alt} << nirgends << Abgeschlossen << NurDat;
        QTest::newRow("no side file, none in Dat, layout replaced, the panels' kept")
            << true << false << QStringList{Manager, Zelm} << QStringList{"&Ja"} << true
            << QList<QByteArray>{keine, alt, alt} << nirgends << Abgeschlossen << NurDat;
    }

    void datImport()
    {
        QFETCH(bool, bestehend);
        QFETCH(bool, mitBda);
        QFETCH(QStringList, altBda);
        QFETCH(QStringList, antworten);
        QFETCH(bool, datNeu);
        QFETCH(QList<QByteArray>, bda);
        QFETCH(QList<QByteArray>, bak);
        QFETCH(QString, titel);
        QFETCH(QString, text);

        Welt w;
        TestUmgebung::DateiSchreiben(w.quelle() + "anlage.dat", "neu-dat");
        if (mitBda)
            TestUmgebung::DateiSchreiben(w.quelle() + "anlage.bda", "neu-bda");
        if (bestehend) {
            for (const QString& d : {Dat, Manager, Zelm})
                TestUmgebung::DateiSchreiben(d + "anlage.dat", "alt-dat");
            TestUmgebung::DateiSchreiben(Dat + "anlage.dat.bak", "uralt");
        }
        for (const QString& d : altBda)
            TestUmgebung::DateiSchreiben(d + "anlage.bda", "alt-bda");
        // The chooser returns the source layout file, and the queued answers go to the questions
        // in order.
        w.u.DateiAntworten << w.quelle() + "anlage.dat";
        w.u.Antworten = antworten;
        w.s->DATDateImportieren();

        // Exactly one file chooser: a file dialog filtered on *.dat with the window as parent.
        QCOMPARE(w.u.DateiAnfragen.size(), 1);
        QCOMPARE(w.u.DateiAnfragen.first().filter, QStringLiteral("*.dat"));
        QVERIFY(!w.u.DateiAnfragen.first().verzeichnis);
        QCOMPARE(w.u.DateiAnfragen.first().eltern, w.s.get());

        // A question for each file that Dat holds already.
        QStringList fragen;
        if (bestehend)
            fragen << Ueberschreiben("../Vyk_Dat/anlage.dat");
        if (altBda.contains(Dat))
            fragen << Ueberschreiben("../Vyk_Dat/anlage.bda");
        QStringList erwartet;
        for (int i = 0; i < fragen.size(); ++i)
            erwartet << Frage;
        erwartet << titel;
        QCOMPARE(w.titel(), erwartet);
        QCOMPARE(w.texte().mid(0, fragen.size()), fragen);
        // The question buttons: Nein is both the default and the escape choice.
        if (!fragen.isEmpty()) {
            QCOMPARE(w.u.Boxen.at(0).knoepfe, (QStringList{"&Ja", "&Nein"}));
            QCOMPARE(w.u.Boxen.at(0).standard, 1);
            QCOMPARE(w.u.Boxen.at(0).abbruch, 1);
        }
        QCOMPARE(w.u.Boxen.last().text, text);
        QCOMPARE(w.u.Boxen.last().art, Dialoge::Information);

        const QStringList verzeichnisse{Dat, Manager, Zelm};
        for (int i = 0; i < 3; ++i) {
            const QString& d = verzeichnisse[i];
            QCOMPARE(Lesen(d + "anlage.dat"), QByteArray(datNeu ? "neu-dat" : "alt-dat"));
            using Erwartung = std::pair<QString, QByteArray>;
            for (const auto& [datei, inhalt] : {Erwartung{d + "anlage.bda", bda[i]}, Erwartung{d + "anlage.bda.bak", bak[i]}}) {
                // A missing file shows as "(none)", so that absence and content compare in one
                // message.
                const QByteArray da = QFile::exists(datei) ? Lesen(datei) : QByteArray("(none)");
                const QByteArray soll = inhalt.isEmpty() ? QByteArray("(none)") : inhalt;
                QVERIFY2(da == soll, qPrintable(QStringLiteral("%1: %2, expected %3").arg(datei, da, soll)));
            }
        }
        // The layout file's backup holds the file it replaced; a refused file
        // keeps the old backup.
        if (bestehend)
            QCOMPARE(Lesen(Dat + "anlage.dat.bak"), QByteArray(datNeu ? "alt-dat" : "uralt"));
    }

    // "anlage.v2.dat" is imported as anlage.dat, and the side file is looked up as anlage.bda, the
    // text before the first dot.
    void nameWithSeveralDotsImportsUnderTheTextBeforeTheFirst()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(w.quelle() + "anlage.v2.dat", "neu-dat");
        TestUmgebung::DateiSchreiben(w.quelle() + "anlage.bda", "neu-bda");
        w.u.DateiAntworten << w.quelle() + "anlage.v2.dat";
        w.s->DATDateImportieren();
        QCOMPARE(Lesen(Manager + "anlage.dat"), QByteArray("neu-dat"));
        QCOMPARE(Lesen(Manager + "anlage.bda"), QByteArray("neu-bda"));
        QCOMPARE(w.texte(), QStringList{BeideDat});
    }

    void failingCopy_data()
    {
        QTest::addColumn<QString>("versperrt");
        QTest::addColumn<QStringList>("unveraendert");
        // A directory where a file is to be written makes that write fail.
        QTest::newRow("backup") << Dat + "anlage.dat.bak" << QStringList{Dat, Manager, Zelm};
        QTest::newRow("target") << Manager + "anlage.dat" << QStringList{};
    }

    void failingCopy()
    {
        QFETCH(QString, versperrt);
        QFETCH(QStringList, unveraendert);

        Welt w;
        TestUmgebung::DateiSchreiben(w.quelle() + "anlage.dat", "neu-dat");
        TestUmgebung::DateiSchreiben(w.quelle() + "anlage.bda", "neu-bda");
        for (const QString& d : {Dat, Zelm})
            TestUmgebung::DateiSchreiben(d + "anlage.dat", "alt-dat");
        if (!versperrt.startsWith(Manager))
            TestUmgebung::DateiSchreiben(Manager + "anlage.dat", "alt-dat");
        // The blocking directory must exist, or the case would not fail the copy.
        QVERIFY(QDir().mkpath(versperrt));

        w.u.DateiAntworten << w.quelle() + "anlage.dat";
        // Dat has no old side file, so only the layout question is asked.
        w.u.Antworten << "&Ja";
        w.s->DATDateImportieren();

        // The old layout file is still there wherever it was not replaced.
        for (const QString& d : {Dat, Manager, Zelm}) {
            const QString pfad = d + "anlage.dat";
            if (pfad == versperrt)
                QVERIFY(QFileInfo(pfad).isDir());
            else
                QCOMPARE(Lesen(pfad), QByteArray(unveraendert.contains(d) ? "alt-dat" : "neu-dat"));
        }
        // The side file went through on its own.
        QCOMPARE(Lesen(Manager + "anlage.bda"), QByteArray("neu-bda"));
        // One question, then a critical error box naming the blocked path.
        QCOMPARE(w.titel(), (QStringList{Frage, "Fehler bei der Importierung"}));
        QCOMPARE(w.u.Boxen.last().art, Dialoge::Kritisch);
        QVERIFY2(w.u.Boxen.last().text.contains(versperrt), qPrintable(w.u.Boxen.last().text));
    }

    void fileChosenInsideItsTargetIsNotLost()
    {
        Welt w;
        TestUmgebung::DateiSchreiben(Dat + "anlage.dat", "inhalt");
        TestUmgebung::DateiSchreiben(Dat + "anlage.bda", "seite");
        // The chooser returns the absolute path of Dat's own file.
        w.u.DateiAntworten << QFileInfo(Dat + "anlage.dat").absoluteFilePath();
        w.s->DATDateImportieren();
        // Nothing to ask: the chosen file is the target.
        QCOMPARE(w.texte(), QStringList{BeideDat});
        for (const QString& d : {Dat, Manager, Zelm}) {
            QCOMPARE(Lesen(d + "anlage.dat"), QByteArray("inhalt"));
            QCOMPARE(Lesen(d + "anlage.bda"), QByteArray("seite"));
        }
        QVERIFY(!QFile::exists(Dat + "anlage.dat.bak"));
    }

    // The chosen file may be one of the targets or one of their backups:
    // whatever it held reaches all three targets, and the backup holds what
    // the first target held before.
    void sourceIsATargetOrABackup_data()
    {
        QTest::addColumn<QString>("gewaehlt");
        QTest::newRow("backup of the layout file") << Dat + "anlage.dat.bak";
        QTest::newRow("backup of the side file") << Dat + "anlage.bda.bak";
        QTest::newRow("target in Dat") << Dat + "anlage.dat";
        QTest::newRow("target in Manager") << Manager + "anlage.dat";
        QTest::newRow("target in Zelm") << Zelm + "anlage.dat";
    }

    void sourceIsATargetOrABackup()
    {
        QFETCH(QString, gewaehlt);
        Welt w;
        for (const QString& d : {Dat, Manager, Zelm}) {
            TestUmgebung::DateiSchreiben(d + "anlage.dat", ("dat in " + d).toLatin1());
            TestUmgebung::DateiSchreiben(d + "anlage.bda", ("bda in " + d).toLatin1());
        }
        TestUmgebung::DateiSchreiben(Dat + "anlage.dat.bak", "dat gesichert");
        TestUmgebung::DateiSchreiben(Dat + "anlage.bda.bak", "bda gesichert");
        // Directory of the chosen file, up to and including the last slash; the side file is taken
        // from there.
        const QString quellVerzeichnis = gewaehlt.left(gewaehlt.lastIndexOf('/') + 1);
        const QByteArray datInhalt = Lesen(gewaehlt);
        // Contents read before the import, since the chosen file may be overwritten during it.
        const QByteArray bdaInhalt = Lesen(quellVerzeichnis + "anlage.bda");
        // Asked only where the chosen file is not the first target itself.
        const bool datGefragt = gewaehlt != Dat + "anlage.dat";
        const bool bdaGefragt = quellVerzeichnis != Dat;

        w.u.DateiAntworten << QFileInfo(gewaehlt).absoluteFilePath();
        w.u.Antworten = {"&Ja", "&Ja"};
        w.s->DATDateImportieren();

        QCOMPARE(w.titel().count(Frage), int(datGefragt) + int(bdaGefragt));
        QCOMPARE(w.texte().last(), BeideDat);
        for (const QString& d : {Dat, Manager, Zelm}) {
            QCOMPARE(Lesen(d + "anlage.dat"), datInhalt);
            QCOMPARE(Lesen(d + "anlage.bda"), bdaInhalt);
        }
        // The backup holds Dat's former content. For example, choosing Dat/anlage.dat.bak sends
        // "dat gesichert" to all three targets while the backup now holds "dat in ../Vyk_Dat/".
        QCOMPARE(Lesen(Dat + "anlage.dat.bak"), QByteArray(datGefragt ? "dat in ../Vyk_Dat/" : "dat gesichert"));
        QCOMPARE(Lesen(Dat + "anlage.bda.bak"), QByteArray(bdaGefragt ? "bda in ../Vyk_Dat/" : "bda gesichert"));
    }

    // The launcher patches the control program's port into the layout file
    // only while the start file is missing: replacing the active layout file
    // removes it, as choosing another one does.
    void reimportOfTheActiveLayoutRemovesTheStartFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("entfernt");
        QTest::newRow("active layout replaced") << "anlage.dat" << "&Ja" << true;
        QTest::newRow("active layout kept") << "anlage.dat" << "&Nein" << false;
        QTest::newRow("another layout") << "andere.dat" << "&Ja" << false;
    }

    void reimportOfTheActiveLayoutRemovesTheStartFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, antwort);
        QFETCH(bool, entfernt);
        Welt w;
        // The start file names anlage.dat, the layout configured in Welt.
        const QString start = QStringLiteral("../../Vyk39/VYK_START_RUN.BAT");
        TestUmgebung::DateiSchreiben(start, "Vyk.exe anlage.dat\r\nexit\r\n");
        for (const QString& d : {Dat, Manager, Zelm}) {
            TestUmgebung::DateiSchreiben(d + name, "alt-dat");
            // The side file of each layout carries the same base name with .bda.
            TestUmgebung::DateiSchreiben(d + QString(name).replace(".dat", ".bda"), "alt-bda");
        }
        TestUmgebung::DateiSchreiben(w.quelle() + name, "neu-dat");
        TestUmgebung::DateiSchreiben(w.quelle() + QString(name).replace(".dat", ".bda"), "neu-bda");
        w.u.DateiAntworten << w.quelle() + name;
        // The same answer is given to both the layout and the side file question.
        w.u.Antworten = {antwort, antwort};
        w.s->DATDateImportieren();
        QCOMPARE(Lesen(Manager + name), QByteArray(antwort == "&Ja" ? "neu-dat" : "alt-dat"));
        QCOMPARE(QFile::exists(start), !entfernt);
    }

    void nameThatIsNotPlainIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("zelm");
        // Nine characters before the dot, one more than 8.
        QTest::newRow("longer than 8.3") << "neunzeich.dat" << false;
        QTest::newRow("blank") << "an lage.dat" << false;
        QTest::newRow("umlaut") << QString::fromUtf8("gärten.dat") << false;
        QTest::newRow("nothing before the dot") << ".dat" << false;
        QTest::newRow("track plan over 30") << "ein_sehr_langer_gleisplan_name.zelm" << true;
    }

    void nameThatIsNotPlainIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, zelm);
        Welt w;
        TestUmgebung::DateiSchreiben(w.quelle() + name, "x");
        w.u.DateiAntworten << w.quelle() + name;
        if (zelm)
            w.s->ZelmDateiImportieren();
        else
            w.s->DATDateImportieren();
        // A refused name gives only the abort box, critical and naming the file, and copies
        // nothing into Manager or Stellpult.
        QCOMPARE(w.titel(), QStringList{Abgebrochen});
        QCOMPARE(w.u.Boxen.first().art, Dialoge::Kritisch);
        QVERIFY(w.u.Boxen.first().text.contains(name));
        QCOMPARE(QDir(Manager).entryList(QDir::Files), QStringList{});
        QCOMPARE(QDir(Stellpult).entryList(QDir::Files), QStringList{});
    }

    void cancelledChooser()
    {
        Welt w;
        // No chooser answers are queued, so all three choosers come back empty. Both imports
        // report that nothing was imported, while the export shows no box. The third request is a
        // directory chooser titled "Open Directory" with no parent.
        w.s->DATDateImportieren();
        w.s->ZelmDateiImportieren();
        w.s->DATZelmDateiExportieren();
        QCOMPARE(w.texte(), (QStringList{KeineDat, "Keine ZELM-Gleisplandateien wurden in das Vyk-Zelmpult importiert."}));
        QCOMPARE(w.u.DateiAnfragen.size(), 3);
        QVERIFY(w.u.DateiAnfragen.at(2).verzeichnis);
        QCOMPARE(w.u.DateiAnfragen.at(2).titel, QStringLiteral("Open Directory"));
        QCOMPARE(w.u.DateiAnfragen.at(2).eltern, nullptr);
    }

    void zelmImport_data()
    {
        QTest::addColumn<bool>("bestehend");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("kopiert");
        // The companion files beside the chosen track plan.
        QTest::addColumn<QStringList>("begleiter");
        // A companion target that cannot be written (a folder in its place).
        QTest::addColumn<QString>("versperrt");
        // Every companion that exists beside the chosen plan is copied with it. The last row puts
        // a directory in place of the .anzeige target.
        const QStringList alle{".fahrpult", ".ftasten", ".anzeige"};
        QTest::newRow("fresh") << false << QString() << true << alle << QString();
        QTest::newRow("replaced") << true << "&Ja" << true << alle << QString();
        QTest::newRow("refused") << true << "&Nein" << false << alle << QString();
        // Companions the track plan does not have are left out without a
        // word; those already in place stay.
        QTest::newRow("lone track plan") << false << QString() << true << QStringList{} << QString();
        QTest::newRow("replaced, one companion") << true << "&Ja" << true << QStringList{".ftasten"} << QString();
        QTest::newRow("companion cannot be written") << false << QString() << true << alle << ".anzeige";
    }

    void zelmImport()
    {
        QFETCH(bool, bestehend);
        QFETCH(QString, antwort);
        QFETCH(bool, kopiert);
        QFETCH(QStringList, begleiter);
        QFETCH(QString, versperrt);

        Welt w;
        const QStringList endungen{".zelm", ".fahrpult", ".ftasten", ".anzeige"};
        for (const QString& e : endungen) {
            // The source gets the plan and the listed companions; with bestehend, every one of the
            // four targets already holds "alt".
            if (e == ".zelm" || begleiter.contains(e))
                TestUmgebung::DateiSchreiben(w.quelle() + "plan" + e, "neu" + e.toLatin1());
            if (bestehend)
                TestUmgebung::DateiSchreiben(Stellpult + "plan" + e, "alt");
        }
        // The directory takes the place of that companion's target file.
        if (!versperrt.isEmpty())
            QVERIFY(QDir().mkpath(Stellpult + "plan" + versperrt));
        w.u.DateiAntworten << w.quelle() + "plan.zelm";
        if (!antwort.isEmpty())
            w.u.Antworten << antwort;
        w.s->ZelmDateiImportieren();

        QCOMPARE(w.u.DateiAnfragen.first().filter, QStringLiteral("*.zelm"));
        for (const QString& e : endungen) {
            const QString pfad = Stellpult + "plan" + e;
            if (e == versperrt)
                QVERIFY(QFileInfo(pfad).isDir());
            else if (kopiert && (e == ".zelm" || begleiter.contains(e)))
                QCOMPARE(Lesen(pfad), "neu" + e.toLatin1());
            else if (bestehend)
                QCOMPARE(Lesen(pfad), QByteArray("alt"));
            else
                QVERIFY2(!QFile::exists(pfad), qPrintable(pfad));
        }
        QStringList erwartet;
        if (bestehend)
            erwartet << Ueberschreiben("../Vyk_Stellpult/plan.zelm");
        // "Nein" ends the import without a word.
        if (kopiert && versperrt.isEmpty())
            erwartet << ZelmFertig;
        // The failing companion ends the case with a critical error box naming its path; the other
        // files are still checked above.
        if (!versperrt.isEmpty()) {
            // A copy that fails is named.
            QCOMPARE(w.titel().last(), QStringLiteral("Fehler bei der Importierung"));
            QCOMPARE(w.u.Boxen.last().art, Dialoge::Kritisch);
            QVERIFY(w.texte().last().contains(Stellpult + "plan" + versperrt));
            return;
        }
        QCOMPARE(w.texte(), erwartet);
        if (kopiert)
            QCOMPARE(w.u.Boxen.last().art, Dialoge::Information);
    }

    void exportCopiesEveryFileType()
    {
        Welt w;
        const QStringList namen{"anlage.dat", "anlage.bda", "plan.zelm", "plan.fahrpult", "plan.ftasten", "plan.anzeige"};
        // Layout files are taken from Manager and track plan files from Stellpult.
        for (const QString& n : namen)
            TestUmgebung::DateiSchreiben((n.startsWith("anlage") ? Manager : Stellpult) + n, n.toLatin1());
        const QString ziel = w.u.Wurzel() + "/export";
        QDir().mkpath(ziel);
        w.u.DateiAntworten << ziel;
        w.s->DATZelmDateiExportieren();
        for (const QString& n : namen)
            QCOMPARE(Lesen(ziel + "/" + n), n.toLatin1());
        QCOMPARE(w.titel(), QStringList{"Die Exportierung ist abgeschlossen."});
        QCOMPARE(w.texte(), QStringList{"Im Verzeichniss <" + ziel + "> finden Sie die Kopien Ihrer Daten."});

        // Again into the same place, answered "Nein" six times.
        w.u.Boxen.clear();
        for (const QString& n : namen)
            TestUmgebung::DateiSchreiben((n.startsWith("anlage") ? Manager : Stellpult) + n, "anders");
        w.u.DateiAntworten << ziel;
        // Six Nein answers, one for each existing copy.
        w.u.Antworten = QStringList(6, "&Nein");
        w.s->DATZelmDateiExportieren();
        QStringList fragen;
        for (const QString& n : namen)
            fragen << Ueberschreiben(ziel + "/" + n);
        // The questions come in the order of namen; the closing box is still shown after all six
        // refusals, and the earlier copies are unchanged.
        QCOMPARE(w.texte().mid(0, 6), fragen);
        QCOMPARE(w.titel().last(), QStringLiteral("Die Exportierung ist abgeschlossen."));
        for (const QString& n : namen)
            QCOMPARE(Lesen(ziel + "/" + n), n.toLatin1());
    }

    // A file the installation does not hold is not exported, without a
    // word, and the closing box is still shown; a copy that fails is named.
    void exportSkipsWhatIsMissing_data()
    {
        QTest::addColumn<QStringList>("vorhanden");
        QTest::addColumn<QString>("versperrt");
        const QStringList plan{"plan.zelm", "plan.fahrpult", "plan.ftasten", "plan.anzeige"};
        QTest::newRow("no layout files") << plan << QString();
        QTest::newRow("no side file") << QStringList{"anlage.dat"} + plan << QString();
        QTest::newRow("track plan without companions") << QStringList{"anlage.dat", "anlage.bda", "plan.zelm"} << QString();
        QTest::newRow("nothing at all") << QStringList{} << QString();
        QTest::newRow("copy that fails, side file missing") << QStringList{"anlage.dat"} + plan << "plan.ftasten";
    }

    void exportSkipsWhatIsMissing()
    {
        QFETCH(QStringList, vorhanden);
        QFETCH(QString, versperrt);
        Welt w;
        for (const QString& n : vorhanden)
            TestUmgebung::DateiSchreiben((n.startsWith("anlage") ? Manager : Stellpult) + n, n.toLatin1());
        const QString ziel = w.u.Wurzel() + "/export";
        QDir().mkpath(ziel);
        // The blocked file is asked about because something is in its place; answered Ja, its copy
        // fails, and it is not expected among the copied files.
        QStringList kopiert = vorhanden;
        if (!versperrt.isEmpty()) {
            QVERIFY(QDir().mkpath(ziel + "/" + versperrt));
            kopiert.removeOne(versperrt);
            w.u.Antworten << "&Ja";
        }
        w.u.DateiAntworten << ziel;
        w.s->DATZelmDateiExportieren();

        kopiert.sort();
        // Files in the export directory, sorted by name, must equal exactly what was present,
        // minus the blocked one.
        QCOMPARE(QDir(ziel).entryList(QDir::Files, QDir::Name), kopiert);
        for (const QString& n : kopiert)
            QCOMPARE(Lesen(ziel + "/" + n), n.toLatin1());
        if (versperrt.isEmpty()) {
            QCOMPARE(w.titel(), QStringList{"Die Exportierung ist abgeschlossen."});
            QCOMPARE(w.texte(), QStringList{"Im Verzeichniss <" + ziel + "> finden Sie die Kopien Ihrer Daten."});
        } else {
            // With a failed copy the error box takes the closing box's place, and it names the
            // blocked path but not the missing side file.
            QCOMPARE(w.titel(), (QStringList{Frage, "Fehler bei der Exportierung"}));
            QCOMPARE(w.u.Boxen.last().art, Dialoge::Kritisch);
            QVERIFY(w.texte().last().contains(ziel + "/" + versperrt));
            QVERIFY(!w.texte().last().contains("anlage.bda"));
        }
    }

    void exportIntoTheDataDirectoryLosesNothing()
    {
        Welt w;
        for (const QString e : {".zelm", ".fahrpult", ".ftasten", ".anzeige"})
            TestUmgebung::DateiSchreiben(Stellpult + "plan" + e, "p");
        TestUmgebung::DateiSchreiben(Manager + "anlage.dat", "d");
        TestUmgebung::DateiSchreiben(Manager + "anlage.bda", "b");
        // Exporting into Stellpult itself: the track plan files are their own targets and stay as
        // they are, while anlage.dat is copied there from Manager.
        w.u.DateiAntworten << QFileInfo(Stellpult).absoluteFilePath();
        w.s->DATZelmDateiExportieren();
        QCOMPARE(Lesen(Stellpult + "plan.zelm"), QByteArray("p"));
        QCOMPARE(Lesen(Stellpult + "anlage.dat"), QByteArray("d"));
        // Nothing asked about the files that are their own targets.
        QCOMPARE(w.titel(), QStringList{"Die Exportierung ist abgeschlossen."});
    }

    void refusedWithoutRight5()
    {
        Welt w;
        AktuellerBenutzer.Anmeldestufe = BenutzerEintrag::StufeBenutzer;
        // A plain user with right 5 off.
        w.s->ManagerBenutzerrechte[5] = 0;
        TestUmgebung::DateiSchreiben(w.quelle() + "anlage.dat", "neu");
        w.u.DateiAntworten << w.quelle() + "anlage.dat" << w.quelle() + "anlage.dat" << w.u.Wurzel();
        w.s->DATDateImportieren();
        w.s->ZelmDateiImportieren();
        w.s->DATZelmDateiExportieren();
        // No chooser opens for any of the three actions: each shows BitteAdmin, and the three
        // queued chooser answers stay unused.
        QVERIFY(w.u.DateiAnfragen.isEmpty());
        QCOMPARE(w.texte(), QStringList(3, "Bitte wenden Sie sich an einen Administrator."));
        QVERIFY(!QFile::exists(Manager + "anlage.dat"));

        // With the right, a plain user may.
        w.s->ManagerBenutzerrechte[5] = 1;
        w.u.Boxen.clear();
        // With the right set, the import takes the first of the still-queued chooser answers and
        // copies the file.
        w.s->DATDateImportieren();
        QCOMPARE(Lesen(Manager + "anlage.dat"), QByteArray("neu"));
    }
};

QTEST_MAIN(TestDateiImportExport)
#include "tst_DateiImportExport.moc"
