#ifndef FAHRREGLEREINTRAG_H
#define FAHRREGLEREINTRAG_H

#include <QString>
#include <QtGlobal>

// The record of one throttle of the control program: the state and
// configuration bytes it last reported, the locomotive and train names, and
// two texts from the throttle texts file.
class FahrreglerEintrag
{
public:
    FahrreglerEintrag();
    ~FahrreglerEintrag();

    void Meldung17Loeschen();
    void Meldung19Loeschen();
    void MeldungenLoeschen();

    // Eight state bytes (s[0] = state byte 1). A throttle on no block
    // (bytes 5..8 all zero) is cleared and marked not in use.
    void ZustandSetzen(const quint8* s);
    // 23 configuration bytes (k[0] = configuration byte 1); the release bit
    // (byte 17, 0x20) marks the throttle not in use.
    void KonfigSetzen(const quint8* k);
    // 14 characters in the control program's DOS code page.
    void LoknameSetzen(const quint8* c);
    void ZugnameSetzen(const quint8* c);

    QString Lokname() const { return mLokname; }
    QString Zugname() const { return mZugname; }

    int Fahrauftrag() const;
    int Wort16() const;
    int AuswahlByte() const;

    // First and second block of the train (10-bit numbers).
    int Block1() const { return Meldung17[5] + 256 * (Meldung17[6] & 3); }
    int Block2() const { return Meldung17[7] + 256 * (Meldung17[8] & 3); }

    // The German umlauts of the DOS code page as Latin-1; other bytes unchanged.
    static quint8 DosZuLatin1(quint8 c);

    quint8 InBenutzung = 0;
    QString Text1;
    QString Text2;
    quint8 Meldung17[9];
    quint8 Meldung19[24];

private:
    static QString NameAusDos(const quint8* c);
    QString mLokname;
    QString mZugname;
};

#endif
