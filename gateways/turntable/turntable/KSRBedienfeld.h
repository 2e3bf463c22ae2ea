#ifndef KSRBEDIENFELD_H
#define KSRBEDIENFELD_H

#include <QColor>
#include <QString>
#include <QStringList>

// What the turntable link and its state machine read from and show on the
// operator's turntable page. This base keeps everything in plain members, so
// the link runs without the page (and tests read what would be shown); the
// page overrides the operations with its widgets.
class KSRBedienfeld
{
public:
    enum Anzeige { Com, Verbindung, Version, DrehRichtung, Position, Relais, Stade, AnzahlAnzeigen };

    virtual ~KSRBedienfeld();

    // Output: a label's text, with its background colour when it has one.
    virtual void Zeigen(Anzeige a, const QString& text, const QColor& hintergrund = QColor());
    // A trace line, inserted at the top of the log.
    virtual void Protokollieren(const QString& zeile);
    // Parameter values as the page shows them (already scaled).
    virtual void Parameter1Zeigen(const int (&werte)[8]);
    virtual void Parameter2Zeigen(const int (&werte)[5]);
    virtual void WerteSchreibenFreigeben();
    virtual void SollpositionSetzen(int abgang);
    virtual void PolaritaetBrueckeLoeschen();

    // Input.
    virtual int ComNummer() const;
    virtual bool ProtokollAn() const;
    virtual bool TestModus() const;
    // The turning mode chosen on the test panel, -1 when no choice is made.
    virtual int DrehModus() const;
    virtual int Sollposition() const;
    virtual int RelaisNummer() const;
    virtual bool RelaisAn() const;
    virtual bool PolaritaetBruecke() const;
    // The thirteen parameter values as shown: set 1 (8) then set 2 (5).
    virtual void ParameterLesen(int (&werte)[13]) const;

    // The plain members behind the operations above.
    QString Texte[AnzahlAnzeigen];
    QColor Farben[AnzahlAnzeigen];
    QStringList Protokoll; // newest first
    int Angezeigt[13] = {50, 50, 300, 0, 3, 50, 1000, 15, 0, 0, 12700, 5000, 5000};
    bool WerteSchreibenAktiv = false;

    int ComPort = 1;
    bool Log = false;
    bool Test = false;
    int Modus = 5;
    int Soll = 1;
    int RelaisNr = 3;
    bool RelaisEin = false;
    bool Polaritaet = false;
};

#endif
