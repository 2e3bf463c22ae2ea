#ifndef KONFIGURATIONSWERTE_H
#define KONFIGURATIONSWERTE_H

#include <QByteArray>
#include <QtGlobal>

// The installation settings and the two settings files they are kept in, as
// plain data over bytes. The configuration window derives from this, so every
// part of the program reads the fields straight from the window object.
class KonfigurationsWerte
{
public:
    static constexpr int SystemSlot = 2; // directory table slot of the settings files
    static constexpr int DatSlot = 4;    // directory table slot of the layout data files
    static constexpr int NamenGroesse = 100;   // a name holds at most 99 characters
    static constexpr int FeldMaximum = 254;    // longer fields make the file unreadable
    static constexpr int AnzahlFelder = 34;
    // The longest names the configuration page's inputs hold; a longer name
    // read from the file would be cut there on the next save.
    static constexpr int DatDateiHoechstLaenge = 12;   // the control program's 8.3 form
    static constexpr int KSRDateiHoechstLaenge = 14;
    static constexpr int GleisplanHoechstLaenge = 30;

    // How far reading a main settings file came.
    enum class Leseergebnis {
        Vollstaendig,   // all 34 fields
        OhneKSR,        // 32 fields: the turntable file fields keep their presets
        Abgebrochen     // ended within fields 1 to 32: the record is at its presets
    };

    KonfigurationsWerte();

    // Port, the four line-setting indexes and the four value tables.
    void StandardwerteSetzen();
    // StandardwerteSetzen() and the preset of every field the main file holds.
    void VorgabenSetzen();
    // The ISA card's port values, all 0 while the card is not used.
    void IsaWerteLoeschen();

    // Reads the contents of "Manager_Konfiguration.dat". Line settings are
    // forced back to 115200 baud, 8 data bits, no parity and stop-bit value 1
    // whatever the file says; unusable names and switches fall back to their
    // presets.
    Leseergebnis Lesen(const QByteArray& inhalt);

    // The line of "Manager_Konfiguration.dat": 34 fields, each followed by
    // ';', then CR LF.
    QByteArray KonfigurationZeile() const;
    // The line of "Manager_VykProgramm.dat", written for the control program:
    // the virtual-pair and ISA values (fields 22 to 31 of the main file).
    QByteArray VykProgrammZeile() const;

    // Stores a name when it fits (at most 99 characters, up to the first NUL
    // byte); a longer one leaves the field as it is. Returns whether it fit.
    static bool NameSetzen(char (&ziel)[NamenGroesse], const QByteArray& name);

    int ComPort;
    int BaudIndex;
    int StopBitsIndex;
    int DatenBitsIndex;
    int ParityIndex;
    int BaudTabelle[10];
    int StopBitsTabelle[10];
    int DatenBitsTabelle[10];
    int ParityTabelle[10];

    int Reservewerte[12];
    char DatDatei[NamenGroesse];
    char KSRDatei[NamenGroesse];
    int KSRDateiVerwenden;
    int VykDatenEmpfangen;
    int AutostartVykProgramm;
    int AutostartZelm;
    char ZelmGleisplanDatei[NamenGroesse];

    int VirtuellerComPortEinrichten;
    int VirtuellerPortVykProgramm;
    int VirtuellerPortVykManager;

    quint8 Com0ComInstalliert;
    // Set while the set-up tool of the virtual pair runs: a port that appears
    // meanwhile is not yet the finished pair, so the control-program port is
    // not opened until the tool has ended.
    quint8 Com0ComLaeuft;
    quint8 VykHardwareWindowsXP;

    int IsaPortIndex1;
    int IsaPortIndex2;
    int IsaPortMaske1;
    int IsaReserve1;
    int IsaPortMaske2;
    int IsaReserve2;

    quint32 LokaleIPAdresse;
};

#endif
