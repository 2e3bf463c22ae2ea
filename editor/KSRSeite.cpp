/*
 * Carries data between the turntable link and the layout form's widgets. Calls from the link set
 * label texts and colours, put log lines at the top and fill spin boxes, while the const getters
 * read the test panel's widgets at the moment of the call. The form is held by reference, so it
 * must outlive this object. The two Zeigen methods fill 13 parameter boxes, 8 and then 5, and
 * ParameterLesen reads them back in that same order.
 */
#include "KSRSeite.h"

#include "anzeige/Anzeigegrenzen.h"
#include "ui_AnlageDaten.h"

#include <QPalette>

namespace {

// Copies the palette and gives it the colour as window background in the active and inactive
// groups, with a white base. In the disabled group both window and base take the colour, so a
// disabled label shows it throughout.
QPalette Hintergrund(const QPalette& alt, const QColor& fenster)
{
    QPalette p = alt;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, fenster);
        p.setColor(g, QPalette::Base, Qt::white);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, fenster);
    p.setColor(QPalette::Disabled, QPalette::Base, fenster);
    return p;
}

} // namespace

KSRSeite::KSRSeite(Ui::AnlageDatenClass& ui) : mUi(ui)
{
    // The labels the link writes paint their own background; the link turns
    // some of them green or red later.
    for (int a = 0; a < AnzahlAnzeigen; ++a) {
        QLabel* l = Label(Anzeige(a));
        l->setAutoFillBackground(true);
        l->setPalette(Hintergrund(l->palette(), QColor(236, 233, 216)));
    }
}

QLabel* KSRSeite::Label(Anzeige a) const
{
    // Stade, the count itself and any value not listed all reach the return below, which gives the
    // Stade label.
    switch (a) {
    case Com:
        return mUi.textLabeKonfigKSRCOM;
    case Verbindung:
        return mUi.textLabeKonfigKSR_Verbindung;
    case Version:
        return mUi.textLabeKonfigKSR_Version;
    case DrehRichtung:
        return mUi.textLabe_KSRStatus_DrehRichtung;
    case Position:
        return mUi.textLabe_KSRStatus_Position;
    case Relais:
        return mUi.textLabe_KSRStatus_Relais;
    case Stade:
    case AnzahlAnzeigen:
        break;
    }
    return mUi.textLabeKonfigKSR_Stade;
}

void KSRSeite::Zeigen(Anzeige a, const QString& text, const QColor& hintergrund)
{
    QLabel* l = Label(a);
    l->setText(text);
    // A default-constructed QColor is invalid, so a caller that passes none changes only the text
    // and keeps the current background.
    if (hintergrund.isValid())
        l->setPalette(Hintergrund(l->palette(), hintergrund));
}

void KSRSeite::Protokollieren(const QString& zeile)
{
    // Newest line first; the oldest go once the list is full, so a long run
    // with the log on does not grow it without end.
    QListWidget* liste = mUi.listBox_KSRLog;
    liste->insertItem(0, zeile);
    // takeItem hands the item to the caller, so it is deleted here. With a limit of N, inserting
    // line N + 1 removes only the bottom item.
    while (liste->count() > Anzeigegrenzen::ProtokollZeilen)
        delete liste->takeItem(liste->count() - 1);
}

void KSRSeite::Parameter1Zeigen(const int (&werte)[8])
{
    // In the order of the controller's block.
    QSpinBox* const boxen[] = {mUi.spinBox_Vmin,          mUi.spinBox_Vmax,       mUi.spinBox_BeschlVerzoeg,
                               mUi.spinBox_VKorrEnde,     mUi.spinBox_AnzBremsenPos, mUi.spinBox_VKickstart,
                               mUi.spinBox_ZeitKickstart, mUi.spinBox_FPWM};
    // Same boxes, in the same order, as the first eight values of ParameterLesen.
    for (int i = 0; i < 8; ++i)
        boxen[i]->setValue(werte[i]);
}

