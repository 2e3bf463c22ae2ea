/*
 * Derives and checks stored passwords. AusPasswort takes a salt, either random or given and then
 * cut or zero-padded to 16 bytes, and keeps the PBKDF2-HMAC-SHA256 result of 100,000 rounds cut to
 * 24 bytes. Bereich and AusBereich move salt and hash into and out of the marked 44-byte area.
 * Pruefen runs the same derivation with the stored salt and compares the result. HmacSha256
 * prepares the key once, so each round of the derivation reuses its two states.
 */
#include "PasswortForm.h"

#include <QRandomGenerator>

// The plain digest calls are what keeps a round free of allocations; the
// library marks them as old, so ask for the interface level that has them.
#define OPENSSL_API_COMPAT 10101
#include <openssl/sha.h>

#include <cstring>

namespace {
// The four bytes that HatMarke compares at the start of an area and that Bereich writes in front
// of salt and hash.
const char Marke[4] = {'P', 'B', 0x01, 0x00};

// HMAC-SHA256 with the key's inner and outer states worked out once: a
// round of PBKDF2 then costs two digest copies and two short updates, with
// no allocation, which keeps 100,000 rounds quick even in checked builds.
class HmacSha256
{
public:
    // A key longer than one 64-byte block is hashed down to 32 bytes first; a shorter key is
    // zero-padded. For example, a 10-byte password fills block bytes 0-9 and leaves 54 zero bytes,
    // and both pads are then XORed over all 64 bytes.
    explicit HmacSha256(const QByteArray& schluessel)
    {
        unsigned char block[SHA256_CBLOCK] = {};
        if (schluessel.size() > SHA256_CBLOCK)
            SHA256(reinterpret_cast<const unsigned char*>(schluessel.constData()),
                   static_cast<size_t>(schluessel.size()), block);
        else
            std::memcpy(block, schluessel.constData(), static_cast<size_t>(schluessel.size()));
        unsigned char pad[SHA256_CBLOCK];
        for (int i = 0; i < SHA256_CBLOCK; ++i)
            pad[i] = block[i] ^ 0x36;
        SHA256_Init(&mInnen);
        SHA256_Update(&mInnen, pad, sizeof pad);
        for (int i = 0; i < SHA256_CBLOCK; ++i)
            pad[i] = block[i] ^ 0x5c;
        SHA256_Init(&mAussen);
        SHA256_Update(&mAussen, pad, sizeof pad);
    }

    // Starts from copies of the prepared states, so the object stays const and can be used for any
    // number of messages. The input is fully absorbed before `mac` is written, so `daten` and
    // `mac` may be the same buffer, as Pbkdf2Sha256 uses them.
    void Rechnen(const unsigned char* daten, size_t laenge, unsigned char* mac) const
    {
        SHA256_CTX c = mInnen;
        SHA256_Update(&c, daten, laenge);
        unsigned char innen[SHA256_DIGEST_LENGTH];
        SHA256_Final(innen, &c);
        c = mAussen;
        SHA256_Update(&c, innen, sizeof innen);
        SHA256_Final(mac, &c);
    }

private:
    SHA256_CTX mInnen;
    SHA256_CTX mAussen;
};
}

