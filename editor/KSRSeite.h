#ifndef KSRSEITE_H
#define KSRSEITE_H

#include "turntable/KSRBedienfeld.h"

namespace Ui {
class AnlageDatenClass;
}
class QLabel;

// The turntable page as the turntable link sees it: what the link shows goes
// into the page's labels, log and spin boxes, what it reads comes from the
// test panel's widgets at the moment it asks.
class KSRSeite : public KSRBedienfeld
{
public:
    explicit KSRSeite(Ui::AnlageDatenClass& ui);

    void Zeigen(Anzeige a, const QString& text, const QColor& hintergrund = QColor()) override;
    void Protokollieren(const QString& zeile) override;
    void Parameter1Zeigen(const int (&werte)[8]) override;
    void Parameter2Zeigen(const int (&werte)[5]) override;
    void WerteSchreibenFreigeben() override;
    void SollpositionSetzen(int abgang) override;
    void PolaritaetBrueckeLoeschen() override;

    int ComNummer() const override;
    bool ProtokollAn() const override;
    bool TestModus() const override;
    int DrehModus() const override;
    int Sollposition() const override;
    int RelaisNummer() const override;
    bool RelaisAn() const override;
    bool PolaritaetBruecke() const override;
    void ParameterLesen(int (&werte)[13]) const override;

    QLabel* Label(Anzeige a) const;

private:
    Ui::AnlageDatenClass& mUi;
};

#endif