void KSRSeite::Parameter2Zeigen(const int (&werte)[5])
{
    QSpinBox* const boxen[] = {mUi.spinBox_StartVerzoegerung, mUi.spinBox_GlockeDauer,
                               mUi.spinBox_SensorNotstopVerzoegerung, mUi.spinBox_VerzoegerungAmEnde,
                               mUi.spinBox_VerzoegerungAbschaltenBruecke};
    // These are values 9 to 13 of ParameterLesen, in the same order.
    for (int i = 0; i < 5; ++i)
        boxen[i]->setValue(werte[i]);
}

void KSRSeite::WerteSchreibenFreigeben()
{
    mUi.pushButtonKSR_WerteSchreiben->setEnabled(true);
}

void KSRSeite::SollpositionSetzen(int abgang)
{
    mUi.spinBox_Sollposition->setValue(abgang);
}

void KSRSeite::PolaritaetBrueckeLoeschen()
{
    mUi.checkBoxKSR_PolaritaetBruecke->setChecked(false);
}

int KSRSeite::ComNummer() const
{
    return mUi.spinBoxKonfigKSRCOM->value();
}

bool KSRSeite::ProtokollAn() const
{
    return mUi.checkBoxKSRLog->isChecked();
}

bool KSRSeite::TestModus() const
{
    return mUi.radioButton_ModusTest->isChecked();
}

int KSRSeite::DrehModus() const
{
    const bool kuerzester = mUi.radioButton_DrehKuerzesterWeg->isChecked();
    // The first checked choice in the order tested here wins. kuerzester matters only for the two
    // target choices, and -1 comes back when none is checked.
    if (mUi.radioButton_DrehUhr->isChecked())
        return 2;
    if (mUi.radioButton_DrehGegenUhr->isChecked())
        return 3;
    if (mUi.radioButton_DrehKehren->isChecked())
        return mUi.checkBox_DrehKehrenVR->isChecked() ? 1 : 0;
    if (mUi.radioButton_DrehZielHaeuschen->isChecked())
        return kuerzester ? 6 : 7;
    if (mUi.radioButton_DrehZielAbgangGegen->isChecked())
        return kuerzester ? 8 : 9;
    if (mUi.radioButton_DrehKurzerWeg->isChecked())
        return 5;
    if (mUi.radioButton_DrehLangerWeg->isChecked())
        return 4;
    return -1;
}

int KSRSeite::Sollposition() const
{
    return mUi.spinBox_Sollposition->value();
}

int KSRSeite::RelaisNummer() const
{
    return mUi.spinBox_Relais->value();
}

bool KSRSeite::RelaisAn() const
{
    return mUi.checkBoxKSR_Relais->isChecked();
}

bool KSRSeite::PolaritaetBruecke() const
{
    return mUi.checkBoxKSR_PolaritaetBruecke->isChecked();
}

void KSRSeite::ParameterLesen(int (&werte)[13]) const
{
    const QSpinBox* const boxen[] = {
        mUi.spinBox_Vmin,          mUi.spinBox_Vmax,
        mUi.spinBox_BeschlVerzoeg, mUi.spinBox_VKorrEnde,
        mUi.spinBox_AnzBremsenPos, mUi.spinBox_VKickstart,
        mUi.spinBox_ZeitKickstart, mUi.spinBox_FPWM,
        mUi.spinBox_StartVerzoegerung, mUi.spinBox_GlockeDauer,
        mUi.spinBox_SensorNotstopVerzoegerung, mUi.spinBox_VerzoegerungAmEnde,
        mUi.spinBox_VerzoegerungAbschaltenBruecke};
    // The boxes follow the block order used by Parameter1Zeigen and Parameter2Zeigen, so a value
    // read back here is the one shown in that box.
    for (int i = 0; i < 13; ++i)
        werte[i] = boxen[i]->value();
}