QByteArray PasswortForm::Pbkdf2Sha256(const QByteArray& passwort, const QByteArray& salz,
                                      int runden, int laenge)
{
    QByteArray ergebnis;
    // Zero or negative rounds or length give an empty result; Pruefen then refuses it on its size.
    if (runden < 1 || laenge < 1)
        return ergebnis;
    const HmacSha256 hmac(passwort);
    // Each block appends its number, counted from 1, as four big-endian bytes to the salt. With
    // laenge 24 one 32-byte block is made and cut to 24 bytes; laenge 40 would take all of block 1
    // and 8 bytes of block 2.
    for (quint32 blockNr = 1; ergebnis.size() < laenge; ++blockNr) {
        QByteArray erste = salz;
        erste.append(static_cast<char>(blockNr >> 24));
        erste.append(static_cast<char>(blockNr >> 16));
        erste.append(static_cast<char>(blockNr >> 8));
        erste.append(static_cast<char>(blockNr));
        unsigned char u[SHA256_DIGEST_LENGTH];
        hmac.Rechnen(reinterpret_cast<const unsigned char*>(erste.constData()),
                     static_cast<size_t>(erste.size()), u);
        unsigned char t[SHA256_DIGEST_LENGTH];
        std::memcpy(t, u, sizeof t);
        // Rounds 2..runden feed the previous U back into the HMAC and XOR every U into T; runden 1
        // leaves T equal to the first U.
        for (int r = 1; r < runden; ++r) {
            hmac.Rechnen(u, sizeof u, u);
            for (size_t i = 0; i < sizeof t; ++i)
                t[i] ^= u[i];
        }
        ergebnis.append(reinterpret_cast<const char*>(t),
                        qMin<int>(SHA256_DIGEST_LENGTH, laenge - ergebnis.size()));
    }
    return ergebnis;
}

QByteArray PasswortForm::Hash(const QByteArray& passwort, const QByteArray& salz)
{
    return Pbkdf2Sha256(passwort, salz, Iterationen, HashGroesse);
}

PasswortForm PasswortForm::AusPasswort(const QByteArray& passwort)
{
    QByteArray salz(SalzGroesse, Qt::Uninitialized);
    // 16 bytes / 4 = four 32-bit words from the system generator fill the salt exactly.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salz.data()),
                                          SalzGroesse / static_cast<int>(sizeof(quint32)));
    return AusPasswort(passwort, salz);
}

PasswortForm PasswortForm::AusPasswort(const QByteArray& passwort, const QByteArray& salz)
{
    PasswortForm f;
    // A longer salt is cut to 16 bytes and a shorter one is padded with zero bytes: a 10-byte salt
    // gets 6 zeros appended before hashing.
    f.mSalz = salz.left(SalzGroesse);
    f.mSalz.append(QByteArray(SalzGroesse - f.mSalz.size(), '\0'));
    f.mHash = Hash(passwort, f.mSalz);
    return f;
}

bool PasswortForm::HatMarke(const QByteArray& bereich)
{
    // An area shorter than 44 bytes is refused even when it starts with the marker, so the mid()
    // reads in AusBereich always find full salt and hash.
    return bereich.size() >= BereichGroesse && bereich.startsWith(QByteArray(Marke, 4));
}

bool PasswortForm::AusBereich(const QByteArray& bereich, PasswortForm& form)
{
    if (!HatMarke(bereich))
        return false;
    // Salt is at bytes 4-19 and hash at bytes 20-43, as Bereich writes them.
    form.mSalz = bereich.mid(4, SalzGroesse);
    form.mHash = bereich.mid(4 + SalzGroesse, HashGroesse);
    return true;
}

QByteArray PasswortForm::Bereich() const
{
    QByteArray b(Marke, 4);
    b += IstLeer() ? QByteArray(SalzGroesse, '\0') : mSalz;
    b += IstLeer() ? QByteArray(HashGroesse, '\0') : mHash;
    return b;
}

bool PasswortForm::Pruefen(const QByteArray& passwort) const
{
    // An empty form, or one whose hash does not have 24 bytes, matches no password at all.
    if (IstLeer() || mHash.size() != HashGroesse)
        return false;
    const QByteArray h = Hash(passwort, mSalz);
    if (h.size() != HashGroesse)
        return false;
    // No early exit: the time taken must not tell how many bytes matched.
    unsigned char unterschied = 0;
    for (int i = 0; i < HashGroesse; ++i)
        unterschied |= static_cast<unsigned char>(h.at(i) ^ mHash.at(i));
    return unterschied == 0;
}
