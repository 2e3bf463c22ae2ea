#include "LinkZustand.h"

#include "VykSendeseite.h"
#include "Vyk_Manager.h"

void LinkZustand::lesen(const Vyk_Manager& w)
{
    ok = w.VykVerbindungOK, gueltig = w.VykDatenGueltig, abfrage = w.AbfrageAnfordern;
    erlaubt = w.SendenErlaubt, steuern = w.SteuerkommandoAnfordern, nothalt = w.GeneralNothaltUmschalten;
    einrichtung = w.EinrichtungLaeuft, takt = w.SendeTakt, timeout = w.KomTimeOut, zaehler = w.KomZaehler;
    status = w.VerbindungsStatus, cts = w.FehlendesCTSZaehler;
    sender = w.Senden->SenderIndex, indexA = w.Senden->ZusatzEbenenIndexA, indexB = w.Senden->ZusatzEbenenIndexB;

    datDaten = w.DatEmpfangsDaten, datAbbruch = w.DatAbbruchIntervall, datWarte = w.DatWarteIntervall;
    datPaketID = w.DatPaketID, datLetztePaketID = w.DatLetztePaketID, datPaketTeil = w.DatPaketTeil;
    datPfad = w.DatDateiPfad, datPfadNeu = w.DatDateiPfadNeu, datPfadAlt = w.DatDateiPfadAlt;
    datTeil1 = w.DatTeil1Pfad, datTeil2 = w.DatTeil2Pfad, datTeil3 = w.DatTeil3Pfad;
    datQuittiert = w.DatQuittiert, datQuittungSenden = w.DatQuittungSenden, datLaeuft = w.DatUebertragungLaeuft;
}

void LinkZustand::eintragen(Vyk_Manager& w) const
{
    w.VykVerbindungOK = ok, w.VykDatenGueltig = gueltig, w.AbfrageAnfordern = abfrage;
    w.SendenErlaubt = erlaubt, w.SteuerkommandoAnfordern = steuern, w.GeneralNothaltUmschalten = nothalt;
    w.EinrichtungLaeuft = einrichtung, w.SendeTakt = takt, w.KomTimeOut = timeout, w.KomZaehler = zaehler;
    w.VerbindungsStatus = status, w.FehlendesCTSZaehler = cts;
    w.Senden->SenderIndex = sender, w.Senden->ZusatzEbenenIndexA = indexA, w.Senden->ZusatzEbenenIndexB = indexB;

    w.DatEmpfangsDaten = datDaten, w.DatAbbruchIntervall = datAbbruch, w.DatWarteIntervall = datWarte;
    w.DatPaketID = datPaketID, w.DatLetztePaketID = datLetztePaketID, w.DatPaketTeil = datPaketTeil;
    w.DatDateiPfad = datPfad, w.DatDateiPfadNeu = datPfadNeu, w.DatDateiPfadAlt = datPfadAlt;
    w.DatTeil1Pfad = datTeil1, w.DatTeil2Pfad = datTeil2, w.DatTeil3Pfad = datTeil3;
    w.DatQuittiert = datQuittiert, w.DatQuittungSenden = datQuittungSenden, w.DatUebertragungLaeuft = datLaeuft;
}
