/*
 * Sets up a temporary directory tree as the working folder, a fresh status image and the real
 * clock. It installs hooks that answer message boxes, dialogs and file choosers from queued
 * answers and record every request. The destructor removes them and returns to the earlier folder.
 */
#include "TestUmgebung.h"

#include "seams/Uhr.h"
#include "files/KonfigurationsWerte.h"
#include "files/Verzeichnisse.h"
#include "state/VykDaten.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

TestUmgebung::TestUmgebung()
{
    mAlt = QDir::currentPath();
    QDir(mTemp.path()).mkpath(QStringLiteral("a/b"));
    // Working in a/b lets relative paths such as ../Vyk_System land inside the temporary
    // directory.
    QDir::setCurrent(Arbeitsverzeichnis());

    VerzeichnisTabelle = Verzeichnisse();
    // A status image left by an earlier case may have been a stack object;
    // never touch it, just start over.
    VykDatenInstanz = nullptr;
    mDaten = new VykDaten(); // the reset inside sets VykDatenInstanz
    Uhr::TestzeitAus();

    Dialoge::BeantworterSetzen([this](const Dialoge::Anfrage& a) {
        Boxen.append(a);
        // With nothing queued, the box gets its default. A queued answer is matched against the
        // button texts first, then read as an index: "2" that matches no text returns 2.
        if (Antworten.isEmpty())
            return a.standard;
        const QString antwort = Antworten.takeFirst();
        const int i = a.knoepfe.indexOf(antwort);
        if (i >= 0)
            return i;
        bool zahl = false;
        const int n = antwort.toInt(&zahl);
        if (zahl)
            return n;
        qWarning("box answer '%s' not among its buttons", qPrintable(antwort));
        return a.standard;
    });
    // Each title is recorded; a dialog is rejected unless the test set DialogAntwort.
    Dialoge::DialogBeantworterSetzen([this](QDialog* d) {
        DialogTitel.append(d->windowTitle());
        if (DialogAntwort)
            return DialogAntwort(d);
        return static_cast<int>(QDialog::Rejected);
    });
    Aussenhinweise::AlleSchliessen();
    Aussenhinweise::RekorderSetzen(
        [this](Aussenhinweise::Art art, const Dialoge::Anfrage& a) { Hinweise.append({a, art}); });
    // File choosers take queued paths in order and get an empty path once the queue is spent.
    Dialoge::DateiBeantworterSetzen([this](const Dialoge::DateiAnfrage& a) {
        DateiAnfragen.append(a);
        return DateiAntworten.isEmpty() ? QString() : DateiAntworten.takeFirst();
    });
}

// Unhooks every answerer first, because their lambdas capture this object.
TestUmgebung::~TestUmgebung()
{
    Dialoge::BeantworterSetzen(nullptr);
    Dialoge::DialogBeantworterSetzen(nullptr);
    Dialoge::DateiBeantworterSetzen(nullptr);
    Aussenhinweise::RekorderSetzen(nullptr);
    Aussenhinweise::AlleSchliessen();
    Uhr::TestzeitAus();
    delete mDaten;
    VykDatenInstanz = nullptr;
    QDir::setCurrent(mAlt);
}

QString TestUmgebung::Wurzel() const
{
    return mTemp.path();
}

QString TestUmgebung::Arbeitsverzeichnis() const
{
    return mTemp.path() + QStringLiteral("/a/b");
}

void TestUmgebung::VerzeichnisseSetzen()
{
    VerzeichnisTabelle.Setzen();
    // As installed: loading the settings starts the userport tool.
    WerkzeugInstallieren(QStringLiteral(VYK_WERKZEUG_USERPORT), QStringLiteral("../Vyk_Tools/userport/VykUserPort.exe"));
}

void TestUmgebung::Com0ComInstallieren()
{
    const QString ziel = QStringLiteral("../Vyk_Tools/com0com/");
    WerkzeugInstallieren(QStringLiteral(VYK_WERKZEUG_SETUPC), ziel + QStringLiteral("setupc.exe"));
    DateiSchreiben(ziel + QStringLiteral("com0com.sys"), "driver");
    DateiSchreiben(ziel + QStringLiteral("com0com.inf"), "driver");
}

void TestUmgebung::WerkzeugInstallieren(const QString& von, const QString& nach)
{
    QDir().mkpath(QFileInfo(nach).path());
    QFile::remove(nach);
    // QFile::copy does not overwrite, hence the remove before it; a failure is recorded with the
    // source path.
    QVERIFY2(QFile::copy(von, nach), qPrintable(von));
}

void TestUmgebung::DateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(pfad));
    f.write(inhalt);
}

QByteArray TestUmgebung::DateiLesen(const QString& pfad)
{
    QFile f(pfad);
    // A missing or unreadable file reads as empty.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QStringList TestUmgebung::Befehlstexte()
{
    QStringList t;
    // Each command's text, followed by a number marker when its number is not zero.
    for (const Befehl& b : VykDatenInstanz->Befehle) {
        t << b.Text;
        if (b.Nummer != 0)
            t << QStringLiteral("<number %1>").arg(b.Nummer);
    }
    return t;
}

void TestUmgebung::ProgrammAufCom4()
{
    VerzeichnisseSetzen();
    // Points VYK_COM1 to VYK_COM40 at a path named fehlt under the root, then writes settings
    // choosing COM 4 without the virtual port setup.
    for (int n = 1; n <= 40; ++n)
        qputenv(QByteArray("VYK_COM") + QByteArray::number(n), Wurzel().toLatin1() + "/fehlt");
    KonfigurationsWerte w;
    w.VirtuellerComPortEinrichten = 0;
    w.ComPort = 4;
    DateiSchreiben(QStringLiteral("../Vyk_System/Manager_Konfiguration.dat"), w.KonfigurationZeile());
}
