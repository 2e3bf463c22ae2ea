/*
 * Holds the shared layout state that received frames are applied to: model time, LED, block,
 * detector, switch, button and route tables, throttles, MQTT values and DAT-transfer bookkeeping.
 * Zuruecksetzen clears this state and points VykDatenInstanz at the object, so after construction
 * the global names the newest instance, with its throttle texts taken from the file.
 */
#include "VykDaten.h"

#include "TextDatei.h"

#include <QFile>

#include <cstring>

// Set by Zuruecksetzen; stays null until some VykDaten has been constructed.
VykDaten* VykDatenInstanz = nullptr;

void VykDaten::ModellzeitDaten::Setzen(quint8 h, quint8 m, quint8 s, quint8 z)
{
    // Only the exact end values wrap, and other values are kept as given: Setzen(24, 60, 5, z)
    // stores 00:00:05.
    if (h == 24)
        h = 0;
    if (m == 60)
        m = 0;
    if (s == 60)
        s = 0;
    Stunde = h;
    Minute = m;
    Sekunde = s;
    Zusatzbyte = z;
    Zeit = QTime(h, m, s, 0);
    SeitEmpfang.start();
}

VykDaten::VykDaten()
{
    // The throttle records are built by their own constructors.
    BildschirmFahrregler[0] = BildschirmFahrregler[1] = 0;
    BildschirmIst = 0;
    BildschirmSoll = 0;
    for (auto& slot : Statusmeldung)
        slot = StatusmeldungSlot();
    ModellzeitAnfang();
    ZusatzEbenen.Loeschen();
    Schaltbefehle.clear();
    Befehle.clear();
    Zuruecksetzen(1);
    FahrreglerDateiLesen();
}

void VykDaten::ModellzeitAnfang()
{
    Modellzeit.Stunde = 0;
    Modellzeit.Minute = 0;
    Modellzeit.Sekunde = 0;
    Modellzeit.Zusatzbyte = 30;
    Modellzeit.Zeit = QTime(0, 0, 0, 0);
    Modellzeit.SeitEmpfang.start();
}

void VykDaten::Zuruecksetzen(int voll)
{
    VykDatenInstanz = this;

    std::memset(LedBank, 0, sizeof LedBank);
    std::memset(&BlockFlags, 0, sizeof BlockFlags);
    std::memset(Belegtmelder, 0, sizeof Belegtmelder);
    std::memset(Weichen, 0, sizeof Weichen);
    std::memset(Taster, 0, sizeof Taster);
    std::memset(TasterKetten, 0, sizeof TasterKetten);

    for (auto& f : Fahrregler)
        f.MeldungenLoeschen();

    std::memset(Fahrstrasse, 0, sizeof Fahrstrasse);

    // Each MQTT text becomes 20 spaces with a terminator at index 20, so every row needs at least
    // 21 bytes.
    for (int i = 0; i < AnzahlMqtt; ++i) {
        MqttDouble[i] = 0.0;
        std::memset(MqttText[i], ' ', 20);
        MqttText[i][20] = 0;
    }

    AlleFahrreglerLoeschen();

    BildschirmFahrregler[0] = BildschirmFahrregler[1] = 0;
    BildschirmIst = 0;
    BildschirmSoll = 0;

    ModellzeitAnfang();

    Steuerstatus = 128;

    Schaltbefehle.clear();
    Befehle.clear();

    DatDatei.Loeschen();

    // Only voll == 1 drops the DAT file name, the part counters and the transfer flags; any other
    // value keeps them across the reset.
    if (voll == 1) {
        std::memset(DatDateiName, 0, sizeof DatDateiName);
        std::memset(DatTeilZaehler, 0, sizeof DatTeilZaehler);
        std::memset(DatTeilStatus, 0, sizeof DatTeilStatus);
        std::memset(DatTeilZeitUeberschreitung, 0, sizeof DatTeilZeitUeberschreitung);
        DateienBereit = 0;
        DatUebertragungLaeuft = 0;
    }
}

void VykDaten::ZusatzEbenenLoeschen()
{
    ZusatzEbenen.Loeschen();
}

void VykDaten::ZusatzEbenenZuruecksetzen()
{
    ZusatzEbenen.Zuruecksetzen();
}

FahrreglerEintrag* VykDaten::FahrreglerHolen(int nummer)
{
    // Index 0 is never handed out. A number counts only in 1..400, and only while its record is in
    // use.
    if (nummer < 1 || nummer > 400)
        return nullptr;
    if (!Fahrregler[nummer].InBenutzung)
        return nullptr;
    return &Fahrregler[nummer];
}

int VykDaten::FahrreglerZuBlockSuchen(int block)
{
    // Returns the lowest throttle whose first or second block matches, whether or not it is in
    // use; 0 means no match.
    for (int i = 1; i <= 400; ++i) {
        if (Fahrregler[i].Block1() == block || Fahrregler[i].Block2() == block)
            return i;
    }
    return 0;
}

void VykDaten::AlleFahrreglerLoeschen()
{
    for (auto& f : Fahrregler)
        f.MeldungenLoeschen();
}

namespace {
// Reads one field ending at ';'. Line ends inside the field belong to it.
bool feldLesen(const QByteArray& d, int& pos, QByteArray& feld)
{
    // On failure pos stays put. This happens when no ';' follows or the field is longer than 99999
    // bytes. On success pos lands just past the ';'.
    const int ende = d.indexOf(';', pos);
    if (ende < 0)
        return false;
    if (ende - pos > 99999)
        return false;
    feld = d.mid(pos, ende - pos);
    pos = ende + 1;
    return true;
}
}

void VykDaten::FahrreglerDateiLesen()
{
    QByteArray d;
    if (!TextDatei::Lesen(QStringLiteral("System/fahrregler.dat"), d))
        return;
    int pos = 0;
    // Each line gives number;text1;text2; and whatever remains up to '\n' is skipped, so
    // "5;Lok;Zug;x" sets the texts "Lok" and "Zug". A short line stops the reading and leaves
    // later records unchanged.
    for (int i = 0; i < AnzahlFahrregler; ++i) {
        QByteArray nummer, text1, text2;
        // The leading number is read but does not choose the record:
        // line i belongs to throttle i.
        if (!feldLesen(d, pos, nummer))
            return;
        if (!feldLesen(d, pos, text1))
            return;
        if (!feldLesen(d, pos, text2))
            return;
        Fahrregler[i].Text1 = QString::fromLatin1(text1);
        Fahrregler[i].Text2 = QString::fromLatin1(text2);
        const int zeilenende = d.indexOf('\n', pos);
        pos = zeilenende < 0 ? d.size() : zeilenende + 1;
    }
}
