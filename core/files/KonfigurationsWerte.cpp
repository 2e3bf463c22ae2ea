#include "files/KonfigurationsWerte.h"

#include "files/TextDatei.h"

#include <QList>

#include <cctype>
#include <cstring>

namespace {

const char* const DatDateiVorgabe = "zelmdemo.dat";
const char* const GleisplanVorgabe = "zelmdemo.zelm";
const char* const KSRDateiVorgabe = "KSR_Config.dat";

// A field holds a number when, after blanks, an optional sign is followed by
// at least one digit; anything else leaves the setting as it was.
bool ZahlLesen(const QByteArray& feld, int& ziel)
{
    int i = 0;
    const int n = feld.size();
    while (i < n && std::isspace(static_cast<unsigned char>(feld.at(i))))
        ++i;
    if (i < n && (feld.at(i) == '+' || feld.at(i) == '-'))
        ++i;
    if (i >= n || feld.at(i) < '0' || feld.at(i) > '9')
        return false;
    ziel = TextDatei::Zahl(feld);
    return true;
}

// Names are C strings in the file's world: a NUL byte ends them.
QByteArray BisNul(const QByteArray& feld)
{
    const int nul = feld.indexOf('\0');
    return nul < 0 ? feld : feld.left(nul);
}

// A name too short to be a real file name falls back to the preset; one too
// long for the field keeps the preset too rather than being cut.
void NameLesen(char (&ziel)[KonfigurationsWerte::NamenGroesse], const QByteArray& feld,
               int mindestLaenge, const char* vorgabe, int hoechstLaenge = KonfigurationsWerte::NamenGroesse - 1)
{
    const QByteArray name = BisNul(feld);
    if (name.size() < mindestLaenge || name.size() > hoechstLaenge
        || !KonfigurationsWerte::NameSetzen(ziel, name))
        KonfigurationsWerte::NameSetzen(ziel, vorgabe);
}

void NullOderEins(int& wert)
{
    if (wert != 0 && wert != 1)
        wert = 0;
}

QByteArray Zahltext(int wert)
{
    return QByteArray::number(wert);
}

} // namespace

KonfigurationsWerte::KonfigurationsWerte()
{
    Com0ComInstalliert = 0;
    Com0ComLaeuft = 0;
    LokaleIPAdresse = 0;
    VorgabenSetzen();
}

void KonfigurationsWerte::StandardwerteSetzen()
{
    ComPort = 4;
    BaudIndex = 5;
    StopBitsIndex = 1;
    DatenBitsIndex = 8;
    ParityIndex = 0;

    static const int baud[10] = {9600,   14400,  19200,  38400,   57600,
                                 115200, 460800, 921600, 1843200, 3686400};
    std::memcpy(BaudTabelle, baud, sizeof BaudTabelle);
    std::memset(StopBitsTabelle, 0, sizeof StopBitsTabelle);
    StopBitsTabelle[1] = 1;
    std::memset(DatenBitsTabelle, 0, sizeof DatenBitsTabelle);
    DatenBitsTabelle[7] = 7;
    DatenBitsTabelle[8] = 8;
    std::memset(ParityTabelle, 0, sizeof ParityTabelle);
}

void KonfigurationsWerte::IsaWerteLoeschen()
{
    IsaPortIndex1 = 0;
    IsaPortIndex2 = 0;
    IsaPortMaske1 = 0;
    IsaReserve1 = 0;
    IsaPortMaske2 = 0;
    IsaReserve2 = 0;
}

void KonfigurationsWerte::VorgabenSetzen()
{
    StandardwerteSetzen();
    NameSetzen(DatDatei, DatDateiVorgabe);
    AutostartVykProgramm = 0;
    AutostartZelm = 0;
    VykDatenEmpfangen = 1;
    NameSetzen(ZelmGleisplanDatei, GleisplanVorgabe);
    VirtuellerComPortEinrichten = 0;
    VykHardwareWindowsXP = 0;
    IsaWerteLoeschen();
    VirtuellerPortVykProgramm = 1;
    VirtuellerPortVykManager = 2;
    std::memset(Reservewerte, 0, sizeof Reservewerte);
    NameSetzen(KSRDatei, KSRDateiVorgabe);
    KSRDateiVerwenden = 1;
}

bool KonfigurationsWerte::NameSetzen(char (&ziel)[NamenGroesse], const QByteArray& name)
{
    const QByteArray text = BisNul(name);
    if (text.size() > NamenGroesse - 1)
        return false;
    std::memcpy(ziel, text.constData(), static_cast<size_t>(text.size()));
    ziel[text.size()] = '\0';
    return true;
}

