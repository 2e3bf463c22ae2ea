/*
 * Implements the receive and send buffers. Bytes are read or appended behind the buffered ones,
 * the frame search finds frames at the front, and consumed bytes are dropped by advancing a start
 * offset. A move-down happens only once the offset passes a whole buffer size. The send buffer
 * holds one frame at a time and remembers how far it was ever filled, so clearing touches only
 * that span.
 */
#include "VykVerbindung.h"

#include "KommunikationsLog.h"
#include "protocol/VykRahmen.h"

#include <cstring>

// The () zero-fills both arrays, which the rule that every byte behind the data reads 0 depends
// on.
VykVerbindung::VykVerbindung()
    : mPuffer(new quint8[Speicher]()), mSendepuffer(new quint8[SendeGroesse]())
{
}

VykVerbindung::~VykVerbindung() = default;

char* VykVerbindung::Lesestelle()
{
    return reinterpret_cast<char*>(Empfangspuffer() + mAnzahl);
}

void VykVerbindung::Verdichten()
{
    // Move the buffered bytes to the front and clear where they were.
    quint8* p = mPuffer.get();
    // Example: start 1000001 and 10 bytes move the 10 bytes to offset 0; ab is 1000001, so exactly
    // their old 10 bytes are cleared.
    std::memmove(p, p + mStart, size_t(mAnzahl));
    // When old and new places overlap (start 5, 20 bytes), only the part behind the moved bytes is
    // cleared: 5 bytes from offset 20.
    const int ab = qMax(mAnzahl, mStart);
    std::memset(p + ab, 0, size_t(mStart + mAnzahl - ab));
    mStart = 0;
}

void VykVerbindung::Empfangen(int anzahl)
{
    if (anzahl <= 0)
        return;
    // Clamped, so a count larger than the room cannot push mAnzahl past the buffer size.
    mAnzahl += qMin(anzahl, EmpfangsPlatz());
}

int VykVerbindung::Anhaengen(const char* daten, int anzahl)
{
    const int n = qMin(anzahl, EmpfangsPlatz());
    if (n <= 0 || !daten)
        return 0;
    std::memcpy(Lesestelle(), daten, size_t(n));
    mAnzahl += n;
    return n;
}

void VykVerbindung::EmpfangsBytesEntfernen(int anzahl)
{
    // Negative counts remove nothing, and counts above the buffered bytes remove all of them.
    const int n = qBound(0, anzahl, mAnzahl);
    if (n == 0)
        return;
    // Cleared at once, so whatever lies in front of the start is zero too.
    std::memset(Empfangspuffer(), 0, size_t(n));
    mStart += n;
    mAnzahl -= n;
    // Once empty, the start goes back to 0 at no cost, because every byte is already zero.
    if (mAnzahl == 0)
        mStart = 0;
    else if (mStart > EmpfangsGroesse)
        Verdichten(); // paid for by the whole buffer size consumed before

}

bool VykVerbindung::EmpfangsRahmenSuchen()
{
    const Rahmensuche::Ergebnis e = mSuche.Suchen(Empfangspuffer(), mAnzahl);
    if (!e.gefunden)
        return false;
    // Bytes in front of the frame are logged before removal, so the log shows exactly what was
    // dropped.
    if (e.position > 0) {
        KommunikationsLog::Schreiben(QByteArrayLiteral("!! DATEN Fehler, folgende Bytes werden verworfen >> "), 255,
                                     Empfangspuffer(), e.position, KommunikationsLog::GanzerEintrag);
        EmpfangsBytesEntfernen(e.position);
    }
    mRahmenLaenge = e.laenge;
    return true;
}

int VykVerbindung::RahmenLaenge(int typ, int start, int anzahl) const
{
    // The count is clamped to the buffer size before the frame length is worked out.
    return VykRahmen::RahmenLaenge(Empfangspuffer(), typ, start, qBound(0, anzahl, EmpfangsGroesse));
}

void VykVerbindung::VykEmpfangspufferLeeren()
{
    std::memset(Empfangspuffer(), 0, size_t(mAnzahl));
    mStart = 0;
    mAnzahl = 0;
}

void VykVerbindung::SendeRahmenSchreiben(const void* daten, int laenge)
{
    // Null data or a negative length writes nothing and leaves an empty frame (length 0).
    const int n = daten ? qBound(0, laenge, SendeGroesse) : 0;
    if (n > 0)
        std::memcpy(mSendepuffer.get(), daten, size_t(n));
    // Only grows, so SendepufferLeeren still clears the tail of a longer earlier frame.
    mSendeBelegt = qMax(mSendeBelegt, n);
    SendeLaenge = n;
    SendePosition = 0;
}

void VykVerbindung::SendepufferLeeren()
{
    std::memset(mSendepuffer.get(), 0, size_t(mSendeBelegt));
    mSendeBelegt = 0;
    SendeLaenge = 0;
    SendePosition = 0;
}
