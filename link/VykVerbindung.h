#ifndef VYKVERBINDUNG_H
#define VYKVERBINDUNG_H

#include "protocol/Rahmensuche.h"

#include <QtGlobal>

#include <memory>

// State of the serial link to the layout control program, owned by the main
// window.
//
// Receive buffer: bytes 0 .. EmpfangsAnzahl()-1 of Empfangspuffer() are the
// received bytes not yet consumed, oldest first; every byte behind them up to
// the buffer size reads 0. Taking bytes from the front does not move the rest:
// the start of the buffer advances, and the bytes are moved down once it has
// advanced by a whole buffer size, so consuming a burst of frames costs time
// in proportion to its bytes. The whole buffer size behind the start is
// always allocated.
class VykVerbindung
{
public:
    static constexpr int EmpfangsGroesse = 1000000;

    VykVerbindung();
    ~VykVerbindung();
    VykVerbindung(const VykVerbindung&) = delete;
    VykVerbindung& operator=(const VykVerbindung&) = delete;

    quint8* Empfangspuffer() { return mPuffer.get() + mStart; }
    const quint8* Empfangspuffer() const { return mPuffer.get() + mStart; }
    int EmpfangsAnzahl() const { return mAnzahl; }

    // Where the next read goes: right behind the buffered bytes, with room for
    // EmpfangsPlatz() bytes and one terminating zero byte behind those.
    char* Lesestelle();
    int EmpfangsPlatz() const { return EmpfangsGroesse - mAnzahl; }
    // Counts `anzahl` bytes just read into Lesestelle().
    void Empfangen(int anzahl);
    // Copies bytes in behind the buffered ones (as many as fit); the count taken.
    int Anhaengen(const char* daten, int anzahl);

    // Drops `anzahl` bytes from the front (all of them at most).
    void EmpfangsBytesEntfernen(int anzahl);

    // True when a complete frame with a valid check byte now starts at offset
    // 0; its length is then EmpfangsRahmenLaenge(). Bytes skipped to reach it
    // are logged as discarded (type 255) and removed. Bytes in front of an
    // incomplete frame, and bytes in which no valid frame starts, stay.
    bool EmpfangsRahmenSuchen();
    int EmpfangsRahmenLaenge() const { return mRahmenLaenge; }

    // Length of a frame of type `typ` at `start` of the buffer, given `anzahl`
    // buffered bytes.
    int RahmenLaenge(int typ, int start, int anzahl) const;

    // Empties the buffer and clears all of it.
    void VykEmpfangspufferLeeren();

    // The frame being sent: SendeLaenge bytes, SendePosition of them written.
    // Every byte behind the longest frame written since the last clearing
    // reads 0.
    static constexpr int SendeGroesse = 1000000;
    const quint8* Sendepuffer() const { return mSendepuffer.get(); }
    // Puts `laenge` bytes at the front as the frame to send, from its first
    // byte on. What lies behind them stays: an acknowledgement written over a
    // frame cut off half-way leaves that frame's tail until the next clearing.
    void SendeRahmenSchreiben(const void* daten, int laenge);
    int SendeLaenge = 0;
    int SendePosition = 0;
    // Empties the buffer: position, length and every byte 0. Only what a
    // frame since the last clearing reached is cleared, the rest is 0 already,
    // so the idle send step, which clears on every call, costs next to nothing.
    void SendepufferLeeren();

    // Link state (who changes which field is described where it is changed).
    quint8 VykVerbindungOK = 0;
    quint8 VykDatenGueltig = 0;
    quint8 AbfrageAnfordern = 1;
    quint8 VykPortOffen = 0;
    quint8 SendenErlaubt = 1;
    int SendeTakt = 100;
    int KomTimeOut = 2000;
    int KomZaehler = 0;
    int VerbindungsStatus = 0;

private:
    // Bytes allocated: twice the buffer size, so the start can advance by a
    // whole buffer before the contents need to move, plus the read's
    // terminating zero.
    static constexpr int Speicher = 2 * EmpfangsGroesse + 1;
    void Verdichten();

    std::unique_ptr<quint8[]> mPuffer;
    std::unique_ptr<quint8[]> mSendepuffer;
    // End of the longest frame written since the last clearing.
    int mSendeBelegt = 0;
    int mStart = 0;
    int mAnzahl = 0;
    int mRahmenLaenge = 0;
    Rahmensuche mSuche;
};

#endif
