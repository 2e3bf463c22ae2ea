/*
 * Keeps what the turntable link and its state machine show, and serves their inputs, in plain
 * members without any widget. Output operations write the members and input operations return
 * them. The thirteen parameter values are kept as set 1 in indices 0..7 and set 2 in 8..12.
 */
#include "turntable/KSRBedienfeld.h"

#include <algorithm>
#include <iterator>

KSRBedienfeld::~KSRBedienfeld() = default;

void KSRBedienfeld::Zeigen(Anzeige a, const QString& text, const QColor& hintergrund)
{
    Texte[a] = text;
    // An invalid colour leaves the previous background unchanged.
    if (hintergrund.isValid())
        Farben[a] = hintergrund;
}

void KSRBedienfeld::Protokollieren(const QString& zeile)
{
    // Lines are only ever added, newest first; nothing here removes them.
    Protokoll.prepend(zeile);
}

void KSRBedienfeld::Parameter1Zeigen(const int (&werte)[8])
{
    std::copy(std::begin(werte), std::end(werte), Angezeigt);
}

void KSRBedienfeld::Parameter2Zeigen(const int (&werte)[5])
{
    // Set 2 follows the eight values of set 1, in indices 8..12.
    std::copy(std::begin(werte), std::end(werte), Angezeigt + 8);
}

void KSRBedienfeld::WerteSchreibenFreigeben()
{
    // This only sets the flag; nothing in this class clears it.
    WerteSchreibenAktiv = true;
}

void KSRBedienfeld::SollpositionSetzen(int abgang)
{
    Soll = abgang;
}

void KSRBedienfeld::PolaritaetBrueckeLoeschen()
{
    Polaritaet = false;
}

int KSRBedienfeld::ComNummer() const
{
    return ComPort;
}

bool KSRBedienfeld::ProtokollAn() const
{
    return Log;
}

bool KSRBedienfeld::TestModus() const
{
    return Test;
}

int KSRBedienfeld::DrehModus() const
{
    return Modus;
}

int KSRBedienfeld::Sollposition() const
{
    return Soll;
}

int KSRBedienfeld::RelaisNummer() const
{
    return RelaisNr;
}

bool KSRBedienfeld::RelaisAn() const
{
    return RelaisEin;
}

bool KSRBedienfeld::PolaritaetBruecke() const
{
    return Polaritaet;
}

void KSRBedienfeld::ParameterLesen(int (&werte)[13]) const
{
    std::copy(std::begin(Angezeigt), std::end(Angezeigt), werte);
}
