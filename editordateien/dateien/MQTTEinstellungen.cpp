/*
 * Keeps one layout's MQTT settings and their file: six text lines, then one line of flags per
 * publish group. Lesen remembers the name it read under, and Speichern writes back under that
 * name, so a layout change in between does not put one layout's settings into another's file.
 * AnlagenWechsel switches files when the name has changed, and the destructor saves.
 */
#include "dateien/MQTTEinstellungen.h"

#include "dateien/AnlagenName.h"
#include "dateien/ZeilenLeser.h"

#include "files/TextDatei.h"

#include <cctype>

namespace {

const QString Endung = QStringLiteral("_MQTTDaten.txt");

const char* const Gruppen[MQTTEinstellungen::AnzahlGruppen] = {
    "Blockmelder",     "BlockManuellBelegt", "BlockKurzschluss", "BlockZugVerloren", "BlockZugZuLang",
    "BlockZugKlemmt",  "BlockFahrstrasse",   "BlockRFFahrstrasse", "Belegtmelder",   "AWeichen",
    "DWeichen",        "LED0",               "LED1",             "LED2",             "LED3",
    "Taster0",         "Taster1",            "Taster2",          "Taster3",
};

// Section before the first ";" (the whole line without one).
QByteArray ErsterAbschnitt(const QByteArray& zeile)
{
    const int i = zeile.indexOf(';');
    return i < 0 ? zeile : zeile.left(i);
}

// A decimal number after optional blanks and sign; false when there is none.
bool ZahlLesen(const QByteArray& text, int& wert)
{
    int i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text.at(i))))
        ++i;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        ++i;
    // Only the first digit is checked here before TextDatei::Zahl takes the value, so " -5" passes
    // while "x1" returns false and leaves wert as it was.
    if (i >= text.size() || text.at(i) < '0' || text.at(i) > '9')
        return false;
    wert = TextDatei::Zahl(text);
    return true;
}

void FlagLesen(const QByteArray& text, bool& flag)
{
    int wert = 0;
    // Text without a number leaves the flag at its current value.
    if (ZahlLesen(text, wert))
        flag = wert != 0;
}

} // namespace

MQTTEinstellungen::MQTTEinstellungen()
{
    Zuruecksetzen();
}

MQTTEinstellungen::~MQTTEinstellungen()
{
    Speichern();
}

void MQTTEinstellungen::Zuruecksetzen()
{
    Aktiv = false;
    UpdateZeit = 2;
    Broker = QStringLiteral("localhost");
    Port = QStringLiteral("1883");
    Benutzer.clear();
    Passwort.clear();
    for (auto& gruppe : PublishFlags)
        for (bool& f : gruppe)
            f = false;
}

const char* MQTTEinstellungen::GruppenName(int gruppe)
{
    return (gruppe >= 0 && gruppe < AnzahlGruppen) ? Gruppen[gruppe] : "";
}

int MQTTEinstellungen::UpdateZeitSekunden() const
{
    // UpdateZeit holds whatever the file gave; the clamp applies only when the seconds are read.
    return qBound(UpdateZeitMin, UpdateZeit, UpdateZeitMax);
}

QByteArray MQTTEinstellungen::Inhalt() const
{
    QList<QByteArray> z;
    z << QByteArray(Aktiv ? "1" : "0") + ";;";
    z << QByteArray::number(UpdateZeit) + ";;";
    // Characters outside Latin-1 become "?".
    z << Broker.toLatin1() + ";;";
    z << Port.toLatin1() + ";;";
    z << Benutzer.toLatin1() + ";;";
    z << Passwort.toLatin1() + ";;";
    for (const auto& gruppe : PublishFlags) {
        QByteArray zeile;
        for (bool f : gruppe)
            zeile += QByteArray(f ? "1" : "0") + ';';
        // Each flag line ends in ";;": its last value's ';' plus one more.
        z << zeile + ';';
    }
    return TextDatei::ZeilenVerbinden(z);
}

void MQTTEinstellungen::InhaltAnwenden(const QByteArray& inhalt)
{
    const QList<QByteArray> zeilen = ZeilenLeser::Zeilen(inhalt);
    // Lines past AnzahlZeilen are ignored, and a short file leaves the remaining settings at their
    // current values.
    const int anzahl = qMin(int(zeilen.size()), int(AnzahlZeilen));
    for (int i = 0; i < anzahl; ++i) {
        const QByteArray& zeile = zeilen.at(i);
        if (i < 6) {
            const QByteArray a = ErsterAbschnitt(zeile);
            // A text is written back followed by ";;": one that would not
            // fit its line then would end the next reading there, and every
            // later setting would be lost. It keeps its default instead.
            if (a.isEmpty() || (i >= 2 && a.size() > ZeilenLeser::MaxZeichen - 2))
                continue;
            switch (i) {
            case 0: FlagLesen(a, Aktiv); break;
            // ZahlLesen changes UpdateZeit only when a number is there, and takes it unclamped.
            case 1: ZahlLesen(a, UpdateZeit); break;
            case 2: Broker = QString::fromLatin1(a); break;
            case 3: Port = QString::fromLatin1(a); break;
            case 4: Benutzer = QString::fromLatin1(a); break;
            case 5: Passwort = QString::fromLatin1(a); break;
            }
            continue;
        }
        const QList<QByteArray> abschnitte = zeile.split(';');
        // Splitting "1;0;;" gives "1", "0" and two empty sections. The empty ones change no flag,
        // and sections beyond AnzahlSpalten are dropped.
        const int n = qMin(int(abschnitte.size()), int(AnzahlSpalten));
        for (int c = 0; c < n; ++c)
            FlagLesen(abschnitte.at(c), PublishFlags[i - 6][c]);
    }
}

void MQTTEinstellungen::Lesen()
{
    const QString name = AnlagenName::NameVon(Namen);
    // The name is stored before the read, so even a missing file fixes where Speichern later
    // writes.
    mGelesenUnter = name;
    mGelesen = true;
    QByteArray inhalt;
    if (!TextDatei::Lesen(AnlagenName::PfadFuer(name, Endung), inhalt))
        return;
    InhaltAnwenden(inhalt);
}

void MQTTEinstellungen::Speichern()
{
    const QString name = mGelesen ? mGelesenUnter : AnlagenName::NameVon(Namen);
    // Nothing is reported when it cannot be written.
    TextDatei::Schreiben(AnlagenName::PfadFuer(name, Endung), Inhalt(),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool MQTTEinstellungen::AnlagenWechsel()
{
    // Nothing happens before the first Lesen or while the name is unchanged. Otherwise the old
    // layout's values are saved under its name, then reset and read again for the new name.
    if (!mGelesen || AnlagenName::NameVon(Namen) == mGelesenUnter)
        return false;
    Speichern();
    Zuruecksetzen();
    Lesen();
    return true;
}