KonfigurationsWerte::Leseergebnis KonfigurationsWerte::Lesen(const QByteArray& inhalt)
{
    VorgabenSetzen();

    const QList<QByteArray> zeilen = TextDatei::Zeilen(inhalt);
    const QList<QByteArray> felder =
        zeilen.isEmpty() ? QList<QByteArray>() : TextDatei::Felder(zeilen.first());

    // Field k (1-based) is usable when the line has it, terminated by ';',
    // and it is not longer than a field may be.
    auto vorhanden = [&felder](int k) {
        return k <= felder.size() && felder.at(k - 1).size() <= FeldMaximum;
    };

    // Damage within the first 32 fields: half a record is worth less than the
    // presets, so nothing read so far is kept.
    for (int k = 1; k <= 32; ++k) {
        if (!vorhanden(k)) {
            VorgabenSetzen();
            return Leseergebnis::Abgebrochen;
        }
    }
    auto feld = [&felder](int k) -> const QByteArray& { return felder.at(k - 1); };

    ZahlLesen(feld(1), ComPort);
    ZahlLesen(feld(2), BaudIndex);
    ZahlLesen(feld(3), StopBitsIndex);
    ZahlLesen(feld(4), DatenBitsIndex);
    ZahlLesen(feld(5), ParityIndex);
    // The link always runs at 115200 baud, 8 data bits, no parity: the
    // control program expects nothing else.
    BaudIndex = 5;
    StopBitsIndex = 1;
    DatenBitsIndex = 8;
    ParityIndex = 0;

    for (int i = 0; i < 12; ++i)
        ZahlLesen(feld(6 + i), Reservewerte[i]);

    // Each name must fit the page's input that shows it (the layout file also
    // the control program's 8.3 form): a longer one would be cut on the next
    // save and then name a file that does not exist.
    NameLesen(DatDatei, feld(18), 5, DatDateiVorgabe, DatDateiHoechstLaenge);
    ZahlLesen(feld(19), AutostartVykProgramm);
    NullOderEins(AutostartVykProgramm);
    ZahlLesen(feld(20), AutostartZelm);
    NullOderEins(AutostartZelm);
    NameLesen(ZelmGleisplanDatei, feld(21), 6, GleisplanVorgabe, GleisplanHoechstLaenge);
    ZahlLesen(feld(22), VirtuellerComPortEinrichten);
    ZahlLesen(feld(23), VirtuellerPortVykProgramm);
    ZahlLesen(feld(24), VirtuellerPortVykManager);
    int xp = VykHardwareWindowsXP;
    ZahlLesen(feld(25), xp);
    VykHardwareWindowsXP = xp != 0 ? 1 : 0;
    ZahlLesen(feld(26), IsaPortIndex1);
    ZahlLesen(feld(27), IsaPortMaske1);
    ZahlLesen(feld(28), IsaReserve1);
    ZahlLesen(feld(29), IsaPortIndex2);
    ZahlLesen(feld(30), IsaPortMaske2);
    ZahlLesen(feld(31), IsaReserve2);
    ZahlLesen(feld(32), VykDatenEmpfangen);
    NullOderEins(VykDatenEmpfangen);

    // Files written before the turntable file existed end here; they keep
    // the preset turntable file and use it.
    Leseergebnis ergebnis = Leseergebnis::OhneKSR;
    KSRDateiVerwenden = 2;
    if (vorhanden(33)) {
        NameLesen(KSRDatei, feld(33), 6, KSRDateiVorgabe, KSRDateiHoechstLaenge);
        if (vorhanden(34)) {
            ZahlLesen(feld(34), KSRDateiVerwenden);
            ergebnis = Leseergebnis::Vollstaendig;
        }
    }
    if (KSRDateiVerwenden != 0 && KSRDateiVerwenden != 1)
        KSRDateiVerwenden = 1;
    return ergebnis;
}

QByteArray KonfigurationsWerte::KonfigurationZeile() const
{
    QList<QByteArray> f;
    f << Zahltext(ComPort) << Zahltext(BaudIndex) << Zahltext(StopBitsIndex)
      << Zahltext(DatenBitsIndex) << Zahltext(ParityIndex);
    for (int wert : Reservewerte)
        f << Zahltext(wert);
    f << QByteArray(DatDatei) << Zahltext(AutostartVykProgramm) << Zahltext(AutostartZelm)
      << QByteArray(ZelmGleisplanDatei);
    // Fields 22 to 31 are the same values the control program gets.
    QByteArray zeile;
    for (const QByteArray& wert : f)
        zeile += wert + ';';
    zeile += VykProgrammZeile().chopped(2);
    zeile += Zahltext(VykDatenEmpfangen) + ';';
    zeile += QByteArray(KSRDatei) + ';';
    zeile += Zahltext(KSRDateiVerwenden) + ';';
    zeile += "\r\n";
    return zeile;
}

QByteArray KonfigurationsWerte::VykProgrammZeile() const
{
    const int werte[10] = {VirtuellerComPortEinrichten,
                           VirtuellerPortVykProgramm,
                           VirtuellerPortVykManager,
                           VykHardwareWindowsXP != 0 ? 1 : 0,
                           IsaPortIndex1,
                           IsaPortMaske1,
                           IsaReserve1,
                           IsaPortIndex2,
                           IsaPortMaske2,
                           IsaReserve2};
    QByteArray zeile;
    for (int wert : werte)
        zeile += Zahltext(wert) + ';';
    zeile += "\r\n";
    return zeile;
}
